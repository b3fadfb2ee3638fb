/*
 * Builds the rows of a sectioned table from row models and passes what happens in them on to an
 * owner held without ownership. The constructor makes the table its own data source and delegate,
 * so a reload comes back into the overrides here, which look the cell model up by index path and
 * let its column pick the cell kind and the heights. Taps, header clicks and panel events are
 * dropped when there is no owner. The detailed flag is read while headers and cells are built and
 * setting it does not reload, so set it before the rows.
 */
#include "templates/lists/ZLTemplateItemsTableView.h"

#include "templates/lists/DetailedListHeaderView.h"
#include "templates/lists/ListColumnKinds_p.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Nib.h"

#include <cmath>

ZLTemplateItemsTableView::ZLTemplateItemsTableView(QWidget *parent) : kit::TableView(kit::TableView::Style::Plain, parent)
{
    commonInit();
}

ZLTemplateItemsTableView::~ZLTemplateItemsTableView() = default;

void ZLTemplateItemsTableView::commonInit()
{
    registerListsInterfaceFiles();
    setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    setDataSource(static_cast<kit::TableViewDataSource *>(this));
    setRowHeight(kit::TableView::AutomaticDimension);
    setEstimatedRowHeight(listcolumns::generalRowHeight());
    // Holds every identifier that reuseIdentifierForColumn can return; a new one there needs an
    // entry here. The smart cell's interface file is entered five times, so its phone, address and
    // box folder variants differ by identifier only.
    const std::pair<QString, QString> registrations[] = {
        {ZLTemplatesPlainTableViewCell::NibName, PlainCell},
        {ZLTemplatesMapTableViewCell::NibName, MapCell},
        {ZLTemplatesIconTableViewCell::NibName, IconCell},
        {ZLTemplatesSparkChartTableViewCell::NibName, SparkCell},
        {ZLTemplatesSmartTableViewCell::NibName, SmartCell},
        {ZLTemplatesSmartTableViewCell::NibName, PhoneCell},
        {ZLTemplatesSmartTableViewCell::NibName, CellularPhoneCell},
        {ZLTemplatesSmartTableViewCell::NibName, AddressCell},
        {ZLTemplatesSmartTableViewCell::NibName, BoxFolderCell},
        {ZLTemplatesActionTableViewCell::NibName, ActionCell},
        {ZLTemplatesImageTableViewCell::NibName, ImageCell},
        {ZLTemplatesFontIconTableViewCell::NibName, FontCell},
    };
    for (const auto &[nib, identifier] : registrations)
        registerNib(nib, identifier);
}

void ZLTemplateItemsTableView::setRowsModels(QList<RowViewModelRef> rowsModels)
{
    // The list is replaced before the reload, since the data source methods read it while the
    // table rebuilds. The opened indexes stay as they are.
    m_rowsModels = std::move(rowsModels);
    reloadData();
}

void ZLTemplateItemsTableView::reset()
{
    m_openedCellsIndexesArray.clear();
    reloadData();
}

void ZLTemplateItemsTableView::headerSelected()
{
    if (kit::DelegateLock<ZLTemplateItemsTableViewDelegate> owner = m_modelDelegate.lock())
        owner->templatesTableViewDidClickHeder(this);
}

// The order of the tests is part of the result. Past the map test, a KPI column with an action
// still gets the icon cell, while a Text column with both an action and a navigation gets the
// action cell. A null column yields an empty type that matches none of the names, so `column` is
// dereferenced here only after a type has matched.
QString ZLTemplateItemsTableView::reuseIdentifierForColumn(const ZLGridColumn *column)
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
    if (listcolumns::hasAction(column))
        return ActionCell;
    if (type == QLatin1String("Text"))
        return column->navigation() ? SmartCell : PlainCell;
    if (type == QLatin1String("Image"))
        return ImageCell;
    // Compared in lower case, so "Mobile" and "mobile" both give the cellular cell; other values,
    // an empty one included, give the phone cell.
    if (type == QLatin1String("Phone"))
        return column->phoneType().toLower() == QLatin1String("mobile") ? CellularPhoneCell : PhoneCell;
    if (type == QLatin1String("Address"))
        return AddressCell;
    if (type == QLatin1String("BoxFolder"))
        return BoxFolderCell;
    return SmartCell;
}

