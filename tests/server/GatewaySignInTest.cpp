// The gateway password grant against the sample publisher's token endpoint.

#include "tests/server/ServerTestSupport.h"

#include <QDateTime>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::net::URLError;

// Every test starts with the gateway switched on and a working client id and secret stored under
// the sample publisher's token address. A test about missing or foreign client data overwrites
// that entry after SetUp. The manager comes from defaultManager(), so a test that changes its
// state by hand also has to put it back.
class GatewaySignIn : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        setUseGateway(true);
        storeClient(tokenAddress(), kClientID, kClientSecret);
    }

    QString tokenAddress() const { return publisher.tokenUrl().toString(); }
    static ServerManager &client() { return ServerManager::defaultManager(); }

    // Runs one complete sign-in. It pumps the main queue until the completion has run and then a
    // little longer, so a completion that wrongly runs twice shows up as calls == 2. For that
    // reason callers compare calls with 1 rather than asking whether it is above 0.
    SignInOutcome signIn(const QString &user, const QString &password)
    {
        SignInOutcome outcome;
        client().authenticateGatewayUsername(user, password, outcome.completion());
        // ASSERT_TRUE can't be used in a function that returns a value. When the wait runs out,
        // the failure is recorded and the caller gets an outcome whose calls is still 0.
        EXPECT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        dispatch::runMainFor(50);
        return outcome;
    }

    static std::optional<double> storedExpiry()
    {
        const QString text = Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey);
        if (text.isNull())
            return std::nullopt;
        return text.toDouble();
    }
};

TEST_F(GatewaySignIn, Success_StoresTheTokensAndTheExpiry)
{
    // Seconds since the epoch with a fraction, taken before the request goes out, so the stored
    // expiry can't be earlier than this plus the lifetime. With before at 1000.0 the accepted
    // range is 4600.0 to 4660.0; the extra 60 leaves room for a slow run.
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const SignInOutcome outcome = signIn(kDemoUser, kDemoPassword);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    EXPECT_FALSE(ZLCredentialHelper::tagAccessToken().isEmpty());
    EXPECT_FALSE(ZLCredentialHelper::tagRefreshToken().isEmpty());
    const std::optional<double> expiry = storedExpiry();
    // The expiry is dereferenced below, which is undefined for an empty optional, so the test has
    // to stop here if none was stored.
    ASSERT_TRUE(expiry);
    EXPECT_GE(*expiry, before + 3600);
    EXPECT_LE(*expiry, before + 3600 + 60);
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());
}

TEST_F(GatewaySignIn, TokenRequest_IsAFormPostWithTheFieldsInOrderAndNoPublisherHeaders)
{
    // The password is made of characters that mean something in a form body. An unescaped & would
    // end the field after "a" and start another one named "b", giving six fields instead of the
    // five counted below. Only an answer is required here, not a successful sign-in.
    ASSERT_TRUE(signIn(QStringLiteral("demo@zenlark.example"), QStringLiteral("a&b=c+d %e")).calls);
    // at(0) on an empty array gives an undefined value and then an empty object, so a request that
    // never arrived shows up as failed comparisons, not as a crash.
    const QJsonObject entry = journal().at(0).toObject();
    EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QLatin1String("/token"));
    EXPECT_EQ(entry.value(QLatin1String("method")).toString(), QLatin1String("POST"));
    const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
    EXPECT_EQ(headers.value(QLatin1String("Accept")).toString(), QLatin1String("application/json"));
    EXPECT_EQ(headers.value(QLatin1String("Content-Type")).toString(), QLatin1String("application/x-www-form-urlencoded"));
    for (const char *absent : {"RequestID", "Authorization", "gws-requestid"})
        EXPECT_FALSE(headers.contains(QLatin1String(absent))) << absent;
    const QJsonObject form = entry.value(QLatin1String("form")).toObject();
    EXPECT_EQ(form.keys().size(), 5);
    EXPECT_EQ(form.value(QLatin1String("grant_type")).toString(), QLatin1String("password"));
    EXPECT_EQ(form.value(QLatin1String("username")).toString(), QLatin1String("demo@zenlark.example"));
    // The journal holds a mask in place of the password, and of the secret below. These checks
    // show that the fields were sent, not what they held.
    EXPECT_EQ(form.value(QLatin1String("password")).toString(), QLatin1String("[masked]"));
    EXPECT_EQ(form.value(QLatin1String("client_id")).toString(), kClientID);
    EXPECT_EQ(form.value(QLatin1String("client_secret")).toString(), QLatin1String("[masked]"));
}

