// The request engine against the sample publisher: the token renewal before sending and after a
// refusal, the bound on renewals, coalesced renewals, reply shapes and the parameter notice.

#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreIdle.h"

#include "Model/CoreData/ZLPerformance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Application.h"
#include "platform/kit/Screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::net::URLError;

// A record of what one completion delivered. The handler and the test share it through a
// shared_ptr, so a completion that arrives after the test has stopped looking still writes to live
// memory.
struct Delivered
{
    // A count rather than a flag, because "exactly once" is a rule most tests here check; a second
    // completion shows as 2.
    int calls = 0;
    std::optional<QJsonObject> reply;
    std::optional<platform::net::Response> response;
    platform::Error error;
    // Starts as true and is overwritten by each completion, so it says something only once calls
    // is above 0.
    bool onMainThread = true;
};

// Tests follow one pattern: put credentials, expiry and publisher faults in place, start a request
// with send(), wait with settle(), then compare the record and the publisher's journal through
// paths(). The client pair and token address are stored for every test, but the gateway is
// switched on only by the tests that need it, mostly through signIn().
class RequestEngine : public ServerTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since the next line already asks the publisher for its address.
        ServerTest::SetUp();
        storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
    }

    void TearDown() override
    {
        // The prompt is registered on the class, not on a test object, so it would outlive the
        // test. One test registers a lambda that refers to a local counter; clearing it here keeps
        // a later request from calling into a dead frame.
        ServerManager::setCredentialPrompt(nullptr);
        drainStoreWork();
        ServerTest::TearDown();
    }

    // Performance records are written on the store's background queue after the reply; they
    // must be in before the store goes.
    static void drainStoreWork()
    {
        tests::runMainUntilStoreIdle();
    }

    static ServerManager &client() { return ServerManager::defaultManager(); }

    // Starts the request and returns without waiting. The record may already be filled on return,
    // since a body that cannot be written is answered before the call comes back. The default body
    // is an empty object, not a null value, because null is itself refused.
    std::shared_ptr<Delivered> send(ServerPurpose purpose, const QJsonValue &body = QJsonObject())
    {
        auto delivered = std::make_shared<Delivered>();
        client().requestForPurpose(purpose, body,
                                   [delivered](const std::optional<QJsonObject> &reply,
                                               const std::optional<platform::net::Response> &response,
                                               const platform::Error &error) {
                                       ++delivered->calls;
                                       delivered->reply = reply;
                                       delivered->response = response;
                                       delivered->error = error;
                                       delivered->onMainThread = dispatch::Queue::main()->isCurrent();
                                   });
        return delivered;
    }

    // Waits for the completion, then a little longer so that a second one would show.
    static void settle(const std::shared_ptr<Delivered> &delivered)
    {
        // A timeout only records a failure and the test carries on, so a test has to assert that
        // reply or response is present before it dereferences them.
        EXPECT_TRUE(dispatch::runMainUntil([&] { return delivered->calls > 0; }, 10000));
        dispatch::runMainFor(100);
    }

    // Leaves the gateway on with a token the publisher has just issued, and the journal empty, so
    // that paths() begins with the request under test rather than with the sign-in's own token
    // call. An ASSERT that fails in here leaves this helper only, not the calling test.
    void signIn()
    {
        setUseGateway(true);
        SignInOutcome outcome;
        client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
        publisher.clearRecordedRequests();
    }

    // Writes the stored expiry directly, without the publisher knowing. Text goes in as given,
    // numeric or not: "1000" is 1000 seconds after the epoch, long past, so the next request has
    // to renew first. A null string removes the entry, which is a different case from an
    // unreadable one.
    static void setExpiry(const QString &text)
    {
        if (text.isNull())
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kTokenExpirationKey);
        else
            ASSERT_TRUE(Coffer::setString(text, ZLCredentialHelper::kTokenExpirationKey));
    }

    // The paths the publisher answered, in order, with their HTTP status.
    QStringList paths()
    {
        // Each entry becomes one text such as "/token 200", so a single list comparison checks
        // order, number and outcome of the calls. An entry without a status reads as 0.
        QStringList seen;
        for (const QJsonValue &entry : journal())
            seen << entry.toObject().value(QLatin1String("path")).toString() + QLatin1Char(' ')
                    + QString::number(entry.toObject().value(QLatin1String("status")).toInt());
        return seen;
    }
};

// Needs no fixture, since the check is a static function of the code alone.
TEST(RequestStatus, SuccessIsExactlyTheListedCodes)
{
    const qint64 success[] = {51018, 51019, 51020, 51025, 51026, 51059, 51060, 51061, 51062, 51041, 51068, 51067,
                              51069, 51075, 51077, 51078, 51084, 51085, 51086, 51087, 51091, 2,     1};
    for (const qint64 code : success)
        EXPECT_TRUE(ServerManager::isStatusSuccess(code)) << code;
    // Mostly near misses around the listed codes: 0 and 3 on either side of 1 and 2, 51017 just
    // below 51018, 51066 just below 51067, 51090 and 51092 around 51091. A check written as a
    // range instead of a list would let some of them through.
    for (const qint64 code : {0, 3, 51017, 51043, 51066, 51090, 51092, -1})
        EXPECT_FALSE(ServerManager::isStatusSuccess(code)) << code;
}

