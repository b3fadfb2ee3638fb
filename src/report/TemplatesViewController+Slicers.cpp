// The report screen's side of the slicer filter screen: what it hands over when the screen
// opens, and how it applies the answer to every page.

#include "report/TemplatesViewController.h"

#include "report/TemplatesPageViewController.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"

#include <QSet>

using platform::store::Ref;

namespace {

QStringList valueStrings(const QList<Ref<ZLSlicerValue>> &values)
{
    QStringList strings;
    strings.reserve(values.size());
    for (const Ref<ZLSlicerValue> &value : values)
        strings << value->value();
    return strings;
}

// A slicer's key for the template: without a mapping it has no filter ID and data type, without
// the mapped column no data type.
FilterKeyRef slicerKey(const ZLSlicer &slicer, const ZLSlicerMappings *mapping, const ZLDIColumn *column, const QString &slicerID)
{
    return FilterKey::initWithName(slicer.name(), mapping ? mapping->sourceColumnID() : QString(),
                                   column ? column->dataType() : QString(), slicer.isSingleSelect(), slicerID);
}

} // namespace

Ref<ZLDataItem> TemplatesViewController::dataItemForTemplate(const Ref<ZLTemplate> &templ)
{
    ZLTemplate *t = templ.get();
    if (auto *grid = dynamic_cast<ZLGrid *>(t))
        return grid->dataItem();
    if (auto *chart = dynamic_cast<ZLChart *>(t))
        return chart->dataItem();
    if (auto *cards = dynamic_cast<ZLContacts *>(t))
        return cards->dataItem();
    if (auto *map = dynamic_cast<ZLMap *>(t))
        return map->dataItem();
    if (auto *persons = dynamic_cast<ZLPersons *>(t))
        return persons->dataItem();
    if (auto *news = dynamic_cast<ZLNews *>(t))
        return news->dataitem();
    return {};
}

ZLFilterHandOff TemplatesViewController::filterHandOffForCurrentPage() const
{
    const int current = getCurrentPage();
    std::optional<TabContainerViewController::FilterDict> tabFilter;
    if (current >= 0 && std::size_t(current) < m_pages.size() && m_pages[std::size_t(current)])
        tabFilter = m_pages[std::size_t(current)]->filterDict();
    return filterHandOff(m_report, templateForPage(current), m_slicersDict, tabFilter);
}

