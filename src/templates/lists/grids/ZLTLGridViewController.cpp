/*
 * Runs the two-layer grid page, with row selection and a tap that opens the row's detail.
 * viewDidLoad lets the base class set up the view, then queues a further width pass on the main
 * queue. prepareCell fills a cell's model from the page's shared work, and cellDrawn puts the
 * triangle on the cell that ends a row.
 */
#include "templates/lists/grids/ZLTLGridViewController.h"

#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"

kit::Ref<ZLTLGridViewController> ZLTLGridViewController::initWithModelObject(const platform::store::Ref<ZLGrid> &grid)
{
    if (!grid)
        return {};
    auto screen = std::make_shared<ZLTLGridViewController>();
    screen->setUpWithGrid(grid);
    return screen;
}

ZLTLGridViewController::ZLTLGridViewController() : GridPageViewController(gridwidths::Variant::Grid) {}

QList<ZLGrid::Columns> ZLTLGridViewController::columnGroups() const
{
    return m_gridModelObject ? m_gridModelObject->gridsArray() : QList<ZLGrid::Columns>();
}

double ZLTLGridViewController::viewWidthForWidths() const
{
    return isViewLoaded() ? const_cast<ZLTLGridViewController *>(this)->view()->geometry().width() : 0;
}

gridwidths::WidthTable ZLTLGridViewController::getTableColumnsWidthArray() const
{
    return gridwidths::firstPass(gridwidths::inputsForGroups(gridsArray(), m_gridModelObject ? m_gridModelObject->dataItem().get() : nullptr),
                                 viewWidthForWidths(), m_variant, gridwidths::gridTextMeasure(),
                                 SkinManager::defaultManager().dimensions().gridPadding());
}

void ZLTLGridViewController::updateAppearance()
{
    updateWidths(false);
}

void ZLTLGridViewController::viewDidLoad()
{
    GridPageViewController::viewDidLoad();
    if (kit::FrozenGridView *grid = gridView())
        grid->setSelectionMode(kit::FrozenGridView::SelectionMode::Row);
    // Held weakly: a page that has gone within the delay has nothing left to lay out, and its
    // store objects may have gone with it.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The static cast holds because the weak pointer was taken from this very object. The locked
    // pointer also keeps the page alive until updateAppearance returns.
    platform::dispatch::Queue::main()->after(AppearanceDelayMilliseconds, [weak] {
        if (auto self = std::static_pointer_cast<ZLTLGridViewController>(weak.lock()))
            self->updateAppearance();
    });
}

void ZLTLGridViewController::prepareCell(OLGridCell &, CellViewModel &model, const kit::GridIndexPath &indexPath)
{
    m_work.fill(model);
    // Section and column must both be 0: only the first cell of the whole row gets 10, while the
    // first column of a later section gets 2.
    model.setRightPadding(indexPath.section == 0 && indexPath.column == 0 ? 10.0 : 2.0);
}

void ZLTLGridViewController::cellDrawn(OLGridCell &cell, const kit::GridIndexPath &indexPath)
{
    // With sections of 2 and 5 columns, lastSection is 1 and the triangle goes to section 1,
    // column 4. With no sections it is -1, which matches no section index, so the && stops before
    // the list is indexed.
    const int lastSection = int(gridsArray().size()) - 1;
    const bool last = indexPath.section == lastSection && indexPath.column == int(gridsArray()[lastSection].size()) - 1;
    // The rebuild hid the triangle; only the last cell of a row shows it again.
    if (last)
        cell.showsTriange(true);
}

void ZLTLGridViewController::didSelectCellAtIndexPath(kit::FrozenGridView *, const kit::GridIndexPath &indexPath, const QPoint &)
{
    // The row is used as an index into rowsArray() below, so one outside the list ends the tap,
    // with neither a detail opened nor a reload.
    if (indexPath.row < 0 || indexPath.row >= rowsArray().size())
        return;
    openDetailedForGrid(m_gridModelObject, rowsArray()[indexPath.row]);
    reloadGrid();
}
