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

    // What the accessors above answer, for many rows at once (fixedColumnValues).
    struct Fields
    {
        QString itemID;
        QString itemName;
        bool isDefault = false;
    };
    static QList<Fields> fieldsOfRows(const QList<platform::store::Ref<ZLDIRowSL>> &rows);
};
