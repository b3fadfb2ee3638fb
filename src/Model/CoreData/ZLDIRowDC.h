#pragma once

#include "ZLDIRowDCBase.h"

// A choice of a dynamic collection, under its parent choice.
class ZLDIRowDC : public ZLDIRowDCBase
{
public:
    QString parentID() const;
    QString parentName() const;
    QString itemID() const;
    QString itemName() const;
    bool isDefault() const;
};
