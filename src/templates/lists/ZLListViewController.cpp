/*
 * Builds the list screen from a grid and feeds its table. initWithModelObject takes over the grid,
 * its out-grid actions and whether its columns are all primary. filter then reads the sliced rows,
 * groups them into sections, sorts the section keys and expands each row into a run of items. The
 * data source and delegate methods look those items up through itemAt and answer with cells,
 * heights and reactions to taps. m_sectionItems points into m_sectionsMetadataDict, so the two
 * have to change together, as they do in filter.
 */
#include "templates/lists/ZLListViewController.h"

#include "templates/lists/ListActionTableViewCell.h"
#include "templates/lists/ListColumnKinds_p.h"
#include "templates/lists/ListHeaderView.h"
#include "templates/lists/ListSeeAllTableViewCell.h"
#include "templates/lists/ListSpaceTableViewCell.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>

namespace {

int listStandardRowHeight()
{
    return int(std::lround(SkinManager::defaultManager().dimensions().standardRowHeight()));
}

// Spacer, action bar and see-all items carry no cell model and give null, as does a value whose
// model has no column.
const ZLGridColumn *columnOfItem(const ListMetaDataUnit &item)
{
    return item.cellModel ? item.cellModel->metaDataColumn().get() : nullptr;
}

} // namespace

// Returns null for a null grid, or when the storyboard yields no screen. The interface files are
// registered before the storyboard is looked up by name. The items are not built here; that is
// left to filter.
kit::Ref<ZLListViewController> ZLListViewController::initWithModelObject(const platform::store::Ref<ZLGrid> &grid)
{
    if (!grid)
        return {};
    registerListsInterfaceFiles();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLListViewController> screen = board ? board->instantiate<ZLListViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->m_gridModelObject = grid;
    if (grid->tab())
        screen->setTitle(grid->tab()->name());
    screen->m_outGridActions = grid->outGridActionsArray();
    // Without actions m_actionsNames stays unset, and sectionsMetaData takes a set value as the
    // sign that rows get an action bar.
    if (!screen->m_outGridActions.isEmpty()) {
        QStringList names;
        names.reserve(screen->m_outGridActions.size());
        // A null action adds an empty name, so the index of a name is also the index of its action
        // in m_outGridActions, which launchAction relies on.
        for (const platform::store::Ref<ZLAction> &action : screen->m_outGridActions)
            names.append(action ? action->name() : QString());
        screen->m_actionsNames = names;
    }
    const QList<ColumnRef> all = grid->columnsArray();
    // A null column counts as not primary, so one of them is enough to make the flag false. A grid
    // with no columns compares 0 with 0 and sets it to true.
    const auto primary = std::count_if(all.begin(), all.end(), [](const ColumnRef &c) { return c && c->isPrimary(); });
    screen->m_isAllPrinmary = primary == all.size();
    return screen;
}

ZLListViewController::ZLListViewController() = default;

ZLListViewController::~ZLListViewController()
{
    // Rendering still queued learns that nobody wants it any more.
    m_work.cancel();
}

// Read from the grid on first use and then kept; a missing grid gives an empty list. The reference
// is to the member itself, so it shows the new columns once filter has replaced them.
const QList<ZLListViewController::ColumnRef> &ZLListViewController::columnsArray()
{
    if (!m_columnsArray)
        m_columnsArray = m_gridModelObject ? m_gridModelObject->primaryColumnsArray() : QList<ColumnRef>();
    return *m_columnsArray;
}

// Null means there is no such section or row, and callers have to allow for it. The pointer leads
// into the current item lists, so it must not be kept beyond the next filter.
const ListMetaDataUnit *ZLListViewController::itemAt(const kit::IndexPath &indexPath) const
{
    if (indexPath.section < 0 || size_t(indexPath.section) >= m_sectionItems.size())
        return nullptr;
    const QList<ListMetaDataUnit> *items = m_sectionItems[size_t(indexPath.section)];
    if (!items || indexPath.row < 0 || indexPath.row >= items->size())
        return nullptr;
    return &(*items)[indexPath.row];
}