TEST_F(RequestEngine, ExpiredToken_IsRenewedOnceAndTheRequestSentWithTheNewOne)
{
    signIn();
    // Only this local value tells the engine to renew before it sends anything.
    setExpiry(QStringLiteral("1000"));
    // The old token is no longer good at the publisher either.
    ASSERT_TRUE(publisher.expireTokens());
    const auto delivered = send(ServerPurpose::ApplicationsList);
    settle(delivered);
    EXPECT_EQ(delivered->calls, 1);
    ASSERT_TRUE(delivered->reply) << delivered->error.localizedDescription().toStdString();
    EXPECT_TRUE(ServerManager::isStatusSuccess(delivered->reply->value(QLatin1String("Status")).toInteger()));
    EXPECT_TRUE(delivered->onMainThread);
    // The order is the point: had the old token been tried first, the list would start with
    // "/Application 401".
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/token 200"), QStringLiteral("/Application 200")}));
    EXPECT_EQ(journal().at(0).toObject().value(QLatin1String("form")).toObject().value(QLatin1String("grant_type")),
              QLatin1String("refresh_token"));
    // The renewal must also store a new expiry that reads as a number. Without it the past value
    // would stay and the next request would renew again.
    bool ok = false;
    EXPECT_GT(Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey).toDouble(&ok),
              double(QDateTime::currentSecsSinceEpoch()));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());
}

TEST_F(RequestEngine, RefusedToken_IsRenewedAndTheRequestSentAgainAsANewRequest)
{
    signIn();
    // The stored expiry is left alone here, so the engine still takes its token for good and
    // learns otherwise only from the 401.
    ASSERT_TRUE(publisher.expireTokens());
    const auto delivered = send(ServerPurpose::ApplicationsList);
    settle(delivered);
    EXPECT_EQ(delivered->calls, 1);
    ASSERT_TRUE(delivered->reply);
    EXPECT_EQ(delivered->response->statusCode, 200);
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/Application 401"), QStringLiteral("/token 200"),
                                    QStringLiteral("/Application 200")}));
    const QJsonArray entries = journal();
    // Index 0 is the refused request, 1 the token call and 2 the second sending. The two sendings
    // must carry different IDs, so the retry is built anew and not replayed.
    const auto requestID = [&](int i) {
        return entries.at(i).toObject().value(QLatin1String("headers")).toObject().value(QLatin1String("RequestID"));
    };
    EXPECT_NE(requestID(0), requestID(2));
}

TEST_F(RequestEngine, PublisherThatKeepsRefusing_GetsOneRenewalAndItsReplyHandedOver)
{
    signIn();
    // The fault is tied to the purpose, so the token call still succeeds and the new token is
    // refused as well. With a count of 0 the fault answers both sendings instead of being used up
    // by the first.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "error"}, {"httpStatus", 401},
                                       {"body", "{\"Status\":0,\"Msg\":\"Unauthorized\"}"}, {"count", 0}}));
    const auto delivered = send(ServerPurpose::ApplicationsList);
    settle(delivered);
    // Extra time beyond settle(), so that a second renewal or a third sending would appear in the
    // journal before it is compared.
    dispatch::runMainFor(300);
    EXPECT_EQ(delivered->calls, 1);
    ASSERT_TRUE(delivered->reply);
    // After the one retry the publisher's own object and its 401 reach the caller; they are not
    // replaced by the general 555 error.
    EXPECT_EQ(delivered->reply->value(QLatin1String("Msg")).toString(), QLatin1String("Unauthorized"));
    EXPECT_EQ(delivered->response->statusCode, 401);
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/Application 401"), QStringLiteral("/token 200"),
                                    QStringLiteral("/Application 401")}));
}

