/*
 * Each test starts signed in against a running sample publisher with its catalogue already stored,
 * and then drives report openings from the shell down to the recorded requests. SetUp resets the
 * shared flow and managers, installs recording hooks, signs in, loads the catalogue and empties
 * the publisher's record. A test then calls showMainScreen, open and settle in that order, and
 * compares the outcome with the hooks' records and with the requests read back as purposes. The
 * flow and the shell services are process-wide objects, so TearDown resets them again before the
 * next test.
 */
#pragma once

// The main screen of the publisher's sample user, signed in through the gateway and holding the
// catalogue the publisher serves, in a navigation controller in the kit harness; report
// openings go through the shell's hooks to the opening flow and to the sample publisher.

#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreIdle.h"

#include "import/ZLCoreDataImport.h"
#include "opening/OpeningRegistration.h"
#include "opening/ReportOpeningFlow.h"
#include "report/TemplatesViewController.h"
#include "shell/MainReportsMenuViewController.h"
#include "shell/MainScreenViewController.h"
#include "shell/PushNotifHandler.h"
#include "shell/ShellRegistration.h"
#include "shell/ShellServices.h"
#include "shell/ZLQuickActionsManager.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/UiRegistration.h"
#include "ui/ZLEmptyStateView.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/CoreData/ZLTemplate.h"
#include "platform/kit/Label.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"
#include "platform/push/DeviceToken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <vector>

namespace openingtest {

namespace dispatch = platform::dispatch;
using platform::store::Ref;

class OpeningTest : public servertest::ServerTest
{
protected:
    // The profile comes from a static function because the harness is built before the constructor
    // body runs.
    OpeningTest() : harness(tabletWithForceTouch()) {}

    // Shortcuts exist only on devices with force touch.
    static kit::DeviceProfile tabletWithForceTouch()
    {
        kit::DeviceProfile profile = kit::DeviceProfile::tablet();
        profile.forceTouchCapability = kit::ForceTouchCapability::Available;
        return profile;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // The registrations are process-wide while the fixture is built anew for each test, so a
        // static flag lets the first test do them and later ones skip them.
        static bool registered = false;
        if (!registered) {
            registered = true;
            SkinFonts::registerFonts();
            registerUiInterfaceFiles();
            registerShellInterfaceFiles();
            // The template kinds' bodies, as the start-up registers them.
            ZLCoreDataImport::registerGridTemplateImports();
        }
        PushNotifHandler::resetForTesting();
        ZLQuickActionsManager::defaultManager().resetForTesting();
        platform::push::DeviceToken::setToken(QByteArray::fromHex("a1b2c3d4e5f60718"));
        // The flow is reset before registration and hooks, so a test runs with what is installed
        // here and not with what an earlier test left.
        ReportOpeningFlow::shared().reset();
        registerReportOpening();
        ReportOpeningFlow::Hooks &hooks = ReportOpeningFlow::shared().hooks();
        hooks.progressWitness = [this](float progress) { progress_.push_back(progress); };
        // Stands in for the parameter screen: the report's ID is noted and nothing is presented,
        // so a test checks the list instead of a screen.
        hooks.presentParameterScreen = [this](const Ref<ZLReport> &report, MainScreenViewController *) {
            parameterScreens << report->reportID();
        };
        signIn();
        loadCatalogue();
        // Sign-in and catalogue loading send requests of their own; clearing them here leaves a
        // test to count just what it caused.
        publisher.clearRecordedRequests();
    }

    void TearDown() override
    {
        // Tasks are cancelled while the publisher still holds its replies; releasing the replies
        // first could let one run its completion during the teardown.
        ServerManager::defaultManager().cancelAllTasks();
        publisher.releaseHeld();
        harness.flush();
        // An empty root makes the harness let go of the navigation controller. The fixture's own
        // references go after the flush, since either one would keep the main screen alive.
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        mainScreen.reset();
        ReportOpeningFlow::shared().reset();
        ShellServices::shared().reset();
        // Performance records are written on the background queue after each reply.
        tests::runMainUntilStoreIdle();
        platform::push::DeviceToken::resetSource();
        ServerTest::TearDown();
    }

