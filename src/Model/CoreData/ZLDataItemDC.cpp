#include "Model/CoreData/ZLDataItemDC.h"

#include "Model/CoreData/ZLDIRowDC.h"

using platform::store::Ref;

QList<Ref<ZLDIRow>> ZLDataItemDC::defaultRows() const
{
    return rowsFlaggedIn(QStringLiteral("C5"), [](const ZLDIRow &row) {
        const auto *choice = dynamic_cast<const ZLDIRowDC *>(&row);
        return choice && choice->isDefault();
    });
}

QList<Ref<ZLDIRow>> ZLDataItemDC::rowsForParentID(const QString &parentID) const
{
    QList<Ref<ZLDIRow>> result;
    for (const Ref<ZLDIRow> &row : rowsArrayWithCells()) {
        const auto *choice = dynamic_cast<const ZLDIRowDC *>(row.get());
        if (!choice)
            continue;
        // A row without a single C1 cell has no parent, not the empty one. The parent is read
        // once: each read looks the row's cell up.
        const QString parent = choice->parentID();
        if (!parent.isNull() && parent == parentID)
            result.append(row);
    }
    return result;
}
