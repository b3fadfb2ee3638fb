/*
 * Builds the status strings from runs that share one icon font and take one of three colours, all
 * made on first use and kept. glyphRun() fills in the common fields, and the double check then
 * alters its own copy.
 */
#include "templates/lists/ActionFontImage.h"

#include "Model/ZLFont.h"
#include "Model/ZLFormats.h"
#include "platform/kit/Font.h"

namespace {

const QFont &iconFont()
{
    // Made on first call, not at program start, because a QFont needs the application object; a
    // local static is initialised once even when several threads call.
    static const QFont font = [] {
        QFont f(ZLFont::icoMoonFontName());
        kit::setFontSize(f, 10);
        return f;
    }();
    return font;
}

GlyphRun glyphRun(char16_t glyph, const QColor &color, float superscript)
{
    return {QString(QChar(glyph)), iconFont(), color, superscript, 0};
}

} // namespace

QColor ActionFontImage::red()
{
    static const QColor color = ZLFormats::colorWithHexString(QStringLiteral("#FF675D"));
    return color;
}

QColor ActionFontImage::gray()
{
    static const QColor color = ZLFormats::colorWithHexString(QStringLiteral("#999999"));
    return color;
}

QColor ActionFontImage::green()
{
    static const QColor color = ZLFormats::colorWithHexString(QStringLiteral("#7ADB57"));
    return color;
}

GlyphString ActionFontImage::grayClock()
{
    return {glyphRun(ClockGlyph, gray(), offset - 1)};
}

GlyphString ActionFontImage::grayCheck()
{
    return {glyphRun(CheckGlyph, gray(), offset)};
}

GlyphString ActionFontImage::redTimes()
{
    return {glyphRun(TimesGlyph, red(), offset - 1)};
}

GlyphString ActionFontImage::greenDoubleCheck()
{
    GlyphRun checks = glyphRun(CheckGlyph, green(), offset);
    // Both checks sit in one run so that the negative kern applies between them.
    checks.text += checks.text;
    checks.kern = -4.0f;
    GlyphRun spaces{QStringLiteral("  "), QFont(), QColor(), 0, 0};
    return {checks, spaces};
}