// --- Rows and items ---

ZLSlicerValuesDict ZLListViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_gridModelObject.get());
}

// The slicers narrow the rows first, then the filter dictionary if there is one. Without a section
// column all rows go under a single key, and that section exists even when no row is left.
QHash<QString, ZLListViewController::Rows> ZLListViewController::sectionsDictSlicedby(const ZLSlicerValuesDict &slicers) const
{
    QHash<QString, Rows> sections;
    const ZLGrid *grid = m_gridModelObject.get();
    const platform::store::Ref<ZLDataItem> item = grid ? grid->dataItem() : nullptr;
    if (!item)
        return sections;
    Rows rows = item->DIrowsWithSelectedSlicersDict(slicers);
    if (filterDict())
        rows = item->filterRows(rows, *filterDict());
    const QString sectionColumn = grid->sectionSourceColumnID();
    if (sectionColumn.isEmpty()) {
        sections.insert(UngroupedSectionKey, rows);
        return sections;
    }
    return item->distinctGroupsFromRows(rows, sectionColumn);
}

// Turns each row into consecutive table items. With two primary columns, out-grid actions and at
// least one column that is not primary, a row becomes spacer, first value, last value, action bar
// and see-all: five items. Positions in these lists are the table's row numbers.
QHash<QString, QList<ListMetaDataUnit>> ZLListViewController::sectionsMetaData()
{
    QHash<QString, QList<ListMetaDataUnit>> result;
    const QList<ColumnRef> &columns = columnsArray();
    const bool hasActions = m_actionsNames.has_value();
    const qsizetype lastColumn = columns.size() - 1;
    // The cell's column identifiers, read once rather than per row.
    QStringList dataItemColumnIDs;
    QStringList columnTypes;
    dataItemColumnIDs.reserve(columns.size());
    for (const ColumnRef &column : columns) {
        dataItemColumnIDs.append(column ? column->dataItemColumnID() : QString());
        columnTypes.append(column ? column->columnType() : QString());
    }
    for (const QString &key : std::as_const(m_sectionsKeysArray)) {
        const Rows rows = m_sectionsDict.value(key);
        QList<ListMetaDataUnit> items;
        // Room for three items beyond the values: the spacer, the action bar, and either a see-all
        // or the closing spacer.
        items.reserve(rows.size() * (columns.size() + 3));
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const RowRef &row = rows[r];
            quint64 n = 0;
            ListMetaDataUnit spacer;
            spacer.metaDatatype = ListMetaDataUnit::Spacer;
            spacer.rowIndex = quint64(r);
            spacer.orderType = ListMetaDataUnit::None;
            items.append(spacer);
            ++n;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                ListMetaDataUnit value;
                value.metaDatatype = ListMetaDataUnit::Value;
                value.rowIndex = quint64(r);
                value.columnIndex = quint64(c);
                // With a single column this test wins over the one for the last column, so the
                // value is First and never Last. cellForRowAtIndexPath tells that case apart by
                // the column count.
                if (c == 0)
                    value.orderType = ListMetaDataUnit::First;
                else if (c == lastColumn)
                    value.orderType = hasActions ? ListMetaDataUnit::LastBeforeActionBar : ListMetaDataUnit::Last;
                else
                    value.orderType = ListMetaDataUnit::Middle;
                CellViewModelRef model = CellViewModel::create();
                // A null row still gets its models, only without a cell, so the number of items
                // per row stays the same.
                model->setDiCell(row ? row->DIcellForDIcolumnID(dataItemColumnIDs[c]) : CellViewModel::CellRef());
                model->setMetaDataColumn(columns[c]);
                model->setColumnType(columnTypes[c]);
                model->setDiRow(row);
                // Comes after the setters, so the model is handed over with its cell, column, type
                // and row in place.
                m_work.fill(*model);
                value.cellModel = std::move(model);
                items.append(std::move(value));
                ++n;
            }
            if (hasActions) {
                ListMetaDataUnit bar;
                bar.metaDatatype = ListMetaDataUnit::ActionBar;
                bar.rowIndex = quint64(r);
                bar.row = row;
                bar.orderType = ListMetaDataUnit::Last;
                items.append(bar);
                ++n;
            }
            if (!m_isAllPrinmary) {
                ListMetaDataUnit seeAll;
                seeAll.metaDatatype = ListMetaDataUnit::SeeAll;
                seeAll.orderType = ListMetaDataUnit::None;
                seeAll.rowIndex = quint64(r);
                seeAll.row = row;
                // The count of items ahead of this one in its card, which is also the distance
                // back to the card's spacer. In the five-item case n is 4, so the second row's
                // see-all at position 9 leads back to 9 - 4 = 5.
                seeAll.selectionCount = n;
                items.append(seeAll);
            } else if (r == rows.size() - 1) {
                // With no see-all items to end the cards, one more spacer after the last row
                // closes the section. It repeats that row's rowIndex, by which
                // cellForRowAtIndexPath tells it from a spacer that opens a card.
                ListMetaDataUnit closing;
                closing.metaDatatype = ListMetaDataUnit::Spacer;
                closing.rowIndex = quint64(r);
                closing.orderType = ListMetaDataUnit::None;
                items.append(closing);
            }
        }
        result.insert(key, items);
    }
    return result;
}