// Each case changes one thing in an otherwise good set of user, password and client id, so the
// message can be traced to that change. A wrong password and an unknown user have to read the
// same. The server's text arrives inside the application's own domain and code, unlike the
// transport failures further down.
TEST_F(GatewaySignIn, RefusedGrants_ReportTheServersDescription)
{
    const struct
    {
        const char *name;
        QString user;
        QString password;
        QString clientID;
        const char *message;
    } cases[] = {
        {"wrong password", kDemoUser, QStringLiteral("wrong"), kClientID, "The user name or password is incorrect."},
        {"unknown user", QStringLiteral("nobody@zenlark.example"), kDemoPassword, kClientID,
         "The user name or password is incorrect."},
        {"unknown client", kDemoUser, kDemoPassword, QStringLiteral("someone-else"), "Client authentication failed."},
    };
    for (const auto &c : cases) {
        // The client id belongs to the case, so it is stored anew each time. The token is dropped
        // too, so the check for an empty token at the end of the loop speaks for this case alone.
        storeClient(tokenAddress(), c.clientID, kClientSecret);
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateTokenKey);
        const SignInOutcome outcome = signIn(c.user, c.password);
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_EQ(outcome.error.domain(), QLatin1String("Zenlark")) << c.name;
        EXPECT_EQ(outcome.error.code(), 555) << c.name;
        EXPECT_EQ(outcome.error.localizedDescription(), QLatin1String(c.message)) << c.name;
        EXPECT_TRUE(ZLCredentialHelper::tagAccessToken().isEmpty()) << c.name;
    }
}

