#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The colour initializer the pickers' fixed table is made with: spaces removed, the ends trimmed
// of everything that is not a letter, mark or number, the rest read as a scanner reads a
// hexadecimal number, and the layout chosen by the count of characters a person sees (3, 6 or
// 8; anything else gives the nearly invisible red 1, green 1, blue 0, alpha 1). Never fails.
QColor colorWithHexStringInit(const QString &hexString);

// The pickers' own look, outside the configurable skin: fixed colours, one text font, the symbol
// font with the code points of its glyphs and the icon font's name. Each constant is made once.
struct SkinHalper
{
    struct Colors
    {
        static const QColor &ZLBarMainBackgroundColor();
        static const QColor &ZLSelectionHighlightColor();
        static const QColor &ZLBarSecondaryBackgroundColor();
        static const QColor &ZLBackgroundColor();
        static const QColor &ZLSeparatorColor();
        static const QColor &ZLDisabledColor();
        static const QColor &ZLAlertRedColor();
        static const QColor &ZLListTextColor();
        static const QColor &ZLLightGray();
        static const QColor &ZLQRBorder();
    };

    struct Fonts
    {
        static const QFont &ZLListTextFont();

        struct ZLSymbolsFont
        {
            static inline const QString ZLSymbolsFontName = QStringLiteral("ZLSymbols_New");
            static const QString &U_EmptyCircle();
            static const QString &U_CheckMarkFullCircle();
            static const QString &U_EmptySquare();
            static const QString &U_CheckMarkFullSquare();
            static const QString &U_Gallery();
            static const QString &U_Image();
            static const QString &U_Camera();
            static const QString &U_Add_Gallery();
            static const QString &U_Add_Camera();
            static const QString &U_Trash();
            static const QString &U_X();
        };

        struct IcoMoonFont
        {
            static inline const QString IcoMoonFontName = QStringLiteral("IcoMoon-Free");
        };
    };
};
