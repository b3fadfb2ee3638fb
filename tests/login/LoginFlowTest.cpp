/*
 * Drives the login screen against a test publisher and checks what the user sees, what the app
 * stores and which requests go out. A typical case prepares the publisher, sets the mode, then
 * calls showLogin(), signIn() and waitForOutcome() in that order before reading the alert, the
 * form or the main screen through the shared harness. Fixtures that override prepareData() change
 * the publisher's answers. Later groups stop the publisher to test offline entry, compare frames
 * of the cross-fade, or rename a database table so that a save fails. Stored credentials and
 * preferences outlive a showLogin(), so cases that show the screen more than once depend on, or
 * reset, what the earlier round left.
 */
#include "LoginTestSupport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "platform/biometrics/Biometrics.h"
#include "platform/kit/TextBounds.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/TestEnvironment.h"

#include "platform/kit/Screen.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <tuple>

#include <QScreen>

#include <sqlite3.h>

namespace logintest {
namespace {

// Adds nothing to LoginTest; it gives the single-scenario cases a suite name of their own, apart
// from the parameterised and specially prepared ones.
class LoginFlow : public LoginTest
{
};

// One row of the account table. Rows are written as positional braces, so the order of the fields
// matters, and a row that leaves out the last value gets `remembered` as true.
struct AccountCase
{
    // Also becomes the suffix of the generated test name, so it must be unique within the table
    // and made of letters, digits and underscores, as GoogleTest demands.
    const char *name;
    bool gateway;
    QString user;
    QString password;
    // The alert of the version rules' answer, or empty when the main screen comes at once.
    QString alertMessage;
    // Compared as a list, so the order on screen counts as well as the titles. It is read only
    // when alertMessage is not empty.
    QStringList alertButtons;
    // The sample account is never remembered.
    bool remembered = true;
};

// Test lines name a case by its name.
void PrintTo(const AccountCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LoginAccounts : public LoginTest, public ::testing::WithParamInterface<AccountCase>
{
protected:
    // Through the gateway every request carries the user's token; a direct sign-in carries none,
    // so the publisher is told whom such requests are for.
    void prepareData() override
    {
        const AccountCase &c = GetParam();
        ASSERT_TRUE(setAnonymousUser(c.gateway ? QString() : c.user));
    }
};

// Runs one row from the typed form to the main screen. A row with an alert has two outcomes: first
// the alert over the restored form, then, once Login is chosen, the main screen. The checks after
// that are shared, so both routes must leave the same user, catalogue and stored settings behind.
TEST_P(LoginAccounts, SignsInThroughTheForm_ReachesTheMainScreenWithTheCatalogue)
{
    const AccountCase &c = GetParam();
    setUseGateway(c.gateway);
    showLogin();
    signIn(c.user, c.password);
    ASSERT_TRUE(waitForOutcome());
    if (!c.alertMessage.isEmpty()) {
        EXPECT_EQ(harness.alertTitle(), QString());
        EXPECT_EQ(harness.alertMessage(), c.alertMessage);
        EXPECT_EQ(harness.alertActionTitles(), c.alertButtons);
        EXPECT_TRUE(formIsBack()) << "the form is back behind the alert";
        // While the alert is open the typed details must be held, because choosing Login goes on
        // without asking again. Once the main screen is reached the same dictionary has to be
        // empty.
        EXPECT_EQ(screen->loginDetailsDict().value("username").toString(), c.user) << "kept for the Login choice";
        dismissAlert(QStringLiteral("Login"));
        ASSERT_TRUE(waitForOutcome());
    }
    ASSERT_TRUE(onMainScreen()) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(harness.performedSegueIdentifiers().contains(LoginViewController::SegueToMain));
    EXPECT_TRUE(screen->didLoggedIn());
    EXPECT_TRUE(screen->loginDetailsDict().isEmpty());
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName(), c.user);
    const platform::store::Ref<ZLApplication> application = ZLCoreData::currentApplication();
    ASSERT_TRUE(application) << "the catalogue is imported before the main screen";
    EXPECT_GT(application->foldersCount(), 0);
    // The publisher serves different catalogues, so this catches an import made for the wrong
    // user: the sample account's two rows expect SALES, the four rows of the other two users OPS.
    EXPECT_EQ(application->appID(), c.user == kDemoUser ? QStringLiteral("SALES") : QStringLiteral("OPS"))
        << "the user's own catalogue";
    // A direct sign-in must not leave a gateway user name, since that name later decides whom a
    // stored token belongs to.
    EXPECT_EQ(ZLCredentialHelper::gatewayLastUsername(), c.gateway ? c.user : QString());
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool(), c.remembered);
    EXPECT_EQ(ZLKeptPassword::rememberedPassword(c.user), c.remembered ? c.password : QString())
        << "kept for the refill only while remembered";
}

// Three accounts, each through both modes. The sample account rows carry a seventh value, false,
// because that account is not remembered even after a successful sign-in; the field agent rows are
// the ones that stop at an alert first.
INSTANTIATE_TEST_SUITE_P(
    EachSampleAccount, LoginAccounts,
    ::testing::Values(
        AccountCase{"DirectValid", false, kOpsLead, kOpsLeadPassword, {}, {}},
        AccountCase{"GatewayValid", true, kOpsLead, kOpsLeadPassword, {}, {}},
        AccountCase{"DirectSampleAccountTyped", false, kDemoUser, kDemoPassword, {}, {}, false},
        AccountCase{"GatewaySampleAccountTyped", true, kDemoUser, kDemoPassword, {}, {}, false},
        AccountCase{"DirectAboutToExpire", false, kFieldAgent, kFieldAgentPassword,
                    QStringLiteral("Your password expires in 3 days. Please change it soon."), {"Login", "Change"}},
        AccountCase{"GatewayAboutToExpire", true, kFieldAgent, kFieldAgentPassword,
                    QStringLiteral("Your password expires in 3 days. Please change it soon."), {"Login", "Change"}}),
    [](const ::testing::TestParamInfo<AccountCase> &info) { return std::string(info.param.name); });

// Turns one sample user's password status to Expired in the publisher's data, leaving the other
// users as they are. The password itself stays right, so the refusal comes from the status and not
// from a failed authentication.
class ExpiredPassword : public LoginTest
{
protected:
    void prepareData() override
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
            QJsonArray list = users.value("Users").toArray();
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject user = list.at(i).toObject();
                if (user.value("UserName").toString() == kFieldAgent) {
                    user.insert("PasswordStatus", "Expired");
                    user.insert("PasswordMessage", "Your password has expired.");
                }
                // toArray() and toObject() return copies, so the change has to be written back at
                // both levels: the user into the list here, then the list into the root object.
                // Without either step the publisher would go on serving the old status.
                list[i] = user;
            }
            users.insert("Users", list);
        }));
        // The direct sign-in's requests carry no token.
        ASSERT_TRUE(setAnonymousUser(kFieldAgent));
    }
};

