/*
 * Runs the permission requests, the settings page, local notifications, status bar and sounds
 * against the platform layer's shared state. A ZLService request whose status is decided answers
 * before it returns; an undetermined one normally asks first, through a policy, a prompt callback
 * or an alert in the harness, and answers on a later turn of the main loop. Tests therefore keep
 * the loop running until the answer arrives. Because stored statuses, handlers and opened
 * addresses outlive a single test, the fixture resets them before and after each one, and loops
 * over several cases call SetUp() again.
 */
#include "Model/Face/ZLAppSettingsViewController.h"
#include "tests/support/TestEnvironment.h"
#include "Model/ZLLocationHandler.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Switch.h"
#include "platform/kit/test/Harness.h"
#include "platform/notify/Notify.h"
#include "platform/privacy/Privacy.h"

#include "FaceTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace platform::privacy;
using platform::dispatch::runMainUntil;

namespace {

class ServiceTest : public ::testing::Test
{
protected:
    // Also called by TearDown() and from inside test loops, so it must stay repeatable at any
    // point of a test.
    void SetUp() override
    {
        // With the file gone, the resources count as undetermined again, which the tests that
        // expect a question rely on.
        QFile::remove(QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Privacy.json")));
        // With no prompt set, the policy gives the answer, and Allow is the starting value for
        // tests that do not choose one.
        Privacy::setPrompt({});
        Privacy::setPolicy(Policy::Allow);
        platform::notify::LocalNotificationCenter::shared().clear();
        platform::notify::LocalNotificationCenter::shared().setReceiver({});
        platform::notify::SystemSounds::clearPlayed();
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
    }
    void TearDown() override
    {
        // Prompts and receivers set by the tests capture local variables by reference. Those are
        // gone once the test body ends, so the callbacks are dropped here before a later event can
        // reach them.
        SetUp();
        kit::Application::shared().removeSchemeHandler(QStringLiteral("app-settings"));
    }

    using Request = std::function<void(std::function<void(bool)>)>;
    // Gives the three ZLService requests one shape, so the same checks can loop over them. The
    // name and resource serve the failure messages and the status lookups.
    struct Operation
    {
        const char *name;
        Resource resource;
        Request request;
    };
    // Location is not among them because its request goes through ZLLocationHandler, whose
    // callback carries no result.
    static std::vector<Operation> operations()
    {
        return {
            {"camera", Resource::Camera, [](auto done) { ZLService::authorizeMediaType(MediaTypeVideo, std::move(done)); }},
            {"photos", Resource::PhotoLibrary, [](auto done) { ZLService::authorizePhotoLibrary(std::move(done)); }},
            {"contacts", Resource::Contacts, [](auto done) { ZLService::authorizeAddressBook(std::move(done)); }},
        };
    }
};

TEST_F(ServiceTest, AKnownStatusAnswersAtOnceBeforeTheCallReturns)
{
    struct Case
    {
        // Held as a plain number and cast when stored, so that 7 can be tried too. Of the four
        // values used, only 3 grants.
        int status;
        bool expected;
    };
    for (const Operation &operation : operations())
        for (const Case &c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{7, false}}) {
            ASSERT_TRUE(Privacy::setAuthorizationStatus(operation.resource, AuthorizationStatus(c.status)));
            std::vector<bool> answers;
            operation.request([&](bool granted) { answers.push_back(granted); });
            // The main loop has not run since the request, so an answer found here was given
            // inside the call.
            EXPECT_EQ(answers, std::vector<bool>{c.expected}) << operation.name << " status " << c.status;
            // Gives a second, late answer the chance to arrive; the count must still be one.
            platform::dispatch::runMainFor(10);
            EXPECT_EQ(answers.size(), 1u) << operation.name;
        }
}

TEST_F(ServiceTest, AnUndeterminedStatusAsksAndAnswersLaterOnTheMainQueue)
{
    for (Policy policy : {Policy::Allow, Policy::Deny})
        for (const Operation &operation : operations()) {
            // The Allow pass leaves its resources decided. Without this reset the Deny pass would
            // be answered at once and fail the check that nothing has been answered yet.
            SetUp();
            // Must come after SetUp(), which puts the policy back to Allow.
            Privacy::setPolicy(policy);
            std::vector<bool> answers;
            operation.request([&](bool granted) { answers.push_back(granted); });
            EXPECT_TRUE(answers.empty()) << operation.name << ": answered before the question";
            ASSERT_TRUE(runMainUntil([&] { return !answers.empty(); })) << operation.name;
            platform::dispatch::runMainFor(10);
            EXPECT_EQ(answers, std::vector<bool>{policy == Policy::Allow}) << operation.name;
            // The answer is also stored, so it decides later requests and not just this one.
            EXPECT_EQ(Privacy::authorizationStatus(operation.resource),
                      policy == Policy::Allow ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);
        }
}

TEST_F(ServiceTest, ContactsPermission_EachStatusWithTheAddressBookMadeOrNot)
{
    const QString folder = QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Contacts"));
    // A file where the contacts folder belongs: the address book cannot be made.
    const auto blockTheFolder = [&](bool block) {
        // The previous case may have left either a directory or a plain file at this path, and
        // each call removes only its own kind.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        if (block) {
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    };
    struct Case
    {
        int status;
        bool bookMade;
        // True only when the status is undetermined and the book can be made.
        bool asks;
        bool expected;
    };
    // Status 0 without a book answers false with no question. Once the status is decided the book
    // makes no difference: 3 answers true and 1, 2 and 7 answer false, with or without it.
    const Case cases[] = {
        {0, true, true, true},    {0, false, false, false}, {1, true, false, false}, {1, false, false, false},
        {2, true, false, false},  {2, false, false, false}, {3, true, false, true},  {3, false, false, true},
        {7, true, false, false},  {7, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << (c.bookMade ? ", book made" : ", no book"));
        // An unblocked path is left empty, not filled with a directory, so the directory checked
        // at the end has to be made during the case.
        blockTheFolder(!c.bookMade);
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Contacts, AuthorizationStatus(c.status)));
        int questions = 0;
        // Says yes on the spot and counts its calls, so {0, true} must show one question and the
        // other cases none. It replaces the prompt of the previous case, whose counter has gone
        // out of scope.
        Privacy::setPrompt([&](Resource resource, Privacy::Answer answer) {
            EXPECT_EQ(resource, Resource::Contacts);
            ++questions;
            answer(true);
        });
        std::vector<bool> answers;
        ZLService::authorizeAddressBook([&](bool granted) { answers.push_back(granted); });
        // When a question is due, the answer must not come inside the call, even though the prompt
        // agrees immediately. Otherwise the answer must already be there.
        if (c.asks) {
            EXPECT_TRUE(answers.empty()) << "answered before the question";
            ASSERT_TRUE(runMainUntil([&] { return !answers.empty(); }));
        } else {
            EXPECT_EQ(answers.size(), 1u) << "not answered at once";
        }
        platform::dispatch::runMainFor(10);
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_EQ(questions, c.asks ? 1 : 0);
        // The directory is expected even for a refused status such as 1 with a book, so making it
        // does not depend on the permission.
        EXPECT_EQ(QFileInfo(folder).isDir(), c.bookMade);
        // An answered question moves the status to authorized. Without a book nobody was asked, so
        // the status stays undetermined and the question remains open for a later request.
        if (c.status == 0) {
            EXPECT_EQ(Privacy::authorizationStatus(Resource::Contacts),
                      c.asks ? AuthorizationStatus::Authorized : AuthorizationStatus::NotDetermined);
        }
    }
    // The last case leaves a plain file in place of the folder, which would keep a later test from
    // making its address book.
    blockTheFolder(false);
}

