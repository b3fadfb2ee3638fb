/*
 * Follows a mini chart from its text value to the widget on the page. readValue turns the text
 * into a chart, a "No Data" answer or nothing, and setCellModel then shows a widget from
 * CardChartFactory, a placeholder or an empty container, keeping the view in the model's
 * PageCache. The tile tests give the factory a maker that records its calls, so the length of that
 * record tells a new view from a kept one. The last tests take the cache by itself, then a whole
 * screen.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"
#include "templates/dashboard/tiles/EmptyDashboardDataView.h"

#include "templates/cards/CardMiniChart.h"

#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace dashboardtest;

namespace {

using Reading = DashboardChartCollectionViewCell::Reading;
using Outcome = Reading::Outcome;

// One text and what must come of it. The fields after outcome count only for Outcome::Chart, so
// refused cases leave them at their defaults.
struct ValueCase
{
    const char *name;
    const char *value;
    Outcome outcome;
    QStringList labels = {};
    QList<QList<double>> series = {};
    QStringList colors = {};
    double yMax = 0;
};

// Test lines name a case by its name.
void PrintTo(const ValueCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class MiniChartValue : public ::testing::TestWithParam<ValueCase>
{
};

} // namespace

// NoData and Nothing are different answers: a tile shows a placeholder for the first and leaves
// its container empty for the second. In the cases a known kind with unusable fields is NoData,
// while an unknown kind, even "BVG" or " bvg", is Nothing.
TEST_P(MiniChartValue, ReadAsTheTileDrawsIt)
{
    const ValueCase &c = GetParam();
    const Reading reading = DashboardChartCollectionViewCell::readValue(QString::fromUtf8(c.value));
    ASSERT_EQ(int(reading.outcome), int(c.outcome));
    if (c.outcome != Outcome::Chart)
        return;
    ASSERT_TRUE(reading.chart.has_value());
    // Labels that all pass as numbers are sorted and the values move with them: 3|1|2 with
    // 10,30,20 becomes 1,2,3 with 30,20,10. One other label, as in 1|b|3, keeps the given order
    // for the whole chart.
    EXPECT_EQ(reading.chart->labels, c.labels);
    // Bar values are shared out evenly, one series per colour, and the rest is dropped: 7 values
    // for 2 colours give 3 each, and the seventh is lost. A series can end up shorter than the
    // labels: for 5,6,7 under 2|1|2 the later 2 wins, which leaves {6, 7} under three labels.
    EXPECT_EQ(reading.chart->series, c.series);
    // A # goes before the colour item, which is otherwise untouched, blanks included. In a pie,
    // 2E7D32|C62828 yields the first colour alone.
    EXPECT_EQ(reading.chart->colors, c.colors);
    if (reading.chart->kind == CardMiniChart::Kind::Bars) {
        EXPECT_EQ(reading.chart->yMax, c.yMax);
    }
}

// Bars are written bvg;colours;values;labels;maximum, and pies the same way without the maximum.
// The limit on values is per series: 1,2,3 in one colour over a|b is refused, while 1,2 in two
// colours fits the single label x. An item that is no number, even " 5" with its blank, is 0 among
// the values, but as the maximum it refuses the chart. A pie needs a sum other than zero, so 5,-5
// is refused like 0,0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MiniChartValue,
    ::testing::Values(
        ValueCase{"Empty", "", Outcome::NoData},
        ValueCase{"TwoColoursSevenValues_TwoSeriesOfThree", "bvg;1565C0,E53935;1,2,3,4,5,6,7;a|b|c;10", Outcome::Chart,
                  {"a", "b", "c"}, {{1, 2, 3}, {4, 5, 6}}, {"#1565C0", "#E53935"}, 10},
        ValueCase{"OneColour_OneSeriesOfAll", "bvg;FF0000;1,2,3,4;a|b|c|d;8", Outcome::Chart, {"a", "b", "c", "d"},
                  {{1, 2, 3, 4}}, {"#FF0000"}, 8},
        ValueCase{"ItemsThatAreNoNumbersAreZero", "bvg;FF0000;1,x,,4, 5;a|b|c|d|e;8", Outcome::Chart, {"a", "b", "c", "d", "e"},
                  {{1, 0, 0, 4, 0}}, {"#FF0000"}, 8},
        ValueCase{"NumericLabelsReorderTheSeries", "bvg;FF0000;10,30,20;3|1|2;40", Outcome::Chart, {"1", "2", "3"},
                  {{30, 20, 10}}, {"#FF0000"}, 40},
        ValueCase{"NumericLabelsReorderEverySeries", "bvg;A,B;10,30,20,1,3,2;3|1|2;40", Outcome::Chart, {"1", "2", "3"},
                  {{30, 20, 10}, {3, 2, 1}}, {"#A", "#B"}, 40},
        // A label the number check takes and the exact reader does not (an Arabic-Indic one) goes first.
        ValueCase{"ANumericLabelThatDoesNotReadWholeComesFirst", "bvg;FF0000;10,30,20;3|\u0663|2;40", Outcome::Chart,
                  {"\u0663", "2", "3"}, {{30, 20, 10}}, {"#FF0000"}, 40},
        ValueCase{"AnyOtherLabelKeepsTheOrder", "bvg;FF0000;10,30,20;1|b|3;40", Outcome::Chart, {"1", "b", "3"},
                  {{10, 30, 20}}, {"#FF0000"}, 40},
        ValueCase{"RepeatedNumericLabels_OneValueEach", "bvg;FF0000;5,6,7;2|1|2;10", Outcome::Chart, {"1", "2", "2"},
                  {{6, 7}}, {"#FF0000"}, 10},
        ValueCase{"FewerValuesThanLabels", "bvg;FF0000;5,6;3|1|2;10", Outcome::Chart, {"1", "2", "3"}, {{6, 5}}, {"#FF0000"}, 10},
        ValueCase{"ColourItemsAsGiven", "bvg; ab,Cd;1,2;x;3", Outcome::Chart, {"x"}, {{1}, {2}}, {"# ab", "#Cd"}, 3},
        ValueCase{"MoreValuesThanLabels", "bvg;FF0000;1,2,3;a|b;5", Outcome::NoData},
        ValueCase{"TooFewFields", "bvg;FF0000;1,2;a|b", Outcome::NoData},
        ValueCase{"AMaximumThatIsNoNumber", "bvg;FF0000;1,2;a|b;ten", Outcome::NoData},
        ValueCase{"AnEmptyMaximum", "bvg;FF0000;1,2;a|b;", Outcome::NoData},
        ValueCase{"AMaximumWithBlanks", "bvg;FF0000;1,2;a|b; 5", Outcome::NoData},
        ValueCase{"UpperCaseKind", "BVG;FF0000;1;a;5", Outcome::Nothing},
        ValueCase{"LeadingBlank", " bvg;FF0000;1;a;5", Outcome::Nothing},
        ValueCase{"UpperCasePie", "P;FF0000;1;a", Outcome::Nothing},
        ValueCase{"Pie", "p;2E7D32|C62828;30,50,20;Done|Open|Late", Outcome::Chart, {"Done", "Open", "Late"}, {{30, 50, 20}},
                  {"#2E7D32"}},
        ValueCase{"P3DrawsAsAPie", "p3;2E7D32;30,x,20;a|b|c", Outcome::Chart, {"a", "b", "c"}, {{30, 0, 20}}, {"#2E7D32"}},
        ValueCase{"PieOfZeros", "p;FF0000;0,0;a|b", Outcome::NoData},
        ValueCase{"PieThatCancelsOut", "p;FF0000;5,-5;a|b", Outcome::NoData},
        ValueCase{"PieOfNoNumbers", "p;FF0000;x,y;a|b", Outcome::NoData},
        ValueCase{"PieWithTooFewFields", "p;FF0000;1,2", Outcome::NoData},
        ValueCase{"PieWithMoreValuesThanLabels", "p;FF0000;1,2,3;a|b", Outcome::NoData}),
    [](const auto &info) { return std::string(info.param.name); });

// Labels and the text are bounded like the values: the report's 400 KB value of 199,991 labels
// is "No Data" before anything is split or drawn.
TEST(MiniChartValueBounds, MoreLabelsOrTextThanAChartHoldsIsNoData)
{
    const QString label = QStringLiteral("a|");
    // Each repeat adds one label, so 9999 repeats and the closing "a" make 10,000 labels, the
    // largest count accepted here. The last case has a single label, so only the limit on
    // characters can refuse it.
    const struct
    {
        const char *name;
        QString value;
        Outcome outcome;
    } cases[] = {
        {"the most labels", QStringLiteral("bvg;1565C0;1;") + label.repeated(9999) + QStringLiteral("a;1"), Outcome::Chart},
        {"one label more", QStringLiteral("bvg;1565C0;1;") + label.repeated(10000) + QStringLiteral("a;1"), Outcome::NoData},
        {"400 KB of labels", QStringLiteral("bvg;1565C0;1;") + label.repeated(199990) + QStringLiteral(";1"), Outcome::NoData},
        {"a pie with the most labels", QStringLiteral("p;1565C0;1;") + label.repeated(9999) + QStringLiteral("a"), Outcome::Chart},
        {"a pie with one label more", QStringLiteral("p;1565C0;1;") + label.repeated(10000) + QStringLiteral("a"), Outcome::NoData},
        {"a text longer than any chart", QStringLiteral("bvg;1565C0;1;") + QString(CardMiniChart::MaximumValueCharacters, QLatin1Char('a')) + QStringLiteral(";1"),
         Outcome::NoData},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = DashboardChartCollectionViewCell::readValue(c.value);
        EXPECT_EQ(int(reading.outcome), int(c.outcome));
        if (reading.chart) {
            EXPECT_LE(reading.chart->labels.size(), CardMiniChart::MaximumValues);
        }
    }
}

namespace {

// One request to the factory and the widget returned for it. The QPointer turns null when that
// widget is deleted, so a test can see a view go without owning it.
struct MadeChart
{
    CardMiniChart chart;
    QSize size;
    QPointer<QWidget> view;
};

// Holds one MiniChart column titled Week and one row with a bar chart. Every call to the factory's
// maker adds to made, so a count that stays put means no new chart was drawn.
class MiniChartTile : public DashboardTest
{
protected:
    std::vector<MadeChart> made;
    PageCacheRef cache = std::make_shared<PageCache>();
    Ref<ZLGridColumn> column;
    Ref<ZLDIRow> first;

    void SetUp() override
    {
        DashboardTest::SetUp();
        CardChartFactory::setMaker([this](const CardMiniChart &chart, const QSize &size) {
            auto *view = new QWidget;
            view->resize(size);
            made.push_back({chart, size, view});
            return view;
        });
        column = gridColumn(QStringLiteral("GM"), QStringLiteral("M"), QStringLiteral("MiniChart"), 0, QStringLiteral("Week"));
        first = row(1, {{"M", "bvg;1565C0;1,2,3;a|b|c;5"}});
    }
    void TearDown() override
    {
        // The maker captures this fixture; left in place, a chart drawn later would write into a
        // destroyed object.
        CardChartFactory::setMaker({});
        first = nullptr;
        column = nullptr;
        DashboardTest::TearDown();
    }
    std::unique_ptr<DashboardChartCollectionViewCell> chartTile()
    {
        // This local hides the member: within this method, made is the tile, not the list of
        // requests.
        auto made = tile<DashboardChartCollectionViewCell>(kDashChartCell);
        if (made)
            made->resize(325, 178);
        return made;
    }
    CellViewModelRef model(const Ref<ZLDIRow> &row, bool withCache = true)
    {
        CellViewModelRef m = modelFor(column, row);
        if (withCache)
            m->setSharedCache(cache);
        return m;
    }
    // Direct children only, so that widgets nested inside a shown view are not counted as further
    // views.
    static QList<QWidget *> shown(DashboardChartCollectionViewCell &tile)
    {
        return tile.chartContainerView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

TEST_F(MiniChartTile, AColumnChart_AsTheFactoryIsAskedForIt_FillingTheContainer)
{
    auto tile = chartTile();
    ASSERT_TRUE(tile);
    tile->setCellModel(model(first));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("Week"));
    EXPECT_EQ(made[0].chart.kind, CardMiniChart::Kind::Bars);
    EXPECT_EQ(made[0].chart.colors, QStringList{QStringLiteral("#1565C0")});
    EXPECT_EQ(made[0].size, tile->chartContainerView()->size());
    // A new tile animates; the tablet at regular width steps its axis by quarters.
    EXPECT_TRUE(made[0].chart.animates);
    ASSERT_TRUE(made[0].chart.padRegular.has_value());
    const kit::TraitCollection traits = kit::Screen::main().traitCollection();
    EXPECT_EQ(*made[0].chart.padRegular,
              traits.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad && traits.horizontalSizeClass == kit::SizeClass::Regular);
    ASSERT_EQ(shown(*tile).size(), 1);
    EXPECT_EQ(shown(*tile).front(), made[0].view);
    EXPECT_EQ(made[0].view->geometry(), tile->chartContainerView()->rect());
    // The view is in the cache while the tile still shows it: it is stored on configuration, not
    // on reuse.
    EXPECT_EQ(cache->viewCount(), 1);
}

// The placeholder goes through the same cache as a chart: prepareForReuse takes it out of the
// container but keeps it, and the same object comes back. The factory is not asked at all.
TEST_F(MiniChartTile, AnEmptyValue_NoDataFromTheCacheTheSecondTime)
{
    first->DIcellForDIcolumnID(QStringLiteral("M"))->setValue(QString());
    auto tile = chartTile();
    tile->setCellModel(model(first));
    ASSERT_EQ(shown(*tile).size(), 1);
    auto *empty = dynamic_cast<EmptyDashboardDataView *>(shown(*tile).front());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->noDataLabel()->text(), QStringLiteral("No Data"));
    EXPECT_EQ(empty->geometry(), tile->chartContainerView()->rect());
    tile->prepareForReuse();
    EXPECT_TRUE(shown(*tile).isEmpty());
    EXPECT_TRUE(cache->keepsView(empty));
    tile->setCellModel(model(first));
    ASSERT_EQ(shown(*tile).size(), 1);
    EXPECT_EQ(shown(*tile).front(), empty);
    EXPECT_TRUE(made.empty());
}

// An unknown kind yields no view, yet the title and the Navigation mark are still set, so neither
// may depend on a chart being drawn.
TEST_F(MiniChartTile, AnotherKind_LeavesTheContainerEmpty_StoresNothing_ButTitlesAndMarks)
{
    first->DIcellForDIcolumnID(QStringLiteral("M"))->setValue(QStringLiteral("line;FF0000;1;a;5"));
    navigates(column, QString());
    auto tile = chartTile();
    tile->setCellModel(model(first));
    EXPECT_TRUE(shown(*tile).isEmpty());
    EXPECT_EQ(cache->viewCount(), 0);
    EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("Week"));
    EXPECT_EQ(tile->cellModel()->columnType(), QStringLiteral("Navigation"));
}

// The factory is asked three times in all: for the first row, for row 2's pie and for row 3's
// bars. Going back to the first row adds nothing, which is why row 3's chart is made[2].
TEST_F(MiniChartTile, AgainForTheSameColumnAndRow_TheKeptView_WithoutAFactoryCall)
{
    auto tile = chartTile();
    tile->setCellModel(model(first));
    QWidget *view = shown(*tile).value(0);
    tile->prepareForReuse();
    EXPECT_TRUE(shown(*tile).isEmpty());
    ASSERT_TRUE(cache->keepsView(view));
    // Waiting in the cache: hidden, never a window of its own.
    EXPECT_FALSE(view->isWindow());
    EXPECT_FALSE(view->isVisible());
    tile->setCellModel(model(first));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(shown(*tile).value(0), view);
    // A recycled tile's chart does not animate.
    auto second = chartTile();
    Ref<ZLDIRow> other = row(2, {{"M", "p;FF0000;1,2;a|b"}});
    second->setCellModel(model(other));
    second->prepareForReuse();
    second->setCellModel(model(first));
    // The view that another tile shows moves into this one.
    EXPECT_EQ(shown(*second).value(0), view);
    EXPECT_TRUE(shown(*tile).isEmpty());
    second->prepareForReuse();
    second->setCellModel(model(row(3, {{"M", "bvg;FF0000;1;a;5"}})));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_FALSE(made[2].chart.animates);
}

// Column and row stay the same, so the cached view must also be tied to the value. Were it found
// by column and row alone, the chart of 1,2,3 would come back for 4,4,4.
TEST_F(MiniChartTile, ANewValueUnderTheSameColumnAndRow_DrawsANewChart)
{
    auto tile = chartTile();
    tile->setCellModel(model(first));
    QPointer<QWidget> before = shown(*tile).value(0);
    tile->prepareForReuse();
    first->DIcellForDIcolumnID(QStringLiteral("M"))->setValue(QStringLiteral("bvg;1565C0;4,4,4;a|b|c;5"));
    tile->setCellModel(model(first));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].chart.series, (QList<QList<double>>{{4, 4, 4}}));
    EXPECT_EQ(shown(*tile).value(0), made[1].view);
    // The stale view, waiting, went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
}

// With no cache to hold it, the first view is deleted after reuse, so one unchanged value costs
// two requests.
TEST_F(MiniChartTile, WithoutACache_EveryConfigurationBuildsAgain)
{
    auto tile = chartTile();
    tile->setCellModel(model(first, false));
    tile->prepareForReuse();
    tile->setCellModel(model(first, false));
    EXPECT_EQ(made.size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made[0].view.isNull());
    EXPECT_EQ(shown(*tile).size(), 1);
}

// Each of the three gaps ends the configuration before the title is set, so even the label stays
// empty.
TEST_F(MiniChartTile, NoModelOrNoCellOrNoRow_NothingChanges)
{
    auto tile = chartTile();
    tile->setCellModel(nullptr);
    CellViewModelRef noRow = model(first);
    noRow->setDiRow(nullptr);
    tile->setCellModel(noRow);
    CellViewModelRef noCell = model(first);
    noCell->setDiCell(nullptr);
    tile->setCellModel(noCell);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(shown(*tile).isEmpty());
    EXPECT_EQ(tile->titleLabel()->text(), QString());
}

// Joined without a separator, C1 with 23 and C12 with 3 would both read C123, and one tile could
// get the other's chart.
TEST_F(MiniChartTile, CacheKeysKeepColumnAndRowApart)
{
    Ref<ZLGridColumn> c1 = gridColumn(QStringLiteral("C1"), QStringLiteral("M"), QStringLiteral("MiniChart"), 1);
    Ref<ZLGridColumn> c12 = gridColumn(QStringLiteral("C12"), QStringLiteral("M"), QStringLiteral("MiniChart"), 2);
    Ref<ZLDIRow> r23 = row(23, {{"M", "x"}});
    Ref<ZLDIRow> r3 = row(3, {{"M", "x"}});
    EXPECT_NE(modelFor(c1, r23)->cacheKey(DashboardChartCollectionViewCell::CachePrefix).name,
              modelFor(c12, r3)->cacheKey(DashboardChartCollectionViewCell::CachePrefix).name);
}

// ---- The cache's views ------------------------------------------------------------------------

TEST(PageCacheViews, PastTheLimitWaitingViewsGo_AShownOneIsForgottenAndGoesWhenGivenBack)
{
    // Room for about three 64 × 32 views (2 kilopixels each).
    PageCache cache(1024, 6);
    QWidget tileContainer;
    QPointer<QWidget> views[4];
    for (int i = 0; i < 4; ++i) {
        views[i] = new QWidget;
        views[i]->resize(64, 32);
    }
    cache.setView({QStringLiteral("a"), "1"}, views[0]);
    // "a" is shown in a tile.
    views[0]->setParent(&tileContainer);
    cache.setView({QStringLiteral("b"), "1"}, views[1]);
    cache.setView({QStringLiteral("c"), "1"}, views[2]);
    EXPECT_EQ(cache.viewCount(), 3);
    // Three views take 3 × 2 = 6 kilopixels, which just fits; a fourth would make 8, so the oldest
    // entry leaves.
    cache.setView({QStringLiteral("d"), "1"}, views[3]);
    // The oldest, shown, is forgotten but stays with its tile.
    EXPECT_FALSE(views[0].isNull());
    EXPECT_FALSE(cache.keepsView(views[0]));
    EXPECT_EQ(cache.view({QStringLiteral("a"), "1"}), nullptr);
    EXPECT_EQ(cache.viewCount(), 3);
    // The cache no longer lists this view, but giving it back must still end in its deletion, or
    // nothing would own it. The deletion is deferred, and until then the view must not become a
    // window of its own.
    cache.releaseView(views[0]);
    EXPECT_FALSE(views[0]->isWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(views[0].isNull());
    // A stale stamp drops the view: waiting, it is deleted at once.
    EXPECT_EQ(cache.view({QStringLiteral("b"), "2"}), nullptr);
    EXPECT_TRUE(views[1].isNull());
    EXPECT_EQ(cache.view({QStringLiteral("c"), "1"}), views[2]);
    // Waiting views are deleted within this call: the checks below pass without any deferred
    // deletions being sent.
    cache.removeAllObjects();
    EXPECT_EQ(cache.viewCount(), 0);
    EXPECT_TRUE(views[2].isNull());
    EXPECT_TRUE(views[3].isNull());
}

// Qt deletes a child widget with its parent, and nobody calls releaseView here. The cache has to
// notice the deletion by itself, or it would hand out a dangling pointer.
TEST(PageCacheViews, AViewDeletedWithItsTileIsForgotten)
{
    PageCache cache;
    QPointer<QWidget> view = new QWidget;
    cache.setView({QStringLiteral("a"), "1"}, view);
    {
        QWidget tile;
        view->setParent(&tile);
    }
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(cache.view({QStringLiteral("a"), "1"}), nullptr);
    EXPECT_EQ(cache.viewCount(), 0);
}

// ---- On the page ------------------------------------------------------------------------------

TEST_F(MiniChartTile, AWriteBackToAMiniChartCell_RedrawsItsTile)
{
    grid->setDataItemID(QStringLiteral("DI1"));
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = ZLDashdoardViewController::initWithModelObject(grid);
    ASSERT_TRUE(screen);
    harness.setRootViewController(screen);
    harness.flush();
    auto *tile = dynamic_cast<DashboardChartCollectionViewCell *>(screen->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(tile, nullptr);
    // Showing the page may ask for more than one chart, so the write-back is measured against the
    // count so far.
    const size_t before = made.size();
    ASSERT_GE(before, 1u);
    EXPECT_EQ(shown(*tile).value(0), made.back().view);
    first->DIcellForDIcolumnID(QStringLiteral("M"))->setValue(QStringLiteral("bvg;1565C0;9,9,9;a|b|c;10"));
    screen->updateDataItemID(QStringLiteral("DI1"));
    harness.flush();
    // Looked up again, because the redraw may put another cell at this place.
    tile = dynamic_cast<DashboardChartCollectionViewCell *>(screen->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(made.size(), before + 1);
    EXPECT_EQ(made.back().chart.series, (QList<QList<double>>{{9, 9, 9}}));
    EXPECT_EQ(shown(*tile).value(0), made.back().view);
    // The new view has replaced the stale one in the screen's own cache instead of joining it.
    EXPECT_EQ(screen->sharedCache()->viewCount(), 1);
}
