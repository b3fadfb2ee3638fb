/*
 * Sizes fonts in whole screen points by setting their pixel size, reads either kind of size back
 * in that unit, and sets a widget's own font only when it would change.
 */
#include "platform/kit/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Points of type in an inch, and the resolution a screen without one is taken at.
constexpr qreal TypePointsPerInch = 72;
constexpr qreal StandardDotsPerInch = 96;

qreal logicalDotsPerInch()
{
    // Null while no screen is connected; the standard resolution then stands in.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : StandardDotsPerInch;
}

} // namespace

void setFontSize(QFont &font, qreal points)
{
    font.setPixelSize(std::max(1, int(std::lround(points))));
}

QFont fontWithSize(QFont font, qreal points)
{
    setFontSize(font, points);
    return font;
}

qreal fontSize(const QFont &font)
{
    // pixelSize() is -1 for a font sized in points of type: 12 of them at 96 DPI count as 12 * 96
    // / 72 = 16.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDotsPerInch() / TypePointsPerInch;
}

QFont bodyFont()
{
    return fontWithSize(QFontDatabase::systemFont(QFontDatabase::GeneralFont), BodyFontSize);
}

void setOwnFont(QWidget *widget, const QFont &font)
{
    if (!widget)
        return;
    // operator== on fonts leaves out the resolve mask, which says what children may inherit, so it
    // is compared too.
    const QFont &held = widget->font();
    if (widget->testAttribute(Qt::WA_SetFont) && held == font && held.resolveMask() == font.resolveMask())
        return;
    widget->setFont(font);
}

} // namespace kit
