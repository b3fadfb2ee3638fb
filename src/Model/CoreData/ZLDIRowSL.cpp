#include "Model/CoreData/ZLDIRowSL.h"

namespace {

// The columns of the fields, in the order of Fields.
const QStringList &simpleListColumns()
{
    static const QStringList columns{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")};
    return columns;
}

} // namespace

QString ZLDIRowSL::itemID() const { return fixedColumnValue(simpleListColumns().at(0)); }
QString ZLDIRowSL::itemName() const { return fixedColumnValue(simpleListColumns().at(1)); }
bool ZLDIRowSL::isDefault() const { return isDefaultValue(fixedColumnValue(simpleListColumns().at(2))); }

QList<ZLDIRowSL::Fields> ZLDIRowSL::fieldsOfRows(const QList<platform::store::Ref<ZLDIRowSL>> &rows)
{
    const QList<QString> values = fixedColumnValues(QList<platform::store::Ref<ZLDIRow>>(rows.cbegin(), rows.cend()), simpleListColumns());
    QList<Fields> fields;
    fields.reserve(rows.size());
    for (qsizetype at = 0; at < values.size(); at += 3)
        fields.append(Fields{values.at(at), values.at(at + 1), isDefaultValue(values.at(at + 2))});
    return fields;
}