// Runs the direct and then the gateway sign-in within one test. Cancel must leave nobody signed
// in, which also lets the second round start from a plain login form.
TEST_F(ExpiredPassword, AlertOffersCancelAndChange_CancelKeepsTheTypedTextsAndSignsNobodyIn)
{
    for (const bool gateway : {false, true}) {
        setUseGateway(gateway);
        showLogin();
        signIn(kFieldAgent, kFieldAgentPassword);
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Your password has expired."));
        EXPECT_EQ(harness.alertActionTitles(), QStringList({"Cancel", "Change"}));
        EXPECT_TRUE(screen->loginDetailsDict().isEmpty()) << "an expired password is not kept for a sign-in";
        dismissAlert(QStringLiteral("Cancel"));
        EXPECT_FALSE(onMainScreen());
        EXPECT_TRUE(formIsBack());
        EXPECT_EQ(userField()->text(), kFieldAgent);
        EXPECT_EQ(passwordField()->text(), kFieldAgentPassword);
        EXPECT_FALSE(ZLCoreData::currentLogin());
    }
}

// A password-status reply whose "Msg" is 2 MB once kept the main thread for 10 to 20 seconds
// while the alert laid the whole text out.
class HugePasswordMessage : public LoginTest
{
protected:
    // Builds the text from whole sentences. The sentence has 28 characters, and 2097152 / 28
    // rounds down to 74898 repeats, which gives 2097144 characters, just under 2 MB. The
    // publisher's data and the expectations both call this, so they compare the same text.
    static QString hugeMessage()
    {
        const QString sentence = QStringLiteral("Your password expires soon. ");
        return sentence.repeated(2 * 1024 * 1024 / sentence.size());
    }
    void prepareData() override
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
            QJsonArray list = users.value("Users").toArray();
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject user = list.at(i).toObject();
                if (user.value("UserName").toString() == kFieldAgent) {
                    // With AboutToExpire the sign-in may still go on, so the alert under test
                    // offers Login and Change, not the Cancel and Change of an expired password.
                    user.insert("PasswordStatus", "AboutToExpire");
                    user.insert("PasswordMessage", hugeMessage());
                }
                list[i] = user;
            }
            users.insert("Users", list);
        }));
        // The direct sign-in's requests carry no token.
        ASSERT_TRUE(setAnonymousUser(kFieldAgent));
    }
};

// Separates the message the alert was given from the text its label lays out. The first must still
// be the whole reply, while the second must be a short beginning of it, as laying out the full
// text is what takes the time.
TEST_F(HugePasswordMessage, AlertShowsABoundedMessage)
{
    showLogin();
    signIn(kFieldAgent, kFieldAgentPassword);
    ASSERT_TRUE(waitForOutcome(30000));
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), hugeMessage());
    auto *shown = qobject_cast<QLabel *>(harness.find(QStringLiteral("kit.alert.message")));
    ASSERT_NE(shown, nullptr);
    // The extra character is the ellipsis put after the cut. The next two checks take it apart:
    // the last character must be that ellipsis, and what remains once it is chopped off must be an
    // unchanged prefix of the full message.
    EXPECT_LE(shown->text().size(), kit::textbounds::AlertMessage + 1);
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(hugeMessage().startsWith(shown->text().chopped(1)));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("login-huge-password-message")));
    EXPECT_EQ(harness.alertActionTitles(), QStringList({"Login", "Change"}));
}

