#pragma once

#include "templates/base/ZLTemplateDelegate.h"
#include "ui/RightMenuItem.h"

#include "ui/RightMenuViewController.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

class ZLAction;
class ZLMenuTableHeaderFooterView;

// The report screen's right-hand menu, in a popover from its menu button: the entries that
// suit the template of the tab on show and, below them, the tab's own actions. A pick closes
// the menu and then hands the entry's name (or the action) to the report screen.
class TemplatesRightMenuViewController : public RightMenuViewController, public kit::PopoverPresentationControllerDelegate
{
public:
    kit::TableView *menuTableView() const { return menuTable(); }
    const QList<RightMenuItemRef> &menuItemsArray() const { return m_menuItemsArray; }
    const QList<platform::store::Ref<ZLAction>> &actionsArray() const { return m_actionsArray; }
    const QList<platform::store::Ref<ZLAction>> &actions() const { return m_actions; }
    void setActions(const QList<platform::store::Ref<ZLAction>> &actions) { m_actions = actions; }
    bool isParameterized() const { return m_isParameterized; }
    void setIsParameterized(bool parameterized) { m_isParameterized = parameterized; }
    bool hasDescription() const { return m_hasDescription; }
    void setHasDescription(bool hasDescription) { m_hasDescription = hasDescription; }
    ZLTemplateDelegate *templateDelegate() const { return m_templateDelegate.get(); }
    // Held weakly.
    void setTemplateDelegate(ZLTemplateDelegate *delegate) { m_templateDelegate.set(delegate); }

    void reloadWithMenuItemsForTemplateType(const QString &templateType);

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    // A header and a row for each entry, and a header and a row for each action when there are
    // any; none while there are no entries.
    std::optional<int> popoverHeight() const override;

private:
    QList<RightMenuItemRef> m_menuItemsArray;
    QList<platform::store::Ref<ZLAction>> m_actionsArray;
    QList<platform::store::Ref<ZLAction>> m_actions;
    bool m_isParameterized = false;
    bool m_hasDescription = false;
    kit::DelegateRef<ZLTemplateDelegate> m_templateDelegate;
};
