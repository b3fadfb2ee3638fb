#include "templates/dashboard/tiles/DashboardNumbers.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// The C reader's decimal forms, whatever locale the process runs in: an optional sign, digits
// with an optional point, an optional exponent. Blanks, "0x", "inf" and "nan" never read.
template <class Number>
std::optional<Number> readWhole(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E';
        if (!allowed)
            return std::nullopt;
        bytes.append(char(u));
    }
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars takes no leading plus; a second sign after it stays unread.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin;
    Number value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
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
