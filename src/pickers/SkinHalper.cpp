/*
 * Turns hexadecimal text into colours and serves a fixed set of colours, one text font and symbol
 * glyphs. Two macros stamp out the accessors; each makes its value on the first call and returns a
 * reference to that same object afterwards. The colour accessors go through
 * colorWithHexStringInit(), which cleans the text, scans it as one number and lets the character
 * count decide how the number is split into components.
 */
#include "pickers/SkinHalper.h"

#include "Model/SkinFonts.h"

#include "platform/kit/TextBounds.h"

#include <algorithm>

namespace {

// A scanner's unsigned 32-bit hexadecimal read: leading whitespace skipped, an optional "0x" or
// "0X", then digits up to the first other character; none gives 0. A value past 32 bits stops at
// the largest one, as the platform's scanner does.
quint32 scanHexInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The prefix is skipped even when no digit follows it, so "0x" alone gives 0.
    if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X'))
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool isHex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!isHex)
            break;
        // Letters have higher codes than digits, so one comparison tells them apart. Setting bit
        // 0x20 lowers the case: 'F' becomes 'f', and 'f' - 'a' + 10 is 15.
        const int d = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        // Once the limit is passed the value no longer grows, so the 64-bit product cannot wrap
        // however long the text is.
        if (!overflow) {
            value = value * 16 + quint64(d);
            if (value > 0xFFFFFFFFull)
                overflow = true;
        }
    }
    return overflow ? 0xFFFFFFFFu : quint32(value);
}

bool isAlphanumeric(char32_t c)
{
    // Goes by Unicode category, not by hexadecimal digits: an accented letter survives the trim,
    // and scanHexInt() then stops at it.
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Trims whole code points (a pair of surrogates is one) that are not alphanumeric.
QString trimNonAlphanumeric(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    // The kept range is first up to, but not including, last. Text without any alphanumeric
    // character ends with the two equal and gives an empty string.
    qsizetype first = 0, last = points.size();
    while (first < last && !isAlphanumeric(points.at(first)))
        ++first;
    while (last > first && !isAlphanumeric(points.at(last - 1)))
        --last;
    QString result;
    for (qsizetype i = first; i < last; ++i)
        result += QString::fromUcs4(reinterpret_cast<const char32_t *>(&points.at(i)), 1);
    return result;
}


QString glyph(char16_t code)
{
    return QString(QChar(code));
}

} // namespace

QColor colorWithHexStringInit(const QString &hexString)
{
    QString cleaned = hexString;
    cleaned.remove(QChar(u' '));
    cleaned = trimNonAlphanumeric(cleaned);
    const quint32 number = scanHexInt(cleaned);
    quint32 a = 0, r = 0, g = 0, b = 0;
    // The count is taken from the cleaned text, so a leading "#" does not matter: "#FA0" counts as
    // 3.
    switch (kit::characterCount(cleaned)) {
    case 3:
        a = 255;
        // Times 17 doubles a hexadecimal digit: A is 10, and 170 is AA. "FA0" gives 255, 170, 0.
        r = (number >> 8) * 17;
        g = ((number >> 4) & 15) * 17;
        b = (number & 15) * 17;
        break;
    case 6:
        a = 255;
        // "90D1D1" gives red 144, green 209 and blue 209, fully opaque.
        r = number >> 16;
        g = (number >> 8) & 255;
        b = number & 255;
        break;
    case 8:
        // Eight digits put alpha first: "80FF0000" is red at alpha 128.
        a = number >> 24;
        r = (number >> 16) & 255;
        g = (number >> 8) & 255;
        b = number & 255;
        break;
    default:
        // These are also parts of 255, so alpha 1 is almost transparent. Empty text has a count of
        // 0 and lands here.
        a = 1;
        r = 1;
        g = 1;
        b = 0;
        break;
    }
    // At most three digits fit three characters, so no component passes 255; the clamp is a guard.
    auto unit = [](quint32 v) { return std::min(1.0, double(v) / 255.0); };
    return QColor::fromRgbF(float(unit(r)), float(unit(g)), float(unit(b)), float(unit(a)));
}

// The hex argument must be a string literal, because QStringLiteral builds it at compile time.
#define ZL_HALPER_COLOR(name, hex)                                  \
    const QColor &SkinHalper::Colors::name()                        \
    {                                                               \
        static const QColor color = colorWithHexStringInit(QStringLiteral(hex)); \
        return color;                                               \
    }

ZL_HALPER_COLOR(ZLBarMainBackgroundColor, "90D1D1")
ZL_HALPER_COLOR(ZLSelectionHighlightColor, "60BDBE")
ZL_HALPER_COLOR(ZLBarSecondaryBackgroundColor, "F8F8F8")
ZL_HALPER_COLOR(ZLBackgroundColor, "F8F8F8")
ZL_HALPER_COLOR(ZLSeparatorColor, "D3D3D3")
ZL_HALPER_COLOR(ZLDisabledColor, "D3D3D3")
ZL_HALPER_COLOR(ZLAlertRedColor, "FF001F")
ZL_HALPER_COLOR(ZLListTextColor, "5D5D5D")
ZL_HALPER_COLOR(ZLLightGray, "EBEBEB")
ZL_HALPER_COLOR(ZLQRBorder, "00FF00")
#undef ZL_HALPER_COLOR

const QFont &SkinHalper::Fonts::ZLListTextFont()
{
    static const QFont font = SkinFonts::systemFontOfSize(17, QFont::Light);
    return font;
}

// The codes used below lie in Unicode's private use area, so the text shows a symbol only in a
// font that defines one there.
#define ZL_HALPER_GLYPH(name, code)                                     \
    const QString &SkinHalper::Fonts::ZLSymbolsFont::name()             \
    {                                                                   \
        static const QString text = glyph(code);                        \
        return text;                                                    \
    }

ZL_HALPER_GLYPH(U_EmptyCircle, 0xE958)
ZL_HALPER_GLYPH(U_CheckMarkFullCircle, 0xE966)
ZL_HALPER_GLYPH(U_EmptySquare, 0xE958)
ZL_HALPER_GLYPH(U_CheckMarkFullSquare, 0xE966)
ZL_HALPER_GLYPH(U_Gallery, 0xE970)
ZL_HALPER_GLYPH(U_Image, 0xE96D)
ZL_HALPER_GLYPH(U_Camera, 0xE96F)
ZL_HALPER_GLYPH(U_Add_Gallery, 0xE976)
ZL_HALPER_GLYPH(U_Add_Camera, 0xE975)
ZL_HALPER_GLYPH(U_Trash, 0xE944)
ZL_HALPER_GLYPH(U_X, 0xE903)
#undef ZL_HALPER_GLYPH
