#pragma once

#include "ZLPersonsBase.h"

#include <QList>

class ZLGridColumn;

// An employee directory template. `outGridActionsArray` comes with the actions.
class ZLPersons : public ZLPersonsBase
{
public:
    QList<platform::store::Ref<ZLGridColumn>> columnsArray() const;
};