    void signIn()
    {
        // The client's credentials and the gateway switch are set before authentication, which is
        // the step that uses them.
        storeClient(publisher.tokenUrl().toString(), servertest::kClientID, servertest::kClientSecret);
        setUseGateway(true);
        bool registered = false;
        ZLCoreData::setUserWithUsername(servertest::kDemoUser, QString(), [&](bool) { registered = true; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return registered; }, 20000));
        // An empty error means success, so it cannot show whether the reply has come; the counter
        // does, and the error is read after it.
        int answers = 0;
        platform::Error error;
        ServerManager::defaultManager().authenticateGatewayUsername(servertest::kDemoUser, servertest::kDemoPassword,
                                                                    [&](const platform::Error &e) {
                                                                        error = e;
                                                                        ++answers;
                                                                    });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answers > 0; }, 20000));
        ASSERT_FALSE(error) << error.localizedDescription().toStdString();
    }

    void loadCatalogue()
    {
        int answers = 0;
        // Stays false both when no answer comes and when the catalogue was not refreshed; the
        // counter tells the two apart.
        bool stored = false;
        ReportOpeningFlow::shared().applicationRequestCompletion([&](bool refreshed) {
            stored = refreshed;
            ++answers;
        });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answers > 0; }, 20000));
        ASSERT_TRUE(stored);
    }

    // No report opens by itself on the first appearance.
    static void clearDefaultReports()
    {
        for (const QString &app : {QStringLiteral("SALES"), QStringLiteral("OPS")})
            for (const Ref<ZLReport> &report : ZLCoreData::allReportsForAppID(app).value_or(QList<Ref<ZLReport>>())) {
                report->setIsDefault(false);
                report->setIsSelected(false);
            }
        platform::Error error;
        ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    }

    // Pass false to keep the default flags the catalogue brought. The flags are cleared and saved
    // before the screen is created, so its first appearance already finds them off.
    void showMainScreen(bool withoutDefaultReport = true)
    {
        if (withoutDefaultReport)
            clearDefaultReports();
        mainScreen = std::make_shared<MainScreenViewController>();
        navigation = std::make_shared<kit::NavigationController>(mainScreen);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    // Needs showMainScreen first, as the main screen is null until then.
    kit::Ref<ZLActivityIndicatorViewController> wait() const { return mainScreen->indicationViewController(); }
    // An indicator that exists but is not presented counts as down.
    bool waitIsUp() const { return wait() && wait()->presentingViewController() != nullptr; }

    struct Outcome
    {
        // A count rather than a flag, so a test can tell one answer from two; opened keeps the
        // latest.
        int calls = 0;
        bool opened = false;
    };

    std::shared_ptr<Outcome> open(const QString &reportID)
    {
        // The callback shares ownership, so an answer that arrives after the caller has dropped
        // the outcome still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        EXPECT_TRUE(report) << reportID.toStdString();
        ShellServices::shared().callOpenReport(report, [outcome](bool opened) {
            ++outcome->calls;
            outcome->opened = opened;
            EXPECT_TRUE(dispatch::Queue::main()->isCurrent());
        });
        return outcome;
    }

    // Waits for the outcome, then a little longer so that a second answer or a late alert shows.
    void settle(const std::shared_ptr<Outcome> &outcome, int timeoutMs = 20000)
    {
        // Flushing inside the condition keeps the interface moving while the wait runs; an opening
        // that depends on a screen change could otherwise stall until the timeout.
        EXPECT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return outcome->calls > 0; }, timeoutMs));
        dispatch::runMainFor(200);
        harness.flush();
    }

    // The report screen on top of the main screen's stack, if any.
    TemplatesViewController *reportScreen() const
    {
        // Null before showMainScreen, and also when the top screen is of another type.
        return navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
    }

    static QString pathOf(int purpose)
    {
        // Leading slashes are dropped so both sides compare alike: "/Application" becomes
        // "Application".
        QString path = QUrl(ServerManager::defaultManager().urlForPurpose(ServerPurpose(purpose))).path();
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        return path;
    }
    static int purposeOfPath(QString path)
    {
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        // Reverses pathOf by trying purposes 0 to 20. The lowest match wins if two share a path,
        // and -1 means none matched.
        for (int purpose = 0; purpose <= 20; ++purpose)
            if (pathOf(purpose) == path)
                return purpose;
        return -1;
    }

    // The bodies of a purpose's requests the publisher answered, in order.
    QList<QJsonObject> requestsOf(int purpose)
    {
        QList<QJsonObject> found;
        for (const QJsonValue &entry : journal()) {
            const QJsonObject object = entry.toObject();
            // A request without a JSON body still adds an empty object, so the list's size is the
            // number of requests for that purpose.
            if (purposeOfPath(object.value(QLatin1String("path")).toString()) == purpose)
                found << object.value(QLatin1String("json")).toObject();
        }
        return found;
    }
    // The purposes of the requests the publisher answered, HEAD probes left out.
    QList<int> purposes()
    {
        QList<int> seen;
        for (const QJsonValue &entry : journal()) {
            const QJsonObject object = entry.toObject();
            if (object.value(QLatin1String("method")).toString() != QLatin1String("HEAD"))
                seen << purposeOfPath(object.value(QLatin1String("path")).toString());
        }
        return seen;
    }

    // Declared first and therefore destroyed last, after the screens that were shown in it.
    kit::test::Harness harness;
    std::shared_ptr<MainScreenViewController> mainScreen;
    kit::Ref<kit::NavigationController> navigation;
    std::vector<float> progress_;
    QStringList parameterScreens;
};

} // namespace openingtest
