// Cards and dashboard tiles ask for their mini charts by the chart's value string; the views
// come from the chart images factory's two mini chart operations, which the chart module serves.

#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/small/ZLVXColumnChart.h"
#include "templates/charts/small/ZLVXPieChart.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "templates/cards/CardMiniChart.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// What the factory's operations were asked, in place of the chart module's views.
struct Asked
{
    // The tests that record set asked back to {} before each request, so a count of 1 means one
    // call for that request, and 0 in the other counter means it did not reach the other operation
    // as well.
    int bars = 0;
    int pies = 0;
    QSizeF size;
    QStringList labels;
    ZLChartImagesFactory::Series series;
    QList<double> values;
    QStringList colors;
    QString startColor;
    // Starts at a height no test here passes, so a maker that never ran cannot look like one that
    // was given a real scale.
    double yMax = -1;
    // Empty until a maker runs. A flag that was never handed over therefore differs from one
    // handed over as false, and comparing with std::optional<bool>(false) fails on the empty one.
    std::optional<bool> isDounat;
    std::optional<bool> animates;
    kit::TraitCollection traits;
};

class MiniChartEntryTest : public ::testing::Test
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone()};
    Asked asked;

    // The makers belong to the factory and not to the fixture, so each test begins by putting the
    // chart module's own in place, whatever an earlier test left there.
    void SetUp() override { registerMiniCharts(); }
    // The makers from record() hold this fixture's address, and one test installs empty makers.
    // Both have to be replaced before the fixture goes, or a later request would write into a
    // destroyed Asked or get no view.
    void TearDown() override { registerMiniCharts(); }

    // Swaps both makers for lambdas that copy their arguments into asked and return a bare widget
    // without a parent. A request through the cards' factory can then be checked argument by
    // argument without drawing a chart. The caller has to delete the widget, which the tests do
    // through unique_ptr.
    void record()
    {
        ZLChartImagesFactory::setMiniChartMakers(
            [this](const QSizeF &size, const QStringList &labels, const ZLChartImagesFactory::Series &series,
                   const QStringList &colors, double yMax, bool animates, const kit::TraitCollection &traits) {
                ++asked.bars;
                asked.size = size;
                asked.labels = labels;
                asked.series = series;
                asked.colors = colors;
                asked.yMax = yMax;
                asked.animates = animates;
                asked.traits = traits;
                return new QWidget;
            },
            [this](const QSizeF &size, const QStringList &labels, const QList<double> &values, const QString &startColor,
                   bool isDounat, bool animates) {
                ++asked.pies;
                asked.size = size;
                asked.labels = labels;
                asked.values = values;
                asked.startColor = startColor;
                asked.isDounat = isDounat;
                asked.animates = animates;
                return new QWidget;
            });
    }

    // A string that does not parse marks the test as failed but lets it run on with a default
    // chart, because gtest's ASSERT macros cannot be used in a function that returns a value.
    static CardMiniChart chart(const char *value)
    {
        const std::optional<CardMiniChart> parsed = CardMiniChart::fromValue(QString::fromLatin1(value));
        EXPECT_TRUE(parsed.has_value()) << value;
        return parsed.value_or(CardMiniChart());
    }
};

TEST_F(MiniChartEntryTest, APieIsAskedOfTheFactoryAsARingWithTheCardsSizeAndAnimation)
{
    record();
    // Semicolons part the fields: kind, colours, values, labels. Of the two colours only the first
    // is expected at the factory, as "#2ca02c", since the pie operation takes a single start
    // colour.
    CardMiniChart pie = chart("p;2ca02c|d62728;30,70;Open|Closed");
    // Both settings are tried, so a flag that was fixed on the way instead of passed along would
    // fail one of the rounds.
    for (const bool animates : {true, false}) {
        SCOPED_TRACE(animates);
        pie.animates = animates;
        asked = {};
        std::unique_ptr<QWidget> view(CardChartFactory::chartView(pie, QSize(240, 120)));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(asked.pies, 1);
        EXPECT_EQ(asked.bars, 0);
        EXPECT_EQ(asked.size, QSizeF(240, 120));
        EXPECT_EQ(asked.labels, (QStringList{QStringLiteral("Open"), QStringLiteral("Closed")}));
        EXPECT_EQ(asked.values, (QList<double>{30, 70}));
        EXPECT_EQ(asked.startColor, QStringLiteral("#2ca02c"));
        EXPECT_EQ(asked.isDounat, std::optional<bool>(false)) << "cards ask for no donut";
        EXPECT_EQ(asked.animates, std::optional<bool>(animates));
    }
}

