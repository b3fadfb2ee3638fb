#pragma once

#include "templates/lists/grids/GridPageViewController.h"

// The "SimpleGrid" page: every column of the tab's grid, one-layer cells that render their
// column type (icons, spark charts, actions), icon headers centred, and a cell tap that runs
// the cell's action.
class ZLOLGridViewController : public GridPageViewController
{
public:
    static kit::Ref<ZLOLGridViewController> initWithModelObject(const platform::store::Ref<ZLGrid> &grid);
    ZLOLGridViewController();
    ~ZLOLGridViewController() override;

    static bool isCellTypeIcon(const QString &columnType);
    bool isOutGridActions() const;
    PageWork &pageWork() { return m_work; }
    // The width table for a view of `size`, with the sums and the actions column.
    gridwidths::WidthTable getTableColumnsWidthArrayForViewSize(const QSize &size) const;

    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void didSelectCellAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath, const QPoint &point) override;

protected:
    QList<ZLGrid::Columns> columnGroups() const override;
    void prepareCell(OLGridCell &cell, CellViewModel &model, const kit::GridIndexPath &indexPath) override;
    bool ignoresHeaderTap(const ZLGridColumn &column) const override;
    bool centresIconHeaders() const override { return true; }
    bool isHeaderIconType(const QString &columnType) const override { return isCellTypeIcon(columnType); }
    QImage sortImage(bool ascending) const override;
    int newCellType() const override { return 0; }
    double viewWidthForWidths() const override;

private:
    PageWork m_work{QStringLiteral("zenlark.olgridimagetask"), QStringLiteral("zenlark.olgridmaptask.mapask")};
};
