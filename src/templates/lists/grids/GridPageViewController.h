#pragma once

#include "templates/lists/grids/GridColumnWidths.h"

#include "templates/base/PageWork.h"
#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/FrozenGridView.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

class OLGridCell;
class ZLHeaderCell;

// What the two spreadsheet pages share: the frozen-column grid view over the rows of the tab's
// data item, the slicers and the tab filter, the remembered header sort, the column widths, the
// frozen-edge shadow and the header row. The SimpleGrid and Grid pages differ in the few
// answers below.
class GridPageViewController : public TabContainerViewController,
                               public kit::FrozenGridViewDataSource,
                               public kit::FrozenGridViewDelegate
{
public:
    using RowRef = platform::store::Ref<ZLDIRow>;
    using Rows = QList<RowRef>;

    explicit GridPageViewController(gridwidths::Variant variant);
    ~GridPageViewController() override;

    const platform::store::Ref<ZLGrid> &gridModelObject() const { return m_gridModelObject; }
    kit::FrozenGridView *gridView() const { return m_gridView; }
    const Rows &rowsArray() const { return m_rowsArray; }
    const QList<ZLGrid::Columns> &gridsArray() const { return m_gridsArray; }
    const gridwidths::WidthTable &columnWidthArray() const { return m_widths; }
    double tableWidth() const { return m_widths.tableWidth; }
    double freezeSectionWidth() const { return m_widths.freezeSectionWidth; }
    bool isAscendingSort() const { return m_isAscendingSort; }
    QString sortedColumnID() const { return m_sortedColumnID; }
    bool isFreezeColumnInGrid() const { return m_isFreezeColumnInGrid; }
    // How often the grid view was reloaded.
    int reloadCount() const { return m_reloads; }

    // The page's slicer selections as data-item column to chosen values; slicers without a
    // mapping for this template are left out.
    ZLSlicerValuesDict getDISlicersDict() const;

    void filter() override;
    void scrollToTop() override;
    void updateDataItemID(const QString &dataItemID) override;
    // The shadow along the frozen section's right edge, with two groups; none with one.
    void resetShadow();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // --- The grid view's data source and delegate ---
    int numberOfSectionsInGridView(kit::FrozenGridView *grid) override;
    double widthForSection(kit::FrozenGridView *grid, int section) override;
    int numberOfRowsInGridView(kit::FrozenGridView *grid) override;
    int numberOfColumnsInSection(kit::FrozenGridView *grid, int section) override;
    double widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *headerCellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    void didSelectHeaderAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    bool shouldDeselectCellAtIndexPath(kit::FrozenGridView *, const kit::GridIndexPath &) override { return true; }

    // The column of a group, or nothing outside the groups.
    ZLGrid::ColumnRef columnAt(int section, int column) const;
    // The title length a header gets in a column `columnWidth` wide: the title's width, cut to
    // what the column leaves after the header margin (and the grid padding for the very first
    // header); never below 0.
    static double headerTitleLength(double titleWidth, double columnWidth, bool firstHeader, double gridPadding);

protected:
    // The column groups this page shows.
    virtual QList<ZLGrid::Columns> columnGroups() const = 0;
    // Fills the page-specific parts of a new cell model and cell.
    virtual void prepareCell(OLGridCell &cell, CellViewModel &model, const kit::GridIndexPath &indexPath) = 0;
    virtual bool ignoresHeaderTap(const ZLGridColumn &) const { return false; }
    virtual bool centresIconHeaders() const { return false; }
    // The column types whose headers are centred where headers of icon columns are.
    virtual bool isHeaderIconType(const QString &) const { return false; }
    virtual QImage sortImage(bool ascending) const;
    virtual int newCellType() const = 0;
    virtual double viewWidthForWidths() const = 0;
    // After a new cell was drawn.
    virtual void cellDrawn(OLGridCell &, const kit::GridIndexPath &) {}

    // Keeps the grid, its groups and its sliced rows, as the initialisers do.
    void setUpWithGrid(const platform::store::Ref<ZLGrid> &grid);
    // Recomputes the widths; reloads (and places the shadow) only when they changed or `force`.
    void updateWidths(bool force);
    void reloadGrid();
    void showEmptyState();
    const gridwidths::Variant m_variant;
    platform::store::Ref<ZLGrid> m_gridModelObject;

private:
    Rows slicedAndFilteredRows() const;

    QPointer<kit::FrozenGridView> m_gridView;
    Rows m_rowsArray;
    QList<ZLGrid::Columns> m_gridsArray;
    gridwidths::WidthTable m_widths;
    // The inputs of the last width table: a layout pass that changes none of them reloads nothing.
    std::optional<std::pair<QList<QList<double>>, double>> m_lastWidths;
    bool m_isAscendingSort = false;
    QString m_sortedColumnID;
    bool m_isFreezeColumnInGrid = false;
    int m_reloads = 0;
};
