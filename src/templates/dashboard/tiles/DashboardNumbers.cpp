#include "templates/dashboard/tiles/DashboardNumbers.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool isDecimalCharacter(char16_t u)
{
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E';
}

bool isHexCharacter(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F') || u == u'.' || u == u'-'
           || u == u'+' || u == u'p' || u == u'P';
}

// The C reader's number forms, whatever locale the process runs in: an optional sign, then
// digits with an optional point and exponent, or "0x" and hexadecimal digits with an optional
// binary exponent. Blanks, "inf" and "nan" never read, nor anything left over.
template <class Number>
std::optional<Number> readWhole(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'+' || text.at(at) == u'-')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    const bool hex = text.size() - at > 2 && text.at(at) == u'0' && (text.at(at + 1) == u'x' || text.at(at + 1) == u'X');
    if (hex)
        at += 2;
    if (at >= text.size())
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() - at);
    for (qsizetype i = at; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (!(hex ? isHexCharacter(u) : isDecimalCharacter(u)))
            return std::nullopt;
        bytes.append(char(u));
    }
    // A second sign, as in "+-5", does not read.
    if (bytes.front() == '+' || bytes.front() == '-')
        return std::nullopt;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    Number value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> dashboardnumbers::wholeDouble(const QString &text)
{
    return readWhole<double>(text);
}

std::optional<float> dashboardnumbers::wholeFloat(const QString &text)
{
    return readWhole<float>(text);
}
