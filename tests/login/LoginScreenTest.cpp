/*
 * Drives the login screen the way a person would and checks the widgets, the stored state and the
 * traffic that the test publisher records. Each test prepares its skin, bundle information, stored
 * values or shared services, calls showLogin(), then acts through the harness or calls the screen
 * directly. What the screen has to load with must therefore be in place before showLogin(). Tests
 * that look at a sign-in half-way hold the token request at the publisher and release it later.
 * Skin colours, the password manager bridge, the animation clock, the crash reporter and the map
 * tiles are shared beyond one test, so fixtures and tests put them back.
 */
#include "LoginTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "shell/ZLAnalyticsManager.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLViewExtensions.h"

#include "platform/crash/CrashReporter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/Contrast.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/net/CookieStorage.h"
#include "platform/maps/MapSnapshotter.h"
#include "platform/maps/TileCache.h"
#include "templates/base/ZLMapImageFactory.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkCookie>

#include <cmath>

namespace logintest {
namespace {

class LoginScreen : public LoginTest
{
protected:
    // Runs once before the first test of this suite, not before each one, so the tests share the
    // registered fonts.
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
    // The colours belong to the shared SkinManager and not to the fixture. Without the reset, a
    // test that applies a skin would hand its colours to the next test.
    void TearDown() override
    {
        LoginTest::TearDown();
        SkinManager::defaultManager().resetColors();
    }
};

// Passes the phone profile to the base constructor, so the device is already chosen when set-up
// runs. It derives from LoginTest directly and so needs its own font registration and colour
// reset.
class PhoneLoginScreen : public LoginTest
{
protected:
    PhoneLoginScreen() : LoginTest(kit::DeviceProfile::phone()) {}
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
    void TearDown() override
    {
        LoginTest::TearDown();
        SkinManager::defaultManager().resetColors();
    }
};

// The package's own skin (colours, fonts, texts) with the test publisher's addresses, so that a
// grab shows what a person sees.
QVariantMap packagedSkin()
{
    QVariantMap skin = platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
    // Taking these keys out keeps the package's server and gateway entries from travelling along
    // with its colours, fonts and texts. A key that the list does not hold is simply passed over.
    for (const char *key : {"ProductionUrl", "QAUrl", "GatewayUrl", "GatewayMethod", "GatewaySupported", "GatewayEnvironment",
                            "GatewayHeader", "GatewayDefaultEnv", "GatewayDefaultVer", "GatewayEnvironmentHeader",
                            "GatewayVersionHeader", "GatewayTrackHeader", "GatewayTrackPrefix"})
        skin.remove(QLatin1String(key));
    return skin;
}

// The package's logo frames, as its information list names them.
QVariantList logoFrames()
{
    QVariantList frames;
    // The number is padded to two digits, so 3 becomes LoginLogo_03 and the list runs from
    // LoginLogo_00 to LoginLogo_07. The sign-in test below expects exactly these 8 frames; change
    // both together.
    for (int i = 0; i < 8; ++i)
        frames << QStringLiteral("LoginLogo_%1").arg(i, 2, 10, QLatin1Char('0'));
    return frames;
}

TEST_F(LoginScreen, SetUp_SkinLooksAndFixedTexts)
{
    showLogin();
    EXPECT_EQ(screen->loginSubmitButton()->text(), QStringLiteral("LOGIN"));
    EXPECT_EQ(screen->loginSampleAccountButton()->text(), QStringLiteral("Sample Account"));
    EXPECT_EQ(passwordField()->placeholderText(), QStringLiteral("Password"));
    EXPECT_EQ(passwordField()->echoMode(), QLineEdit::Password) << "the password never shows";
    // Both spaces before the D count. The version suffix goes between them: with "beta" set, the
    // next test expects "Version 2.5.1 beta D".
    EXPECT_EQ(screen->loginVersionLabel()->text(), QStringLiteral("Version 2.5.1  D"));
    // Plain text format makes the label show any markup characters literally instead of
    // interpreting them.
    EXPECT_EQ(screen->loginVersionLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->loggingLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(screen->powerByImageView()->isVisible());
    EXPECT_FALSE(screen->vaultlinkButton()->isVisible()) << "no password manager on the desktop";
    // The hidden button must also give up its room in the row, so its width constraint is 0. With
    // a password manager present the same constraint is 22, as a later test checks.
    EXPECT_EQ(screen->constraint(LoginViewController::Constraints::vaultlinkButtonWidth)->constant(), 0);
    EXPECT_EQ(kit::view::backgroundColor(screen->view()),
              SkinManager::defaultManager().colors().loginColors().backgroundColor());
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::ServerKey).toString(), QStringLiteral("OrganizationServer"));
    EXPECT_TRUE(ZLCoreData::isOrganization());
}

TEST_F(LoginScreen, BundleFlags_HideTheSampleAndServerButtons_AndTheFormMovesUp)
{
    showLogin();
    // Measured on a first screen with the default bundle flags, because the expected shift is
    // relative to it. That screen is then dropped, so the second showLogin() builds one that reads
    // the new information.
    const double resting = screen->baseHeight();
    screen.reset();
    writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1")},
               {QStringLiteral("ZLShowsSample"), false},
               {QStringLiteral("ZLShowsServer"), false},
               {QStringLiteral("ZLShowsPowerBy"), true},
               {QStringLiteral("ZLVersionSuffix"), QStringLiteral("beta")}});
    showLogin();
    // The two buttons go in different ways: the sample button's accessor gives null, while the
    // server button still exists and is only hidden. Code that touches the sample button has to
    // test the pointer first.
    EXPECT_FALSE(screen->loginSampleAccountButton()) << "removed from the view";
    // The height is the top distance of the form, so 30 less means 30 higher, filling the space
    // that the sample button leaves.
    EXPECT_EQ(screen->baseHeight(), resting - 30);
    EXPECT_FALSE(screen->serverButton()->isVisible());
    EXPECT_TRUE(screen->powerByImageView()->isVisible());
    EXPECT_EQ(screen->loginVersionLabel()->text(), QStringLiteral("Version 2.5.1 beta D"));
}

