#pragma once

#include "ZLDIRowColorBase.h"

#include <QColor>

// A choice of a colour list.
class ZLDIRowColor : public ZLDIRowColorBase
{
public:
    QString itemID() const;
    QString itemName() const;
    bool isDefault() const;
    // Invalid when the row has no single C4 cell.
    QColor color() const;
};
