#pragma once

#include "platform/secure/SecureStore.h"

#include <QMutex>

namespace platform::secure {

// Entries in the desktop's secret service (through QtKeychain), under one service name. Part of
// the module "secret-service": the store reaches it through SecretServiceModule.
// The service cannot list entries, so an index entry keeps the keys for removeAll().
class SecretServiceBackend final : public SecureBackend
{
public:
    explicit SecretServiceBackend(QString service);

    // Whether a secret service answers here (false at once where none runs on D-Bus).
    static bool isAvailable(const QString &service);

    QString name() const override { return QStringLiteral("secret-service"); }
    Error set(const QString &key, const QByteArray &value) override;
    std::optional<QByteArray> value(const QString &key, Error *error) override;
    Error remove(const QString &key) override;
    Error removeAll() override;
    QStringList keys(Error *error) override;

private:
    QStringList readIndex(Error *error = nullptr);
    Error writeIndex(const QStringList &keys);

    QString m_service;
    QMutex m_mutex;
};

} // namespace platform::secure
