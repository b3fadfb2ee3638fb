#include "config/ZLMDMManager.h"

#include "config/Coffer.h"
#include "config/ManagedConfigurationFile.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace {

// The kinds a property list tells apart; integers of every width are one kind.
int plistKind(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QMetaType::LongLong;
    case QMetaType::Float:
        return QMetaType::Double;
    default:
        return value.typeId();
    }
}

// Equality of property-list values: the same kinds, and the same contents element by element.
// A flag and a number never compare equal, as a flag changed to 1 is a change.
bool samePlistValue(const QVariant &a, const QVariant &b)
{
    const int kind = plistKind(a);
    if (kind != plistKind(b))
        return false;
    if (kind == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.size() != right.size())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            const auto other = right.constFind(it.key());
            if (other == right.cend() || !samePlistValue(it.value(), other.value()))
                return false;
        }
        return true;
    }
    if (kind == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i)
            if (!samePlistValue(left.at(i), right.at(i)))
                return false;
        return true;
    }
    return a == b;
}

QString nonEmptyText(const QVariantMap &configuration, const QString &key)
{
    const QVariant value = configuration.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<QString> presentText(const QVariantMap &configuration, const QString &key)
{
    const QString text = nonEmptyText(configuration, key);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// RFC 9110 token characters: a header name made of anything else would not be one header.
bool isHttpToken(const QString &name)
{
    if (name.isEmpty())
        return false;
    static const QLatin1String kSymbols("!#$%&'*+-.^_`|~");
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool alphanumeric = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alphanumeric && !(u < 0x80 && kSymbols.contains(QLatin1Char(char(u)))))
            return false;
    }
    return true;
}

// A CR or LF would end the header and start another on the wire.
bool isSafeHeaderValue(const QString &value)
{
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

} // namespace

ZLMDMManager &ZLMDMManager::defaultManager()
{
    static ZLMDMManager manager;
    return manager;
}

QString ZLMDMManager::managedConfigurationPath()
{
    const QString fromEnvironment = qEnvironmentVariable(kManagedFileEnvironmentVariable.toLatin1().constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QVariant fromBundle = platform::Bundle::main().objectForInfoDictionaryKey(kManagedFilePathKey);
    if (fromBundle.typeId() == QMetaType::QString && !fromBundle.toString().isEmpty())
        return fromBundle.toString();
    return kDefaultManagedFilePath;
}

ZLMDMManager::ZLMDMManager()
    : m_observerToken(std::make_shared<int>(0)),
      m_file(std::make_unique<ManagedConfigurationFile>(managedConfigurationPath(), kMDM_ConfigurationKey))
{
    m_file->load();
    // What is installed at start is taken without an announcement.
    readDefaults();
    registerForDefaultsChange();

    // The watch's signals are handled on the main thread, whichever thread made the manager.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread()) {
        m_file->watch();
        return;
    }
    m_file->moveToThread(application->thread());
    ManagedConfigurationFile *file = m_file.get();
    platform::dispatch::Queue::main()->async([file] { file->watch(); });
}

ZLMDMManager::~ZLMDMManager()
{
    // Destroyed at process exit: once the application object is gone the watch cannot be torn
    // down cleanly, and the process ends anyway.
    if (!QCoreApplication::instance())
        (void)m_file.release();
}

QString ZLMDMManager::authenticationUrl() const
{
    QMutexLocker lock(&m_mutex);
    return m_authenticationUrl;
}

void ZLMDMManager::setAuthenticationUrl(const QString &url)
{
    QMutexLocker lock(&m_mutex);
    m_authenticationUrl = url;
}

// --- The managed dictionary ---

QVariantMap ZLMDMManager::overrideDict() const
{
    const QVariant value = platform::Bundle::main().objectForInfoDictionaryKey(kPayloadTestDict);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

std::optional<QVariantMap> ZLMDMManager::serverConfigurationsDictionary() const
{
    const QVariant managed = platform::UserDefaults::standard().value(kMDM_ConfigurationKey);
    if (managed.typeId() == QMetaType::QVariantMap && !managed.toMap().isEmpty())
        return managed.toMap();
    const QVariantMap test = overrideDict();
    if (!test.isEmpty())
        return test;
    return std::nullopt;
}

bool ZLMDMManager::readDefaults()
{
    const std::optional<QVariantMap> current = serverConfigurationsDictionary();
    if (!current) {
        m_isEnrolled.store(false);
        Coffer::removeValueForKey(kConfigDict);
        Coffer::removeValueForKey(kConfigColorsDict);
        return false;
    }
    // Compared as it would read back from the store, in memory: the store is written only on a
    // real change.
    const QVariantMap archived = Coffer::roundTripDict(*current);
    m_isEnrolled.store(true);
    if (samePlistValue(configDict(), archived))
        return false;
    setConfigDict(*current);
    return true;
}

QVariantMap ZLMDMManager::configDict() const
{
    return Coffer::loadDictForKey(kConfigDict).value_or(QVariantMap());
}

void ZLMDMManager::setConfigDict(const QVariantMap &configuration)
{
    Coffer::setDict(configuration, kConfigDict);
    QVariantMap colors;
    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        if (!it.key().startsWith(ConfigKeys::kColorPrefix))
            continue;
        const QString text = it.value().typeId() == QMetaType::QString ? it.value().toString() : QString();
        if (!text.isEmpty())
            colors.insert(it.key(), text);
    }
    if (!samePlistValue(colorsDict(), colors))
        Coffer::setDict(colors, kConfigColorsDict);
}

