#pragma once

#include <QColor>
#include <QString>

// How one report tile looks, filled from the report's appearance record.
struct CellAppearanceModel
{
    QString fontValue;  // the glyph's code point as hexadecimal text ("e92d")
    QString fontName;   // the icon font that holds the glyph
    QString titleValue; // the report's name
    int shapeValue = 1; // 0 circle, 1 rounded rectangle
    QColor backgroundColor = Qt::transparent; // the tile draws its glyph in this colour
    QColor fontColor = Qt::transparent;
    QColor textColor = Qt::transparent;
    QColor contentbackgroundColor = Qt::transparent;
};
