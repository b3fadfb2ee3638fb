// The report screen's frame and pages: one page per tab of a known type, the title and its
// page dots, swipes and title taps, the empty report, the single action of an action report,
// pull-to-refresh.

#include "ReportTestSupport.h"

#include "report/ZLMainDelegate.h"
#include "ui/ZLSimpleTableViewController.h"
#include "Model/CoreData/ZLPerformance.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/PageDots.h"

#include "tests/support/PastTimers.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"

#include <QLineEdit>

using namespace reporttest;

namespace {

// Calls the title's swipe handler directly, with a recognizer that only carries the direction and
// lives just for the call. No touch is simulated. Callers flush afterwards, before they look at
// the page.
void swipe(TemplatesViewController &screen, unsigned direction)
{
    kit::SwipeGestureRecognizer gesture;
    gesture.setDirection(direction);
    screen.navigationBarViewDidSwipe(screen.titleView(), &gesture);
}

} // namespace

TEST_F(ReportScreenTest, OneTab_OnePageWithThePlainTitleAndNoTitleView)
{
    storeReport(QStringLiteral("SALES_ORDERS"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES_ORDERS"));

    ASSERT_EQ(screen->templatesControllersArray().size(), 1u);
    // The title view still exists with its single dot, as the next checks show, but it is not
    // handed to the navigation item. The bar then falls back to the plain title.
    EXPECT_EQ(screen->navigationItem().titleView(), nullptr);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Orders"));
    EXPECT_EQ(screen->titleView()->pageControl()->numberOfPages(), 1);
    EXPECT_EQ(screen->pageViewController()->viewControllers().front(), screen->templatesControllersArray().front());
    // Stored templates are numbered by tab, starting at 1, so the first tab has T_1 and a third
    // tab would have T_3.
    EXPECT_EQ(page(0)->templateID(), QStringLiteral("T_1"));
    EXPECT_EQ(page(0)->templateType(), QStringLiteral("Grid"));
    EXPECT_EQ(page(0)->tabName(), QStringLiteral("Orders"));
    EXPECT_EQ(page(0)->filters, 1);
    // The page gets its links to the screen while it is being set up: the delegate, the pager's
    // scroll view and the parent gestures. The casts compare the same base pointer on both sides.
    EXPECT_EQ(page(0)->templateDelegate(), static_cast<ZLTemplateDelegate *>(screen.get()));
    EXPECT_EQ(page(0)->pageViewControllerScrollView(), screen->pageViewController()->scrollView());
    EXPECT_FALSE(page(0)->parentGestures().empty());
    EXPECT_EQ(screen->noDataView(), nullptr);

    screen->navigationBarViewDidTap(screen->titleView());
    harness.flush();
    // The chain counts the root controller too, so a size of 1 means nothing was presented on top
    // of it.
    EXPECT_EQ(harness.presentedChain().size(), 1u) << "a report with one tab has no tab list";
}

// A tab of an unknown type gets no page, so page numbers and tab numbers drift apart. With tabs 0,
// 1, 2 and the middle one unknown, page 0 is tab 0 and page 1 is tab 2.
TEST_F(ReportScreenTest, TabsWithAnUnknownType_PagesKeepTheirTabs)
{
    storeReport(QStringLiteral("SALES_MIX"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                 {QStringLiteral("Gauge"), QStringLiteral("Gauge")},
                 {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES_MIX"));

    ASSERT_EQ(screen->templatesControllersArray().size(), 2u);
    EXPECT_EQ(screen->pageTabIndexes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(screen->titleView()->pageControl()->numberOfPages(), 3) << "the dots count every tab";
    EXPECT_EQ(screen->navigationItem().titleView(), screen->titleView());
    EXPECT_EQ(screen->titleView()->label()->text(), QStringLiteral("Orders"));
    // The second page shows the third tab: every lookup by page goes through the page's tab.
    ASSERT_TRUE(screen->tabForPage(1));
    EXPECT_EQ(screen->tabForPage(1)->name(), QStringLiteral("Monthly"));
    EXPECT_EQ(screen->templateForPage(1)->templateID(), QStringLiteral("T_3"));
    screen->moveToPage(1);
    harness.flush();
    // The dots count tabs while the pager counts pages, so moving to page 1 has to light dot 2.
    // Using the page number as it is would light the dot of the tab that has no page.
    EXPECT_EQ(screen->titleView()->pageControl()->currentPage(), 2) << "the dot of the page's own tab";
    // Tab 1 exists but has no page, hence NotFound. The checks below pass that value and others
    // outside the range to tabForPage, which must answer with no tab instead of reading past the
    // list.
    EXPECT_EQ(screen->pageForTabIndex(1), TemplatesViewController::NotFound);
    EXPECT_EQ(screen->pageForTabIndex(2), 1);
    EXPECT_FALSE(screen->tabForPage(2));
    EXPECT_FALSE(screen->tabForPage(-1));
    EXPECT_FALSE(screen->tabForPage(TemplatesViewController::NotFound));
}

// Type names are case-sensitive: "grid" gets no page and "Grid" does, so the only page belongs to
// the second tab, "b".
TEST_F(ReportScreenTest, Dispatch_ExactTypesOnly)
{
    storeReport(QStringLiteral("R"), QStringLiteral("R"),
                {{QStringLiteral("a"), QStringLiteral("grid")}, {QStringLiteral("b"), QStringLiteral("Grid")}});
    open(QStringLiteral("R"));
    ASSERT_EQ(screen->templatesControllersArray().size(), 1u);
    EXPECT_EQ(page(0)->tabName(), QStringLiteral("b"));
    // A factory for a type outside the known set is refused, which the false result shows.
    // Registering cannot add new types to those the screen opens.
    EXPECT_FALSE(ZLTemplateDispatch::registerPageFactory(QStringLiteral("Gauge"), [](const Ref<ZLTemplate> &) {
        return kit::Ref<TabContainerViewController>();
    }));
    EXPECT_TRUE(ZLTemplateDispatch::dispatchedTypes().contains(QStringLiteral("DynamicSurvey")));
}

TEST_F(ReportScreenTest, TitleSwipes_TurnPagesWithinTheReport)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                 {QStringLiteral("Monthly"), QStringLiteral("Chart")},
                 {QStringLiteral("Customers"), QStringLiteral("ListCollection")}});
    open(QStringLiteral("SALES"));

    // A swipe to the right goes back and one to the left goes forward. On page 0 there is nothing
    // to go back to, so the page stays and does not wrap round to the last.
    swipe(*screen, kit::SwipeRight);
    harness.flush();
    EXPECT_EQ(shownPage(), 0) << "nothing before the first page";

    swipe(*screen, kit::SwipeLeft);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Monthly"));
    EXPECT_EQ(screen->titleView()->pageControl()->currentPage(), 1);

    // Two swipes from page 1 with no flush between them. The first goes to page 2 and the second
    // finds no next page, so the result is 2 and not an index past the end.
    swipe(*screen, kit::SwipeLeft);
    swipe(*screen, kit::SwipeLeft);
    harness.flush();
    EXPECT_EQ(shownPage(), 2) << "nothing after the last page";
    EXPECT_EQ(screen->titleView()->label()->text(), QStringLiteral("Customers"));

    swipe(*screen, kit::SwipeRight);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    // All three pages are still loaded although one is on show, so turning back does not have to
    // build a page again.
    EXPECT_EQ(screen->pageViewController()->loadedViewControllers().size(), 3u);
}

TEST_F(ReportScreenTest, PagerSwipe_UpdatesTitleForThePageOnShow)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));

    QWidget *pager = screen->pageViewController()->view();
    // The pan takes points in the coordinates of the screen widget, so the pager's centre is
    // mapped there first.
    const QPoint centre = pager->mapTo(kit::Screen::main().widget(), pager->rect().center());
    // A drag of 500 to the left turns to the next page. It goes through the pager and not the
    // title, so the screen has to learn of the change from the pager and update its title
    // afterwards.
    harness.pan(centre, centre - QPoint(500, 0), 0.2, 12);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Monthly"));

    // A swipe the finger takes back keeps the page and still refreshes its title.
    harness.pan(centre, centre + QPoint(60, 0), 0.5, 12);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Monthly"));
}

