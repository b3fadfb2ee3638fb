/*
 * Flattens a directory template and one data row into a ContactViewModel of plain fields. The
 * template is read into a PersonsTemplate first, so a caller with many rows can build that once
 * and pass it to the second modelForPersons for each row; the first overload builds one for a
 * single call. Row values are looked up by column identifier, and a value that is missing or empty
 * leaves the model's field at its default.
 */
#include "templates/lists/directory/ContactViewModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"

#include <optional>

using platform::store::Ref;

namespace {

// The row's value for a mapped column; none for an absent or empty identifier or value.
std::optional<QString> mappedValue(const ZLDIRow *row, const QString &columnID)
{
    if (columnID.isEmpty())
        return std::nullopt;
    const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
    if (!cell)
        return std::nullopt;
    const QString value = cell->value();
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// Writes the field only when the row has a value, so a default already in the field survives an
// unmapped column or an empty cell.
void assignMapped(QString &field, const ZLDIRow *row, const QString &columnID)
{
    if (std::optional<QString> value = mappedValue(row, columnID))
        field = *value;
}

// The first grid column of that identifier (case counts).
Ref<ZLGridColumn> firstGridColumn(const QList<Ref<ZLGridColumn>> &columns, const QString &columnID)
{
    // Without this check an unset identifier would match a grid column whose own identifier is
    // empty.
    if (columnID.isEmpty())
        return {};
    for (const Ref<ZLGridColumn> &column : columns)
        if (column && column->columnID() == columnID)
            return column;
    return {};
}

} // namespace

// A null row gives an empty key. A stored row with key 42 gives "person-42"; the "person-new-"
// prefix keeps an address from ever coinciding with a stored key.
QString ContactViewModel::pictureKeyForRow(const ZLDIRow *row)
{
    if (!row)
        return {};
    const platform::store::ObjectID id = row->objectID();
    // A stored row is known by its key; one not saved yet by its address while it lives.
    if (!id.isNull())
        return QStringLiteral("person-") + QString::number(id.key);
    return QStringLiteral("person-new-") + QString::number(quintptr(row), 16);
}

ContactViewModel::PersonsTemplate::PersonsTemplate(const ZLPersons *persons)
{
    // A null template leaves `valid` false, which makes modelForPersons return a model with its
    // defaults.
    if (!persons)
        return;
    valid = true;
    firstNameColumnID = persons->firstNameColumnID();
    middleNameColumnID = persons->middleNameColumnID();
    lastNameColumnID = persons->lastNameColumnID();
    jobTitleColumnID = persons->jobTitleColumnID();
    departmentTitleColumnID = persons->departmentTitleColumnID();
    imageSourceColumnID = persons->imageSourceColumnID();
    const QList<Ref<ZLGridColumn>> columns = persons->columns();
    if (!columns.isEmpty()) {
        phoneColumn = firstGridColumn(columns, persons->phoneGridColumnID());
        emailColumn = firstGridColumn(columns, persons->emailGridColumnID());
    }
    // Phone and mail take two steps: the template's identifier picks a grid column, and that
    // column names the data item column whose cell holds the value. The other fields name their
    // data item column directly.
    if (phoneColumn)
        phoneDataItemColumnID = phoneColumn->dataItemColumnID();
    if (emailColumn)
        emailDataItemColumnID = emailColumn->dataItemColumnID();
    imageType = persons->imageType();
    const QColor templateDefault = persons->departmentDefaultColor();
    // An invalid template colour becomes full transparency, so the fallback is a valid colour in
    // either case.
    fallbackColor = templateDefault.isValid() ? templateDefault : QColor(0, 0, 0, 0);
    for (const Ref<ZLDepartment> &department : persons->departments()) {
        if (!department)
            continue;
        const QString title = department->title();
        // A department without a title never matches.
        if (title.isNull())
            continue;
        const QColor color = department->color();
        // Titles are lowered once here, so each row lowers only its own. A department with no
        // valid colour is still listed, with the fallback, and so still ends the search when it
        // matches.
        departments.push_back({title.toLower(), color.isValid() ? color : fallbackColor});
    }
    const QList<Ref<ZLSocialNetwork>> records = persons->socialNetworks();
    hasNetworks = !records.isEmpty();
    for (const Ref<ZLSocialNetwork> &network : records)
        if (network && !network->type().isNull())
            networks.push_back({network->type(), network->linkColumnID()});
}

ContactViewModelRef ContactViewModel::modelForPersons(const ZLPersons *persons, const ZLDIRow *personRow)
{
    return modelForPersons(PersonsTemplate(persons), personRow);
}

ContactViewModelRef ContactViewModel::modelForPersons(const PersonsTemplate &persons, const ZLDIRow *personRow)
{
    auto model = std::make_shared<ContactViewModel>();
    if (!persons.valid || !personRow)
        return model;
    model->m_rowID = personRow->rowID();
    model->m_pictureKey = pictureKeyForRow(personRow);

    // A matched grid column is kept whether or not the row has a number or an address for it.
    model->m_phoneGridColumn = persons.phoneColumn;
    if (persons.phoneColumn && !persons.phoneDataItemColumnID.isNull())
        assignMapped(model->m_phoneNumber, personRow, persons.phoneDataItemColumnID);
    model->m_emailGridColumn = persons.emailColumn;
    if (persons.emailColumn && !persons.emailDataItemColumnID.isNull())
        assignMapped(model->m_email, personRow, persons.emailDataItemColumnID);

    assignMapped(model->m_firstName, personRow, persons.firstNameColumnID);
    assignMapped(model->m_middleName, personRow, persons.middleNameColumnID);
    assignMapped(model->m_lastName, personRow, persons.lastNameColumnID);
    QStringList names;
    // Empty parts are left out before joining, so "Ann", no middle name and "Lee" give "Ann Lee"
    // with a single space.
    for (const QString *name : {&model->m_firstName, &model->m_middleName, &model->m_lastName})
        if (!name->isEmpty())
            names.append(*name);
    model->m_fullName = names.join(QLatin1Char(' '));

    assignMapped(model->m_jobTitle, personRow, persons.jobTitleColumnID);
    assignMapped(model->m_departmentTitle, personRow, persons.departmentTitleColumnID);

    // The fallback stands unless a department matches. Case does not count, so a row's "SALES"
    // finds the template's "Sales"; when two departments share a title, the first in template
    // order gives the colour.
    model->m_departmentColor = persons.fallbackColor;
    if (!persons.departments.empty()) {
        const QString department = model->m_departmentTitle.toLower();
        for (const PersonsTemplate::Department &candidate : persons.departments)
            if (candidate.lowerTitle == department) {
                model->m_departmentColor = candidate.color;
                break;
            }
    }

    if (!persons.imageType.isNull())
        model->m_imageType = persons.imageType;
    assignMapped(model->m_imageContent, personRow, persons.imageSourceColumnID);

    if (persons.hasNetworks) {
        QHash<QString, QString> links;
        // A network for which the row has no link gets no entry. When two records share a type,
        // the later one that has a link replaces the earlier.
        for (const PersonsTemplate::Network &network : persons.networks)
            if (std::optional<QString> link = mappedValue(personRow, network.linkColumnID))
                links.insert(network.type, *link);
        model->m_socialNetworks = links;
    }
    return model;
}
