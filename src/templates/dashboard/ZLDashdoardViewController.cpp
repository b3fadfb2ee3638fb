/*
 * Feeds the dashboard's collection view from a grid's data and answers its taps. Loading a grid
 * reads its columns and its slicer-selected rows into two lists; viewDidLoad then connects the
 * collection, and the data source methods turn each row into a section and each column or layout
 * cell into a tile. A filter reads both lists again and reloads. The installed layout decides what
 * an item position means, so counting items and finding a column both ask the collection for it.
 * Tiles share one cache, one image queue and one cancel token, all held by the page.
 */
#include "templates/dashboard/ZLDashdoardViewController.h"

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "ui/DashBoardCollectionHeaderView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"

#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"

#include <QPalette>

using platform::store::Ref;

// Gives nothing without a grid, a storyboard or the scene in it. The grid is loaded before the
// page is handed out, so a caller never gets one without its model.
kit::Ref<ZLDashdoardViewController> ZLDashdoardViewController::initWithModelObject(const Ref<ZLGrid> &modelObject)
{
    if (!modelObject)
        return {};
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLDashdoardViewController> screen = board ? board->instantiate<ZLDashdoardViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->loadModelObject(modelObject);
    return screen;
}

// The grid is stored first because getDISlicersDict reads it from the member. A null grid empties
// columns and rows. The collection is not told: after the view has loaded, filter is the method
// that also reloads it.
void ZLDashdoardViewController::loadModelObject(const Ref<ZLGrid> &modelObject)
{
    m_gridModelObject = modelObject;
    m_columns = modelObject ? modelObject->columnsArray() : Columns();
    const Ref<ZLDataItem> item = modelObject ? modelObject->dataItem() : nullptr;
    m_rowsArray = item ? item->DIrowsWithSelectedSlicersDict(getDISlicersDict()) : Rows();
}

ZLDashdoardViewController::ZLDashdoardViewController() = default;

ZLDashdoardViewController::~ZLDashdoardViewController()
{
    // The queue was built with this token and the tile models carry it, so one call here reaches
    // the work of both.
    cancel(m_imageTaskQCancelled);
    // The collection may outlive the page and would keep calling it through its data source and
    // delegate, so both are taken away. If it was deleted first, the QPointer is already null.
    if (m_collectionView) {
        m_collectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(nullptr));
        m_collectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(nullptr));
    }
}

const PageWorkQueueRef &ZLDashdoardViewController::imageTaskQ()
{
    // Built on first use, so a page that never serves a tile makes no queue; hasImageTaskQ tells
    // whether there is one without making it.
    if (!m_imageTaskQ)
        m_imageTaskQ = std::make_shared<PageWorkQueue>(ImageQueueLabel, m_imageTaskQCancelled);
    return m_imageTaskQ;
}

const PageCacheRef &ZLDashdoardViewController::sharedCache()
{
    // Once made, the cache stays the same object for the page's life: a layout reload empties it
    // instead of replacing it, so models that were given it earlier still share it.
    if (!m_sharedCache)
        m_sharedCache = std::make_shared<PageCache>();
    return m_sharedCache;
}

void ZLDashdoardViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    kit::CollectionView *collection = m_collectionView;
    // Without a collection the layouts are not set up either, and viewDidLayoutSubviews then has
    // nothing to do.
    if (!collection)
        return;
    collection->setRefreshControl(reportRefreshControl());
    collection->setAutoFillBackground(true);
    QPalette palette = collection->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    collection->setPalette(palette);
    collection->setAllowsMultipleSelection(false);
    collection->setAlwaysBounceVertical(true);
    // The header class must be known before the first reload, since
    // viewForSupplementaryElementOfKind dequeues it by its identifier.
    DashBoardCollectionHeaderView::registerOn(*collection);
    collection->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    collection->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    // Last on purpose: it installs the first layout and reloads, which needs the data source and
    // delegate set above.
    setUpLayouts();
}

ZLSlicerValuesDict ZLDashdoardViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_gridModelObject.get());
}

// Unlike loadModelObject this also applies the filter dictionary, after the slicers, so it narrows
// the rows they left. The orientation layouts stay as setUpLayouts built them; fresh columns
// change the number of tiles only in the flow layout.
void ZLDashdoardViewController::filter()
{
    m_columns = m_gridModelObject ? m_gridModelObject->columnsArray() : Columns();
    const Ref<ZLDataItem> item = m_gridModelObject ? m_gridModelObject->dataItem() : nullptr;
    if (!item) {
        m_rowsArray.clear();
    } else {
        m_rowsArray = item->DIrowsWithSelectedSlicersDict(getDISlicersDict());
        if (filterDict())
            m_rowsArray = item->filterRows(m_rowsArray, *filterDict());
    }
    // Before the view loads there is no collection yet: it reads the rows when it loads.
    if (m_collectionView)
        m_collectionView->reloadData();
}

