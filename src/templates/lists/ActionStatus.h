#pragma once

#include <optional>

// The write-back state of the last action run on a data cell, as the cell's `status` stores it.
enum class ActionStatus : int { none = 0, waiting = 1, success = 2, fail = 3, sent = 4 };

// The status of a stored raw value; nothing (which is not `none`) for any other number.
inline std::optional<ActionStatus> actionStatusFromRawValue(int rawValue)
{
    if (rawValue < int(ActionStatus::none) || rawValue > int(ActionStatus::sent))
        return std::nullopt;
    return ActionStatus(rawValue);
}
