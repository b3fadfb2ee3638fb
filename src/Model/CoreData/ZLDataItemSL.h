#pragma once

#include "ZLDataItemSLBase.h"

#include "Model/CoreData/ZLDIRow.h"

// A list of choices (C1 identifier, C2 label, C3 default flag) for list parameters.
class ZLDataItemSL : public ZLDataItemSLBase
{
public:
    // The first row in rowsArray order whose itemName is exactly that text.
    platform::store::Ref<ZLDIRow> firstRowWithItemName(const QString &itemName) const;
    // The rows in rowsArray order whose isDefault holds.
    QList<platform::store::Ref<ZLDIRow>> defaultRows() const;
};
