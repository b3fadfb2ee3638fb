// The report screen's bar items per template, the slicer glyph, the bad-slicer alert and the
// activity center with its history request.

#include "ReportTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include "actions/DetailActionsMenu.h"
#include "templates/lists/grids/DIGridViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TabBarController.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace reporttest;

namespace {

// Drives the report screen through a test harness and reads back what its navigation bar, alerts
// and presented controllers hold. A test first stores a report, then opens it, acts on the screen
// and flushes the harness, because bar items and alerts are read after queued work has run. The
// helpers below fetch the slicer glyph, the symbol font and the slicer button's presence from the
// live screen. The history tests script the server's side through fields of the recording screen,
// which have to be set before the request is sent.
QString slicerGlyph(TemplatesViewController &screen)
{
    // The cast gives null when the custom view is missing or is no push button. The helper then
    // returns an empty string, so a comparison with a glyph fails as an expectation instead of
    // crashing on a null pointer.
    auto *button = qobject_cast<QPushButton *>(screen.slicerBarButtonItem()->customView());
    return button ? button->text() : QString();
}

// Expected glyphs come from the default skin's symbol font, not from literals in the tests, so a
// change of glyph in the skin does not break them.
const ZLSymbolsFont &symbols()
{
    return SkinManager::defaultManager().fonts().ZLSymbols();
}

// Looks for the screen's own slicer item among the right items, wherever it stands. Positions are
// left to the tests, since the number of right items changes with the page.
bool showsSlicerButton(TemplatesViewController &screen)
{
    const auto &items = screen.navigationItem().rightBarButtonItems();
    return std::find(items.begin(), items.end(), screen.slicerBarButtonItem()) != items.end();
}

} // namespace

// Walks three pages of the same report twice, stored without and with slicers. Page 0 shows the
// button both times, page 1 only with slicers, page 2 neither time.
TEST_F(ReportScreenTest, BarItems_SlicerButtonPerTemplateAndSlicers)
{
    struct Case
    {
        const char *name;
        bool withSlicer;
        // One entry for each page the screen builds, indexed by page number. It has to be as long
        // as the page loop, which runs from 0 to 2.
        std::vector<bool> slicerButtonPerPage;
    };
    const Case cases[] = {
        {"report without slicers", false, {true, false, false}},
        {"report with slicers", true, {true, true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag becomes part of the ID, so the two cases store two separate reports and the
        // second does not reuse the first one's templates.
        const QString id = QStringLiteral("BAR_%1").arg(c.withSlicer);
        storeReport(id, QStringLiteral("Sales"),
                    {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                     {QStringLiteral("Gauge"), QStringLiteral("Gauge")},
                     {QStringLiteral("Monthly"), QStringLiteral("Chart")},
                     {QStringLiteral("Customers"), QStringLiteral("ListCollection")}},
                    c.withSlicer);
        open(id);
        // Four templates are stored but three controllers are expected, so a page number need not
        // equal a template's position in the stored list. The assertion also guards the page
        // indexes used in the loop.
        ASSERT_EQ(screen->templatesControllersArray().size(), 3u);
        for (int p = 0; p < 3; ++p) {
            screen->moveToPage(p);
            // The page change has to be worked off before the bar is read; otherwise the items
            // could still be those of the previous page.
            harness.flush();
            ASSERT_EQ(shownPage(), p);
            EXPECT_EQ(showsSlicerButton(*screen), c.slicerButtonPerPage[size_t(p)]) << "page " << p;
            const auto &right = screen->navigationItem().rightBarButtonItems();
            // With the slicer button there are four right items: outer space, menu button, inner
            // space and slicer button. Without it the outer space and the menu button remain,
            // which makes two.
            EXPECT_EQ(right.size(), c.slicerButtonPerPage[size_t(p)] ? 4u : 2u);
            // The count above is an expectation that lets the test run on, so this fatal check is
            // what protects the access to the second item.
            ASSERT_GE(right.size(), 2u);
            EXPECT_EQ(right[1], screen->menuButton());
            const auto &left = screen->navigationItem().leftBarButtonItems();
            ASSERT_EQ(left.size(), 2u);
            // Index 0 on the left is the outer space, so the item that leads back stands at index
            // 1. The system back button stays hidden beside it.
            EXPECT_EQ(left[1], screen->lastReportBarButtonItem());
            EXPECT_TRUE(screen->navigationItem().hidesBackButton());
        }
    }
}

// Compares the declared widths of the spaces with the pixels they lead to, then with the menu
// button of another screen pushed on the same bar.
TEST_F(ReportScreenTest, BarItems_OuterSpacesPutTheMenuButtonWhereTheDetailScreensHaveIt)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}},
                true);
    open(QStringLiteral("SALES"));
    const auto &right = screen->navigationItem().rightBarButtonItems();
    ASSERT_EQ(right.size(), 4u);
    EXPECT_TRUE(right[0]->isSpace());
    // A negative width pulls the neighbouring item towards the edge: the menu ends 11 nearer to it
    // than the bar's margin. The inner space at index 2 has width 0 and adds nothing to the bar's
    // own spacing.
    EXPECT_EQ(right[0]->width(), -11);
    EXPECT_EQ(right[2]->width(), 0);
    const auto &left = screen->navigationItem().leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0]->isSpace());
    EXPECT_EQ(left[0]->width(), -8);

    // On screen: the outermost items their spaces nearer the bar's edges than its margin, the
    // slicer button beside the menu.
    kit::NavigationBar *bar = navigation->navigationBar();
    // The rectangles are copied now, because the detail screen pushed further down replaces these
    // items on the bar and its button is compared with the copy.
    const QRect menu = screen->menuButton()->view()->geometry();
    const QRect slicer = screen->slicerBarButtonItem()->view()->geometry();
    const QRect back = screen->lastReportBarButtonItem()->view()->geometry();
    // QRect::right() is the last column inside the rectangle, one less than its outer edge. A
    // button at x 100 with width 30 has right() 129 and ends at 130, hence the added 1.
    EXPECT_EQ(menu.right() + 1, bar->width() - (kit::NavigationBar::Margin - 11));
    EXPECT_EQ(slicer.right() + 1, menu.left() - kit::NavigationBar::Spacing);
    EXPECT_EQ(back.left(), kit::NavigationBar::Margin - 8);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("report-bar-outer-spaces")));

    // A row detail screen's menu button, on the same bar, stands where the report's stood.
    auto detail = std::make_shared<kit::ViewController>();
    // The handler is empty because the button's place is tested and not its action. The returned
    // item is kept so that its view can be read once the bar has laid it out.
    const kit::Ref<kit::BarButtonItem> detailMenu =
        DetailActionsMenu::placeMenuButton(*detail, QStringLiteral("BTNDetailMenu"), [](kit::ViewController &) {});
    navigation->pushViewController(detail, false);
    harness.flush();
    // The item has a view to measure after the push and the flush, so this is checked before the
    // geometry is read.
    ASSERT_TRUE(detailMenu->view());
    EXPECT_EQ(detailMenu->view()->geometry(), menu);
}