TEST_F(ServiceTest, OtherMediaTypesHaveNoDeviceToAllow)
{
    // With the camera allowed, a refusal can only come from the media type.
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    // Left empty until the callback runs; an empty optional does not equal false, so a request
    // that never answers fails the check too.
    std::optional<bool> answer;
    ZLService::authorizeMediaType(QStringLiteral("soun"), [&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, false);
}

TEST_F(ServiceTest, TheKitAsksTheUserWhoseAnswerIsPassedOn)
{
    kit::test::Harness harness;
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    ZLAppSettingsViewController::install();
    for (const char *button : {"OK", "Don't Allow"}) {
        SetUp();
        // Repeated in every pass because SetUp() has just cleared the prompt and the scheme
        // handlers.
        ZLAppSettingsViewController::install();
        std::optional<bool> answer;
        ZLService::authorizeMediaType(MediaTypeVideo, [&](bool granted) { answer = granted; });
        ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
        // Lets the presentation settle before the buttons are read and pressed.
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Don't Allow"), QStringLiteral("OK")}));
        // Showing the question must not count as an answer.
        EXPECT_FALSE(answer.has_value());
        ASSERT_TRUE(harness.triggerAlertAction(QString::fromLatin1(button)));
        ASSERT_TRUE(runMainUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(*answer, QLatin1String(button) == QLatin1String("OK")) << button;
    }
}

// The platform's question stays until it is answered: one taken away without a tap (it went
// with the screen it was shown on) comes back, and only its answer is kept.
TEST_F(ServiceTest, AQuestionTakenAwayUnanswered_ComesBackUntilItIsAnswered)
{
    kit::test::Harness harness;
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    ZLAppSettingsViewController::install();
    std::vector<bool> answers;
    ZLService::authorizePhotoLibrary([&](bool granted) { answers.push_back(granted); });
    ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
    ASSERT_TRUE(harness.flush());
    // Takes the alert down through the controller under it, so neither of its buttons is
    // triggered.
    root->dismiss(false);
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.currentAlert(), nullptr);
    // Nothing is requested again here: the pending request has to bring its question back by
    // itself.
    ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
    ASSERT_TRUE(harness.flush());
    // The lost alert must not be taken for a refusal: no answer was passed on and the status is
    // still undetermined.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Privacy::authorizationStatus(Resource::PhotoLibrary), AuthorizationStatus::NotDetermined);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    ASSERT_TRUE(runMainUntil([&] { return !answers.empty(); }));
    ASSERT_TRUE(harness.flush());
    // Runs the loop on for a while, so that a repeat still waiting to appear would be seen, and a
    // second answer would be counted.
    platform::dispatch::runMainFor(700);
    EXPECT_EQ(harness.currentAlert(), nullptr) << "an answered question came back";
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Privacy::authorizationStatus(Resource::PhotoLibrary), AuthorizationStatus::Authorized);
}