// Uses all the grid's columns, where the list shows only the primary ones. The model shares m_work
// with the list's cells, so the destructor's cancel reaches its work too.
RowViewModelRef ZLListViewController::createRowModelForRow(const RowRef &row)
{
    const QList<ColumnRef> columns = m_gridModelObject ? m_gridModelObject->columnsArray() : QList<ColumnRef>();
    return RowViewModel::createRowModelForRow(row, columns, m_work);
}

void ZLListViewController::filter()
{
    // Done before the items are replaced: closing clears the selected index paths, which are
    // positions in the old lists.
    if (templateDelegate())
        closeRightDetail();
    m_sectionsDict = sectionsDictSlicedby(getDISlicersDict());
    // A hash has no dependable order, so the sorted keys settle which section gets which number,
    // and m_sectionItems and the headers both follow them.
    QStringList keys = m_sectionsDict.keys();
    // Plain code-unit order, as the platform's default comparison: "10" before "9", "B" before "a".
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    m_sectionsKeysArray = keys;
    m_sectionsMetadataDict = sectionsMetaData();
    m_columnsArray = m_gridModelObject ? m_gridModelObject->primaryColumnsArray() : QList<ColumnRef>();
    m_sectionItems.clear();
    m_sectionItems.reserve(size_t(m_sectionsKeysArray.size()));
    for (const QString &key : std::as_const(m_sectionsKeysArray)) {
        // The address of the value inside the hash is stored, so the lookup is constFind, which
        // does not detach it. The pointers hold until the dictionary is assigned again.
        const auto found = m_sectionsMetadataDict.constFind(key);
        m_sectionItems.push_back(found == m_sectionsMetadataDict.constEnd() ? nullptr : &found.value());
    }
    m_columnHeights.clear();
    // A value's height depends on its column alone, so it is worked out once per column and not
    // per row. The pair holds the height and then the estimate, and an item's columnIndex finds
    // it.
    for (const ColumnRef &column : std::as_const(*m_columnsArray)) {
        ListMetaDataUnit value;
        value.cellModel = CellViewModel::create();
        value.cellModel->setMetaDataColumn(column);
        m_columnHeights.emplace_back(heightForItem(value), estimatedHeightForItem(value));
    }
    // Looks at rows, not sections, because an ungrouped list keeps one section even when it is
    // empty. With no sections at all, none_of is true as well.
    m_showsNoData = std::none_of(m_sectionsDict.cbegin(), m_sectionsDict.cend(), [](const Rows &rows) { return !rows.isEmpty(); });
    // Before the view is loaded there is nothing to show the state on, and reading the view
    // here would load it in the middle of filtering: viewDidLoad applies it instead.
    if (isViewLoaded())
        applyNoDataState();
    if (m_listTableView)
        m_listTableView->reloadData();
}

