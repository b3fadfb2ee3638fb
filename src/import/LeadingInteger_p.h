#pragma once

#include <QString>

#include <algorithm>
#include <limits>

namespace importnumbers {

// The leading decimal integer of a text, as C's atoi reads it: leading C blanks, an optional
// sign, then digits up to the first other character; 0 when no digit leads. Bounded to 32 bits.
inline qint32 leadingInteger(const QString &text)
{
    constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
    constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n' || text.at(i) == u'\r'
                               || text.at(i) == u'\v' || text.at(i) == u'\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > Int32Max + 1)
            break;
    }
    return qint32(std::clamp<qint64>(negative ? -value : value, Int32Min, Int32Max));
}

} // namespace importnumbers
