#pragma once

#include "actions/ZLDetailedDelegate.h"

#include "ui/RightMenuViewController.h"

#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

class ZLAction;
class ZLDIRow;
class ZLMenuTableHeaderFooterView;

// The popover of a row's detail screen: a header "ACTIONS", one row per out-grid action of the
// row's template (its name with the row's values in place of its placeholders), and "Export".
// A choice closes the menu and only then reaches the detail screen.
class ActionsRightMenuViewController : public RightMenuViewController
{
public:
    static inline const QString ActionCellIdentifier = QStringLiteral("actionCell");
    static inline const QString ExportCellIdentifier = QStringLiteral("exportCell");

    // Held weakly.
    ZLDetailedDelegate *detailedDelegate() const { return m_detailedDelegate.get(); }
    void setDetailedDelegate(ZLDetailedDelegate *delegate) { m_detailedDelegate.set(delegate); }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    kit::TableView *actionsTableView() const { return menuTable(); }
    const QList<platform::store::Ref<ZLAction>> &dataSourceArray() const { return m_dataSourceArray; }

    void reloadWithActions(const QList<platform::store::Ref<ZLAction>> &actions);
    void takeScreenShot();
    // The title of action row `index`: the name, its placeholders filled from the row.
    QString titleForActionAt(int index) const;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

protected:
    // The size asked for counts the rows at the standard height; the rows are taller and the
    // table scrolls for the rest.
    std::optional<int> popoverHeight() const override;

private:
    kit::DelegateRef<ZLDetailedDelegate> m_detailedDelegate;
    platform::store::Ref<ZLDIRow> m_row;
    QList<platform::store::Ref<ZLAction>> m_dataSourceArray;
};
