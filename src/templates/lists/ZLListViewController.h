#pragma once

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/lists/ListActionTableViewCellDelegate.h"
#include "templates/lists/ListMetaDataUnit.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/ZLTemplatesBaseTableViewCellDelegate.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/IndexPath.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ZLAction;
class ZLDIRow;
class ZLGrid;
class ZLGridColumn;

// The page of a "ListCollection" tab: the grid template's rows, grouped into sections by one
// column, each row a card of table rows (a spacer, one row per primary column, an action bar
// when the template has out-grid actions, "See All" when not every column is primary). On a
// tablet a pane beside the list shows every column of the chosen row; on a phone "See All"
// asks the report screen for the row's detail screen.
//
// The sections and the table rows are built by filter() alone, all in one pass; the table's
// callbacks only index into them. Everything runs on the main thread.
class ZLListViewController : public TabContainerViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public ZLTemplatesBaseTableViewCellDelegate,
                             public ZLTemplateItemsTableViewDelegate,
                             public ListActionTableViewCellDelegate
{
public:
    using RowRef = platform::store::Ref<ZLDIRow>;
    using Rows = QList<RowRef>;
    using ColumnRef = platform::store::Ref<ZLGridColumn>;

    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLListViewController");
    // The one section's key when the template groups by no column.
    static inline const QString UngroupedSectionKey = QStringLiteral("  ");

    // Reuse identifiers of the list table.
    static inline const QString ListAction = QStringLiteral("listaction");
    static inline const QString ListSeeAll = QStringLiteral("listseeall");
    static inline const QString ListSpace = QStringLiteral("listspace");
    static inline const QString PlainCell = QStringLiteral("plainCell");
    static inline const QString MapCell = QStringLiteral("mapCell");
    static inline const QString IconCell = QStringLiteral("iconCell");
    static inline const QString SparkCell = QStringLiteral("sparkCell");
    static inline const QString SmartCell = QStringLiteral("smartCell");
    static inline const QString SmartPhoneCell = QStringLiteral("smartPhoneCell");
    static inline const QString SmartPhoneCellularCell = QStringLiteral("smartPhoneCellularCell");
    static inline const QString SmartAddressCell = QStringLiteral("smartAddressCell");
    static inline const QString SmartBoxCell = QStringLiteral("smartBoxCell");
    static inline const QString ActionCell = QStringLiteral("actionCell");
    static inline const QString ImageCell = QStringLiteral("imageCell");
    static inline const QString FontCell = QStringLiteral("fontCell");
    static inline const QString ListHeader = QStringLiteral("listheader");

    static constexpr int SpacerHeight = 18;
    static constexpr int SeeAllHeight = 27;
    static constexpr double PaneDuration = 0.3;

    // The page for a list template, from its storyboard scene; none without a grid.
    static kit::Ref<ZLListViewController> initWithModelObject(const platform::store::Ref<ZLGrid> &grid);

    ZLListViewController();
    ~ZLListViewController() override;

    // --- The template and its rows ---
    const platform::store::Ref<ZLGrid> &gridModelObject() const { return m_gridModelObject; }
    const QList<platform::store::Ref<ZLAction>> &outGridActions() const { return m_outGridActions; }
    // Set only when the template has at least one out-grid action.
    const std::optional<QStringList> &actionsNames() const { return m_actionsNames; }
    bool isAllPrinmary() const { return m_isAllPrinmary; }
    // The primary columns by ordinal, read from the template at the first call.
    const QList<ColumnRef> &columnsArray();
    const QHash<QString, Rows> &sectionsDict() const { return m_sectionsDict; }
    const QStringList &sectionsKeysArray() const { return m_sectionsKeysArray; }
    const QHash<QString, QList<ListMetaDataUnit>> &sectionsMetadataDict() const { return m_sectionsMetadataDict; }
    // The item shown at a table row; none outside the items.
    const ListMetaDataUnit *itemAt(const kit::IndexPath &indexPath) const;
    // The page's cache, queues and cancel tokens, handed to every cell model.
    PageWork &pageWork() { return m_work; }

    // Rebuilds sections and items from the store, shows or removes the no-data view and reloads
    // the list. Runs before the view is loaded as well: outlets are then absent, and the view is
    // not loaded by it.
    void filter() override;
    // The report's slicer selections by the data-item column each maps to for this template.
    ZLSlicerValuesDict getDISlicersDict() const;
    QHash<QString, Rows> sectionsDictSlicedby(const ZLSlicerValuesDict &slicers) const;
    QHash<QString, QList<ListMetaDataUnit>> sectionsMetaData();
    // Every column of the template, for the detail pane and the detail screen.
    RowViewModelRef createRowModelForRow(const RowRef &row);
    void updateDataItemID(const QString &dataItemID) override;

    // --- Screen ---
    kit::TableView *listTableView() const { return m_listTableView; }
    QWidget *listTableContainerView() const { return m_listTableContainerView; }
    QWidget *detailsContainerView() const { return m_detailsContainerView; }
    ZLTemplateItemsTableView *detailesTableView() const { return m_detailesTableView; }
    kit::LayoutConstraint *mainLeft_A() const { return m_mainLeft_A.get(); }
    kit::LayoutConstraint *mainRight_B() const { return m_mainRight_B.get(); }
    kit::LayoutConstraint *detailedRight_C() const { return m_detailedRight_C.get(); }
    kit::LayoutConstraint *detailedWidth_D() const { return m_detailedWidth_D.get(); }
    kit::LayoutConstraint *mainWidth_E() const { return m_mainWidth_E.get(); }
    kit::LayoutConstraint *detailedTableWidth_F() const { return m_detailedTableWidth_F.get(); }
    // The storyboard scene's outlets.
    void setOutlets(RowFrameRootView *root, QWidget *listContainer, kit::TableView *listTable, QWidget *detailsContainer,
                    ZLTemplateItemsTableView *detailsTable);

    bool isDetailedOpen() const { return m_isDetailedOpen; }
    bool didOpenSingleURL() const { return m_didOpenSingleURL; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    const std::vector<kit::IndexPath> &selectedIndexPaths() const { return m_selectedIndexPaths; }
    // The row shown in the pane; none when none. Rows are told apart as objects, not by
    // rowID, which the server does not promise to be unique.
    const RowRef &selectedRow() const { return m_selectedRow; }
    const RowViewModelRef &currentRowModel() const { return m_currentRowModel; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;

    // --- List table ---
    int numberOfSectionsInTableView(kit::TableView *) override;
    int numberOfRowsInSection(kit::TableView *, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *, int section) override;
    double heightForFooterInSection(kit::TableView *, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView *) override;

    // The reuse identifier of a value row for its column.
    static QString reuseIdentifierForColumn(const ZLGridColumn *column);
    // Row heights in points; AutomaticDimension for rows that size themselves.
    static int heightForItem(const ListMetaDataUnit &item);
    static int estimatedHeightForItem(const ListMetaDataUnit &item);

    // --- Row cells, action bar and detail table ---
    void ZLTemplateCell(ZLTemplatesBaseTableViewCell *cell, const CellViewModelRef &model, KOVPanItemType itemType) override;
    void listCellDidSelectActionIndex(QWidget *cell, int index, const RowRef &row) override;
    void listCellDidSelectMoreActionsWithStartIndex(QWidget *cell, int startIndex, QWidget *sourceView,
                                                    const RowRef &row) override;
    void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *table, const CellViewModelRef &model,
                                              QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *table, const CellViewModelRef &model) override;
    void templatesTableViewDidTap(ZLTemplateItemsTableView *table, const CellViewModelRef &model, KOVPanItemType itemType,
                                  QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *table) override;

    // --- Detail pane (tablet) ---
    void seeAllForRow(const RowRef &row, int fromRowIndex, int fromSection, int selectionCount);
    void openFirstRowForDetailed();
    void showListDetailedForGrid(const platform::store::Ref<ZLGrid> &grid, const RowRef &row, int fromRowIndex,
                                 int fromSection, int selectionCount);
    void updateDetailedScreenForGrid(const platform::store::Ref<ZLGrid> &grid, const RowRef &row, int fromRowIndex,
                                     int fromSection, int selectionCount);
    void updateDetailedScreenDataForGrid(const platform::store::Ref<ZLGrid> &grid, const RowRef &row);
    void openRightDetail();
    void closeRightDetail();
    void closeDetailedPressed();
    void selectCellsFromRowIndex(int fromRowIndex, int fromSection, int selectionCount);
    void deselectOldSelection();

    // The split layout's constants for a view of `size`: nothing is laid out unless the traits
    // (the screen's when theirs have no horizontal size class) say tablet.
    void adjustViewsForSize(const QSize &size, const kit::TraitCollection &traits);
    struct SplitConstants
    {
        double A, B, C, D;
        std::optional<double> E, F; // none: unchanged
    };
    // The constants for a width w and height h, with the pane open or closed, in a regular or a
    // compact width; `lastE` stands for an unchanged E, which a formula may read. Widths that
    // a narrow window would make negative are 0.
    static SplitConstants splitConstants(double w, double h, bool regular, bool open, double lastE);

    // Opens the single cell's address by itself when the template is one "URL" column over one
    // row; at the first appearance only.
    void checkAndOpenUrlIfItIsTheOnlyRowAndColumn();

private:
    bool isTablet() const;
    void applyNoDataState();
    void layOutSplit(const QSize &size);
    void launchAction(int index, const RowRef &row);

    platform::store::Ref<ZLGrid> m_gridModelObject;
    QList<platform::store::Ref<ZLAction>> m_outGridActions;
    std::optional<QStringList> m_actionsNames;
    bool m_isAllPrinmary = true;
    std::optional<QList<ColumnRef>> m_columnsArray;
    QHash<QString, Rows> m_sectionsDict;
    QStringList m_sectionsKeysArray;
    QHash<QString, QList<ListMetaDataUnit>> m_sectionsMetadataDict;
    // The items of each section in key order, for the table's callbacks.
    std::vector<const QList<ListMetaDataUnit> *> m_sectionItems;
    // Each primary column's row height and estimate, read once per filter: the table asks for
    // every row's height when it reloads.
    std::vector<std::pair<int, int>> m_columnHeights;
    bool m_showsNoData = false;
    // Its queues have no label.
    PageWork m_work{QString(), QString()};

    QPointer<RowFrameRootView> m_rootView;
    QPointer<kit::TableView> m_listTableView;
    QPointer<QWidget> m_listTableContainerView;
    QPointer<QWidget> m_detailsContainerView;
    QPointer<ZLTemplateItemsTableView> m_detailesTableView;
    kit::Ref<kit::LayoutConstraint> m_mainLeft_A, m_mainRight_B, m_detailedRight_C, m_detailedWidth_D, m_mainWidth_E,
        m_detailedTableWidth_F, m_listLeading;

    bool m_isDetailedOpen = false;
    bool m_didOpenSingleURL = false;
    bool m_isFirstLoad = false;
    std::vector<kit::IndexPath> m_selectedIndexPaths;
    RowRef m_selectedRow;
    RowViewModelRef m_currentRowModel;
    // Counts pane openings, so a closing that ends after a reopening leaves the pane alone.
    int m_paneGeneration = 0;
};
