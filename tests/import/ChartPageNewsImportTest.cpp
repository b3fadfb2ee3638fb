/*
 * Imports single view templates, namely charts, web pages and news, from JSON and checks the
 * stored objects field by field. importTemplate() stores one object and returns it as the type
 * asked for. The fixture first stores a report and the data item "DI1", which templates refer to
 * by ID. For each kind of template the tests cover the complete form and the defaults for missing
 * or mistyped keys. Tests that loop over cases reuse one template ID, so they also check that an
 * import replaces the template before it.
 */
#include "tests/import/ViewTemplateTestSupport.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLUrlTemplate.h"

namespace importtest {
namespace {

class ChartPageNewsImportTest : public ViewTemplateTest
{
protected:
    // The data item is stored before any template is imported, so that a "DataItemID" of "DI1" can
    // be resolved to an object. Tests that send another ID, or none, expect an empty reference.
    void SetUp() override
    {
        ViewTemplateTest::SetUp();
        storeReport();
        storeDataItems(R"([{"DataItemID": "DI1", "UpdateID": "1", "Columns": [{"DataItemColumnID": "C1"}], "Rows": [{"ID": 1, "C1": "a"}]}])");
    }
};

// Sends the measures in reverse, M2 with ordinal 2 before M1 with ordinal 1, so that the order of
// measuresArray() has to come from the ordinals and not from the reply.
TEST_F(ChartPageNewsImportTest, Chart_EveryKey_LandsOnTheChartItsMeasuresAxisAndNavigation)
{
    const Ref<ZLChart> chart = importTemplate<ZLChart>(R"({"ID": "CH", "Type": "Chart", "ChartType": "Stacked", "DataItemID": "DI1",
        "YAxisMin": -2.5, "YAxisMax": 250, "XAxisDataItemColumnID": "C1", "XAxisOrderByDataItemColumnID": "C4",
        "Navigation": {"OpenReport": "R2"},
        "Measures": [{"MeasureID": "M2", "HexaColor": "#F9A825", "DataItemColumnID": "C3", "MeasureFriendlyName": "Target",
                      "MeasureType": "Line", "Ordinal": 2},
                     {"MeasureID": "M1", "HexaColor": "not checked", "DataItemColumnID": "C2", "MeasureFriendlyName": "Revenue",
                      "MeasureType": "Column", "Ordinal": 1}]})");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->type(), QStringLiteral("Chart"));
    EXPECT_EQ(chart->chartType(), QStringLiteral("Stacked"));
    EXPECT_EQ(chart->dataItemID(), QStringLiteral("DI1"));
    ASSERT_TRUE(chart->dataItem());
    EXPECT_EQ(chart->dataItem()->dataItemID(), QStringLiteral("DI1"));
    EXPECT_DOUBLE_EQ(chart->yAxisMin(), -2.5);
    EXPECT_DOUBLE_EQ(chart->yAxisMax(), 250.0);
    ASSERT_TRUE(chart->xAxis());
    EXPECT_EQ(chart->xAxis()->dataItemColumnID(), QStringLiteral("C1"));
    // "C4" is not a column of DI1. Column IDs are stored as sent, without being looked up in the
    // data item.
    EXPECT_EQ(chart->xAxis()->orderByDataItemColumnID(), QStringLiteral("C4"));
    ASSERT_TRUE(chart->navigation());
    EXPECT_EQ(chart->navigation()->openReportID(), QStringLiteral("R2"));
    const QList<Ref<ZLChartMeasure>> measures = chart->measuresArray();
    ASSERT_EQ(measures.size(), 2);
    EXPECT_EQ(measures.at(0)->measureID(), QStringLiteral("M1"));
    // The colour is kept as text at import, even if it is no colour at all.
    EXPECT_EQ(measures.at(0)->hexColor(), QStringLiteral("not checked"));
    EXPECT_EQ(measures.at(0)->name(), QStringLiteral("Revenue"));
    EXPECT_EQ(measures.at(0)->measureType(), QStringLiteral("Column"));
    EXPECT_EQ(measures.at(0)->dataItemColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(measures.at(1)->measureID(), QStringLiteral("M2"));
    EXPECT_EQ(measures.at(1)->ordinal(), 2);
}

TEST_F(ChartPageNewsImportTest, Chart_MissingAndMistypedKeys_TakeTheirDefaults)
{
    struct Case
    {
        const char *name;
        const char *object;
        QString chartType;
        // Tell whether a bound has a value at all; min and max count only where these are true.
        bool hasMin, hasMax;
        double min, max;
        bool hasAxis;
        QString axisOrder;
    };
    // A minimum of 10 with a maximum of 5 is kept without swapping. The text "10" is not read as a
    // number, so no bound is set. An axis column without an order column orders by itself, C1 by
    // C1, while an order column without a usable axis column gives no axis.
    const Case cases[] = {
        {"bare", R"({"ID": "CH", "Type": "PieChart"})", QStringLiteral("Regular"), false, false, 0, 0, false, {}},
        {"bounds kept apart", R"({"ID": "CH", "Type": "Chart", "YAxisMin": 10, "YAxisMax": 5})", QStringLiteral("Regular"), true, true, 10, 5, false, {}},
        {"bound as text", R"({"ID": "CH", "Type": "Chart", "ChartType": 3, "YAxisMin": "10", "YAxisMax": null})", QStringLiteral("Regular"), false, false, 0, 0, false, {}},
        {"axis orders by itself", R"({"ID": "CH", "Type": "Chart", "XAxisDataItemColumnID": "C1"})", QStringLiteral("Regular"), false, false, 0, 0, true, QStringLiteral("C1")},
        {"order without axis", R"({"ID": "CH", "Type": "Chart", "XAxisOrderByDataItemColumnID": "C4", "XAxisDataItemColumnID": 1})", QStringLiteral("Regular"), false, false, 0, 0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLChart> chart = importTemplate<ZLChart>(c.object);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->chartType(), c.chartType);
        // yAxisMin() returns a plain double and cannot tell a missing bound from 0, so the check
        // asks for the stored value itself.
        EXPECT_EQ(chart->valueForKey(QStringLiteral("yAxisMin")).isValid(), c.hasMin);
        EXPECT_EQ(chart->valueForKey(QStringLiteral("yAxisMax")).isValid(), c.hasMax);
        if (c.hasMin) {
            EXPECT_DOUBLE_EQ(chart->yAxisMin(), c.min);
        }
        if (c.hasMax) {
            EXPECT_DOUBLE_EQ(chart->yAxisMax(), c.max);
        }
        ASSERT_EQ(bool(chart->xAxis()), c.hasAxis);
        if (c.hasAxis) {
            EXPECT_EQ(chart->xAxis()->orderByDataItemColumnID(), c.axisOrder);
        }
        EXPECT_FALSE(chart->navigation());
        EXPECT_EQ(chart->measuresCount(), 0);
        EXPECT_FALSE(chart->dataItem());
    }
    // One chart of each import is left, with no axis of an earlier one.
    EXPECT_EQ(countOf<ZLChart>(), 1);
    // The fourth case did create an axis and the last one has none, so a count of zero means that
    // the old axis was deleted with its chart.
    EXPECT_EQ(countOf<ZLChartXAxis>(), 0);
}

// Entries need a text as "MeasureID" to be stored. Two entries with the same ID are both kept,
// unlike folders of the same name in a catalogue, which are merged.
TEST_F(ChartPageNewsImportTest, ChartMeasures_WithoutAnIDOrNotObjects_AreSkipped_TwinsAreKept)
{
    const Ref<ZLChart> chart = importTemplate<ZLChart>(R"({"ID": "CH", "Type": "Chart", "Navigation": {"OpenTemplate": "T"},
        "Measures": [{"MeasureID": "M1", "Ordinal": 2.7}, {"MeasureID": 5}, {"HexaColor": "#FFF"}, 7, "M", null, [],
                     {"MeasureID": "M1", "Ordinal": "3", "HexaColor": 1, "MeasureType": false}]})");
    ASSERT_TRUE(chart);
    // A "Navigation" object without "OpenReport" creates no navigation.
    EXPECT_FALSE(chart->navigation());
    const QList<Ref<ZLChartMeasure>> measures = chart->measuresArray();
    ASSERT_EQ(measures.size(), 2);
    // The first measure here is the last one sent. Its ordinal "3" is a text and falls back to 0,
    // which sorts before the other's 2.7, cut to 2.
    EXPECT_EQ(measures.at(0)->ordinal(), 0);
    EXPECT_EQ(measures.at(0)->hexColor(), QStringLiteral(""));
    EXPECT_EQ(measures.at(0)->measureType(), QStringLiteral(""));
    EXPECT_EQ(measures.at(1)->ordinal(), 2);
    // Counts the rows in the store, so a skipped entry that was stored without being linked to the
    // chart would be noticed.
    EXPECT_EQ(countOf<ZLChartMeasure>(), 2);
}

// The address is stored unchanged, with the space in "a b" neither escaped nor removed.
TEST_F(ChartPageNewsImportTest, WebPage_ReadsItsConfigurationAsSent)
{
    struct Case
    {
        const char *name;
        const char *object;
        QString type, value;
        bool token;
        bool hasItem;
    };
    // "SendAccessToken" is true for true and for the number 2, but false for the text "true"; the
    // "IsDefault" flag of a catalogue accepts that text. In the last case "URLType" stands beside
    // "UrlConfig" instead of inside it and is ignored.
    const Case cases[] = {
        {"constant", R"({"ID": "W", "Type": "URL", "UrlConfig": {"URLType": "Constant", "URLLinkSource": "https://example.org/a b", "SendAccessToken": true}})",
         QStringLiteral("Constant"), QStringLiteral("https://example.org/a b"), true, false},
        {"from a data item", R"({"ID": "W", "Type": "URL", "DataItemID": "DI1", "UrlConfig": {"URLType": "DataItem", "URLLinkSource": "C1", "SendAccessToken": 2}})",
         QStringLiteral("DataItem"), QStringLiteral("C1"), true, true},
        {"no configuration", R"({"ID": "W", "Type": "URL", "DataItemID": "DI1"})", QStringLiteral(""), QStringLiteral(""), false, true},
        {"mistyped", R"({"ID": "W", "Type": "URL", "UrlConfig": {"URLType": 1, "URLLinkSource": null, "SendAccessToken": "true"}})",
         QStringLiteral(""), QStringLiteral(""), false, false},
        {"configuration not an object", R"({"ID": "W", "Type": "URL", "UrlConfig": ["Constant"], "URLType": "Constant"})",
         QStringLiteral(""), QStringLiteral(""), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLUrlTemplate> page = importTemplate<ZLUrlTemplate>(c.object);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->urlSourceType(), c.type);
        EXPECT_EQ(page->urlSourceValue(), c.value);
        EXPECT_EQ(page->sendAccessToken(), c.token);
        EXPECT_EQ(bool(page->dataItem()), c.hasItem);
        // A text the reply lacks is stored as the empty text, never as no value.
        EXPECT_TRUE(page->valueForKey(QStringLiteral("urlSourceType")).isValid());
        EXPECT_TRUE(page->valueForKey(QStringLiteral("urlSourceValue")).isValid());
    }
    // The five cases share the ID "W", so one page is left.
    EXPECT_EQ(countOf<ZLUrlTemplate>(), 1);
}

// Checks the column IDs and the map from category name to icon, which is built from the "Style"
// list and the default icon.
TEST_F(ChartPageNewsImportTest, News_ColumnsAndCategories)
{
    const Ref<ZLNews> news = importTemplate<ZLNews>(R"({"ID": "N", "Type": "News", "DataItemID": "DI1",
        "NewsStructure": {"Title": "C1", "UrlTitle": "C2", "URL": "C3", "Description": "C4", "Date": "C5", "Category": 6},
        "NewsIconStyle": {"DefaultIconUnicode": "e900", "Style": [
            {"CategoryName": "Safety", "IconUnicode": "e90a"}, {"CategoryName": "SAFETY", "IconUnicode": "e90b"},
            {"CategoryName": "Sites"}, {"CategoryName": "", "IconUnicode": "e901"}, {"CategoryName": 4, "IconUnicode": "e902"},
            {"CategoryName": "Ärger", "IconUnicode": 5}, "Safety", null]}})");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->dataItemTitleColumnID(), QStringLiteral("C1"));
    EXPECT_EQ(news->dataItemLinkTitleColumnID(), QStringLiteral("C2"));
    EXPECT_EQ(news->dataItemURLColumnID(), QStringLiteral("C3"));
    EXPECT_EQ(news->dataItemDescriptionColumnID(), QStringLiteral("C4"));
    EXPECT_EQ(news->dataItemDateColumnID(), QStringLiteral("C5"));
    // The number 6 is not a column ID and is stored as the empty text.
    EXPECT_EQ(news->dataItemCategoryColumnID(), QStringLiteral(""));
    EXPECT_EQ(news->defaultIconValue(), QStringLiteral("e900"));
    ASSERT_TRUE(news->dataitem());
    EXPECT_EQ(news->dataitem()->dataItemID(), QStringLiteral("DI1"));
    // Names are stored in lower case, "Ä" included. "Safety" and "SAFETY" therefore share one key,
    // and the later icon, e90b, wins. A category whose icon is missing or not a text gets the
    // default e900. Entries with an empty name, a name that is not a text, or no object at all are
    // left out.
    const QVariantMap expected{{QStringLiteral("safety"), QStringLiteral("e90b")},
                               {QStringLiteral("sites"), QStringLiteral("e900")},
                               {QStringLiteral("ärger"), QStringLiteral("e900")}};
    EXPECT_EQ(news->categoryDictionary(), expected);
}

