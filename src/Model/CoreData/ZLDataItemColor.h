#pragma once

#include "ZLDataItemColorBase.h"

#include "Model/CoreData/ZLDIRow.h"

// A list of choices with colours (C4) for colour-list parameters.
class ZLDataItemColor : public ZLDataItemColorBase
{
public:
    // The first row in rowsArray order whose itemName is exactly that text.
    platform::store::Ref<ZLDIRow> firstRowWithItemName(const QString &itemName) const;
    // The rows in rowsArray order whose isDefault holds.
    QList<platform::store::Ref<ZLDIRow>> defaultRows() const;
};
