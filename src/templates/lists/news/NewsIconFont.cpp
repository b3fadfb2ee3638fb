/*
 * Checks a hex icon code by parsing it digit by digit and swaps one that fails for the default, so
 * callers get a code within the font's range whatever text came in.
 */
#include "templates/lists/news/NewsIconFont.h"

namespace NewsIconFont {

bool fontIsInRange(const QString &text)
{
    QString digits = text;
    // Both "e900" and "0xe900" pass this way, while an upper-case "0X" stays in and fails at the
    // X.
    digits.remove(QStringLiteral("0x"), Qt::CaseSensitive);
    if (digits.isEmpty())
        return false;
    int start = 0;
    bool negative = false;
    if (digits.at(0) == QLatin1Char('+') || digits.at(0) == QLatin1Char('-')) {
        negative = digits.at(0) == QLatin1Char('-');
        start = 1;
    }
    if (start >= digits.size())
        return false;
    qint64 value = 0;
    for (int i = start; i < digits.size(); ++i) {
        const int digit = QChar(digits.at(i)).isDigit() && digits.at(i).unicode() < 128 ? digits.at(i).unicode() - '0'
                          : (digits.at(i) >= QLatin1Char('a') && digits.at(i) <= QLatin1Char('f')) ? digits.at(i).unicode() - 'a' + 10
                          : (digits.at(i) >= QLatin1Char('A') && digits.at(i) <= QLatin1Char('F')) ? digits.at(i).unicode() - 'A' + 10
                                                                                                      : -1;
        if (digit < 0)
            return false;
        // "e955" runs 14, 233, 3733, 59733, which is maxValue and still passes; "e956" gives one
        // more and fails.
        value = value * 16 + digit;
        // Far beyond the range already; stop before the number overflows.
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    if (negative)
        value = -value;
    return value >= minValue && value <= maxValue;
}

QString validatedUnicodeValue(const QString &text)
{
    return fontIsInRange(text) ? text : defaultValue;
}

} // namespace NewsIconFont
