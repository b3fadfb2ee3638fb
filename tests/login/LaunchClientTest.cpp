// The gateway client given at start (command line or environment) and what it leaves in the
// credential store across starts.

#include "tests/server/ServerTestSupport.h"

#include "login/LoginRegistration.h"

namespace {

using namespace servertest;

class LaunchClient : public ServerTest
{
protected:
    // A first start: no client is stored yet.
    void SetUp() override
    {
        ServerTest::SetUp();
        storeClient(publisher.tokenUrl().toString(), QVariant(), QVariant());
    }

    void TearDown() override
    {
        SkinUrls::setLaunchAddresses(QString(), QString());
        (void)Coffer::removeValueForKey(kLaunchGatewayClientUrlKey);
        ServerTest::TearDown();
    }

    // One start of the app with this publisher and the sample client, as scripts/run makes it.
    static void start(const QString &publisherUrl)
    {
        applyLaunchAddresses(publisherUrl, QString());
        applyLaunchGatewayClient(kClientID, kClientSecret);
    }

    static QStringList addressesUnder(const QString &key)
    {
        return Coffer::loadDictForKey(key).value_or(QVariantMap()).keys();
    }
};

TEST_F(LaunchClient, EachStartWithAnotherGateway_ReplacesTheClientTheLastStartGave)
{
    // A server the managed configuration (or the server list) keeps a client for.
    const QString managed = QStringLiteral("https://auth.example/token");
    ZLCredentialHelper::addTagCID(QStringLiteral("managed-id"), managed);
    ZLCredentialHelper::addTagCS(QStringLiteral("managed-secret"), managed);

    for (int port : {41001, 41002, 41003, 41003}) {
        const QString publisherUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        const QString gateway = QStringLiteral("http://127.0.0.1:%1/token").arg(port);
        start(publisherUrl);
        const QStringList expected{QStringLiteral("http://127.0.0.1:%1/token").arg(port), managed};
        EXPECT_EQ(addressesUnder(ZLCredentialHelper::kGateClientIDKey), expected) << port;
        EXPECT_EQ(addressesUnder(ZLCredentialHelper::kGateClientSecretKey), expected) << port;
        EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(gateway), kClientID) << port;
        EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(gateway), kClientSecret) << port;
    }
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(managed), QStringLiteral("managed-id"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(managed), QStringLiteral("managed-secret"));

    // A start without a client leaves the last one where it is.
    applyLaunchAddresses(QStringLiteral("http://127.0.0.1:41004/"), QString());
    applyLaunchGatewayClient(QString(), QString());
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(QStringLiteral("http://127.0.0.1:41003/token")), kClientID);
}

} // namespace
