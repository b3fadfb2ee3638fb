/*
 * Drives a map screen whose selected place opens a panel with its address, flyover, contact texts
 * and a grid of related rows. The full set of grid rows is taken from the model when the screen is
 * created; selecting a marker picks the matching ones into m_gridRowsArray, and the grid's data
 * source methods read that list back. Column widths, the frozen section's width and the actions
 * column are shared state measured in layoutGridForSize, so that has to run before the grid is
 * reloaded for a new width. Opening and closing the panel swaps which layout constraints are
 * active and animates the resulting layout.
 */
#include "templates/maps/ZLMapMasterViewController.h"

#include "templates/maps/MapPanelBoxView.h"
#include "templates/maps/ZLMApHeaderCell.h"
#include "templates/maps/ZLMapPointAnnotationView.h"

#include "templates/lists/grids/GridColumnWidths.h"
#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/GridItemView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <cmath>

using platform::store::Ref;

namespace {

// The same four values go to the flyover for each selected place, so only the coordinate differs
// from one place to the next.
constexpr double kFlyoverSquareArea = 1000;
constexpr double kFlyoverPitch = 45;
constexpr double kFlyoverAltitude = 500;
constexpr double kFlyoverHeading = 0;

} // namespace

// Returns an empty reference for a null map, and also when the storyboard or its screen cannot be
// made, so callers have to check the result. m_gridRowsArray is not filled here: the grid has no
// rows until a place is selected.
kit::Ref<ZLMapMasterViewController> ZLMapMasterViewController::initWithModelObject(const Ref<ZLDetailedMap> &modelObject)
{
    if (!modelObject)
        return {};
    // Only so that the permission is asked early.
    ZLLocationHandler::defaultHandler();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLMapMasterViewController> screen = board ? board->instantiate<ZLMapMasterViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->setUpWithMap(modelObject);
    screen->m_detailedMapModelObject = modelObject;
    screen->m_gridModelObject = modelObject->detailedGrid();
    // A map without a grid, or a grid without a data item, leaves these lists empty instead of
    // failing, and the grid methods below cope with empty lists.
    screen->m_gridsArray = screen->m_gridModelObject ? screen->m_gridModelObject->advancedGridsArray() : QList<ZLGrid::Columns>();
    const Ref<ZLDataItem> gridItem = screen->m_gridModelObject ? screen->m_gridModelObject->dataItem() : nullptr;
    screen->m_allGridRowsArray = gridItem ? gridItem->rowsArray() : Rows();
    return screen;
}

ZLMapMasterViewController::ZLMapMasterViewController() = default;

ZLMapMasterViewController::~ZLMapMasterViewController()
{
    // Rendering still queued for the grid's cells learns that nobody wants it any more.
    m_work.cancel();
}

// Tells which column types get a centred header title; others are left-aligned. The comparison is
// exact, including case.
bool ZLMapMasterViewController::isCellTypeIcon(const QString &columnType)
{
    static const QSet<QString> types{QStringLiteral("Action"), QStringLiteral("OutGridActions"), QStringLiteral("Address"),
                                     QStringLiteral("Navigation"), QStringLiteral("URL"), QStringLiteral("Email"),
                                     QStringLiteral("Phone"), QStringLiteral("KPI"), QStringLiteral("Icon")};
    return types.contains(columnType);
}

// Bounds-checked access to a column of a group. Out-of-range indexes give null, which the grid
// callbacks take as "nothing here", so they need no range checks of their own before asking.
ZLGrid::ColumnRef ZLMapMasterViewController::columnAt(int section, int column) const
{
    if (section < 0 || section >= m_gridsArray.size())
        return nullptr;
    const ZLGrid::Columns &group = m_gridsArray[section];
    if (column < 0 || column >= group.size())
        return nullptr;
    return group[column];
}

// --- Lifecycle ---

