// The activity log against the sample publisher on loopback: the history is asked for once per
// appearance, stored as "History" and shown; refusals end in their alerts, once, and dismissing
// an alert asks nothing more.

#include "tests/server/ServerTestSupport.h"

#include "templates/lists/grids/DIGridViewController.h"
#include "templates/lists/grids/GridsRegistration.h"

#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/SkinFonts.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

namespace {

namespace dispatch = platform::dispatch;
template <class T>
using Ref = platform::store::Ref<T>;

class DIGridServerTest : public servertest::ServerTest
{
protected:
    // Runs once for the suite, so the fonts and the grid pages are registered before a test
    // creates its first controller.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerGridsPages();
    }

    // The base comes first because the application record goes into the store it prepares. The
    // record has to be selected and saved before a grid asks for the history, as the answer is
    // stored under it.
    void SetUp() override
    {
        ServerTest::SetUp();
        setUseGateway(false);
        // The history belongs to the application the user works in.
        Ref<ZLApplication> application = main()->insert<ZLApplication>();
        application->setAppID(QStringLiteral("OPS"));
        application->setIsSelected(true);
        save();
    }

    // Running requests are cancelled before the base takes its parts down, so none of them is
    // answered in the middle of that.
    void TearDown() override
    {
        ServerManager::defaultManager().cancelAllTasks();
        ServerTest::TearDown();
    }

    // Counts journal entries by the end of their path, so other requests to the publisher do not
    // matter. An entry without a path reads as an empty string and is not counted.
    int historyRequests()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(QLatin1String("WriteBackHistory")))
                ++count;
        return count;
    }
};

} // namespace

TEST_F(DIGridServerTest, ActivityLog_AsksOnce_StoresTheHistory_AndShowsIt)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto grid = std::make_shared<DIGridViewController>();
    harness.setRootViewController(std::make_shared<kit::NavigationController>(grid));
    // Waits for either outcome. An alert ends the wait at once and its text is printed below,
    // where waiting for the data alone would use up the full 20 seconds and say nothing about the
    // reason.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return grid->dataItem() || harness.currentAlert(); }, 20000));
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(historyRequests(), 1);
    ASSERT_TRUE(grid->dataItem());
    EXPECT_EQ(grid->dataItem()->dataItemID(), QStringLiteral("History"));
    EXPECT_TRUE(ZLCoreDataImport::dataItemByID(QStringLiteral("History")));
    EXPECT_EQ(grid->showDataFilterForColumnID(), QStringLiteral("C2"));
    ASSERT_TRUE(grid->dataRows().has_value());
    EXPECT_EQ(harness.presentedChain().size(), 1u) << "the wait screen is gone";
}

// The HTTP status is 200 in every case, so the refusal can only be read from the body. The alert
// shows Msg when it is text, with its markup as plain characters. A Msg that is absent or a
// number, or a body without Status, gives the general message.
TEST_F(DIGridServerTest, ActivityLog_RefusalsEndInTheirAlertsOnce)
{
    struct Case
    {
        const char *name;
        QJsonObject fault;
        QString title;
        QString message;
    } cases[] = {
        {"refused with a message",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>No history</b>\"}"}},
         QStringLiteral("Fail"), QStringLiteral("<b>No history</b>")},
        {"refused without a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3}"}},
         QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"a message that is no text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":7}"}},
         QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
        {"no status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Data\":{}}"}},
         QStringLiteral("Fail"), QStringLiteral("Error receiving data,\nPlease try again.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("purpose"), 7);
        ASSERT_TRUE(publisher.injectFault(fault));
        // Starts the count afresh for each case. Without it the second case would find the first
        // one's request in the journal and the check for exactly one would fail.
        publisher.clearRecordedRequests();
        kit::test::Harness harness(kit::DeviceProfile::phone());
        auto grid = std::make_shared<DIGridViewController>();
        harness.setRootViewController(std::make_shared<kit::NavigationController>(grid));
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(harness.alertTitle(), c.title);
        EXPECT_EQ(harness.alertMessage(), c.message);
        harness.triggerAlertAction(QStringLiteral("OK"));
        // Gives a second alert or request time to turn up. Checked straight after the tap, the
        // lines below could pass before it had happened.
        dispatch::runMainFor(200);
        harness.flush();
        EXPECT_EQ(harness.currentAlert(), nullptr) << "one answer only";
        EXPECT_EQ(historyRequests(), 1) << "dismissing the alert asks nothing";
        EXPECT_EQ(grid->dataItem(), nullptr);
        // Looks in the store as well as in the grid, since a refused answer must not leave a
        // record behind either.
        EXPECT_FALSE(ZLCoreDataImport::dataItemByID(QStringLiteral("History")));
    }
}

// The grid stands in a navigation controller presented over a plain root, so the presented chain
// has two entries when the wait screen is down. This way of showing it gives the bar its Done and
// Refresh buttons.
TEST_F(DIGridServerTest, ActivityLog_PresentedAlone_RefreshAsksAgain_DoneClosesIt)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    harness.flush();
    auto grid = std::make_shared<DIGridViewController>();
    auto navigation = std::make_shared<kit::NavigationController>(grid);
    root->present(navigation, false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return grid->dataItem() || harness.currentAlert(); }, 20000));
    harness.flush();
    ASSERT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(historyRequests(), 1);

    kit::Ref<kit::BarButtonItem> done = grid->navigationItem().leftBarButtonItem();
    kit::Ref<kit::BarButtonItem> refresh = grid->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(done);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(done->title(), QStringLiteral("Done"));
    EXPECT_EQ(refresh->title(), QStringLiteral("Refresh"));
    EXPECT_TRUE(grid->title().isNull()) << "the activity log keeps no title of its own";

    refresh->trigger();
    // Both conditions are needed: the request is sent while the wait screen is still up, and the
    // chain is back at 2 only when that screen has gone.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return historyRequests() == 2 && harness.presentedChain().size() == 2u; }, 20000));
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(historyRequests(), 2) << "one refresh, one request";
    ASSERT_TRUE(grid->dataItem());
    EXPECT_EQ(grid->dataItem()->dataItemID(), QStringLiteral("History"));

    done->trigger();
    // Done has to dismiss the whole presented navigation controller, after which the root presents
    // nothing.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return root->presentedViewController() == nullptr; }, 20000));
    EXPECT_EQ(historyRequests(), 2);
}

TEST_F(DIGridServerTest, RawDataView_KeepsItsBackButton_AndAsksNothing)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto first = std::make_shared<kit::ViewController>();
    auto navigation = std::make_shared<kit::NavigationController>(first);
    harness.setRootViewController(navigation);
    harness.flush();
    auto grid = std::make_shared<DIGridViewController>();
    // The title is set before the push, so the grid has it when it first appears. The activity log
    // tests leave it unset, and those grids do send a request.
    grid->setTitle(QStringLiteral(" "));
    navigation->pushViewController(grid, false);
    // A request would need a moment to reach the publisher, so a count taken at once would prove
    // little.
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_FALSE(grid->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(grid->navigationItem().rightBarButtonItem());
    EXPECT_EQ(historyRequests(), 0);
}