void ZLDashdoardViewController::updateDataItemID(const QString &dataItemID)
{
    // Makes the tiles again from the rows already held; the rows themselves are read anew in
    // loadModelObject and filter.
    if (m_gridModelObject && m_collectionView && m_gridModelObject->dataItemID() == dataItemID)
        m_collectionView->reloadData();
}

void ZLDashdoardViewController::scrollToTop()
{
    if (m_collectionView)
        m_collectionView->setContentOffset(QPoint(0, 0), true);
}

// Falls back to the text cell for a missing column, an unknown type, and a gauge column with no
// gauge or another gauge type. The comparison is case-sensitive, so "full" gives a text cell.
// sizeForColumn tests the same type names and must be kept in step.
QString ZLDashdoardViewController::reuseIdentifierForColumn(const ZLGridColumn *column)
{
    if (!column)
        return kDashTextCell;
    const QString type = column->columnType();
    if (type == QStringLiteral("KPI"))
        return kDashIconCell;
    if (type == QStringLiteral("MiniChart"))
        return kDashChartCell;
    if (type == QStringLiteral("Gauge")) {
        const QString gaugeType = column->gauge() ? column->gauge()->gaugeType() : QString();
        if (gaugeType == QStringLiteral("Full"))
            return kDashCircleGaugetCell;
        if (gaugeType == QStringLiteral("Half"))
            return kDashRadialGaugeCell;
        if (gaugeType == QStringLiteral("Solid"))
            return kDashSolidGaugeCell;
    }
    return kDashTextCell;
}

// On the page grid the layout names the column for a position; in lines the position is the index
// in m_columns. With columns a, b, c and a layout listing c, a, item 0 is c on the grid and a in
// lines.
Ref<ZLGridColumn> ZLDashdoardViewController::columnForIndexPath(const kit::IndexPath &indexPath) const
{
    if (!m_gridModelObject)
        return nullptr;
    if (const auto *grid = m_collectionView ? dynamic_cast<DashboardCollectionViewLayout *>(m_collectionView->collectionViewLayout())
                                            : nullptr) {
        const QString columnId = grid->columnIdForIndexPath(indexPath);
        // A null identifier means that no column is named for the position; the tile then becomes
        // an empty text cell.
        return columnId.isNull() ? nullptr : m_gridModelObject->columnWithID(columnId);
    }
    if (indexPath.row < 0 || indexPath.row >= m_columns.size())
        return nullptr;
    return m_columns.at(indexPath.row);
}

// Builds the slicer selection for a jump from one row: a mapping whose source column holds "North"
// in that row, with slicer s1, adds s1 with a list of just "North". A section out of range gives
// an empty map.
QVariantMap ZLDashdoardViewController::setSlicerDictFromNavigationMappings(const QList<Ref<ZLNavigationMapping>> &mappings,
                                                                           const kit::IndexPath &indexPath) const
{
    QVariantMap result;
    if (indexPath.section < 0 || indexPath.section >= m_rowsArray.size() || !m_gridModelObject)
        return result;
    const Ref<ZLDataItem> item = m_gridModelObject->dataItem();
    const Ref<ZLDIRow> &row = m_rowsArray.at(indexPath.section);
    if (!item || !row)
        return result;
    for (const Ref<ZLNavigationMapping> &mapping : mappings) {
        if (!mapping)
            continue;
        const Ref<ZLDICell> cell = item->DIcellForDIColumnID(mapping->valueFromSourceColumnID(), row->rowID());
        // A missing or null value leaves its slicer out of the map altogether, instead of
        // selecting an empty value.
        if (!cell || cell->value().isNull())
            continue;
        // If two mappings name the same slicer, the later one replaces the earlier; values are not
        // gathered.
        result.insert(mapping->slicerID(), QVariantList{cell->value()});
    }
    return result;
}

// Also switches the no-data label, so it appears and disappears with the reloads, without a
// separate call from filter.
int ZLDashdoardViewController::numberOfSectionsInCollectionView(kit::CollectionView *collection)
{
    if (m_rowsArray.isEmpty()) {
        showNoDataLabelWithFrame(collection ? collection->rect() : QRect());
        return 0;
    }
    removeNoDataLabel();
    return int(m_rowsArray.size());
}

