#include "server/ServerManager.h"

#include "config/ZLCredentialHelper.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/URLCache.h"

void ServerManager::registerCredentialClearing()
{
    ZLCredentialHelper::setSalesforceCookieClearer([](const QString &host) {
        // Answers fetched with the token may sit in any response cache (the sign-in's web
        // profile keeps its pages): all of them go, with or without a host.
        platform::net::URLCache::shared().removeAllCachedResponses();
        if (!host.isEmpty()) {
            if (const auto cookies = platform::net::CookieStorage::shared())
                cookies->deleteCookiesWithDomain(host);
        }
    });
}

QString ServerManager::urlQueryParameterValueSpecialCharactersEncoded(const QString &text)
{
    // Only letters and digits pass: the query set of RFC 3986 without the space and every ASCII
    // punctuation character, so no value can split or change a form body.
    static const QByteArray kPunctuation = [] {
        QByteArray punctuation;
        for (char c = 33; c <= 126; ++c) {
            const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letterOrDigit)
                punctuation.append(c);
        }
        return punctuation;
    }();
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArray(), kPunctuation));
}
