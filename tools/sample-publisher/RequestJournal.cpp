#include "RequestJournal.h"

#include "TokenService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace samplepublisher {

namespace {

constexpr int kKept = 200;
const char *const kMasked = "[masked]";

bool isSecretField(const QString &name)
{
    static const QStringList secrets{QStringLiteral("password"), QStringLiteral("client_secret"),
                                     QStringLiteral("refresh_token"), QStringLiteral("Password"),
                                     QStringLiteral("NewPassword"), QStringLiteral("Key"),
                                     QStringLiteral("Token")}; // the Salesforce token of "ExternalCredentials"
    return secrets.contains(name);
}

QJsonValue maskedJson(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(maskedJson(element));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = isSecretField(it.key()) ? QJsonValue(QLatin1String(kMasked)) : maskedJson(it.value());
    return object;
}

} // namespace

void RequestJournal::record(const QString &method, const QString &path,
                            const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &contentType,
                            const QByteArray &body, int status, const QList<QPair<QString, QString>> &query)
{
    QJsonObject headerObject;
    for (const auto &[name, value] : headers) {
        QString shown = QString::fromUtf8(value);
        // Keep the scheme, so a test sees that a bearer token was sent, but never the token.
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            shown = shown.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + QLatin1String(kMasked);
        headerObject.insert(QString::fromLatin1(name), shown);
    }
    QJsonObject entry{{QStringLiteral("method"), method}, {QStringLiteral("path"), path},
                      {QStringLiteral("status"), status}, {QStringLiteral("headers"), headerObject}};
    if (!query.isEmpty()) {
        QJsonObject queryObject;
        for (const auto &[name, value] : query)
            queryObject.insert(name, name == QLatin1String("token") ? QString::fromLatin1(kMasked) : value);
        entry.insert(QStringLiteral("query"), queryObject);
    }
    if (contentType.toLower().contains("application/json")) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        entry.insert(QStringLiteral("json"), maskedJson(document.isArray() ? QJsonValue(document.array())
                                                                            : QJsonValue(document.object())));
    } else if (contentType.toLower().startsWith("application/x-www-form-urlencoded")) {
        QJsonObject form;
        if (const auto fields = decodeForm(body)) {
            for (auto it = fields->begin(); it != fields->end(); ++it)
                form.insert(it.key(), isSecretField(it.key()) ? QString::fromLatin1(kMasked) : it.value());
        }
        entry.insert(QStringLiteral("form"), form);
    } else {
        entry.insert(QStringLiteral("bodySize"), body.size());
    }
    std::lock_guard lock(m_mutex);
    m_entries.append(entry);
    while (m_entries.size() > kKept)
        m_entries.removeFirst();
}

QJsonArray RequestJournal::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void RequestJournal::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries = QJsonArray();
}

} // namespace samplepublisher
