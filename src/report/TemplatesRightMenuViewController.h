#pragma once

#include "templates/base/ZLTemplateDelegate.h"
#include "ui/RightMenuItem.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

class ZLAction;
class ZLMenuTableHeaderFooterView;

// The report screen's right-hand menu, in a popover from its menu button: the entries that
// suit the template of the tab on show and, below them, the tab's own actions. A pick closes
// the menu and then hands the entry's name (or the action) to the report screen.
class TemplatesRightMenuViewController : public kit::ViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate,
                                         public kit::PopoverPresentationControllerDelegate
{
public:
    static constexpr int PopoverWidth = 300;

    kit::TableView *menuTableView() const { return m_menuTableView; }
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
    void done();
    void applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

private:
    QPointer<kit::TableView> m_menuTableView;
    QList<RightMenuItemRef> m_menuItemsArray;
    QList<platform::store::Ref<ZLAction>> m_actionsArray;
    QList<platform::store::Ref<ZLAction>> m_actions;
    bool m_isParameterized = false;
    bool m_hasDescription = false;
    kit::DelegateRef<ZLTemplateDelegate> m_templateDelegate;
};