TEST_F(ServiceTest, LocationAndPhotos_TheQuestionIsAskedOnceAndItsAnswerKept)
{
    kit::test::Harness harness;
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    using Done = std::function<void(bool granted)>;
    struct Permission
    {
        const char *name;
        Resource resource;
        std::function<void(Done)> request;
    };
    // The location callback says only that asking is over, so its wrapper reads hasPerrmition() at
    // that moment to yield the same flag that photos pass directly. The inner lambda holds its own
    // copy of done, because it can run after the outer one has returned.
    const Permission permissions[] = {
        {"location", Resource::Location,
         [](Done done) { ZLLocationHandler::askForPermissionIfUndetermined([done] { done(ZLLocationHandler::hasPerrmition()); }); }},
        {"photos", Resource::PhotoLibrary, [](Done done) { ZLService::authorizePhotoLibrary(std::move(done)); }},
    };
    struct Answer
    {
        const char *name;
        const char *button; // none: already decided, nothing is asked
        // Stored before the request; together with the button it decides whether an alert is
        // expected.
        AuthorizationStatus before;
        bool granted;
        AuthorizationStatus kept;
    };
    // In "don't allow" the tap turns an undetermined status into Denied and the request reports
    // false. In "already refused" the same false and Denied come out without an alert.
    const Answer answers[] = {
        {"allow", "OK", AuthorizationStatus::NotDetermined, true, AuthorizationStatus::Authorized},
        {"don't allow", "Don't Allow", AuthorizationStatus::NotDetermined, false, AuthorizationStatus::Denied},
        {"already allowed", nullptr, AuthorizationStatus::Authorized, true, AuthorizationStatus::Authorized},
        {"already refused", nullptr, AuthorizationStatus::Denied, false, AuthorizationStatus::Denied},
    };
    for (const Permission &p : permissions) {
        for (const Answer &a : answers) {
            SCOPED_TRACE(testing::Message() << p.name << ", " << a.name);
            SetUp();
            ZLAppSettingsViewController::install();
            // Has to follow SetUp(), which would wipe the stored status again.
            ASSERT_TRUE(Privacy::setAuthorizationStatus(p.resource, a.before));
            std::optional<bool> answer;
            p.request([&](bool granted) { answer = granted; });
            // Without a button there is no alert to wait for, and waiting for one would fail the
            // case.
            if (a.button) {
                ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
                ASSERT_TRUE(harness.flush());
                EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Don't Allow"), QStringLiteral("OK")}));
                EXPECT_FALSE(answer.has_value()) << "answered before the user";
                ASSERT_TRUE(harness.triggerAlertAction(QString::fromLatin1(a.button)));
            }
            // Waits in both kinds of case, so it does not matter whether a decided status answers
            // at once or on a later turn.
            ASSERT_TRUE(runMainUntil([&] { return answer.has_value(); }));
            ASSERT_TRUE(harness.flush());
            EXPECT_EQ(harness.currentAlert(), nullptr);
            EXPECT_EQ(*answer, a.granted);
            EXPECT_EQ(Privacy::authorizationStatus(p.resource), a.kept);

            // A later request follows the kept answer without asking.
            std::optional<bool> later;
            p.request([&](bool granted) { later = granted; });
            ASSERT_TRUE(runMainUntil([&] { return later.has_value(); }));
            ASSERT_TRUE(harness.flush());
            EXPECT_EQ(harness.currentAlert(), nullptr) << "asked twice";
            EXPECT_EQ(*later, a.granted);
        }
    }
}

