/*
 * Answers two questions about a choice list: which row comes first with a given name, and which
 * rows are defaults. Rows arrive as plain ZLDIRow, so each is cast to ZLDIRowSL and left out when
 * the cast fails.
 */
#include "Model/CoreData/ZLDataItemSL.h"

#include "Model/CoreData/ZLDIRowSL.h"

using platform::store::Ref;

Ref<ZLDIRow> ZLDataItemSL::firstRowWithItemName(const QString &itemName) const
{
    // A row without a name has none to match, not the empty one.
    for (const Ref<ZLDIRow> &row : rowsArray())
        if (const auto *choice = dynamic_cast<const ZLDIRowSL *>(row.get()))
            if (const QString name = choice->itemName(); !name.isNull() && name == itemName)
                return row;
    return {};
}

QList<Ref<ZLDIRow>> ZLDataItemSL::defaultRows() const
{
    return rowsFlaggedIn(QStringLiteral("C3"), [](const ZLDIRow &row) {
        const auto *choice = dynamic_cast<const ZLDIRowSL *>(&row);
        return choice && choice->isDefault();
    });
}