TEST_F(LoginScreen, ReturnKeyMovesToThePasswordThenClosesTheKeyboard_NeverSubmits)
{
    showLogin();
    ASSERT_TRUE(harness.type(userField(), kOpsLead));
    ASSERT_TRUE(harness.pressReturn(userField()));
    EXPECT_TRUE(passwordField()->hasFocus());
    ASSERT_TRUE(harness.type(passwordField(), kOpsLeadPassword));
    ASSERT_TRUE(harness.pressReturn(passwordField()));
    EXPECT_FALSE(passwordField()->hasFocus());
    // Gives a submit that was merely queued 200 ms to show itself. Checked straight after the key
    // press, isSigningIn() could still be false although a sign-in was on its way.
    platform::dispatch::runMainFor(200);
    EXPECT_FALSE(screen->isSigningIn());
    EXPECT_FALSE(harness.currentAlert());
}

TEST_F(PhoneLoginScreen, KeyboardOverTheSubmitButton_MovesTheFormUpOnce_AndBackWhenItHides)
{
    // The order matters here and in the other tests that use the packaged skin: the skin goes in,
    // the manager resets its colours, and only then is the screen built, so that it is drawn with
    // the new colours.
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    ASSERT_TRUE(harness.tap(userField()));
    ASSERT_TRUE(kit::keyboard::isVisible());
    // By now the form may have moved, which can take the button out of the keyboard's way, so the
    // overlap alone could read false. didMoveViewUp() covers that case. If neither holds, the
    // keyboard never reached the button and the form must stay put.
    const bool covers = kit::keyboard::frame().intersects(ZLViewExtensions::keyWindowFrame(screen->loginSubmitButton()))
        || screen->didMoveViewUp();
    if (covers) {
        EXPECT_TRUE(screen->didMoveViewUp());
        EXPECT_EQ(screen->constraint(LoginViewController::Constraints::topViewConstraints)->constant(), 35) << "no title image";
        EXPECT_EQ(screen->constraint(LoginViewController::Constraints::topViewConstraints2)->constant(), 0);
    }
    // The second field shows the keyboard again; the form moves only once.
    ASSERT_TRUE(harness.tap(passwordField()));
    // Compared with covers rather than with true, so this also catches a form that moves on the
    // second tap when nothing was covered.
    EXPECT_EQ(screen->didMoveViewUp(), covers);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-phone-keyboard")));
    // A tap beside the form lands on the background's dismiss button and closes the keyboard.
    ASSERT_TRUE(harness.tapAt(QPoint(4, kit::Screen::main().bounds().height() / 2)));
    EXPECT_FALSE(passwordField()->hasFocus());
    EXPECT_FALSE(screen->didMoveViewUp());
    // The second top constraint was 0 while the form was up; it has to return to exactly
    // baseHeight(), or the form would settle in a different place after each use of the keyboard.
    EXPECT_EQ(screen->constraint(LoginViewController::Constraints::topViewConstraints2)->constant(), screen->baseHeight());
}

