// Which requests of a web view's pages may go with the user's credentials: those to a trusted
// origin that the screen itself, a page of a trusted origin, or a plain navigation asked for;
// never what a page of another site asks of the trusted origin.

#include "platform/web/WebView.h"

#include <gtest/gtest.h>

namespace {

TEST(PageCredentials, OnlyTrustedOriginsAndNeverOnBehalfOfAnotherSite)
{
    const QUrl publisher(QStringLiteral("http://127.0.0.1:8080/"));
    const auto trusted = [&](const QUrl &url) {
        return url.scheme() == publisher.scheme() && url.host() == publisher.host() && url.port() == publisher.port();
    };
    const QUrl page(QStringLiteral("http://127.0.0.1:8080/pages/handbook.html"));
    const QUrl otherPort(QStringLiteral("http://127.0.0.1:8081"));
    const QUrl otherHost(QStringLiteral("http://localhost:8080"));
    const struct
    {
        const char *name;
        platform::web::PageRequest request;
        bool carries;
    } cases[] = {
        {"the screen's own load", {page, QUrl(), true, "GET"}, true},
        {"a picture of the publisher's page", {QUrl(QStringLiteral("http://127.0.0.1:8080/images/a.png")), publisher, false, "GET"}, true},
        {"a link of the publisher's page", {page, publisher, true, "GET"}, true},
        {"a post of the publisher's page", {QUrl(QStringLiteral("http://127.0.0.1:8080/Report")), publisher, false, "POST"}, true},
        {"a link from another site to the publisher", {page, otherPort, true, "GET"}, true},
        {"a form another site posts to the publisher", {QUrl(QStringLiteral("http://127.0.0.1:8080/WriteBack")), otherPort, true, "POST"}, false},
        {"a picture another site shows", {QUrl(QStringLiteral("http://127.0.0.1:8080/images/a.png")), otherHost, false, "GET"}, false},
        {"a script's request from another site", {QUrl(QStringLiteral("http://127.0.0.1:8080/Application")), otherHost, false, "POST"}, false},
        {"another port", {QUrl(QStringLiteral("http://127.0.0.1:8081/pages/a.html")), QUrl(), true, "GET"}, false},
        {"another host", {QUrl(QStringLiteral("http://localhost:8080/pages/a.html")), publisher, true, "GET"}, false},
        {"another scheme", {QUrl(QStringLiteral("https://127.0.0.1:8080/pages/a.html")), QUrl(), true, "GET"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::web::mayCarryCredentials(c.request, trusted), c.carries) << c.name;
    EXPECT_FALSE(platform::web::mayCarryCredentials({page, QUrl(), true, "GET"}, nullptr));
}

} // namespace