int ZLDashdoardViewController::numberOfItemsInSection(kit::CollectionView *collection, int)
{
    // Asks the installed layout, not m_choice, which is updated only after a new layout is in and
    // the data reloaded. The test must match columnForIndexPath: a layout of 4 cells over 6
    // columns has 4 items on the page grid and 6 in lines.
    if (collection && dynamic_cast<DashboardCollectionViewLayout *>(collection->collectionViewLayout()))
        return m_layout ? int(m_layout->layoutItems().size()) : 0;
    return int(m_columns.size());
}

kit::CollectionViewCell *ZLDashdoardViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                           const kit::IndexPath &indexPath)
{
    const Ref<ZLGridColumn> column = columnForIndexPath(indexPath);
    kit::CollectionViewCell *cell = collection->dequeueReusableCell(reuseIdentifierForColumn(column.get()), indexPath);
    auto *tile = dynamic_cast<DashboardBaseCollectionViewCell *>(cell);
    // A cell of another class has no view model to fill and is returned as dequeued.
    if (!tile)
        return cell;
    const Ref<ZLDIRow> row = indexPath.section >= 0 && indexPath.section < m_rowsArray.size() ? m_rowsArray.at(indexPath.section)
                                                                                              : Ref<ZLDIRow>();
    // The row is searched by the data item's column identifier, which is a different field from
    // the columnID that layouts use.
    const Ref<ZLDICell> dataCell = row && column ? row->DIcellForDIcolumnID(column->dataItemColumnID()) : Ref<ZLDICell>();
    // A recycled tile keeps its model object, so every field is written again below, nulls
    // included; a field left out would still show the former row's data.
    CellViewModelRef model = tile->cellModel() ? tile->cellModel() : CellViewModel::create();
    model->setDiCell(dataCell);
    model->setMetaDataColumn(column);
    model->setDiRow(row);
    model->setSharedCache(sharedCache());
    model->setImageTaskQ(imageTaskQ());
    model->setImageTaskQCancelled(m_imageTaskQCancelled);
    // Handed over last, so the tile receives a completely filled model.
    tile->setCellModel(std::move(model));
    return tile;
}

kit::CollectionReusableView *ZLDashdoardViewController::viewForSupplementaryElementOfKind(kit::CollectionView *collection,
                                                                                          const QString &kind,
                                                                                          const kit::IndexPath &indexPath)
{
    kit::CollectionReusableView *view = collection->dequeueReusableSupplementaryView(kind, kDashCollHeader, indexPath);
    // Two kinds carry the section title: the flow layout's header and the page grid's own. Others
    // go back untouched.
    if (kind != kit::CollectionElementKindSectionHeader && kind != DashBoardCollectionHeaderView::LayoutHeaderKind)
        return view;
    auto *header = dynamic_cast<DashBoardCollectionHeaderView *>(view);
    if (!header || !header->textLabel())
        return view;
    // Stays invalid when the row, its cell or the value is missing. The title is still set from
    // it, because a reused header would otherwise keep the title of another section.
    QVariant value;
    if (indexPath.section >= 0 && indexPath.section < m_rowsArray.size() && m_gridModelObject) {
        const Ref<ZLDIRow> &row = m_rowsArray.at(indexPath.section);
        const Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(m_gridModelObject->sectionSourceColumnID()) : Ref<ZLDICell>();
        if (cell && !cell->value().isNull())
            value = cell->value();
    }
    header->textLabel()->setText(DashBoardCollectionHeaderView::titleForSectionValue(value));
    return view;
}

void ZLDashdoardViewController::didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    if (m_rowsArray.isEmpty() || !collection)
        return;
    // This is the collection's own lookup of a tile, not the data source method above, which would
    // dequeue and refill one.
    auto *tile = dynamic_cast<DashboardBaseCollectionViewCell *>(collection->cellForItemAtIndexPath(indexPath));
    if (!tile)
        return;
    const CellViewModelRef model = tile->cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    // A gauge replays only if its column has no navigation, so no animation starts on a tile that
    // leads elsewhere. The cell action below runs in both cases.
    if (!(column && column->navigation()))
        if (auto *gauge = dynamic_cast<GaugeAnimate *>(tile))
            gauge->animateGauge();
    performActionForCellModel(model, tile, tile->rect());
}