void ZLMapMasterViewController::viewDidLoad()
{
    ZLMapTemplateViewController::viewDidLoad();
    SkinManager &skin = SkinManager::defaultManager();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());
    // The grid is created from the container's rect and then follows it through its autoresizing
    // mask, so the constraints have to be resolved before that rect is read.
    layoutRootIfNeeded();
    if (m_gridContainerView) {
        auto *grid = new kit::FrozenGridView(m_gridContainerView->rect(), m_gridContainerView);
        kit::view::setAccessibilityIdentifier(grid, QStringLiteral("detailedMap.grid"));
        grid->setDataSource(static_cast<kit::FrozenGridViewDataSource *>(this));
        grid->setGridDelegate(static_cast<kit::FrozenGridViewDelegate *>(this));
        grid->setRowHeight(int(std::lround(skin.dimensions().gridRowViewHeight())));
        grid->setHeaderHeight(int(std::lround(skin.dimensions().gridHeaderViewHeight())));
        grid->setFooterHeight(0);
        grid->setSelectionMode(kit::FrozenGridView::SelectionMode::Cell);
        kit::view::setBackgroundColor(grid, Qt::transparent);
        kit::view::setAutoresizingMask(grid, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        grid->setAlwaysBounceVertical(true);
        grid->setAlwaysBounceHorizontal(true);
        kit::view::addSubview(m_gridContainerView, grid);
        m_gridView = grid;
        kit::view::setBackgroundColor(m_gridContainerView, skin.colors().cellBackgroundColor());
    }
    stylePanel();
    // Starts closed, with no animation. This is also the first use of topViewBottom(), which
    // creates the closing constraint.
    accesoryViewOpen(false, false);
}

void ZLMapMasterViewController::viewWillAppear(bool animated)
{
    ZLMapTemplateViewController::viewWillAppear(animated);
    // The widths depend on the view's current width, so they are measured again on each appearance
    // and not just once at load.
    layoutGridForSize(view()->size());
}

void ZLMapMasterViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    ZLMapTemplateViewController::viewWillTransitionToSize(size, coordinator);
    // The block may run after the screen is gone, so it holds a weak reference. It is given the
    // target size, so the columns are measured for the width the view is turning to and not for
    // the one it is leaving.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, size](kit::TransitionContext &) {
        if (auto self = std::static_pointer_cast<ZLMapMasterViewController>(weak.lock()))
            self->layoutGridForSize(size);
    });
}

void ZLMapMasterViewController::filter()
{
    // The map's rows only: the grid keeps the rows of the selected place.
    ZLMapTemplateViewController::filter();
}

// Changes to other data items are ignored. For the grid's own item the cells are built again from
// the rows already held.
void ZLMapMasterViewController::updateDataItemID(const QString &dataItemID)
{
    if (m_gridModelObject && dataItemID == m_gridModelObject->dataItemID())
        reloadGrid();
}

void ZLMapMasterViewController::scrollToTop()
{
    if (m_gridView)
        m_gridView->scrollToIndexPath({0, 0, 0}, kit::FrozenGridView::ScrollPosition::Top, true);
}

void ZLMapMasterViewController::layoutRootIfNeeded()
{
    if (isViewLoaded())
        kit::layoutIfNeeded(view());
}

// --- Places ---

