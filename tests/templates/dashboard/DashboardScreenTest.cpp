/*
 * Runs a dashboard page on a tablet and on a phone and checks its sections, headers, tile texts,
 * filtering, taps and redraws. The DashboardScreen fixture builds a report, a tab and a grid of
 * four columns, site() adds rows, and show() takes the page from a test storyboard scene, loads
 * the grid into it and makes it the harness's root. The scene's page and gauge tile write to the
 * fixture's log through g_log, which gives the order of what a tap sets off. The last tests work
 * without a harness and cover the tile kind chosen for a column, a page whose view is not loaded,
 * and the page opened for the Dashboard type.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "templates/dashboard/tiles/DashboardIconCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardTextCollectionViewCell.h"

#include "ui/DashBoardCollectionHeaderView.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/FilterKey.h"

#include "platform/kit/Storyboard.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include "templates/base/ZLTemplateDispatch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dashboardtest;

namespace {

// The scene's factories are registered once and know no fixture, so pages and tiles reach the
// running test's log through this pointer. It is null outside a DashboardScreen test, and both
// writers check for that.
std::vector<std::string> *g_log = nullptr;

// A page that records the cell actions instead of running them.
class RecordingDashboard : public ZLDashdoardViewController
{
public:
    // Models in the order they were acted on. Clearing the log does not clear this list, so later
    // checks read back().
    std::vector<CellViewModelRef> actions;
    // The base class is not called, so a tap opens nothing and the test stays on the page.
    void performActionForCellModel(const CellViewModelRef &model, QWidget *, const QRect &) override
    {
        actions.push_back(model);
        if (g_log)
            g_log->push_back("action");
    }
};

// A gauge tile stand-in under "circleCell" that records its replays.
class RecordingGaugeTile : public DashboardTextCollectionViewCell, public GaugeAnimate
{
public:
    // Only notes the call; its place before or after "action" in the log is what the tap test
    // compares.
    void animateGauge() override
    {
        if (g_log)
            g_log->push_back("animate");
    }
};

// The scene outlasts the test that registers it, which is why SetUp asks hasScene() first.
const QString kTestStoryboard = QStringLiteral("DashboardScreenTest");

struct ProfileCase
{
    const char *name;
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const ProfileCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Each TEST_P here runs once per profile, so the expected values must hold for the tablet's page
// grid and for the phone's lines alike.
class DashboardScreen : public DashboardTest, public ::testing::WithParamInterface<ProfileCase>
{
protected:
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    std::unique_ptr<kit::test::Harness> harness;
    std::shared_ptr<RecordingDashboard> screen;
    std::vector<std::string> log;

    void SetUp() override
    {
        DashboardTest::SetUp();
        g_log = &log;
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        tab = main()->insert<ZLTab>();
        tab->setName(QStringLiteral("Overview"));
        tab->setReport(report);
        grid->setTab(tab);
        grid->setType(QStringLiteral("Dashboard"));
        // Each row becomes a section, and its value in S is the text of the section's header.
        grid->setSectionSourceColumnID(QStringLiteral("S"));
        // Registered by the first test and used by the later ones. This works because none of the
        // scene's lambdas captures anything; a captured fixture would be gone by the second test.
        if (!kit::Storyboard::hasScene(kTestStoryboard, QStringLiteral("Recording"))) {
            kit::SceneSpec scene;
            scene.identifier = QStringLiteral("Recording");
            scene.create = [] { return std::make_shared<RecordingDashboard>(); };
            scene.buildView = [](kit::ViewController &controller) {
                // Has to run first, as it creates the collection view on which the recording tile
                // is then registered.
                buildDashboardScreenView(controller);
                auto &page = static_cast<ZLDashdoardViewController &>(controller);
                page.collectionView()->registerCellClass(kDashCircleGaugetCell, [] {
                    auto *tile = new RecordingGaugeTile;
                    // An ordinary text tile is built only for its views, so the recording tile
                    // gets the same labels and separator without laying them out again. The cast
                    // below relies on kDashTextCell giving a DashboardTextCollectionViewCell.
                    kit::CollectionViewCell *prototype = makeDashboardTile(kDashTextCell);
                    auto *text = static_cast<DashboardTextCollectionViewCell *>(prototype);
                    // Move the prototype's views over.
                    for (QWidget *child : text->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                        child->setParent(tile->contentView());
                    // The views have changed parent by now, and the tile's pointers are set to
                    // match. Only direct children were moved; whatever is nested in them came
                    // along.
                    tile->setTitleLabel(text->titleLabel());
                    tile->setNavigationIconImageView(text->navigationIconImageView());
                    tile->setNavWidth(text->navWidth());
                    tile->setSubTitleLabel(text->subTitleLabel());
                    tile->setSeperatorView(text->seperatorView());
                    tile->resize(256, 150);
                    // A QWidget deletes its children, so doing this before the move would destroy
                    // the labels the new tile points to.
                    delete prototype;
                    // Comes last so that it finds every view in place.
                    tile->awakeFromNib();
                    return tile;
                });
            };
            kit::Storyboard::registerScene(kTestStoryboard, std::move(scene));
        }
        gridColumn(QStringLiteral("GS"), QStringLiteral("S"), QStringLiteral("Text"), 0, QStringLiteral("Site"));
        gridColumn(QStringLiteral("GO"), QStringLiteral("O"), QStringLiteral("Text"), 1, QStringLiteral("Open tasks"));
        gridColumn(QStringLiteral("GK"), QStringLiteral("K"), QStringLiteral("KPI"), 2, QStringLiteral("Overdue trend"));
        // A Full gauge is shown under the circle identifier, so item 3 of each section is a
        // RecordingGaugeTile.
        Ref<ZLGridColumn> gauge = gridColumn(QStringLiteral("GG"), QStringLiteral("G"), QStringLiteral("Gauge"), 3, QStringLiteral("Done"));
        gaugeOf(gauge, QStringLiteral("Full"));
    }
    // Page and harness go first, while the log can still be written to. Then g_log is cleared,
    // because log dies with the fixture. The model references are dropped before the base fixture
    // tears down.
    void TearDown() override
    {
        screen.reset();
        harness.reset();
        g_log = nullptr;
        tab = nullptr;
        report = nullptr;
        DashboardTest::TearDown();
    }

    // The gauge value is 40 in each row; the other three columns are up to the caller.
    void site(int id, const char *name, const char *open, const char *kpi)
    {
        row(id, {{"S", QString::fromUtf8(name)}, {"O", QString::fromUtf8(open)}, {"K", QString::fromUtf8(kpi)}, {"G", "40"}});
    }

    // Null if the board or the scene is not found. The grid is loaded before the page is put on
    // screen, so its rows are known by then.
    std::shared_ptr<RecordingDashboard> makeScreen()
    {
        auto board = kit::Storyboard::storyboardWithName(kTestStoryboard);
        auto page = board ? board->instantiate<RecordingDashboard>(QStringLiteral("Recording")) : nullptr;
        if (page)
            page->loadModelObject(grid);
        return page;
    }

    // Returns a bool so that a test can stop at ASSERT_TRUE(show()) before it uses a null screen
    // or collection view.
    bool show()
    {
        harness = std::make_unique<kit::test::Harness>(GetParam().profile());
        screen = makeScreen();
        if (!screen)
            return false;
        harness->setRootViewController(screen);
        harness->flush();
        return screen->collectionView() != nullptr;
    }

    // Of the flow layout's kind or, on the page grid, of the grid's own.
    DashBoardCollectionHeaderView *header(int section) const
    {
        kit::CollectionView *collection = screen->collectionView();
        kit::CollectionReusableView *view = collection->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath{section, 0});
        if (!view)
            view = collection->supplementaryView(DashBoardCollectionHeaderView::LayoutHeaderKind, kit::IndexPath{section, 0});
        // The cast passes null through, so a missing view, a view of another class and a header of
        // height 0 all come out as null.
        auto *header = dynamic_cast<DashBoardCollectionHeaderView *>(view);
        // A header of no height is no header a person sees.
        return header && header->height() > 0 ? header : nullptr;
    }

    // Asking for DashboardTextCollectionViewCell also matches a RecordingGaugeTile, which derives
    // from it. Name the exact class where the kind matters.
    template <class Tile>
    Tile *tileAt(int section, int item) const
    {
        return dynamic_cast<Tile *>(screen->collectionView()->cellForItemAtIndexPath(kit::IndexPath{section, item}));
    }

    // The first value for a slicerID creates the slicer and maps it to columnID on this grid.
    // Later values with the same ID join that slicer, and their columnID is not looked at.
    Ref<ZLSlicerValue> slicerValue(const QString &slicerID, const QString &columnID, const QString &value)
    {
        Ref<ZLSlicer> slicer = report->slicerByID(slicerID);
        if (!slicer) {
            slicer = main()->insert<ZLSlicer>();
            slicer->setSlicerID(slicerID);
            slicer->setReport(report);
            Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
            mapping->setTabID(grid->templateID());
            mapping->setSourceColumnID(columnID);
            mapping->setSlicer(slicer);
        }
        Ref<ZLSlicerValue> v = main()->insert<ZLSlicerValue>();
        v->setValue(value);
        v->setSlicerID(slicerID);
        v->setSlicer(slicer);
        return v;
    }
};

} // namespace

TEST_P(DashboardScreen, NoRowsShowsTheNoDataLabel_AFilterThatFindsRowsRemovesIt)
{
    ASSERT_TRUE(show());
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 0);
    EXPECT_NE(screen->emptyDataView(), nullptr);
    // With no sections this path points at nothing, so the tap must be dropped before it becomes
    // an action.
    screen->didSelectItemAtIndexPath(screen->collectionView(), kit::IndexPath{0, 0});
    EXPECT_TRUE(screen->actions.empty());
    // The row goes into the data only; the page takes notice of it when filter() runs.
    site(1, "Harbour Depot", "12", "+3");
    screen->filter();
    harness->flush();
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(screen->emptyDataView(), nullptr);
}

TEST_P(DashboardScreen, OneRowHasNoHeader_TilesByColumnInOrdinalOrder)
{
    site(1, "Harbour Depot", "12", "+3");
    ASSERT_TRUE(show());
    ASSERT_EQ(screen->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 4);
    EXPECT_EQ(header(0), nullptr);
    auto *name = tileAt<DashboardTextCollectionViewCell>(0, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->titleLabel()->text(), QStringLiteral("Site"));
    EXPECT_EQ(name->subTitleLabel()->text(), QStringLiteral("Harbour Depot"));
    auto *open = tileAt<DashboardTextCollectionViewCell>(0, 1);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->subTitleLabel()->text(), QStringLiteral("12"));
    auto *kpi = tileAt<DashboardIconCollectionViewCell>(0, 2);
    ASSERT_NE(kpi, nullptr);
    // Asks only that +3 leads to some image, not which one.
    EXPECT_FALSE(kpi->iconImageView()->image().isNull());
    // Confirms that the scene's own gauge tile is in use, which the tap test depends on.
    ASSERT_NE(tileAt<RecordingGaugeTile>(0, 3), nullptr);
    // The page hands its cache and queue to every model; the queue is made on first use.
    EXPECT_TRUE(screen->hasImageTaskQ());
    EXPECT_EQ(open->cellModel()->sharedCache(), screen->sharedCache());
    EXPECT_EQ(open->cellModel()->imageTaskQ()->label(), QStringLiteral("com.zenlark.chartImageQueue"));
}

TEST_P(DashboardScreen, TwoRowsHaveAHeaderEach_WithTheSectionValue)
{
    site(1, "Harbour Depot", "12", "+3");
    site(2, "North Plant", "4", "-1");
    ASSERT_TRUE(show());
    ASSERT_EQ(screen->collectionView()->numberOfSections(), 2);
    ASSERT_NE(header(0), nullptr);
    EXPECT_EQ(header(0)->textLabel()->text(), QStringLiteral("Harbour Depot"));
    // Section 1 can lie below the visible area, so it is scrolled to the top before its header is
    // looked up.
    screen->collectionView()->scrollToItem(kit::IndexPath{1, 0}, kit::CollectionView::ScrollPosition::Top, false);
    harness->flush();
    ASSERT_NE(header(1), nullptr);
    EXPECT_EQ(header(1)->textLabel()->text(), QStringLiteral("North Plant"));
}

TEST_P(DashboardScreen, SlicersThenTheTabFilterNarrowTheRows)
{
    // Two of the three sites have 4 in column O. The slicer alone therefore leaves rows 2 and 3,
    // and it takes the tab filter on S to single out row 3.
    site(1, "Harbour Depot", "12", "+3");
    site(2, "North Plant", "4", "-1");
    site(3, "South Yard", "4", "0");
    ASSERT_TRUE(show());
    ASSERT_EQ(screen->rowsArray().size(), 3);
    TabContainerViewController::SlicersDict slicers;
    slicers.insert(QStringLiteral("SL"), {slicerValue(QStringLiteral("SL"), QStringLiteral("O"), QStringLiteral("4"))});
    // Here nullopt stands for no tab filter at all; the next call passes a filter without keys.
    // Neither may narrow the slicer's result.
    screen->reloadWithReportFilter(slicers, std::nullopt, false);
    harness->flush();
    ASSERT_EQ(screen->rowsArray().size(), 2);
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 2);
    // A present but empty tab filter leaves the slicer rows.
    screen->reloadWithReportFilter(slicers, TabContainerViewController::FilterDict{}, true);
    EXPECT_EQ(screen->rowsArray().size(), 2);
    // Both conditions apply together: O must be 4 and S must be South Yard. With a single section
    // left, the header disappears as well.
    screen->reloadWithReportFilter(
        slicers,
        TabContainerViewController::FilterDict{{FilterKey::initWithName(QString(), QStringLiteral("S"), QString(), false, QString()),
                                                {QStringLiteral("South Yard")}}},
        true);
    harness->flush();
    ASSERT_EQ(screen->rowsArray().size(), 1);
    EXPECT_EQ(screen->rowsArray().at(0)->rowID(), 3);
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(header(0), nullptr);
}

TEST_P(DashboardScreen, TapOnAGaugeReplaysItBeforeTheCellAction_ANavigatingOneOnlyActs)
{
    site(1, "Harbour Depot", "12", "+3");
    ASSERT_TRUE(show());
    // The replay has to come before the action, so the order of the two log entries is compared
    // and not just their presence.
    screen->didSelectItemAtIndexPath(screen->collectionView(), kit::IndexPath{0, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"animate", "action"}));
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions.back()->metaDataColumn()->columnID(), QStringLiteral("GG"));
    log.clear();
    // A text tile has nothing to replay, so the action stands alone.
    screen->didSelectItemAtIndexPath(screen->collectionView(), kit::IndexPath{0, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
    log.clear();
    // The column changes after the tile was made, so the reload is needed to give the tile a model
    // of type Navigation. A tap then acts without a replay, although the column still has its
    // gauge.
    navigates(grid->columnWithID(QStringLiteral("GG")), QString());
    screen->collectionView()->reloadData();
    harness->flush();
    screen->didSelectItemAtIndexPath(screen->collectionView(), kit::IndexPath{0, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"action"}));
    EXPECT_EQ(screen->actions.back()->columnType(), QStringLiteral("Navigation"));
}

TEST_P(DashboardScreen, RecycledTilesShowTheirNewRowWithoutCounting)
{
    site(1, "Harbour Depot", "12", "+3");
    ASSERT_TRUE(show());
    auto *first = tileAt<DashboardTextCollectionViewCell>(0, 1);
    ASSERT_NE(first, nullptr);
    // A tile shown for the first time may count up to its value; the same position after a reload
    // may not.
    ASSERT_TRUE(first->shouldAnimate());
    // Changed directly in the data item, so the page learns of it only through the reload. The
    // text is then expected exactly as stored, with its trailing zero.
    item->rowsArray().at(0)->DIcellForDIcolumnID(QStringLiteral("O"))->setValue(QStringLiteral("1234.50"));
    screen->collectionView()->reloadData();
    harness->flush();
    auto *again = tileAt<DashboardTextCollectionViewCell>(0, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->shouldAnimate());
    EXPECT_EQ(again->subTitleLabel()->text(), QStringLiteral("1234.50"));
}

TEST_P(DashboardScreen, AWriteBackToItsOwnDataItemRedrawsTheTiles_AnotherOneChangesNothing)
{
    grid->setDataItemID(QStringLiteral("DI1"));
    site(1, "Harbour Depot", "12", "+3");
    ASSERT_TRUE(show());
    // The data already says 13 when the foreign ID arrives. A label still at 12 shows that nothing
    // was redrawn, and 13 after DI1 shows that the tiles read the current data.
    item->rowsArray().at(0)->DIcellForDIcolumnID(QStringLiteral("O"))->setValue(QStringLiteral("13"));
    screen->updateDataItemID(QStringLiteral("OTHER"));
    harness->flush();
    EXPECT_EQ(tileAt<DashboardTextCollectionViewCell>(0, 1)->subTitleLabel()->text(), QStringLiteral("12"));
    screen->updateDataItemID(QStringLiteral("DI1"));
    harness->flush();
    EXPECT_EQ(tileAt<DashboardTextCollectionViewCell>(0, 1)->subTitleLabel()->text(), QStringLiteral("13"));
}

TEST_P(DashboardScreen, GrabsSitePerformance)
{
    const struct
    {
        // The three KPI values are positive, negative and zero, so the picture has a tile for
        // each.
        int id;
        const char *name, *open, *kpi;
    } sites[] = {{1, "Harbour Depot", "12", "+3"}, {2, "North Plant", "4", "-1"}, {3, "City Office", "0", "0"}};
    for (const auto &s : sites)
        site(s.id, s.name, s.open, s.kpi);
    ASSERT_TRUE(show());
    // The profile name keeps the pictures apart, as in dashboard_sites_tablet.
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("dashboard_sites_%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DashboardScreen,
                         ::testing::Values(ProfileCase{"tablet", &kit::DeviceProfile::tablet},
                                           ProfileCase{"phone", &kit::DeviceProfile::phone}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

struct ReuseCase
{
    const char *name;
    const char *columnType; // nullptr: no column
    const char *gaugeType;  // nullptr: no gauge
    const char *identifier;
};

// Test lines name a case by its name.
void PrintTo(const ReuseCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ReuseIdentifier : public DashboardTest, public ::testing::WithParamInterface<ReuseCase>
{
};

} // namespace

// The identifier comes from a static function, so no page is needed, only a column and perhaps its
// gauge.
TEST_P(ReuseIdentifier, ByColumnTypeAndGaugeType_ComparedExactly)
{
    const ReuseCase &c = GetParam();
    // Stays null in the NoColumn case, so get() passes a null pointer, which must give the text
    // tile.
    Ref<ZLGridColumn> column;
    // A gauge hangs on a column, so gaugeType counts only when there is one.
    if (c.columnType) {
        column = gridColumn(QStringLiteral("C"), QStringLiteral("C"), QString::fromUtf8(c.columnType), 0);
        if (c.gaugeType)
            gaugeOf(column, QString::fromUtf8(c.gaugeType));
    }
    EXPECT_EQ(ZLDashdoardViewController::reuseIdentifierForColumn(column.get()), QString::fromUtf8(c.identifier));
}

// The column type outranks the gauge: KPI with a Full gauge is still iconCell. Letter case
// matters, so "full" and "kpi" end at textCell, as does a Gauge column that has no gauge.
INSTANTIATE_TEST_SUITE_P(Cases, ReuseIdentifier,
                         ::testing::Values(ReuseCase{"Kpi", "KPI", nullptr, "iconCell"},
                                           ReuseCase{"KpiWithGauge", "KPI", "Full", "iconCell"},
                                           ReuseCase{"MiniChart", "MiniChart", nullptr, "chartCell"},
                                           ReuseCase{"Full", "Gauge", "Full", "circleCell"},
                                           ReuseCase{"Half", "Gauge", "Half", "radialCell"},
                                           ReuseCase{"Solid", "Gauge", "Solid", "solidCell"},
                                           ReuseCase{"LowerCaseFull", "Gauge", "full", "textCell"},
                                           ReuseCase{"GaugeWithoutGauge", "Gauge", nullptr, "textCell"},
                                           ReuseCase{"LowerCaseKpi", "kpi", nullptr, "textCell"},
                                           ReuseCase{"LongText", "Long text", nullptr, "textCell"},
                                           ReuseCase{"NoColumn", nullptr, nullptr, "textCell"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DashboardTest, FilterBeforeTheViewLoadsFindsNoCollection_AndTheRowsShowAtLoad)
{
    row(1, {{"S", "A"}});
    auto page = ZLDashdoardViewController::initWithModelObject(grid);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->collectionView(), nullptr);
    // There is no collection view to reload yet, but the rows must still be worked out. The check
    // after it shows that neither loading the model nor filtering has created the image queue.
    page->filter();
    EXPECT_EQ(page->rowsArray().size(), 1);
    EXPECT_FALSE(page->hasImageTaskQ());
}

TEST_F(DashboardTest, TheDashboardTypeOpensThePage)
{
    // The page is looked up by the grid's type, so the registration has to run before
    // pageForTemplate().
    registerDashboardPages();
    grid->setType(QStringLiteral("Dashboard"));
    auto page = ZLTemplateDispatch::pageForTemplate(grid);
    // The cast gives null both for no page and for a page of another class, so one check covers
    // both.
    EXPECT_NE(std::dynamic_pointer_cast<ZLDashdoardViewController>(page), nullptr);
}
