/*
 * Keeps a request's headers as a list in the order they were first set. Reading, setting and
 * adding all search it through indexOfHeader, so a name occurs at most once, whatever its letter
 * case.
 */
#include "platform/net/Request.h"

namespace platform::net {

Request::Request(const QUrl &url, CachePolicy cachePolicy, double timeoutInterval)
    : m_url(url)
    , m_cachePolicy(cachePolicy)
    , m_timeoutInterval(timeoutInterval > 0 ? timeoutInterval : DefaultTimeoutInterval)
{
}

Request::~Request() = default;

qsizetype Request::indexOfHeader(const QString &name) const
{
    for (qsizetype i = 0; i < m_headers.size(); ++i) {
        if (m_headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Request::valueForHTTPHeaderField(const QString &name) const
{
    const qsizetype index = indexOfHeader(name);
    return index < 0 ? QString() : m_headers.at(index).second;
}

void Request::setValue(const QString &value, const QString &name)
{
    const qsizetype index = indexOfHeader(name);
    // Null and empty differ here: a null text removes the header, an empty one is stored as its
    // value.
    if (value.isNull()) {
        if (index >= 0)
            m_headers.removeAt(index);
        return;
    }
    if (index >= 0)
        m_headers[index].second = value;
    else
        m_headers.append({name, value});
}

void Request::addValue(const QString &value, const QString &name)
{
    const qsizetype index = indexOfHeader(name);
    // Adding "b" to a header that holds "a" gives "a,b", with no space after the comma.
    if (index >= 0)
        m_headers[index].second += QLatin1Char(',') + value;
    else
        m_headers.append({name, value.isNull() ? QStringLiteral("") : value});
}

} // namespace platform::net