TEST_F(ReportScreenTest, TitleTap_TabListMovesToThePickedTab)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                 {QStringLiteral("Gauge"), QStringLiteral("Gauge")},
                 {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));

    screen->navigationBarViewDidTap(screen->titleView());
    harness.flush();
    auto *list = dynamic_cast<ZLSimpleTableViewController *>(harness.topViewController());
    ASSERT_NE(list, nullptr);
    // The list holds pages, not tabs: the tab of unknown type is left out. Row 1 is therefore
    // "Monthly", which is tab 2 of the report, and the index picked below is a page index.
    EXPECT_EQ(list->dataArray(), (QStringList{QStringLiteral("Orders"), QStringLiteral("Monthly")}));
    EXPECT_EQ(list->selectedIndex(), 0);
    ASSERT_NE(harness.currentPopover(), nullptr);

    // Picking the row already selected is no move, so nothing closes the list.
    screen->simpleTableViewControllerDidSelectIndex(list, 0);
    harness.flush();
    EXPECT_EQ(harness.topViewController(), list) << "the tab on show keeps the list open";

    // On a phone it stays a popover under the title rather than covering the screen.
    harness.setProfile(kit::DeviceProfile::phone());
    // The profile changes while the list is up, so this checks that an open popover adapts to the
    // phone, and not just one opened there.
    harness.flush();
    ASSERT_NE(harness.currentPopover(), nullptr);
    EXPECT_LT(list->view()->width(), kit::Screen::main().widget()->width());

    screen->simpleTableViewControllerDidSelectIndex(list, 1);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Monthly"));
    // Compares addresses only. The list may be gone by now, so it must not be dereferenced here.
    EXPECT_NE(dynamic_cast<ZLSimpleTableViewController *>(harness.topViewController()), list);
}

