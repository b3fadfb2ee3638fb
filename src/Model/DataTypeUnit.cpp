/*
 * Converts between DataType and its server names, and derives from the kind how typed text is
 * checked and which keyboard suits it. Parsing a name compares it with what rawValue gives for
 * each kind, so the spellings live in one place.
 */
#include "Model/DataTypeUnit.h"

#include "Model/ZLFormats.h"

QString rawValue(DataType dataType)
{
    switch (dataType) {
    case DataType::Int:
        return QStringLiteral("Int");
    case DataType::Decimal:
        return QStringLiteral("Double");
    case DataType::Date:
        return QStringLiteral("NSDate");
    case DataType::String:
        break;
    }
    return QStringLiteral("String");
}

std::optional<DataType> dataTypeFromRawValue(const QString &rawValue)
{
    for (DataType type : {DataType::String, DataType::Int, DataType::Decimal, DataType::Date})
        if (::rawValue(type) == rawValue)
            return type;
    return std::nullopt;
}

bool DataTypeUnit::isValidText(const QString &text) const
{
    // Tested before the kind is looked at, so empty text is refused for strings and dates too,
    // which otherwise accept anything.
    if (text.isEmpty())
        return false;
    switch (dataType) {
    case DataType::Int:
        return ZLFormats::isInt(text);
    case DataType::Decimal:
        return ZLFormats::isDecimal(text);
    case DataType::String:
    case DataType::Date:
        break;
    }
    return true;
}

DataTypeUnit::Keyboard DataTypeUnit::preferredKeyboard() const
{
    Keyboard keyboard;
    if (dataType == DataType::Int)
        keyboard.type = ZLKeyboardType::NumberPad;
    else if (dataType == DataType::Decimal)
        keyboard.type = ZLKeyboardType::DecimalPad;
    // An absent isUnsigned counts as signed; only an explicit true clears the flag.
    keyboard.isSigned = !isUnsigned.value_or(false);
    return keyboard;
}