int ZLTemplateItemsTableView::heightForColumn(const ZLGridColumn *column)
{
    const QString type = column ? column->columnType() : QString();
    if (listcolumns::isMapAddress(column))
        return 224;
    // The image test comes before the action test here, after it in the cell choice.
    if (type == QLatin1String("Image"))
        return 142;
    if (type == QLatin1String("SparkChart"))
        return 86;
    if (type == QLatin1String("Icon") || type == QLatin1String("FontIcon") || type == QLatin1String("KPI"))
        return listcolumns::generalRowHeight();
    if (listcolumns::hasAction(column))
        return listcolumns::generalRowHeight();
    // Reached, for example, by a Phone column without an action. With an action the same column is
    // shown by the action cell and has already returned the general row height.
    return kit::TableView::AutomaticDimension;
}

// Gives a real number in every case: columns that heightForColumn leaves to AutomaticDimension
// start from the general row height. The values 224, 142 and 86 repeat those above and have to
// change together with them, or estimate and final height drift apart.
int ZLTemplateItemsTableView::estimatedHeightForColumn(const ZLGridColumn *column)
{
    const QString type = column ? column->columnType() : QString();
    if (listcolumns::isMapAddress(column))
        return 224;
    if (type == QLatin1String("Image"))
        return 142;
    if (type == QLatin1String("SparkChart"))
        return 86;
    return listcolumns::generalRowHeight();
}

double ZLTemplateItemsTableView::headerHeight() const
{
    return m_isDetailed ? SkinManager::defaultManager().dimensions().standardHeaderHeight() : 0.1;
}

// The section indexes the row models, the row indexes that model's columns. With 2 row models of 3
// columns each, section 1, row 2 is the last valid path; section 2, row 3 or a negative index
// gives an empty reference, as does a null row model.
CellViewModelRef ZLTemplateItemsTableView::modelAt(const kit::IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_rowsModels.size())
        return {};
    const RowViewModelRef &row = m_rowsModels[indexPath.section];
    if (!row || indexPath.row < 0 || indexPath.row >= row->columnsModels().size())
        return {};
    return row->columnsModels()[indexPath.row];
}

int ZLTemplateItemsTableView::numberOfSectionsInTableView(kit::TableView *)
{
    return int(m_rowsModels.size());
}

int ZLTemplateItemsTableView::numberOfRowsInSection(kit::TableView *, int section)
{
    // A null row model has no rows but keeps its section, so the sections after it keep their
    // numbers.
    if (section < 0 || section >= m_rowsModels.size() || !m_rowsModels[section])
        return 0;
    return int(m_rowsModels[section]->columnsModels().size());
}

kit::TableViewCell *ZLTemplateItemsTableView::cellForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const CellViewModelRef model = modelAt(indexPath);
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    kit::TableViewCell *dequeued = dequeueReusableCell(reuseIdentifierForColumn(column), indexPath);
    auto *cell = dynamic_cast<ZLTemplatesBaseTableViewCell *>(dequeued);
    if (!cell)
        return dequeued;
    // Owner, width and shape are set before the model, because setCellModel draws at once; what is
    // set later misses that draw.
    cell->setDelegate(static_cast<ZLTemplatesBaseTableViewCellDelegate *>(this));
    // As the platform's dequeue for an index path does: the row has the table's width before it
    // fills, so pictures drawn for its views' frames fit them.
    if (cell->width() != width())
        cell->resize(width(), cell->height());
    if (m_isDetailed) {
        // setCellModel ends the first use, so this runs ahead of a cell's first draw and is
        // skipped afterwards unless the flag is set again.
        if (cell->isInitial()) {
            cell->setGap(0);
            cell->configureForList();
        }
        // With three columns, row 2 equals 3 - 1 and takes the closing shape without a separator;
        // rows 0 and 1 take the middle one. The only row of a section also counts as last.
        if (indexPath.row == numberOfRowsInSection(this, indexPath.section) - 1) {
            cell->configureLast();
            cell->setNeedSeparator(false);
        } else {
            cell->configureMiddle();
            cell->setNeedSeparator(true);
        }
    }
    cell->setCellModel(model);
    return cell;
}

