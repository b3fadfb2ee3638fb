#pragma once

#include <QFont>

class QWidget;

namespace kit {

// Text sizes in the unit everything else on screen is laid out in: the screen point, one
// device-independent pixel. The skin's sizes and the screens' own are in these points; Qt's
// point sizes are points of type (1/72 inch), which a 96 DPI screen draws 4/3 as large, so a
// 17-point label would stand taller than the 44-point row laid out around it.
//
// Fonts are sized in whole points (a pixel size); a size below one point gives one point.
void setFontSize(QFont &font, qreal points);
QFont fontWithSize(QFont font, qreal points);
// A font's size in screen points, whichever way it was given (a size in points of type counts
// at the screen's logical resolution).
qreal fontSize(const QFont &font);

// The platform's body text: the system font at 17 points, what a label shows that was given no
// font of its own.
constexpr qreal BodyFontSize = 17;
QFont bodyFont();

// Gives the widget `font` as its own, unless it holds just that one already: setting a font
// again walks the widget and its children anew.
void setOwnFont(QWidget *widget, const QFont &font);

} // namespace kit
