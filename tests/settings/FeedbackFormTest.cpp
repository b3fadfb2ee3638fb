// The feedback form against the sample publisher: what it shows, the comment's limit and its
// counter, sends that close it or say "Feedback failed", and the user's cancel of one request.

#include "tests/server/ServerTestSupport.h"

#include "settings/FeedbackViewController.h"
#include "settings/SettingsRegistration.h"
#include "shell/MainScreenViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "platform/foundation/PropertyList.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/test/Harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

namespace feedbacktest {
namespace {

namespace dispatch = platform::dispatch;

// Holds a function rather than a finished device profile, so the profile is made when a fixture
// asks for it and not while tests are being registered.
struct Profile
{
    const char *name;
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Joins the local publisher of ServerTest with a simulated screen. A test opens the form over
// root, acts through the harness and then checks both sides: what is presented, and what the
// publisher received.
class FeedbackForm : public servertest::ServerTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // Runs once before the suite's first test, since open() needs the registered interface files
    // to build the form.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerSettingsInterfaceFiles();
    }
    void SetUp() override
    {
        servertest::ServerTest::SetUp();
        // The product's own colours and fonts, so the grabs look as the app does.
        const QVariantMap product =
            platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
        applySkin({{QStringLiteral("Colors"), product.value(QStringLiteral("Colors"))}, {QStringLiteral("Fonts"), product.value(QStringLiteral("Fonts"))}});
        // Comes after applySkin so that it works on the colours just put in.
        SkinManager::defaultManager().colors().resetColors();
        setUseGateway(false);
        harness.setRootViewController(root);
        harness.flush();
    }
    void TearDown() override
    {
        // A test that stopped early may have left a request held at the publisher. Releasing it
        // and closing the form come before the base class takes the rest down.
        publisher.releaseHeld();
        if (root->presentedViewController())
            root->dismiss(false);
        harness.flush();
        servertest::ServerTest::TearDown();
    }

    // As the main screen opens it: the scene of "Settings" in a navigation controller.
    kit::Ref<FeedbackViewController> open()
    {
        const kit::Ref<kit::ViewController> made = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                                                       ->instantiateViewControllerWithIdentifier(FeedbackViewController::Identifier);
        auto form = std::dynamic_pointer_cast<FeedbackViewController>(made);
        EXPECT_TRUE(form);
        // EXPECT cannot leave a function that returns a value, so the null result ends it here and
        // callers assert the form.
        if (!form)
            return nullptr;
        // Each call makes a new controller, so a test can open the form repeatedly. The member
        // keeps the latest one for checks of the bar and of what root presents.
        navigation = std::make_shared<kit::NavigationController>(form);
        root->present(navigation, true);
        harness.flush();
        return form;
    }
    bool settleUntil(const std::function<bool()> &done, int milliseconds = 15000)
    {
        // The interface is flushed before each check, so dismissals and alerts caused by a reply
        // have taken effect when the condition is read. The result is false when the time runs
        // out.
        return dispatch::runMainUntil([&] {
            harness.flush();
            return done();
        }, milliseconds);
    }
    // Returns nullptr when no wait screen is presented, so tests use it to check both that the
    // screen is there and that it has gone.
    ZLActivityIndicatorViewController *waitScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *wait = dynamic_cast<ZLActivityIndicatorViewController *>(shown))
                return wait;
        return nullptr;
    }
    // A change as the text view puts it to its delegate, applied when allowed.
    bool edit(FeedbackViewController &form, int location, int length, const QString &replacement)
    {
        kit::GrowingTextView *view = form.commentTextview();
        const bool allowed = form.textViewShouldChangeTextInRange(view, {location, length}, replacement);
        // The replacement is made on a copy, because QString::replace changes the string it is
        // called on. A refused change leaves the view as it was, and the result passes on the
        // delegate's answer.
        if (allowed)
            view->setText(QString(view->text()).replace(location, length, replacement));
        return allowed;
    }
    void send(FeedbackViewController &form)
    {
        // A failed tap ends only this helper; the calling test goes on and fails at its next wait.
        ASSERT_TRUE(harness.tap(*form.navigationItem().rightBarButtonItems().front()));
        harness.flush();
    }
    // Later entries overwrite earlier ones, so the newest request wins. An empty object means that
    // no feedback was sent, which the test of the bar's Cancel relies on.
    QJsonObject lastFeedbackBody()
    {
        QJsonObject last;
        for (const QJsonValue &value : journal())
            if (value.toObject().value(QLatin1String("path")).toString().endsWith(QLatin1String("Feedback/ReportBug")))
                last = value.toObject().value(QLatin1String("json")).toObject();
        return last;
    }

    // Built from the parameter during construction, so the device is set before SetUp runs. As the
    // first of these members it is destroyed last, after the references to navigation and root are
    // given up.
    kit::test::Harness harness{GetParam().profile()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    kit::Ref<kit::NavigationController> navigation;
};

} // namespace

