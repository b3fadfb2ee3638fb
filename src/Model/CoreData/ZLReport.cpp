/*
 * Answers questions about one report by walking its relations (tabs, slicers, data items,
 * parameters) anew on each call. The two update lists are different: they fetch data items from
 * the main context and shape each entry through dataItemUpdateEntry. The parameter lists build on
 * one another: fullParametersArray sorts by ordinal, parametersArray drops the automatic ones from
 * that, and the ByType pair sorts either result by priority. Lookups differ on duplicates, as some
 * take the first match and others insist on a single one.
 */
#include "Model/CoreData/ZLReport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLXib.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <vector>

using platform::Error;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::Ref;

QList<Ref<ZLTab>> ZLReport::tabsArray() const
{
    return platform::store::sortedBy(tabs(), &ZLTab::ordinal);
}

Ref<ZLTab> ZLReport::tabWithTemplateID(const QString &templateID) const
{
    // Walks the relation unsorted, so if two tabs show the same template this may return a
    // different tab from the one indexNumberForTemplateID points at.
    for (const Ref<ZLTab> &tab : tabs()) {
        const Ref<ZLTemplate> shown = tab->template_();
        if (shown && shown->templateID() == templateID)
            return tab;
    }
    return {};
}

int ZLReport::indexNumberForTemplateID(const QString &templateID) const
{
    // The index counts in ordinal order and is valid only for tabsArray, not for tabs(). With
    // templates A, B, C in that order, C gives 2.
    const QList<Ref<ZLTab>> ordered = tabsArray();
    for (int i = 0; i < ordered.size(); ++i) {
        const Ref<ZLTemplate> shown = ordered.at(i)->template_();
        if (shown && shown->templateID() == templateID)
            return i;
    }
    // The same value as for a match on the first tab; a caller that must tell the two apart can
    // ask tabWithTemplateID, which returns nothing when no tab matches.
    return 0;
}

Ref<ZLDataItem> ZLReport::dataItemWithID(const QString &dataItemID) const
{
    QList<Ref<ZLDataItem>> matches;
    for (const Ref<ZLDataItem> &item : dataItems())
        if (item->dataItemID() == dataItemID)
            matches.append(item);
    // Collects all matches first because a duplicate identifier has to yield nothing, where
    // slicerByID would settle for the first.
    return platform::store::exactlyOne(matches);
}

Ref<ZLSlicer> ZLReport::slicerByID(const QString &slicerID) const
{
    for (const Ref<ZLSlicer> &slicer : slicers())
        if (slicer->slicerID() == slicerID)
            return slicer;
    return {};
}

QList<Ref<ZLSlicer>> ZLReport::slicersArray() const
{
    return platform::store::sortedBy(slicers(), &ZLSlicer::name);
}

QVariantMap ZLReport::dataItemUpdateEntry(const QString &dataItemID, const QString &updateID)
{
    return {{QStringLiteral("Key"), dataItemID}, {QStringLiteral("Value"), updateID}};
}

QVariantList ZLReport::DataItemsUpdatesArray() const
{
    // Without a main context, or when the fetch fails, the result is an empty list, the same as
    // for a report with nothing to send.
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return {};
    const platform::store::Predicate shownByReport =
        Key(QStringLiteral("reports")).any(Key(QStringLiteral("reportID")) == reportID());
    // The data items that the in-grid actions of the report's templates use travel with it too.
    const platform::store::Predicate usedByInGridAction = Key(QStringLiteral("actions")).any(
        Key(QStringLiteral("actionLocation")) == QStringLiteral("InGrid")
        && Key(QStringLiteral("template_.tab.report.reportID")) == reportID());
    Error error;
    const QList<Ref<ZLDataItem>> items = main->fetch<ZLDataItem>(
        FetchRequest(ZLDataItem::entityName()).where(shownByReport || usedByInGridAction), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("DataItems fetch error: %1").arg(error.localizedDescription()));
        return {};
    }
    QVariantList updates;
    for (const Ref<ZLDataItem> &item : items)
        if (!item->updateID().isEmpty())
            updates.append(dataItemUpdateEntry(item->dataItemID(), item->updateID()));
    return updates;
}