TEST_F(LoginScreen, FieldIcons_SelectedWhileEditingAndWhileHoldingText)
{
    // Two clearly different colours are set before the screen loads, so that the resting and the
    // selected icon cannot compare equal by accident.
    LoginColors &colors = SkinManager::defaultManager().colors().loginColors();
    colors.setTextfiledsIcons(QColor(QStringLiteral("#808080")));
    colors.setTextfiledsIconsSelected(QColor(QStringLiteral("#2060ff")));
    showLogin();
    // The icon has no accessor on the screen and is looked up by its view tag. Changing the tag 22
    // in the layout breaks this lookup.
    auto *userIcon = dynamic_cast<kit::ImageView *>(kit::view::viewWithTag(screen->view(), 22));
    ASSERT_TRUE(userIcon);
    // QImage compares by content, so the checks below are about the drawn pixels and not about
    // which image object the view holds.
    const QImage resting = userIcon->image();
    ASSERT_TRUE(harness.tap(userField()));
    const QImage selected = userIcon->image();
    EXPECT_NE(selected, resting);
    ASSERT_TRUE(harness.tap(passwordField()));
    EXPECT_EQ(userIcon->image(), resting) << "an empty field goes back to resting";
    // The rule is selected when focused or not empty. Traced for the user field: empty and focused
    // is selected, empty and left is resting, holding "a" and left is selected.
    ASSERT_TRUE(harness.type(userField(), QStringLiteral("a")));
    ASSERT_TRUE(harness.tap(passwordField()));
    EXPECT_EQ(userIcon->image(), selected) << "a field that holds text keeps the selected colour";
    // Running the look again gives the same look.
    screen->colorScreen();
    screen->colorScreen();
    EXPECT_EQ(userIcon->image(), selected);
    colors.resetColors();
}

TEST_F(LoginScreen, ProgrammaticTextChanges_SendNoEditingEvents)
{
    showLogin();
    int edits = 0;
    // QLineEdit emits textEdited only for typing and not for setText(). The counter therefore
    // stays at 0 as long as the screen fills its fields by program, and anything that listens for
    // edits is not set off.
    QObject::connect(userField(), &QLineEdit::textEdited, userField(), [&] { ++edits; });
    QObject::connect(passwordField(), &QLineEdit::textEdited, passwordField(), [&] { ++edits; });
    screen->autoLoginWithNewPassword(QStringLiteral("x"));
    screen->PasswordViewController(nullptr, QStringLiteral("new-password"));
    EXPECT_EQ(passwordField()->text(), QStringLiteral("new-password"));
    EXPECT_EQ(edits, 0);
    harness.flush();
}