TEST_P(FeedbackForm, AFreshForm_ShowsTheDeviceTheSystemAndTheVersion)
{
    auto form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(harness.leftBarItemTitles(navigation.get()), QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(harness.rightBarItemTitles(navigation.get()), QStringList{QStringLiteral("Send")});
    EXPECT_EQ(form->commentTextview()->placeholder(), QStringLiteral("300 characters max"));
    EXPECT_EQ(form->commentTextview()->maxHeight(), 200);
    EXPECT_TRUE(form->commentTextview()->text().isEmpty());
    EXPECT_EQ(form->deviceModelLabel()->text(), ZLService::deviceModel());
    // The number comes from the simulated device's profile and so follows the parameter.
    EXPECT_EQ(form->iosLabel()->text(), QStringLiteral("iOS ") + kit::Screen::main().profile().systemVersion);
    // The form shows the version unformatted, while the request carries the result of
    // getFormatedVersion, as the sending test checks.
    EXPECT_EQ(form->versionNumberLabel()->text(), QStringLiteral("2.5.1")) << "shown as the bundle holds it";
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT"));
}

TEST_P(FeedbackForm, TheComment_StopsAt300Units_AndTheCounterFollowsIt)
{
    auto form = open();
    ASSERT_TRUE(form);
    // Typing goes through the harness; the changes below use edit(), which can replace any range
    // and reports whether the delegate allowed it.
    ASSERT_TRUE(harness.type(form->commentTextview(), QStringLiteral("Gate")));
    EXPECT_EQ(form->commentTextview()->text(), QStringLiteral("Gate"));
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT   4/300"));

    const QString full(300, QLatin1Char('x'));
    // Replaces the four typed characters with 299, so the next one reaches exactly 300 and the one
    // after it is refused.
    EXPECT_TRUE(edit(*form, 0, 4, full.left(299)));
    EXPECT_TRUE(edit(*form, 299, 0, QStringLiteral("y")));
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT   300/300"));
    EXPECT_FALSE(edit(*form, 300, 0, QStringLiteral("z")));
    EXPECT_EQ(form->commentTextview()->text().size(), 300);
    // A paste that would pass the limit puts in nothing, not even a part.
    EXPECT_FALSE(edit(*form, 10, 5, QStringLiteral("123456")));
    // The paste would have put six units in place of five: 300 - 5 + 6 = 301. The check is on the
    // resulting length, not on the length of the inserted text.
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT   300/300"));
    // The return key at the limit does nothing; the keyboard stays.
    kit::keyboard::becomeFirstResponder(form->commentTextview());
    harness.flush();
    EXPECT_FALSE(edit(*form, 300, 0, QStringLiteral("\n")));
    EXPECT_TRUE(form->commentTextview()->hasFocus());

    EXPECT_TRUE(edit(*form, 0, 300, QString()));
    // An empty comment has no counter at all, not "0/300".
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT"));
    // A character outside the basic plane counts two.
    EXPECT_TRUE(edit(*form, 0, 0, QString(298, QLatin1Char('a'))));
    // "a" and the emoji need three units, 298 + 3 = 301, so both are refused; the emoji alone
    // needs two and fits exactly.
    EXPECT_FALSE(edit(*form, 298, 0, QStringLiteral("a\U0001F600")));
    EXPECT_TRUE(edit(*form, 298, 0, QStringLiteral("\U0001F600")));
    EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT   300/300"));

    // Below the limit the return key closes the keyboard and adds no line; a pasted line break
    // among other text is an ordinary change.
    EXPECT_TRUE(edit(*form, 0, 300, QStringLiteral("Ok")));
    kit::keyboard::becomeFirstResponder(form->commentTextview());
    harness.flush();
    // The change is refused as at the limit, but here the focus goes as well. The return value
    // alone cannot tell the two cases apart, so the focus is checked.
    EXPECT_FALSE(edit(*form, 2, 0, QStringLiteral("\n")));
    EXPECT_FALSE(form->commentTextview()->hasFocus());
    // Only a line break on its own counts as the return key; the same character at the start of a
    // longer text is inserted.
    EXPECT_TRUE(edit(*form, 2, 0, QStringLiteral("\nsecond line")));
    EXPECT_EQ(form->commentTextview()->text(), QStringLiteral("Ok\nsecond line"));

    // Turning the device closes the keyboard and keeps the text.
    kit::keyboard::becomeFirstResponder(form->commentTextview());
    harness.flush();
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    EXPECT_FALSE(form->commentTextview()->hasFocus());
    EXPECT_EQ(form->commentTextview()->text(), QStringLiteral("Ok\nsecond line"));
}

TEST_P(FeedbackForm, Status51023_ClosesTheForm_AndThePublisherKeepsTheFeedback)
{
    auto form = open();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.type(form->commentTextview(), QStringLiteral("The north gate sticks.")));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("feedback_form_%1").arg(QLatin1String(GetParam().name))));
    send(*form);
    // The form closes only after the reply, so the test waits for root to present nothing.
    ASSERT_TRUE(settleUntil([&] { return root->presentedViewController() == nullptr; }));
    EXPECT_EQ(harness.currentAlert(), nullptr);
    const QJsonArray kept = publisher.keptFeedback();
    ASSERT_EQ(kept.size(), 1);
    const QJsonObject feedback = kept.at(0).toObject();
    EXPECT_EQ(feedback.value(QLatin1String("Comment")).toString(), QStringLiteral("The north gate sticks."));
    // Uses the same formatting function as the app, so the test requires that the formatted
    // version is sent without fixing its form.
    EXPECT_EQ(feedback.value(QLatin1String("Version")).toString(), ZLFormats::getFormatedVersion(QStringLiteral("2.5.1")));
    // The server client writes its own values of these two.
    EXPECT_EQ(feedback.value(QLatin1String("OS")).toString(), QStringLiteral("IOS"));
    EXPECT_EQ(feedback.value(QLatin1String("Device")).toString(),
              GetParam().profile().idiom == kit::UserInterfaceIdiom::Pad ? QStringLiteral("ipad") : QStringLiteral("iphone"));
    // The journal shows what the client sent and keptFeedback what the publisher stored; the
    // comment has to be the same in both.
    EXPECT_EQ(lastFeedbackBody().value(QLatin1String("Comment")).toString(), QStringLiteral("The north gate sticks."));
}

