#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

#include <mutex>

namespace samplepublisher {

// The last requests the server answered, for integration tests that check what the app put on
// the wire (headers, body keys). Passwords, secrets and tokens are masked before they are kept.
class RequestJournal
{
public:
    // `query` is the address's query, name and value; a "token" value is masked as the
    // Authorization header's is.
    void record(const QString &method, const QString &path, const QList<QPair<QByteArray, QByteArray>> &headers,
                const QByteArray &contentType, const QByteArray &body, int status,
                const QList<QPair<QString, QString>> &query = {});
    QJsonArray entries() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    QJsonArray m_entries;
};

} // namespace samplepublisher
