/*
 * Serves the fields of a dynamic collection choice, either one at a time from a single row or as
 * records for many rows in one bulk read. Both ways take their column identifiers from one shared
 * list, so its order ties them together.
 */
#include "Model/CoreData/ZLDIRowDC.h"

namespace {

// The columns of the fields, in the order of Fields.
const QStringList &collectionColumns()
{
    static const QStringList columns{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4"),
                                     QStringLiteral("C5")};
    return columns;
}

} // namespace

QString ZLDIRowDC::parentID() const { return fixedColumnValue(collectionColumns().at(0)); }
QString ZLDIRowDC::parentName() const { return fixedColumnValue(collectionColumns().at(1)); }
QString ZLDIRowDC::itemID() const { return fixedColumnValue(collectionColumns().at(2)); }
QString ZLDIRowDC::itemName() const { return fixedColumnValue(collectionColumns().at(3)); }
bool ZLDIRowDC::isDefault() const { return isDefaultValue(fixedColumnValue(collectionColumns().at(4))); }

QList<ZLDIRowDC::Fields> ZLDIRowDC::fieldsOfRows(const QList<platform::store::Ref<ZLDIRowDC>> &rows)
{
    // The positions in value follow collectionColumns: value[2] is C3, the itemID, and value[4] is
    // C5, the default flag.
    return recordsOfRows<Fields>(rows, collectionColumns(), [](const QString *value) { return Fields{value[0], value[1], value[2], value[3], isDefaultValue(value[4])}; });
}