// Runs the whole path of a renewal that the token endpoint turns down: no prompt, a prompt the
// user cancels, and a prompt that ends in a new sign-in. Only the last lets the waiting request go
// out; the others end it with the 555 error.
TEST_F(RequestEngine, RefusedRenewal_EndsByTheGatewayRulesWithoutALoop)
{
    const struct
    {
        const char *name;
        const char *method;
        int prompt; // 0 none registered, 1 the user cancels, 2 the user signs in
        bool sent;
        const char *error;
        // How often the prompt must appear. With one registered it is exactly once, whether the
        // user cancels or signs in.
        int prompts;
    } cases[] = {
        {"zl, no prompt", "zl", 0, false, "Unauthorized", 0},
        {"zl, cancelled", "zl", 1, false, "Unauthorized", 1},
        {"zl, signed in again", "zl", 2, true, nullptr, 1},
        {"tag with a description, cancelled", "TAG", 1, false, "Unauthorized", 1},
    };
    for (const auto &c : cases) {
        applySkin({{QStringLiteral("GatewayMethod"), QLatin1String(c.method)}});
        // The outside gateway needs its routing values for a sign-in.
        storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
        signIn();
        // With true the refresh token is refused too, which is why each case expects one "/token
        // 400"; the plain call used in the tests above leaves the refresh working.
        ASSERT_TRUE(publisher.expireTokens(true));
        // The past expiry puts the renewal ahead of the sending, so when it fails the request
        // never reaches the publisher at all, not even to collect a 401.
        setExpiry(QStringLiteral("1000"));
        int prompts = 0;
        if (c.prompt == 0) {
            ServerManager::setCredentialPrompt(nullptr);
        } else {
            const bool signsIn = c.prompt == 2;
            // The counter is captured by reference and belongs to this pass of the loop. That
            // holds because the request is settled before the pass ends, and the next pass
            // registers its own prompt or none.
            ServerManager::setCredentialPrompt([&prompts, signsIn](const QString &defaultUserName,
                                                                   std::function<void()> cancel,
                                                                   std::function<void()> completion) {
                ++prompts;
                EXPECT_EQ(defaultUserName, ZLCredentialHelper::gatewayLastUsername());
                if (!signsIn) {
                    cancel();
                    return;
                }
                // The sign-in runs from inside the prompt, while the original request is still
                // waiting for its token. Exactly one of the two callbacks must be run afterwards:
                // completion lets the request continue with the new token, cancel ends it.
                ServerManager::defaultManager().authenticateGatewayUsername(
                    kDemoUser, kDemoPassword, [cancel, completion](const platform::Error &error) {
                        error ? cancel() : completion();
                    });
            });
        }
        const auto delivered = send(ServerPurpose::ApplicationsList);
        settle(delivered);
        EXPECT_EQ(delivered->calls, 1) << c.name;
        EXPECT_EQ(prompts, c.prompts) << c.name;
        if (c.error) {
            EXPECT_FALSE(delivered->reply) << c.name;
            EXPECT_EQ(delivered->error.code(), 555) << c.name;
            EXPECT_EQ(delivered->error.localizedDescription(), QLatin1String(c.error)) << c.name;
        } else {
            EXPECT_TRUE(delivered->reply) << c.name << delivered->error.localizedDescription().toStdString();
        }
        // The filter matches part of the text, so a request with any status counts here, including
        // a refused one.
        EXPECT_EQ(paths().filter(QStringLiteral("/Application")).size(), c.sent ? 1 : 0) << c.name;
        // One failed refresh and no more is what rules out a loop. The status is part of the
        // filter because the case that signs in again adds a successful token call of its own.
        EXPECT_EQ(paths().filter(QStringLiteral("/token 400")).size(), 1) << c.name;
        EXPECT_FALSE(client().isNetworkActivityIndicatorVisible()) << c.name;
    }
}

// The pair goes out whole or not at all: an ID stored without its secret gives the same form as no
// pair, with neither client field in it.
TEST_F(RequestEngine, RefreshForm_CarriesTheClientPairOnlyWhenBothAreStored)
{
    const struct
    {
        const char *name;
        QVariant clientID;
        QVariant clientSecret;
        QStringList fields;
    } cases[] = {
        {"both", kClientID, kClientSecret, {"client_id", "client_secret", "grant_type", "refresh_token"}},
        {"no secret", kClientID, QVariant(), {"grant_type", "refresh_token"}},
        {"neither", QVariant(), QVariant(), {"grant_type", "refresh_token"}},
    };
    for (const auto &c : cases) {
        setUseGateway(true);
        storeClient(publisher.tokenUrl().toString(), c.clientID, c.clientSecret);
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateRefreshKey);
        publisher.clearRecordedRequests();
        int calls = 0;
        // Calls the renewal directly, without a request behind it. Its outcome is ignored, since
        // only the form that reached the publisher matters. The stored refresh token has just been
        // removed, yet the refresh_token field is still expected in the form.
        client().refreshGatewayToken([&](const platform::Error &) { ++calls; }, false);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; })) << c.name;
        const QJsonObject entry = journal().at(0).toObject();
        EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QLatin1String("/token")) << c.name;
        QStringList fields = entry.value(QLatin1String("form")).toObject().keys();
        // Sorted so that the comparison with the alphabetical lists in the table does not depend
        // on the order of the fields.
        fields.sort();
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(entry.value(QLatin1String("form")).toObject().value(QLatin1String("grant_type")).toString(),
                  QLatin1String("refresh_token"));
    }
}

// Three requests that find the same expired token must wait for one renewal and then all be sent.
TEST_F(RequestEngine, OverlappingRenewals_ShareOneRefresh)
{
    signIn();
    setExpiry(QStringLiteral("1000"));
    // Holding the token reply keeps the renewal open while the other two requests arrive;
    // otherwise it could finish first and there would be nothing to share.
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "hold"}}));
    const auto first = send(ServerPurpose::ApplicationsList);
    // A different purpose among the three shows that the renewal is shared by the whole engine and
    // not per purpose.
    const auto second = send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}});
    const auto third = send(ServerPurpose::ApplicationsList);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The wait above is met by the first token call. This pause gives a second one time to arrive,
    // which the count of "/token" entries below would then show.
    dispatch::runMainFor(200);
    ASSERT_TRUE(publisher.releaseHeld());
    for (const auto &delivered : {first, second, third})
        settle(delivered);
    for (const auto &delivered : {first, second, third})
        EXPECT_EQ(delivered->calls, 1);
    const QStringList seen = paths();
    EXPECT_EQ(seen.filter(QStringLiteral("/token")).size(), 1) << seen.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(seen.filter(QStringLiteral("/Application 200")).size(), 2);
    EXPECT_EQ(seen.filter(QStringLiteral("/Report")).size(), 1);
}