void ZLMapMasterViewController::didSelectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view)
{
    auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(&view);
    const auto place = marker ? std::dynamic_pointer_cast<ZLMapPointAnnotation>(marker->annotation()) : nullptr;
    if (!place || place->rows().isEmpty())
        return;
    // Only the place's first row supplies the key, even when several rows are stacked on one
    // marker. Its cell in the map's key column is then looked for in the grid's key column, which
    // may be a different column.
    const Ref<ZLDIRow> &first = place->rows().front();
    const QString mapKeyColumn = m_detailedMapModelObject ? m_detailedMapModelObject->mapKeyDataiItemColumnID() : QString();
    const Ref<ZLDICell> keyCell = first && !mapKeyColumn.isEmpty() ? first->DIcellForDIcolumnID(mapKeyColumn) : nullptr;
    const QString key = keyCell ? keyCell->value() : QString();
    const QString gridKeyColumn = m_detailedMapModelObject ? m_detailedMapModelObject->gridKeyDataItemColumnID() : QString();
    // Searches the full row list and not the previous result, so one selection never narrows the
    // next.
    m_gridRowsArray = GeneralHelpers::searchKey(key, m_allGridRowsArray, gridKeyColumn);
    // A sort that is still in force when another place is selected is applied to the new rows too.
    // If the column can no longer be found, the rows stay in the order the search gave.
    if (!m_sortedColumnID.isEmpty() && m_gridModelObject)
        if (const ZLGrid::ColumnRef column = m_gridModelObject->columnWithID(m_sortedColumnID))
            if (const Ref<ZLDataItem> item = m_gridModelObject->dataItem())
                m_gridRowsArray = item->sortRows(m_gridRowsArray, column->dataItemColumnID(), m_isAscendingSort);
    // The rows and texts have to be in place before the panel opens, since opening reloads the
    // grid from m_gridRowsArray and lays the panel out.
    setAccessoriesForAnnotaion(*place);
    accesoryViewOpen(true, true);
    // A place with one row passes false, a place with two or more passes true.
    marker->colorToSelectedMapMarkerIsStacked(place->rows().size() > 1);
    map.update();
}

void ZLMapMasterViewController::didDeselectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view)
{
    auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(&view);
    if (!marker)
        return;
    // Undoes the selection colour before the map is redrawn. The place's rows stay in
    // m_gridRowsArray while the panel closes, so the grid does not empty during the animation.
    marker->recolorMapMarker();
    map.update();
    accesoryViewOpen(false, true);
}

// --- The grid ---

void ZLMapMasterViewController::layoutGridForSize(const QSize &size)
{
    // The order matters: the shadow reads the frozen width that the measuring sets, and the reload
    // asks for the column widths stored here.
    layoutRootIfNeeded();
    m_columnWidthArray = getTableColumnsWidthArrayForViewWidth(size.width());
    resetShadow();
    reloadGrid();
}

// Besides returning the widths by section and column, this sets the freeze flag, the actions
// column's index, the table width and the frozen width. widthForColumnAtIndexPath depends on all
// of them, so they must come from the same pass.
QList<QList<double>> ZLMapMasterViewController::getTableColumnsWidthArrayForViewWidth(double viewWidth)
{
    // Two groups mean a frozen one followed by a scrolling one; any other count means nothing is
    // frozen.
    m_isFreezeColumnInGrid = m_gridsArray.size() == 2;
    m_isOutGridActions = false;
    for (const ZLGrid::Columns &section : m_gridsArray)
        for (int c = 0; c < section.size(); ++c)
            if (section[c] && section[c]->columnType() == QLatin1String("OutGridActions")) {
                // One index serves all sections, and the last match wins. Readers must therefore
                // also check that the column at this index in their own section really is an
                // actions column.
                m_outGridActionIndex = c;
                m_isOutGridActions = true;
            }
    const ZLDataItem *item = m_gridModelObject ? m_gridModelObject->dataItem().get() : nullptr;
    // The measuring rules are the SimpleGrid page's: icon types 32 points, spark charts a
    // thirtieth of the view per source.
    const gridwidths::WidthTable table =
        gridwidths::firstPass(gridwidths::inputsForGroups(m_gridsArray, item), viewWidth, gridwidths::Variant::SimpleGrid,
                              gridwidths::gridTextMeasure(), SkinManager::defaultManager().dimensions().gridPadding());
    m_tableWidth = table.tableWidth;
    m_freezeSectionWidth = table.freezeSectionWidth;
    return table.widths;
}