// One row of the version table: the app version and download site written to the app's info before
// the screen is shown, and the alert they must lead to.
struct VersionCase
{
    const char *name;
    const char *appVersion;
    const char *downloadSite; // empty: none configured
    QString message;
    QStringList buttons;
};

// Test lines name a case by its name.
void PrintTo(const VersionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class VersionRules : public LoginTest, public ::testing::WithParamInterface<VersionCase>
{
};

// Leaves the alert by a choice that does not sign in and checks that nothing of the attempt
// survives. Where a download is offered, the configured address must also have been opened.
TEST_P(VersionRules, AlertPerRule_DownloadOrCancelSignsNobodyIn)
{
    const VersionCase &c = GetParam();
    QVariantMap info{{QStringLiteral("CFBundleShortVersionString"), QString::fromLatin1(c.appVersion)}};
    // An empty C string has its terminator as first character, so such a row leaves the key out
    // entirely instead of storing an empty site.
    if (*c.downloadSite)
        info.insert(QStringLiteral("ZLDownloadSite"), QString::fromLatin1(c.downloadSite));
    writeInfo(info);
    showLogin();
    signIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(harness.alertMessage(), c.message);
    EXPECT_EQ(harness.alertActionTitles(), c.buttons);
    EXPECT_TRUE(formIsBack());
    // Picks a way out other than Login. Download is taken where it is offered; otherwise the first
    // button, which is Cancel in the NotLatestWithoutSite row and OK in the UnsupportedWithoutSite
    // row.
    const QString leave = c.buttons.contains("Download") ? QStringLiteral("Download") : c.buttons.first();
    dismissAlert(leave);
    // The checks below are about things that must not happen. Running the main loop for a while
    // gives a wrongly continued sign-in the chance to show itself before they are made.
    platform::dispatch::runMainFor(100);
    EXPECT_FALSE(onMainScreen());
    EXPECT_TRUE(screen->loginDetailsDict().isEmpty()) << "no sign-in details stay behind";
    if (leave == QLatin1String("Download")) {
        ASSERT_FALSE(kit::Application::shared().openedURLs().isEmpty());
        EXPECT_EQ(kit::Application::shared().openedURLs().last(), QUrl(QString::fromLatin1(c.downloadSite)));
    }
}

// Version 1.3.0 leads to the alert that still allows a sign-in, 1.0.0 to the one that does not,
// and each is tried with and without a usable site. The text "abcd" is configured but gets the
// same lone OK as no site would, so a value that is merely present does not earn a Download
// button.
INSTANTIATE_TEST_SUITE_P(
    NotLatestAndUnsupported, VersionRules,
    ::testing::Values(VersionCase{"NotLatestWithoutSite", "1.3.0", "", QStringLiteral("Version is supported, but is not the latest."),
                                  {"Cancel", "Login"}},
                      VersionCase{"NotLatestWithSite", "1.3.0", "https://download.zenlark.example",
                                  QStringLiteral("Version is supported, but is not the latest."), {"Login", "Download"}},
                      VersionCase{"UnsupportedWithoutSite", "1.0.0", "abcd", QStringLiteral("Newer version is available."), {"OK"}},
                      VersionCase{"UnsupportedWithSite", "1.0.0", "https://download.zenlark.example",
                                  QStringLiteral("Newer version is available."), {"Cancel", "Download"}}),
    [](const ::testing::TestParamInfo<VersionCase> &info) { return std::string(info.param.name); });

// Choosing Login must carry on from the authentication already made. The journal is cleared while
// the alert is open, so whatever it holds afterwards was sent because of that choice, and a
// request to /token there would mean signing in twice.
TEST_F(LoginFlow, NotLatestVersion_LoginChoiceSignsInWithTheKeptDetails)
{
    writeInfo({{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.3.0")}});
    showLogin();
    signIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(waitForOutcome());
    publisher.clearRecordedRequests();
    dismissAlert(QStringLiteral("Login"));
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }));
    for (const QJsonValue &request : journal())
        EXPECT_NE(request.toObject().value("path").toString(), QStringLiteral("/token")) << "no second authentication";
}

TEST_F(LoginFlow, EmptyFieldsOrWrongPassword_AlertAndTheFormBackWithTheTexts)
{
    showLogin();
    signIn(kDemoUser, QString());
    // There is no waitForOutcome() before this check: the empty password is caught in the form
    // itself, so the alert has to be up as soon as signIn() returns.
    ASSERT_TRUE(harness.currentAlert());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Please enter your username and password"));
    EXPECT_EQ(harness.alertActionTitles(), QStringList({"OK"}));
    dismissAlert();

    signIn(kDemoUser, QStringLiteral("not-the-password"));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(onMainScreen());
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    // Whatever wording the refusal brings, the typed password must not be echoed in it. The exact
    // text is left open here, unlike that of the form's own check above.
    EXPECT_FALSE(harness.alertMessage().contains(QStringLiteral("not-the-password")));
    EXPECT_TRUE(formIsBack());
    EXPECT_EQ(passwordField()->text(), QStringLiteral("not-the-password"));
    // The version label must carry its original text again after a failed attempt, so that nothing
    // shown there during the sign-in is left behind.
    EXPECT_EQ(screen->loginVersionLabel()->text(), screen->originalVersionLabelText());
    dismissAlert();
    EXPECT_FALSE(ZLCoreData::currentLogin());
}

// A gateway where the app has no client of its own stored: the grant is not sent at all, and
// the login screen says which setting is missing.
TEST_F(LoginFlow, GatewayWithoutAStoredClient_AlertSaysTheClientIdIsMissingAndSendsNothing)
{
    setUseGateway(true);
    // An invalid QVariant stands for a value that is not stored. The first row lacks both values
    // yet expects the message about the id, so the id must be checked before the secret; the last
    // row shows that an id alone is not enough either.
    const struct
    {
        const char *name;
        QVariant clientID;
        QVariant clientSecret;
        QString message;
    } cases[] = {
        {"neither stored", QVariant(), QVariant(), QStringLiteral("Client id can't be empty")},
        {"only a secret", QVariant(), servertest::kClientSecret, QStringLiteral("Client id can't be empty")},
        {"only an id", servertest::kClientID, QVariant(), QStringLiteral("Client secret can't be empty")},
    };
    for (const auto &c : cases) {
        // Each round writes the stored pair for the same token address and clears the journal, so
        // neither the values nor the requests of the previous round can decide the result.
        storeClient(publisher.tokenUrl().toString(), c.clientID, c.clientSecret);
        publisher.clearRecordedRequests();
        showLogin();
        signIn(kDemoUser, kDemoPassword);
        ASSERT_TRUE(waitForOutcome()) << c.name;
        ASSERT_TRUE(harness.currentAlert()) << c.name;
        EXPECT_EQ(harness.alertMessage(), c.message) << c.name;
        EXPECT_EQ(harness.alertActionTitles(), QStringList({"OK"})) << c.name;
        EXPECT_TRUE(formIsBack()) << c.name;
        EXPECT_EQ(passwordField()->text(), kDemoPassword) << c.name;
        dismissAlert();
        EXPECT_FALSE(onMainScreen()) << c.name;
        for (const QJsonValue &request : journal())
            EXPECT_NE(request.toObject().value("path").toString(), QStringLiteral("/token")) << c.name;
    }
    EXPECT_TRUE(ZLCredentialHelper::tagAccessToken().isEmpty());
    EXPECT_FALSE(ZLCoreData::currentLogin());
}

// A user who chose the fingerprint at sign-in: the check asks for what the system version
// offers. From 9.0 the device passcode may stand in; before it only the fingerprint counts and
// the prompt has no fallback button.
TEST_F(LoginFlow, FingerprintAtSignIn_AsksForWhatTheSystemVersionOffers)
{
    using platform::biometrics::Context;
    using platform::biometrics::Policy;
    const struct
    {
        const char *version;
        Policy policy;
        // Optional, because a title that was not set must be told apart from one that was. The 9.3
        // and 10.1 rows expect no title at all, the 8.4 row expects one to have been given to the
        // prompt.
        std::optional<QString> fallbackTitle;
    } cases[] = {
        {"8.4", Policy::DeviceOwnerAuthenticationWithBiometrics, QStringLiteral("")},
        {"9.3", Policy::DeviceOwnerAuthentication, std::nullopt},
        {"10.1", Policy::DeviceOwnerAuthentication, std::nullopt},
    };
    // The device and its sensor go back as they were, also when a case fails.
    struct Restore
    {
        kit::DeviceProfile profile = kit::Screen::main().profile();
        ~Restore()
        {
            Context::setAvailable(false);
            kit::Screen::main().setProfile(profile);
        }
    } restore;
    Context::setAvailable(true);
    Context::setOutcome(platform::biometrics::Outcome::Success);
    for (const auto &c : cases) {
        // Starts from the profile saved before the loop, not from the current one, so the cases
        // differ from the original device in nothing but the system version.
        kit::DeviceProfile profile = restore.profile;
        profile.systemVersion = QString::fromLatin1(c.version);
        kit::Screen::main().setProfile(profile);
        platform::UserDefaults::standard().setValue(ZLTouchIDManager::Constants::kDidAsk, true);
        platform::UserDefaults::standard().setValue(ZLTouchIDManager::Constants::kUserWants, true);
        // Each case signs in by hand: the case before left the user signed in, and a screen shown
        // then would sign in by itself at its appearance, racing the tap below.
        platform::UserDefaults::standard().remove(LoginViewController::LoggedInKey);
        showLogin();
        signIn(kOpsLead, kOpsLeadPassword);
        ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << c.version << " " << qPrintable(harness.alertMessage());
        EXPECT_EQ(Context::lastReason(), QStringLiteral("Signing in")) << c.version;
        EXPECT_EQ(Context::lastPolicy(), c.policy) << c.version;
        EXPECT_EQ(Context::lastFallbackTitle(), c.fallbackTitle) << c.version;
    }
}

// The form check looks for empty fields and does not trim, so a name of three spaces goes on to a
// real attempt. How that attempt ends is left open; it just must not be the form's own message.
TEST_F(LoginFlow, SpacesOnlyUserName_PassesTheFormCheck)
{
    showLogin();
    signIn(QStringLiteral("   "), QStringLiteral("x"));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_NE(harness.alertMessage(), QStringLiteral("Please enter your username and password"));
}

// The button fills in for typing, but the account must leave no trace for the next start: no
// remember-me, no kept password and no flag that would make the app sign in by itself.
TEST_F(LoginFlow, SampleAccountButton_SignsInWithoutTyping_NeverRemembered)
{
    showLogin();
    ASSERT_TRUE(harness.tap(screen->loginSampleAccountButton()));
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
    EXPECT_FALSE(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool());
    EXPECT_EQ(ZLKeptPassword::rememberedPassword(ServerManager::sampleAccountUserName()), QString());
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(LoginViewController::LoggedInKey));
}

