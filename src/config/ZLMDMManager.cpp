#include "config/ZLMDMManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"
#include "config/Coffer.h"

#include <QJsonDocument>
#include <QJsonObject>

ZLMDMManager &ZLMDMManager::defaultManager()
{
    static ZLMDMManager manager;
    return manager;
}

QVariantMap ZLMDMManager::managedConfiguration() const
{
    return platform::UserDefaults::standard().dictionary(kManagedConfigurationKey);
}

bool ZLMDMManager::isEnrolled() const
{
    return !managedConfiguration().isEmpty();
}

bool ZLMDMManager::fillManualDefaults() const
{
    const QVariantMap configuration = managedConfiguration();
    if (configuration.isEmpty())
        return false;
    const QVariant flag = configuration.value(kUseDefaultsForManualSettingsKey);
    if (flag.typeId() == QMetaType::QString) {
        const QString text = flag.toString().trimmed().toLower();
        return text == QLatin1String("yes") || text == QLatin1String("true") || text == QLatin1String("1");
    }
    return flag.toBool();
}

QString ZLMDMManager::stringConfigForKey(const QString &key) const
{
    const QVariant value = managedConfiguration().value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    // An empty managed text is a value all the same.
    const QString text = value.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QVariantMap ZLMDMManager::colorsDict() const
{
    const QString stored = Coffer::loadStringForKey(kColorsStoreKey);
    if (stored.isEmpty())
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &parseError);
    if (!document.isObject()) {
        ZLOG_WARNING(QStringLiteral("stored managed colours are unreadable: %1").arg(parseError.errorString()));
        return {};
    }
    return document.object().toVariantMap();
}

bool ZLMDMManager::setColorsDict(const QVariantMap &colors)
{
    if (colors.isEmpty())
        return !platform::secure::SecureStore::standard().remove(kColorsStoreKey);
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(colors)).toJson(QJsonDocument::Compact);
    return Coffer::setString(QString::fromUtf8(json), kColorsStoreKey);
}