TEST_F(ReportScreenTest, MovesToAPage_OnlyWithinThePages)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));
    // One target past the end, one before the start, and the page already on show. Both ways of
    // moving must leave page 0 in place for each of them.
    for (int target : {5, -1, 0}) {
        screen->moveToPage(target);
        screen->moveAnimatedToPage(target);
        harness.flush();
        EXPECT_EQ(shownPage(), 0) << target;
    }
    screen->moveToPage(1);
    harness.flush();
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Monthly"));
    screen->moveAnimatedToPage(0);
    harness.flush();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Orders"));
}

// A report without tabs and one whose tabs are all of unknown types must end in the same state: no
// pages, an empty pager and the no-data view.
TEST_F(ReportScreenTest, NoPages_EmptyPagerAndTheNoDataState)
{
    struct Case
    {
        const char *name;
        std::vector<TabSpec> tabs;
    };
    const Case cases[] = {
        {"no tabs", {}},
        {"only unknown types", {{QStringLiteral("Gauge"), QStringLiteral("Gauge")}, {QStringLiteral("Tree"), QStringLiteral("Tree")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storeReport(QStringLiteral("EMPTY_%1").arg(QLatin1String(c.name)), QStringLiteral("Empty"), c.tabs);
        open(QStringLiteral("EMPTY_%1").arg(QLatin1String(c.name)));
        EXPECT_TRUE(screen->templatesControllersArray().empty());
        EXPECT_TRUE(screen->pageViewController()->viewControllers().empty());
        ASSERT_NE(screen->noDataView(), nullptr);
        EXPECT_TRUE(screen->noDataView()->isVisible());
        // The current page is 0 even when there are no pages, so callers cannot take it as proof
        // that a page exists.
        EXPECT_EQ(screen->getCurrentPage(), 0);
        // With no pages at all, updating the bar, tapping the title and swiping must each do
        // nothing. In particular no empty tab list may open.
        screen->updateNavigationBarItems();
        screen->navigationBarViewDidTap(screen->titleView());
        swipe(*screen, kit::SwipeLeft);
        harness.flush();
        EXPECT_EQ(harness.presentedChain().size(), 1u);
    }
}

TEST_F(ReportScreenTest, RebuildOntoAReportWithoutPages_DropsTheOldPage)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    storeReport(QStringLiteral("GAUGES"), QStringLiteral("Gauges"), {{QStringLiteral("Gauge"), QStringLiteral("Gauge")}});
    open(QStringLiteral("SALES"));
    ASSERT_EQ(screen->pageViewController()->viewControllers().size(), 1u);

    // Clearing has to empty the pager and the slicers on its own, before a new report is set.
    // Otherwise the page of the old report would stay on show when the new one has none to replace
    // it.
    screen->clearUI();
    EXPECT_TRUE(screen->pageViewController()->loadedViewControllers().empty());
    EXPECT_TRUE(screen->slicersDict().isEmpty());
    // The steps of a rebuild: after the clearing, mark it as a first load, set the id, slicers and
    // report, and build last, since building works from what has been set.
    screen->setIsFirstLoad(true);
    screen->setReportID(QStringLiteral("GAUGES"));
    screen->setSlicersDict({});
    screen->setReport(ZLCoreData::reportWithID(QStringLiteral("GAUGES")));
    screen->buildReportUI();
    harness.flush();
    EXPECT_TRUE(screen->pageViewController()->viewControllers().empty());
    ASSERT_NE(screen->noDataView(), nullptr);
}

TEST_F(ReportScreenTest, SingleActionWithoutParameters_WritesBackAtOnce)
{
    // The third value of a tab is its number of actions. One tab with one action is the only
    // combination that runs by itself.
    storeReport(QStringLiteral("OPS"), QStringLiteral("Operations"), {{QStringLiteral("Do"), QStringLiteral("ActionCollection"), 1}});
    open(QStringLiteral("OPS"));
    EXPECT_EQ(screen->writeBacks, 0) << "it waits half a second";
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return screen->writeBacks > 0; }, 20000));
    // Runs past the delay once more, although the first write-back has already come, so that a
    // second one started by mistake would be counted.
    ASSERT_TRUE(tests::runMainPast(TemplatesViewController::SingleActionDelayMilliseconds + 100));
    harness.flush();
    EXPECT_EQ(screen->writeBacks, 1);
    EXPECT_EQ(screen->forms, 0);
    EXPECT_TRUE(harness.alertMessage().isEmpty()) << harness.alertMessage().toStdString();
}

