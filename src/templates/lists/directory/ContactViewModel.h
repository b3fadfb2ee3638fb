#pragma once

#include "Model/CoreData/ZLGridColumn.h"

#include "platform/store/Ref.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PersonPictures;
class ZLDIRow;
class ZLPersons;

class ContactViewModel;
using ContactViewModelRef = std::shared_ptr<ContactViewModel>;

// What the directory shows of one person: read once from the directory template and the
// person's data row into plain fields, which the rows, the swipe buttons and the card then use.
// Made and read on the main thread.
class ContactViewModel
{
public:
    using ColumnRef = platform::store::Ref<ZLGridColumn>;

    ContactViewModel() = default;

    // What the builder reads of a directory template, read once for all of its rows.
    struct PersonsTemplate
    {
        explicit PersonsTemplate(const ZLPersons *persons);

        struct Department
        {
            QString lowerTitle;
            QColor color;
        };
        struct Network
        {
            QString type;
            QString linkColumnID;
        };
        bool valid = false;
        QString firstNameColumnID, middleNameColumnID, lastNameColumnID, jobTitleColumnID, departmentTitleColumnID,
            imageSourceColumnID;
        // The first grid column of the template's phone and mail identifiers.
        ColumnRef phoneColumn, emailColumn;
        QString phoneDataItemColumnID, emailDataItemColumnID;
        QString imageType;
        QColor fallbackColor;
        std::vector<Department> departments;
        bool hasNetworks = false;
        std::vector<Network> networks;
    };

    // Reads the template and the row; changes neither. A null template or row gives the
    // defaults.
    static ContactViewModelRef modelForPersons(const ZLPersons *persons, const ZLDIRow *personRow);
    static ContactViewModelRef modelForPersons(const PersonsTemplate &persons, const ZLDIRow *personRow);

    const QString &firstName() const { return m_firstName; }
    void setFirstName(const QString &value) { m_firstName = value; }
    const QString &middleName() const { return m_middleName; }
    void setMiddleName(const QString &value) { m_middleName = value; }
    const QString &lastName() const { return m_lastName; }
    void setLastName(const QString &value) { m_lastName = value; }
    const QString &fullName() const { return m_fullName; }
    void setFullName(const QString &value) { m_fullName = value; }
    const QString &jobTitle() const { return m_jobTitle; }
    void setJobTitle(const QString &value) { m_jobTitle = value; }
    const QString &departmentTitle() const { return m_departmentTitle; }
    void setDepartmentTitle(const QString &value) { m_departmentTitle = value; }
    const QColor &departmentColor() const { return m_departmentColor; }
    void setDepartmentColor(const QColor &value) { m_departmentColor = value; }
    const QString &phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const QString &value) { m_phoneNumber = value; }
    const QString &email() const { return m_email; }
    void setEmail(const QString &value) { m_email = value; }
    const QString &imageType() const { return m_imageType; }
    void setImageType(const QString &value) { m_imageType = value; }
    const QString &imageContent() const { return m_imageContent; }
    void setImageContent(const QString &value) { m_imageContent = value; }
    const QHash<QString, QString> &socialNetworks() const { return m_socialNetworks; }
    void setSocialNetworks(const QHash<QString, QString> &value) { m_socialNetworks = value; }
    qint64 rowID() const { return m_rowID; }
    void setRowID(qint64 value) { m_rowID = value; }
    // Held weakly: the screen owns its pictures.
    std::shared_ptr<PersonPictures> sharedCache() const { return m_sharedCache.lock(); }
    void setSharedCache(const std::shared_ptr<PersonPictures> &cache) { m_sharedCache = cache; }
    const ColumnRef &emailGridColumn() const { return m_emailGridColumn; }
    void setEmailGridColumn(const ColumnRef &column) { m_emailGridColumn = column; }
    const ColumnRef &phoneGridColumn() const { return m_phoneGridColumn; }
    void setPhoneGridColumn(const ColumnRef &column) { m_phoneGridColumn = column; }

    // The key of the person's picture: the data row itself, not its rowID, which two rows may
    // share. The builder sets it; empty for a model made without a row.
    const QString &pictureKey() const { return m_pictureKey; }
    void setPictureKey(const QString &key) { m_pictureKey = key; }
    static QString pictureKeyForRow(const ZLDIRow *row);

    // What the directory searches and sorts by, prepared once per model by the screen: the
    // folded values of the searched columns, the group key and the text the group sorts by.
    const QStringList &foldedSearchValues() const { return m_foldedSearchValues; }
    void setFoldedSearchValues(const QStringList &values) { m_foldedSearchValues = values; }
    const QString &sectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString &key) { m_sectionKey = key; }
    const QString &sortText() const { return m_sortText; }
    void setSortText(const QString &text) { m_sortText = text; }

private:
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_fullName;
    QString m_jobTitle;
    QString m_departmentTitle;
    QColor m_departmentColor = QColor(0, 0, 0, 0);
    QString m_phoneNumber;
    QString m_email;
    QString m_imageType;
    QString m_imageContent;
    QHash<QString, QString> m_socialNetworks;
    qint64 m_rowID = 1;
    std::weak_ptr<PersonPictures> m_sharedCache;
    ColumnRef m_emailGridColumn;
    ColumnRef m_phoneGridColumn;
    QString m_pictureKey;
    QStringList m_foldedSearchValues;
    QString m_sectionKey;
    QString m_sortText;
};