QVariantMap ZLMDMManager::colorsDict() const
{
    const std::optional<QVariantMap> stored = Coffer::loadDictForKey(kConfigColorsDict);
    if (!stored)
        return {};
    for (const QVariant &value : *stored)
        if (value.typeId() != QMetaType::QString)
            return {};
    return *stored;
}

bool ZLMDMManager::setColorsDict(const QVariantMap &colors)
{
    return Coffer::setDict(colors, kConfigColorsDict);
}

// --- Watching ---

void ZLMDMManager::registerForDefaultsChange()
{
    // Changes of the defaults may come from any thread; the work is done on the main queue, one
    // change at a time in the order they came.
    const std::weak_ptr<int> alive = m_observerToken;
    platform::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(m_observerToken), platform::UserDefaults::DidChangeNotification,
            [this, alive](const platform::Notification &) {
                platform::dispatch::Queue::main()->async([this, alive] {
                    if (alive.lock())
                        handleUserDefaultChangeNotification();
                });
            });
}

void ZLMDMManager::handleUserDefaultChangeNotification()
{
    if (readDefaults())
        postConfigUpdated();
}

void ZLMDMManager::postConfigUpdated()
{
    platform::NotificationCenter::defaultCenter().post(kConfigChanged, nullptr, configDict());
}

void ZLMDMManager::registerForConfigUpdates(const QObject *observer, platform::NotificationCenter::Handler handler)
{
    platform::NotificationCenter::defaultCenter().addObserver(observer, kConfigChanged, std::move(handler));
}

void ZLMDMManager::unRegisterForConfigUpdates(const QObject *observer)
{
    platform::NotificationCenter::defaultCenter().removeObserver(observer, kConfigChanged);
}

// --- Queries ---

QString ZLMDMManager::stringConfigForKey(const QString &key) const
{
    if (!isEnrolled())
        return {};
    const QVariant value = configDict().value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

std::optional<ZLMDMManager::DefaultConfigs> ZLMDMManager::defaultConfigs() const
{
    if (!fillManualDefaults())
        return std::nullopt;
    const QVariantMap configuration = configDict();
    return DefaultConfigs{presentText(configuration, ConfigKeys::kAPIEnvironment),
                          presentText(configuration, ConfigKeys::kAPIVersion),
                          presentText(configuration, ConfigKeys::kClientID),
                          presentText(configuration, ConfigKeys::kClientSecret)};
}

QMap<QString, QString> ZLMDMManager::mdmHeaders() const
{
    QMap<QString, QString> headers;
    if (!isEnrolled() || allowManualConfig())
        return headers;
    const QVariantMap configuration = configDict();

    if (useAuth()) {
        // An empty token is no token: the header would carry the template alone.
        const QString token = ZLCredentialHelper::tagAccessToken();
        if (!token.isEmpty()) {
            QString authorization = nonEmptyText(configuration, ConfigKeys::kAuthorization);
            for (const char *placeholder : {"{Token}", "{token}", "{TOKEN}"})
                authorization.remove(QLatin1String(placeholder));
            headers.insert(ConfigKeys::hAuthorization, authorization + token);
        }
    }
    if (const QString version = nonEmptyText(configuration, ConfigKeys::kAPIVersion); !version.isEmpty())
        headers.insert(ConfigKeys::hAPIVersion, version);
    if (const QString environment = nonEmptyText(configuration, ConfigKeys::kAPIEnvironment); !environment.isEmpty())
        headers.insert(ConfigKeys::hAPIEnvironment, environment);

    QString requestID = nonEmptyText(configuration, ConfigKeys::kRequestID);
    for (const char *placeholder : {"{Guid}", "{guid}", "{GUID}"})
        requestID.remove(QLatin1String(placeholder));
    headers.insert(ConfigKeys::hRequestID, requestID.isNull() ? QStringLiteral("") : requestID);

    for (auto it = configuration.cbegin(); it != configuration.cend(); ++it) {
        if (!it.key().startsWith(ConfigKeys::kCustomPrefix) || it.value().typeId() != QMetaType::QString)
            continue;
        const QStringList parts = it.value().toString().split(QStringLiteral("}{"));
        if (parts.size() != 2)
            continue;
        const QString name = QString(parts.at(0)).remove(QLatin1Char('{'));
        const QString value = QString(parts.at(1)).remove(QLatin1Char('}'));
        if (!name.isEmpty() && !value.isEmpty())
            headers.insert(name, value);
    }

    // Every entry goes onto the wire as it stands: a name that is no token, or a value that
    // would end the header line, is left out. The request identifier stays, empty.
    for (auto it = headers.begin(); it != headers.end();) {
        if (isHttpToken(it.key()) && isSafeHeaderValue(it.value())) {
            ++it;
        } else if (it.key() == ConfigKeys::hRequestID) {
            it.value() = QStringLiteral("");
            ++it;
        } else {
            it = headers.erase(it);
        }
    }
    return headers;
}