// Has to be called again when the frozen width or the number of rows changes, because the shadow
// keeps copies of both.
void ZLMapMasterViewController::resetShadow()
{
    if (!m_gridView)
        return;
    // Without exactly two groups there is no frozen edge, so a shadow set earlier is removed.
    if (m_gridsArray.size() != 2) {
        m_gridView->setFrozenEdgeShadow(std::nullopt);
        return;
    }
    kit::FrozenGridView::EdgeShadow shadow;
    // The shadow sits just past the frozen section: a frozen width of 120 puts it at x 121, one
    // point up.
    shadow.offset = QPointF(m_freezeSectionWidth + 1.0, -1.0);
    shadow.radius = 2.0;
    shadow.opacity = 0.4;
    // Along the rows there are: the empty row of an empty grid casts none.
    shadow.rowCount = int(m_gridRowsArray.size());
    m_gridView->setFrozenEdgeShadow(shadow);
}

void ZLMapMasterViewController::reloadGrid()
{
    if (!m_gridView)
        return;
    // Counts the reloads that reach a grid; calls made before the grid exists are left out.
    ++m_reloads;
    m_gridView->reloadData();
}

int ZLMapMasterViewController::numberOfSectionsInGridView(kit::FrozenGridView *)
{
    return int(m_gridsArray.size());
}

// With two groups, a grid 800 wide and a frozen width of 200 give 200 for section 0 and 600 for
// section 1. Both results stop at zero, which matters while the grid is narrower than its frozen
// part.
double ZLMapMasterViewController::widthForSection(kit::FrozenGridView *grid, int section)
{
    const double gridWidth = grid ? grid->width() : 0;
    if (m_gridsArray.size() == 2 && section == 0)
        return std::max(0.0, m_freezeSectionWidth);
    return std::max(0.0, gridWidth - m_freezeSectionWidth);
}

int ZLMapMasterViewController::numberOfRowsInGridView(kit::FrozenGridView *)
{
    // An empty grid keeps one empty row under its header.
    return m_gridRowsArray.isEmpty() ? 1 : int(m_gridRowsArray.size());
}

int ZLMapMasterViewController::numberOfColumnsInSection(kit::FrozenGridView *, int section)
{
    return section >= 0 && section < m_gridsArray.size() ? int(m_gridsArray[section].size()) : 0;
}

// Gives the measured width, rounded up, plus an equal share of the space left over in the grid.
// Frozen columns and the actions column take no share. An index outside the measured table gives
// 0, which is also the answer before the first measuring.
double ZLMapMasterViewController::widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    const int s = indexPath.section;
    const int c = indexPath.column;
    if (s < 0 || s >= m_columnWidthArray.size() || c < 0 || c >= m_columnWidthArray[s].size())
        return 0;
    // Going through float drops tiny double errors before the rounding up: 100.00000000001 becomes
    // 100 and stays 100, where the double would become 101.
    const double measured = float(m_columnWidthArray[s][c]);
    // Frozen columns never widen, so the frozen section stays as wide as its columns.
    if (m_isFreezeColumnInGrid && s == 0)
        return std::ceil(measured);
    // A grid of 800 with a frozen width of 200 and a table width of 480 has 120 to spare. Among
    // four columns, one of them for actions, three share it at 40 each, so a measured 100.5
    // becomes 140.5 and is returned as 141.
    const double spare = (grid ? grid->width() : 0) - m_freezeSectionWidth - m_tableWidth;
    // Written as a negation so that a NaN also falls back to the measured width.
    if (!(spare > 0))
        return std::ceil(measured);
    const ZLGrid::ColumnRef column = columnAt(s, c);
    const auto isActions = [](const ZLGrid::ColumnRef &col) {
        return col && col->columnType() == QLatin1String("OutGridActions");
    };
    // The type is checked as well as the index, because an ordinary column of another section can
    // stand at the same index.
    if (m_isOutGridActions && c == m_outGridActionIndex && isActions(column))
        return std::ceil(measured);
    int sharing = numberOfColumnsInSection(grid, s);
    // Leaves the actions column out of the count only in the section that holds it; otherwise its
    // share would remain as a gap.
    if (m_isOutGridActions && isActions(columnAt(s, m_outGridActionIndex)))
        --sharing;
    // Keeps the division below from dividing by zero.
    if (sharing <= 0)
        return std::ceil(measured);
    return std::ceil(measured + spare / sharing);
}

