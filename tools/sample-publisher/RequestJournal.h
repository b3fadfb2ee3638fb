#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

#include <mutex>

namespace samplepublisher {

// The last requests the server answered, for integration tests that check what the app put on
// the wire (headers, body keys). Passwords, secrets and tokens are masked before they are kept,
// wherever they come: the credential headers (Authorization, Proxy-Authorization and the header
// the gateway reads its token from) keep only a known scheme, cookies only their names, and form
// fields, JSON fields at any depth and query values named as secrets are masked whole.
class RequestJournal
{
public:
    // `tokenHeader` is the header the data folder's gateway takes its bearer token from, when it
    // is not Authorization.
    explicit RequestJournal(const QString &tokenHeader = QString());

    // `query` is the address's query, name and value.
    void record(const QString &method, const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers,
                const QByteArray &contentType, const QByteArray &body, int status,
                const QList<QPair<QString, QString>> &query = {});
    QJsonArray entries() const;
    void clear();

private:
    const QString m_tokenHeader;
    mutable std::mutex m_mutex;
    QJsonArray m_entries;
};

} // namespace samplepublisher
