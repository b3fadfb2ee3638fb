// Forgetting the Salesforce token as the running client does it: every response cache of the
// process is emptied (with or without a stored instance), and the shared cookies of exactly the
// instance's host go.

#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/URLCache.h"
#include "platform/secure/SecureStore.h"
#include "server/ServerManager.h"

#include <QNetworkCookie>

#include <gtest/gtest.h>

namespace {

using platform::net::CookieStorage;
using platform::net::URLCache;

// A null domain: a host-only cookie, whose domain the store sets to the host itself.
QNetworkCookie cookie(const char *name, const QString &domain = QString())
{
    QNetworkCookie made(name, "v");
    if (!domain.isNull())
        made.setDomain(domain);
    made.setPath(QStringLiteral("/"));
    return made;
}

// Sorted, so the expected lists can be written alphabetically and do not depend on the order in
// which the store returns its cookies.
QStringList cookieNames()
{
    QStringList names;
    for (const QNetworkCookie &c : CookieStorage::shared()->cookies())
        names << QString::fromLatin1(c.name());
    names.sort();
    return names;
}

class CredentialClearing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXPECT_FALSE(platform::secure::SecureStore::standard().removeAll());
        CookieStorage::shared()->deleteAllCookies();
        // The callback captures the fixture while the cache registry is shared by the process, so
        // TearDown must remove it by this handle before the fixture is destroyed.
        m_handle = URLCache::shared().addCache([this] { ++m_emptied; });
        ServerManager::registerCredentialClearing();
    }
    void TearDown() override
    {
        URLCache::shared().removeCache(m_handle);
        // Replaces the process-wide clearer that SetUp registered with an empty one, so later
        // tests do not inherit it.
        ZLCredentialHelper::setSalesforceCookieClearer({});
        CookieStorage::shared()->deleteAllCookies();
        EXPECT_FALSE(platform::secure::SecureStore::standard().removeAll());
    }

    int m_emptied = 0;
    int m_handle = 0;
};

TEST_F(CredentialClearing, ClearSFToken_EmptiesTheResponseCaches_AndTheInstanceHostsCookies)
{
    // One row per stored address, with the names of the cookies that must survive, in sorted
    // order.
    struct Case
    {
        const char *name;
        QString instanceUrl; // null: none stored
        QStringList left;
    };
    const Case cases[] = {
        {"an instance", QStringLiteral("https://eu1.sf.example"), {QStringLiteral("dotted"), QStringLiteral("other")}},
        {"its scheme in capitals", QStringLiteral("HTTPS://eu1.sf.example"), {QStringLiteral("dotted"), QStringLiteral("other")}},
        // A trailing slash stays part of the host, which no cookie's domain equals.
        {"a trailing slash", QStringLiteral("https://eu1.sf.example/"),
         {QStringLiteral("dotted"), QStringLiteral("exact"), QStringLiteral("other")}},
        {"no instance", QString(), {QStringLiteral("dotted"), QStringLiteral("exact"), QStringLiteral("other")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's cache counts across the rows, so it starts at zero for each to let the
        // check ask for exactly one emptying.
        m_emptied = 0;
        CookieStorage::shared()->deleteAllCookies();
        // The first cookie is host-only and gets eu1.sf.example as its domain, while the second
        // keeps .eu1.sf.example. Clearing compares with the exact host, so for the plain address
        // the first goes and the dotted one stays.
        CookieStorage::shared()->setCookiesFromUrl({cookie("exact"),
                                                    cookie("dotted", QStringLiteral(".eu1.sf.example"))},
                                                   QUrl(QStringLiteral("https://eu1.sf.example/")));
        CookieStorage::shared()->setCookiesFromUrl({cookie("other")},
                                                   QUrl(QStringLiteral("https://publisher.example/")));
        // All three must really be in the store first; a cookie that was rejected on the way in
        // would otherwise look like one that was cleared.
        ASSERT_EQ(cookieNames().size(), 3);
        Coffer::setString(QStringLiteral("sf-token"), ZLCredentialHelper::kSFTokenKey);
        // Null is tested rather than empty, because the last row must write no address at all.
        if (!c.instanceUrl.isNull())
            Coffer::setString(c.instanceUrl, ZLCredentialHelper::kSFInstanceUrlKey);

        ZLCredentialHelper::clearSFToken();

        // Holds in the row without an instance too: emptying the caches does not depend on knowing
        // a host.
        EXPECT_EQ(m_emptied, 1) << "the response caches are emptied once";
        EXPECT_EQ(cookieNames(), c.left);
        EXPECT_FALSE(ZLCredentialHelper::hasSFToken());
    }
}

TEST_F(CredentialClearing, ARemovedCacheIsNoLongerEmptied)
{
    int other = 0;
    const int handle = URLCache::shared().addCache([&other] { ++other; });
    URLCache::shared().removeAllCachedResponses();
    URLCache::shared().removeCache(handle);
    ZLCredentialHelper::clearSFToken();
    // The extra cache saw only the explicit emptying before its removal. The fixture's own cache,
    // still registered, saw that one and the token clearing, which makes two.
    EXPECT_EQ(other, 1);
    EXPECT_EQ(m_emptied, 2);
}

} // namespace