kit::FrozenGridViewCell *ZLMapMasterViewController::cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    // The single placeholder row of an empty grid has no cells.
    if (!grid || indexPath.row < 0 || indexPath.row >= m_gridRowsArray.size())
        return nullptr;
    const ZLGrid::ColumnRef column = columnAt(indexPath.section, indexPath.column);
    const Ref<ZLDIRow> &row = m_gridRowsArray[indexPath.row];
    if (!column || !row)
        return nullptr;
    // Each section has its own reuse pool, so cells of the frozen and the scrolling section are
    // never exchanged.
    const QString identifier = QStringLiteral("Cell%1").arg(indexPath.section);
    auto *cell = dynamic_cast<OLGridCell *>(grid->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new OLGridCell(identifier);
    cell->setFrozen(false);
    CellViewModelRef model = CellViewModel::create();
    model->setDiCell(row->DIcellForDIcolumnID(column->dataItemColumnID()));
    model->setMetaDataColumn(column);
    model->setDiRow(row);
    // The page's cache, queues and cancel tokens: leaving the page stops what its cells queued.
    m_work.fill(*model);
    // Column 0 of each section gets the wider padding, not just the first column of the whole
    // grid.
    model->setRightPadding(indexPath.column == 0 ? 10.0 : 2.0);
    SkinManager &skin = SkinManager::defaultManager();
    // All three backgrounds get the same colour, so selecting a cell does not recolour it.
    const QColor background = skin.colors().cellBackgroundColor();
    cell->setNormalBackgroundColor(background);
    cell->setPlainBackgroundColor(background);
    cell->setSelectedBackgroundColor(background);
    cell->drawCell(model);
    // Done after drawCell, so that the font and colour go to the label of the item it has just
    // drawn. Without a grid font in the skin the label keeps its own.
    if (GridItemView *item = cell->itemView())
        if (kit::Label *label = item->primaryTextLabel()) {
            if (const std::optional<QFont> font = skin.fonts().gridText())
                label->setFont(*font);
            label->setTextColor(skin.colors().generalTextColor());
        }
    return cell;
}

QImage ZLMapMasterViewController::sortImage(bool ascending)
{
    // Recoloured once for the life of the process.
    static const QImage up = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_up_icon")),
                                                   SkinManager::defaultManager().colors().cellSubTitleColor());
    static const QImage down = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_down_icon")),
                                                     SkinManager::defaultManager().colors().cellSubTitleColor());
    return ascending ? up : down;
}

