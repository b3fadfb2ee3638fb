#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform::push {

// The parts of a hub connection string ("Endpoint=sb://…/;SharedAccessKeyName=…;SharedAccessKey=…").
// The key signs every request and is a secret: it is never logged, shown or sent.
struct HubConnection
{
    QUrl endpoint; // where the REST calls go (https for "sb://"; plain http only on loopback)
    QString keyName;
    QByteArray key;

    // Nothing for a string without an endpoint, key name or key, or with an endpoint that would
    // carry the signed token in the clear to another machine.
    static std::optional<HubConnection> parse(const QString &connectionString);
};

// The value of the Authorization header for `resource` until `expiry`:
// "SharedAccessSignature sr=…&sig=…&se=…&skn=…", signed with HMAC-SHA256 over the encoded
// resource and the expiry in seconds since 1970.
QByteArray sharedAccessSignature(const QString &resource, const QString &keyName, const QByteArray &key,
                                 const QDateTime &expiry);

// A client of the notification hub's REST interface, made from a connection string and a hub
// path. Each call's completion runs once on the main queue, with a null error on success. Calls
// come from the main thread; the client need not outlive them.
class NotificationHub
{
public:
    using Completion = std::function<void(const Error &error)>;

    // The code of the error a hub without a connection string or hub name answers with.
    static constexpr int NotConfiguredCode = 3100;

    NotificationHub(const QString &connectionString, const QString &hubPath);

    // Whether a connection string and a hub name were given (the shipped package has neither).
    bool isConfigured() const { return m_connection && !m_hubPath.isEmpty(); }

    // A native registration of the device token with these tags.
    void registerNative(const QByteArray &deviceToken, const QSet<QString> &tags, Completion completion) const;
    // Removes every registration of the device token.
    void unregisterAll(const QByteArray &deviceToken, Completion completion) const;

    // The request time-out, 30 s by default.
    static void setTimeoutMilliseconds(int milliseconds);

private:
    void send(const QByteArray &verb, const QUrl &url, const QByteArray &body, Completion completion) const;
    QUrl registrationsUrl() const;

    std::optional<HubConnection> m_connection;
    QString m_hubPath;
};

} // namespace platform::push
