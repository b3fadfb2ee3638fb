#pragma once

#include "ZLGridColumnBase.h"

#include "platform/foundation/Error.h"

#include <QList>

class ZLConditionUIFormat;
class ZLConditionalRule;
class ZLDIRow;

// One field of a template's rows and how the screens show it.
class ZLGridColumn : public ZLGridColumnBase
{
public:
    // Shows or hides the column (a hidden column is never frozen) and saves the main context. A
    // failed save is logged and answered; the changed flags stay in the context.
    [[nodiscard]] platform::Error saveIsPrimary(bool isPrimary);

    // The rules that format this column, by executionOrdinal ascending (ZLGridColumn+Conditions.cpp).
    QList<platform::store::Ref<ZLConditionalRule>> conditionRules() const;
    // The format of the first rule that holds for the row (which may have none); nothing when no
    // rule holds.
    platform::store::Ref<ZLConditionUIFormat> evaluatedUIFormatForRow(const ZLDIRow *row) const;
};