kit::FrozenGridViewCell *ZLMapMasterViewController::headerCellForIndexPath(kit::FrozenGridView *grid,
                                                                          const kit::GridIndexPath &indexPath)
{
    const int s = indexPath.section;
    const int c = indexPath.column;
    const ZLGrid::ColumnRef column = columnAt(s, c);
    if (!grid || !column)
        return nullptr;
    SkinManager &skin = SkinManager::defaultManager();
    const double padding = skin.dimensions().gridPadding();
    const bool first = s == 0 && c == 0;
    const QString title = column->columnFriendlyName();
    // Asks the same method that sizes the body's columns, so the header lines up with the cells
    // below it.
    const double width = widthForColumnAtIndexPath(grid, indexPath);
    double titleLength = QFontMetricsF(skin.fonts().gridText().value_or(QFont())).horizontalAdvance(title);
    // A column 100 wide with a padding of 8 leaves 75 for the title if it is the first and 83
    // otherwise; a longer title is cut to that length.
    const double room = width - 17.0 - (first ? padding : 0.0);
    if (titleLength > room)
        titleLength = room;
    const QRect frame(0, 0, int(std::ceil(width)), grid->headerHeight());

    // One pool per place in the header row: a header is reused only where it stood, and even
    // there its frame, title, arrow and gaps are set again, since the widths and the sort change.
    const QString identifier = QStringLiteral("Header%1-%2").arg(s).arg(c);
    auto *header = dynamic_cast<ZLMApHeaderCell *>(grid->dequeueReusableCellWithIdentifier(identifier));
    if (header) {
        header->setGeometry(frame);
        header->layoutForFrame(frame, titleLength);
    } else {
        // Marks the last column of the frozen section. It is passed only at construction, which
        // works because a header is reused only at its own section and column.
        const bool endsFrozen = m_gridsArray.size() == 2 && s == 0 && c == m_gridsArray[0].size() - 1;
        header = new ZLMApHeaderCell(identifier, frame, titleLength, endsFrozen);
    }
    if (kit::Label *label = header->textLabel()) {
        label->setText(title);
        const bool centred = isCellTypeIcon(column->columnType());
        label->setTextAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // A column that is not sorted gets an empty image, which clears the arrow a reused header may
    // still show from an earlier sort.
    if (kit::ImageView *arrow = header->sortIcon())
        arrow->setImage(!m_sortedColumnID.isEmpty() && column->columnID() == m_sortedColumnID ? sortImage(m_isAscendingSort)
                                                                                                : QImage());
    header->removeGaps();
    // The shift is relative to the current positions, so it counts on layoutForFrame having placed
    // the label and arrow afresh; otherwise each reuse would push them further right.
    if (first) {
        header->gapLeft();
        const int shift = int(std::lround(padding));
        if (kit::Label *label = header->textLabel())
            label->move(label->x() + shift, label->y());
        if (kit::ImageView *arrow = header->sortIcon())
            arrow->move(arrow->x() + shift, arrow->y());
    }
    // Only the last column of the last section gets the right gap. In a grid with a single column
    // the same header has both gaps.
    const int lastSection = int(m_gridsArray.size()) - 1;
    if (s == lastSection && c == m_gridsArray[lastSection].size() - 1)
        header->gapRight();
    return header;
}

void ZLMapMasterViewController::didSelectHeaderAtIndexPath(kit::FrozenGridView *, const kit::GridIndexPath &indexPath)
{
    const ZLGrid::ColumnRef column = columnAt(indexPath.section, indexPath.column);
    if (!column)
        return;
    // Leaves before the direction is turned, so a click on an actions or spark chart header does
    // not affect the next sort.
    const QString type = column->columnType();
    if (type == QLatin1String("OutGridActions") || type == QLatin1String("SparkChart"))
        return;
    const Ref<ZLDataItem> item = m_gridModelObject ? m_gridModelObject->dataItem() : nullptr;
    // Every click turns the direction, also on another column: the first sorts ascending.
    m_isAscendingSort = !m_isAscendingSort;
    // The id is kept, and not just the sorted rows, because the header arrow and the next selected
    // place both need it. Clicking A, B, A sorts A ascending, B descending, then A ascending.
    m_sortedColumnID = column->columnID();
    if (item)
        m_gridRowsArray = item->sortRows(m_gridRowsArray, column->dataItemColumnID(), m_isAscendingSort);
    reloadGrid();
}

void ZLMapMasterViewController::didSelectCellAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath,
                                                         const QPoint &)
{
    // The grid reports one placeholder row when it is empty, so a tap can arrive with no row
    // behind it.
    if (m_gridRowsArray.isEmpty() || !grid)
        return;
    auto *cell = dynamic_cast<OLGridCell *>(grid->cellForIndexPath(indexPath));
    if (!cell || !cell->cellModel())
        return;
    // Stays an empty rect when the cell has no image; otherwise it is the image's place within its
    // own parent widget.
    QRect source;
    if (GridItemView *item = cell->itemView())
        if (QWidget *image = item->primaryImageView())
            source = image->geometry();
    performActionForCellModel(cell->cellModel(), cell, source);
}

// --- The panel ---