TEST_F(ChartPageNewsImportTest, News_WithoutItsObjects_HasEmptyColumnsAndNoCategories)
{
    struct Case
    {
        const char *name;
        const char *object;
        QString defaultIcon;
    };
    // The default icon is read on its own: in the second case "Style" is an object instead of a
    // list, so there are no categories, but "e910" is still stored.
    const Case cases[] = {
        {"bare", R"({"ID": "N", "Type": "News", "DataItemID": 7})", QStringLiteral("")},
        {"style not a list", R"({"ID": "N", "Type": "News", "NewsStructure": "C1", "NewsIconStyle": {"DefaultIconUnicode": "e910", "Style": {"CategoryName": "A"}}})", QStringLiteral("e910")},
        {"style without a default", R"({"ID": "N", "Type": "News", "NewsIconStyle": {"DefaultIconUnicode": 1, "Style": []}})", QStringLiteral("")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLNews> news = importTemplate<ZLNews>(c.object);
        ASSERT_TRUE(news);
        // The numeric "DataItemID" 7 of the first case is treated like a missing one: empty text
        // and no linked item.
        EXPECT_EQ(news->dataItemID(), QStringLiteral(""));
        EXPECT_FALSE(news->dataitem());
        EXPECT_EQ(news->dataItemTitleColumnID(), QStringLiteral(""));
        EXPECT_TRUE(news->categoryDictionary().isEmpty());
        EXPECT_EQ(news->defaultIconValue(), c.defaultIcon);
        // Without a default the icon is stored as the empty text, which differs from having no
        // value.
        EXPECT_TRUE(news->valueForKey(QStringLiteral("defaultIconValue")).isValid());
    }
}

} // namespace
} // namespace importtest
