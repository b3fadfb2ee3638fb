#pragma once

#include "templates/lists/StatusGlyphLabel.h"

#include <QColor>

// The write-back status glyphs of the action row, in the icon font at 10 points: a sent
// write-back is the gray clock, a waiting one the gray single check, a successful one two green
// checks drawn closer together, a failed one the red cross. Each read builds a new string; the
// fonts and colours are made once. Any thread.
class ActionFontImage
{
public:
    static QColor red();
    static QColor gray();
    static QColor green();
    // The superscript of the check marks; the clock and the cross sit one step lower.
    static constexpr float offset = -4.0f;

    static GlyphString grayClock();
    static GlyphString grayCheck();
    static GlyphString greenDoubleCheck();
    static GlyphString redTimes();

    // The icon font's clock outline, check mark and cross.
    static constexpr char16_t ClockGlyph = 0xE94E;
    static constexpr char16_t CheckGlyph = 0xEA10;
    static constexpr char16_t TimesGlyph = 0xEA0F;
};
