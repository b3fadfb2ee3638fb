/*
 * Resolves a colour text to the drawables of a column, a line or a dot. Nearly everything hinges
 * on legacyIndexForHex: an index from 0 to 5 selects the replacement colour from a parallel array,
 * while -1 means the text is used as its own colour. Each item function then appends its drawables
 * lowest first, since ChartPaletteItem paints them in list order.
 */
#include "templates/charts/small/ChartHelper.h"

#include "Model/ZLFormats.h"

#include <QVariant>

#include <array>

namespace {

// Stored as the server and the palette give them: lower case but for the last legacy colour.
constexpr std::array<const char *, 6> kLegacyColors = {"#21b6db", "#9a1c4f", "#ef8a21", "#b2d235", "#037078", "#0A939D"};
// The three arrays share one index, so their order must stay in step: "#9a1c4f" at index 1 becomes
// "#ff675d" here and "#bbd5dc" in the light set.
constexpr std::array<const char *, 6> kBaseColors = {"#57bddb", "#ff675d", "#ffab48", "#57dbb8", "#7adb57", "#577adb"};
constexpr std::array<const char *, 6> kLightColors = {"#c9e4ec", "#bbd5dc", "#bfd9e1", "#cbe7ef", "#c3dde5", "#c6e1e9"};

constexpr unsigned kTopCorners = ChartDrawable::TopLeft | ChartDrawable::TopRight;

QColor colorOf(const QString &hex)
{
    // A null text is no text at all, which the colour reader answers with the background.
    return ZLFormats::colorFromHexString(hex.isNull() ? QVariant() : QVariant(hex));
}

// The line's and the dot's colour: the base colour of a legacy colour, else the text's own.
QColor lineColorFor(const QString &hex)
{
    const int index = ChartHelper::legacyIndexForHex(hex);
    return index >= 0 ? colorOf(QString::fromLatin1(kBaseColors[size_t(index)])) : colorOf(hex);
}

} // namespace

QString ChartHelper::convertToHexString(int index)
{
    if (index < 0 || index >= int(kLegacyColors.size()))
        index = 3;
    // The stored colours differ in letter case, so legacyIndexForHex relies on this upper-casing
    // to compare with a plain ==.
    return QString::fromLatin1(kLegacyColors[size_t(index)]).toUpper();
}

int ChartHelper::legacyIndexForHex(const QString &hex)
{
    if (hex.isNull())
        return -1;
    // Upper-casing the input as well lets "#0a939d" match the stored "#0A939D" and give 5. An
    // empty text matches nothing and gives -1.
    const QString upper = hex.toUpper();
    for (int i = 0; i < int(kLegacyColors.size()); ++i)
        if (upper == convertToHexString(i))
            return i;
    return -1;
}

QString ChartHelper::fixedHexForOldHex(const QString &hex)
{
    const int index = legacyIndexForHex(hex);
    return index >= 0 ? QString::fromLatin1(kBaseColors[size_t(index)]) : hex;
}

QColor ChartHelper::fixedColorForOldHex(const QString &hex)
{
    const int index = legacyIndexForHex(hex);
    return index >= 0 ? colorOf(QString::fromLatin1(kBaseColors[size_t(index)])) : colorOf(hex);
}

ChartPaletteItem ChartHelper::paletteItemForHex(const QString &hex, bool isSelected)
{
    const int index = legacyIndexForHex(hex);
    QColor fill;
    // "#21b6db" fills with "#57bddb" when selected and "#c9e4ec" when not. A text that is not
    // legacy has the same fill in both states, so only the wash and the outline below show its
    // selection.
    if (index < 0)
        fill = colorOf(hex);
    else
        fill = colorOf(QString::fromLatin1(isSelected ? kBaseColors[size_t(index)] : kLightColors[size_t(index)]));
    ChartPaletteItem item;
    item.drawables.append(ChartDrawable::solid(fill, 0, kTopCorners));
    if (isSelected) {
        // Both ends have one colour, so this counts as a plain fill when painted and does not keep
        // paintRects from drawing columns together. Appended before the stroke, it tints the fill
        // but not the outline.
        QColor wash = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.2f);
        item.drawables.append(ChartDrawable::gradient(wash, wash, QPointF(0, 0.5), QPointF(0.5, 1)));
        item.drawables.append(ChartDrawable::stroke(fill, 1, kTopCorners));
    }
    return item;
}

ChartPaletteItem ChartHelper::paletteLineItemForHex(const QString &hex, bool)
{
    const QColor color = lineColorFor(hex);
    ChartPaletteItem item;
    // paintPolyline reads only the stroke; the solid is what fillColor() answers with.
    item.drawables.append(ChartDrawable::solid(color));
    item.drawables.append(ChartDrawable::stroke(color, 3));
    return item;
}

ChartPaletteItem ChartHelper::paletteLinePointItemForHex(const QString &hex, bool isSelected)
{
    const QColor color = lineColorFor(hex);
    ChartPaletteItem item;
    if (isSelected) {
        // The fill comes first so that the ring lies over it. For a selected dot fillColor() is
        // therefore white, and the series colour is found in the stroke.
        item.drawables.append(ChartDrawable::solid(Qt::white));
        item.drawables.append(ChartDrawable::stroke(color, 3));
    } else {
        item.drawables.append(ChartDrawable::solid(color));
        item.drawables.append(ChartDrawable::stroke(color, 0));
    }
    return item;
}
