#pragma once

#include "platform/secure/SecureStore.h"

#include <QMap>
#include <QMutex>

namespace platform::secure {

// Entries sealed with a secret key (XSalsa20-Poly1305) in "keychain.bin"; the key sits in
// "keychain.key". Both files are mode 0600. A file that fails to open is moved aside, logged,
// and reads as empty, so no later write overwrites what it held.
class FileSecureBackend final : public SecureBackend
{
public:
    explicit FileSecureBackend(QString folder);

    QString name() const override { return QStringLiteral("file"); }
    Error set(const QString &key, const QByteArray &value) override;
    std::optional<QByteArray> value(const QString &key, Error *error) override;
    Error remove(const QString &key) override;
    Error removeAll() override;
    QStringList keys(Error *error) override;
    Error removeKeys(const QStringList &keys) override;

    QString dataPath() const;
    QString keyPath() const;

private:
    bool loadKey(Error *error);
    QMap<QString, QByteArray> load(Error *error);
    Error save(const QMap<QString, QByteArray> &entries);
    void moveAside(const QString &path, const QString &reason);

    QString m_folder;
    QByteArray m_key;
    QMutex m_mutex;
};

} // namespace platform::secure