ZLFilterHandOff TemplatesViewController::filterHandOff(const Ref<ZLReport> &report, const Ref<ZLTemplate> &templ,
                                                       const TabContainerViewController::SlicersDict &slicersDict,
                                                       const std::optional<TabContainerViewController::FilterDict> &tabFilter)
{
    ZLFilterHandOff handOff;
    const Ref<ZLDataItem> dataItem = dataItemForTemplate(templ);
    const QString templateID = templ ? templ->templateID() : QString();
    const QList<Ref<ZLSlicer>> slicers = report ? report->slicersArray() : QList<Ref<ZLSlicer>>();
    QList<Ref<ZLGridColumn>> columns;
    bool filterable = false;
    if (auto *grid = dynamic_cast<ZLGrid *>(templ.get())) {
        columns = grid->columnsArray();
        filterable = true;
    } else if (auto *cards = dynamic_cast<ZLContacts *>(templ.get())) {
        columns = cards->columnsArray();
        filterable = true;
    }

    // Each slicer's mapping and column first, so that every column counted below is counted in
    // one read of the data item's cells.
    struct SlicerColumn
    {
        Ref<ZLSlicerMappings> mapping;
        Ref<ZLDIColumn> column;
    };
    std::vector<SlicerColumn> slicerColumns;
    slicerColumns.reserve(std::size_t(slicers.size()));
    QSet<QString> slicerColumnIDs;
    QStringList counted;
    for (const Ref<ZLSlicer> &slicer : slicers) {
        SlicerColumn found{slicer->mappingForTemplateID(templateID), {}};
        if (dataItem && found.mapping) {
            found.column = dataItem->DIcolumnWithID(found.mapping->sourceColumnID());
            counted << found.mapping->sourceColumnID();
        }
        if (found.column)
            slicerColumnIDs.insert(found.column->columnID());
        slicerColumns.push_back(std::move(found));
    }
    const auto isTabFilter = [&](const QString &columnID) {
        return !columnID.isEmpty() && !slicerColumnIDs.contains(columnID) && dataItem;
    };
    if (filterable)
        for (const Ref<ZLGridColumn> &column : columns)
            if (const QString columnID = column->dataItemColumnID(); isTabFilter(columnID))
                counted << columnID;
    const QHash<QString, QHash<QString, int>> counts =
        dataItem ? dataItem->countsForDistinctValuesInColumnIDs(counted) : QHash<QString, QHash<QString, int>>();

    if (!slicers.isEmpty()) {
        for (qsizetype i = 0; i < slicers.size(); ++i) {
            const ZLSlicer &slicer = *slicers[i];
            const SlicerColumn &found = slicerColumns[std::size_t(i)];
            const QString sourceColumnID = found.mapping ? found.mapping->sourceColumnID() : QString();
            if (dataItem && found.mapping) {
                if (auto it = counts.constFind(sourceColumnID); it != counts.cend())
                    handOff.dataItemCountsDict.insert(sourceColumnID, it.value());
            }
            handOff.reportFilterValues.insert(slicerKey(slicer, found.mapping.get(), found.column.get(), slicer.slicerID()),
                                              valueStrings(slicer.valuesArray()));
        }
        for (auto chosen = slicersDict.cbegin(); chosen != slicersDict.cend(); ++chosen) {
            const Ref<ZLSlicer> slicer = report->slicerByID(chosen.key());
            if (!slicer)
                continue;
            const Ref<ZLSlicerMappings> mapping = slicer->mappingForTemplateID(templateID);
            const Ref<ZLDIColumn> column =
                dataItem && mapping ? dataItem->DIcolumnWithID(mapping->sourceColumnID()) : Ref<ZLDIColumn>();
            handOff.reportSelectedFilterValues.insert(slicerKey(*slicer, mapping.get(), column.get(), chosen.key()),
                                                      valueStrings(chosen.value()));
        }
    }
    if (filterable) {
        for (const Ref<ZLGridColumn> &column : columns) {
            const QString columnID = column->dataItemColumnID();
            if (!isTabFilter(columnID))
                continue;
            const auto it = counts.constFind(columnID);
            if (it == counts.cend())
                continue;
            handOff.tabFilterValues.insert(FilterKey::initWithName(column->columnFriendlyName(), columnID,
                                                                   column->dataType(), false, QStringLiteral("")),
                                           it.value().keys());
            handOff.dataItemCountsDict.insert(columnID, it.value());
        }
        if (tabFilter)
            handOff.tabSelectedFilterValues = *tabFilter;
    }
    return handOff;
}

void TemplatesViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    kit::ViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != QLatin1String("FilterSegue"))
        return;
    auto *navigation = dynamic_cast<kit::NavigationController *>(segue.destination());
    if (!navigation)
        return;
    if (kit::PopoverPresentationController *popover = navigation->popoverPresentationController()) {
        popover->setBarButtonItem(slicerBarButtonItem());
        popover->setBackgroundColor(Qt::white);
    }
    const std::vector<kit::Ref<kit::ViewController>> &stack = navigation->viewControllers();
    auto *filter = stack.empty() ? nullptr : dynamic_cast<ZLFilterDestination *>(stack.front().get());
    if (!filter)
        return;
    if (kit::PopoverPresentationController *popover = navigation->popoverPresentationController()) {
        if (auto *delegate = dynamic_cast<kit::PopoverPresentationControllerDelegate *>(stack.front().get()))
            popover->setPopoverDelegate(delegate);
    }
    filter->setFilterDelegate(weak_from_this());
    filter->setFilterHandOff(filterHandOffForCurrentPage());
}

void TemplatesViewController::ZLFilterViewController(::ZLFilterViewController *,
                                                     const std::optional<QHash<QString, QStringList>> &reportDict,
                                                     const std::optional<ZLFilterHandOff::Values> &tabDict)
{
    if (reportDict) {
        TabContainerViewController::SlicersDict slicers;
        for (auto chosen = reportDict->cbegin(); chosen != reportDict->cend(); ++chosen) {
            const Ref<ZLSlicer> slicer = m_report ? m_report->slicerByID(chosen.key()) : Ref<ZLSlicer>();
            if (slicer)
                slicers.insert(chosen.key(), slicer->slicerValuesForStringArray(chosen.value()));
        }
        m_slicersDict = slicers;
    } else {
        m_slicersDict.clear();
    }
    const int current = getCurrentPage();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i])
            m_pages[i]->reloadWithReportFilter(m_slicersDict, tabDict, int(i) == current);
    }
    updateNavigationBarItems();
}