TEST_F(LoginScreen, BusyForm_IsTransparentForTheMouseNotDisabled_TheDismissButtonGetsTheTap)
{
    showLogin();
    screen->startLoginAnimation();
    harness.flush();
    QWidget *form = screen->loginUserInteractionView();
    EXPECT_TRUE(form->isEnabled());
    // With this attribute mouse events go past the form to what lies behind it, while the form
    // keeps its enabled look and its fields can still hold the focus. Disabling it would take the
    // focus away, and the step below relies on a focused field.
    EXPECT_TRUE(form->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(kit::view::alpha(form), 0.5);
    ASSERT_TRUE(kit::keyboard::becomeFirstResponder(userField()));
    // A tap on the submit button falls through to the panel's dismiss button behind it.
    const QPoint submit = screen->loginSubmitButton()->mapTo(kit::Screen::main().widget(), screen->loginSubmitButton()->rect().center());
    ASSERT_TRUE(harness.tapAt(submit));
    EXPECT_FALSE(userField()->hasFocus());
    // Had the submit button received the tap, a sign-in could have started; the lost focus above
    // shows that the dismiss button got it instead.
    EXPECT_FALSE(screen->isSigningIn());
    screen->stopLoginAnimation();
    harness.flush();
    EXPECT_FALSE(form->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(kit::view::alpha(form), 1.0);
}

TEST_F(LoginScreen, SignInStartedAgainDuringTheFade_IsNotUndoneByIt)
{
    showLogin();
    // In stepped mode animations move only when the test advances the clock, so it can stop in the
    // middle of a fade at a known time.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    screen->startLoginAnimation();
    harness.advance(0.5);
    screen->stopLoginAnimation();
    // Only 0.1 s into the fade back, so its end is still to come when the second start happens.
    // The advance of 0.5 s that follows brings the clock to 0.6 s after the stop. The test needs a
    // fade that lasts longer than 0.1 s and is over by 0.6 s.
    harness.advance(0.1);
    // The sample account, tapped while the form fades back in.
    screen->startLoginAnimation();
    harness.advance(0.5);
    EXPECT_TRUE(screen->loginUserInteractionView()->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the earlier fade's end must not give the form back";
    EXPECT_TRUE(screen->serverButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The clock is shared, so it goes back to instant mode. Doing this before the last stop lets
    // that fade finish without further steps.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    screen->stopLoginAnimation();
    harness.flush();
}

TEST_F(LoginScreen, SampleAccountTappedWhileASignInRuns_StartsNoSecondOne)
{
    showLogin();
    // The publisher takes the token request but withholds the answer until releaseHeld(), which
    // keeps the first sign-in running for as long as the test needs.
    publisher.injectFault({{"path", "token"}, {"fault", "hold"}});
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ASSERT_TRUE(screen->isSigningIn());
    // Both ways to start another sign-in are tried while the first one waits: the sample account
    // and the submit button.
    screen->loghinUsingSampleAccount();
    screen->submitButtonPressed();
    publisher.releaseHeld();
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
    // Counted from the publisher's journal, since a second request could go out without any trace
    // on the screen. One request in all means that neither extra attempt was sent.
    int tokenRequests = 0;
    for (const QJsonValue &request : journal())
        tokenRequests += request.toObject().value("path").toString() == QLatin1String("/token") ? 1 : 0;
    EXPECT_EQ(tokenRequests, 1);
    // Also shows which attempt won: the account typed first and not the sample account.
    EXPECT_EQ(ZLCoreData::currentLogin()->userName(), kOpsLead);
}

TEST_F(LoginScreen, PasswordManagerLookup_FillsBothFieldsAndSignsNobodyIn)
{
    QString askedFor;
    // The bridge has two parts: a function that says whether a password manager is available, and
    // the lookup that reports through its completion. It is installed before showLogin() because
    // the button's visibility and width depend on it. This lookup completes at once, so the fields
    // can be checked right after the tap.
    LoginViewController::setPasswordManagerBridge(
        {[] { return true; },
         [&](const QString &url, kit::ViewController *, QWidget *,
             std::function<void(const QVariantMap &, const platform::Error &)> completion) {
             askedFor = url;
             completion({{"username", kOpsLead}, {"password", kOpsLeadPassword}}, {});
         }});
    showLogin();
    EXPECT_TRUE(screen->vaultlinkButton()->isVisible());
    EXPECT_EQ(screen->constraint(LoginViewController::Constraints::vaultlinkButtonWidth)->constant(), 22);
    EXPECT_EQ(screen->constraint(LoginViewController::Constraints::vaultlinkButtonRight)->constant(), 12);
    EXPECT_EQ(screen->constraint(LoginViewController::Constraints::vaultlinkButtonLeft)->constant(), 4);
    ASSERT_TRUE(harness.tap(screen->vaultlinkButton()));
    EXPECT_EQ(askedFor, LoginViewController::productWebAddress);
    EXPECT_EQ(userField()->text(), kOpsLead);
    EXPECT_EQ(passwordField()->text(), kOpsLeadPassword);
    // Filling the fields is all the lookup may do; the user still has to submit.
    EXPECT_FALSE(screen->isSigningIn());
    // The bridge outlives the screen and its lookup refers to the local askedFor, so it is taken
    // out before that variable goes.
    LoginViewController::setPasswordManagerBridge({});
}

TEST_F(LoginScreen, ManagedConfigurationChangesWhileShown_NewColoursApplyAtOnce)
{
    showLogin();
    // Kept so that the wait below ends on any change of colour; the exact colour is then a check
    // of its own, and a wrong one is reported as such instead of as a timeout.
    const QColor before = kit::view::backgroundColor(screen->view());
    installManaged({{ZLMDMManager::ConfigKeys::kAllowManualConfig, false},
                    {ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#123456")}});
    ASSERT_TRUE(runUntil([&] { return kit::view::backgroundColor(screen->view()) != before; }));
    EXPECT_EQ(kit::view::backgroundColor(screen->view()), QColor(QStringLiteral("#123456")));
    // No change may be left pending: the new configuration was applied while the screen was
    // showing, not put off until the next time it appears.
    EXPECT_FALSE(screen->pendingMDMConfigsChanges());
    EXPECT_FALSE(screen->serverButton()->isVisible()) << "the manager allows no server change";
}

TEST_F(LoginScreen, KillUser_ForgetsPasswordTokensCookiesOfTheInstanceAndTheStore)
{
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
    // The main screen can appear before the kept password's check entry is written. Without this
    // second wait, killUser() might run first and the later check for its absence would prove
    // nothing.
    ASSERT_TRUE(runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kOpsLead)); }));
    logOut();
    // The instance address and its token are placed by hand, since the sign-in above need not have
    // stored them. The address also decides which cookies count as the instance's own.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://eu1.my.salesforce.com"), ZLCredentialHelper::kSFInstanceUrlKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey));
    auto cookies = platform::net::CookieStorage::shared();
    // Starting from an empty jar makes the counts exact: 3 cookies before killUser() and 1 after
    // it.
    cookies->deleteAllCookies();
    QNetworkCookie instance("sid", "1");
    instance.setDomain(QStringLiteral("eu1.my.salesforce.com"));
    QNetworkCookie parent("lang", "en");
    parent.setDomain(QStringLiteral(".salesforce.com"));
    QNetworkCookie other("keep", "1");
    other.setDomain(QStringLiteral("zenlark.example"));
    // A cookie domain may begin with a dot, which a host in a URL may not. The dot is cut off for
    // the URL only; the cookie keeps its domain with it.
    for (const QNetworkCookie &cookie : {instance, parent, other})
        cookies->setCookiesFromUrl({cookie}, QUrl(QStringLiteral("https://") + cookie.domain().mid(cookie.domain().startsWith('.') ? 1 : 0)));
    ASSERT_EQ(cookies->cookies().size(), 3);
    // Logging out keeps the gateway token, so killUser() really has something to remove. If this
    // were empty already, the check after it would pass without meaning.
    ASSERT_FALSE(ZLCredentialHelper::tagAccessToken().isEmpty());

    screen->killUser();
    EXPECT_EQ(userField()->text(), QString());
    EXPECT_EQ(passwordField()->text(), QString());
    EXPECT_FALSE(Coffer::containsKey(kOpsLead));
    EXPECT_FALSE(Coffer::containsKey(ZLKeptPassword::checkKey(kOpsLead)));
    EXPECT_TRUE(ZLCredentialHelper::tagAccessToken().isEmpty()) << "the gateway tokens go";
    EXPECT_FALSE(Coffer::containsKey(ZLCredentialHelper::kSFTokenKey));
    EXPECT_FALSE(Coffer::containsKey(ZLCredentialHelper::kSFInstanceUrlKey));
    // The instance's cookie and the one of its parent domain are gone, 3 - 2 = 1, and the cookie
    // of the unrelated host stays.
    ASSERT_EQ(cookies->cookies().size(), 1);
    EXPECT_EQ(cookies->cookies().first().name(), QByteArray("keep"));
    EXPECT_FALSE(ZLCoreData::currentLogin());
    EXPECT_FALSE(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool());
    cookies->deleteAllCookies();
}

TEST_F(LoginScreen, KillUserWithoutAStoredUser_OnlyForgetsTheGatewayUserAndRememberMe)
{
    showLogin();
    ZLCredentialHelper::addGatewayLastUsername(kOpsLead);
    setRememberMe(true);
    // Nobody has signed in here, so there is no stored user. The typed name must survive, unlike
    // in the test above, where the fields are emptied along with the user's data.
    userField()->setText(QStringLiteral("typed"));
    screen->killUser();
    EXPECT_EQ(ZLCredentialHelper::gatewayLastUsername(), QString());
    EXPECT_FALSE(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool());
    EXPECT_EQ(userField()->text(), QStringLiteral("typed"));
}

TEST_F(LoginScreen, AfterSignInsAndOfflineEntries_NoPasswordOrTokenInAnyFileOrLogLine)
{
    // Starts before the first sign-in so that the log lines of all the rounds below are caught.
    platform::log::Capture capture;
    // One round signs in directly and one through the gateway, so both paths have had the chance
    // to write something. The gateway round comes last, and the tokens are read after it.
    for (const bool gateway : {false, true}) {
        setUseGateway(gateway);
        showLogin();
        signIn(kOpsLead, kOpsLeadPassword);
        ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
        ASSERT_TRUE(runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kOpsLead)); }));
        harness.flush();
        logOut();
    }
    const QString token = ZLCredentialHelper::tagAccessToken();
    const QString refresh = ZLCredentialHelper::tagRefreshToken();
    // An empty string is found in every text, so with an empty token each search below would fail
    // for the wrong reason. Stopping here gives the real one.
    ASSERT_FALSE(token.isEmpty());
    // With the publisher gone, the third sign-in can only succeed from what was kept on the
    // device, which brings the offline path into the search as well.
    publisher.stop();
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(waitForOutcome());
    ASSERT_TRUE(onMainScreen()) << "offline entry";
    platform::secure::SecureStore::standard();

    const QStringList secrets{kOpsLeadPassword, token, refresh, servertest::kClientSecret};
    int files = 0;
    // Hidden files and all subfolders are included, since a leak could sit in a cache or a side
    // file next to the store.
    QDirIterator it(platform::FileLocations::root(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/Keychain/")))
            continue; // the sealed secure store
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++files;
        const QByteArray bytes = file.readAll();
        for (const QString &secret : secrets) {
            // The message prints the first four characters only, so a failing run does not itself
            // put the whole secret into the test output.
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << qPrintable(secret.left(4)) << "... in " << qPrintable(path);
            // A QString holds two bytes per character and a file may contain that raw form, which
            // the UTF-8 search would miss. A secret of 10 characters is looked for as 20 bytes.
            const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
            EXPECT_FALSE(bytes.contains(utf16)) << qPrintable(secret.left(4)) << "... in " << qPrintable(path);
        }
    }
    // Guards against a search that opened next to nothing, for instance in a wrong root folder,
    // and so found no secret.
    EXPECT_GE(files, 3) << "the store, the settings list and the user defaults at least";
    for (const QString &line : capture.lines())
        for (const QString &secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << "logged: " << qPrintable(line.left(80));
}

TEST_F(LoginScreen, ForgotPassword_ReadsOnTheLoginBackground)
{
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    QPushButton *button = screen->resetPasswordButton();
    ASSERT_TRUE(button && button->isVisible());
    // Taken from the skin and not from a pixel of the picture, so a button that drew its own panel
    // could not supply the colour it is measured against.
    const QColor background = SkinManager::defaultManager().colors().loginColors().backgroundColor();
    const QImage picture = button->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The strongest pixel of the drawn title against the background it stands on.
    double best = 1.0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            best = std::max(best, kit::contrastRatio(picture.pixelColor(x, y), background));
    EXPECT_GE(best, 4.5) << "\"Forgot password?\" is drawn too close to the login background";
}

// Held down, the buttons that show only a title (or nothing) look as they do at rest: no panel
// comes up under them and the title does not move.
// After a store that could not be opened the login screen shows only the version: no form, no
// sign-in by itself even for a user who stayed signed in; it still tells the crash reporter
// where the user is, each time it comes on screen.
TEST_F(LoginScreen, StoreThatCouldNotOpen_OnlyTheVersionShows_NothingSignsIn_TheCrashReportNamesTheScreen)
{
    // The stack is released and the shared pointer cleared before the files are deleted, so that
    // no open store still holds them.
    stack.reset();
    StoreStack::setShared(nullptr);
    removeStoreFiles();
    {
        // The inner block closes the file, which writes the bytes out, before the new stack tries
        // to open it. 2048 times the letter z is not a valid SQLite file, so opening must fail.
        QFile file(QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'z'));
    }
    stack = std::make_unique<StoreStack>();
    StoreStack::setShared(stack.get());
    ASSERT_TRUE(stack->persistentStoreCoordinator());
    ASSERT_TRUE(stack->showBlockScreen());
    // A user who stayed signed in, in gateway mode: rule two would sign in by itself.
    platform::UserDefaults::standard().setValue(LoginViewController::LoggedInKey, true);
    setUseGateway(true);
    platform::crash::CrashReporter::shared().reset();
    platform::crash::CrashReporter::shared().start();
    // Emptied here so that the later check counts only requests made from showLogin() onwards.
    publisher.clearRecordedRequests();

    showLogin();
    EXPECT_FALSE(screen->isAutoLogin());
    EXPECT_EQ(screen->loggingLabel()->text(), QStringLiteral("Version\n2.5.1"));
    EXPECT_TRUE(screen->loggingLabel()->isVisible());
    // Either way of being gone is accepted: the form may be hidden, or still visible but fully
    // transparent.
    EXPECT_FALSE(screen->loginUserInteractionView()->isVisible() && kit::view::alpha(screen->loginUserInteractionView()) > 0)
        << "no form to sign in with";
    EXPECT_EQ(platform::crash::CrashReporter::shared().attributes().value(QStringLiteral("Current Screen")).toString(),
              QStringLiteral("LoginViewController"));
    // The store's own alert says what happened; nothing else comes up.
    ASSERT_TRUE(runUntil([&] { harness.flush(10); return harness.currentAlert() != nullptr; }));
    EXPECT_EQ(harness.alertMessage(), StoreStack::FatalMessage);
    dismissAlert();
    // Leaves 300 ms for a second alert or a late request to appear before the test says that there
    // was none.
    platform::dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(publisher.recordedRequests().isEmpty()) << "nothing was sent";
    EXPECT_FALSE(onMainScreen());

    // Covered and shown again: still only the version, and the screen named again.
    ZLAnalyticsManager::defaultManager().logPlinthScreen(QStringLiteral("Elsewhere"));
    auto above = std::make_shared<kit::ViewController>();
    screen->present(above, false);
    harness.flush();
    above->dismiss(false);
    harness.flush();
    EXPECT_EQ(platform::crash::CrashReporter::shared().attributes().value(QStringLiteral("Current Screen")).toString(),
              QStringLiteral("LoginViewController"));
    EXPECT_TRUE(screen->loggingLabel()->isVisible());
    EXPECT_FALSE(screen->loginUserInteractionView()->isVisible() && kit::view::alpha(screen->loginUserInteractionView()) > 0);
    platform::crash::CrashReporter::shared().reset();
}

