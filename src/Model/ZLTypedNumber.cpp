/*
 * Typed text is checked character by character, without converting it to a number, so length and
 * value have no limit here.
 */
#include "Model/ZLTypedNumber.h"

namespace {

bool isDigit(QChar c)
{
    // QChar::isDigit() would also accept digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// [-]digits, or with a fraction [-]digits.digits where either side may still be empty while
// typing ("3.", ".5"), but not both.
bool isNumber(const QString &text, bool fraction)
{
    // Only a leading "-" is skipped; a later one fails in the loop.
    qsizetype at = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (isDigit(c)) {
            ++digits;
        } else if (fraction && !point && c == QLatin1Char('.')) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses "-", "." and "-.", which hold no digit.
    return digits > 0;
}

} // namespace

bool ZLTypedNumber::isTypedInteger(const QString &text)
{
    return isNumber(text, false);
}

bool ZLTypedNumber::isTypedDecimal(const QString &text)
{
    return isNumber(text, true);
}

bool ZLTypedNumber::acceptsText(const QString &text, ZLKeyboardType keyboardType)
{
    // Must come before the switch, since isNumber() refuses both texts.
    if (text.isEmpty() || text == QLatin1String("-"))
        return true;
    switch (keyboardType) {
    case ZLKeyboardType::NumberPad:
        return isTypedInteger(text);
    case ZLKeyboardType::DecimalPad:
        return isTypedDecimal(text);
    default:
        return true;
    }
}
