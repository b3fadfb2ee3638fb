#include "platform/contacts/Contact.h"

#include "platform/foundation/FileLocations.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>

namespace platform::contacts {

namespace {

QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char(','), QStringLiteral("\\,"));
    text.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

// A content line folded so that no line is longer than 75 octets, never inside a UTF-8
// sequence.
QByteArray folded(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    int lineLength = 0;
    for (int i = 0; i < bytes.size();) {
        int length = 1;
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min<int>(length, int(bytes.size()) - i);
        if (lineLength + length > 75) {
            out += "\r\n ";
            lineLength = 1;
        }
        out += bytes.mid(i, length);
        lineLength += length;
        i += length;
    }
    return out + "\r\n";
}

bool writePrivate(const QString &path, const QByteArray &bytes, QString *problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *problem = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit()) {
        *problem = file.errorString();
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QByteArray ContactStore::vCardBytes(const Contact &contact)
{
    QString formatted = (contact.givenName + QLatin1Char(' ') + contact.familyName).trimmed();
    if (formatted.isEmpty())
        formatted = contact.organization;
    if (formatted.isEmpty() && !contact.phoneNumbers.isEmpty())
        formatted = contact.phoneNumbers.first().number;
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += folded(QStringLiteral("FN:") + escaped(formatted));
    out += folded(QStringLiteral("N:%1;%2;;;").arg(escaped(contact.familyName), escaped(contact.givenName)));
    if (!contact.organization.isEmpty())
        out += folded(QStringLiteral("ORG:") + escaped(contact.organization));
    for (const PhoneNumber &phone : contact.phoneNumbers) {
        const QString type = phone.label == QLatin1String("mobile") ? QStringLiteral("cell") : phone.label;
        // The type is a parameter value: only letters and digits reach it.
        QString safeType;
        for (const QChar c : type)
            if (c.isLetterOrNumber() && c.unicode() < 128)
                safeType += c.toLower();
        out += folded((safeType.isEmpty() ? QStringLiteral("TEL;VALUE=text:") : QStringLiteral("TEL;VALUE=text;TYPE=%1:").arg(safeType))
                      + escaped(phone.number));
    }
    out += "END:VCARD\r\n";
    return out;
}

QString ContactStore::contactsFolder()
{
    const QString path = QDir(FileLocations::dataFolder()).filePath(QStringLiteral("Contacts"));
    if (!QDir().mkpath(path))
        return {};
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString ContactStore::addContact(const Contact &contact, Error *error)
{
    const std::shared_ptr<AddressBook> book = AddressBook::create(error);
    return book ? book->addContact(contact, error) : QString();
}

std::shared_ptr<AddressBook> AddressBook::create(Error *error)
{
    const QString folder = ContactStore::contactsFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = Error(ContactStore::ErrorDomain, 1, QStringLiteral("The contacts folder cannot be made."));
        return nullptr;
    }
    return std::make_shared<AddressBook>(folder);
}

QString AddressBook::addContact(const Contact &contact, Error *error) const
{
    // The name is ours, never the person's: nothing of the data reaches the path.
    const QString path = QDir(m_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".vcf"));
    QString problem;
    if (writePrivate(path, ContactStore::vCardBytes(contact), &problem))
        return path;
    if (error)
        *error = Error(ContactStore::ErrorDomain, 1, problem);
    return QString();
}

void AddressBook::requestAccess(std::function<void(bool granted)> completion) const
{
    privacy::Privacy::requestAccess(privacy::Resource::Contacts, std::move(completion));
}

} // namespace platform::contacts