TEST_F(LoginFlow, SecondStartOfARememberedUser_SignsInByItselfOnce)
{
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
    harness.flush();
    ASSERT_TRUE(platform::UserDefaults::standard().boolean(LoginViewController::LoggedInKey));

    // The next start: the form is refilled from the kept password and submitted by itself.
    ASSERT_TRUE(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool());
    ASSERT_TRUE(ZLCoreData::currentLogin());
    // Plays the next start: a fresh screen over the same stored data. The checks that follow run
    // before the main loop is driven again, so the fields must be refilled and the flag already
    // spent when this returns. Spending it at the attempt, not at success, keeps a failing start
    // from trying again by itself forever.
    showLogin();
    EXPECT_EQ(userField()->text(), kOpsLead);
    EXPECT_EQ(passwordField()->text(), kOpsLeadPassword);
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(LoginViewController::LoggedInKey)) << "cleared after the attempt";
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
}

TEST_F(LoginFlow, GatewayUserWhoStayedSignedIn_SignsInByItselfWithTheStoredToken)
{
    setUseGateway(true);
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
    harness.flush();
    // With remember-me off no password is refilled, which leaves the stored token as the one thing
    // that can carry the automatic sign-in. The user name must still appear, taken from the last
    // gateway user.
    setRememberMe(false);
    publisher.clearRecordedRequests();
    showLogin();
    EXPECT_EQ(userField()->text(), kOpsLead) << "the last gateway user";
    EXPECT_EQ(passwordField()->text(), QString());
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
    for (const QJsonValue &request : journal())
        EXPECT_NE(request.toObject().value("path").toString(), QStringLiteral("/token")) << "the stored token stands in";
}

