// The credential prompt the gateway renewal opens when the refresh token is refused: against the
// sample publisher with expired tokens or a sign-in whose renewals have run out (one prompt for
// every waiting request, the request sent again once after the sign-in, "Unauthorized" on cancel,
// none for the sample account), and on its own (its checks, the keyboard, the text-field clear).

#include "PasswordTestSupport.h"

#include "tests/support/PastTimers.h"

#include "login/LoginRootView_p.h"
#include "login/UITextField+Zenlark.h"

#include "platform/foundation/PropertyList.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/HairlineView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"

#include <QDateTime>
#include <QPainter>
#include <QSet>

#include <cmath>

namespace logintest {
namespace {

// One request's answers.
struct RequestRecord
{
    int calls = 0;
    std::optional<QJsonObject> reply;
    platform::Error error;
    ServerManager::ReplyCompletion completion()
    {
        return [this](const std::optional<QJsonObject> &r, const std::optional<platform::net::Response> &, const platform::Error &e) {
            ++calls;
            reply = r;
            error = e;
        };
    }
};

class CredentialPrompt : public PasswordScreensTest
{
protected:
    explicit CredentialPrompt(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : PasswordScreensTest(profile) {}

    void TearDown() override
    {
        SkinManager::defaultManager().urls().setUsernameString(QString());
        PasswordScreensTest::TearDown();
    }

    // The field agent signed in at the gateway, then the publisher forgets every token: the
    // next request's renewal is refused. (After the login screen has appeared: without "Remember
    // me" its appearance wipes what the last user left.)
    void expiredSession(const QString &user = kFieldAgent, const QString &password = kFieldAgentPassword)
    {
        ASSERT_NO_FATAL_FAILURE(signInAtGateway(user, password));
        ASSERT_TRUE(publisher.expireTokens(true));
        publisher.clearRecordedRequests();
    }

    void request(RequestRecord &record)
    {
        ServerManager::defaultManager().requestForPurpose(ServerPurpose::ApplicationsList, QJsonObject(), record.completion());
    }

    // The prompt once it has faded in.
    UserCredsInputViewController *waitForPrompt()
    {
        UserCredsInputViewController *prompt = nullptr;
        runUntil([&] {
            harness.flush(50);
            prompt = presented<UserCredsInputViewController>();
            return prompt && prompt->containerView() && kit::view::alpha(prompt->containerView()) == 1.0;
        });
        harness.flush();
        return prompt;
    }

    int promptsOnShow() const
    {
        int count = 0;
        for (kit::Window *window : kit::Screen::main().windows())
            if (window && !window->isHidden() && window->rootViewController())
                for (kit::ViewController *top = window->rootViewController().get(); top; top = top->presentedViewController())
                    if (dynamic_cast<UserCredsInputViewController *>(top))
                        ++count;
        return count;
    }

    void typePassword(UserCredsInputViewController *prompt, const QString &password)
    {
        prompt->passwordTextBox()->clear();
        ASSERT_TRUE(harness.type(prompt->passwordTextBox(), password));
    }

    // The catalogue requests the publisher answered: all of them, and those it served (not
    // refused as unauthorized).
    int applicationRequests() { return requestsTo(QStringLiteral("/Application")).size(); }
    int servedApplicationRequests()
    {
        int served = 0;
        for (const QJsonObject &entry : requestsTo(QStringLiteral("/Application")))
            served += entry.value("status").toInt() == 200 ? 1 : 0;
        return served;
    }
};

TEST_F(CredentialPrompt, ShowsTheSessionUserAboveEverything_NameCannotBeChanged)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    // An alert of the screen below: the prompt goes above it.
    screen->passwordIsExpired(QStringLiteral("below"));
    harness.flush();
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(promptsOnShow(), 1);
    kit::Window *window = kit::Screen::main().keyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_GT(window->windowLevel(), double(kit::Window::LevelAlert));
    EXPECT_EQ(prompt->titleLabel()->text(), QStringLiteral("Your session has expired"));
    EXPECT_EQ(prompt->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_DOUBLE_EQ(kit::view::alpha(prompt->backEffectView()), 1.0);
    EXPECT_EQ(prompt->usernameTextBox()->text(), kFieldAgent);
    EXPECT_TRUE(prompt->usernameTextBox()->isReadOnly());
    EXPECT_EQ(prompt->passwordTextBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt->passwordTextBox()->placeholderText(), QStringLiteral("Password"));
    EXPECT_TRUE(prompt->passwordTextBox()->hasFocus()) << "a name is shown: the password takes the keyboard";
    EXPECT_FALSE(prompt->vaultlinkButton()->isVisible()) << "no password manager on the desktop";
    EXPECT_FALSE(prompt->waitIndicator()->isVisible());
    (void)harness.type(prompt->usernameTextBox(), QStringLiteral("someone.else@zenlark.example"));
    EXPECT_EQ(prompt->usernameTextBox()->text(), kFieldAgent) << "another user signs in on the login screen";
    EXPECT_EQ(record.calls, 0);

    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
    harness.flush();
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("below")) << "the screen below is as it was";
}

// The separators are one device pixel thick: a point at scale 1, half a point at scale 2, and
// one row (or column) of pixels when the card is drawn at the device's scale.
class CredentialPromptAtScale : public CredentialPrompt, public ::testing::WithParamInterface<double>
{
protected:
    static kit::DeviceProfile profileAt(double scale)
    {
        kit::DeviceProfile profile = kit::DeviceProfile::tablet();
        profile.scale = scale;
        return profile;
    }
    CredentialPromptAtScale() : CredentialPrompt(profileAt(GetParam())) {}
};

TEST_P(CredentialPromptAtScale, SeparatorsOneDevicePixelThick)
{
    const double scale = GetParam();
    // The package's colours: the test skin's separator colour is the card's white.
    usePackagedLook();
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    const std::vector<kit::HairlineView *> separators = prompt->separators();
    ASSERT_EQ(separators.size(), 4u);
    ASSERT_EQ(prompt->separatorWidths().size(), 4u);
    for (const kit::LayoutConstraint *width : prompt->separatorWidths())
        EXPECT_DOUBLE_EQ(width->constant(), 1.0 / scale);

    QWidget *card = prompt->containerView();
    QImage drawn(card->size() * scale, QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(Qt::white);
    card->render(&drawn);
    const QColor line = SkinManager::defaultManager().colors().cellSeparatorColor();
    ASSERT_NE(line, QColor(Qt::white)) << "a line the card shows";
    for (size_t i = 0; i < separators.size(); ++i) {
        SCOPED_TRACE(i);
        const kit::HairlineView *separator = separators[i];
        EXPECT_DOUBLE_EQ(separator->thickness(), 1.0 / scale);
        EXPECT_EQ(separator->color(), line);
        const bool upright = separator->height() > separator->width();
        EXPECT_EQ(upright, i == 3) << "three lines across the card, one between the buttons";
        // The pixels across the line's slot, through its middle.
        const QRect slot = separator->geometry();
        int pixels = 0;
        const int across = int(std::lround((upright ? slot.width() : slot.height()) * scale));
        for (int k = 0; k < across; ++k) {
            const QPoint at = upright ? QPoint(int(slot.left() * scale) + k, int(slot.center().y() * scale))
                                      : QPoint(int(slot.center().x() * scale), int(slot.top() * scale) + k);
            pixels += drawn.pixelColor(at) == line ? 1 : 0;
        }
        EXPECT_EQ(pixels, 1) << "one device pixel";
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("credential-prompt-scale-%1").arg(scale)));
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
}

INSTANTIATE_TEST_SUITE_P(Scales, CredentialPromptAtScale, ::testing::Values(1.0, 2.0),
                         [](const auto &info) { return "Scale" + std::to_string(int(info.param)); });

// The app quits while the prompt is up and a sign-in step and a request wait behind it, the
// sign-in's completion holding a screen with a turning image: each completion hears the cancel
// once, on the main thread, and the screen goes as the app quits, while the animation clock and
// the application still run, not in the exit handlers (where it once read the clock freed).
TEST_F(CredentialPrompt, QuitWithThePromptUpAndASignInPending_EachCompletionHearsTheCancelOnce_TheScreenGoesBeforeTheExitHandlers)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    std::weak_ptr<kit::ViewController> held;
    QPointer<kit::ImageView> turning;
    int completions = 0;
    bool completedOnMain = false;
    platform::Error signInError;
    {
        auto waiting = std::make_shared<kit::ViewController>();
        auto *root = new QWidget;
        auto *image = new kit::ImageView({}, root);
        QImage frame(8, 8, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::red);
        image->setAnimationImages({frame, frame});
        image->startAnimating();
        waiting->setView(root);
        held = waiting;
        turning = image;
        ServerManager::defaultManager().validateRules(
            [waiting, &completions, &completedOnMain, &signInError](ZLAuthStatus, const std::optional<QString> &,
                                                                   const platform::Error &error) {
                ++completions;
                completedOnMain = platform::dispatch::Queue::main()->isCurrent();
                signInError = error;
            });
    }
    RequestRecord record;
    request(record);
    ASSERT_NE(waitForPrompt(), nullptr);
    ASSERT_FALSE(held.expired()) << "the pending sign-in holds its screen";
    ASSERT_TRUE(turning && turning->isAnimating());
    ASSERT_EQ(record.calls, 0);

