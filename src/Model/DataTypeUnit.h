#pragma once

#include "Model/ZLKeyboardType.h"

#include <QString>

#include <optional>

// The value kind of a server data type name; the raw values are the ones the screens compare.
enum class DataType { String, Int, Decimal, Date };

QString rawValue(DataType dataType);
// Exact, case-sensitive: "String", "Int", "Double", "NSDate".
std::optional<DataType> dataTypeFromRawValue(const QString &rawValue);

// A server data type name read as a kind, with a length and a sign for integers only.
struct DataTypeUnit
{
    DataType dataType = DataType::String;
    std::optional<int> dataLength;
    std::optional<bool> isUnsigned;

    struct Keyboard
    {
        ZLKeyboardType type = ZLKeyboardType::Default;
        bool isSigned = true;
        bool operator==(const Keyboard &) const = default;
    };

    // Whether a typed text suits the kind; no range check, so "-1" suits an unsigned integer.
    // Main thread only: integers go through the shared formatter of ZLFormats.
    bool isValidText(const QString &text) const;
    Keyboard preferredKeyboard() const;

    bool operator==(const DataTypeUnit &) const = default;
};