QList<Ref<ZLXib>> ZLReport::allXibsSet() const
{
    QList<Ref<ZLXib>> cards;
    for (const Ref<ZLTab> &tab : tabs()) {
        const Ref<ZLTemplate> shown = tab->template_();
        // A tab may have no template; it then adds no cards.
        if (!shown)
            continue;
        for (const Ref<ZLXib> &xib : shown->xibs())
            if (!cards.contains(xib))
                cards.append(xib);
    }
    return cards;
}

namespace {

// Sorts its own copy, and stably, since the ordinal order of the input must survive within a
// priority. Ordinals 1, 2, 3 with priorities 2, 0, 2 come out as 2, 1, 3.
QList<Ref<ZLReportParameter>> byTypePriority(QList<Ref<ZLReportParameter>> parameters)
{
    std::stable_sort(parameters.begin(), parameters.end(),
                     [](const Ref<ZLReportParameter> &a, const Ref<ZLReportParameter> &b) { return a->typePriority() < b->typePriority(); });
    return parameters;
}

} // namespace

QList<Ref<ZLReportParameter>> ZLReport::fullParametersArray() const
{
    return platform::store::sortedBy(reportParameters(), &ZLReportParameter::ordinal);
}

QList<Ref<ZLReportParameter>> ZLReport::parametersArray() const
{
    QList<Ref<ZLReportParameter>> visible = fullParametersArray();
    visible.removeIf([](const Ref<ZLReportParameter> &p) { return p->isAutomaticParameter(); });
    return visible;
}

QList<Ref<ZLReportParameter>> ZLReport::fullParametersArrayByType() const
{
    return byTypePriority(fullParametersArray());
}

QList<Ref<ZLReportParameter>> ZLReport::parametersArrayByType() const
{
    return byTypePriority(parametersArray());
}

QList<Ref<ZLReportParameter>> ZLReport::parametersArrayWithSourceType() const
{
    // Starts from the raw relation, so the result has no ordinal order and automatic parameters
    // are not filtered out.
    QList<Ref<ZLReportParameter>> result = reportParameters();
    result.removeIf([](const Ref<ZLReportParameter> &p) {
        return p->type() != QLatin1String("DynamicCollection") && p->type() != QLatin1String("ParameterizedList");
    });
    return result;
}

Ref<ZLReportParameter> ZLReport::parameterWithID(const QString &parameterID) const
{
    QList<Ref<ZLReportParameter>> matches = reportParameters();
    matches.removeIf([&](const Ref<ZLReportParameter> &p) { return p->parameterID() != parameterID; });
    return platform::store::exactlyOne(matches);
}

bool ZLReport::needsGPS() const
{
    // begin and end must come from the same list, hence the local. A report without parameters
    // gives false.
    const QList<Ref<ZLReportParameter>> all = reportParameters();
    return std::any_of(all.begin(), all.end(), [](const Ref<ZLReportParameter> &p) { return p->isGPSLocationParameter(); });
}

std::optional<QVariantList> ZLReport::ParametersDataItemsUpdatesArray() const
{
    std::vector<platform::store::Predicate> named;
    for (const Ref<ZLReportParameter> &parameter : parametersArray())
        if (!parameter->dataItemID().isEmpty())
            named.push_back(Key(QStringLiteral("dataItemID")) == parameter->dataItemID());
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    // Tested before the fetch, so anyOf never gets an empty list of conditions.
    if (named.empty() || !main)
        return std::nullopt;
    Error error;
    const QList<Ref<ZLDataItem>> items = main->fetch<ZLDataItem>(
        FetchRequest(ZLDataItem::entityName()).where(platform::store::Predicate::anyOf(named)), &error);
    if (error) {
        ZLOG_ERROR(QStringLiteral("DataItems fetch error: %1").arg(error.localizedDescription()));
        return std::nullopt;
    }
    if (items.isEmpty())
        return std::nullopt;
    QVariantList updates;
    for (const Ref<ZLDataItem> &item : items)
        if (!item->updateID().isEmpty())
            updates.append(dataItemUpdateEntry(item->dataItemID(), item->updateID()));
    return updates;
}