// The counterpart of the test above, taking away one condition per case. Two actions or a second
// tab stop the automatic start, while a parameter turns it into a form instead of a write-back.
TEST_F(ReportScreenTest, SingleActionOpening_OnlyForOneActionOnOneTab)
{
    struct Case
    {
        const char *name;
        std::vector<TabSpec> tabs;
        int writeBacks;
        int forms;
    };
    const Case cases[] = {
        {"two actions", {{QStringLiteral("Do"), QStringLiteral("ActionCollection"), 2}}, 0, 0},
        {"two tabs", {{QStringLiteral("Do"), QStringLiteral("ActionCollection"), 1}, {QStringLiteral("Orders"), QStringLiteral("Grid")}}, 0, 0},
        {"with parameters", {{QStringLiteral("Do"), QStringLiteral("ActionCollection"), 1, true}}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("OPS_%1").arg(QLatin1String(c.name));
        storeReport(id, QStringLiteral("Operations"), c.tabs);
        open(id);
        // Nothing is expected to happen in the first two cases, so there is no event to wait for.
        // The test has to let the whole delay pass before a count of 0 means anything.
        ASSERT_TRUE(tests::runMainPast(TemplatesViewController::SingleActionDelayMilliseconds + 100));
        harness.flush();
        EXPECT_EQ(screen->writeBacks, c.writeBacks);
        EXPECT_EQ(screen->forms, c.forms);
        if (c.forms) {
            // The form builder is not there yet: it fails, and says so.
            platform::dispatch::runMainUntil([&] { return !harness.alertMessage().isEmpty(); }, 20000);
            EXPECT_EQ(harness.alertMessage(), QStringLiteral("Error receiving data."));
            harness.triggerAlertAction(QStringLiteral("Ok"));
            harness.flush();
        }
    }
}

TEST_F(ReportScreenTest, PullToRefresh_F5AsksTheReportToRefreshOnItsFirstTab)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));
    screen->moveToPage(1);
    harness.flush();

    // F5 does the work of the pull gesture. The screen is on its second page here, yet the
    // navigation asks for T_1: a refresh opens the report anew at its first tab.
    harness.pressKey(Qt::Key_F5);
    harness.flush();
    // The test screen records the navigation instead of carrying it out, so the page is still
    // there below and its refresh control can be checked.
    ASSERT_EQ(screen->navigations.size(), 1u);
    const QVariantMap &navigation = screen->navigations.front();
    EXPECT_EQ(navigation.value(QStringLiteral("openReportID")).toString(), QStringLiteral("SALES"));
    EXPECT_EQ(navigation.value(QStringLiteral("openTemplateID")).toString(), QStringLiteral("T_1"));
    EXPECT_TRUE(navigation.value(QStringLiteral("refresh")).toBool());
    EXPECT_TRUE(navigation.value(QStringLiteral("slicersDict")).toMap().isEmpty());
    EXPECT_FALSE(page(1)->scroll->refreshControl()->isRefreshing()) << "the control stops at once";
    EXPECT_EQ(page(1)->scroll->refreshControl()->title(), QStringLiteral("Refreshing..."));
    EXPECT_EQ(kit::view::tag(page(1)->scroll->refreshControl()), TabContainerViewController::RefreshControlTag);
}