TEST_F(LoginFlow, GatewayModeWithATokenButNoLastGatewayUser_RegistersNobody)
{
    setUseGateway(true);
    // Sets up a contradiction: a token and the flag for an automatic sign-in, but no last gateway
    // user to say whose token it is. The attempt must end in the same alert as an empty form,
    // before any request is sent, and must clear the flag.
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("some-token"), QStringLiteral("some-refresh"));
    platform::UserDefaults::standard().setValue(LoginViewController::LoggedInKey, true);
    publisher.clearRecordedRequests();
    showLogin();
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Please enter your username and password"));
    EXPECT_TRUE(journal().isEmpty()) << "no request for a user nobody named";
    EXPECT_FALSE(ZLCoreData::currentLogin());
    EXPECT_FALSE(platform::UserDefaults::standard().boolean(LoginViewController::LoggedInKey));
}

TEST_F(LoginFlow, ManagedConfigurationThatRemembersNobody_RememberMeOffFieldsEmptiedNoPasswordKept)
{
    installManaged({{ZLMDMManager::ConfigKeys::kAllowManualConfig, true}});
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
    EXPECT_FALSE(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool());
    EXPECT_EQ(userField()->text(), QString());
    EXPECT_EQ(passwordField()->text(), QString());
    // The entry for the offline check arrives some time after the main screen, so it is waited
    // for. Its arrival also gives the next check its meaning: the keeping has run by then, and the
    // password under the user's own name is still absent.
    ASSERT_TRUE(runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kOpsLead)); }));
    EXPECT_FALSE(Coffer::containsKey(kOpsLead)) << "the password itself only while remembered";
}

// --- Offline entry ---

