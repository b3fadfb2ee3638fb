#pragma once

#include <QColor>

namespace kit {

// WCAG 2 relative luminance of an sRGB colour: 0 for black, 1 for white.
double relativeLuminance(const QColor &color);

// The contrast of two colours as the ratio of their relative luminances, from 1 (the same) to 21
// (black on white), whichever is lighter. Text reads at the AA level from 4.5 on.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace kit
