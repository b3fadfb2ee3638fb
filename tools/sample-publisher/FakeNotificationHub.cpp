/*
 * Imitates a notification hub that keeps device registrations in memory and admits requests by a
 * signed, expiring token. The hub's name and key come from a JSON file through load. Registering
 * and unregistering both pass isAuthorized before they touch the list. The list and the number for
 * the next registration are shared between threads under one mutex, and readers are given a copy.
 */
#include "FakeNotificationHub.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QXmlStreamReader>

namespace samplepublisher {

// A file that can't be opened returns nothing and leaves error untouched, so a caller can tell an
// absent hub from a faulty one. Malformed JSON reads as an empty object and gets the same message
// as missing fields.
std::optional<FakeNotificationHub> FakeNotificationHub::load(const QString &dataFolder, QString *error)
{
    QFile file(QDir(dataFolder).filePath(QStringLiteral("hub.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QString hubName = json.value(QLatin1String("HubName")).toString();
    const QString keyName = json.value(QLatin1String("KeyName")).toString();
    // The key is used as the UTF-8 bytes of its text; it is not base64-decoded first.
    const QByteArray key = json.value(QLatin1String("Key")).toString().toUtf8();
    if (hubName.isEmpty() || keyName.isEmpty() || key.isEmpty()) {
        if (error)
            *error = QStringLiteral("hub.json needs HubName, KeyName and Key");
        return std::nullopt;
    }
    return FakeNotificationHub(hubName, keyName, key);
}

FakeNotificationHub::FakeNotificationHub(QString hubName, QString keyName, QByteArray key)
    : m_hubName(std::move(hubName)), m_keyName(std::move(keyName)), m_key(std::move(key))
{
}

// Written by hand because a QMutex can't be copied: the new hub gets its own mutex, and the
// other's is held while its list and counter are read. load relies on this constructor when it
// wraps the hub in an optional.
FakeNotificationHub::FakeNotificationHub(const FakeNotificationHub &other)
    : m_hubName(other.m_hubName), m_keyName(other.m_keyName), m_key(other.m_key)
{
    QMutexLocker lock(&other.m_mutex);
    m_registrations = other.m_registrations;
    m_next = other.m_next;
}

// Takes no lock, as it reads only the key name and key, which are set at construction. The time is
// passed in, so the caller decides which clock counts.
bool FakeNotificationHub::isAuthorized(const QString &resource, const QByteArray &authorization, const QDateTime &now) const
{
    const QByteArray prefix = "SharedAccessSignature ";
    if (!authorization.startsWith(prefix))
        return false;
    // The fields as sent: the resource is compared in its encoded form, which is what was signed.
    QByteArray sr, se, sig;
    QString skn;
    for (const QByteArray &field : authorization.mid(prefix.size()).split('&')) {
        // Splitting at the first equals sign keeps any base64 padding at the end of a signature in
        // the value. Fields without a name or an equals sign are skipped.
        const qsizetype equals = field.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = field.left(equals);
        const QByteArray value = field.mid(equals + 1);
        // The HTTP library hands header values over percent-decoded; the signature covers the
        // encoded resource, so it is encoded again (decoding twice changes nothing here).
        if (name == "sr")
            sr = QUrl::toPercentEncoding(QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
        else if (name == "se")
            se = value;
        else if (name == "sig")
            sig = QByteArray::fromPercentEncoding(value);
        else if (name == "skn")
            skn = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    // The expected resource is lowercased but the sent one is not, so a token has to be signed for
    // the lowercase form. A field that was not sent is empty and fails to match.
    if (skn != m_keyName || sr != QUrl::toPercentEncoding(resource.toLower()))
        return false;
    bool ok = false;
    const qint64 expiry = se.toLongLong(&ok);
    // The second of expiry itself still counts: an expiry of 1000 passes at 1000 and fails at
    // 1001. A missing or non-numeric value is refused through ok.
    if (!ok || expiry < now.toSecsSinceEpoch())
        return false;
    // HMAC-SHA256 over the encoded resource, a newline and the expiry exactly as it was sent.
    const QByteArray expected =
        QMessageAuthenticationCode::hash(sr + '\n' + se, m_key, QCryptographicHash::Sha256).toBase64();
    // Compared in full whatever differs first, so the time taken tells nothing about the key.
    if (expected.size() != sig.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ sig[i]);
    return difference == 0;
}

FakeNotificationHub::Answer FakeNotificationHub::registerDevice(const QString &resource, const QByteArray &authorization,
                                                                const QByteArray &body, const QDateTime &now)
{
    if (!isAuthorized(resource, authorization, now))
        return {401, "<Error><Code>401</Code><Detail>Unauthorized</Detail></Error>"};
    Registration registration;
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Elements are matched by name at any depth, and a repeated one overrides the earlier.
        // Empty tags are dropped, so "a,,b" gives a and b.
        if (xml.name() == QLatin1String("Tags"))
            registration.tags = xml.readElementText().split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (xml.name() == QLatin1String("DeviceToken"))
            registration.deviceToken = xml.readElementText();
    }
    // The loop also ends on a parse error, so only this check tells a complete document from a
    // broken one. Tags are optional, the device token is not.
    if (xml.hasError() || registration.deviceToken.isEmpty())
        return {400, "<Error><Code>400</Code><Detail>Bad registration</Detail></Error>"};
    // Locked only once the body has been parsed, to cover taking the number and adding the entry.
    // Registering a device again adds a second entry under a new ID.
    QMutexLocker lock(&m_mutex);
    registration.registrationID = QStringLiteral("reg-%1").arg(m_next++);
    m_registrations.push_back(registration);
    QByteArray answer = "<entry xmlns=\"http://www.w3.org/2005/Atom\"><content type=\"application/xml\">"
                        "<AppleRegistrationDescription><RegistrationId>";
    answer += registration.registrationID.toUtf8();
    answer += "</RegistrationId></AppleRegistrationDescription></content></entry>";
    return {201, answer};
}

FakeNotificationHub::Answer FakeNotificationHub::unregisterDevice(const QString &resource, const QByteArray &authorization,
                                                                  const QString &deviceToken, const QDateTime &now)
{
    if (!isAuthorized(resource, authorization, now))
        return {401, "<Error><Code>401</Code><Detail>Unauthorized</Detail></Error>"};
    QMutexLocker lock(&m_mutex);
    // Removes every entry for the device, and answers 200 even when there was none.
    std::erase_if(m_registrations, [&](const Registration &r) { return r.deviceToken == deviceToken; });
    return {200, {}};
}

std::vector<FakeNotificationHub::Registration> FakeNotificationHub::registrations() const
{
    QMutexLocker lock(&m_mutex);
    return m_registrations;
}

QJsonArray FakeNotificationHub::registrationsJson() const
{
    QJsonArray array;
    // Works on the copy from registrations(), which does its own locking; holding the mutex here
    // as well would deadlock.
    for (const Registration &registration : registrations())
        array.append(QJsonObject{{QStringLiteral("RegistrationId"), registration.registrationID},
                                 {QStringLiteral("DeviceToken"), registration.deviceToken},
                                 {QStringLiteral("Tags"), QJsonArray::fromStringList(registration.tags)}});
    return array;
}

void FakeNotificationHub::clear()
{
    QMutexLocker lock(&m_mutex);
    // The counter keeps running, so IDs handed out earlier are not reused.
    m_registrations.clear();
}

} // namespace samplepublisher
