// Bar/line and pie chart templates: one entity for both words, its series, axis and navigation.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNavigation.h"
#include "import/ZLImportReader.h"
#include "platform/store/Context.h"

#include <optional>

using R = ZLImportReader;

namespace {

// A JSON number (a boolean counts as 0 or 1) as it was sent, fractions included.
std::optional<double> chartBound(const QJsonValue &value)
{
    // The optional keeps a bound of 0 apart from an absent one: 0 gives 0.0 and -2.5 stays -2.5,
    // while null, a missing key and a number sent as text give nothing.
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return std::nullopt;
}

// Fills a template that was already made, and returns false without touching it when it is not a
// chart. The report is part of the common signature but is not needed here. The new rows are tied
// to the chart, and saving is left to the caller.
bool parseChartBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict, const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLChart> chart = platform::store::ref_cast<ZLChart>(made);
    if (!chart)
        return false;
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    chart->setChartType(R::text(dict, QLatin1StringView("ChartType"), QStringLiteral("Regular")));
    chart->setDataItemID(dataItemID);
    // The ID is stored as text beside the link, so the chart still names its data item when the
    // lookup finds none.
    chart->setDataItem(ZLCoreDataImport::dataItemByIDBack(dataItemID));

    if (const std::optional<QJsonArray> measures = R::array(dict, QLatin1StringView("Measures")))
        for (const QJsonValue &entry : *measures) {
            if (!entry.isObject())
                continue;
            // parseChartMeasure returns the measure unlinked; setting its chart here is what makes
            // it part of this template.
            if (const platform::store::Ref<ZLChartMeasure> measure = ZLCoreDataImport::parseChartMeasure(entry.toObject()))
                measure->setChart(chart);
        }

    // Each bound on its own: an absent one stays unset, so the screen scales that end itself.
    if (const std::optional<double> low = chartBound(dict.value(QLatin1StringView("YAxisMin"))))
        chart->setYAxisMin(*low);
    if (const std::optional<double> high = chartBound(dict.value(QLatin1StringView("YAxisMax"))))
        chart->setYAxisMax(*high);

    // Without a column there is no axis row at all, so code that reads a chart must expect the
    // axis to be missing.
    if (R::isText(dict, QLatin1StringView("XAxisDataItemColumnID"))) {
        const QString column = R::text(dict, QLatin1StringView("XAxisDataItemColumnID"));
        const platform::store::Ref<ZLChartXAxis> axis = ZLCoreData::backgroundContext()->insert<ZLChartXAxis>();
        if (axis) {
            axis->setDataItemColumnID(column);
            // The order falls back to the axis's own column: an axis on "Month" with no order
            // column sent is ordered by "Month".
            axis->setOrderByDataItemColumnID(R::text(dict, QLatin1StringView("XAxisOrderByDataItemColumnID"), column));
            axis->setChart(chart);
        }
    }

    // The navigation is optional at both steps: with no object in the reply, or one that
    // parseNavigation turns down, the chart is still accepted.
    if (const std::optional<QJsonObject> navigation = R::object(dict, QLatin1StringView("Navigation")))
        if (const platform::store::Ref<ZLNavigation> parsed = ZLCoreDataImport::parseNavigation(*navigation))
            chart->setNavigation(parsed);
    return true;
}

} // namespace

void viewtemplates::registerChartBodies()
{
    // Both words share one body, so a change to parseChartBody affects pie charts as well. A
    // PieChart sent without a ChartType is also stored as "Regular".
    for (const QString &word : {QStringLiteral("Chart"), QStringLiteral("PieChart")})
        ZLCoreDataImport::setTemplateBody(word, parseChartBody);
}

// A measure without a text MeasureID is refused before the insert, so no stray row is left in the
// context. The other fields are not checked, and a measure lacking them is still kept.
ZLCoreDataImport::Ref<ZLChartMeasure> ZLCoreDataImport::parseChartMeasure(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("MeasureID")))
        return {};
    Ref<ZLChartMeasure> measure = ZLCoreData::backgroundContext()->insert<ZLChartMeasure>();
    if (!measure)
        return {};
    measure->setMeasureID(R::text(dict, QLatin1StringView("MeasureID")));
    // Stored as sent: the screen falls back to its own colour for a text it cannot read.
    measure->setHexColor(R::text(dict, QLatin1StringView("HexaColor")));
    measure->setDataItemColumnID(R::text(dict, QLatin1StringView("DataItemColumnID")));
    measure->setName(R::text(dict, QLatin1StringView("MeasureFriendlyName")));
    measure->setMeasureType(R::text(dict, QLatin1StringView("MeasureType")));
    measure->setOrdinal(R::integer32(dict, QLatin1StringView("Ordinal")));
    return measure;
}
