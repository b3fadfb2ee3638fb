#pragma once

// Helpers shared by the files that implement ZLFormats.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace zlformats {

// The value of one hex digit ("0"-"9", "a"-"f", "A"-"F"); -1 for any other character.
int hexDigitValue(QChar c);

// A hex number from the start of the text: leading white space and a "0x" are passed over,
// reading stops at the first other character, an overflow gives the largest value and a text
// without digits gives 0.
quint32 scanHexInt(const QString &text);

// The image drawn into a transparent context of its size and scale, then its rect filled with
// the colour in the given composition; a null image when either argument is missing.
QImage recoloured(const QImage &image, const QColor &color, QPainter::CompositionMode mode);

} // namespace zlformats