TEST_F(ReportScreenTest, StatusBarTap_ScrollsOnlyThePageOnShow)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));
    // Both pages have their own scroll view, but only page 0 is on show. The tap has to reach that
    // one and leave the scroll position of the hidden page alone.
    screen->didTouchOnStatusBar();
    EXPECT_EQ(page(0)->scrolledToTop, 1);
    EXPECT_EQ(page(1)->scrolledToTop, 0);
}

TEST_F(ReportScreenTest, UnknownReport_NoPagesAndAnEmptyTitle)
{
    open(QStringLiteral("MISSING"));
    EXPECT_FALSE(screen->report());
    EXPECT_TRUE(screen->templatesControllersArray().empty());
    // An empty and a null QString compare equal in Qt, so this accepts either as the title of a
    // report that was not found.
    EXPECT_EQ(screen->navigationItem().title(), QString());
    EXPECT_EQ(screen->getCurrentPage(), 0);
}

TEST_F(ReportScreenTest, ReportBuild_OneTimingRecordPerBuildAndRebuild)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));
    // Counts only records with this event name and this report's id, so timing records of other
    // events or reports do not disturb the number.
    auto builds = [] {
        int count = 0;
        for (const auto &record : ZLCoreData::performanceItemsArray())
            if (record->eventName() == QLatin1String("Report Build") && record->elementID() == QLatin1String("SALES"))
                ++count;
        return count;
    };
    // The record is written some time after the build, so the test waits for it. The condition
    // asks for exactly one: two records from a single build would not pass as success.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return builds() == 1; }, 20000));
    EXPECT_FALSE(screen->isFirstLoad());

    screen->clearUI();
    // Building has cleared this flag, as the check above shows, so it is set again to make the
    // rebuild count as a first load and be timed as well.
    screen->setIsFirstLoad(true);
    screen->setReport(ZLCoreData::reportWithID(QStringLiteral("SALES")));
    screen->buildReportUI();
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return builds() == 2; }, 20000));
}