    // What the app runs as it quits: the request waiting on the renewal hears the cancel then.
    AppDelegate().willTerminate();
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(ServerManager::isCancelled(record.error)) << record.error.code();
    // The sign-in rules pass an error on at the main queue's next turn.
    ASSERT_TRUE(tests::runMainPosted());
    EXPECT_TRUE(held.expired()) << "released as the app quits";
    EXPECT_TRUE(turning.isNull());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completedOnMain);
    EXPECT_TRUE(ServerManager::isCancelled(signInError)) << signInError.code();
    // Nothing more comes, and a cancel is told to nobody.
    platform::dispatch::runMainFor(100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    // The clock still runs for whatever comes after.
    const int callback = kit::AnimationClock::shared().addFrameCallback([](double) {});
    kit::AnimationClock::shared().removeFrameCallback(callback);
}

TEST_F(CredentialPrompt, WrongPasswordKeepsItOpen_RightOneSendsTheRequestAgainOnce)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);

    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, QStringLiteral("not-the-password")));
    ASSERT_TRUE(harness.tap(prompt->loginButton()));
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        return harness.currentAlert() != nullptr;
    }));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The user name or password is incorrect."));
    dismissAlert();
    EXPECT_EQ(presented<UserCredsInputViewController>(), prompt);
    EXPECT_EQ(prompt->passwordTextBox()->text(), QStringLiteral("not-the-password")) << "the fields stay as they were";
    EXPECT_DOUBLE_EQ(kit::view::alpha(prompt->containerView()), 1.0) << "the wait look has gone";
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(servedApplicationRequests(), 0) << "nothing is served before the sign-in";
    EXPECT_EQ(applicationRequests(), 1) << "the one the publisher refused";

    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, kFieldAgentPassword));
    ASSERT_TRUE(harness.pressReturn(prompt->passwordTextBox()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
    platform::dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(record.calls, 1);
    EXPECT_FALSE(record.error) << qPrintable(record.error.localizedDescription());
    ASSERT_TRUE(record.reply.has_value());
    EXPECT_TRUE(ServerManager::isStatusSuccess(record.reply->value("Status").toInt()));
    EXPECT_EQ(applicationRequests(), 2) << "sent again exactly once";
    EXPECT_EQ(servedApplicationRequests(), 1);
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr);
    EXPECT_EQ(ZLCredentialHelper::gatewayLastUsername(), kFieldAgent);
    expectNowhere(kFieldAgentPassword);
}

