#pragma once

#include "ZLTableParameterItemBase.h"

#include <QList>
#include <QString>

class ZLParameter;

// One item of a table parameter: a value copy of each define parameter.
class ZLTableParameterItem : public ZLTableParameterItemBase
{
public:
    // By ordinal.
    QList<platform::store::Ref<ZLParameter>> parametersArray() const;
    // {"a","b"}: each value in double quotes, comma-separated, unescaped; empty without values.
    QString parametersSelectedValuesString() const;
    // "name\n  value\n" per value ("No Value" for an empty one), without the last line break.
    QString parametersSelectedItemValuesString() const;
};