// The cases fix the order of the checks: for the tag method first environment, then version, and
// after those client id before client secret. The first case lacks all four values and still
// reports only the environment. The method's name is compared without regard to case but isn't
// trimmed: "TAG" is the tag method, while "tag " with its trailing space counts as zl and skips
// the routing checks.
TEST_F(GatewaySignIn, PreChecks_ReportTheFirstMissingSettingBeforeReturning)
{
    const QString other = QStringLiteral("http://auth2.invalid/token");
    const struct
    {
        const char *name;
        const char *method;
        QVariantMap environments;
        QVariantMap versions;
        // An invalid QVariant stands for a value that isn't there, "" for one that is there but
        // empty. Both have to give the same message, as the cases "neither id nor secret" and
        // "empty id" show.
        QVariant clientID;
        QVariant clientSecret;
        const char *message;
    } cases[] = {
        {"tag without environment and version", "TAG", {}, {}, QVariant(), QVariant(), "Routing environment can't be empty"},
        {"neither id nor secret", "zl", {}, {}, QVariant(), QVariant(), "Client id can't be empty"},
        {"tag with an empty version", "tag", {{other, "qa"}}, {{other, ""}}, "id", "secret", "Version can't be empty"},
        {"secret missing", "zl", {}, {}, "id", QVariant(), "Client secret can't be empty"},
        {"empty id", "zl", {}, {}, "", "secret", "Client id can't be empty"},
        {"zl ignores routing", "ZL", {}, {}, QVariant(), "secret", "Client id can't be empty"},
        {"other methods are zl", "tag ", {}, {}, "id", "", "Client secret can't be empty"},
    };
    // The selected store, the keys of the two routing maps and the stored client all use the same
    // address text, so a case finds exactly the entries it lists.
    ASSERT_TRUE(Coffer::setString(other, SkinUrls::kGatewaySelectedStoreKey));
    for (const auto &c : cases) {
        applySkin({{QStringLiteral("GatewayMethod"), QLatin1String(c.method)}});
        // Both maps are written in every case, the empty ones as well. Otherwise the "qa" entry of
        // the third case would still be there for the ones after it.
        ASSERT_TRUE(Coffer::setDict(c.environments, ZLCredentialHelper::kGateEnvironmentKey));
        ASSERT_TRUE(Coffer::setDict(c.versions, ZLCredentialHelper::kGateVersionKey));
        storeClient(other, c.clientID, c.clientSecret);
        // Switched on by hand so that the check at the end of the loop means something: a sign-in
        // stopped by a pre-check has to leave the indicator as it found it, and must not turn off
        // one that belongs to other work.
        client().turnStatusBarNetIndicatorOn(true);
        SignInOutcome outcome;
        client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        // The main queue hasn't run since the call, so a count of 1 here proves that the
        // completion ran inside authenticateGatewayUsername itself.
        EXPECT_EQ(outcome.calls, 1) << c.name;
        EXPECT_EQ(outcome.error.localizedDescription(), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(outcome.error.code(), 555) << c.name;
        EXPECT_TRUE(client().isNetworkActivityIndicatorVisible()) << c.name;
    }
    // Undoes the switch made in the loop, since the manager is shared. The single wait that
    // follows gives a stray request from any of the cases time to reach the journal before it is
    // read.
    client().turnStatusBarNetIndicatorOn(false);
    dispatch::runMainFor(50);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(GatewaySignIn, NoClientStored_StopsBeforeSendingAnything)
{
    // Replaces the good client that SetUp stored under this same address.
    storeClient(tokenAddress(), QVariant(), QVariant());
    SignInOutcome outcome;
    client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
    EXPECT_EQ(outcome.calls, 1) << "reported before the call returns";
    EXPECT_EQ(outcome.error.localizedDescription(), QStringLiteral("Client id can't be empty"));
    EXPECT_EQ(outcome.error.code(), 555);
    // Gives a second completion or a late request the chance to appear before the count, the token
    // and the journal are checked.
    dispatch::runMainFor(50);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(ZLCredentialHelper::tagAccessToken().isEmpty());
    EXPECT_TRUE(journal().isEmpty());
}

// Mixed case in the method's name is accepted here too. The test adds no environment or version of
// its own, so it depends on what the set-up leaves in place; without them the tag method stops
// with a routing message.
TEST_F(GatewaySignIn, TagMethod_WithRoutingKnown_SignsIn)
{
    applySkin({{QStringLiteral("GatewayMethod"), QStringLiteral("Tag")}});
    const SignInOutcome outcome = signIn(kDemoUser, kDemoPassword);
    EXPECT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
}

// Covers an empty address and one with a space in its host, which is no valid URL. The client is
// stored under the same unusable address, so the id and secret checks pass and the general error
// has to come from the address itself.
TEST_F(GatewaySignIn, NoAuthenticationServer_FailsWithTheGeneralErrorAndSendsNothing)
{
    for (const char *address : {"", "http://bad host/token"}) {
        applySkin({{QStringLiteral("GatewayUrl"), QLatin1String(address)}});
        storeClient(QLatin1String(address), kClientID, kClientSecret);
        SignInOutcome outcome;
        client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        EXPECT_EQ(outcome.calls, 1) << address;
        EXPECT_EQ(outcome.error.localizedDescription(), QLatin1String("Error receiving data")) << address;
    }
    dispatch::runMainFor(50);
    EXPECT_TRUE(journal().isEmpty());
}

// The cases spell out how a reply is read. A non-empty "error" wins and is reported through its
// description, or by its own text if there is none. An empty "error" counts as no error. After
// that "access_token" has to be a string, and everything else ends in the general error. The first
// two cases share one body under 400 and 200 and must end alike.
TEST_F(GatewaySignIn, ReplyShapes_DecideTheOutcomeWhateverTheHttpStatus)
{
    const struct
    {
        const char *name;
        QJsonObject fault;
        const char *message; // null: success
        const char *storedToken;
    } cases[] = {
        {"error with description, 400",
         {{"fault", "error"}, {"httpStatus", 400}, {"body", R"({"error":"invalid_grant","error_description":"Nope."})"}},
         "Nope.", nullptr},
        {"error with description, 200",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"error":"invalid_grant","error_description":"Nope."})"}},
         "Nope.", nullptr},
        {"error alone", {{"fault", "error"}, {"httpStatus", 400}, {"body", R"({"error":"invalid_grant"})"}},
         "invalid_grant", nullptr},
        {"empty error with a token", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"error":"","access_token":"T1"})"}},
         nullptr, "T1"},
        {"no token", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"token_type":"bearer"})"}},
         "Error receiving data", nullptr},
        {"token not a text", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"access_token":5})"}},
         "Error receiving data", nullptr},
        {"not JSON", {{"fault", "malformed"}, {"body", "<html>gateway down</html>"}}, "Error receiving data", nullptr},
        {"a JSON list", {{"fault", "malformed"}, {"body", "[1,2]"}}, "Error receiving data", nullptr},
        {"empty body", {{"fault", "error"}, {"httpStatus", 502}, {"body", ""}}, "Error receiving data", nullptr},
    };
    // The stored token is removed before each sign-in. Without that, the "T1" saved by "empty
    // error with a token" would still be found in the "no token" case, which expects nothing.
    for (const auto &c : cases) {
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateTokenKey);
        // The table is const and its entries leave out the path, which is the same for all of
        // them, so it is added to a copy.
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("path"), QStringLiteral("token"));
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        const SignInOutcome outcome = signIn(kDemoUser, kDemoPassword);
        EXPECT_EQ(outcome.calls, 1) << c.name;
        if (c.message)
            EXPECT_EQ(outcome.error.localizedDescription(), QLatin1String(c.message)) << c.name;
        else
            EXPECT_FALSE(outcome.error) << c.name;
        // Nothing stored reads as the empty text.
        EXPECT_EQ(ZLCredentialHelper::tagAccessToken(), QLatin1String(c.storedToken ? c.storedToken : "")) << c.name;
    }
}