// Sets the glyph directly in both directions first, then lets the screen work it out from a tab's
// filter.
TEST_F(ReportScreenTest, BarItems_MadeOnceAndTheGlyphFollowsTheFilter)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));
    // Two calls have to give the same item. The search in the right items compares with this
    // getter's result and would find nothing if a new item were made on each call.
    EXPECT_EQ(screen->slicerBarButtonItem(), screen->slicerBarButtonItem());
    EXPECT_EQ(screen->slicerBarButtonItem()->accessibilityIdentifier(), QStringLiteral("BTNSlicer"));
    EXPECT_EQ(slicerGlyph(*screen), symbols().filterEmpty());
    screen->setSlicerButtonImage(true);
    EXPECT_EQ(slicerGlyph(*screen), symbols().filterFull());
    screen->setSlicerButtonImage(false);
    EXPECT_EQ(slicerGlyph(*screen), symbols().filterEmpty());

    // The dictionary is empty, yet the full glyph is expected: having a filter dictionary set is
    // what counts, not its entries. The glyph was empty just before, so the change comes from this
    // filter.
    page(0)->setFilterDict(TabContainerViewController::FilterDict{});
    screen->updateNavigationBarItems();
    EXPECT_EQ(slicerGlyph(*screen), symbols().filterFull()) << "a tab filter fills the glyph";
}