TEST_P(FeedbackForm, AnEmptyComment_IsSentEmpty)
{
    auto form = open();
    ASSERT_TRUE(form);
    send(*form);
    ASSERT_TRUE(settleUntil([&] { return root->presentedViewController() == nullptr; }));
    const QJsonArray kept = publisher.keptFeedback();
    ASSERT_EQ(kept.size(), 1);
    // toString also gives an empty string for a missing key, so the type check is what proves that
    // the comment was sent.
    EXPECT_TRUE(kept.at(0).toObject().value(QLatin1String("Comment")).isString());
    EXPECT_EQ(kept.at(0).toObject().value(QLatin1String("Comment")).toString(), QString());
}

TEST_P(FeedbackForm, EveryOtherAnswer_SaysFeedbackFailed_AndKeepsTheText)
{
    // A fault describes the reply, logged tells whether the log must hold the error line, and
    // closes whether the form counts the reply as success. Logging is expected in the three cases
    // that leave no JSON to read. The last case succeeds although its Status is text, because
    // "51023" is accepted as the number, while "done" is not.
    const struct
    {
        const char *name;
        QJsonObject fault;
        bool logged;
        bool closes;
    } cases[] = {
        {"HTTP 500 with the publisher's reply", {{"fault", "error"}, {"httpStatus", 500}}, false, false},
        {"HTTP 500 without a body", {{"fault", "error"}, {"httpStatus", 500}, {"body", ""}}, true, false},
        {"a cut reply", {{"fault", "close"}}, true, false},
        {"garbage", {{"fault", "malformed"}}, true, false},
        {"a general success status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51018,\"Msg\":\"ok\"}"}}, false, false},
        {"no Status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Msg\":\"ok\"}"}}, false, false},
        {"a text Status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"done\"}"}}, false, false},
        {"51023 as text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"51023\"}"}}, false, true},
    };
    for (const auto &c : cases) {
        auto form = open();
        ASSERT_TRUE(form);
        ASSERT_TRUE(harness.type(form->commentTextview(), QStringLiteral("Pump")));
        QJsonObject fault = c.fault;
        // Ties the fault to the feedback request, so other requests of the client do not use it
        // up.
        fault.insert(QStringLiteral("purpose"), 6);
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        // Emptied before sending, so an error line from an earlier case cannot satisfy this one.
        harness.log().clear();
        send(*form);
        if (c.closes) {
            EXPECT_TRUE(settleUntil([&] { return root->presentedViewController() == nullptr; })) << c.name;
            EXPECT_EQ(harness.currentAlert(), nullptr) << c.name;
            // The form has closed itself, so there is no alert to answer and nothing to dismiss.
            continue;
        }
        ASSERT_TRUE(settleUntil([&] { return harness.currentAlert() != nullptr; })) << c.name;
        EXPECT_EQ(harness.alertTitle(), QStringLiteral("Feedback failed")) << c.name;
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Please try again later.")) << c.name;
        EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")}) << c.name;
        EXPECT_EQ(harness.log().contains(QStringLiteral("Cant send feedback error:")), c.logged) << c.name;
        // The wait screen must be gone by the time the alert shows, or it would still cover the
        // form afterwards.
        EXPECT_EQ(waitScreen(), nullptr) << c.name;
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        EXPECT_EQ(form->commentTextview()->text(), QStringLiteral("Pump")) << c.name;
        EXPECT_EQ(form->comentLabel()->text(), QStringLiteral("COMMENT   4/300")) << c.name;
        // The failed form stays open by design, so it is closed here to let the next case begin
        // with a new one.
        root->dismiss(false);
        harness.flush();
    }
}