const kit::Ref<kit::LayoutConstraint> &ZLMapMasterViewController::topViewBottom()
{
    // Created on first use and kept. It is added to the root only in the call that creates it, so
    // the first call has to come once the view is loaded; a later call would not attach it.
    if (!m_topViewBottom) {
        m_topViewBottom = std::make_shared<kit::LayoutConstraint>(QStringLiteral("topViewBottom"), ClosedBottomGap);
        if (auto *root = isViewLoaded() ? dynamic_cast<kit::LayoutView *>(view()) : nullptr)
            root->addConstraint(m_topViewBottom);
    }
    return m_topViewBottom;
}

void ZLMapMasterViewController::stylePanel()
{
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    if (auto *box = dynamic_cast<MapPanelBoxView *>(m_addressContainerView.data()))
        box->setCornerRadius(2);
    for (QWidget *view : std::as_const(m_borderViews))
        if (auto *box = dynamic_cast<MapPanelBoxView *>(view)) {
            box->setBorderColor(colors.cellSeparatorColor());
            // One device pixel whatever the screen: 1 point at scale 1, 0.5 at scale 2. The lower
            // bound of 1 also rules out a division by zero.
            box->setBorderWidth(1.0 / std::max(1.0, kit::Screen::main().scale()));
        }
    for (QWidget *line : std::as_const(m_separatorViews))
        if (line)
            kit::view::setBackgroundColor(line, colors.cellSeparatorColor());
    if (m_gridTitleLabel)
        m_gridTitleLabel->setText(m_gridModelObject ? m_gridModelObject->title() : QString());
    // The colour is applied in any case, the font only when the skin defines one. Labels that are
    // not connected are skipped.
    const auto style = [&](kit::Label *label, const std::optional<QFont> &font, const QColor &colour) {
        if (!label)
            return;
        label->setTextColor(colour);
        if (font)
            label->setFont(*font);
    };
    style(m_subjectLabel, skin.fonts().mapCellTitle(), colors.generalTextColor());
    style(m_additionalInfoLabel, skin.fonts().mapDetailedText(), colors.generalTextColor());
    style(m_phoneLabel, skin.fonts().mapDetailedText(), colors.generalTextColor());
    style(m_accessoryAddressLabel, skin.fonts().mapDetailedText(), colors.generalTextColor());
    style(m_gridTitleLabel, skin.fonts().mapCellTitle(), colors.cellSelectedColor());
    if (m_carImageView)
        m_carImageView->setImage(ZLFormats::maskedIcon(m_carImageView->image(), colors.cellSelectedColor()));
    // Once, by what the phone label holds now: the interface file's text.
    if (m_phoneImageView) {
        const bool hasPhone = m_phoneLabel && !m_phoneLabel->text().isEmpty();
        m_phoneImageView->setImage(
            ZLFormats::maskedIcon(m_phoneImageView->image(), hasPhone ? colors.cellSelectedColor() : colors.cellDisabledColor()));
    }
}

void ZLMapMasterViewController::setAccessoriesForAnnotaion(const ZLMapPointAnnotation &annotation)
{
    if (m_accessoryAddressLabel)
        m_accessoryAddressLabel->setText(annotation.address());
    if (m_flyOverView)
        m_flyOverView->moveToFlyoverCoordiante(annotation.coordinate(), kFlyoverSquareArea, kFlyoverPitch, kFlyoverAltitude,
                                               kFlyoverHeading);
    // The three texts start empty and are written to the labels even when no data is found, so a
    // place without data clears what the previous place showed.
    QString subject;
    QString additionalInfo;
    QString phone;
    if (!annotation.rows().isEmpty() && annotation.rows().front()) {
        // The texts are stored by row identifier, and the place's first row stands for the whole
        // place.
        const auto found = rowsDataDict().constFind(annotation.rows().front()->rowID());
        if (found != rowsDataDict().constEnd()) {
            subject = found->value(ZLMapDetailedViewController::kSubject);
            additionalInfo = found->value(ZLMapDetailedViewController::kAdditionalInfo);
            phone = found->value(ZLMapDetailedViewController::kPhone);
        }
    }
    if (m_subjectLabel)
        m_subjectLabel->setText(subject);
    if (m_additionalInfoLabel)
        m_additionalInfoLabel->setText(additionalInfo);
    if (m_phoneLabel)
        m_phoneLabel->setText(phone);
}

