#include "RequestJournal.h"

#include "TokenService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace samplepublisher {

namespace {

constexpr int kKept = 200;
const char *const kMasked = "[masked]";

// Names of body fields and query values that carry a secret, in any letter case: passwords,
// client secrets, tokens (the Salesforce "Token" of "ExternalCredentials" among them) and the
// password-reset "Key".
bool isSecretField(const QString &name)
{
    static const QStringList secrets{QStringLiteral("password"),      QStringLiteral("newpassword"),
                                     QStringLiteral("client_secret"), QStringLiteral("access_token"),
                                     QStringLiteral("refresh_token"), QStringLiteral("token"),
                                     QStringLiteral("key")};
    return secrets.contains(name, Qt::CaseInsensitive);
}

// The authentication schemes a test may want to see, so that it can tell which kind of
// credential went. Whatever else comes first in the value may itself be the credential (a token
// sent without a scheme, a custom header's own text), so it is never shown.
bool isKnownScheme(const QString &word)
{
    static const QStringList schemes{QStringLiteral("Basic"),    QStringLiteral("Bearer"),
                                     QStringLiteral("Digest"),   QStringLiteral("Negotiate"),
                                     QStringLiteral("NTLM"),     QStringLiteral("OAuth"),
                                     QStringLiteral("DPoP"),     QStringLiteral("SharedAccessSignature")};
    return schemes.contains(word, Qt::CaseInsensitive);
}

// "Bearer [masked]" for a bearer token, however the scheme is set apart from it (spaces or
// tabs); only "[masked]" when no known scheme leads.
QString maskedCredentials(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed.at(end).isSpace())
        ++end;
    const QString scheme = trimmed.left(end);
    if (end < trimmed.size() && isKnownScheme(scheme))
        return scheme + QLatin1Char(' ') + QLatin1String(kMasked);
    return QString::fromLatin1(kMasked);
}

// Each cookie keeps its name, so a test sees which ones went, never their values. A Set-Cookie
// value holds one cookie, and its attributes (Path, Max-Age...) after it are no secret.
QString maskedCookies(const QString &value, bool oneWithAttributes)
{
    QStringList parts;
    for (const QString &part : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pair = part.trimmed();
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (oneWithAttributes && !parts.isEmpty())
            parts << pair;
        else if (equals > 0)
            parts << pair.left(equals).trimmed() + QLatin1Char('=') + QLatin1String(kMasked);
        else if (!pair.isEmpty())
            parts << QString::fromLatin1(kMasked);
    }
    return parts.join(QLatin1String("; "));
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

RequestJournal::RequestJournal(const QString &tokenHeader)
    : m_tokenHeader(tokenHeader)
{
}

void RequestJournal::record(const QString &method, const QString &path,
                            const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &contentType,
                            const QByteArray &body, int status, const QList<QPair<QString, QString>> &query)
{
    QJsonObject headerObject;
    for (const auto &[name, value] : headers) {
        const QString headerName = QString::fromLatin1(name);
        QString shown = QString::fromUtf8(value);
        if (headerName.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0
            || headerName.compare(QLatin1String("Proxy-Authorization"), Qt::CaseInsensitive) == 0
            || (!m_tokenHeader.isEmpty() && headerName.compare(m_tokenHeader, Qt::CaseInsensitive) == 0))
            shown = maskedCredentials(shown);
        else if (headerName.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0)
            shown = maskedCookies(shown, false);
        else if (headerName.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0)
            shown = maskedCookies(shown, true);
        headerObject.insert(headerName, shown);
    }
    QJsonObject entry{{QStringLiteral("method"), method}, {QStringLiteral("path"), path},
                      {QStringLiteral("status"), status}, {QStringLiteral("headers"), headerObject}};
    if (!query.isEmpty()) {
        QJsonObject queryObject;
        for (const auto &[name, value] : query)
            queryObject.insert(name, isSecretField(name) ? QString::fromLatin1(kMasked) : value);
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