TEST_F(ServiceTest, PermissionAlertOffersTheSettingsWhoseSwitchesFlipTheStatus)
{
    kit::test::Harness harness;
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    ZLAppSettingsViewController::install();

    // The last argument decides whether the settings button is offered: with false only Close
    // remains, and null strings give an empty title and message.
    auto closeOnly = ZLService::alertWithTitle(QString(), QString(), false);
    ASSERT_EQ(closeOnly->actions().size(), 1u);
    EXPECT_EQ(closeOnly->actions()[0]->title(), QStringLiteral("Close"));
    EXPECT_EQ(closeOnly->preferredStyle(), kit::AlertController::Style::Alert);
    EXPECT_TRUE(closeOnly->title().isEmpty());
    EXPECT_TRUE(closeOnly->message().isEmpty());

    // The camera was refused; nothing else was ever asked for.
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Denied));
    const QString body = QStringLiteral("Zenlark has no access to the camera. You can enable access in Privacy Settings.");
    auto alert = ZLService::alertWithTitle(QString(), body, true);
    root->present(alert, true);
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Open Settings"), QStringLiteral("Close")}));
    EXPECT_EQ(harness.alertMessage(), body);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Open Settings")));
    // The address is opened on a later turn, not inside the button's action, so it has to be
    // waited for.
    ASSERT_TRUE(runMainUntil([&] { return !kit::Application::shared().openedURLs().isEmpty(); }));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(kit::Application::shared().openedURLs().value(0), QUrl(QStringLiteral("app-settings:")));
    EXPECT_EQ(harness.currentAlert(), nullptr);
    ASSERT_NE(harness.topNavigationController(), nullptr);
    // The cast gives null when another kind of page is on top, which the next check reports.
    auto *page = dynamic_cast<ZLAppSettingsViewController *>(harness.topNavigationController()->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("app-settings")));
    // These three are still undetermined, so the page has no row for them and the lookup returns
    // null.
    for (const Resource never : {Resource::PhotoLibrary, Resource::Contacts, Resource::Location})
        EXPECT_EQ(page->switchFor(never), nullptr) << "a row only for what the app asked for";

    kit::Switch *camera = page->switchFor(Resource::Camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->isOn());
    // Each tap writes the stored status straight away: Denied becomes Authorized, and the second
    // tap makes it Denied again.
    ASSERT_TRUE(harness.tap(camera));
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Camera), AuthorizationStatus::Authorized);
    ASSERT_TRUE(harness.tap(camera));
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Camera), AuthorizationStatus::Denied);
    std::optional<bool> answer;
    // The camera ends switched off, so the request is refused before it returns; no loop runs
    // between the call and the check.
    ZLService::authorizeMediaType(MediaTypeVideo, [&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, false);
}

