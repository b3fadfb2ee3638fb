#include "platform/foundation/Dispatch.h"
#include "platform/push/DeviceToken.h"
#include "platform/push/NotificationHub.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace platform::push;

namespace {

template <class Condition>
bool runUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

struct ConnectionCase
{
    const char *name;
    const char *text;
    bool accepted;
    const char *endpoint;
};

class HubConnectionStrings : public ::testing::TestWithParam<ConnectionCase>
{
};

TEST_P(HubConnectionStrings, ParseKeepsTheSignedTokenOffPlainConnectionsToOtherHosts)
{
    const ConnectionCase &c = GetParam();
    const std::optional<HubConnection> connection = HubConnection::parse(QString::fromUtf8(c.text));
    ASSERT_EQ(connection.has_value(), c.accepted);
    if (!connection)
        return;
    EXPECT_EQ(connection->endpoint.toString().toStdString(), c.endpoint);
    EXPECT_EQ(connection->keyName, QStringLiteral("Listen"));
    EXPECT_EQ(connection->key, QByteArray("c2VjcmV0"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HubConnectionStrings,
    ::testing::Values(
        ConnectionCase{"ServiceBus", "Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       true, "https://zl.servicebus.windows.net/"},
        ConnectionCase{"Loopback", "Endpoint=http://127.0.0.1:8080/hub;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       true, "http://127.0.0.1:8080/hub/"},
        ConnectionCase{"PlainElsewhere", "Endpoint=http://hub.example/;SharedAccessKeyName=Listen;SharedAccessKey=c2VjcmV0",
                       false, ""},
        ConnectionCase{"NoKey", "Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=Listen", false, ""},
        ConnectionCase{"Empty", "", false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SharedAccessSignature, SignsTheEncodedResourceAndExpiryWithTheKey)
{
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    const QByteArray header = sharedAccessSignature(QStringLiteral("https://ZL.example/hub/registrations/"),
                                                    QStringLiteral("Listen"), "key", expiry);
    ASSERT_TRUE(header.startsWith("SharedAccessSignature "));
    const QUrlQuery fields(QString::fromLatin1(header.mid(22)));
    const QByteArray sr = fields.queryItemValue("sr", QUrl::FullyEncoded).toLatin1();
    EXPECT_EQ(sr, QUrl::toPercentEncoding(QStringLiteral("https://zl.example/hub/registrations/")));
    EXPECT_EQ(fields.queryItemValue("se"), QStringLiteral("1800000000"));
    EXPECT_EQ(fields.queryItemValue("skn"), QStringLiteral("Listen"));
    const QByteArray expected = QMessageAuthenticationCode::hash(sr + "\n1800000000", "key", QCryptographicHash::Sha256).toBase64();
    EXPECT_EQ(QByteArray::fromPercentEncoding(fields.queryItemValue("sig", QUrl::FullyEncoded).toLatin1()), expected);
    EXPECT_FALSE(header.contains("key&") || header.contains("=key"));
}

TEST(NotificationHubClient, UnconfiguredOrTokenless_CompletesOnceWithAnErrorOnALaterTurn)
{
    int calls = 0;
    platform::Error seen;
    NotificationHub(QString(), QStringLiteral("hub")).registerNative("token", {QStringLiteral("ann")}, [&](const platform::Error &e) {
        ++calls;
        seen = e;
    });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_TRUE(seen);

    calls = 0;
    NotificationHub(QStringLiteral("Endpoint=sb://zl.servicebus.windows.net/;SharedAccessKeyName=L;SharedAccessKey=k"),
                    QStringLiteral("hub"))
        .unregisterAll(QByteArray(), [&](const platform::Error &e) {
            ++calls;
            seen = e;
        });
    ASSERT_TRUE(runUntil([&] { return calls == 1; }));
    EXPECT_TRUE(seen);
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
}

TEST(DeviceTokenSource, InstallationTokenIsMadeOnceAndKept)
{
    DeviceToken::resetSource();
    const QByteArray first = DeviceToken::installationToken();
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(DeviceToken::installationToken(), first);

    QByteArray answered;
    bool called = false;
    DeviceToken::request([&](const QByteArray &token, const platform::Error &error) {
        called = true;
        answered = token;
        EXPECT_FALSE(error);
    });
    EXPECT_FALSE(called) << "answered on a later turn";
    ASSERT_TRUE(runUntil([&] { return called; }));
    EXPECT_EQ(answered, first);
}

TEST(DeviceTokenSource, InjectedFailureAndSetTokenReachTheAnswer)
{
    DeviceToken::injectFailure(platform::Error(ErrorDomain, 7, QStringLiteral("refused")));
    platform::Error error;
    bool called = false;
    DeviceToken::request([&](const QByteArray &token, const platform::Error &e) {
        called = true;
        error = e;
        EXPECT_TRUE(token.isEmpty());
    });
    ASSERT_TRUE(runUntil([&] { return called; }));
    EXPECT_EQ(error.code(), 7);

    DeviceToken::setToken("abc");
    QByteArray token;
    DeviceToken::request([&](const QByteArray &t, const platform::Error &) { token = t; });
    ASSERT_TRUE(runUntil([&] { return !token.isEmpty(); }));
    EXPECT_EQ(token, QByteArray("abc"));
    DeviceToken::resetSource();
}

TEST(PayloadFiles, JsonAndPropertyListsAreRead_OtherTextIsRefused)
{
    QTemporaryDir dir;
    auto write = [&](const char *name, const QByteArray &data) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    const auto json = readPayloadFile(write("a.json", R"({"aps": {"alert": "Hi"}})"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->value("aps").toMap().value("alert").toString(), QStringLiteral("Hi"));
    const auto plist = readPayloadFile(write("b.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>"
                                                        "<string>v</string></dict></plist>"));
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->value("k").toString(), QStringLiteral("v"));
    platform::Error error;
    EXPECT_FALSE(readPayloadFile(write("c.txt", "[1, 2]"), &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(readPayloadFile(dir.filePath("missing.json")));
}

} // namespace
