#pragma once

#include "templates/charts/small/ChartPaletteItem.h"

#include <QColor>
#include <QString>

// Turns a series colour text ("#" and six hex digits) into what a chart paints for columns,
// lines and their dots, selected and not, and maps the six colours of the earlier server
// palette (the legacy colours) to the current base colours. Class-level only; every call builds
// a new item.
class ChartHelper
{
public:
    ChartHelper() = delete;

    // The legacy colour at the index in upper case; any index outside 0 to 5 gives index 3's.
    static QString convertToHexString(int index);
    // The index 0 to 5 of a legacy colour (hex digits in any case, "#" required), or -1.
    static int legacyIndexForHex(const QString &hex);
    // The base colour of a legacy colour; any other text as it is.
    static QString fixedHexForOldHex(const QString &hex);
    // The colour of fixedHexForOldHex; a null text gives the skin's container background.
    static QColor fixedColorForOldHex(const QString &hex);

    // A column: selected, a fill with its two top corners rounded, a light wash and an outline;
    // not selected, the fill alone (the light variant for a legacy colour).
    static ChartPaletteItem paletteItemForHex(const QString &hex, bool isSelected);
    // A line: its colour and a 3-point stroke; the flag changes nothing.
    static ChartPaletteItem paletteLineItemForHex(const QString &hex, bool isSelected);
    // A dot of a line: plain in the colour, or white in a 3-point ring of the colour when selected.
    static ChartPaletteItem paletteLinePointItemForHex(const QString &hex, bool isSelected);
};
