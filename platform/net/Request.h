#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform::net {

// Where a response may come from; the raw values are the platform's.
enum class CachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
    ReloadIgnoringLocalAndRemoteCacheData = 4,
};

// Which redirects a session follows by itself.
enum class RedirectPolicy {
    // The default: redirects on the request's own origin; one to another origin fails the task
    // (-1011), so the request's headers (credentials among them) never leave their origin.
    SameOrigin,
    // Any origin, but never from https to plain http: for requests that carry no credentials
    // (map tiles, a geocoder).
    NoLessSafe,
    // None: the redirect's own response (its 3xx status and Location header) is the answer.
    Manual,
};

// A mutable URL request: address, method, headers, body, cache policy and time-out. Subclasses
// add fields of their own; a task keeps the request it was made with, so a session's task list
// hands it back.
class Request
{
public:
    static constexpr double DefaultTimeoutInterval = 60.0;

    explicit Request(const QUrl &url, CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy,
                     double timeoutInterval = DefaultTimeoutInterval);
    virtual ~Request();
    Request(const Request &) = default;
    Request &operator=(const Request &) = default;

    const QUrl &url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    const QString &httpMethod() const { return m_httpMethod; }
    void setHTTPMethod(const QString &method) { m_httpMethod = method; }
    const QByteArray &httpBody() const { return m_httpBody; }
    void setHTTPBody(const QByteArray &body) { m_httpBody = body; }
    CachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(CachePolicy policy) { m_cachePolicy = policy; }
    // Seconds without activity after which the request fails with "timed out". Zero or a
    // negative value means the default, never "wait for ever".
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds > 0 ? seconds : DefaultTimeoutInterval; }

    RedirectPolicy redirectPolicy() const { return m_redirectPolicy; }
    void setRedirectPolicy(RedirectPolicy policy) { m_redirectPolicy = policy; }
    // The most bytes the response body may have; a longer one ends the transfer, which fails with
    // DataLengthExceedsMaximum (-1103). Zero: no limit.
    qint64 maximumBodyBytes() const { return m_maximumBodyBytes; }
    void setMaximumBodyBytes(qint64 bytes) { m_maximumBodyBytes = qMax<qint64>(0, bytes); }

    // Header names match without regard to letter case; the name keeps the spelling it was
    // first given. The null text when the header is not set.
    QString valueForHTTPHeaderField(const QString &name) const;
    // Replaces every earlier value; a null value removes the header.
    void setValue(const QString &value, const QString &name);
    // Appends a value; a second value joins the first after a comma.
    void addValue(const QString &value, const QString &name);
    const QList<QPair<QString, QString>> &allHTTPHeaderFields() const { return m_headers; }

private:
    qsizetype indexOfHeader(const QString &name) const;

    QUrl m_url;
    QString m_httpMethod = QStringLiteral("GET");
    QByteArray m_httpBody;
    CachePolicy m_cachePolicy;
    double m_timeoutInterval;
    RedirectPolicy m_redirectPolicy = RedirectPolicy::SameOrigin;
    qint64 m_maximumBodyBytes = 0;
    QList<QPair<QString, QString>> m_headers;
};

} // namespace platform::net