class OfflineEntry : public LoginTest
{
protected:
    // Signs `user` in online, back to the login screen, then takes the publisher down.
    void signedInBeforeThePublisherWentDown(const QString &user, const QString &password)
    {
        showLogin();
        signIn(user, password);
        ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
        harness.flush();
        // Must come before logOut() and stop(): the entry is written after the main screen has
        // appeared, and without it a later offline attempt would have nothing to compare the typed
        // password with.
        ASSERT_TRUE(runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(user)); }))
            << "the offline check is kept after the sign-in";
        logOut();
        publisher.stop();
        showLogin();
    }

    // Makes one attempt with the publisher down and tells whether it got in. A refusal has to show
    // the connection error and end the signing-in state; its alert is dismissed here, so callers
    // can try again at once on the same form.
    bool entersOffline(const QString &user, const QString &password)
    {
        // The online sign-in made earlier has already performed a segue, so an entry is recognised
        // by the count going up during this attempt and not by a segue merely being on record.
        const size_t segues = harness.performedSegues().size();
        signIn(user, password);
        if (!waitForOutcome())
            return false;
        if (harness.currentAlert()) {
            // The stopped publisher refused the connection: the network itself is there.
            EXPECT_EQ(harness.alertMessage(), QStringLiteral("Could not connect to the server."));
            EXPECT_FALSE(screen->isSigningIn());
            dismissAlert();
            return false;
        }
        return harness.performedSegues().size() > segues && onMainScreen();
    }
};

// The refused attempts come first because a successful one leaves the login form. They also show
// that a refusal does not spoil the stored check for the right user afterwards.
TEST_F(OfflineEntry, DirectSignIn_LastUserWithItsPasswordEnters_AnotherUserOrPasswordIsRefused)
{
    signedInBeforeThePublisherWentDown(kOpsLead, kOpsLeadPassword);
    EXPECT_FALSE(entersOffline(kFieldAgent, kFieldAgentPassword)) << "another user";
    EXPECT_FALSE(entersOffline(kOpsLead, QStringLiteral("OpsLead2025"))) << "a wrong password";
    EXPECT_TRUE(entersOffline(kOpsLead, kOpsLeadPassword));
    EXPECT_FALSE(screen->didLoggedIn()) << "the offline entry leaves it";
}

TEST_F(OfflineEntry, DirectSignIn_RememberMeOff_IsRefused)
{
    // The user signs in while still remembered, so the stored check exists. Turning remember-me
    // off afterwards must be enough to refuse the entry, even with the right name and password.
    signedInBeforeThePublisherWentDown(kOpsLead, kOpsLeadPassword);
    setRememberMe(false);
    EXPECT_FALSE(entersOffline(kOpsLead, kOpsLeadPassword));
}

TEST_F(OfflineEntry, GatewaySignIn_TypedNameMustBeTheLastGatewayUser)
{
    setUseGateway(true);
    signedInBeforeThePublisherWentDown(kOpsLead, kOpsLeadPassword);
    EXPECT_FALSE(entersOffline(kFieldAgent, kFieldAgentPassword)) << "B would enter as A holding A's token";
    EXPECT_FALSE(entersOffline(kOpsLead, QStringLiteral("wrong"))) << "a typed password must be the user's";
    EXPECT_TRUE(entersOffline(kOpsLead, kOpsLeadPassword));
}

// Moves the stored login time and tries the right password each time, so the time alone decides.
// The accepted case comes last, as it leaves the login form.
TEST_F(OfflineEntry, LoginTimeInTheFutureOrTooLongAgo_IsRefused)
{
    signedInBeforeThePublisherWentDown(kOpsLead, kOpsLeadPassword);
    // The first value lies one hour ahead, as after a clock set back. The second is 14430 seconds
    // ago, 30 seconds past four hours; the case further down uses 14000 seconds, which is 400
    // seconds inside them. The margins keep the time the test itself takes from tipping a result.
    for (const qint64 seconds : {qint64(3600), qint64(-14400 - 30)}) {
        const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
        ASSERT_TRUE(user);
        user->setLoginTime(QDateTime::currentDateTime().addSecs(seconds));
        save();
        EXPECT_FALSE(entersOffline(kOpsLead, kOpsLeadPassword)) << seconds;
    }
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
    user->setLoginTime(QDateTime::currentDateTime().addSecs(-14000));
    save();
    EXPECT_TRUE(entersOffline(kOpsLead, kOpsLeadPassword));
}

// With nobody to enter offline, the alert names what failed; only a missing network reads as
// being offline.
TEST_F(OfflineEntry, UnreachablePublisherWithoutOfflineEntry_TheAlertNamesTheFailure)
{
    // The last row has to stay last, since it stops the publisher for good. The other two need no
    // change to the machine's network: names under .invalid are reserved and do not resolve, and a
    // TCP connection to the broadcast address cannot be made.
    const struct
    {
        const char *name;
        QString tokenAddress; // empty: the publisher stopped
        QString message;
    } cases[] = {
        {"unknown host", QStringLiteral("http://publisher.zenlark.invalid/token"),
         QStringLiteral("A server with the specified hostname could not be found.")},
        {"no network", QStringLiteral("http://255.255.255.255:9/token"), QStringLiteral("The Internet connection appears to be offline.")},
        {"refused", QString(), QStringLiteral("Could not connect to the server.")},
    };
    for (const auto &c : cases) {
        const QString tokenAddress = c.tokenAddress.isEmpty() ? publisher.tokenUrl().toString() : c.tokenAddress;
        // The address goes into the skin, the selected gateway and the client store alike. Clients
        // are looked up by token address, so a mismatch would end in the alert about a missing
        // client id before any connection was tried.
        applySkin({{QStringLiteral("GatewayUrl"), tokenAddress}});
        SkinManager::defaultManager().urls().setGatewaySelectedUrl(tokenAddress);
        storeClient(tokenAddress, servertest::kClientID, servertest::kClientSecret);
        if (c.tokenAddress.isEmpty())
            publisher.stop();
        showLogin();
        signIn(kOpsLead, kOpsLeadPassword);
        ASSERT_TRUE(waitForOutcome()) << c.name;
        ASSERT_TRUE(harness.currentAlert()) << c.name;
        EXPECT_EQ(harness.alertMessage(), c.message) << c.name;
        EXPECT_TRUE(formIsBack()) << c.name;
        dismissAlert();
    }
}