// A sign-in cut off answers with an alert over the prompt. The screen under the prompt's glass
// stands still under the alert: the glass blurs it again only for a change, not at every frame.
TEST_F(CredentialPrompt, ConnectionLostAlertOverThePrompt_TheGlassOverAStillScreenIsNotBlurredAgain)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, kFieldAgentPassword));
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "close"}}));
    ASSERT_TRUE(harness.tap(prompt->loginButton()));
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        return harness.currentAlert() != nullptr;
    }));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The network connection was lost."));
    harness.flush();
    kit::BlurView *glass = prompt->backEffectView();
    ASSERT_TRUE(glass && glass->isVisible());
    // The alert's own arrival is a change the glass may look at; then the screen is still.
    platform::dispatch::runMainFor(300);
    const int settled = glass->blurCount();
    EXPECT_GE(settled, 1);
    platform::dispatch::runMainFor(1500);
    EXPECT_EQ(glass->blurCount(), settled) << "about 90 frames of a still screen under the glass";
    dismissAlert();
    EXPECT_EQ(presented<UserCredsInputViewController>(), prompt);
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
    harness.flush();
}

// The kit clock's frames, counted as they pass, and the time they took.
class FrameCounter
{
public:
    FrameCounter()
        : m_id(kit::AnimationClock::shared().addFrameCallback([this](double step) {
              ++frames;
              seconds += step;
          }))
    {
    }
    ~FrameCounter() { kit::AnimationClock::shared().removeFrameCallback(m_id); }
    FrameCounter(const FrameCounter &) = delete;
    FrameCounter &operator=(const FrameCounter &) = delete;
    int frames = 0;
    double seconds = 0;

private:
    int m_id;
};