TEST_F(LoginScreen, TitleAndDismissButtons_HeldDown_LookAsAtRest)
{
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    // The picture at rest covers the whole screen, so a panel drawn outside a button's own area
    // would be noticed too.
    const QImage rest = harness.grab();
    ASSERT_FALSE(rest.isNull());
    for (QPushButton *button : {screen->resetPasswordButton(), screen->loginDismissButton(), screen->loginUIDismissButton()}) {
        ASSERT_TRUE(button && button->isVisible());
        SCOPED_TRACE(button->objectName().toStdString() + " " + button->text().toStdString());
        // setDown() changes only the pressed look and sends no click, so the dismiss buttons do
        // not act and the screen stays as it is for the next comparison.
        button->setDown(true);
        EXPECT_EQ(harness.grab(), rest);
        button->setDown(false);
    }
}

TEST_F(LoginScreen, GrabAtTabletProfile_EmptyFormAndSigningIn)
{
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-tablet")));
    ASSERT_TRUE(harness.tap(userField()));
    ASSERT_TRUE(harness.type(userField(), kOpsLead));
    ASSERT_TRUE(harness.type(passwordField(), kOpsLeadPassword));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-tablet-keyboard")));
    // The device is turned while the keyboard is up and both fields hold text, so the last picture
    // shows that the layout follows without a new screen. The flush lets it settle before the
    // grab.
    harness.setProfile(kit::DeviceProfile::tablet(), kit::Orientation::Landscape);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-tablet-landscape")));
}

