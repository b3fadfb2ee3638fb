// A page's half of report-to-report navigation: from a tapped row to the navigation that the
// report screen opens.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/GeneralHelpers.h"

#include "platform/foundation/Dispatch.h"

namespace {

using platform::store::Ref;

// The prefilled parameters of a navigation: parameter identifier to the row's value.
template <class CellOf>
QVariantMap prefilledFrom(const Ref<ZLNavigation> &navigation, CellOf cellOf)
{
    // The navigation must not be null; both callers test it first. cellOf supplies the cell for a
    // column, which lets the callers look it up in different places. One mapping might yield
    // {"P1": {"value": "42", "isID": true}}. If two mappings name the same parameter, the later
    // one wins.
    QVariantMap prefilled;
    for (const Ref<ZLReportParameterMapping> &mapping : navigation->ParametersMappingsArray()) {
        if (!mapping || mapping->parameterID().isEmpty())
            continue;
        // A cell holding the empty text has a value all the same, and passes it on.
        const Ref<ZLDICell> cell = cellOf(mapping->dataItemColumnID());
        if (!cell || cell->value().isNull())
            continue;
        prefilled.insert(mapping->parameterID(),
                         QVariantMap{{QStringLiteral("value"), cell->value()}, {QStringLiteral("isID"), mapping->isByID()}});
    }
    return prefilled;
}

} // namespace

// Builds the dictionary the delegate receives. All four keys are present in every case; a null
// navigation gives empty identifiers, not missing ones.
QVariantMap TabContainerViewController::navigationDictionary(const Ref<ZLNavigation> &navigation, const QVariantMap &slicers,
                                                             const QVariantMap &prefilledParameters)
{
    return {{QStringLiteral("openReportID"), navigation ? navigation->openReportID() : QString()},
            {QStringLiteral("openTemplateID"), navigation ? navigation->openTemplateID() : QString()},
            {QStringLiteral("slicersDict"), slicers},
            {QStringLiteral("prefilledParameters"), prefilledParameters}};
}

// Handles a tap on a grid cell. The navigation comes from the cell's column and the values from
// its row; without either, nothing happens. Both maps are built right away, and only the delegate
// call is put off to the main queue.
void TabContainerViewController::navigateCellModel(const CellViewModel &cellModel)
{
    const Ref<ZLGridColumn> column = cellModel.metaDataColumn();
    const Ref<ZLDIRow> row = cellModel.diRow();
    const Ref<ZLNavigation> navigation = column ? column->navigation() : Ref<ZLNavigation>();
    if (!navigation || !row)
        return;
    const Ref<ZLGrid> grid = column->grid();
    // The grid's data item is preferred, and the row's own is used when the grid has none. If both
    // are missing, the two maps stay empty and the navigation still goes out.
    Ref<ZLDataItem> item = grid ? grid->dataItem() : Ref<ZLDataItem>();
    if (!item)
        item = row->dataItem();
    const qint64 rowID = row->rowID();
    // Capturing by reference is fine here, because prefilledFrom calls the lambda only before it
    // returns.
    const QVariantMap prefilled = prefilledFrom(navigation, [&](const QString &columnID) {
        return item ? item->DIcellForDIColumnID(columnID, rowID) : Ref<ZLDICell>();
    });
    const QVariantMap slicers = setSlicerDictFromNavigationMappings(navigation->navigationMappingsArray(), row, item);
    const QVariantMap dict = navigationDictionary(navigation, slicers, prefilled);
    ZLTemplateDelegate *delegate = templateDelegate();
    if (!delegate || !delegate->answers(ZLTemplateDelegate::Operation::DidSelectNavigationItem))
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The call runs in a later turn of the main queue. The block therefore holds the page weakly
    // and asks for the delegate again, as either may have gone in the meantime. The dictionary is
    // captured by value and needs neither.
    platform::dispatch::Queue::main()->async([weak, dict] {
        auto page = std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
        if (!page)
            return;
        if (ZLTemplateDelegate *delegate = page->templateDelegate())
            delegate->didSelectNavigationItem(dict);
    });
}

// Does the same for a row without a cell model. Parameter values are read from the row directly,
// slicer values through the row's data item, and the delegate is called before this returns.
void TabContainerViewController::navigateWithParameter(const Ref<ZLNavigation> &navigation, const Ref<ZLDIRow> &row)
{
    if (!navigation || !row)
        return;
    const QVariantMap prefilled = prefilledFrom(navigation, [&](const QString &columnID) { return row->DIcellForDIcolumnID(columnID); });
    const QVariantMap slicers = setSlicerDictFromNavigationMappings(navigation->navigationMappingsArray(), row, row->dataItem());
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::DidSelectNavigationItem))
        delegate->didSelectNavigationItem(navigationDictionary(navigation, slicers, prefilled));
}

// Builds one entry per mapping, from slicer identifier to a list holding the single value found in
// the row. The map is returned and nothing is stored in the page. Without a row or data item it is
// empty.
QVariantMap TabContainerViewController::setSlicerDictFromNavigationMappings(const QList<Ref<ZLNavigationMapping>> &mappings,
                                                                           const Ref<ZLDIRow> &row, const Ref<ZLDataItem> &dataItem)
{
    QVariantMap slicers;
    if (!row || !dataItem)
        return slicers;
    for (const Ref<ZLNavigationMapping> &mapping : mappings) {
        if (!mapping)
            continue;
        const Ref<ZLDICell> cell = dataItem->DIcellForDIColumnID(mapping->valueFromSourceColumnID(), row->rowID());
        // A mapping with no cell or a null value is left out, so the target gets no entry for that
        // slicer. Empty text that is not null still passes.
        if (!cell || cell->value().isNull())
            continue;
        // The value is wrapped in a list even though there is only one, the same shape the other
        // overload produces. A slicer named twice keeps the later value.
        slicers.insert(mapping->slicerID(), QVariantList{cell->value()});
    }
    return slicers;
}

// Variant for a value that is already known: every mapping's slicer receives it. With the value
// "North" and slicers "S1" and "S2", the result is {"S1": ["North"], "S2": ["North"]}. The source
// columns of the mappings are not consulted.
QVariantMap TabContainerViewController::setSlicerDictFromNavigationMappings(const QList<Ref<ZLNavigationMapping>> &mappings,
                                                                           const QString &value)
{
    // An empty value would select nothing and so drop every slicer of the target: the
    // mapping is left out instead.
    QVariantMap slicers;
    if (value.isEmpty())
        return slicers;
    for (const Ref<ZLNavigationMapping> &mapping : mappings)
        if (mapping)
            slicers.insert(mapping->slicerID(), QVariantList{value});
    return slicers;
}

// Passes straight through to the shared search helper, which takes the text first and the rows
// second. No state of the page takes part, so the result depends on the arguments and the helper
// alone.
QList<Ref<ZLDIRow>> TabContainerViewController::filterRows(const QList<Ref<ZLDIRow>> &rows, const QString &searchString,
                                                           const QStringList &columnsIds) const
{
    return GeneralHelpers::searchText(searchString, rows, columnsIds);
}

// Hands the grouping to the shared helper and returns its hash of row lists. A QHash has no
// defined order, so a caller that shows the groups has to sort the keys itself.
QHash<QString, QList<Ref<ZLDIRow>>> TabContainerViewController::groupRowsAsContacts(const QList<Ref<ZLDIRow>> &rows,
                                                                                   const QStringList &columnsIds) const
{
    return GeneralHelpers::groupRows(rows, columnsIds);
}
