#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::contacts {

struct PhoneNumber
{
    QString label; // "mobile", "home", "work", ...
    QString number;
};

// A person to add to the contacts.
struct Contact
{
    QString givenName;
    QString familyName;
    QString organization;
    QList<PhoneNumber> phoneNumbers;
};

// The contacts of a desktop without an address book: each added person is a vCard 4.0 file of
// the "Contacts" folder under the data folder, readable by the user only.
class ContactStore
{
public:
    static inline const QString ErrorDomain = QStringLiteral("ZLContactsErrorDomain");

    // RFC 6350 text: values escaped (backslash, comma, semicolon, line breaks), lines folded at
    // 75 octets, CRLF line ends; a person without a name is named by its organization, else by
    // its first number.
    static QByteArray vCardBytes(const Contact &contact);
    // Made on first use; empty when it cannot be made.
    static QString contactsFolder();
    // Writes the person as a new file; its path, or a null text and `error`.
    static QString addContact(const Contact &contact, Error *error = nullptr);
};

} // namespace platform::contacts
