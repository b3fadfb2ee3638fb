#pragma once

#include "ZLContactsBase.h"

#include <QList>

class ZLGridColumn;

// A cover flow template of row cards. `actionWithID` comes with the actions.
class ZLContacts : public ZLContactsBase
{
public:
    QList<platform::store::Ref<ZLGridColumn>> columnsArray() const;
};