TEST_F(RequestEngine, ACallCancelledWhileItsTokenIsRenewed_IsNeverSentAndAnswersCancelledOnce)
{
    signIn();
    setExpiry(QStringLiteral("1000"));
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "hold"}}));
    int calls = 0;
    platform::Error answered;
    // Uses the variant that returns a handle; send() has none to cancel with.
    const ServerCallRef call = client().startRequestForPurpose(
        ServerPurpose::ApplicationsList, QJsonObject(),
        [&calls, &answered](const std::optional<QJsonObject> &, const std::optional<platform::net::Response> &, const platform::Error &error) {
            ++calls;
            answered = error;
        });
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // At this moment no application request exists yet, only the renewal. The cancel has to be
    // remembered until the renewal ends, or the request would go out with the new token.
    call->cancel();
    ASSERT_TRUE(publisher.releaseHeld());
    // Waits until the renewal has really been answered. Before that, the absence of an
    // "/Application" entry would prove nothing.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return paths().filter(QStringLiteral("/token")).size() == 1; }));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }));
    // Leaves time for a wrongly sent request or a second completion to show.
    dispatch::runMainFor(300);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ServerManager::isCancelled(answered)) << answered.code();
    EXPECT_TRUE(paths().filter(QStringLiteral("/Application")).isEmpty()) << paths().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());
}

TEST_F(RequestEngine, MissingExpiry_MeansOneRenewalNotOneForEveryRequest)
{
    // The bearer goes under a header the publisher does not read, so the sample's token
    // endpoint may answer with a token of the test's making, without a lifetime.
    applySkin({{QStringLiteral("GatewayHeader"), QStringLiteral("X-Unread-Token")}});
    storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
    setUseGateway(true);
    // The stored token is one the publisher never issued; it would be refused if it were sent
    // under the usual header.
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("old-token"), QStringLiteral("old-refresh"));
    setExpiry(QString());
    // The reply holds an access token alone: no lifetime and no new refresh token. The engine has
    // to manage without both.
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "error"}, {"httpStatus", 200},
                                       {"body", QStringLiteral("{\"access_token\":\"t-0\"}")}}));
    publisher.clearRecordedRequests();
    // Each request is settled before the next starts, so the single renewal cannot come from
    // coalescing. The second and third go straight out because of what the first renewal left
    // behind.
    for (int i = 0; i < 3; ++i)
        settle(send(ServerPurpose::ApplicationsList));
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/token 200"), QStringLiteral("/Application 200"),
                                    QStringLiteral("/Application 200"), QStringLiteral("/Application 200")}));
    EXPECT_EQ(ZLCredentialHelper::tagAccessToken(), QStringLiteral("t-0"));
    // A reply without a refresh token must leave the stored one in place, or the following renewal
    // would have nothing to send.
    EXPECT_EQ(ZLCredentialHelper::tagRefreshToken(), QLatin1String("old-refresh"));
}

// An expiry that is not a number stands for the moment it is read: the token counts as valid
// and every request goes out with it, no renewal first.
TEST_F(RequestEngine, ExpiryThatIsNotANumber_SendsAtOnceWithTheStoredToken)
{
    // Under a header the publisher does not read, the made-up token draws no 401. A renewal in the
    // journal could then come only from the way the expiry is read.
    applySkin({{QStringLiteral("GatewayHeader"), QStringLiteral("X-Unread-Token")}});
    storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
    setUseGateway(true);
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("old-token"), QStringLiteral("old-refresh"));
    setExpiry(QStringLiteral("soon"));
    publisher.clearRecordedRequests();
    for (int i = 0; i < 2; ++i)
        settle(send(ServerPurpose::ApplicationsList));
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/Application 200"), QStringLiteral("/Application 200")}));
    EXPECT_EQ(ZLCredentialHelper::tagAccessToken(), QLatin1String("old-token"));
}

