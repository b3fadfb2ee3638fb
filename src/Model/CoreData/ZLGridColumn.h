#pragma once

#include "ZLGridColumnBase.h"

// One field of a template's rows and how the screens show it.
// Still to come with their entities: `conditionalRules` (other side `applyToGridColumns`) with
// `conditionRules` and `evaluatedUIFormatForRow`, and `slicer` (other side `columns`).
class ZLGridColumn : public ZLGridColumnBase
{
public:
    // Shows or hides the column (a hidden column is never frozen) and saves the main context.
    void saveIsPrimary(bool isPrimary);
};
