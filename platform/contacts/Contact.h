#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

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

    // RFC 6350 text: values escaped (backslash, comma, semicolon, line breaks), control
    // characters but HTAB dropped, lone surrogates written as U+FFFD, lines folded at 75 octets
    // on character boundaries, CRLF line ends; a person without a name is named by its
    // organization, else by its first number.
    static QByteArray vCardBytes(const Contact &contact);
    // Made on first use; empty when it cannot be made.
    static QString contactsFolder();
    // Writes the person as a new file of the address book; its path, or a null text and `error`.
    static QString addContact(const Contact &contact, Error *error = nullptr);
};

// A handle on the address book, the contacts folder: the people added go in as files, and the
// user's permission to use it is asked through it.
class AddressBook
{
public:
    // The handle, with the folder made; null, and `error`, when the folder cannot be made.
    static std::shared_ptr<AddressBook> create(Error *error = nullptr);

    const QString &folder() const { return m_folder; }
    // Writes the person as a new file; its path, or a null text and `error`.
    QString addContact(const Contact &contact, Error *error = nullptr) const;
    // Asks the user whether the app may use the contacts; `completion` runs once, on the main
    // queue, on a later turn, with the answer.
    void requestAccess(std::function<void(bool granted)> completion) const;

    explicit AddressBook(QString folder) : m_folder(std::move(folder)) {}

private:
    QString m_folder;
};

} // namespace platform::contacts