TEST_F(RequestEngine, GatewayOff_SendsAtOnceWithoutTokenOrRenewal)
{
    setUseGateway(false);
    // With the gateway on, a missing expiry forces a renewal. Removing it here shows that the
    // gateway switch is looked at before the expiry.
    setExpiry(QString());
    const auto delivered = send(ServerPurpose::ApplicationsList);
    settle(delivered);
    ASSERT_TRUE(delivered->reply);
    EXPECT_EQ(paths(), QStringList({QStringLiteral("/Application 200")}));
    EXPECT_FALSE(journal().at(0).toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
}

// What a request goes by is never kept from an earlier one: an edit of the settings list (or its
// removal) and a switch of the gateway are seen by the very next request.
TEST_F(RequestEngine, EditedSettings_AreSeenByTheNextRequest)
{
    // The QA address is the same publisher with "/qa" in front of the path. Nothing answers there,
    // so the 404 and the prefix in the journal tell which server the engine chose.
    applySkin({{QStringLiteral("QAUrl"), publisherAddress() + QStringLiteral("/qa")}});
    struct Step
    {
        const char *name;
        QVariantMap settings;
        QString answered;
    };
    // The steps run in order in one process and switch the expected server every time, so a
    // setting kept from the step before would send the request to the wrong address. An empty map
    // stands for no settings of the user's, which falls back to the package's server.
    const Step steps[] = {
        {"the package's settings", {}, QStringLiteral("/ValidationRules 200")},
        {"the QA server chosen", {{PlistHandler::ServerKey, QStringLiteral("ZL QA")}}, QStringLiteral("/qa/ValidationRules 404")},
        {"the organization's server again", {{PlistHandler::ServerKey, QStringLiteral("OrganizationServer")}},
         QStringLiteral("/ValidationRules 200")},
        {"QA once more", {{PlistHandler::ServerKey, QStringLiteral("ZL QA")}, {PlistHandler::TimeOutKey, 30}},
         QStringLiteral("/qa/ValidationRules 404")},
        {"the user's list removed", {}, QStringLiteral("/ValidationRules 200")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        setSettings(step.settings);
        ASSERT_TRUE(publisher.clearRecordedRequests());
        settle(send(ServerPurpose::Validation));
        EXPECT_EQ(paths(), QStringList{step.answered});
    }
}

TEST_F(RequestEngine, GatewaySwitchedBetweenTwoRequests_IsSeenByTheSecond)
{
    signIn();
    // An expiry an hour ahead rules out a renewal, so each pass must leave exactly one journal
    // entry.
    setExpiry(QString::number(QDateTime::currentSecsSinceEpoch() + 3600));
    // Starts with the opposite of the signed-in state and flips on each pass, so a switch
    // remembered from the previous request fails at once. The token stays stored throughout; while
    // off it must simply not be sent.
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        setUseGateway(on);
        ASSERT_TRUE(publisher.clearRecordedRequests());
        const auto delivered = send(ServerPurpose::ApplicationsList);
        settle(delivered);
        EXPECT_TRUE(delivered->reply);
        ASSERT_EQ(journal().size(), 1);
        EXPECT_EQ(journal().at(0).toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")),
                  on);
    }
}

TEST_F(RequestEngine, Body_GainsOSAndDeviceOnACopyAndArraysGoUnchanged)
{
    // The screen profile is shared by the whole process. It is put back before the first ASSERT
    // below, so a failed check cannot leave the tablet profile to later tests.
    const kit::DeviceProfile before = kit::Screen::main().profile();
    // Both added keys are present already with other values, so the test shows that they are
    // replaced and not merely filled in when missing.
    const QJsonObject body{{"ParameterID", "P7"}, {"Device", "toaster"}, {"OS", "other"}};
    kit::Screen::main().setProfile(kit::DeviceProfile::phone());
    settle(send(ServerPurpose::ApplicationsList, body));
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    settle(send(ServerPurpose::ApplicationsList, body));
    // An array has no place for the two keys and must arrive exactly as given.
    settle(send(ServerPurpose::ApplicationsList, QJsonArray{1, 2}));
    kit::Screen::main().setProfile(before);
    const QJsonArray entries = journal();
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject sent = entries.at(i).toObject().value(QLatin1String("json")).toObject();
        EXPECT_EQ(sent.value(QLatin1String("Device")).toString(), i == 0 ? QLatin1String("iphone") : QLatin1String("ipad"));
        EXPECT_EQ(sent.value(QLatin1String("OS")).toString(), QLatin1String("IOS"));
        EXPECT_EQ(sent.value(QLatin1String("ParameterID")).toString(), QLatin1String("P7"));
    }
    // The engine writes its keys into a copy; the caller's object still says "toaster" after two
    // sendings.
    EXPECT_EQ(body.value(QLatin1String("Device")).toString(), QLatin1String("toaster"));
    EXPECT_EQ(entries.at(2).toObject().value(QLatin1String("json")).toArray(), QJsonArray({1, 2}));
    const QString requestID =
        entries.at(0).toObject().value(QLatin1String("headers")).toObject().value(QLatin1String("RequestID")).toString();
    EXPECT_EQ(requestID.size(), 36);
}

