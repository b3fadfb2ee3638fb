// The origin check that keeps credentials on the publisher and the gateway.

#include "server/ServerOrigin.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(ServerOrigin, SchemeHostAndPortDecide_DefaultPortsStandIn)
{
    const struct
    {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"http://pub.example.com/zen/", "http://pub.example.com:80/other", true},
        {"https://pub.example.com/", "https://PUB.example.com:443/x", true},
        {"HTTP://pub.example.com/", "http://pub.example.com/", true},
        {"http://pub.example.com/", "https://pub.example.com/", false},
        {"http://pub.example.com:8080/", "http://pub.example.com/", false},
        {"http://pub.example.com/", "http://pub.example.com.evil.test/", false},
        {"http://pub.example.com/", "http://evil.test/?u=http://pub.example.com/", false},
        {"not an address", "not an address", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServerOrigin::isSameOrigin(QUrl(QLatin1String(c.a)), QUrl(QLatin1String(c.b))), c.same) << c.a << " " << c.b;
        EXPECT_EQ(ServerOrigin::isSameOrigin(QUrl(QLatin1String(c.b)), QUrl(QLatin1String(c.a))), c.same) << c.b << " " << c.a;
    }
}

TEST(ServerOrigin, CredentialOrigin_IsOneOfTheTrustedAddresses)
{
    const QStringList trusted{QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("https://auth.example.com/token")};
    EXPECT_TRUE(ServerOrigin::isCredentialOrigin(QUrl(QStringLiteral("http://127.0.0.1:8080/Report")), trusted));
    EXPECT_TRUE(ServerOrigin::isCredentialOrigin(QUrl(QStringLiteral("https://auth.example.com/other")), trusted));
    EXPECT_FALSE(ServerOrigin::isCredentialOrigin(QUrl(QStringLiteral("http://127.0.0.1:8081/Report")), trusted));
    EXPECT_FALSE(ServerOrigin::isCredentialOrigin(QUrl(QStringLiteral("http://cdn.example.com/a.png")), trusted));
    EXPECT_FALSE(ServerOrigin::isCredentialOrigin(QUrl(QStringLiteral("http://127.0.0.1:8080/")), {QStringLiteral("/"), QString()}));
}

} // namespace
