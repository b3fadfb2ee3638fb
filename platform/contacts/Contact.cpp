#include "platform/contacts/Contact.h"

#include "platform/foundation/FileLocations.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace platform::contacts {

namespace {

// A property value as RFC 6350 (3.3, 3.4) allows it: lone surrogates become U+FFFD (as the
// store keeps them), line breaks the escape \n, every other control character but HTAB goes,
// and backslash, comma and semicolon are escaped.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (u == '\\' || u == ',' || u == ';') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\r') {
            out += QStringLiteral("\\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\t' || !(u < 0x20 || (u >= 0x7f && u < 0xa0))) {
            out += c;
        }
    }
    return out;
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

} // namespace

QByteArray ContactStore::vCardBytes(const Contact &contact)
{
    // A name of nothing but dropped characters is no name.
    QString formatted = escaped((contact.givenName + QLatin1Char(' ') + contact.familyName).trimmed()).trimmed();
    if (formatted.isEmpty())
        formatted = escaped(contact.organization);
    if (formatted.isEmpty() && !contact.phoneNumbers.isEmpty())
        formatted = escaped(contact.phoneNumbers.first().number);
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += folded(QStringLiteral("FN:") + formatted);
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
    if (FileLocations::writePrivately(path, ContactStore::vCardBytes(contact), &problem))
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