TEST_F(ReportScreenTest, MainScreen_RefreshesItsMenusOnLoadAndBeforeARebuild)
{
    struct Menus : ZLMainDelegate
    {
        int refreshes = 0;
        void refreshMenues() override { ++refreshes; }
    };
    auto menus = std::make_shared<Menus>();
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    screen = std::make_shared<RecordingReportScreen>();
    screen->setReportID(QStringLiteral("SALES"));
    // The delegate is set before the screen goes into the window. Loading the screen is what
    // triggers the first refresh, and a delegate set later would miss it.
    screen->setDelegate(menus);
    navigation = std::make_shared<kit::NavigationController>(screen);
    harness.setRootViewController(navigation);
    harness.flush();
    EXPECT_EQ(menus->refreshes, 1);
    screen->clearUI();
    EXPECT_EQ(menus->refreshes, 2);
    // The screen must not keep its delegate alive: the test gives up its own reference, and the
    // clearing that follows has to cope with a delegate that is gone.
    menus.reset();
    screen->clearUI(); // the main screen has gone: nothing to tell
}

TEST_F(ReportScreenTest, DismissSelf_EndsTypingThenGoesAnimated_AndRunsItsBlockOnceItHasGone)
{
    storeReport(QStringLiteral("SALES_ORDERS"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    harness.flush();
    screen = std::make_shared<RecordingReportScreen>();
    screen->setReportID(QStringLiteral("SALES_ORDERS"));
    navigation = std::make_shared<kit::NavigationController>(screen);
    // The report is presented by a root controller, since a dismissal needs a presenter to return
    // to. Without animation the screen is up after one flush.
    root->present(navigation, false);
    harness.flush();
    ASSERT_EQ(root->presentedViewController(), navigation.get());
    ASSERT_EQ(screen->templatesControllersArray().size(), 1u);

    // The field belongs to the page's view, which deletes it as its Qt parent. Tapping it gives it
    // the focus, and that brings up the keyboard the dismissal has to put away.
    auto *field = new QLineEdit(page(0)->view());
    field->show();
    harness.tap(field);
    ASSERT_TRUE(kit::keyboard::isVisible());

    int runs = 0;
    bool typingEndedFirst = false;
    bool goneWhenRun = false;
    screen->dissmisSelfWithCompletion([&] {
        ++runs;
        // Read inside the block, at the moment it runs. A check after the wait could not tell
        // whether the screen had gone before or after the block was called.
        goneWhenRun = root->presentedViewController() == nullptr;
    });
    // Taken right after the call, before the main queue runs again, so the keyboard must have gone
    // as part of the call itself and not by way of the screen disappearing.
    typingEndedFirst = !kit::keyboard::isVisible();
    EXPECT_TRUE(typingEndedFirst) << "editing ends before the screen starts to go";
    EXPECT_EQ(runs, 0) << "the block waits for the animated dismissal";
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return runs > 0; }, 10000));
    EXPECT_TRUE(goneWhenRun);
    harness.flush();
    // After a further flush the count is still 1, so the end of the dismissal does not run the
    // block a second time.
    EXPECT_EQ(runs, 1);

    // Without a block it closes all the same.
    root->present(navigation, false);
    harness.flush();
    ASSERT_EQ(root->presentedViewController(), navigation.get());
    // An empty function is a valid argument. It must not be called, and the screen still has to
    // go, which is what the wait below looks for.
    screen->dissmisSelfWithCompletion({});
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return root->presentedViewController() == nullptr; }, 10000));
}