// Builds the navigation by hand with a plain root below the report screen, so that the back item
// has a controller to return to.
TEST_F(ReportScreenTest, BarItems_BackItemLeavesTheReportWithAShortBackStack)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    auto root = std::make_shared<kit::ViewController>();
    root->setTitle(QStringLiteral("Reports"));
    navigation = std::make_shared<kit::NavigationController>(root);
    harness.setRootViewController(navigation);
    screen = std::make_shared<RecordingReportScreen>();
    // The report is named before the push, so the screen already knows it when the push brings it
    // on show.
    screen->setReportID(QStringLiteral("SALES"));
    navigation->pushViewController(screen, false);
    harness.flush();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    harness.tap(*screen->lastReportBarButtonItem());
    harness.flush();
    // Two controllers before the tap and one after it: the report screen was popped and the root
    // is left.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ReportScreenTest, BadSlicerValues_PlainTextAlertWithGoBackAndOK)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));

    // An empty list of bad values raises no alert. It is tried first, while no earlier alert could
    // be mistaken for its result.
    screen->alertForBadSlicerValues({});
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);

    struct Case
    {
        QStringList values;
        QString message;
    };
    // Values are joined with a space, a comma and a space, then followed by the fixed ending: one
    // value gives "North not found.", two give both names around " , ". The markup in the second
    // case has to come through unchanged.
    const Case cases[] = {
        {{QStringLiteral("North")}, QStringLiteral("North not found.")},
        {{QStringLiteral("<b>North</b>"), QStringLiteral("South & <i>East</i>")},
         QStringLiteral("<b>North</b> , South & <i>East</i> not found.")},
    };
    for (const Case &c : cases) {
        screen->alertForBadSlicerValues(c.values);
        harness.flush();
        ASSERT_NE(harness.currentAlert(), nullptr);
        EXPECT_EQ(harness.alertTitle(), QString());
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Go back"), QStringLiteral("OK")}));
        // Starts false so that a missing label fails too. The loop finds the label by its text and
        // reads its format; under Qt's automatic format the tags would be rendered and the user
        // would not see the value as it was sent.
        bool shownAsPlainText = false;
        for (QLabel *label : harness.currentAlert()->view()->findChildren<QLabel *>())
            if (label->text() == c.message)
                shownAsPlainText = label->textFormat() == Qt::PlainText;
        EXPECT_TRUE(shownAsPlainText);
        // Closes this alert before the next case, whose checks would otherwise read the old one.
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
}

TEST_F(ReportScreenTest, ActivityCenter_LogFirstThenHistoryInATabBar)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));

    // Without the two screens nothing is presented.
    if (!kit::Storyboard::hasScene(QStringLiteral("Settings"), QStringLiteral("ActionsDispatchViewController"))) {
        // A registration made by another test may still be in place, so this half runs only when
        // the log scene is absent. One controller in the chain means that nothing was presented
        // over the root.
        screen->templateRightMenuDidSelectAction(QStringLiteral("Activity center"));
        harness.flush();
        EXPECT_EQ(harness.presentedChain().size(), 1u);
    }

    for (const char *id : {"ActionsDispatchViewController", "DIGridViewController"})
        kit::Storyboard::registerScene(QStringLiteral("Settings"), {QLatin1String(id), [id] {
                                                                       // This local screen hides the fixture's member of
                                                                       // the same name. The lambda copies a pointer to a
                                                                       // string literal, which stays valid when the scene
                                                                       // is made later.
                                                                       auto screen = std::make_shared<kit::ViewController>();
                                                                       // The scene's ID doubles as its title, which lets
                                                                       // the checks below tell which screen landed in which
                                                                       // tab.
                                                                       screen->setTitle(QLatin1String(id));
                                                                       return screen;
                                                                   }, {}, {}});
    screen->templateRightMenuDidSelectAction(QStringLiteral("Activity center"));
    harness.flush();
    // The last controller of the chain is the topmost one. The cast gives null if something other
    // than a tab bar was presented, and the assertion stops before it is used.
    auto *tabs = dynamic_cast<kit::TabBarController *>(harness.presentedChain().back());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    auto *log = dynamic_cast<kit::NavigationController *>(tabs->viewControllers()[0].get());
    auto *history = dynamic_cast<kit::NavigationController *>(tabs->viewControllers()[1].get());
    ASSERT_TRUE(log && history);
    EXPECT_EQ(log->viewControllers().front()->title(), QStringLiteral("ActionsDispatchViewController"));
    EXPECT_EQ(history->viewControllers().front()->title(), QStringLiteral("DIGridViewController"));
    EXPECT_FALSE(log->navigationBar()->isTranslucent());
    EXPECT_FALSE(tabs->tabBar()->isTranslucent());
}

TEST_F(ReportScreenTest, ActivityHistory_FromDateGregorianWithLatinDigits)
{
    // The time of day is set on purpose: 10:30 must leave no trace in the expected text, which
    // holds the date alone.
    const QDateTime date(QDate(2026, 12, 17), QTime(10, 30));
    const QString expected = QStringLiteral("/Date(2026-12-17)/");
    // Some of these locales go with other digits or another customary calendar; in the Thai one
    // 2026 is written 2569. The body has to read 2026-12-17 under all five.
    for (const char *locale : {"en_US", "ar_SA", "th_TH", "fa_IR", "ja_JP"}) {
        SCOPED_TRACE(locale);
        // A default-constructed QLocale takes the current default, so this keeps the old setting.
        // It is put back right after the call, before the checks, and the following tests do not
        // inherit a foreign locale.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        const QVariantMap body = TemplatesViewController::activityHistoryBody(date);
        QLocale::setDefault(saved);
        EXPECT_EQ(body.keys(), QStringList{QStringLiteral("FromDate")});
        EXPECT_EQ(body.value(QStringLiteral("FromDate")).toString(), expected);
    }
}