// After "Don't Allow" the user goes to the system's privacy settings, as the denied message says
// (Ctrl+, from anywhere in the app), turns the location on there, and the next request follows.
TEST_F(ServiceTest, PrivacySettings_ReachedByTheKey_ShowWhatWasAsked_AndTheNextRequestFollowsTheChange)
{
    kit::test::Harness harness;
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    ZLAppSettingsViewController::install();
    std::optional<bool> first;
    // The callback only reports that asking is over, so the result is read separately inside it.
    ZLLocationHandler::askForPermissionIfUndetermined([&] { first = ZLLocationHandler::hasPerrmition(); });
    ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
    ASSERT_TRUE(harness.flush());
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Don't Allow")));
    ASSERT_TRUE(runMainUntil([&] { return first.has_value(); }));
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(*first);

    harness.pressKey(Qt::Key_Comma, Qt::ControlModifier);
    // The condition flushes the harness itself, so every check also moves the presentation forward
    // until a navigation controller is on top.
    ASSERT_TRUE(runMainUntil([&] { harness.flush(20); return harness.topNavigationController() != nullptr; }));
    auto *page = dynamic_cast<ZLAppSettingsViewController *>(harness.topNavigationController()->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Privacy"));
    // The key again does not stack a second page.
    harness.pressKey(Qt::Key_Comma, Qt::ControlModifier);
    // Comparing pointers shows that the very same page is still on top, not merely one of the same
    // kind.
    EXPECT_EQ(harness.topNavigationController()->topViewController(), page);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("privacy-settings-location-denied")));
    // Only the location was asked for in this test, so the other three have no row.
    for (const Resource never : {Resource::Camera, Resource::PhotoLibrary, Resource::Contacts})
        EXPECT_EQ(page->switchFor(never), nullptr);
    kit::Switch *location = page->switchFor(Resource::Location);
    ASSERT_NE(location, nullptr);
    EXPECT_FALSE(location->isOn()) << "the answer given";
    // Turns the refusal stored by the alert into a permission, which the request at the end
    // depends on.
    ASSERT_TRUE(harness.tap(location));
    EXPECT_TRUE(location->isOn());
    const kit::Ref<kit::BarButtonItem> done = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(done);
    // Closes the page, which may be destroyed along with its switches, so the raw pointers to them
    // must not be used after this.
    done->trigger();
    ASSERT_TRUE(runMainUntil([&] { harness.flush(20); return harness.topNavigationController() == nullptr; }));

    std::optional<bool> next;
    ZLLocationHandler::askForPermissionIfUndetermined([&] { next = ZLLocationHandler::hasPerrmition(); });
    ASSERT_TRUE(runMainUntil([&] { return next.has_value(); }));
    ASSERT_TRUE(harness.flush());
    // The status was decided on the page, so the request follows it without an alert.
    EXPECT_EQ(harness.currentAlert(), nullptr) << "nothing is asked again";
    EXPECT_TRUE(*next);
}

// The key is not the only way: a right click on the window shows its menu, which names the page
// and its key, and choosing the entry opens the page as the key does.
TEST_F(ServiceTest, PrivacySettings_ReachedFromTheWindowsMenu)
{
    kit::test::Harness harness;
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    ZLAppSettingsViewController::install();
    QWidget *window = kit::Screen::main().widget();
    // Under this policy Qt builds the context menu from the window's own actions, which is how the
    // entry gets into it.
    ASSERT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);

    // The menu runs its own loop while it is up: it is read and chosen from inside that loop.
    QStringList shown;
    // A timer with interval 0 fires whenever the running loop is idle, including the menu's own
    // loop, where the code after sendEvent() cannot run yet.
    auto *chooser = new QTimer(window);
    chooser->setInterval(0);
    QObject::connect(chooser, &QTimer::timeout, chooser, [&shown, chooser] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The menu is not up yet, so the next tick tries again.
        if (!menu)
            return;
        // Stopped before anything else, so that a loop run by closing the menu or opening the page
        // cannot enter this handler a second time.
        chooser->stop();
        for (QAction *action : menu->actions())
            shown << action->text();
        QAction *entry = ZLAppSettingsViewController::windowMenuEntry();
        // The menu goes first, so the page does not open beneath an active popup. The entry is
        // then triggered directly, since closing the menu chooses nothing.
        menu->close();
        if (entry)
            entry->trigger();
        // The timer is still emitting its signal here, so it is deleted later, not on the spot.
        chooser->deleteLater();
    });
    chooser->start();
    const QPoint inside = window->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, window->mapToGlobal(inside));
    // Delivered synchronously: the call returns once the menu has closed, so the list of texts is
    // complete at the next line. The event stays on the stack because sendEvent() does not take
    // ownership.
    QApplication::sendEvent(window, &rightClick);
    // In a menu text the tab separates the label from the shortcut shown beside it.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Privacy Settings\tCtrl+,")});
    ASSERT_TRUE(runMainUntil([&] { harness.flush(20); return harness.topNavigationController() != nullptr; }));
    auto *page = dynamic_cast<ZLAppSettingsViewController *>(harness.topNavigationController()->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Privacy"));
    // Chosen again while the page is up, it does not stack a second one.
    ZLAppSettingsViewController::windowMenuEntry()->trigger();
    // Gives a second page the time to appear before the top one is compared.
    harness.flush(20);
    EXPECT_EQ(harness.topNavigationController()->topViewController(), page);
    page->dismiss(false);
    ASSERT_TRUE(runMainUntil([&] { harness.flush(20); return harness.topNavigationController() == nullptr; }));
}

