// Publisher requests as the client builds them, and the gateway headers it adds.

#include "tests/server/ServerTestSupport.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

class RequestConstruction : public ServerTest
{
protected:
    static ServerManager &client() { return ServerManager::defaultManager(); }

    std::shared_ptr<ServerRequest> reportRequest()
    {
        return client().dataRequestToUrl(client().urlForPurpose(ServerPurpose::RegularReport), QByteArrayLiteral("{}"));
    }

    static QMap<QString, QString> headersOf(const ServerRequest &request)
    {
        QMap<QString, QString> headers;
        for (const auto &[name, value] : request.allHTTPHeaderFields())
            headers.insert(name, value);
        return headers;
    }

    // The headers addAuthHeaders adds to a fresh publisher request.
    QMap<QString, QString> gatewayHeaders(QString *requestID = nullptr)
    {
        auto request = reportRequest();
        request->addAuthHeaders();
        if (requestID)
            *requestID = request->requestID();
        QMap<QString, QString> headers = headersOf(*request);
        headers.remove(QStringLiteral("Accept"));
        headers.remove(QStringLiteral("Content-Type"));
        return headers;
    }

    void skinGateway(const QVariantMap &overrides = {})
    {
        QVariantMap skin{{QStringLiteral("GatewaySupported"), true}};
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            skin.insert(it.key(), it.value());
        applySkin(skin);
        setUseGateway(true);
    }
};

