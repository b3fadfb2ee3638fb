#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

struct KOVPanContainerItem;

// The kind of a swipe-panel item. The value is also the code a list row hands on when the item
// is tapped, so the numbering is fixed.
enum class KOVPanItemType : int {
    callLandline = 0,
    callCellular = 1,
    text = 2,
    reserved3 = 3,
    reserved4 = 4,
    more = 5,
    appleMaps = 6,
    googleMaps = 7,
    waze = 8,
    reserved9 = 9,
    camera = 10,
    photos = 11,
    folder = 12,
    info = 13,
    none = 14,
};

// Nothing for a value outside 0 to 14.
std::optional<KOVPanItemType> panItemTypeFromRawValue(int rawValue);

// What an item of the kind shows: its title, its glyph, the glyph's font and their colour.
struct KOVPanItemIconAndTitle
{
    QString title;
    QString character;
    QFont charFont;
    QColor color;
};

KOVPanItemIconAndTitle iconAndTitle(KOVPanItemType type);
// The skin's swipe-action colour, the same for every kind.
QColor itemColor(KOVPanItemType type);
KOVPanContainerItem panItem(KOVPanItemType type);
