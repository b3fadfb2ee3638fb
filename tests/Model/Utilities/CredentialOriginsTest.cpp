/*
 * Checks when two addresses count as the same origin and which addresses may receive credentials,
 * given a list of permitted ones. Both tests call static functions with literal addresses and
 * share no state.
 */
#include "Model/ZLCredentialOrigins.h"

#include <gtest/gtest.h>

namespace {

TEST(CredentialOrigins, SameOrigin_SchemeHostAndPort)
{
    // A port left out counts as the scheme's default: https with :443 equals https without a port,
    // but https with :80 does not. An address lacking a scheme or host matches nothing, not even
    // itself.
    const struct
    {
        const char *name;
        QString first;
        QString second;
        bool same;
    } cases[] = {
        {"same address", "https://pub.example.com/api/", "https://pub.example.com/api/Report", true},
        {"paths and queries do not count", "https://pub.example.com/a?x=1", "https://pub.example.com/b#c", true},
        {"default https port written", "https://pub.example.com/", "https://pub.example.com:443/img.png", true},
        {"default http port written", "http://pub.example.com/", "http://pub.example.com:80/img.png", true},
        {"host letter case", "https://Pub.Example.com/", "https://pub.example.com/", true},
        {"scheme letter case", "HTTPS://pub.example.com/", "https://pub.example.com/", true},
        {"user info does not count", "https://pub.example.com/", "https://u@pub.example.com/", true},
        {"other host", "https://pub.example.com/", "https://images.example.net/a.png", false},
        {"subdomain", "https://example.com/", "https://pub.example.com/", false},
        {"look-alike suffix", "https://pub.example.com/", "https://pub.example.com.evil.net/", false},
        {"other scheme", "https://pub.example.com/", "http://pub.example.com/", false},
        {"other port", "https://pub.example.com/", "https://pub.example.com:8443/", false},
        {"http port on https", "https://pub.example.com/", "https://pub.example.com:80/", false},
        {"no scheme", "pub.example.com/api", "pub.example.com/api", false},
        {"relative", "/api", "/api", false},
        {"empty", "", "", false},
        {"file addresses have no host", "file:///tmp/a", "file:///tmp/a", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZLCredentialOrigins::isSameOrigin(QUrl(c.first), QUrl(c.second)), c.same) << c.name;
        // Asked both ways round, so the answer can't depend on which address comes first.
        EXPECT_EQ(ZLCredentialOrigins::isSameOrigin(QUrl(c.second), QUrl(c.first)), c.same) << c.name;
    }
}

TEST(CredentialOrigins, OnlyThePublishersAndTheGatewaysOrigins)
{
    // Only the origins of these entries matter. The path /zenlark/ does not narrow the first one,
    // so /images/a.png on that host passes.
    const QList<QUrl> trusted = {QUrl("https://pub.example.com/zenlark/"), QUrl("https://login.example.com:8443/oauth/token")};
    EXPECT_TRUE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://pub.example.com/images/a.png"), trusted));
    EXPECT_TRUE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://login.example.com:8443/other"), trusted));
    // Without :8443 the port is 443, which makes this a different origin from the listed one.
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://login.example.com/other"), trusted));
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://cdn.example.org/a.png"), trusted));
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("http://pub.example.com/images/a.png"), trusted));
    // An empty list refuses every address; there is no built-in default.
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://pub.example.com/a.png"), {}));
    // A missing gateway address trusts nothing extra.
    EXPECT_FALSE(ZLCredentialOrigins::mayReceiveCredentials(QUrl("https://x.example/"), {QUrl(), QUrl("")}));
}

} // namespace
