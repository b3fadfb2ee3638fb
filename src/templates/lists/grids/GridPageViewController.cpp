/*
 * Runs a spreadsheet page: it picks the rows and column groups to show, computes their widths and
 * serves cells and headers to a FrozenGridView. setUpWithGrid stores the model, viewDidLoad
 * creates the grid view, and the first layout pass computes the widths and loads it. After that,
 * filter() rebuilds rows and groups, while a header tap only reorders the rows held. The grid view
 * calls back for counts, widths and cells from the same members, so these have to be up to date
 * before any reload. Subclasses supply the groups and the page-specific parts of a cell.
 */
#include "templates/lists/grids/GridPageViewController.h"

#include "templates/lists/grids/OLGridCell.h"
#include "templates/lists/grids/ZLHeaderCell.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/GridItemView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

using platform::store::Ref;

GridPageViewController::GridPageViewController(gridwidths::Variant variant) : m_variant(variant) {}

GridPageViewController::~GridPageViewController() = default;

// Calls the virtual columnGroups(), so it may run only once the subclass's own constructor has
// been entered. The rows are narrowed by the slicers alone; the tab filter and the remembered sort
// come in with filter(). A null grid leaves no rows.
void GridPageViewController::setUpWithGrid(const Ref<ZLGrid> &grid)
{
    m_gridModelObject = grid;
    m_isFreezeColumnInGrid = false;
    m_gridsArray = columnGroups();
    const Ref<ZLDataItem> item = grid ? grid->dataItem() : nullptr;
    m_rowsArray = item ? item->DIrowsWithSelectedSlicersDict(getDISlicersDict()) : Rows();
}

ZLSlicerValuesDict GridPageViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_gridModelObject.get());
}

// The shared bounds check for cells, headers and header taps. Callers have to test the result,
// which is null for a place outside the groups.
ZLGrid::ColumnRef GridPageViewController::columnAt(int section, int column) const
{
    if (section < 0 || section >= m_gridsArray.size())
        return nullptr;
    const ZLGrid::Columns &group = m_gridsArray[section];
    if (column < 0 || column >= group.size())
        return nullptr;
    return group[column];
}

// Starts from the data item each time, not from m_rowsArray, so rows hidden by an earlier filter
// can return. The sort comes last, on the rows that are left.
GridPageViewController::Rows GridPageViewController::slicedAndFilteredRows() const
{
    const Ref<ZLDataItem> item = m_gridModelObject ? m_gridModelObject->dataItem() : nullptr;
    if (!item)
        return {};
    Rows rows = item->DIrowsWithSelectedSlicersDict(getDISlicersDict());
    if (filterDict())
        rows = item->filterRows(rows, *filterDict());
    // The sort is remembered by grid column ID, while the data item sorts by its own column ID,
    // hence the lookup. If the grid no longer has that column, the rows stay in the order the
    // steps above left them.
    if (!m_sortedColumnID.isEmpty())
        if (const ZLGrid::ColumnRef column = m_gridModelObject->columnWithID(m_sortedColumnID))
            rows = item->sortRows(rows, column->dataItemColumnID(), m_isAscendingSort);
    return rows;
}

void GridPageViewController::filter()
{
    // Rows, groups and the freeze flag are all renewed before updateWidths, because its reload
    // makes the grid view ask for them.
    m_rowsArray = slicedAndFilteredRows();
    m_gridsArray = columnGroups();
    m_isFreezeColumnInGrid = m_gridsArray.size() == 2;
    // Before the view loads there is no grid: the first layout pass computes the widths and
    // loads it. The empty state needs the view, and so loads it, as the report screen expects.
    if (m_gridView)
        updateWidths(true);
    if (m_rowsArray.isEmpty())
        showNoDataLabelWithFrame(view()->rect());
    else
        removeNoDataLabel();
    resetShadow();
}

// Does nothing before the view has loaded, and such calls are not counted.
void GridPageViewController::reloadGrid()
{
    if (!m_gridView)
        return;
    ++m_reloads;
    m_gridView->reloadData();
}