TEST_P(FeedbackForm, CancelOnTheWaitScreen_EndsThisRequestAlone_AndSaysNothing)
{
    auto form = open();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.type(form->commentTextview(), QStringLiteral("Held")));
    // Purpose 6 holds the feedback and purpose 7 the other request, so both are still running when
    // the user cancels.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 6}, {"fault", "hold"}}));
    ASSERT_TRUE(publisher.injectFault({{"purpose", 7}, {"fault", "hold"}}));
    // Another request of the client, held as well: the cancel must leave it running.
    int otherAnswers = 0;
    // The callback writes to a local variable by reference, so the test waits for this answer
    // further down before it ends.
    ServerManager::defaultManager().requestForPurpose(ServerPurpose::WriteBackHistory, QJsonObject{},
                                                      [&](const std::optional<QJsonObject> &, const std::optional<platform::net::Response> &,
                                                          const platform::Error &) { ++otherAnswers; });
    send(*form);
    // Both requests have to be held before the tap; otherwise the cancel might come before one of
    // them is running.
    ASSERT_EQ(publisher.waitForHeld(2), 2);
    ASSERT_TRUE(waitScreen());
    EXPECT_TRUE(waitScreen()->isCancelable());
    ASSERT_TRUE(harness.tap(waitScreen()->cancelButton()));
    ASSERT_TRUE(settleUntil([&] { return waitScreen() == nullptr; }));
    // Released only after the cancel has taken effect, so the reply to the other request shows
    // that it survived.
    publisher.releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return otherAnswers == 1; }));
    // Gives a late reply or alert of the cancelled request time to appear before the checks that
    // nothing was said.
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << "a cancel says nothing";
    // Only the wait screen was dismissed; root still presents the same navigation controller, with
    // the text kept.
    EXPECT_EQ(root->presentedViewController(), navigation.get()) << "the form stays";
    EXPECT_EQ(form->commentTextview()->text(), QStringLiteral("Held"));

    // Sent again, with the same wait screen.
    ZLActivityIndicatorViewController *wait = form->indicationViewController().get();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 6}, {"fault", "hold"}}));
    send(*form);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Compares pointers: the form presents the wait screen it already had, so a used and cancelled
    // one must be fit to be shown again.
    EXPECT_EQ(waitScreen(), wait);
    publisher.releaseHeld();
    ASSERT_TRUE(settleUntil([&] { return root->presentedViewController() == nullptr; }));
}

TEST_P(FeedbackForm, CancelInTheBar_ClosesWithoutSending)
{
    auto form = open();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.type(form->commentTextview(), QStringLiteral("Never mind")));
    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItems().front()));
    harness.flush();
    // One flush is enough here, as there is no request to wait for.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_TRUE(lastFeedbackBody().isEmpty());
}

// The name generator ends each test's name with "tablet" or "phone", and every test above runs
// once for each.
INSTANTIATE_TEST_SUITE_P(Profiles, FeedbackForm,
                         ::testing::Values(Profile{"tablet", &kit::DeviceProfile::tablet}, Profile{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace feedbacktest
