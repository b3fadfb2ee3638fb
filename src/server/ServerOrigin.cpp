/*
 * Compares addresses by scheme, host and effective port, and tests one address against a list with
 * that same comparison.
 */
#include "server/ServerOrigin.h"

#include <QStringList>

namespace ServerOrigin {

namespace {

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // An https address with port 443 written out matches one without it. Other schemes get -1, so
    // two of them without a port still match.
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

bool isCredentialOrigin(const QUrl &url, const QStringList &trustedAddresses)
{
    for (const QString &address : trustedAddresses) {
        if (isSameOrigin(url, QUrl(address, QUrl::StrictMode)))
            return true;
    }
    return false;
}

} // namespace ServerOrigin
