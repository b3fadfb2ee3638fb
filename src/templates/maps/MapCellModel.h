#pragma once

#include "platform/store/Ref.h"

#include <QString>

#include <optional>

class ZLDIRow;

// What one row of the place popup shows: a value, copied on assignment.
struct MapCellModel
{
    std::optional<QString> subject;
    std::optional<QString> phone;
    std::optional<QString> additional;
    platform::store::Ref<ZLDIRow> row;
    bool hasNavigation = false;
};