TEST_F(ServiceTest, OpenAppSettingsRunsOnALaterTurn)
{
    // Accepts the address without showing a page, which leaves only the timing to test.
    kit::Application::shared().setSchemeHandler(QStringLiteral("app-settings"), [](const QUrl &) { return true; });
    ZLService::openAppSettings();
    // Still empty right after the call, so the opening was put off to the main loop.
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
    ASSERT_TRUE(runMainUntil([] { return !kit::Application::shared().openedURLs().isEmpty(); }));
}

TEST_F(ServiceTest, LocalNotificationFiresAtOnceWithBadgeOneAndReachesTheRunningApp)
{
    using platform::notify::LocalNotification;
    QList<LocalNotification> received;
    platform::notify::LocalNotificationCenter::shared().setReceiver([&](const LocalNotification &n) { received.append(n); });
    ZLService::sendLocalNotification(QStringLiteral("Action completed"), QStringLiteral("Approve: done"), std::nullopt);
    ZLService::sendLocalNotification(QString(), QStringLiteral("no title"), QVariantMap{{QStringLiteral("k"), 1}});
    // Firing at once still means a later turn: neither notification arrives inside the call that
    // sent it.
    EXPECT_TRUE(received.isEmpty());
    ASSERT_TRUE(runMainUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].alertTitle, QStringLiteral("Action completed"));
    EXPECT_EQ(received[0].alertBody, QStringLiteral("Approve: done"));
    // Missing user info stays missing and does not turn into an empty map.
    EXPECT_FALSE(received[0].userInfo.has_value());
    // Checks for null, which is stricter than empty: a null title has to arrive as null.
    EXPECT_TRUE(received[1].alertTitle.isNull());
    EXPECT_EQ(received[1].userInfo, (QVariantMap{{QStringLiteral("k"), 1}}));
    for (const LocalNotification &n : received) {
        EXPECT_EQ(n.applicationIconBadgeNumber, 1);
        EXPECT_EQ(n.soundName, platform::notify::LocalNotificationDefaultSoundName);
        EXPECT_EQ(n.timeZone, QTimeZone::systemTimeZone());
        // The fire date is the time of sending; up to five seconds either way are accepted so that
        // a slow run does not fail.
        EXPECT_LE(qAbs(n.fireDate.secsTo(QDateTime::currentDateTime())), 5);
    }
}

TEST_F(ServiceTest, StatusBarStyleChangesOnlyWhenItDiffers)
{
    kit::Application &application = kit::Application::shared();
    // The application object is shared and SetUp() does not touch its style, so the test sets a
    // known start.
    application.setStatusBarStyle(kit::StatusBarStyle::Default, false);
    // False asks for the light style and true for the default one; the second argument does not
    // affect which style results.
    ZLService::setStatusBarStyle(false, true);
    EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::LightContent);
    ZLService::setStatusBarStyle(false, true);
    EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::LightContent);
    ZLService::setStatusBarStyle(true, false);
    EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::Default);
}

TEST_F(ServiceTest, SoundsUseTheirNumbersAndCalls)
{
    ZLService::SystemSounds::vibrate();
    ZLService::SystemSounds::shutter();
    ZLService::SystemSounds::beep();
    ZLService::SystemSounds::scroll();
    using Played = platform::notify::SystemSounds::Played;
    // The whole list is compared, so the order of the four calls counts, and so does the flag,
    // which is true for vibrate() alone. It holds nothing else because SetUp() clears the sounds
    // played earlier.
    EXPECT_EQ(platform::notify::SystemSounds::played(), (QList<Played>{{4095, true}, {1108, false}, {1052, false}, {1104, false}}));
}

} // namespace