TEST_F(RequestConstruction, DataRequest_IsAPostWithTheJsonHeadersTheBodyAndAFreshIdentifier)
{
    setSettings({{PlistHandler::TimeOutKey, 30}});
    auto request = client().dataRequestToUrl(client().urlForPurpose(ServerPurpose::ApplicationsList), "{\"a\":1}");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->httpMethod(), QLatin1String("POST"));
    EXPECT_EQ(request->httpBody(), QByteArray("{\"a\":1}"));
    EXPECT_EQ(request->cachePolicy(), platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
    EXPECT_EQ(request->timeoutInterval(), 30.0);
    const QMap<QString, QString> expected{{QStringLiteral("Accept"), QStringLiteral("application/json")},
                                          {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    EXPECT_EQ(headersOf(*request), expected);
    EXPECT_EQ(request->callbackID(), QLatin1String(""));
    static const QRegularExpression guidForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(guidForm.match(request->requestID()).hasMatch());

    QSet<QString> identifiers;
    for (int i = 0; i < 50; ++i)
        identifiers.insert(reportRequest()->requestID());
    EXPECT_EQ(identifiers.size(), 50);
}

TEST_F(RequestConstruction, ImageRequest_HasIdentifiersButNoContentHeaders)
{
    ServerImageRequest request(publisher.url(QStringLiteral("images/logo.png")),
                               platform::net::CachePolicy::UseProtocolCachePolicy, 60);
    EXPECT_EQ(request.requestID().size(), 36);
    EXPECT_EQ(request.callbackID(), QLatin1String(""));
    EXPECT_TRUE(request.allHTTPHeaderFields().isEmpty());
}

TEST_F(RequestConstruction, DataRequest_TextThatIsNoAddress_GivesNoRequest)
{
    EXPECT_FALSE(client().dataRequestToUrl(QStringLiteral("http://127.0.0.1/Re port"), "{}"));
    EXPECT_FALSE(client().dataRequestToUrl(QString(), "{}"));
}

TEST_F(RequestConstruction, ManagedHeaders_ReplaceEverySkinHeader)
{
    skinGateway({{QStringLiteral("GatewayTrackHeader"), QStringLiteral("X-Track")}});
    ASSERT_TRUE(Coffer::setString(QStringLiteral("tok123"), ZLCredentialHelper::kGateTokenKey));
    const struct
    {
        const char *name;
        QVariantMap managed;
        QMap<QString, QString> expected; // "{id}" stands for the request identifier
    } cases[] = {
        {"identifier template",
         {{"UseManualServerConfigs", false}, {"RequetID", "abc-{Guid}"}, {"APIVersion", "2"}, {"APIEnvironment", ""}},
         {{"gws-requestid", "abc-{id}"}, {"gws-version", "2"}}},
        {"empty identifier template", {{"UseManualServerConfigs", false}}, {{"gws-requestid", "{id}"}}},
        {"custom header",
         {{"UseManualServerConfigs", false}, {"CustomHeaderField1", "{X-Tenant}{acme}"}, {"CustomHeaderField2", "{bad}"}},
         {{"gws-requestid", "{id}"}, {"X-Tenant", "acme"}}},
    };
    for (const auto &c : cases) {
        installManaged(c.managed);
        QString requestID;
        const QMap<QString, QString> headers = gatewayHeaders(&requestID);
        QMap<QString, QString> expected;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected.insert(it.key(), QString(it.value()).replace(QStringLiteral("{id}"), requestID));
        EXPECT_EQ(headers.toStdMap(), expected.toStdMap()) << c.name;
    }
}

TEST_F(RequestConstruction, ManagedGatewayAuth_SendsTheTokenAfterTheTemplate)
{
    skinGateway({{QStringLiteral("GatewayTrackHeader"), QStringLiteral("X-Track")}});
    installManaged({{"UseManualServerConfigs", false}, {"Authorization", "Bearer {Token}"}, {"APIVersion", "2"}});
    ZLMDMManager::defaultManager().setUseAuth(true);
    const struct
    {
        const char *name;
        QVariant token; // invalid: none stored
        QMap<QString, QString> expected; // "{id}" stands for the request identifier
    } cases[] = {
        {"token", "tok123", {{"Authorization", "Bearer tok123"}, {"gws-version", "2"}, {"gws-requestid", "{id}"}}},
        {"empty token", "", {{"gws-version", "2"}, {"gws-requestid", "{id}"}}},
        {"no token", QVariant(), {{"gws-version", "2"}, {"gws-requestid", "{id}"}}},
    };
    for (const auto &c : cases) {
        if (c.token.isValid())
            ASSERT_TRUE(Coffer::setString(c.token.toString(), ZLCredentialHelper::kGateTokenKey));
        else
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateTokenKey);
        QString requestID;
        const QMap<QString, QString> headers = gatewayHeaders(&requestID);
        QMap<QString, QString> expected;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected.insert(it.key(), QString(it.value()).replace(QStringLiteral("{id}"), requestID));
        EXPECT_EQ(headers.toStdMap(), expected.toStdMap()) << c.name;
    }

    // Without the flag the managed template is not applied, and no skin bearer comes instead.
    ZLMDMManager::defaultManager().setUseAuth(false);
    ASSERT_TRUE(Coffer::setString(QStringLiteral("tok123"), ZLCredentialHelper::kGateTokenKey));
    EXPECT_FALSE(gatewayHeaders().contains(QStringLiteral("Authorization")));
}

TEST_F(RequestConstruction, SkinHeaders_BearerTrackingAndRouting)
{
    const QString other = QStringLiteral("http://auth2.invalid/token");
    const struct
    {
        const char *name;
        QVariantMap skin;
        QVariant token;           // invalid: none stored
        QString selected;         // the selected authentication server, null for the default
        QVariant environments;    // stored per address; invalid: no dictionary stored
        QMap<QString, QString> expected;
    } cases[] = {
        {"bearer", {}, "tok123", {}, {}, {{"Authorization", "Bearer tok123"}}},
        {"empty token", {}, "", {}, {}, {}},
        {"no token", {}, QVariant(), {}, {}, {}},
        {"no header name", {{"GatewayHeader", ""}}, "tok123", {}, {}, {}},
        {"tracking without prefix", {{"GatewayTrackHeader", "X-Track"}}, QVariant(), {}, {}, {{"X-Track", "{id}"}}},
        {"tracking with prefix", {{"GatewayTrackHeader", "X-Track"}, {"GatewayTrackPrefix", "zl-"}}, QVariant(), {}, {},
         {{"X-Track", "zl-{id}"}}},
        {"empty tracking name", {{"GatewayTrackHeader", ""}, {"GatewayTrackPrefix", "zl-"}}, QVariant(), {}, {}, {}},
        {"routing off", {{"GatewayEnvironmentHeader", "X-Env"}}, QVariant(), other, QVariantMap{{other, "qa"}}, {}},
        {"routing of the default server", {{"GatewayEnvironment", true}, {"GatewayEnvironmentHeader", "X-Env"},
                                           {"GatewayVersionHeader", "X-Ver"}},
         QVariant(), {}, QVariant(), {{"X-Env", "production"}, {"X-Ver", "1"}}},
        // Once environments are stored, the default server's own entry counts: none, no header.
        {"default server missing from the stored environments",
         {{"GatewayEnvironment", true}, {"GatewayEnvironmentHeader", "X-Env"}, {"GatewayVersionHeader", "X-Ver"}},
         QVariant(), {}, QVariantMap{{other, "qa"}}, {{"X-Ver", "1"}}},
        {"stored empty environment", {{"GatewayEnvironment", true}, {"GatewayEnvironmentHeader", "X-Env"}}, QVariant(),
         other, QVariantMap{{other, ""}}, {{"X-Env", ""}}},
        {"empty environment header name", {{"GatewayEnvironment", true}, {"GatewayEnvironmentHeader", ""}}, QVariant(),
         other, QVariantMap{{other, "qa"}}, {}},
    };
    for (const auto &c : cases) {
        skinGateway(c.skin);
        if (c.token.isValid())
            ASSERT_TRUE(Coffer::setString(c.token.toString(), ZLCredentialHelper::kGateTokenKey));
        else
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateTokenKey);
        if (c.selected.isNull())
            (void)Coffer::removeValueForKey(SkinUrls::kGatewaySelectedStoreKey);
        else
            ASSERT_TRUE(Coffer::setString(c.selected, SkinUrls::kGatewaySelectedStoreKey));
        if (c.environments.isValid())
            ASSERT_TRUE(Coffer::setDict(c.environments.toMap(), ZLCredentialHelper::kGateEnvironmentKey));
        else
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kGateEnvironmentKey);
        QString requestID;
        const QMap<QString, QString> headers = gatewayHeaders(&requestID);
        QMap<QString, QString> expected;
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected.insert(it.key(), QString(it.value()).replace(QStringLiteral("{id}"), requestID));
        EXPECT_EQ(headers.toStdMap(), expected.toStdMap()) << c.name;
    }
}

