/*
 * Drives the shared ZLTouchIDManager through the platform's biometrics Context, whose availability
 * and outcome the tests set by hand. The Context settings, the user defaults and the manager
 * outlive a test, so the fixture puts the first two back to a known start on both sides of it.
 * Answers are collected in an Answer object. Without a sensor, or once the question has been put,
 * the completion runs before the call returns; otherwise it comes later and the test has to run
 * the main loop for it.
 */
#include "config/ZLTouchIDManager.h"
#include "tests/support/TestEnvironment.h"
#include "platform/biometrics/Biometrics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/test/Harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using platform::biometrics::Context;
using platform::biometrics::Outcome;
using platform::dispatch::runMainUntil;
using Constants = ZLTouchIDManager::Constants;

namespace {

class ZLTouchIDManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        // Unavailable is the starting point, so a test that needs the sensor has to switch it on
        // itself, after this call.
        Context::setAvailable(false);
        Context::setOutcome(Outcome::Success);
        // Removed rather than set to false: the test without a sensor checks contains(), which a
        // stored false could satisfy.
        platform::UserDefaults::standard().remove(Constants::kDidAsk);
        platform::UserDefaults::standard().remove(Constants::kUserWants);
    }

    // One completion: its value and whether it came on the main thread.
    struct Answer
    {
        // A count instead of a flag, so that a completion called twice shows.
        int calls = 0;
        // Empty until the completion runs. An empty optional does not equal false, so comparing
        // with false also fails when no answer came.
        std::optional<bool> value;
        bool onMain = false;
        ZLTouchIDManager::Completion completion()
        {
            // The closure holds a bare pointer to this Answer, which therefore has to outlive the
            // pending completion and stay where it is.
            return [this](bool v) {
                ++calls;
                value = v;
                onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            };
        }
    };

    ZLTouchIDManager &manager = ZLTouchIDManager::defaultManager();
};

TEST_F(ZLTouchIDManagerTest, WithoutASensorEverythingAnswersFalseAtOnce)
{
    kit::test::Harness harness;
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    EXPECT_FALSE(manager.hasTouchID());

    Answer check;
    manager.authenticateUser(check.completion());
    EXPECT_EQ(check.calls, 1);
    EXPECT_EQ(check.value, false);

    Answer ask;
    manager.askUserToUseTouchIDPresentOnVC(root.get(), ask.completion());
    EXPECT_EQ(ask.calls, 1);
    EXPECT_EQ(ask.value, false);
    // Gives an alert that was queued the chance to appear; without it the null check below could
    // pass too early.
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_FALSE(platform::UserDefaults::standard().contains(Constants::kDidAsk));
}

TEST_F(ZLTouchIDManagerTest, TheCheckReportsItsOutcomeOnTheMainQueue)
{
    Context::setAvailable(true);
    // Failure and Cancel both arrive as false, so a caller cannot tell them apart.
    for (const auto &[outcome, expected] : {std::pair{Outcome::Success, true}, std::pair{Outcome::Failure, false},
                                             std::pair{Outcome::Cancel, false}}) {
        Context::setOutcome(outcome);
        Answer answer;
        manager.authenticateUser(answer.completion());
        EXPECT_EQ(answer.calls, 0) << "the prompt answers later";
        ASSERT_TRUE(runMainUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.value, expected);
        EXPECT_TRUE(answer.onMain);
        EXPECT_EQ(Context::lastReason(), QStringLiteral("Signing in"));
    }
}

TEST_F(ZLTouchIDManagerTest, TheQuestionIsPutOnceAndYesCountsFromTheNextSignIn)
{
    Context::setAvailable(true);
    struct Case
    {
        const char *button;
        bool wants;
    };
    for (const Case &c : {Case{"Yes", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.button);
        // Clears the "did ask" mark left by the previous pass, which would suppress the alert. It
        // also switches the sensor off, hence the next line.
        reset();
        Context::setAvailable(true);
        kit::test::Harness harness;
        auto root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);

        Answer first;
        manager.askUserToUseTouchIDPresentOnVC(root.get(), first.completion());
        // The mark is set when the question is put, before any button is pressed.
        EXPECT_TRUE(platform::UserDefaults::standard().boolean(Constants::kDidAsk));
        ASSERT_TRUE(runMainUntil([&] { return harness.currentAlert() != nullptr; }));
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(harness.currentAlert()->title(), QStringLiteral("Touch ID"));
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Would you like to use Touch ID when signing in"));
        EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Yes")}));
        EXPECT_EQ(first.calls, 0);
        if (c.wants) {
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("touch-id-question")));
        }
        ASSERT_TRUE(harness.triggerAlertAction(QString::fromLatin1(c.button)));
        ASSERT_TRUE(runMainUntil([&] { return first.calls > 0; }));
        // The first answer is false even for "Yes". Traced for "Yes": first gives false, the
        // stored wish becomes true, next gives true. For "Cancel" all three are false.
        EXPECT_EQ(first.value, false);
        EXPECT_TRUE(first.onMain);
        EXPECT_EQ(manager.userWantsToUseTouchID(), c.wants);
        ASSERT_TRUE(harness.flush());

        Answer next;
        manager.askUserToUseTouchIDPresentOnVC(root.get(), next.completion());
        // No main loop runs between the call and this check: the stored wish is handed over
        // directly.
        EXPECT_EQ(next.calls, 1);
        EXPECT_EQ(next.value, c.wants);
        EXPECT_EQ(harness.currentAlert(), nullptr);
    }
}

TEST_F(ZLTouchIDManagerTest, AResetAsksAgainAndKeepsTheChoice)
{
    manager.setUserWantsToUseTouchID(true);
    EXPECT_TRUE(manager.userWantsToUseTouchID()) << "also without a sensor";
    // Set by hand, so that the reset has a mark to clear without an alert being shown.
    platform::UserDefaults::standard().setValue(Constants::kDidAsk, true);

    manager.resetUserWantsTouchID();

    EXPECT_FALSE(platform::UserDefaults::standard().boolean(Constants::kDidAsk));
    EXPECT_TRUE(manager.userWantsToUseTouchID());
}

TEST_F(ZLTouchIDManagerTest, TheCommandLineChoosesTheStandIn)
{
    EXPECT_TRUE(Context::configureFromArguments({QStringLiteral("app"), QStringLiteral("--biometrics=cancel")}));
    EXPECT_TRUE(Context::isAvailable());
    EXPECT_EQ(Context::outcome(), Outcome::Cancel);
    // Name and value may also come as two arguments, and the list need not begin with the
    // program's name.
    EXPECT_TRUE(Context::configureFromArguments({QStringLiteral("--biometrics"), QStringLiteral("none")}));
    EXPECT_FALSE(Context::isAvailable());
    // An unknown word is refused by the return value, and the sensor is still unavailable
    // afterwards.
    EXPECT_FALSE(Context::configureFromArguments({QStringLiteral("--biometrics=maybe")}));
    EXPECT_FALSE(Context::isAvailable());
}

} // namespace
