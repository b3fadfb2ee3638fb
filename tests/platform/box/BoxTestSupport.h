#pragma once

// The sample publisher's Box sign-in page, answered as a person would: "Allow" or "Deny" sends
// the page's form, and the service's redirect is handed back to the client.

#include "platform/box/BoxClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <memory>

namespace boxtest {

inline platform::box::BoxClient::SignInPrompt formPrompt(bool allow, int *shown = nullptr)
{
    return [allow, shown](const platform::box::BoxClient::AuthorizeUrlFor &pageFor,
                          std::function<void(const QUrl &, const platform::Error &)> done) {
        if (shown)
            ++*shown;
        QUrl page = pageFor(QUrl(QStringLiteral("http://127.0.0.1:9/box-callback")));
        // The page's two forms carry its query's fields to their own addresses.
        page.setPath(page.path().replace(QLatin1String("/authorize"), allow ? QLatin1String("/approve") : QLatin1String("/deny")));
        static QNetworkAccessManager *network = new QNetworkAccessManager;
        QNetworkRequest request(page);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network->get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
            reply->deleteLater();
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (location.isEmpty())
                done({}, platform::box::BoxClient::error(platform::box::BoxClient::SignInRefused, QStringLiteral("no redirect")));
            else
                done(location, {});
        });
    };
}

} // namespace boxtest
