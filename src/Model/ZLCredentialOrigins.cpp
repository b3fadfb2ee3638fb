#include "Model/ZLCredentialOrigins.h"

namespace {

int effectivePort(const QUrl &url, const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return url.port(443);
    if (scheme == QLatin1String("http"))
        return url.port(80);
    return url.port(-1);
}

} // namespace

bool ZLCredentialOrigins::isSameOrigin(const QUrl &first, const QUrl &second)
{
    if (!first.isValid() || !second.isValid())
        return false;
    const QString scheme = first.scheme().toLower();
    const QString host = first.host(QUrl::FullyEncoded).toLower();
    if (scheme.isEmpty() || host.isEmpty())
        return false;
    return scheme == second.scheme().toLower() && host == second.host(QUrl::FullyEncoded).toLower()
           && effectivePort(first, scheme) == effectivePort(second, scheme);
}

bool ZLCredentialOrigins::mayReceiveCredentials(const QUrl &url, const QList<QUrl> &trusted)
{
    for (const QUrl &origin : trusted)
        if (isSameOrigin(url, origin))
            return true;
    return false;
}
