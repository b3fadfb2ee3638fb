/*
 * Registers and unregisters a device token with a notification hub over HTTP. The connection
 * string is parsed once, in the constructor; if that fails there is no connection, and both public
 * calls answer with an error instead of sending. Otherwise each builds its address, a registration
 * also an XML body, and hands them to send, which signs the address, starts the transfer and turns
 * the outcome into one Error. Early errors and transfer results alike reach the completion through
 * the main queue. The time-out and the network session are shared by all hubs in the process.
 */
#include "platform/push/NotificationHub.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"

#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <algorithm>
#include <atomic>
#include <memory>

namespace platform::push {

namespace {

std::atomic<int> s_timeoutMilliseconds{30000};

// Goes into the query of both calls and into the x-ms-version header, so the two name the same
// version.
constexpr const char *ApiVersion = "2015-01";

// Four decimal parts of 0 to 255, the first 127.
bool isLoopbackIPv4(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QStringView part : parts) {
        bool ok = false;
        if (part.isEmpty() || part.size() > 3 || part.toUInt(&ok) > 255 || !ok)
            return false;
    }
    return parts.front().toUInt() == 127;
}

// A host as QUrl hands it back: an IPv4 address in four decimal parts (QUrl rewrites "127.1"
// and the like), an IPv6 one compressed in lower case ("::1"; one that maps an IPv4 address
// keeps its dotted tail, "::ffff:127.0.0.1").
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (host == QLatin1String("::1"))
        return true;
    const QStringView mappedPrefix = u"::ffff:";
    if (host.startsWith(mappedPrefix, Qt::CaseInsensitive))
        return isLoopbackIPv4(QStringView(host).mid(mappedPrefix.size()));
    return isLoopbackIPv4(host);
}

// Made at the first request, never before: registration may run at launch, and nothing of the
// network is set up until a request needs it. Its own cookies, in memory, as the hub sets none
// worth keeping. Used from the main thread only.
platform::net::Session &session()
{
    static const platform::net::SessionRef shared =
        platform::net::Session::create(platform::net::SessionConfiguration::ephemeralSessionConfiguration());
    return *shared;
}

