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
    return rowsFlaggedIn(QStringLiteral("C3"), [](const ZLDIRow &row) {
        const auto *choice = dynamic_cast<const ZLDIRowColor *>(&row);
        return choice && choice->isDefault();
    });
}
