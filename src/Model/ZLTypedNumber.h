#pragma once

#include "Model/ZLKeyboardType.h"

#include <QString>

// Whether a text typed into a number field may stand, read as the server reads numbers: ASCII
// digits, an optional leading "-", "." before the decimals of a decimal field, no grouping and
// no locale. The device's locale must not decide it: a German "3,5" would pass a test in that
// locale and reach the server as a text it cannot read. The empty text and a lone "-" stand
// while typing. Every text stands in a field of the default keyboard.
class ZLTypedNumber
{
public:
    ZLTypedNumber() = delete;

    static bool isTypedInteger(const QString &text);
    static bool isTypedDecimal(const QString &text);
    static bool acceptsText(const QString &text, ZLKeyboardType keyboardType);
};