// --- The way to the main screen, frame by frame ---

// How far a region of a frame has gone from the login screen's look toward the main screen's:
// 0 all login, 1 all main (mean over the region's pixels, per colour channel).
double progressIn(const QImage &frame, const QImage &from, const QImage &to, const QRect &region)
{
    // Each channel adds (frame - from) / (to - from), and the mean is returned. A channel that
    // goes from 200 to 40 and stands at 120 gives -80 / -160 = 0.5, so fading to dark and fading
    // to light count alike. Every second row and column is sampled, a quarter of the pixels. All
    // three images must cover the region.
    double moved = 0, span = 0;
    for (int y = region.top(); y <= region.bottom(); y += 2)
        for (int x = region.left(); x <= region.right(); x += 2) {
            const QColor f = frame.pixelColor(x, y), a = from.pixelColor(x, y), b = to.pixelColor(x, y);
            for (const auto &[fv, av, bv] : {std::tuple{f.red(), a.red(), b.red()}, std::tuple{f.green(), a.green(), b.green()},
                                             std::tuple{f.blue(), a.blue(), b.blue()}}) {
                // Channels that look nearly alike on both screens say little about progress, and
                // dividing by a small difference would blow up rounding errors. If no channel
                // passes, the function returns -1, which callers must treat as no answer.
                if (std::abs(bv - av) < 24)
                    continue;
                moved += double(fv - av) / double(bv - av);
                span += 1;
            }
        }
    return span > 0 ? moved / span : -1;
}

// Each frame of the cross-fade shows the login screen and the whole main screen mixed alike:
// never the main screen's bar alone over the login form, never a half-built screen. The frames
// come from a fresh rendering of the widget tree, or from the window's backing store: what the
// window system is given, painted region by region as widgets ask for it.
class TransitionFrames : public LoginTest
{
protected:
    // Chooses where shownFrame() reads from. A test sets it before calling checkFrames(), because
    // the reference pictures and the frames must come from the same source to be comparable.
    bool fromBackingStore = false;

    QImage shownFrame()
    {
        // Delivers the queued and pending events first, so that repaints already asked for are in
        // the picture that is taken.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!fromBackingStore)
            return harness.grab().convertToFormat(QImage::Format_RGB32);
        QWidget *top = kit::Screen::main().widget();
        QImage frame = top->screen()->grabWindow(top->winId()).toImage();
        // Gives a null image when the grab does not have the widget's size, since the regions
        // measured later are in the widget's coordinates. Both sources end in RGB32, so that
        // frames can be compared without an alpha channel playing a part.
        return frame.size() == top->size() ? frame.convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // Records first and judges later: progress can be computed only once the finished main screen
    // is known too. It keeps the login picture, collects frames while the clock is stepped by
    // hand, lets the transition finish, takes the main picture and then measures every kept frame
    // between the two.
    void checkFrames(const std::function<void()> &start, const QString &name)
    {
        showLogin();
        const QImage login = shownFrame();
        ASSERT_FALSE(login.isNull());
        // Switched after the login picture is taken and before the sign-in starts, so the fade
        // cannot run on by itself between two grabs.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        start();
        std::vector<QImage> frames;
        // Every frame from the tap on: also those painted before the fade's first step.
        ASSERT_TRUE(runUntil(
            [&] {
                // The waiting condition doubles as the recorder. Each poll takes a frame and keeps
                // it if it differs from the last one kept, up to 200, so a long wait for the
                // publisher does not fill the list with copies. It ends once a second controller
                // is presented.
                QImage frame = shownFrame();
                if (!frame.isNull() && frames.size() < 200 && (frames.empty() || frame != frames.back()))
                    frames.push_back(std::move(frame));
                return harness.presentedChain().size() > 1;
            },
            20000))
            << qPrintable(harness.alertMessage());
        // Forty steps of 1/60 second cover about 0.67 seconds of animation. The frame is taken
        // before the clock moves, so the first one shows the fade at its very start.
        for (int step = 0; step < 40; ++step) {
            frames.push_back(shownFrame());
            harness.advance(1.0 / 60.0);
        }
        // Lets whatever is left of the transition finish at once. The flushes and the short run
        // after it let the main screen settle, because the picture taken next is the end point all
        // frames are measured against.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000));
        harness.flush();
        platform::dispatch::runMainFor(100);
        harness.flush();
        const QImage main = shownFrame();
        kit::NavigationController *navigation = nullptr;
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *n = dynamic_cast<kit::NavigationController *>(controller))
                navigation = n;
        ASSERT_TRUE(navigation);
        QWidget *bar = navigation->navigationBar();
        QWidget *top = kit::Screen::main().widget();
        const QRect barRect(bar->mapTo(top, QPoint(0, 0)), bar->size());
        // Starts 40 pixels under the bar and ends 40 pixels above the bottom edge: the top is at
        // bottom() + 40 and the height is reduced by 80. This keeps both edges of the content out
        // of the measurement.
        const QRect below(0, barRect.bottom() + 40, top->width(), top->height() - barRect.bottom() - 80);
        for (size_t i = 0; i < frames.size(); ++i) {
            const double inBar = progressIn(frames[i], login, main, barRect.adjusted(0, 2, 0, -2));
            const double inContent = progressIn(frames[i], login, main, below);
            // Without enough contrast between the two screens in either region there is nothing to
            // compare, so the frame is passed over instead of being counted as a failure.
            if (inBar < 0 || inContent < 0)
                continue;
            // Both regions must have faded about equally far. A bar at 0.5 over content at 0.4
            // passes; a finished bar at 1.0 over an untouched login form at 0.0 differs by 1.0 and
            // fails, and that frame is saved for a look.
            EXPECT_LT(std::abs(inBar - inContent), 0.25) << "frame " << i << ": bar " << inBar << ", content " << inContent;
            if (std::abs(inBar - inContent) >= 0.25)
                (void)tests::saveGrab(frames[i], QStringLiteral("%1-frame-%2").arg(name).arg(i));
        }
        if (frames.size() > 2) {
            EXPECT_TRUE(tests::saveGrab(frames[frames.size() / 4], QStringLiteral("%1-frame-quarter").arg(name)));
        }
    }
};

