/*
 * Resolves font names through SkinFonts, registering the package's fonts before the icon font's
 * name is given out.
 */
#include "Model/ZLFont.h"

#include "Model/SkinFonts.h"

QString ZLFont::icoMoonFontName()
{
    SkinFonts::registerFonts();
    return kIcoMoonFontName;
}

std::optional<QFont> ZLFont::fontWithSize(double size) const
{
    if (m_fontName.isNull())
        return SkinFonts::systemFontOfSize(size);
    return SkinFonts::fontWithName(m_fontName, size);
}
