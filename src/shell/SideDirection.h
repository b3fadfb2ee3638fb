#pragma once

#include <optional>

// The side a panel slides in from; the raw value is the sign of its off-screen x.
enum class SideDirection : int { right = 1, left = -1 };

inline std::optional<SideDirection> sideDirectionFromRawValue(int rawValue)
{
    switch (rawValue) {
    case 1:
        return SideDirection::right;
    case -1:
        return SideDirection::left;
    default:
        return std::nullopt;
    }
}

inline int rawValue(SideDirection direction)
{
    return static_cast<int>(direction);
}
