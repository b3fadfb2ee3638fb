#include "config/ZLMDMManager.h"

#include "config/ZLCredentialHelper.h"

namespace {

// A managed value counts only as a text.
QString managedText(const QVariantMap &configuration, const QString &key)
{
    const QVariant value = configuration.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString without(QString text, std::initializer_list<const char *> placeholders)
{
    for (const char *placeholder : placeholders)
        text.remove(QLatin1String(placeholder));
    return text;
}

} // namespace

QVariantMap ZLMDMManager::mdmHeaders() const
{
    QVariantMap headers;
    const QVariantMap configuration = managedConfiguration();
    if (configuration.isEmpty())
        return headers;
    const QVariant manual = configuration.value(QStringLiteral("UseManualServerConfigs"));
    if (!manual.isValid() || manual.toBool())
        return headers;

    headers.insert(QStringLiteral("gws-requestid"),
                   without(managedText(configuration, QStringLiteral("RequetID")), {"{Guid}", "{guid}", "{GUID}"}));
    const QString version = managedText(configuration, QStringLiteral("APIVersion"));
    if (!version.isEmpty())
        headers.insert(QStringLiteral("gws-version"), version);
    const QString environment = managedText(configuration, QStringLiteral("APIEnvironment"));
    if (!environment.isEmpty())
        headers.insert(QStringLiteral("gws-environment"), environment);
    if (useGatewayAuth()) {
        if (const std::optional<QString> token = ZLCredentialHelper::tagAccessToken()) {
            const QString authorization = without(managedText(configuration, QStringLiteral("Authorization")),
                                                  {"{Token}", "{token}", "{TOKEN}"});
            headers.insert(QStringLiteral("Authorization"), authorization + *token);
        }
    }
    for (auto it = configuration.begin(); it != configuration.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("CustomHeaderField")) || it.value().typeId() != QMetaType::QString)
            continue;
        const QStringList parts = it.value().toString().split(QStringLiteral("}{"));
        if (parts.size() != 2)
            continue;
        const QString name = QString(parts.at(0)).remove(QLatin1Char('{'));
        const QString value = QString(parts.at(1)).remove(QLatin1Char('}'));
        if (!name.isEmpty() && !value.isEmpty())
            headers.insert(name, value);
    }
    return headers;
}
