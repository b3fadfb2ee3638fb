#pragma once

#include "ZLDataItemDCBase.h"

#include "Model/CoreData/ZLDIRow.h"

// Choices that depend on the choice of a parent list (C1, C2 the parent; C3, C4 the choice).
class ZLDataItemDC : public ZLDataItemDCBase
{
public:
    QList<platform::store::Ref<ZLDIRow>> defaultRows() const;
    // The rows in rowsArray order whose parentID is exactly that text.
    QList<platform::store::Ref<ZLDIRow>> rowsForParentID(const QString &parentID) const;
};
