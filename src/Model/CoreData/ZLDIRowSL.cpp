/*
 * Serves the fields of a simple list choice, one by one or as records for many rows, with both
 * ways sharing one ordered list of columns.
 */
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
    // value points at one row's three texts in simpleListColumns order, so reordering that list
    // changes every field here.
    return recordsOfRows<Fields>(rows, simpleListColumns(), [](const QString *value) { return Fields{value[0], value[1], isDefaultValue(value[2])}; });
}