// Whatever shape the caller's object has, the publisher reads the object with "OS" and
// "Device" set, laid out as Qt's indented JSON writes it (its length to the byte).
TEST_F(RequestEngine, Body_OfEveryShape_ReadsAsTheObjectWithOSAndDevice)
{
    const kit::DeviceProfile before = kit::Screen::main().profile();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    // The second case places its keys tightly around the two added ones in key order: "Dev" before
    // and "Devicf" after "Device", "O" before and "OSa" after "OS". An insertion at the wrong
    // place or a match on part of a key would show there.
    const struct
    {
        const char *name;
        QJsonObject body;
    } cases[] = {
        {"empty", {}},
        {"texts around the two added", {{"A", "1"}, {"Dev", "2"}, {"Devicf", "3"}, {"O", "4"}, {"OSa", "5"}, {"a", "6"}, {"Z", ""}}},
        {"the two given already", {{"OS", "other"}, {"Device", "toaster"}, {"ReportID", "R1"}}},
        {"flags and null", {{"On", true}, {"Off", false}, {"Nothing", QJsonValue::Null}}},
        {"punctuation", {{"Text", "x y/z~!@#$%^&*()_+={}[]|:;'<>,.?`"}}},
        {"quotes, escapes and other scripts",
         {{"Quote", "a\"b"}, {"Slash", "a\\b"}, {"Lines", "a\nb\tc"}, {"Accent", QString::fromUtf8("caf\u00e9")}}},
        {"numbers", {{"Count", 3}, {"Share", 0.25}, {"Big", 1e21}}},
        {"nested", {{"Inner", QJsonObject{{"Name", "V"}}}, {"List", QJsonArray{1, "two"}}}},
        {"a key to escape", {{"Odd\"Key", "v"}}},
    };
    for (const auto &c : cases) {
        publisher.clearRecordedRequests();
        settle(send(ServerPurpose::ApplicationsList, c.body));
        const QJsonArray entries = journal();
        ASSERT_EQ(entries.size(), 1) << c.name;
        const QJsonObject entry = entries.at(0).toObject();
        // Built with Qt's own insert, which replaces a value already there, so the expected object
        // follows the same rule as the engine for the case that brings both keys.
        QJsonObject expected = c.body;
        expected.insert(QStringLiteral("OS"), QStringLiteral("IOS"));
        expected.insert(QStringLiteral("Device"), QStringLiteral("ipad"));
        EXPECT_EQ(entry.value(QLatin1String("json")).toObject(), expected) << c.name;
        // Comparing objects would miss a difference in layout or escaping; the byte count does
        // not. For the empty body the indented text, with its line breaks, is 42 bytes, where the
        // compact form would be 28.
        EXPECT_EQ(entry.value(QLatin1String("headers")).toObject().value(QLatin1String("Content-Length")).toString(),
                  QString::number(QJsonDocument(expected).toJson(QJsonDocument::Indented).size()))
            << c.name;
    }
    kit::Screen::main().setProfile(before);
}

// What decides is whether the body decodes to an object, not the HTTP status: a 500 with an object
// is a reply without an error, while a 200 with an array or null ends with the general error.
TEST_F(RequestEngine, Replies_OfEveryShape)
{
    const struct
    {
        const char *name;
        QJsonObject fault;
        // Also stands for the response: the two are delivered together or not at all, so an
        // undecodable 200 gives the caller no response either.
        bool reply;
        int errorCode;
        const char *errorDomain;
    } cases[] = {
        {"500 with an object", {{"fault", "error"}, {"httpStatus", 500}, {"body", "{\"Status\":0,\"Msg\":\"x\"}"}}, true, 0, ""},
        {"401 without the gateway", {{"fault", "error"}, {"httpStatus", 401}, {"body", "{\"Status\":0}"}}, true, 0, ""},
        {"status as text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"1\"}"}}, true, 0, ""},
        {"an HTML page", {{"fault", "error"}, {"httpStatus", 500}, {"body", "<html>down</html>"}}, false, 555, "Zenlark"},
        {"an array", {{"fault", "error"}, {"httpStatus", 200}, {"body", "[]"}}, false, 555, "Zenlark"},
        {"null", {{"fault", "error"}, {"httpStatus", 200}, {"body", "null"}}, false, 555, "Zenlark"},
        {"an empty body", {{"fault", "error"}, {"httpStatus", 200}, {"body", ""}}, false, 555, "Zenlark"},
        {"not JSON", {{"fault", "malformed"}}, false, 555, "Zenlark"},
        {"cut off", {{"fault", "close"}}, false, URLError::NetworkConnectionLost, "NSURLErrorDomain"},
    };
    for (const auto &c : cases) {
        QJsonObject fault = c.fault;
        // Ties every fault to the purpose used by the request below, which keeps the number out of
        // the table.
        fault.insert(QStringLiteral("purpose"), 2);
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        const auto delivered = send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}});
        settle(delivered);
        EXPECT_EQ(delivered->calls, 1) << c.name;
        EXPECT_TRUE(delivered->onMainThread) << c.name;
        EXPECT_EQ(bool(delivered->reply), c.reply) << c.name;
        EXPECT_EQ(bool(delivered->response), c.reply) << c.name;
        EXPECT_EQ(delivered->error.code(), c.errorCode) << c.name;
        // The domain is compared only where an error is expected. The cut connection keeps the
        // transport's own domain and code instead of becoming 555, so callers can tell a network
        // failure from a bad reply.
        if (c.errorCode) {
            EXPECT_EQ(delivered->error.domain(), QLatin1String(c.errorDomain)) << c.name;
        }
        EXPECT_FALSE(client().isNetworkActivityIndicatorVisible()) << c.name;
    }
}