TEST_F(PhoneLoginScreen, GrabAtPhoneProfile)
{
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-phone")));
    // Calls the busy look directly, so the picture needs no publisher and no request. The stop
    // afterwards gives the form back before teardown.
    screen->startLoginAnimation();
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-phone-busy")));
    screen->stopLoginAnimation();
    harness.flush();
}

// While the sign-in runs (the token step is held at the publisher) the logo's frames turn and the
// version line says "Authenticating...", at both profiles.
class SignInUnderWay : public LoginTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already choose
    // the profile here. The texts are compared and not the pointers, and any value other than
    // "phone" means tablet.
    SignInUnderWay()
        : LoginTest(QLatin1String(GetParam()) == QLatin1String("phone") ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet())
    {
    }
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
    void TearDown() override
    {
        LoginTest::TearDown();
        SkinManager::defaultManager().resetColors();
    }
};

TEST_P(SignInUnderWay, LogoAnimatesAndTheVersionLineSaysAuthenticating)
{
    // Written before showLogin() because the screen takes its version text and logo frames from
    // this information.
    writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1")},
               {QStringLiteral("ZLSampleAccountUserName"), ServerManager::sampleAccountUserName()},
               {QStringLiteral("ZLLoginLogoAnimations"), logoFrames()},
               {QStringLiteral("ZLLogoAnimationDuration"), 1.0}});
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    const QString resting = screen->loginVersionLabel()->text();
    // The frames are loaded when a sign-in starts and not with the screen, so the list is still
    // empty here and holds 8 images once the token request is held.
    EXPECT_TRUE(screen->loginLogoImageView()->animationImages().empty()) << "a start reads no frame";
    EXPECT_FALSE(screen->loginLogoImageView()->isAnimating());

    publisher.injectFault({{"path", "token"}, {"fault", "hold"}});
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    EXPECT_TRUE(screen->loginLogoImageView()->isAnimating());
    EXPECT_EQ(screen->loginLogoImageView()->animationImages().size(), 8u) << "the package's frames are all drawn";
    EXPECT_EQ(screen->loginVersionLabel()->text(), QStringLiteral("Authenticating..."));
    EXPECT_TRUE(screen->loginVersionLabel()->isVisible());
    // Being visible is not enough, since a label can lie outside the screen. Its lower right
    // corner is mapped to screen coordinates and must fall within the bounds.
    EXPECT_TRUE(kit::Screen::main().bounds().contains(
        screen->loginVersionLabel()->mapTo(kit::Screen::main().widget(), screen->loginVersionLabel()->rect().bottomRight())));
    EXPECT_EQ(kit::view::alpha(screen->loginUserInteractionView()), 0.5);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-signing-in-%1").arg(QLatin1String(GetParam()))));

    publisher.releaseHeld();
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
    harness.flush();
    EXPECT_FALSE(screen->loginLogoImageView()->isAnimating());
    (void)resting;
}