// The paint events the main thread handles while it is installed, and the frames of `clock`
// in which it handled any.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(const FrameCounter &clock) : m_clock(clock) { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    QSet<int> framesPainted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            framesPainted.insert(m_clock.frames);
        return false;
    }

private:
    const FrameCounter &m_clock;
};

// The clock of a running app for one test: frames pass in real time, so what animates animates.
class RealClock
{
public:
    RealClock() : m_previous(kit::AnimationClock::shared().mode()) { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Real); }
    ~RealClock() { kit::AnimationClock::shared().setMode(m_previous); }
    RealClock(const RealClock &) = delete;
    RealClock &operator=(const RealClock &) = delete;

private:
    kit::AnimationClock::Mode m_previous;
};

// The session runs out while the sign-in screen still signs in (its logo turning): the prompt
// comes over the sign-in screen, and its sign-in, cut off, answers with an alert. Under the
// alert the screen stands still but for the logo's frames: the glass blurs what it shows when
// that changes, and the frames of the clock between change nothing and paint nothing.
TEST_F(CredentialPrompt, ConnectionLostAlertOverThePromptOverTheSigningInScreen_FramesOfTheClockBlurAndPaintNothing)
{
    // The package's own logo frames and their turn, at a version the publisher takes as the latest.
    QVariantMap info = platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/Info.plist"))).toMap();
    info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1"));
    writeInfo(info);
    showLogin();
    RealClock clock;
    ASSERT_TRUE(publisher.injectFault({{"purpose", int(ServerPurpose::ApplicationsList)}, {"fault", "hold"}}));
    ASSERT_TRUE(harness.type(userField(), kOpsLead));
    ASSERT_TRUE(harness.type(passwordField(), kOpsLeadPassword));
    ASSERT_TRUE(harness.tap(screen->loginSubmitButton()));
    ASSERT_TRUE(runUntil([&] { return publisher.waitForHeld(1, 0) == 1 || harness.currentAlert(); }, 20000));
    ASSERT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    ASSERT_TRUE(publisher.expireTokens(true));
    ASSERT_TRUE(publisher.releaseHeld());
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(screen->isSigningIn());
    ASSERT_TRUE(screen->loginLogoImageView()->isAnimating()) << "the sign-in under the prompt goes on";
    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, kOpsLeadPassword));
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "close"}}));
    ASSERT_TRUE(harness.tap(prompt->loginButton()));
    ASSERT_TRUE(runUntil([&] { return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The network connection was lost."));
    kit::BlurView *glass = prompt->backEffectView();
    ASSERT_TRUE(glass && glass->isVisible());
    {
        // The alert fades in: then the screen under it is still.
        FrameCounter settling;
        ASSERT_TRUE(runUntil([&] { return settling.frames >= 30; }, 30000));
    }
    const int blurred = glass->blurCount();
    EXPECT_GE(blurred, 1);
    FrameCounter frames;
    PaintCounter paints(frames);
    ASSERT_TRUE(runUntil([&] { return frames.frames >= 120; }, 60000));
    // The logo shows its pictures in a turn of a second (the package's duration): what changes
    // under the glass is one picture after another, far fewer than the frames.
    const double pictures = double(screen->loginLogoImageView()->animationImages().size());
    const int changes = int(std::ceil(frames.seconds * pictures / info.value(QStringLiteral("ZLLogoAnimationDuration")).toDouble())) + 2;
    EXPECT_LE(glass->blurCount() - blurred, changes) << frames.frames << " frames in " << frames.seconds << " s";
    EXPECT_LE(int(paints.framesPainted.size()), changes) << "a still screen is painted only where a picture changed";
    ASSERT_NO_FATAL_FAILURE(dismissAlert());
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return !screen->isSigningIn(); }, 20000));
}