void ZLListViewController::applyNoDataState()
{
    QWidget *root = viewIfLoaded();
    if (!root)
        return;
    if (m_showsNoData)
        showNoDataLabelWithFrame(root->rect());
    else
        removeNoDataLabel();
}

// Reloads both tables, but only for the grid's own data item. The item lists stay as they are; a
// different set or grouping of rows comes in through filter.
void ZLListViewController::updateDataItemID(const QString &dataItemID)
{
    if (!m_gridModelObject || dataItemID != m_gridModelObject->dataItemID())
        return;
    if (m_listTableView)
        m_listTableView->reloadData();
    if (m_detailesTableView)
        m_detailesTableView->reloadData();
}

// --- List table ---

int ZLListViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(m_sectionItems.size());
}

int ZLListViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (section < 0 || size_t(section) >= m_sectionItems.size() || !m_sectionItems[size_t(section)])
        return 0;
    return int(m_sectionItems[size_t(section)]->size());
}

// The order of the tests decides. A map address wins over its type, and a KPI, Icon, SparkChart,
// FontIcon or Image column keeps its own cell even with an action, while a Text or Phone column
// with an action becomes an action cell. A type not named here ends at SmartCell.
QString ZLListViewController::reuseIdentifierForColumn(const ZLGridColumn *column)
{
    const QString type = column ? column->columnType() : QString();
    if (listcolumns::isMapAddress(column))
        return MapCell;
    if (type == QLatin1String("KPI") || type == QLatin1String("Icon"))
        return IconCell;
    if (type == QLatin1String("SparkChart"))
        return SparkCell;
    if (type == QLatin1String("FontIcon"))
        return FontCell;
    // Here an image column is an image row even when it has an action.
    if (type == QLatin1String("Image"))
        return ImageCell;
    if (listcolumns::hasAction(column))
        return ActionCell;
    // From here on column is read without a null check: a null column has an empty type, which
    // matches none of these names.
    if (type == QLatin1String("Text"))
        return column->navigation() ? SmartCell : PlainCell;
    if (type == QLatin1String("Phone"))
        return column->phoneType().toLower() == QLatin1String("mobile") ? SmartPhoneCellularCell : SmartPhoneCell;
    if (type == QLatin1String("Address"))
        return SmartAddressCell;
    if (type == QLatin1String("BoxFolder"))
        return SmartBoxCell;
    return SmartCell;
}