TEST_P(SignInUnderWay, Refused_TheVersionLineAndTheLogoRest)
{
    writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.5.1")},
               {QStringLiteral("ZLLoginLogoAnimations"), logoFrames()}});
    showLogin();
    const QString resting = screen->loginVersionLabel()->text();
    // With the publisher stopped and no earlier sign-in in this test to fall back on, the attempt
    // ends in an alert.
    publisher.stop();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(waitForOutcome());
    ASSERT_TRUE(harness.currentAlert());
    // "Authenticating..." must not remain after a failure; the line returns to the very text it
    // had before.
    EXPECT_EQ(screen->loginVersionLabel()->text(), resting);
    EXPECT_FALSE(screen->loginLogoImageView()->isAnimating());
    EXPECT_TRUE(formIsBack());
}

// A long address fits the user-name field, and the field shows its start once it is left.
TEST_P(SignInUnderWay, UserNameField_HoldsALongAddressAndShowsItsStartWhenLeft)
{
    applySkin(packagedSkin());
    SkinManager::defaultManager().resetColors();
    showLogin();
    ASSERT_TRUE(harness.tap(userField()));
    ASSERT_TRUE(harness.type(userField(), kFieldAgent));
    const QMargins margins = userField()->textMargins();
    // The room is what the text margins and the inset leave over. A field 300 wide with margins of
    // 30 and 10 would have 300 - 30 - 10 - 4 = 256.
    const int room = userField()->width() - margins.left() - margins.right() - 4; // the frame's own inset
    EXPECT_LE(QFontMetrics(userField()->font()).horizontalAdvance(kFieldAgent), room) << "the field is " << userField()->width();
    ASSERT_TRUE(harness.tap(passwordField()));
    EXPECT_TRUE(passwordField()->hasFocus());
    // A line edit scrolls to keep its cursor in view, so position 0 means that the start of the
    // address shows.
    EXPECT_EQ(userField()->cursorPosition(), 0) << "scrolled back to the start";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-long-user-%1").arg(QLatin1String(GetParam()))));
    kit::keyboard::resignFirstResponder(passwordField());
}

