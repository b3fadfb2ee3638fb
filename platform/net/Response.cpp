#include "platform/net/Response.h"

namespace platform::net {

QString Response::valueForHTTPHeaderField(const QString &name) const
{
    const QByteArray wanted = name.toLatin1();
    for (const auto &[key, value] : headers) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return QString();
}

} // namespace platform::net
