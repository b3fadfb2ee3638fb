/*
 * Checks grid columns and the records attached to them: navigation, format, spark chart, icon and
 * gauge. Most weight lies on rules beyond plain storage, namely what hiding a column does to its
 * frozen state and how a gauge picks a colour for a value. Gauges are put together from
 * constant(), which makes one bound or value, and band(), which joins two bounds with a colour.
 * Tests of links save, reset the main context and fetch again, so that the links come from the
 * store.
 */
#include "CatalogueTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"

using namespace catalogue;

namespace {

class GridColumnsTest : public StoreTest
{
protected:
    // A gauge value holds text, not a number, so tests can store blanks or "100 units" and leave
    // the reading to the gauge.
    Ref<ZLGaugeValue> constant(const QString &text)
    {
        Ref<ZLGaugeValue> v = main()->insert<ZLGaugeValue>();
        v->setValue(text);
        return v;
    }

    // The range is attached from its own side, by setGauge(); the gauge itself is not touched.
    void band(const Ref<ZLGauge> &gauge, const QString &start, const QString &end, const QColor &colour)
    {
        Ref<ZLGaugeRange> range = main()->insert<ZLGaugeRange>();
        range->setStartValue(constant(start));
        range->setEndValue(constant(end));
        range->setColor(colour);
        range->setGauge(gauge);
    }
};

} // namespace

TEST_F(GridColumnsTest, EntityNames_AreTheClassNames)
{
    // The expected names are written as literals, since these names also serve as keys for fetch
    // requests and must not drift along with the code.
    const std::pair<QString, const char *> cases[] = {
        {ZLGridColumn::entityName(), "ZLGridColumn"}, {ZLGridColumnFormat::entityName(), "ZLGridColumnFormat"},
        {ZLSparkChart::entityName(), "ZLSparkChart"}, {ZLGauge::entityName(), "ZLGauge"},
        {ZLGaugeRange::entityName(), "ZLGaugeRange"}, {ZLGaugeValue::entityName(), "ZLGaugeValue"},
        {ZLNavigation::entityName(), "ZLNavigation"}, {ZLNavigationMapping::entityName(), "ZLNavigationMapping"},
        {ZLReportParameterMapping::entityName(), "ZLReportParameterMapping"},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, QString::fromLatin1(expected));
}

// Hiding takes a column that is primary and frozen to neither. Showing sets only the primary flag:
// a column that wasn't frozen stays so, and a frozen one keeps its state.
TEST_F(GridColumnsTest, SaveIsPrimary_HidingAlsoUnfreezes_ShowingLeavesFrozenAlone)
{
    struct Case
    {
        const char *what;
        bool primary, frozen, flag;
        bool primaryAfter, frozenAfter;
    };
    const Case cases[] = {
        {"hide a frozen column", true, true, false, false, false},
        {"show a hidden column", false, false, true, true, false},
        {"show a frozen column", true, true, true, true, true},
    };
    for (const Case &c : cases) {
        Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
        column->setIsPrimary(c.primary);
        column->setIsFrozen(c.frozen);
        save();
        // False is the success result, and the next line confirms that the call has already saved
        // the change.
        EXPECT_FALSE(column->saveIsPrimary(c.flag)) << c.what;
        EXPECT_FALSE(main()->hasChanges()) << c.what;
        // Drops the values held in memory, so the two checks below read what was stored.
        main()->refreshObject(column.get(), false);
        EXPECT_EQ(column->isPrimary(), c.primaryAfter) << c.what;
        EXPECT_EQ(column->isFrozen(), c.frozenAfter) << c.what;
    }
}

TEST_F(GridColumnsTest, ColorForValue_BandsHoldBothBounds_ElseTheSelectedCellColour)
{
    // Asked from the skin, not written out, so the test doesn't depend on the particular colour.
    // The band colours below differ from one another, so a wrong answer shows which band was
    // taken.
    const QColor fallback = SkinManager::defaultManager().colors().cellSelectedColor();
    const QColor low(10, 20, 30), high(200, 100, 50), zero(1, 2, 3), tenth(9, 9, 9);
    Ref<ZLGauge> gauge = main()->insert<ZLGauge>();
    // The bands run from 0 to 50 and from 60 to 100. Both ends belong to a band, so 50 still gets
    // the first colour, while 55 falls in the gap and gets the fallback.
    band(gauge, QStringLiteral("0"), QStringLiteral("50"), low);
    band(gauge, QStringLiteral("60"), QStringLiteral("100 units"), high);
    Ref<ZLGauge> empty = main()->insert<ZLGauge>();
    Ref<ZLGauge> blank = main()->insert<ZLGauge>();
    // A null bound and an empty one both read as 0, so this band runs from 0 to 0: it holds the
    // value 0 and rejects 0.5.
    band(blank, QString(), QStringLiteral(""), zero);
    Ref<ZLGauge> decimal = main()->insert<ZLGauge>();
    band(decimal, QStringLiteral("0.1"), QStringLiteral("1"), tenth);
    save();

    struct Case
    {
        const char *what;
        // Refers to one of the local gauges above, which outlive the table.
        const Ref<ZLGauge> &gauge;
        double value;
        QColor expected;
    };
    const Case cases[] = {
        {"lower bound", gauge, 0, low},
        {"inside", gauge, 25.5, low},
        {"upper bound", gauge, 50, low},
        {"between bands", gauge, 55, fallback},
        {"bound text with a trailing word", gauge, 100, high},
        {"below every band", gauge, -1, fallback},
        {"above every band", gauge, 100.5, fallback},
        {"no bands", empty, 0, fallback},
        {"empty bounds hold zero", blank, 0, zero},
        {"empty bounds hold nothing else", blank, 0.5, fallback},
        // 0.1 in single precision is a little more than 0.1.
        {"single-precision bound", decimal, 0.1, fallback},
        {"just inside the single-precision bound", decimal, 0.2, tenth},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.gauge->colorForValue(c.value), c.expected) << c.what;
}

