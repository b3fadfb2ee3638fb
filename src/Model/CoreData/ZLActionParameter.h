#pragma once

#include "ZLActionParameterBase.h"

#include <QList>

// A parameter of an action; its kinds and request encodings come with the action parameter
// kinds.
class ZLActionParameter : public ZLActionParameterBase
{
public:
    // The define parameters of a table parameter; none for other kinds.
    virtual QList<platform::store::Ref<ZLActionParameter>> tableDefineParameters() const { return {}; }
};
