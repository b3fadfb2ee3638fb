/*
 * Runs the one-layer grid page by giving GridPageViewController its column groups, cell
 * preparation, header rules and tap handling. A page comes from initWithModelObject, which refuses
 * a null grid and calls setUpWithGrid before handing the page out. Cell models are filled through
 * one PageWork, whose cache is emptied when the view loads and when its size changes, and which is
 * cancelled when the page is destroyed.
 */
#include "templates/lists/grids/ZLOLGridViewController.h"

#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/GridItemView.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

kit::Ref<ZLOLGridViewController> ZLOLGridViewController::initWithModelObject(const platform::store::Ref<ZLGrid> &grid)
{
    if (!grid)
        return {};
    auto screen = std::make_shared<ZLOLGridViewController>();
    screen->setUpWithGrid(grid);
    return screen;
}

ZLOLGridViewController::ZLOLGridViewController() : GridPageViewController(gridwidths::Variant::SimpleGrid) {}

ZLOLGridViewController::~ZLOLGridViewController()
{
    // Rendering still queued learns that nobody wants it any more.
    m_work.cancel();
}

bool ZLOLGridViewController::isCellTypeIcon(const QString &columnType)
{
    return gridwidths::isSimpleGridIconWidthType(columnType);
}

bool ZLOLGridViewController::isOutGridActions() const
{
    return m_gridModelObject && !m_gridModelObject->outGridActionsArray().isEmpty();
}

QList<ZLGrid::Columns> ZLOLGridViewController::columnGroups() const
{
    return m_gridModelObject ? m_gridModelObject->advancedGridsArray() : QList<ZLGrid::Columns>();
}

// Takes its width from the argument and not from the page's view, so it can answer for a size the
// view does not have. Without a grid object the data item passed on is null.
gridwidths::WidthTable ZLOLGridViewController::getTableColumnsWidthArrayForViewSize(const QSize &size) const
{
    return gridwidths::firstPass(gridwidths::inputsForGroups(gridsArray(), m_gridModelObject ? m_gridModelObject->dataItem().get() : nullptr),
                                 size.width(), m_variant, gridwidths::gridTextMeasure(),
                                 SkinManager::defaultManager().dimensions().gridPadding());
}

// Answers 0 before the view is loaded and leaves view() uncalled in that case. The const_cast is
// needed because view() is called here from a const method.
double ZLOLGridViewController::viewWidthForWidths() const
{
    return isViewLoaded() ? const_cast<ZLOLGridViewController *>(this)->view()->width() : 0;
}

void ZLOLGridViewController::viewDidLoad()
{
    GridPageViewController::viewDidLoad();
    if (kit::FrozenGridView *grid = gridView()) {
        grid->setSelectionMode(kit::FrozenGridView::SelectionMode::Cell);
        kit::view::setBackgroundColor(grid, Qt::transparent);
    }
    m_work.sharedCache()->removeAllObjects();
}

void ZLOLGridViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    GridPageViewController::viewWillTransitionToSize(size, coordinator);
    // Emptied after the base class has handled the change, so cells filled from then on take
    // nothing kept from before it.
    m_work.sharedCache()->removeAllObjects();
}

void ZLOLGridViewController::prepareCell(OLGridCell &, CellViewModel &model, const kit::GridIndexPath &indexPath)
{
    m_work.fill(model);
    // Only the column is tested, so the first column of every section gets 10.
    // ZLTLGridViewController gives it in section 0 alone.
    model.setRightPadding(indexPath.column == 0 ? 10.0 : 2.0);
}

bool ZLOLGridViewController::ignoresHeaderTap(const ZLGridColumn &column) const
{
    // The names must match exactly, case included.
    const QString type = column.columnType();
    return type == QLatin1String("OutGridActions") || type == QLatin1String("SparkChart");
}

QImage ZLOLGridViewController::sortImage(bool ascending) const
{
    // Recoloured once for the life of the process.
    static const QImage up = GridPageViewController::sortImage(true);
    static const QImage down = GridPageViewController::sortImage(false);
    return ascending ? up : down;
}

// The tap counts only if the grid answers an OLGridCell that holds a model; a null or a cell of
// another class fails the cast and ends it here.
void ZLOLGridViewController::didSelectCellAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath,
                                                      const QPoint &)
{
    if (rowsArray().isEmpty() || !grid)
        return;
    auto *cell = dynamic_cast<OLGridCell *>(grid->cellForIndexPath(indexPath));
    if (!cell || !cell->cellModel())
        return;
    // Stays a null rectangle when the item view has no primary image view; the action runs either
    // way.
    QRect source;
    if (GridItemView *item = cell->itemView())
        if (QWidget *image = item->primaryImageView())
            source = image->geometry();
    performActionForCellModel(cell->cellModel(), cell, source);
}
