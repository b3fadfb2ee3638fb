#pragma once

#include "ZLDIRowSLBase.h"

// A choice of a simple list.
class ZLDIRowSL : public ZLDIRowSLBase
{
public:
    QString itemID() const;
    QString itemName() const;
    // Only the text "1" is a default.
    bool isDefault() const;
};