TEST_F(MiniChartEntryTest, ColumnsAreAskedOfTheFactoryWithThePlaceTheyShowIn)
{
    record();
    // Two labels cut the four values into runs of two, so 5,7 is the first series and 3,9 the
    // second. The colours gain a leading # and the last field, 10, arrives as yMax.
    CardMiniChart bars = chart("bvg;1f77b4,ff7f0e;5,7,3,9;Q1|Q2;10");
    struct Place
    {
        // Three states: true and false choose the place, and an empty value leaves the choice to
        // the screen of the harness.
        std::optional<bool> padRegular;
        kit::UserInterfaceIdiom idiom;
        kit::SizeClass width;
    };
    // Without a place of its own the chart shows where the screen is: a phone here.
    const Place places[] = {{std::nullopt, kit::UserInterfaceIdiom::Phone, kit::SizeClass::Compact},
                            {true, kit::UserInterfaceIdiom::Pad, kit::SizeClass::Regular},
                            {false, kit::UserInterfaceIdiom::Phone, kit::SizeClass::Compact}};
    for (const Place &place : places) {
        SCOPED_TRACE(place.padRegular ? int(*place.padRegular) : -1);
        bars.padRegular = place.padRegular;
        asked = {};
        std::unique_ptr<QWidget> view(CardChartFactory::chartView(bars, QSize(300, 150)));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(asked.bars, 1);
        EXPECT_EQ(asked.size, QSizeF(300, 150));
        EXPECT_EQ(asked.labels, (QStringList{QStringLiteral("Q1"), QStringLiteral("Q2")}));
        EXPECT_EQ(asked.series, (ZLChartImagesFactory::Series{{5, 7}, {3, 9}}));
        EXPECT_EQ(asked.colors, (QStringList{QStringLiteral("#1f77b4"), QStringLiteral("#ff7f0e")}));
        EXPECT_DOUBLE_EQ(asked.yMax, 10);
        // The test never sets animates on this chart, so this is the setting a parsed chart comes
        // with.
        EXPECT_EQ(asked.animates, std::optional<bool>(true));
        EXPECT_EQ(asked.traits.userInterfaceIdiom, place.idiom);
        EXPECT_EQ(asked.traits.horizontalSizeClass, place.width);
    }
}

TEST_F(MiniChartEntryTest, TheChartModulesViewsAnswerTheFactorysOperations)
{
    // record() is not called here, so the makers from SetUp answer and the real chart classes come
    // back.
    const QStringList labels{QStringLiteral("Q1"), QStringLiteral("Q2")};
    kit::TraitCollection padRegular;
    padRegular.userInterfaceIdiom = kit::UserInterfaceIdiom::Pad;
    padRegular.horizontalSizeClass = kit::SizeClass::Regular;
    kit::TraitCollection phone;
    phone.userInterfaceIdiom = kit::UserInterfaceIdiom::Phone;
    phone.horizontalSizeClass = kit::SizeClass::Compact;
    // The traits decide how finely the same scale up to 100 is divided: four steps of 25 on a pad
    // of regular width, two steps of 50 on a compact phone.
    for (const auto &[traits, steps] : {std::pair{padRegular, 4.0}, std::pair{phone, 2.0}}) {
        std::unique_ptr<QWidget> view(ZLChartImagesFactory::vexorBarChartOfSize(
            QSizeF(300, 150), labels, {{5, 7}}, {QStringLiteral("#57bddb")}, 100, false, traits));
        // The cast gives null for a missing view and for a view of another class, so the one
        // assertion below covers both.
        auto *columns = dynamic_cast<ZLVXColumnChart *>(view.get());
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->size(), QSize(300, 150));
        EXPECT_EQ(columns->labelsArray(), labels);
        EXPECT_DOUBLE_EQ(columns->majorTickInterval(), 100 / steps);
    }
    std::unique_ptr<QWidget> view(ZLChartImagesFactory::vexorPieChartOfSize(QSizeF(200, 100), labels, {30, 70},
                                                                            QStringLiteral("#2ca02c"), false, true));
    auto *ring = dynamic_cast<ZLVXPieChart *>(view.get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->size(), QSize(200, 100));
    EXPECT_EQ(ring->labelsArray(), labels);
    EXPECT_EQ(ring->dataArray(), (QList<double>{30, 70}));
    EXPECT_EQ(ring->startColor(), QStringLiteral("#2ca02c"));
}