// Leading spaces are skipped, reading stops at the first character that can't continue the number,
// and text without a leading number gives 0. So "7kg" reads as 7, "1e2" as 100 and "abc" as 0.
TEST_F(GridColumnsTest, BoundValue_ReadsTheLeadingNumber)
{
    const std::pair<const char *, double> cases[] = {
        {"42", 42}, {"  -3.5", -3.5}, {"7kg", 7}, {"abc", 0}, {"", 0}, {"1e2", 100}, {".5", 0.5},
    };
    // Bounds are read in single precision, so the expected value is passed through float as well.
    // The numbers in this table are exact in float; one such as 0.1 would need the conversion to
    // compare equal.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ZLGauge::boundValue(QString::fromLatin1(text)), double(float(expected))) << text;
}

TEST_F(GridColumnsTest, Navigation_ListsItsMappings_AndAColumnKeepsItsRecords)
{
    Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
    column->setColumnID(QStringLiteral("C1"));
    Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("R2"));
    column->setNavigation(navigation);
    // A second navigation with no column and no mappings, there to show that the mappings made
    // below stay with the navigation they were given to.
    Ref<ZLNavigation> bare = main()->insert<ZLNavigation>();
    for (const char *slicer : {"S1", "S2"}) {
        Ref<ZLNavigationMapping> m = main()->insert<ZLNavigationMapping>();
        m->setSlicerID(QString::fromLatin1(slicer));
        m->setNavigation(navigation);
    }
    Ref<ZLReportParameterMapping> p = main()->insert<ZLReportParameterMapping>();
    p->setParameterID(QStringLiteral("P1"));
    p->setIsByID(true);
    p->setNavigation(navigation);
    Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
    format->setType(QStringLiteral("Currency"));
    format->setCurrencySign(QStringLiteral("$"));
    column->setFormat(format);
    Ref<ZLSparkChart> spark = main()->insert<ZLSparkChart>();
    spark->setDataSourceIds({QStringLiteral("C2"), QStringLiteral("C3")});
    column->setSparkChart(spark);
    Ref<ZLAppIcon> glyph = main()->insert<ZLAppIcon>();
    glyph->setValue(QStringLiteral("e900"));
    column->setFontIcon(glyph);
    save();
    main()->reset();

    const Ref<ZLGridColumn> reread = main()->fetchOne<ZLGridColumn>();
    ASSERT_TRUE(reread);
    const Ref<ZLNavigation> nav = reread->navigation();
    ASSERT_TRUE(nav);
    QStringList slicers = ids(nav->navigationMappingsArray(), &ZLNavigationMapping::slicerID);
    // The mappings are sorted here because the test makes no claim about their order.
    slicers.sort();
    EXPECT_EQ(slicers, QStringList({"S1", "S2"}));
    ASSERT_EQ(nav->ParametersMappingsArray().size(), 1);
    EXPECT_TRUE(nav->ParametersMappingsArray().first()->isByID());
    EXPECT_EQ(reread->format()->currencySign(), QStringLiteral("$"));
    EXPECT_EQ(reread->sparkChart()->dataSourceIds(), QStringList({"C2", "C3"}));
    EXPECT_EQ(reread->fontIcon()->value(), QStringLiteral("e900"));

    // After the reset, the bare navigation can be recognised only by having no column, so the loop
    // looks for that.
    const QList<Ref<ZLNavigation>> all = main()->fetch<ZLNavigation>();
    for (const Ref<ZLNavigation> &n : all)
        if (!n->column()) {
            EXPECT_TRUE(n->navigationMappingsArray().isEmpty());
            EXPECT_TRUE(n->ParametersMappingsArray().isEmpty());
        }
    // Guards the loop above, which would pass without checking anything if the fetch returned no
    // navigation.
    EXPECT_EQ(all.size(), 2);
}

TEST_F(GridColumnsTest, Gauge_KeepsItsValuesApart)
{
    // The four roles hold records of the same type, so each gets different text; a mix-up between
    // two links would show in the values read back.
    Ref<ZLGauge> gauge = main()->insert<ZLGauge>();
    gauge->setMinimumValue(constant(QStringLiteral("0")));
    gauge->setMaximunValue(constant(QStringLiteral("100")));
    Ref<ZLGaugeValue> actual = constant(QStringLiteral("C4"));
    actual->setIsFromDataItem(true);
    gauge->setActualValue(actual);
    gauge->setTargetValue(constant(QStringLiteral("80")));
    save();
    main()->reset();
    const Ref<ZLGauge> reread = main()->fetchOne<ZLGauge>();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->minimumValue()->value(), QStringLiteral("0"));
    EXPECT_EQ(reread->maximunValue()->value(), QStringLiteral("100"));
    EXPECT_TRUE(reread->actualValue()->isFromDataItem());
    EXPECT_EQ(reread->targetValue()->value(), QStringLiteral("80"));
    // Each role has its own link back to the gauge. The record used as the maximum points back
    // through that link only, and its link for the minimum stays empty.
    EXPECT_EQ(reread->maximunValue()->gaugeInverseMax(), reread);
    EXPECT_FALSE(reread->maximunValue()->gaugeInverseMin());
}
