/*
 * Keeps secret bytes under text keys and decides which backend holds them. standard() makes that
 * decision under a mutex, on first use and again when the data folder differs from the last one:
 * the secret service, the file backend, or a backend that answers with the module's load error.
 * The SecureStore methods deal with empty keys themselves and pass the rest to the backend they
 * own, whose errors come back unchanged.
 */
#include "platform/secure/SecureStore.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/FileSecureBackend.h"
#include "platform/secure/SecretServiceModule.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::secure {

namespace {

const QString kService = QStringLiteral("zenlark");

QString keychainFolder()
{
    return FileLocations::dataFolder() + QStringLiteral("/Keychain");
}

// The environment variable is asked first, and the user default only when it does not say "file".
// Another value in either one forces nothing.
bool fileBackendForced()
{
    if (qEnvironmentVariable("ZENLARK_SECURE_STORE").compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return true;
    return UserDefaults::standard().string(QStringLiteral("ZLSecureStoreBackend"))
                   .compare(QLatin1String("file"), Qt::CaseInsensitive)
            == 0;
}

// The secret-service backend of a process whose module could not be loaded: every call fails with
// the reason, so an entry kept in the secret service never reads as missing.
class UnavailableSecretService final : public SecureBackend
{
public:
    explicit UnavailableSecretService(Error reason) : m_reason(std::move(reason)) {}

    // The same name as the real backend's, so backendName() tells which store was meant even while
    // it cannot be reached.
    QString name() const override { return QStringLiteral("secret-service"); }
    Error set(const QString &, const QByteArray &) override { return m_reason; }
    std::optional<QByteArray> value(const QString &, Error *error) override
    {
        setError(error, m_reason);
        return std::nullopt;
    }
    Error remove(const QString &) override { return m_reason; }
    Error removeAll() override { return m_reason; }
    QStringList keys(Error *error) override
    {
        setError(error, m_reason);
        return {};
    }

private:
    const Error m_reason;
};

} // namespace

SecretServiceModule::~SecretServiceModule() = default;

SecretServiceModule *secretServiceModule(Error *error)
{
    // Asked once: a module that failed to load does not load later.
    static Error failure;
    // The language runs this initializer once and holds other threads back until it ends, so
    // `failure` is written before a caller reads it.
    static SecretServiceModule *const module = [] {
        SecretServiceModule *loaded = nullptr;
        failure = modules::load(QStringLiteral("secret-service"), SecretServiceFacility, loaded);
        return loaded;
    }();
    // On success `error` stays untouched; standard() relies on that when it tests `unavailable`.
    if (!module && error)
        *error = failure;
    return module;
}

SecureStore &SecureStore::standard()
{
    static QMutex mutex;
    static std::unique_ptr<SecureStore> instance;
    static QString instanceFolder;
    // Replaced stores are kept to the end of the process, since callers may still hold the
    // reference they got from standard().
    static std::vector<std::unique_ptr<SecureStore>> retired;
    QMutexLocker lock(&mutex);
    const QString folder = keychainFolder();
    if (!instance || instanceFolder != folder) {
        if (instance)
            retired.push_back(std::move(instance));
        instanceFolder = folder;
        Error unavailable;
        // With the file backend forced, the module is not asked for and `unavailable` stays empty,
        // so the null pointer leads to the file branch and not to the failing one.
        SecretServiceModule *secretService = fileBackendForced() ? nullptr : secretServiceModule(&unavailable);
        if (unavailable) {
            instance = std::make_unique<SecureStore>(std::make_unique<UnavailableSecretService>(unavailable));
            ZLOG_ERROR(QStringLiteral("secure store on the %1 backend, which cannot be reached: %2")
                               .arg(instance->backendName(), unavailable.localizedDescription()));
        } else {
            // A module that loaded but finds no service is no failure: the entries then go to the
            // file backend.
            if (secretService && secretService->isAvailable(kService))
                instance = std::make_unique<SecureStore>(secretService->createBackend(kService));
            else
                instance = std::make_unique<SecureStore>(std::make_unique<FileSecureBackend>(folder));
            ZLOG(QStringLiteral("secure store on the %1 backend").arg(instance->backendName()));
        }
    }
    return *instance;
}

SecureStore::SecureStore(std::unique_ptr<SecureBackend> backend) : m_backend(std::move(backend)) {}

std::unique_ptr<SecureStore> SecureStore::fileStore(const QString &folder)
{
    return std::make_unique<SecureStore>(std::make_unique<FileSecureBackend>(folder));
}

QString SecureStore::backendName() const
{
    return m_backend->name();
}

Error SecureStore::set(const QString &key, const QByteArray &value)
{
    if (key.isEmpty())
        return Error(ErrorDomain, BackendError, QStringLiteral("A secure store key cannot be empty."));
    return m_backend->set(key, value);
}

Error SecureStore::setString(const QString &key, const QString &value)
{
    return set(key, value.toUtf8());
}

std::optional<QByteArray> SecureStore::value(const QString &key, Error *error)
{
    // An empty key reads as having no value and leaves `error` alone, although set() refuses it
    // with an error.
    if (key.isEmpty())
        return std::nullopt;
    return m_backend->value(key, error);
}

QString SecureStore::string(const QString &key, Error *error)
{
    // A missing entry and a failed read both give a null string; `error` alone tells them apart.
    const std::optional<QByteArray> bytes = value(key, error);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

Error SecureStore::remove(const QString &key)
{
    if (key.isEmpty())
        return {};
    return m_backend->remove(key);
}

// Built on the virtual remove(), so a backend without a faster way needs no code of its own.
Error SecureBackend::removeKeys(const QStringList &keys)
{
    Error first;
    for (const QString &key : keys) {
        Error error = remove(key);
        if (error && !first)
            first = std::move(error);
    }
    return first;
}

Error SecureStore::removeKeys(const QStringList &keys)
{
    QStringList named;
    for (const QString &key : keys)
        if (!key.isEmpty())
            named.append(key);
    // A list without a single named key succeeds without turning to the backend, even to one that
    // fails every call.
    return named.isEmpty() ? Error() : m_backend->removeKeys(named);
}

Error SecureStore::removeAll()
{
    return m_backend->removeAll();
}

QStringList SecureStore::keys(Error *error)
{
    return m_backend->keys(error);
}

} // namespace platform::secure
