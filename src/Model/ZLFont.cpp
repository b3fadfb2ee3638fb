#include "Model/ZLFont.h"

QString ZLFont::icoMoonFontName()
{
    return QStringLiteral("IcoMoon-Free");
}