kit::TableViewCell *ZLListViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const ListMetaDataUnit *item = itemAt(indexPath);
    kit::TableViewCell *cell = nullptr;
    // The table needs a cell even for a path with no item behind it, so such a path gets the space
    // cell.
    if (!item) {
        cell = table->dequeueReusableCell(ListSpace, indexPath);
    } else if (item->metaDatatype == ListMetaDataUnit::SeeAll) {
        cell = table->dequeueReusableCell(ListSeeAll, indexPath);
    } else if (item->metaDatatype == ListMetaDataUnit::ActionBar) {
        cell = table->dequeueReusableCell(ListAction, indexPath);
        if (auto *bar = dynamic_cast<ListActionTableViewCell *>(cell)) {
            // Names, row and delegate are set on each dequeue, since a reused bar may come from
            // another row.
            bar->setActionNames(m_actionsNames.value_or(QStringList()));
            bar->setRow(item->row);
            bar->setDelegate(static_cast<ListActionTableViewCellDelegate *>(this));
        }
    } else if (item->metaDatatype == ListMetaDataUnit::Spacer) {
        cell = table->dequeueReusableCell(ListSpace, indexPath);
        // A card opens with its spacer; a spacer after an item of its own row closes the section.
        const ListMetaDataUnit *previous = indexPath.row > 0 ? itemAt(kit::IndexPath::forRow(indexPath.row - 1, indexPath.section)) : nullptr;
        if (auto *spacer = dynamic_cast<ListSpaceTableViewCell *>(cell))
            spacer->setOpensCard(!previous || previous->rowIndex != item->rowIndex);
    } else {
        cell = table->dequeueReusableCell(reuseIdentifierForColumn(columnOfItem(*item)), indexPath);
        if (auto *row = dynamic_cast<ZLTemplatesBaseTableViewCell *>(cell)) {
            row->setDelegate(static_cast<ZLTemplatesBaseTableViewCellDelegate *>(this));
            // The table's width before the fill, as the platform's dequeue for an index path gives.
            if (row->width() != table->width())
                row->resize(table->width(), row->height());
            const qsizetype columnCount = columnsArray().size();
            // The separator is wanted only between two values. Three columns followed by an action
            // bar give first, middle and middle, with the separator on for the first two and off
            // for the third, since the bar ends the card.
            switch (item->orderType) {
            case ListMetaDataUnit::First:
                // A lone value is the whole card only when no action bar follows it; otherwise it
                // is just the card's top.
                if (columnCount == 1 && m_outGridActions.isEmpty()) {
                    row->configureSingle();
                    row->setNeedSeparator(false);
                } else if (columnCount == 1) {
                    row->configureFirst();
                    row->setNeedSeparator(false);
                } else {
                    row->configureFirst();
                    row->setNeedSeparator(true);
                }
                break;
            case ListMetaDataUnit::Middle:
                row->configureMiddle();
                row->setNeedSeparator(true);
                break;
            case ListMetaDataUnit::Last:
                row->configureLast();
                row->setNeedSeparator(false);
                break;
            case ListMetaDataUnit::LastBeforeActionBar:
                row->configureMiddle();
                row->setNeedSeparator(false);
                break;
            default:
                break;
            }
            row->setGap(8);
            // Runs only while the cell reports itself as initial; a cell that no longer does skips
            // this setup.
            if (row->isInitial())
                row->configureForList();
            // The model goes in last, so a fill that measures its views already finds the width,
            // position, separator and gap of this row.
            row->setCellModel(item->cellModel);
        }
    }
    // A reused cell may still show another row's selection. It is therefore cleared first and
    // marked again only if its path is among the selected ones, both times without animation.
    if (auto *selectable = dynamic_cast<ZLListCellSelectable *>(cell)) {
        selectable->selectCell(false, false);
        if (std::find(m_selectedIndexPaths.begin(), m_selectedIndexPaths.end(), indexPath) != m_selectedIndexPaths.end())
            selectable->selectCell(true, false);
    }
    return cell;
}

// Items that are not values have heights of their own. Among values, the columns with fixed
// heights are picked by the same tests as in reuseIdentifierForColumn, so a new cell kind may need
// a change in both. AutomaticDimension leaves the height to the cell's content.
int ZLListViewController::heightForItem(const ListMetaDataUnit &item)
{
    switch (item.metaDatatype) {
    case ListMetaDataUnit::SeeAll:
        return SeeAllHeight;
    case ListMetaDataUnit::ActionBar:
        return listcolumns::generalRowHeight();
    case ListMetaDataUnit::Spacer:
        return SpacerHeight;
    default:
        break;
    }
    const ZLGridColumn *column = columnOfItem(item);
    const QString type = column ? column->columnType() : QString();
    if (listcolumns::isMapAddress(column))
        return 224;
    if (type == QLatin1String("SparkChart"))
        return 86;
    if (type == QLatin1String("Image"))
        return 142;
    if (type == QLatin1String("Icon") || type == QLatin1String("FontIcon") || type == QLatin1String("KPI"))
        return listcolumns::generalRowHeight();
    if (listcolumns::hasAction(column))
        return listcolumns::generalRowHeight();
    return kit::TableView::AutomaticDimension;
}