TEST_F(RequestConstruction, GatewayHeaders_FollowTheClientsGatewayRule_SkinFlagOffAddsNothing_ManagedGatewayAddsTheBearer)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("tok123"), ZLCredentialHelper::kGateTokenKey));
    applySkin({{QStringLiteral("GatewaySupported"), false}, {QStringLiteral("GatewayTrackHeader"), QStringLiteral("X-Track")}});
    setUseGateway(true);
    EXPECT_FALSE(client().useGateway());
    EXPECT_TRUE(gatewayHeaders().isEmpty());

    // Gateway use that comes from the managed configuration alone, without managed headers: the
    // sign-in took a token for it, so the requests carry it.
    installManaged({{"UseManualServerConfigs", true}});
    ZLMDMManager::defaultManager().setUseAuth(true);
    EXPECT_TRUE(client().useGateway());
    QString requestID;
    const QMap<QString, QString> headers = gatewayHeaders(&requestID);
    const QMap<QString, QString> expected{{QStringLiteral("Authorization"), QStringLiteral("Bearer tok123")},
                                          {QStringLiteral("X-Track"), requestID}};
    EXPECT_EQ(headers.toStdMap(), expected.toStdMap());
}

TEST_F(RequestConstruction, GatewayHeaders_NeverGoToAnotherHost)
{
    skinGateway({{QStringLiteral("GatewayTrackHeader"), QStringLiteral("X-Track")}});
    ASSERT_TRUE(Coffer::setString(QStringLiteral("tok123"), ZLCredentialHelper::kGateTokenKey));
    for (const char *address : {"http://images.invalid/logo.png", "https://127.0.0.1/x", "http://127.0.0.1:1/x"}) {
        ServerImageRequest request(QUrl(QLatin1String(address)), platform::net::CachePolicy::UseProtocolCachePolicy, 60);
        request.addAuthHeaders();
        EXPECT_TRUE(request.allHTTPHeaderFields().isEmpty()) << address;
    }
    ServerImageRequest own(publisher.url(QStringLiteral("images/logo.png")), platform::net::CachePolicy::UseProtocolCachePolicy, 60);
    own.addAuthHeaders();
    EXPECT_EQ(own.valueForHTTPHeaderField(QStringLiteral("Authorization")), QLatin1String("Bearer tok123"));
}

TEST_F(RequestConstruction, GatewayHeaders_ArriveAtThePublisherWithOneIdentifier)
{
    skinGateway({{QStringLiteral("GatewayTrackHeader"), QStringLiteral("X-Track")},
                 {QStringLiteral("GatewayTrackPrefix"), QStringLiteral("zl-")}});
    SignInOutcome signIn;
    ASSERT_TRUE(Coffer::setDict({}, ZLCredentialHelper::kGateClientIDKey));
    storeClient(publisher.tokenUrl().toString(), kClientID, kClientSecret);
    client().authenticateGatewayUsername(kDemoUser, kDemoPassword, signIn.completion());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return signIn.calls > 0; }));
    ASSERT_FALSE(signIn.error) << signIn.error.localizedDescription().toStdString();
    publisher.clearRecordedRequests();

    auto request = client().dataRequestToUrl(client().urlForPurpose(ServerPurpose::ApplicationsList),
                                             QByteArrayLiteral("{\"OS\":\"IOS\",\"Device\":\"ipad\"}"));
    request->setValue(request->requestID(), QStringLiteral("RequestID"));
    request->addAuthHeaders();
    int status = 0;
    client().serverDataSession()->dataTask(request, [&status](const QByteArray &, const std::optional<platform::net::Response> &response,
                                                              const platform::Error &) {
        const int code = response ? response->statusCode : -1;
        dispatch::Queue::main()->async([&status, code] { status = code; });
    })->resume();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
    const QJsonObject headers = journal().at(0).toObject().value(QLatin1String("headers")).toObject();
    EXPECT_EQ(headers.value(QLatin1String("Authorization")).toString(), QLatin1String("Bearer [masked]"));
    EXPECT_EQ(headers.value(QLatin1String("X-Track")).toString(), QStringLiteral("zl-") + request->requestID());
    EXPECT_EQ(headers.value(QLatin1String("RequestID")).toString(), request->requestID());
}

} // namespace