// The first pass reads the data item's widest values, not the rows on show, so filtering alone
// usually leaves the widths as they were. That is why filter() has to force the reload: without
// it, the new rows would not appear.
void GridPageViewController::updateWidths(bool force)
{
    if (!m_gridView)
        return;
    m_widths = gridwidths::firstPass(gridwidths::inputsForGroups(m_gridsArray, m_gridModelObject ? m_gridModelObject->dataItem().get() : nullptr),
                                     viewWidthForWidths(), m_variant, gridwidths::gridTextMeasure(),
                                     SkinManager::defaultManager().dimensions().gridPadding());
    // A layout pass whose widths and grid width are those of the last reload has nothing new
    // to show; reloading then would only cost a frame (and must never ask for another pass).
    std::pair<QList<QList<double>>, double> key{m_widths.widths, double(m_gridView->width())};
    if (!force && m_lastWidths && *m_lastWidths == key)
        return;
    // Stored before the reload, so a layout pass started by the reload finds the same key and
    // stops.
    m_lastWidths = std::move(key);
    // Has to follow the new width table, since the shadow is placed by its frozen width.
    resetShadow();
    reloadGrid();
}

// Depends on the group count, the frozen width and the row count, so it has to run again when one
// of them changes. With one group it clears a shadow left from an earlier layout with two.
void GridPageViewController::resetShadow()
{
    if (!m_gridView)
        return;
    if (m_gridsArray.size() != 2) {
        m_gridView->setFrozenEdgeShadow(std::nullopt);
        return;
    }
    kit::FrozenGridView::EdgeShadow shadow;
    // A frozen width of 120 puts the shadow at x 121, one point past the edge of the frozen
    // section.
    shadow.offset = QPointF(m_widths.freezeSectionWidth + 1.0, -1.0);
    shadow.radius = 2.0;
    shadow.opacity = 0.4;
    // Along the rows there are: the empty row of an empty grid casts none.
    shadow.rowCount = int(m_rowsArray.size());
    m_gridView->setFrozenEdgeShadow(shadow);
}

void GridPageViewController::scrollToTop()
{
    if (m_gridView)
        m_gridView->scrollToIndexPath({0, 0, 0}, kit::FrozenGridView::ScrollPosition::Top, true);
}

// Redraws from the rows already held, and only for this grid's own data item; the row list and the
// widths are not rebuilt here.
void GridPageViewController::updateDataItemID(const QString &dataItemID)
{
    if (m_gridModelObject && dataItemID == m_gridModelObject->dataItemID())
        reloadGrid();
}

void GridPageViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    SkinManager &skin = SkinManager::defaultManager();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());
    // The root widget is the Qt parent and so owns the grid view. m_gridView is a QPointer that
    // turns null when the grid view is destroyed, hence the null checks in the other methods.
    auto *grid = new kit::FrozenGridView(root->rect(), root);
    kit::view::setAccessibilityIdentifier(grid, QStringLiteral("grid.view"));
    grid->setDataSource(static_cast<kit::FrozenGridViewDataSource *>(this));
    grid->setGridDelegate(static_cast<kit::FrozenGridViewDelegate *>(this));
    // The skin's heights may be fractions, but the grid takes whole numbers: 43.5 becomes 44.
    grid->setRowHeight(int(std::lround(skin.dimensions().gridRowViewHeight())));
    grid->setHeaderHeight(int(std::lround(skin.dimensions().gridHeaderViewHeight())));
    grid->setFooterHeight(0);
    kit::view::setAutoresizingMask(grid, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    grid->setAlwaysBounceVertical(true);
    grid->setAlwaysBounceHorizontal(true);
    kit::view::addSubview(root, grid);
    m_gridView = grid;
    grid->setRefreshControl(reportRefreshControl());
}

void GridPageViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    // The grid fills the view; it is placed here first, so the widths see its new size.
    if (m_gridView && m_gridView->geometry() != view()->rect())
        m_gridView->setGeometry(view()->rect());
    // Not forced, so repeated layout passes are cheap. The first one still loads the grid, because
    // no earlier widths are stored to compare with.
    updateWidths(false);
}

// --- Structure ---

int GridPageViewController::numberOfSectionsInGridView(kit::FrozenGridView *)
{
    return int(m_gridsArray.size());
}

double GridPageViewController::widthForSection(kit::FrozenGridView *grid, int section)
{
    return gridwidths::sectionWidth(m_widths, section, int(m_gridsArray.size()), grid ? grid->width() : 0);
}

int GridPageViewController::numberOfRowsInGridView(kit::FrozenGridView *)
{
    // An empty grid keeps one empty row under its header.
    return m_rowsArray.isEmpty() ? 1 : int(m_rowsArray.size());
}

int GridPageViewController::numberOfColumnsInSection(kit::FrozenGridView *, int section)
{
    return section >= 0 && section < m_gridsArray.size() ? int(m_gridsArray[section].size()) : 0;
}

// Headers use this method too, so a header and the cells below it get the same width.
double GridPageViewController::widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    const bool outGridActions = m_gridModelObject && !m_gridModelObject->outGridActionsArray().isEmpty();
    return gridwidths::columnWidth(m_widths, m_variant, m_isFreezeColumnInGrid, outGridActions, indexPath.section,
                                   indexPath.column, numberOfColumnsInSection(grid, indexPath.section),
                                   grid ? grid->width() : 0);
}

// --- Cells ---

kit::FrozenGridViewCell *GridPageViewController::cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    // The single row reported for an empty grid ends here: row 0 is not below a size of 0, so it
    // gets no cell.
    if (!grid || indexPath.row < 0 || indexPath.row >= m_rowsArray.size())
        return nullptr;
    const ZLGrid::ColumnRef column = columnAt(indexPath.section, indexPath.column);
    const RowRef &row = m_rowsArray[indexPath.row];
    if (!column || !row)
        return nullptr;
    // Cells are reused per section, so a cell from the frozen section does not turn up in the
    // scrolling one.
    const QString identifier = OLGridCell::reuseIdentifierForSection(indexPath.section);
    auto *cell = dynamic_cast<OLGridCell *>(grid->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new OLGridCell(identifier);
        // Set only on creation; a reused cell keeps the type it was given.
        cell->setCellType(newCellType());
    }
    cell->setFrozen(false);
    // Each call builds a new model, so nothing from the row a reused cell showed before is carried
    // over. The model has to be complete, including what prepareCell adds, before drawCell
    // receives it.
    CellViewModelRef model = CellViewModel::create();
    model->setDiCell(row->DIcellForDIcolumnID(column->dataItemColumnID()));
    model->setMetaDataColumn(column);
    model->setDiRow(row);
    prepareCell(*cell, *model, indexPath);
    const QColor background = SkinManager::defaultManager().colors().cellBackgroundColor();
    // All three states share one colour, so selecting a cell does not change its background.
    cell->setNormalBackgroundColor(background);
    cell->setPlainBackgroundColor(background);
    cell->setSelectedBackgroundColor(background);
    cell->drawCell(model);
    cellDrawn(*cell, indexPath);
    return cell;
}

double GridPageViewController::headerTitleLength(double titleWidth, double columnWidth, bool firstHeader, double gridPadding)
{
    // With a padding of 8, a first column 100 wide has room for 75: a title of 90 is cut to 75 and
    // one of 40 keeps 40. The 17 equals gridwidths::HeaderMargin but is written separately, so a
    // change to one does not reach the other.
    const double room = columnWidth - 17.0 - (firstHeader ? gridPadding : 0.0);
    const double length = room < titleWidth ? room : titleWidth;
    return std::max(0.0, length);
}

