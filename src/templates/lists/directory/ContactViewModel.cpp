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

void assignMapped(QString &field, const ZLDIRow *row, const QString &columnID)
{
    if (std::optional<QString> value = mappedValue(row, columnID))
        field = *value;
}

// The first grid column of that identifier (case counts), its value into `text`.
Ref<ZLGridColumn> gridColumnValue(const QList<Ref<ZLGridColumn>> &columns, const QString &columnID, const ZLDIRow *row,
                                  QString &text)
{
    if (columnID.isEmpty())
        return {};
    for (const Ref<ZLGridColumn> &column : columns) {
        if (!column || column->columnID() != columnID)
            continue;
        const QString dataItemColumnID = column->dataItemColumnID();
        if (!dataItemColumnID.isNull())
            if (std::optional<QString> value = mappedValue(row, dataItemColumnID))
                text = *value;
        return column;
    }
    return {};
}

} // namespace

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

ContactViewModelRef ContactViewModel::modelForPersons(const ZLPersons *persons, const ZLDIRow *personRow)
{
    auto model = std::make_shared<ContactViewModel>();
    if (!persons || !personRow)
        return model;
    model->m_rowID = personRow->rowID();
    model->m_pictureKey = pictureKeyForRow(personRow);

    const QList<Ref<ZLGridColumn>> columns = persons->columns();
    if (!columns.isEmpty()) {
        model->m_phoneGridColumn = gridColumnValue(columns, persons->phoneGridColumnID(), personRow, model->m_phoneNumber);
        model->m_emailGridColumn = gridColumnValue(columns, persons->emailGridColumnID(), personRow, model->m_email);
    }

    assignMapped(model->m_firstName, personRow, persons->firstNameColumnID());
    assignMapped(model->m_middleName, personRow, persons->middleNameColumnID());
    assignMapped(model->m_lastName, personRow, persons->lastNameColumnID());
    QStringList names;
    for (const QString *name : {&model->m_firstName, &model->m_middleName, &model->m_lastName})
        if (!name->isEmpty())
            names.append(*name);
    model->m_fullName = names.join(QLatin1Char(' '));

    assignMapped(model->m_jobTitle, personRow, persons->jobTitleColumnID());
    assignMapped(model->m_departmentTitle, personRow, persons->departmentTitleColumnID());

    const QColor templateDefault = persons->departmentDefaultColor();
    const QColor fallback = templateDefault.isValid() ? templateDefault : QColor(0, 0, 0, 0);
    model->m_departmentColor = fallback;
    const QString department = model->m_departmentTitle.toLower();
    for (const Ref<ZLDepartment> &candidate : persons->departments()) {
        if (!candidate)
            continue;
        const QString title = candidate->title();
        if (title.isNull() || title.toLower() != department)
            continue;
        const QColor color = candidate->color();
        model->m_departmentColor = color.isValid() ? color : fallback;
        break;
    }

    const QString imageType = persons->imageType();
    if (!imageType.isNull())
        model->m_imageType = imageType;
    assignMapped(model->m_imageContent, personRow, persons->imageSourceColumnID());

    const QList<Ref<ZLSocialNetwork>> networks = persons->socialNetworks();
    if (!networks.isEmpty()) {
        QHash<QString, QString> links;
        for (const Ref<ZLSocialNetwork> &network : networks) {
            if (!network || network->type().isNull())
                continue;
            if (std::optional<QString> link = mappedValue(personRow, network->linkColumnID()))
                links.insert(network->type(), *link);
        }
        model->m_socialNetworks = links;
    }
    return model;
}
