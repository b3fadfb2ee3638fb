#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform::secure {

// Where the bytes live.
class SecureBackend
{
public:
    virtual ~SecureBackend() = default;
    virtual QString name() const = 0;
    [[nodiscard]] virtual Error set(const QString &key, const QByteArray &value) = 0;
    virtual std::optional<QByteArray> value(const QString &key, Error *error) = 0;
    [[nodiscard]] virtual Error remove(const QString &key) = 0;
    [[nodiscard]] virtual Error removeAll() = 0;
    virtual QStringList keys(Error *error) = 0;
    // Removes each key in turn, those after one that fails too, and answers the first failure; a
    // backend that writes all its entries at once does it in one write.
    [[nodiscard]] virtual Error removeKeys(const QStringList &keys);
};

// The keychain: secret bytes under text keys. Backed by the system secret service when one
// answers, else by an encrypted file in the app's data folder ("Keychain/"). The file backend is
// forced by the environment variable ZENLARK_SECURE_STORE=file or the user-defaults key
// "ZLSecureStoreBackend" = "file". The secret service is reached through the module
// "secret-service"; where that cannot be loaded, every call of the store fails with the reason
// (its domain modules::ErrorDomain), so nothing kept there reads as missing.
class SecureStore
{
public:
    static inline const QString ErrorDomain = QStringLiteral("SecureStoreErrorDomain");
    enum ErrorCode { BackendError = 1, FileError = 2 };

    enum class BackendKind { Automatic, File, SecretService };

    // The process-wide store; chooses its backend on first use, and again when the data folder
    // moves (tests).
    static SecureStore &standard();

    explicit SecureStore(std::unique_ptr<SecureBackend> backend);
    // A store on the file backend in `folder`.
    static std::unique_ptr<SecureStore> fileStore(const QString &folder);

    QString backendName() const;

    [[nodiscard]] Error set(const QString &key, const QByteArray &value);
    [[nodiscard]] Error setString(const QString &key, const QString &value);
    // nullopt when the key has no value (or on an error, which `error` then carries).
    std::optional<QByteArray> value(const QString &key, Error *error = nullptr);
    QString string(const QString &key, Error *error = nullptr);
    // Removing a missing key is no error.
    [[nodiscard]] Error remove(const QString &key);
    // The keys given (empty ones left out), on the file backend in one write.
    [[nodiscard]] Error removeKeys(const QStringList &keys);
    [[nodiscard]] Error removeAll();
    // Empty on an error, which `error` then carries.
    QStringList keys(Error *error = nullptr);

private:
    std::unique_ptr<SecureBackend> m_backend;
};

} // namespace platform::secure