int ZLTemplateItemsTableView::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const CellViewModelRef model = modelAt(indexPath);
    return heightForColumn(model ? model->metaDataColumn().get() : nullptr);
}

int ZLTemplateItemsTableView::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const CellViewModelRef model = modelAt(indexPath);
    return estimatedHeightForColumn(model ? model->metaDataColumn().get() : nullptr);
}

double ZLTemplateItemsTableView::heightForHeaderInSection(kit::TableView *, int)
{
    return headerHeight();
}

double ZLTemplateItemsTableView::heightForFooterInSection(kit::TableView *, int)
{
    return footerHeight();
}

QWidget *ZLTemplateItemsTableView::viewForHeaderInSection(kit::TableView *, int)
{
    if (!m_isDetailed)
        return nullptr;
    auto *header = kit::Nib::loadFirst<DetailedListHeaderView>(DetailedListHeaderView::NibName);
    if (!header)
        return nullptr;
    // The header is the connection's context object, so the connection ends when the header is
    // destroyed.
    if (QPushButton *button = header->selectionButton())
        QObject::connect(button, &QPushButton::clicked, header, [this] { headerSelected(); });
    return header;
}

void ZLTemplateItemsTableView::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // The base table's one-argument lookup is used, not the data source override above, which
    // would dequeue and fill a cell.
    auto *cell = dynamic_cast<ZLTemplatesBaseTableViewCell *>(kit::TableView::cellForRowAtIndexPath(indexPath));
    if (!cell || !cell->cellModel())
        return;
    const CellViewModelRef model = cell->cellModel();
    const ZLGridColumn *column = model->metaDataColumn().get();
    const QString type = column ? column->columnType() : QString();
    // Taps on these smart rows are not reported to the owner. The class test matters as much as
    // the type: a Phone column with an action is shown by the action cell and goes on below.
    if (dynamic_cast<ZLTemplatesSmartTableViewCell *>(cell)
        && (type == QLatin1String("Phone") || type == QLatin1String("Address") || type == QLatin1String("BoxFolder")))
        return;
    kit::DelegateLock<ZLTemplateItemsTableViewDelegate> owner = m_modelDelegate.lock();
    // A plain cell with cut-off text asks for the full text, and the return keeps one tap from
    // also triggering the cell action.
    if (auto *plain = dynamic_cast<ZLTemplatesPlainTableViewCell *>(cell); plain && plain->runTruncationTest()) {
        if (owner)
            owner->templatesTableViewDidSelectMoreText(this, model);
        return;
    }
    if (owner)
        owner->templatesTableViewDidSelectCellModel(this, model, cell, cell->popUpSourceRect());
}

void ZLTemplateItemsTableView::scrollViewWillBeginDragging(kit::ScrollView *)
{
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
}

void ZLTemplateItemsTableView::ZLTemplateCell(ZLTemplatesBaseTableViewCell *cell, const CellViewModelRef &model,
                                              KOVPanItemType itemType)
{
    // A null cell is allowed: the owner then gets a null origin view and an empty rectangle.
    if (kit::DelegateLock<ZLTemplateItemsTableViewDelegate> owner = m_modelDelegate.lock())
        owner->templatesTableViewDidTap(this, model, itemType, cell, cell ? cell->popUpSourceRect() : QRect());
}

void ZLTemplateItemsTableView::ZLTemplateCelldidPressMore(ZLTemplatesBaseTableViewCell *, const CellViewModelRef &model)
{
    if (kit::DelegateLock<ZLTemplateItemsTableViewDelegate> owner = m_modelDelegate.lock())
        owner->templatesTableViewDidSelectMoreText(this, model);
}
