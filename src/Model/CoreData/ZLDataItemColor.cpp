#include "Model/CoreData/ZLDataItemColor.h"

#include "Model/CoreData/ZLDIRowColor.h"

using platform::store::Ref;

Ref<ZLDIRow> ZLDataItemColor::firstRowWithItemName(const QString &itemName) const
{
    for (const Ref<ZLDIRow> &row : rowsArray())
        if (const auto *choice = dynamic_cast<const ZLDIRowColor *>(row.get()); choice && choice->itemName() == itemName)
            return row;
    return {};
}

QList<Ref<ZLDIRow>> ZLDataItemColor::defaultRows() const
{
    QList<Ref<ZLDIRow>> result;
    for (const Ref<ZLDIRow> &row : rowsArrayWithCells())
        if (const auto *choice = dynamic_cast<const ZLDIRowColor *>(row.get()); choice && choice->isDefault())
            result.append(row);
    return result;
}