// The second function gives the runs readable names ending in tablet and phone instead of 0 and 1.
// These names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Profiles, SignInUnderWay, ::testing::Values("tablet", "phone"),
                         [](const auto &info) { return std::string(info.param); });

// The screen starts the blurred map of the fixed area as it loads, as wide as the screen's longer
// side and 200 high, one pixel a point; it is built off the main thread and kept.
TEST_F(LoginScreen, LoadingBuildsTheBlurredMapAsWideAsTheLongerScreenSide)
{
    const QString tiles = QStringLiteral("http://tiles.login.invalid/{z}/{x}/{y}.png");
    // The host uses a reserved ending that never resolves, so no tile can come from the network
    // and the map has to be built from the tiles put into the cache below.
    platform::maps::TileCache::shared().setTemplates(tiles, tiles);
    // The map is kept once it is built, so one left by an earlier test would meet the wait below
    // without anything being built here.
    ZLMapImageFactory::resetBluredMapImageForTesting();
    const QSize screenSize = kit::Screen::main().bounds().size();
    const int longer = std::max(screenSize.width(), screenSize.height());
    platform::maps::SnapshotOptions options;
    const platform::location::Coordinate center = ZLMapImageFactory::blurredMapCenter();
    options.region = {{center.latitude, center.longitude}, {0.07, 0.07}};
    // Two points more on each side than the finished picture: for a longer side of 1024 the
    // snapshot is 1028 by 204 and the result 1024 by 200.
    options.size = QSizeF(longer + 4, 204);
    options.scale = kit::Screen::main().scale();
    // Tiles are cached by zoom, column and row. Region, size and scale must therefore lead to the
    // same zoom as the one the factory asks for, or the prepared tiles would not be found.
    const int zoom = platform::maps::MapSnapshotter::tileZoom(options);
    // Scales the centre to pixels at this zoom, each level doubling the world: zoom 3 multiplies
    // by 8. Dividing by the tile size below then gives the column and row of the middle tile.
    const QPointF middle = platform::maps::worldPoint(options.region.center) * std::exp2(zoom);
    QImage tile(platform::maps::TileSize, platform::maps::TileSize, QImage::Format_RGB32);
    tile.fill(QColor(0xDD, 0xE4, 0xD0));
    // Fills 17 by 17 tiles, 289 in all, around the middle one, so the snapshot finds each tile it
    // needs whatever the longer side of the profile is.
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            platform::maps::TileCache::shared().preload(tiles, zoom, int(middle.x() / platform::maps::TileSize) + dx,
                                                        int(middle.y() / platform::maps::TileSize) + dy, tile);
    showLogin();
    // The picture is made off the main thread, so the test keeps the main loop running and polls
    // for up to 20 seconds instead of checking at once.
    EXPECT_TRUE(platform::dispatch::runMainUntil([] { return !ZLMapImageFactory::getBluredMapImage().isNull(); }, 20000));
    EXPECT_EQ(ZLMapImageFactory::getBluredMapImage().size(), QSize(longer, 200));
    // The tile cache and the kept map outlive this test; both are cleared so that later screens do
    // not use its plain tiles.
    platform::maps::TileCache::shared().setTemplates(QString(), QString());
    ZLMapImageFactory::resetBluredMapImageForTesting();
}

} // namespace
} // namespace logintest