// A reply updates only what it carries in a usable form. This one has no refresh token, and its
// "expires_in" is a string instead of a number, so R0 and the old expiry have to survive while the
// access token changes to T2.
TEST_F(GatewaySignIn, ReplyWithOnlyAToken_KeepsTheEarlierRefreshTokenAndExpiry)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("R0"), ZLCredentialHelper::kGateRefreshKey));
    // A fraction of .5 is exact in binary, so the value read back from the text can be compared
    // for equality below.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("1700000000.5"), ZLCredentialHelper::kTokenExpirationKey));
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "error"}, {"httpStatus", 200},
                                       {"body", R"({"access_token":"T2","expires_in":"3600"})"}}));
    const SignInOutcome outcome = signIn(kDemoUser, kDemoPassword);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(ZLCredentialHelper::tagAccessToken(), QLatin1String("T2"));
    EXPECT_EQ(ZLCredentialHelper::tagRefreshToken(), QLatin1String("R0"));
    EXPECT_EQ(storedExpiry(), std::optional<double>(1700000000.5));
}

// Errors from the network layer keep their own domain and code and are not wrapped in the
// "Zenlark" domain. The three failures share one publisher, and the one that stops it has to come
// last because the other two need it running.
TEST_F(GatewaySignIn, TransportFailures_ReachTheCompletionUnchanged)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "close"}}));
    const SignInOutcome cut = signIn(kDemoUser, kDemoPassword);
    EXPECT_EQ(cut.error.domain(), URLError::Domain);
    EXPECT_EQ(cut.error.code(), URLError::NetworkConnectionLost) << cut.error.localizedDescription().toStdString();

    // The held request is never answered, so the sign-in ends only when this short time-out runs
    // out.
    setSettings({{PlistHandler::TimeOutKey, 1}});
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "hold"}}));
    const SignInOutcome slow = signIn(kDemoUser, kDemoPassword);
    publisher.releaseHeld();
    EXPECT_EQ(slow.error.code(), URLError::TimedOut);

    const QString address = tokenAddress();
    storeClient(address, kClientID, kClientSecret);
    // From here on nobody listens at the stored address, so the connection itself is refused, in
    // contrast to the first failure, where it was made and then cut.
    publisher.stop();
    const SignInOutcome refused = signIn(kDemoUser, kDemoPassword);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.error.domain(), URLError::Domain);
    EXPECT_EQ(refused.error.code(), URLError::CannotConnectToHost);
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());
}

TEST_F(GatewaySignIn, Cancelled_AnswersOnceWithTheCancelledOutcomeAndTurnsTheIndicatorOff)
{
    // Holding the reply keeps the request in flight, so the cancel can't lose a race against a
    // quick answer.
    ASSERT_TRUE(publisher.injectFault({{"path", "token"}, {"fault", "hold"}}));
    SignInOutcome outcome;
    client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
    EXPECT_TRUE(client().isNetworkActivityIndicatorVisible());
    // Waits until the publisher really has the request; cancelling sooner would only cover one
    // that was never sent.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    client().cancelDataTasks();
    // The indicator and the completion are awaited separately, so the test doesn't depend on which
    // of them comes first.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !client().isNetworkActivityIndicatorVisible(); }));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
    // The reply is let go only after the cancel has been reported. If it were still listened to,
    // it would show up within the following wait as a second call or a stored token.
    publisher.releaseHeld();
    dispatch::runMainFor(300);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error.domain(), URLError::Domain);
    EXPECT_EQ(outcome.error.code(), URLError::Cancelled);
    EXPECT_TRUE(ZLCredentialHelper::tagAccessToken().isEmpty());
}

} // namespace
