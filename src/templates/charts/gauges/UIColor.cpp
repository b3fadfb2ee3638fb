#include "UIColor.h"

#include "platform/kit/TextBounds.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

void writeLine(const char *line)
{
    // A plain line on standard output, not the system log.
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// One hexadecimal number from the start, as the platform's scanner reads it: leading blanks and
// line breaks skipped, an optional 0x, digits until the first other character; too many digits
// give the largest number. Nothing when no digit was read.
std::optional<std::uint64_t> scanHex(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i + 2 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')
        && hexDigit(text.at(i + 2)) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool read = false;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        read = true;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            overflow = true;
        value = (value << 4) | std::uint64_t(digit);
    }
    if (!read)
        return std::nullopt;
    return overflow ? std::numeric_limits<std::uint64_t>::max() : value;
}


} // namespace

QColor UIColor::rgba(const QString &rgba)
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    QString text = rgba;
    // Every "#" goes, but only when the text begins with one.
    if (text.startsWith(QLatin1Char('#')))
        text.remove(QLatin1Char('#'));
    const std::optional<std::uint64_t> scanned = scanHex(text);
    if (!scanned) {
        writeLine("Scan hex error");
    } else {
        const std::uint64_t v = *scanned;
        auto nibble = [v](int shift) { return double((v >> shift) & 0xF) / 15.0; };
        auto byte = [v](int shift) { return double((v >> shift) & 0xFF) / 255.0; };
        switch (kit::characterCount(text)) {
        case 3:
            red = nibble(8);
            green = nibble(4);
            blue = nibble(0);
            break;
        case 4:
            red = nibble(12);
            green = nibble(8);
            blue = nibble(4);
            alpha = nibble(0);
            break;
        case 6:
            red = byte(16);
            green = byte(8);
            blue = byte(0);
            break;
        case 8:
            red = byte(24);
            green = byte(16);
            blue = byte(8);
            alpha = byte(0);
            break;
        default:
            writeLine("Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8");
            break;
        }
    }
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}
