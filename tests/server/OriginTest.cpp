// The origin rule that keeps credentials on the publisher and the gateway, in the forms the
// server client meets: loopback publishers on their own ports, addresses that server data names,
// and trusted addresses read from settings as texts.

#include "Model/ZLCredentialOrigins.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ServerCredentialOrigins, SchemeHostAndPortDecide)
{
    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"http://pub.example.com/zen/", "http://pub.example.com:80/other", true},
        {"https://pub.example.com/", "https://PUB.example.com:443/x", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/Report", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/Report", false},
        {"http://127.0.0.1:8080/", "http://localhost:8080/", false},
        {"http://pub.example.com/", "http://evil.test/?u=http://pub.example.com/", false},
        {"http://pub.example.com/", "http://pub.example.com@evil.test/", false},
        {"not an address", "not an address", false},
    };
    for (const auto &c : cases) {
        const QUrl a(QLatin1String(c.a));
        const QUrl b(QLatin1String(c.b));
        EXPECT_EQ(ZLCredentialOrigins::isSameOrigin(a, b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(ZLCredentialOrigins::isSameOrigin(b, a), c.same) << c.b << " " << c.a;
    }
}

TEST(ServerCredentialOrigins, TrustedAddressesFromSettingsTexts)
{
    // As the request set-up reads them: the publisher's base address and the gateway's token
    // endpoint, each parsed strictly; a missing or unparsable one trusts nothing.
    const auto trusted = [](const QStringList &texts) {
        QList<QUrl> urls;
        for (const QString &text : texts)
            urls.append(QUrl(text, QUrl::StrictMode));
        return urls;
    };
    const QList<QUrl> own = trusted({QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("https://auth.example.com/token")});
    EXPECT_TRUE(ZLCredentialOrigins::mayReceiveCredentials(QUrl(QStringLiteral("http://127.0.0.1:8080/Report")), own));
    EXPECT_TRUE(ZLCredentialOrigins::mayReceiveCredentials(QUrl(QStringLiteral("https://auth.example.com/other")), own));
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl(QStringLiteral("http://127.0.0.1:8081/Report")), own));
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl(QStringLiteral("http://cdn.example.com/a.png")), own));
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(
        QUrl(QStringLiteral("http://127.0.0.1:8080/")),
        trusted({QStringLiteral("/"), QString(), QStringLiteral("http://bad host/token")})));
}

} // namespace
