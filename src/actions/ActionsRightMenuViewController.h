#pragma once

#include "actions/ZLDetailedDelegate.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

class ZLAction;
class ZLDIRow;
class ZLMenuTableHeaderFooterView;

// The popover of a row's detail screen: a header "ACTIONS", one row per out-grid action of the
// row's template (its name with the row's values in place of its placeholders), and "Export".
// A choice closes the menu and only then reaches the detail screen.
class ActionsRightMenuViewController : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    static constexpr int PopoverWidth = 300;
    static inline const QString HeaderIdentifier = QStringLiteral("headerview");
    static inline const QString ActionCellIdentifier = QStringLiteral("actionCell");
    static inline const QString ExportCellIdentifier = QStringLiteral("exportCell");

    // Held weakly.
    ZLDetailedDelegate *detailedDelegate() const { return m_detailedDelegate.get(); }
    void setDetailedDelegate(ZLDetailedDelegate *delegate) { m_detailedDelegate.set(delegate); }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    kit::TableView *actionsTableView() const { return m_actionsTableView; }
    const QList<platform::store::Ref<ZLAction>> &dataSourceArray() const { return m_dataSourceArray; }

    void reloadWithActions(const QList<platform::store::Ref<ZLAction>> &actions);
    void done();
    void takeScreenShot();
    void applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header);
    // The title of action row `index`: the name, its placeholders filled from the row.
    QString titleForActionAt(int index) const;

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
    kit::DelegateRef<ZLDetailedDelegate> m_detailedDelegate;
    platform::store::Ref<ZLDIRow> m_row;
    QPointer<kit::TableView> m_actionsTableView;
    QList<platform::store::Ref<ZLAction>> m_dataSourceArray;
};