// An estimate has to be an actual height, so AutomaticDimension is replaced by the general row
// height. Fixed heights pass through: a spark chart is estimated at its 86.
int ZLListViewController::estimatedHeightForItem(const ListMetaDataUnit &item)
{
    switch (item.metaDatatype) {
    case ListMetaDataUnit::SeeAll:
    case ListMetaDataUnit::ActionBar:
        return listStandardRowHeight();
    case ListMetaDataUnit::Spacer:
        return SpacerHeight;
    default:
        break;
    }
    const int height = heightForItem(item);
    return height == kit::TableView::AutomaticDimension ? listcolumns::generalRowHeight() : height;
}

int ZLListViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const ListMetaDataUnit *item = itemAt(indexPath);
    if (!item)
        return SpacerHeight;
    // Reads the heights that filter stored. An item whose columnIndex has no entry there falls
    // through to the full computation.
    if (item->metaDatatype == ListMetaDataUnit::Value && item->columnIndex < m_columnHeights.size())
        return m_columnHeights[size_t(item->columnIndex)].first;
    return heightForItem(*item);
}

int ZLListViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const ListMetaDataUnit *item = itemAt(indexPath);
    if (!item)
        return SpacerHeight;
    if (item->metaDatatype == ListMetaDataUnit::Value && item->columnIndex < m_columnHeights.size())
        return m_columnHeights[size_t(item->columnIndex)].second;
    return estimatedHeightForItem(*item);
}

double ZLListViewController::heightForHeaderInSection(kit::TableView *, int)
{
    // 0.1 points: the platform's "none".
    if (m_sectionItems.size() < 2)
        return 0.1;
    // viewForHeaderInSection uses the same limit of two sections; the two must agree, or a header
    // would get space without a view or a view without space.
    return SkinManager::defaultManager().dimensions().listHeaderHeight();
}

QWidget *ZLListViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    if (m_sectionItems.size() < 2 || section < 0 || section >= m_sectionsKeysArray.size())
        return nullptr;
    // A new header is loaded on each call and shows the section's key as its text.
    auto *header = kit::Nib::loadFirst<ListHeaderView>(ListHeaderView::NibName);
    if (header && header->headerLabel())
        header->headerLabel()->setText(m_sectionsKeysArray[section]);
    return header;
}

double ZLListViewController::heightForFooterInSection(kit::TableView *, int)
{
    // The platform's "none", which still adds its tenth of a point to every section.
    return 0.1;
}

// See-all items open the row's details, and of the others only values react here. A tap on an
// action in the bar arrives through the bar's own delegate instead.
void ZLListViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const ListMetaDataUnit *item = itemAt(indexPath);
    if (!item)
        return;
    if (item->metaDatatype == ListMetaDataUnit::SeeAll) {
        seeAllForRow(item->row, indexPath.row, indexPath.section, int(item->selectionCount));
        return;
    }
    if (item->metaDatatype != ListMetaDataUnit::Value)
        return;
    kit::TableViewCell *cell = table ? table->cellForRowAtIndexPath(indexPath) : nullptr;
    // item points into lists that filter replaces, so the model is held by a reference of its own
    // through the calls below.
    const CellViewModelRef model = item->cellModel;
    // A plain cell that passes its truncation test opens the full text, and the column's action is
    // then not run.
    if (auto *plain = dynamic_cast<ZLTemplatesPlainTableViewCell *>(cell); plain && plain->runTruncationTest()) {
        openMoreTextForCellModel(model);
        return;
    }
    auto *row = dynamic_cast<ZLTemplatesBaseTableViewCell *>(cell);
    // A cell that is missing or of another kind gives an empty source rectangle.
    performActionForCellModel(model, cell, row ? row->popUpSourceRect() : QRect());
}

void ZLListViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    // The same notification goes out when cards are selected and when the split layout is
    // adjusted.
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
}

void ZLListViewController::ZLTemplateCell(ZLTemplatesBaseTableViewCell *cell, const CellViewModelRef &model,
                                          KOVPanItemType itemType)
{
    // A choice made in a list cell carries no rectangle, so an empty one is passed with the cell
    // as the origin; the detail table sends its own.
    performActionForPanItemType(itemType, model, cell, QRect());
}