TEST_F(RequestEngine, PerformanceRecord_ForEveryDecodedReplyAndNoneForFailures)
{
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200},
                                       {"body", "{\"Status\":51062,\"Data\":{}}"}}));
    const quint64 before = ZLCoreData::performanceCount();
    settle(send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}}));
    // The completion does not mean the record is written yet, so the test waits for the count to
    // move rather than reading it at once.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return ZLCoreData::performanceCount() == before + 1; }));
    const QList<platform::store::Ref<ZLPerformance>> records = ZLCoreData::performanceItemsArray();
    ASSERT_FALSE(records.isEmpty());
    const platform::store::Ref<ZLPerformance> record = records.first();
    EXPECT_EQ(record->eventName(), QLatin1String("Report Request -> (Data)"));
    EXPECT_EQ(record->methodName(), QLatin1String("Report"));
    // The record carries the ID that went out in the request's header, which links a measurement
    // to the entry the publisher has for it.
    EXPECT_EQ(record->elementID(),
              journal().last().toObject().value(QLatin1String("headers")).toObject().value(QLatin1String("RequestID")).toString());

    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "malformed"}}));
    settle(send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}}));
    // An unwanted record would also be written late, so the unchanged count means something only
    // after a pause.
    dispatch::runMainFor(300);
    EXPECT_EQ(ZLCoreData::performanceCount(), before + 1);
}

TEST_F(RequestEngine, UnwritableBodyAndUnknownPurpose_EndWithTheGeneralErrorOnce)
{
    // Null, text and undefined are neither object nor array, so there is nothing to write as a
    // request body.
    for (const QJsonValue &body : {QJsonValue(), QJsonValue(QStringLiteral("text")), QJsonValue(QJsonValue::Undefined)}) {
        const auto delivered = send(ServerPurpose::ApplicationsList, body);
        // On the main thread the ending comes before the call returns.
        EXPECT_EQ(delivered->calls, 1);
        EXPECT_EQ(delivered->error.localizedDescription(), QLatin1String("Error receiving data"));
    }
    int calls = 0;
    // Unlike the bodies above, this ending may come later, so the test has to wait for it before
    // counting.
    client().requestForPurpose(qint64(21), QJsonObject(), [&](auto &&, auto &&, const platform::Error &error) {
        ++calls;
        EXPECT_EQ(error.code(), 555);
    });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }, 20000));
    // Once: nothing more comes.
    dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    // Checked last, so it covers the three refused bodies as well: nothing in this test may reach
    // the publisher.
    EXPECT_TRUE(journal().isEmpty());
}

// Each change announces whether parameter calls are still running. Starting A and B gives true
// twice, cancelling A gives true again because B is still held, and only B's reply gives false. So
// four announcements are expected, and the false comes last.
TEST_F(RequestEngine, ParameterLists_AnnounceStartAndEndAndACancelledOneAnswersCancelledOnce)
{
    QObject observer;
    QList<bool> announced;
    ServerManager::registerForParametersUpdates(&observer, [&](const platform::Notification &notification) {
        EXPECT_TRUE(dispatch::Queue::main()->isCurrent());
        announced << notification.userInfo.value(ServerManager::kServerManagerParametersActive).toBool();
    });
    // A count of 2 holds both calls, so A is cancelled while both are certainly in flight.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 11}, {"fault", "hold"}, {"count", 2}}));
    const auto first = send(ServerPurpose::ParameterizedParameterDataItem, QJsonObject{{"ParameterID", "A"}});
    const auto second = send(ServerPurpose::ParameterizedParameterDataItem, QJsonObject{{"ParameterID", "B"}});
    ASSERT_EQ(publisher.waitForHeld(2), 2);
    bool cancelled = false;
    // The call is found by the ParameterID in its body, so A and B need different ones.
    client().cancelParameterTaskWithID(QStringLiteral("A"), [&] { cancelled = true; });
    // The callback of the cancel and the third announcement may come in either order, so both are
    // awaited together.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cancelled && announced.size() >= 3; }));
    EXPECT_EQ(announced, QList<bool>({true, true, true}));
    ASSERT_TRUE(publisher.releaseHeld());
    settle(second);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return announced.size() >= 4; }));
    EXPECT_EQ(announced.last(), false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return first->calls > 0; }));
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(ServerManager::isCancelled(first->error)) << first->error.code();
    EXPECT_FALSE(first->reply);
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());

    // A search never announces anything.
    ServerManager::unRegisterForParametersUpdates(&observer);
    settle(send(ServerPurpose::ParameterizedParameterSearch, QJsonObject{{"ParameterID", "C"}}));
    EXPECT_EQ(announced.size(), 4);
}