TEST_F(TransitionFrames, SignIn_EveryFrameMixesTheWholeScreens)
{
    checkFrames([&] { signIn(kOpsLead, kOpsLeadPassword); }, QStringLiteral("sign-in"));
}

// Read from the backing store, as the app's real window shows under a window manager: the
// reports menu below the bar must fade in with it, not stay unpainted until the fade ends.
TEST_F(TransitionFrames, SignIn_EveryWindowFrameMixesTheWholeScreens)
{
    fromBackingStore = true;
    checkFrames([&] { signIn(kOpsLead, kOpsLeadPassword); }, QStringLiteral("sign-in-window"));
}

// An online sign-in comes first, because the offline entry needs the stored check it leaves
// behind. The fade is then recorded with the publisher stopped, where the main screen is reached
// without any answer from it.
TEST_F(TransitionFrames, OfflineEntry_EveryWindowFrameMixesTheWholeScreens)
{
    showLogin();
    signIn(kOpsLead, kOpsLeadPassword);
    ASSERT_TRUE(runUntil([&] { return onMainScreen(); }, 15000)) << qPrintable(harness.alertMessage());
    harness.flush();
    ASSERT_TRUE(runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kOpsLead)); }));
    logOut();
    publisher.stop();
    fromBackingStore = true;
    checkFrames([&] { signIn(kOpsLead, kOpsLeadPassword); }, QStringLiteral("offline-window"));
}

// --- Failures of the store ---

int rawSql(const QString &sql)
{
    // Opens a connection of its own beside the app's store and waits up to five seconds if the
    // store holds a lock. sqlite3_open() creates a missing database, but the ALTER statements used
    // here would then fail for lack of the table, which the callers' check for SQLITE_OK reports.
    sqlite3 *db = nullptr;
    const QString file = QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite"));
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 5000);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

TEST_F(LoginFlow, UserRowCannotBeSaved_SignInEndsWithTheFormBackAndAMessage)
{
    showLogin();
    EXPECT_FALSE(ZLCoreData::currentUser());
    // The user is looked up once on the main and once on the background context while the table is
    // still there. The rename comes after that, so the trouble is met during the sign-in and not
    // while the screen is being set up.
    ZLCoreData::backgroundContext()->performAndWait([] { ZLCoreData::currentUserBack(); });
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLUser RENAME TO Away")), SQLITE_OK);
    signIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(onMainScreen());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Your sign-in could not be saved on this device. Please try again."));
    EXPECT_TRUE(formIsBack());
    EXPECT_EQ(screen->loginVersionLabel()->text(), screen->originalVersionLabelText());
}

TEST_F(LoginFlow, CatalogueCannotBeSaved_SignInEndsWithTheFormBackAndAMessage)
{
    showLogin();
    // Same preparation as for the user row: both contexts look up the application before its table
    // is renamed. The user table stays intact, so the sign-in gets past the user and fails at the
    // catalogue, with a message of its own.
    ZLCoreData::currentApplication();
    ZLCoreData::backgroundContext()->performAndWait([] { ZLCoreData::currentApplicationBack(); });
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLApplication RENAME TO Away")), SQLITE_OK);
    signIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_FALSE(onMainScreen());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The application catalogue could not be saved on this device."));
    EXPECT_TRUE(formIsBack());
}

} // namespace
} // namespace logintest