QByteArray registrationBody(const QByteArray &deviceToken, const QSet<QString> &tags)
{
    // A set has no fixed order; sorting gives the same body for the same tags, so {b, a} is sent
    // as "a,b".
    QStringList sorted(tags.begin(), tags.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2005/Atom"));
    xml.writeStartElement(QStringLiteral("entry"));
    xml.writeStartElement(QStringLiteral("content"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("application/xml"));
    xml.writeStartElement(QStringLiteral("AppleRegistrationDescription"));
    // Written after the element was started, this namespace covers the description and its
    // children, while entry and content stay in the Atom one.
    xml.writeDefaultNamespace(QStringLiteral("http://schemas.microsoft.com/netservices/2010/10/servicebus/connect"));
    xml.writeTextElement(QStringLiteral("Tags"), sorted.join(QLatin1Char(',')));
    // Two hex digits a byte: 0x0a 0xff becomes "0AFF", the same spelling that unregisterAll puts
    // in its query.
    xml.writeTextElement(QStringLiteral("DeviceToken"), QString::fromLatin1(deviceToken.toHex().toUpper()));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

void completeOnMain(const NotificationHub::Completion &completion, const Error &error)
{
    // Queued even when the caller is on the main thread, so the completion does not run inside the
    // call that was refused.
    dispatch::Queue::main()->async([completion, error] {
        if (completion)
            completion(error);
    });
}

} // namespace

std::optional<HubConnection> HubConnection::parse(const QString &connectionString)
{
    HubConnection connection;
    QString endpoint;
    for (const QString &part : connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Split at the first '=' only: a Base64 key may end in '=', and "SharedAccessKey=abc="
        // must give "abc=". A part with no '=' or no name is skipped; of repeated names the last
        // one wins.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = part.left(equals).trimmed();
        const QString value = part.mid(equals + 1).trimmed();
        if (name.compare(QLatin1String("Endpoint"), Qt::CaseInsensitive) == 0)
            endpoint = value;
        else if (name.compare(QLatin1String("SharedAccessKeyName"), Qt::CaseInsensitive) == 0)
            connection.keyName = value;
        else if (name.compare(QLatin1String("SharedAccessKey"), Qt::CaseInsensitive) == 0)
            connection.key = value.toUtf8();
    }
    QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || connection.keyName.isEmpty() || connection.key.isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("sb") || scheme == QLatin1String("https"))
        url.setScheme(QStringLiteral("https"));
    else if (scheme != QLatin1String("http") || !isLoopbackHost(url.host()))
        return std::nullopt; // the signed token must not cross the network in the clear
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    url.setQuery(QString());
    url.setFragment(QString());
    connection.endpoint = url;
    return connection;
}

QByteArray sharedAccessSignature(const QString &resource, const QString &keyName, const QByteArray &key,
                                 const QDateTime &expiry)
{
    // The signature covers this encoded text, a newline and the expiry, so sr and se below must
    // carry the very same bytes.
    const QByteArray encodedResource = QUrl::toPercentEncoding(resource.toLower());
    const QByteArray seconds = QByteArray::number(expiry.toSecsSinceEpoch());
    // The key is used as the text it was given, not decoded from Base64. The Base64 result can
    // hold '+', '/' and '=', hence its percent-encoding below.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(encodedResource + '\n' + seconds, key, QCryptographicHash::Sha256).toBase64();
    return "SharedAccessSignature sr=" + encodedResource + "&sig=" + QUrl::toPercentEncoding(QString::fromLatin1(signature))
        + "&se=" + seconds + "&skn=" + QUrl::toPercentEncoding(keyName);
}

NotificationHub::NotificationHub(const QString &connectionString, const QString &hubPath)
    : m_connection(HubConnection::parse(connectionString)), m_hubPath(hubPath)
{
}

void NotificationHub::setTimeoutMilliseconds(int milliseconds)
{
    // Zero or less restores the default, so -5 gives 30000. Requests already sent keep the
    // time-out they were given.
    s_timeoutMilliseconds = milliseconds > 0 ? milliseconds : 30000;
}

// Needs a parsed connection: both callers test isConfigured first, as m_connection is dereferenced
// here without a check.
QUrl NotificationHub::registrationsUrl() const
{
    QUrl url = m_connection->endpoint;
    // The hub path arrives already encoded, "a b" as "a%20b". Tolerant mode keeps that percent
    // sign; the default decoded mode would encode it again, as "%2520".
    url.setPath(url.path() + QString::fromUtf8(QUrl::toPercentEncoding(m_hubPath)) + QStringLiteral("/registrations/"),
                QUrl::TolerantMode);
    return url;
}

void NotificationHub::registerNative(const QByteArray &deviceToken, const QSet<QString> &tags, Completion completion) const
{
    if (!isConfigured())
        return completeOnMain(completion, Error(ErrorDomain, NotConfiguredCode, QStringLiteral("The notification hub is not configured")));
    if (deviceToken.isEmpty())
        return completeOnMain(completion, Error(ErrorDomain, 3101, QStringLiteral("There is no device token to register")));
    QUrl url = registrationsUrl();
    url.setQuery(QStringLiteral("api-version=%1").arg(QLatin1String(ApiVersion)));
    send("POST", url, registrationBody(deviceToken, tags), std::move(completion));
}

void NotificationHub::unregisterAll(const QByteArray &deviceToken, Completion completion) const
{
    if (!isConfigured())
        return completeOnMain(completion, Error(ErrorDomain, NotConfiguredCode, QStringLiteral("The notification hub is not configured")));
    if (deviceToken.isEmpty())
        return completeOnMain(completion, Error(ErrorDomain, 3101, QStringLiteral("There is no device token to unregister")));
    QUrl url = registrationsUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api-version"), QLatin1String(ApiVersion));
    query.addQueryItem(QStringLiteral("deviceToken"), QString::fromLatin1(deviceToken.toHex().toUpper()));
    url.setQuery(query);
    send("DELETE", url, {}, std::move(completion));
}

void NotificationHub::send(const QByteArray &verb, const QUrl &url, const QByteArray &body, Completion completion) const
{
    QUrl resource = url;
    // The signature is made for the address without its query, so api-version and deviceToken are
    // not part of what is signed.
    resource.setQuery(QString());
    auto request = std::make_shared<platform::net::Request>(url);
    request->setHTTPMethod(QString::fromLatin1(verb));
    // Each request gets its own signature, good for 3600 seconds, one hour, counted from this
    // machine's clock.
    request->setValue(QString::fromLatin1(sharedAccessSignature(resource.toString(), m_connection->keyName, m_connection->key,
                                                                QDateTime::currentDateTimeUtc().addSecs(3600))),
                      QStringLiteral("Authorization"));
    request->setValue(QLatin1String(ApiVersion), QStringLiteral("x-ms-version"));
    if (!body.isEmpty())
        request->setValue(QStringLiteral("application/atom+xml;type=entry;charset=utf-8"), QStringLiteral("Content-Type"));
    request->setHTTPBody(body);
    // Seconds without activity, as the transfer time-out it stands for.
    request->setTimeoutInterval(s_timeoutMilliseconds / 1000.0);
    // A redirect is the hub's answer, judged below as any other status outside 2xx.
    request->setRedirectPolicy(platform::net::RedirectPolicy::Manual);

    const platform::net::TaskRef task = session().dataTask(
        std::move(request), dispatch::Queue::main(),
        [completion = std::move(completion)](const QByteArray &, const std::optional<platform::net::Response> &response,
                                             const Error &failure) {
            // A status outside 2xx becomes the error's code: 201 gives a null error, 302 or 404
            // gives that number. A failed transfer gives 3102 even if a response came, and a
            // missing response takes the same branch, so 0 is not used as a code.
            const int status = response ? response->statusCode : 0;
            Error error;
            if (failure || !response)
                error = Error(ErrorDomain, 3102, QStringLiteral("The notification hub could not be reached: %1").arg(failure.localizedDescription()));
            else if (status < 200 || status >= 300)
                error = Error(ErrorDomain, status, QStringLiteral("The notification hub answered HTTP %1").arg(status));
            if (completion)
                completion(error);
        });
    task->resume();
}

} // namespace platform::push