QImage GridPageViewController::sortImage(bool ascending) const
{
    return ZLFormats::maskedIcon(ZLFormats::imageNamed(ascending ? QStringLiteral("sort_up_icon") : QStringLiteral("sort_down_icon")),
                                 SkinManager::defaultManager().colors().gridHeaderTextColor());
}

kit::FrozenGridViewCell *GridPageViewController::headerCellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    const ZLGrid::ColumnRef column = columnAt(indexPath.section, indexPath.column);
    if (!grid || !column)
        return nullptr;
    SkinManager &skin = SkinManager::defaultManager();
    // Marks the last column of the frozen group, and only when there are two groups.
    const bool endsFrozen = m_gridsArray.size() == 2 && indexPath.section == 0
                            && indexPath.column == m_gridsArray[0].size() - 1;
    const bool first = indexPath.section == 0 && indexPath.column == 0;
    const double padding = skin.dimensions().gridPadding();
    const QFontMetricsF metrics(skin.fonts().gridText().value_or(QFont()));
    const QString title = column->columnFriendlyName();
    const double width = widthForColumnAtIndexPath(grid, indexPath);
    const double length = headerTitleLength(metrics.horizontalAdvance(title), width, first, padding);
    const QRect frame(0, 0, int(std::lround(width)), grid->headerHeight());

    const QString identifier = QStringLiteral("Header%1").arg(indexPath.column);
    auto *header = dynamic_cast<ZLHeaderCell *>(grid->dequeueReusableCellWithIdentifier(identifier));
    // A reused header may come from a column of another width, so it is laid out again for this
    // frame and title length.
    if (header)
        header->layoutForFrame(frame, length);
    else
        header = new ZLHeaderCell(identifier, frame, length, endsFrozen);
    if (kit::Label *label = header->textLabel()) {
        label->setText(title);
        const bool centred = centresIconHeaders() && isHeaderIconType(column->columnType());
        label->setTextAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The image is set in both cases, because a reused header may still carry an arrow. The
    // isEmpty test keeps a column with an empty ID from matching the state in which nothing is
    // sorted yet.
    if (kit::ImageView *arrow = header->sortIcon())
        arrow->setImage(column->columnID() == m_sortedColumnID && !m_sortedColumnID.isEmpty() ? sortImage(m_isAscendingSort)
                                                                                                : QImage());
    // Has to come after the layout above, as the shift is added to the current positions. The same
    // padding was taken off the title length and added to the first column's width.
    if (first) {
        const int shift = int(std::lround(padding));
        if (kit::Label *label = header->textLabel())
            label->move(label->x() + shift, label->y());
        if (kit::ImageView *arrow = header->sortIcon())
            arrow->move(arrow->x() + shift, arrow->y());
    }
    return header;
}

void GridPageViewController::didSelectHeaderAtIndexPath(kit::FrozenGridView *, const kit::GridIndexPath &indexPath)
{
    const ZLGrid::ColumnRef column = columnAt(indexPath.section, indexPath.column);
    // The early returns come before the direction is turned, so an ignored tap changes neither the
    // sort nor the arrow.
    if (!column || ignoresHeaderTap(*column))
        return;
    const Ref<ZLDataItem> item = m_gridModelObject ? m_gridModelObject->dataItem() : nullptr;
    if (!item)
        return;
    // Every tap turns the direction, also on another column: the first tap sorts ascending.
    m_isAscendingSort = !m_isAscendingSort;
    m_sortedColumnID = column->columnID();
    // Reorders the rows already sliced and filtered. The ID and direction stored above let
    // filter() repeat this sort on fresh rows. The widths do not depend on row order, so a plain
    // reload is enough, and it also redraws the header arrows.
    m_rowsArray = item->sortRows(m_rowsArray, column->dataItemColumnID(), m_isAscendingSort);
    reloadGrid();
}

// Matches the empty label to the rows held without recomputing rows or widths.
void GridPageViewController::showEmptyState()
{
    if (m_rowsArray.isEmpty())
        showNoDataLabelWithFrame(view()->rect());
    else
        removeNoDataLabel();
}
