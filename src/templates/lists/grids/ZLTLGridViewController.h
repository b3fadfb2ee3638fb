#pragma once

#include "templates/lists/grids/GridPageViewController.h"

// The "Grid" page: the primary columns of the tab's grid in two-layer cells, the last column
// marked with the corner triangle, whole-row selection, and a row tap that opens the row detail.
class ZLTLGridViewController : public GridPageViewController
{
public:
    static constexpr int AppearanceDelayMilliseconds = 50;

    static kit::Ref<ZLTLGridViewController> initWithModelObject(const platform::store::Ref<ZLGrid> &grid);
    ZLTLGridViewController();

    // The width table from the frame of the page's view.
    gridwidths::WidthTable getTableColumnsWidthArray() const;
    // Recomputes the widths, places the shadow and reloads when the widths changed.
    void updateAppearance();

    PageWork &pageWork() { return m_work; }

    void viewDidLoad() override;
    void didSelectCellAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath, const QPoint &point) override;

protected:
    QList<ZLGrid::Columns> columnGroups() const override;
    void prepareCell(OLGridCell &cell, CellViewModel &model, const kit::GridIndexPath &indexPath) override;
    int newCellType() const override { return 1; }
    double viewWidthForWidths() const override;
    void cellDrawn(OLGridCell &cell, const kit::GridIndexPath &indexPath) override;

private:
    // The page's picture cache, queues and cancel tokens, shared by every cell model it fills.
    PageWork m_work{QStringLiteral("zenlark.tlgrid")};
};
