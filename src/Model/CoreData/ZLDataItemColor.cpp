/*
 * Picks rows out of a choice list, by exact name through a walk over rowsArray, or by default flag
 * through rowsFlaggedIn on C3; both read the rows as ZLDIRowColor and skip a row of another type.
 */
#include "Model/CoreData/ZLDataItemColor.h"

#include "Model/CoreData/ZLDIRowColor.h"

using platform::store::Ref;

Ref<ZLDIRow> ZLDataItemColor::firstRowWithItemName(const QString &itemName) const
{
    // A row without a name has none to match, not the empty one.
    for (const Ref<ZLDIRow> &row : rowsArray())
        if (const auto *choice = dynamic_cast<const ZLDIRowColor *>(row.get()))
            if (const QString name = choice->itemName(); !name.isNull() && name == itemName)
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