TEST_F(ReportScreenTest, ActivityHistory_RepliesEndInTheirAlerts)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    struct Case
    {
        const char *name;
        platform::Error error;
        bool statusSuccess;
        QVariantMap reply;
        bool saved;
        QString title;
        QString message;
    };
    // A transport error shows its own description without a title, and a refused status shows the
    // server's text under "Fail". A message that is a number, here 12, is replaced by the general
    // text. The last case succeeds on the server but fails to save, and gets a title of its own.
    const Case cases[] = {
        {"transport error", platform::Error(QStringLiteral("net"), -1009, QStringLiteral("The Internet connection appears to be offline.")),
         false, {}, false, QString(), QStringLiteral("The Internet connection appears to be offline.")},
        {"server message", {}, false, {{QStringLiteral("Status"), 3}, {QStringLiteral("Msg"), QStringLiteral("<b>No history</b>")}},
         false, QStringLiteral("Fail"), QStringLiteral("<b>No history</b>")},
        {"non-string message", {}, false, {{QStringLiteral("Status"), 3}, {QStringLiteral("Msg"), 12}}, false,
         QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"save failed", {}, true, {{QStringLiteral("Status"), 1}}, false, QStringLiteral("Activity log"),
         QStringLiteral("Activity log is not availible, please try again")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The report is opened again for each case, because the check for exactly one recorded
        // request body counts from a screen that has sent none.
        open(QStringLiteral("SALES"));
        screen->historyError = c.error;
        screen->historyStatusSuccess = c.statusSuccess;
        screen->historyReply = c.reply;
        screen->historySaved = c.saved;
        screen->sendLaunchLogsGrid();
        harness.flush();
        ASSERT_EQ(screen->historyBodies.size(), 1u);
        EXPECT_EQ(harness.alertTitle(), c.title);
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
}

// Runs the successful path with the real grid controller in the second tab, to see which data item
// it receives.
TEST_F(ReportScreenTest, ActivityHistory_StoredHistoryIsHandedToTheGridOfTheCenter)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    Ref<ZLApplication> application = main()->insert<ZLApplication>();
    application->setAppID(QStringLiteral("OPS"));
    // The history item hangs on the selected application. Both objects are saved before the report
    // opens, so the center can find them in the store.
    application->setIsSelected(true);
    Ref<ZLDataItem> history = main()->insert<ZLDataItem>();
    history->setDataItemID(QStringLiteral("History"));
    history->setApplication(application);
    save();
    kit::Storyboard::registerScene(QStringLiteral("Settings"), {QStringLiteral("ActionsDispatchViewController"), [] {
                                                                   return std::make_shared<kit::ViewController>();
                                                               }, {}, {}});
    kit::Storyboard::registerScene(QStringLiteral("Settings"), {QStringLiteral("DIGridViewController"), [] {
                                                                   return std::make_shared<DIGridViewController>();
                                                               }, {}, {}});
    open(QStringLiteral("SALES"));
    screen->historyStatusSuccess = true;
    screen->historyReply = {{QStringLiteral("Status"), 1}};
    // The reply is scripted as saved without carrying any history, so what the grid shows has to
    // come from the item stored above.
    screen->historySaved = true;
    screen->sendLaunchLogsGrid();
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    auto *tabs = dynamic_cast<kit::TabBarController *>(harness.presentedChain().back());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    auto *historyNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers()[1].get());
    ASSERT_NE(historyNavigation, nullptr);
    auto *grid = dynamic_cast<DIGridViewController *>(historyNavigation->viewControllers().front().get());
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->dataItem(), nullptr) << "the grid shows the stored history";
    EXPECT_EQ(grid->dataItem()->dataItemID(), QStringLiteral("History"));
    // The grid already has its item, so a request of its own would fetch the history a second
    // time.
    EXPECT_EQ(grid->historyRequests(), 0) << "and asks the server for nothing";
}

TEST_F(ReportScreenTest, ActivityHistory_RequestWithoutAServerFailsOnALaterTurn)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));
    // Switches the recording screen from its scripted replies to its default calls, so the failure
    // comes from the request itself.
    screen->useDefaultCallSites = true;
    screen->sendLaunchLogsGrid();
    // Deliberately read without a flush. An alert at this point would mean that the failure was
    // reported inside the call that started the request.
    EXPECT_EQ(harness.currentAlert(), nullptr) << "the failure arrives on a later turn";
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QString());
    // The wording belongs to the failed request and is not fixed here; the user just has to be
    // told something.
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
}