TEST_F(CredentialPrompt, Cancel_EndsTheRequestWithUnauthorized_Once)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
    platform::dispatch::runMainFor(200);
    harness.flush();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.error.localizedDescription(), QStringLiteral("Unauthorized"));
    EXPECT_FALSE(record.reply.has_value());
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr);
    EXPECT_EQ(applicationRequests(), 1) << "not sent again";
    EXPECT_EQ(servedApplicationRequests(), 0);
}

TEST_F(CredentialPrompt, TwoWaitingRequests_OnePrompt_BothAnsweredOnce)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    RequestRecord first;
    RequestRecord second;
    request(first);
    request(second);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    platform::dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(promptsOnShow(), 1);
    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, kFieldAgentPassword));
    ASSERT_TRUE(harness.tap(prompt->loginButton()));
    ASSERT_TRUE(runUntil([&] { return first.calls > 0 && second.calls > 0; }));
    platform::dispatch::runMainFor(300);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(first.error);
    EXPECT_FALSE(second.error);
    EXPECT_EQ(applicationRequests(), 4) << "each refused once and sent again once";
    EXPECT_EQ(servedApplicationRequests(), 2);
}

TEST_F(CredentialPrompt, OnceTheSignInsRenewalsHaveRunOut_TheRenewalIsRefused_AndThePasswordAskedAgain)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(signInAtGateway(kFieldAgent, kFieldAgentPassword));
    const qint64 signedInBy = QDateTime::currentMSecsSinceEpoch();

    // The publisher refuses the access token; the renewal mends it without asking anything.
    ASSERT_TRUE(publisher.expireTokens());
    publisher.clearRecordedRequests();
    RequestRecord renewed;
    request(renewed);
    bool promptSeen = false;
    ASSERT_TRUE(runUntil([&] {
        harness.flush(20);
        promptSeen = promptSeen || presented<UserCredsInputViewController>() != nullptr;
        return renewed.calls > 0;
    }));
    EXPECT_FALSE(promptSeen);
    EXPECT_FALSE(renewed.error) << qPrintable(renewed.error.localizedDescription());
    ASSERT_EQ(requestsTo(QStringLiteral("/token")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/token")).at(0).value("status").toInt(), 200);
    EXPECT_EQ(servedApplicationRequests(), 1);

    // The sign-in's chain lasts a second: the renewed refresh token, young as it is, is refused
    // too, and the user is asked for the password.
    ASSERT_TRUE(publisher.setRefreshChainLifetime(1));
    ASSERT_TRUE(runUntil([&] { return QDateTime::currentMSecsSinceEpoch() > signedInBy + 1500; }));
    ASSERT_TRUE(publisher.expireTokens());
    publisher.clearRecordedRequests();
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(publisher.setRefreshChainLifetime(0));
    ASSERT_EQ(requestsTo(QStringLiteral("/token")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/token")).at(0).value("status").toInt(), 400) << "the renewal was refused";
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(servedApplicationRequests(), 0);

    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, kFieldAgentPassword));
    ASSERT_TRUE(harness.tap(prompt->loginButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
    platform::dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(record.calls, 1);
    EXPECT_FALSE(record.error) << qPrintable(record.error.localizedDescription());
    EXPECT_EQ(servedApplicationRequests(), 1);
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr);
    const QList<QJsonObject> grants = requestsTo(QStringLiteral("/token"));
    ASSERT_EQ(grants.size(), 2);
    EXPECT_EQ(grants.at(1).value("form").toObject().value("grant_type").toString(), QStringLiteral("password"));
    EXPECT_EQ(grants.at(1).value("status").toInt(), 200);
}

TEST_F(CredentialPrompt, SampleAccount_NoWindow_SignsInAgainByItself)
{
    ASSERT_EQ(kDemoUser, ServerManager::sampleAccountUserName());
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession(kDemoUser, kDemoPassword));
    RequestRecord record;
    request(record);
    bool promptSeen = false;
    ASSERT_TRUE(runUntil([&] {
        harness.flush(20);
        promptSeen = promptSeen || presented<UserCredsInputViewController>() != nullptr;
        return record.calls > 0;
    }));
    EXPECT_FALSE(promptSeen);
    EXPECT_FALSE(record.error) << qPrintable(record.error.localizedDescription());
    EXPECT_EQ(servedApplicationRequests(), 1);
}

TEST_F(CredentialPrompt, NoLastGatewayUser_TheStoredUserIsAskedFor)
{
    showLogin();
    ASSERT_NO_FATAL_FAILURE(expiredSession());
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateLastUsernameKey);
    RequestRecord record;
    request(record);
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->usernameTextBox()->text(), kFieldAgent);
    EXPECT_TRUE(prompt->usernameTextBox()->isReadOnly());
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return record.calls > 0; }));
}