// A call's own handle ends that call alone: its completion runs once with the cancelled outcome
// (-999, told apart from a failure), the other call in flight gets its reply, and a handle
// cancelled twice or after its reply does nothing more.
TEST_F(RequestEngine, AStartedCall_CancelsItselfAlone)
{
    ASSERT_TRUE(publisher.injectFault({{"purpose", 6}, {"fault", "hold"}, {"count", 2}}));
    // A handler of its own instead of send(), because the test needs the handle that
    // startRequestForPurpose returns.
    auto mine = std::make_shared<Delivered>();
    const ServerCallRef call = client().startRequestForPurpose(
        ServerPurpose::Feedback, QJsonObject{{"Comment", "mine"}},
        [mine](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            ++mine->calls;
            mine->reply = reply;
            mine->error = error;
            mine->onMainThread = dispatch::Queue::main()->isCurrent();
        });
    const auto other = send(ServerPurpose::Feedback, QJsonObject{{"Comment", "other"}});
    ASSERT_EQ(publisher.waitForHeld(2), 2);
    ASSERT_TRUE(call);
    EXPECT_FALSE(call->isCancelled());
    call->cancel();
    // The second cancel is deliberate: it must not produce a second completion, which the count
    // below would show.
    call->cancel();
    EXPECT_TRUE(call->isCancelled());
    // The publisher answers both calls only now, after the cancel. The late answer to the
    // cancelled one must not be delivered on top of its cancelled outcome.
    ASSERT_TRUE(publisher.releaseHeld());
    settle(other);
    EXPECT_EQ(other->calls, 1);
    EXPECT_FALSE(other->error) << other->error.localizedDescription().toStdString();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return mine->calls > 0; }));
    dispatch::runMainFor(100);
    EXPECT_EQ(mine->calls, 1);
    EXPECT_TRUE(mine->onMainThread);
    EXPECT_FALSE(mine->reply);
    EXPECT_EQ(mine->error.domain(), platform::net::URLError::Domain);
    EXPECT_EQ(mine->error.code(), platform::net::URLError::Cancelled);
    // Callers use this to decide whether the server is out of reach; a call the user ended must
    // not count as that.
    EXPECT_FALSE(ServerManager::isServerUnreachable(mine->error));
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());

    // Not cancelled, the call answers as any other; a cancel after the reply changes nothing.
    auto answered = std::make_shared<Delivered>();
    const ServerCallRef later = client().startRequestForPurpose(
        ServerPurpose::Feedback, QJsonObject{{"Comment", "later"}},
        [answered](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            ++answered->calls;
            answered->reply = reply;
            answered->error = error;
        });
    settle(answered);
    EXPECT_EQ(answered->calls, 1);
    EXPECT_TRUE(answered->reply);
    // The handle is still held after the reply, so cancelling it is allowed and must leave the
    // count at 1.
    later->cancel();
    dispatch::runMainFor(50);
    EXPECT_EQ(answered->calls, 1);
}

} // namespace

namespace {

// Replies too large to decode where they arrive go through a worker and still end once on the
// main queue, in the same shapes as small ones.
TEST_F(RequestEngine, LargeReplies_EndOnceOnTheMainQueueInEveryShape)
{
    // 204800 bytes of text, so every body below is larger than that, whatever its shape.
    const QByteArray filler(200 * 1024, 'a');
    // The same three outcomes as for small replies: an object is delivered, while an array and a
    // text that breaks off before its closing quote give the general error.
    const struct
    {
        const char *name;
        QByteArray body;
        bool reply;
    } cases[] = {
        {"an object", "{\"Status\":1,\"Text\":\"" + filler + "\"}", true},
        {"an array", "[\"" + filler + "\"]", false},
        {"not JSON", "{\"Status\":1,\"Text\":\"" + filler, false},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200},
                                           {"body", QString::fromLatin1(c.body)}}))
            << c.name;
        const auto delivered = send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}});
        settle(delivered);
        EXPECT_EQ(delivered->calls, 1) << c.name;
        EXPECT_TRUE(delivered->onMainThread) << c.name;
        EXPECT_EQ(bool(delivered->reply), c.reply) << c.name;
        if (c.reply) {
            // The full length must come through, so a body cut or decoded before all of it had
            // arrived would fail here.
            EXPECT_EQ(delivered->reply->value(QLatin1String("Text")).toString().size(), filler.size()) << c.name;
            ASSERT_TRUE(delivered->response) << c.name;
            EXPECT_EQ(delivered->response->statusCode, 200) << c.name;
            EXPECT_FALSE(delivered->error) << c.name;
        } else {
            EXPECT_EQ(delivered->error.code(), 555) << c.name;
        }
        EXPECT_FALSE(client().isNetworkActivityIndicatorVisible()) << c.name;
    }
}

TEST_F(RequestEngine, ActivityIndicator_IsTheApplicationsOwnFromSendingUntilTheReply)
{
    // Starts from a known state, so that the visible indicator below can only come from this
    // request.
    kit::Application::shared().setNetworkActivityIndicatorVisible(false);
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "hold"}}));
    const auto delivered = send(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "R1"}});
    // Once the publisher holds the request it has been sent and not answered, which is exactly the
    // span in which the indicator must show.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Asks the application itself, where the other tests ask the manager; the two must agree,
    // since the user sees the application's.
    EXPECT_TRUE(kit::Application::shared().isNetworkActivityIndicatorVisible());
    publisher.releaseHeld();
    settle(delivered);
    EXPECT_EQ(delivered->calls, 1);
    EXPECT_FALSE(kit::Application::shared().isNetworkActivityIndicatorVisible());
}

} // namespace
