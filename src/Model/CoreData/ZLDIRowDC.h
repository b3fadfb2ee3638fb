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
    // Only the text "1" is a default.
    bool isDefault() const;

    // What the accessors above answer, for many rows at once (fixedColumnValues).
    struct Fields
    {
        QString parentID;
        QString parentName;
        QString itemID;
        QString itemName;
        bool isDefault = false;
    };
    static QList<Fields> fieldsOfRows(const QList<platform::store::Ref<ZLDIRowDC>> &rows);
};