// Without animation the duration is 0 but the same path runs, including the step that follows a
// close.
void ZLMapMasterViewController::accesoryViewOpen(bool open, bool aninamted)
{
    const double duration = aninamted ? AccessoryAnimationDuration : 0.0;
    if (open)
        openAccessoryViewDuration(duration);
    else
        closeAccesoryViewDuration(duration);
}

void ZLMapMasterViewController::openAccessoryViewDuration(double duration)
{
    // The open panel is held by these two constraints and the closed one by topViewBottom(), so
    // each change has to switch all three; leaving both sets active would give the layout
    // conflicting demands.
    if (m_bottomViewBottom)
        m_bottomViewBottom->setActive(true);
    if (m_topViewHeight)
        m_topViewHeight->setActive(true);
    topViewBottom()->setActive(false);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The constraints are switched before the animation and resolved inside it, which is what
    // makes the move visible. The weak reference keeps the animation from prolonging the screen's
    // life.
    kit::animate(duration, 0, kit::AnimationOptionNone, [weak] {
        auto self = std::static_pointer_cast<ZLMapMasterViewController>(weak.lock());
        if (!self)
            return;
        self->layoutRootIfNeeded();
        if (self->m_addressContainerView)
            kit::view::setAlpha(self->m_addressContainerView, 1);
        // Comes after the layout because the column widths depend on the grid's new width, and the
        // shadow is set again because the selected place may have another number of rows.
        self->reloadGrid();
        self->resetShadow();
    });
}

void ZLMapMasterViewController::closeAccesoryViewDuration(double duration)
{
    if (m_bottomViewBottom)
        m_bottomViewBottom->setActive(false);
    if (m_topViewHeight)
        m_topViewHeight->setActive(false);
    topViewBottom()->setActive(true);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Beginning from the current state lets a close that interrupts an opening continue from where
    // the panel is, without a jump.
    kit::animate(
        duration, 0, kit::AnimationOptionBeginFromCurrentState,
        [weak] {
            auto self = std::static_pointer_cast<ZLMapMasterViewController>(weak.lock());
            if (!self)
                return;
            self->layoutRootIfNeeded();
            if (self->m_addressContainerView)
                kit::view::setAlpha(self->m_addressContainerView, 0);
        },
        [weak](bool) {
            // Runs when the animation ends. Forgetting the column means the next place opens
            // unsorted and without an arrow; the direction flag is not touched.
            auto self = std::static_pointer_cast<ZLMapMasterViewController>(weak.lock());
            // A place selected meanwhile reopened the panel: its sort stays.
            if (self && !(self->m_bottomViewBottom && self->m_bottomViewBottom->isActive()))
                self->m_sortedColumnID = QString();
        });
}

void ZLMapMasterViewController::openMaps(QWidget *sender)
{
    // The address is read back from the label, so the sheet is opened for the text the user sees,
    // and it points at the tapped view's own bounds.
    launchAlertControllerForType(QStringLiteral("Address"), m_accessoryAddressLabel ? m_accessoryAddressLabel->text() : QString(),
                                 sender, sender ? sender->rect() : QRect());
}

void ZLMapMasterViewController::openPhone(QWidget *sender)
{
    // setAccessoriesForAnnotaion empties this label for a place without a phone, so tapping the
    // button there does nothing.
    if (!m_phoneLabel || m_phoneLabel->text().isEmpty())
        return;
    launchAlertControllerForType(QStringLiteral("Phone"), m_phoneLabel->text(), sender, sender ? sender->rect() : QRect());
}