struct FillCase
{
    const char *name;
    friend void PrintTo(const FillCase &c, std::ostream *out) { *out << c.name; }
    // The skin's "UsernameString"; null: none.
    QString usernameString;
    QString typedName;
    QString alert;
    const char *restingIcon;
};

class CredentialPromptChecks : public CredentialPrompt, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(CredentialPromptChecks, EmptyFieldsAreNamed_NothingIsSent)
{
    const FillCase &c = GetParam();
    SkinManager::defaultManager().urls().setUsernameString(c.usernameString);
    showLogin();
    int cancels = 0;
    int completions = 0;
    // Nobody known: the name is typed.
    UserCredsInputViewController::newCredsInput(CredsInputType::gatewaySession, QString(), [&] { ++cancels; }, [&] { ++completions; });
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->usernameTextBox()->isReadOnly());
    EXPECT_TRUE(prompt->usernameTextBox()->hasFocus()) << "no name: the name takes the keyboard";
    EXPECT_EQ(prompt->usernameTextBox()->placeholderText(), c.usernameString);
    // Return in the name field moves on without checking anything.
    ASSERT_TRUE(harness.pressReturn(prompt->usernameTextBox()));
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_TRUE(prompt->passwordTextBox()->hasFocus());
    if (!c.typedName.isEmpty()) {
        ASSERT_TRUE(harness.type(prompt->usernameTextBox(), c.typedName));
    }
    ASSERT_TRUE(harness.pressReturn(prompt->passwordTextBox()));
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        return harness.currentAlert() != nullptr;
    }));
    EXPECT_EQ(harness.alertMessage(), c.alert);
    dismissAlert();
    // The name field rests with the skin's kind of icon.
    EXPECT_EQ(prompt->emailImageView()->image(),
              ZLFormats::maskedIcon(loginImageNamed(QLatin1String(c.restingIcon)),
                                    SkinManager::defaultManager().colors().loginColors().textfiledsIcons()));
    EXPECT_TRUE(requestsTo(QStringLiteral("token")).isEmpty());
    EXPECT_EQ(cancels + completions, 0);
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    ASSERT_TRUE(runUntil([&] { return cancels > 0; }));
    harness.flush();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialPromptChecks,
    ::testing::Values(FillCase{"UsernameInCapitals", QStringLiteral("USERNAME"), {}, QStringLiteral("Please fill username"), "TextBoxUser"},
                      FillCase{"UsernameMixed", QStringLiteral("userName"), {}, QStringLiteral("Please fill username"), "TextBoxUser"},
                      FillCase{"EmailLabel", QStringLiteral("E-mail"), {}, QStringLiteral("Please fill E-Mail"), "TextBoxMail"},
                      FillCase{"NoLabel", QString(), {}, QStringLiteral("Please fill E-Mail"), "TextBoxMail"},
                      FillCase{"NameButNoPassword", QString(), kFieldAgent, QStringLiteral("Please fill password"), "TextBoxMail"}),
    [](const auto &info) { return std::string(info.param.name); });

class CredentialPromptSmallPhone : public CredentialPrompt
{
protected:
    CredentialPromptSmallPhone() : CredentialPrompt(kit::DeviceProfile::smallPhone()) {}
};

