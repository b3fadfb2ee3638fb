#pragma once

#include <QtGlobal>

#include <optional>

// The state of a dispatched action, as its record stores it and the write-back polling reports
// it. The raw values are stored: they never change.
enum class DispatchStatus : qint64 {
    none = 0,
    submitted = 1,
    inProgress = 2,
    failed = 3,
    completed = 4,
    waiting = 5,
};

// None for a raw value outside 0 to 5.
constexpr std::optional<DispatchStatus> dispatchStatusWithRawValue(qint64 raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return static_cast<DispatchStatus>(raw);
}

constexpr qint64 rawValue(DispatchStatus status)
{
    return static_cast<qint64>(status);
}