TEST_F(MiniChartEntryTest, TheChartModulesViewsResizeWithThePlaceTheyAreAddedTo)
{
    const QStringList labels{QStringLiteral("Q1"), QStringLiteral("Q2")};
    QWidget place;
    place.resize(300, 150);
    place.show();
    QWidget *columns = ZLChartImagesFactory::vexorBarChartOfSize(QSizeF(300, 150), labels, {{5, 7}},
                                                                 {QStringLiteral("#57bddb")}, 100, false,
                                                                 kit::Screen::main().traitCollection());
    QWidget *ring = ZLChartImagesFactory::vexorPieChartOfSize(QSizeF(300, 150), labels, {30, 70},
                                                              QStringLiteral("#2ca02c"), false, false);
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(ring, nullptr);
    for (QWidget *chart : {columns, ring}) {
        // The caller sets no mask, so the views must arrive with it. Without both flags they would
        // keep their first size when the place around them changes.
        EXPECT_EQ(kit::view::autoresizingMask(chart), kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        kit::view::addSubview(&place, chart);
    }
    // The views filled the place at 300 by 150. With width and height both flexible they have to
    // fill it again at 420 by 210, still from the corner 0, 0.
    place.resize(420, 210);
    EXPECT_EQ(columns->geometry(), QRect(0, 0, 420, 210));
    EXPECT_EQ(ring->geometry(), QRect(0, 0, 420, 210));
}

TEST_F(MiniChartEntryTest, ChartsThatAnimateGrowInFromTheirFirstShowAndOthersStandAtOnce)
{
    // In stepped mode time moves by advance(), so the growth can be read at chosen moments. The
    // clock is shared, which is why its earlier mode is kept here and set again at the end.
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    const kit::AnimationClock::Mode before = clock.mode();
    clock.setMode(kit::AnimationClock::Mode::Stepped);
    const QStringList labels{QStringLiteral("Q1"), QStringLiteral("Q2")};
    for (const bool animates : {true, false}) {
        SCOPED_TRACE(animates);
        QWidget place;
        place.resize(300, 150);
        auto *columns = dynamic_cast<ZLVXColumnChart *>(ZLChartImagesFactory::vexorBarChartOfSize(
            QSizeF(300, 150), labels, {{5, 7}}, {QStringLiteral("#57bddb")}, 10, animates,
            kit::Screen::main().traitCollection()));
        auto *ring = dynamic_cast<ZLVXPieChart *>(ZLChartImagesFactory::vexorPieChartOfSize(
            QSizeF(300, 150), labels, {30, 70}, QStringLiteral("#2ca02c"), false, animates));
        ASSERT_NE(columns, nullptr);
        ASSERT_NE(ring, nullptr);
        kit::view::addSubview(&place, columns);
        kit::view::addSubview(&place, ring);
        // Growth runs from 0 to 1. A chart that does not animate is at 1 from the moment it is
        // made.
        const double start = animates ? 0.0 : 1.0;
        EXPECT_EQ(columns->growth(), start);
        EXPECT_EQ(ring->growth(), start);
        // Taken before the first show and compared with the pictures at the end, so the test
        // covers what is drawn as well as the growth number.
        const QImage columnsAtStart = columns->grab().toImage();
        const QImage ringAtStart = ring->chart()->grab().toImage();
        // Nothing grows before the chart is shown.
        clock.advance(1.0);
        EXPECT_EQ(columns->growth(), start);
        place.show();
        // At 0.3 s after the show the growth must still be under way. The next step brings the
        // total to 0.9 s, by which time it must have ended at exactly 1.
        clock.advance(0.3);
        if (animates) {
            EXPECT_GT(columns->growth(), 0.0);
            EXPECT_LT(columns->growth(), 1.0);
            EXPECT_GT(ring->growth(), 0.0);
            EXPECT_LT(ring->growth(), 1.0);
        }
        clock.advance(0.6);
        EXPECT_EQ(columns->growth(), 1.0);
        EXPECT_EQ(ring->growth(), 1.0);
        // The two sides agree in both rounds: a chart that grew looks different from its first
        // picture, and one that stood at once looks the same.
        EXPECT_EQ(columns->grab().toImage() == columnsAtStart, !animates);
        EXPECT_EQ(ring->chart()->grab().toImage() == ringAtStart, !animates);
        // Shown again, it stands grown.
        place.hide();
        place.show();
        EXPECT_EQ(columns->growth(), 1.0);
    }
    clock.setMode(before);
}

TEST_F(MiniChartEntryTest, WithoutTheChartModulesMakersNothingIsMade)
{
    // With no makers a request must give null, for a pie and for columns alike. Both strings are
    // well formed, so the null comes from the makers and not from the parsing.
    ZLChartImagesFactory::setMiniChartMakers({}, {});
    EXPECT_EQ(CardChartFactory::chartView(chart("p;2ca02c;30,70;Open|Closed"), QSize(200, 100)), nullptr);
    EXPECT_EQ(CardChartFactory::chartView(chart("bvg;ff0000;1,2;a|b;5"), QSize(200, 100)), nullptr);
}

} // namespace