TEST_F(CredentialPromptSmallPhone, KeyboardRaisesTheCardOnceAndLowersIt)
{
    showLogin();
    UserCredsInputViewController::newCredsInput(CredsInputType::gatewaySession, kFieldAgent, {}, {});
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->passwordTextBox()->hasFocus());
    harness.flush();
    const QRect keyboard = kit::keyboard::frame();
    EXPECT_TRUE(prompt->didMoveUp());
    const double raised = prompt->containerCenterConstraint()->constant();
    EXPECT_LT(raised, 0);
    const QRect card = kit::view::frame(prompt->containerView());
    EXPECT_EQ(card.bottom() + 1, keyboard.top() - 10) << "10 points above the keyboard";

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.post(kit::keyboard::WillShowNotification, nullptr, {{kit::keyboard::FrameEndUserInfoKey, keyboard.adjusted(0, -100, 0, 0)}});
    harness.flush();
    EXPECT_DOUBLE_EQ(prompt->containerCenterConstraint()->constant(), raised) << "raised once only";

    center.post(kit::keyboard::WillHideNotification, nullptr, {});
    harness.flush();
    EXPECT_FALSE(prompt->didMoveUp());
    EXPECT_DOUBLE_EQ(prompt->containerCenterConstraint()->constant(), 0);
    center.post(kit::keyboard::WillHideNotification, nullptr, {});
    harness.flush();
    EXPECT_DOUBLE_EQ(prompt->containerCenterConstraint()->constant(), 0);

    // Without an end frame, or one that misses the card, nothing moves.
    center.post(kit::keyboard::WillShowNotification, nullptr, {});
    center.post(kit::keyboard::WillShowNotification, nullptr, {{kit::keyboard::FrameEndUserInfoKey, QRect(0, 560, 320, 8)}});
    harness.flush();
    EXPECT_FALSE(prompt->didMoveUp());
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    harness.flush();
}

TEST(CredsInputTypeTest, RawValues)
{
    EXPECT_EQ(credsInputTypeWithRawValue(0), CredsInputType::gatewaySession);
    EXPECT_EQ(credsInputTypeWithRawValue(1), CredsInputType::other);
    EXPECT_EQ(credsInputTypeWithRawValue(2), std::nullopt);
    EXPECT_EQ(credsInputTypeWithRawValue(-1), std::nullopt);
}

TEST(TextFieldZenlarkTest, ClearTellsNobody)
{
    QLineEdit field;
    field.setText(QStringLiteral("secret"));
    int changed = 0;
    int edited = 0;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changed; });
    QObject::connect(&field, &QLineEdit::textEdited, [&] { ++edited; });
    textfield::clear(&field);
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(edited, 0);

    // The clear button: one at a time, and its tap clears as silently.
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::black);
    textfield::addClearButtonImage(&field, image);
    textfield::addClearButtonImage(&field, image);
    EXPECT_EQ(field.actions().size(), 1);
    field.setText(QStringLiteral("again"));
    changed = 0;
    field.actions().front()->trigger();
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(changed, 0);
}

class CredentialPromptGrab : public CredentialPrompt, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(CredentialPromptGrab, OverTheLoginScreenWithTheKeyboard)
{
    const bool phone = QLatin1String(GetParam()) == QLatin1String("phone");
    harness.setProfile(phone ? kit::DeviceProfile::smallPhone() : kit::DeviceProfile::tablet());
    usePackagedLook();
    harness.flush();
    showLogin();
    UserCredsInputViewController::newCredsInput(CredsInputType::gatewaySession, kFieldAgent, {}, {});
    UserCredsInputViewController *prompt = waitForPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_NO_FATAL_FAILURE(typePassword(prompt, QStringLiteral("typed")));
    harness.flush();
    // The desktop draws no keyboard: its frame is painted in, to show the card clears it.
    QImage image = harness.grab();
    {
        QPainter painter(&image);
        painter.fillRect(kit::keyboard::frame(), QColor(200, 203, 210));
    }
    EXPECT_TRUE(tests::saveGrab(image, QStringLiteral("credential-prompt-%1").arg(QLatin1String(GetParam()))));
    ASSERT_TRUE(harness.tap(prompt->cancelButton()));
    harness.flush();
}

INSTANTIATE_TEST_SUITE_P(Profiles, CredentialPromptGrab, ::testing::Values("tablet", "phone"));

} // namespace
} // namespace logintest
