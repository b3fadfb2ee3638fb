/*
 * Supplies what is shown for a swipe item's kind: title, glyph, glyph font and colours. Glyphs,
 * font name and strip colour are read from the shared SkinManager at each call and nothing is
 * cached here. iconAndTitle picks title and glyph by kind, then gives every kind the same font and
 * colour; panItem pairs a kind with its strip colour. panItemTypeFromRawValue is the checked way
 * from a bare number back to a kind.
 */
#include "ui/KOVPanItemType.h"

#include "platform/kit/Font.h"
#include "ui/KOVPanContainerItem.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

namespace {

QFont symbolFont()
{
    const QString name = SkinManager::defaultManager().fonts().ZLSymbols().fontName();
    if (std::optional<QFont> font = SkinFonts::fontWithName(name, 30))
        return *font;
    // The package's symbol font did not load: the family name still asks for it, at the size.
    QFont font(name);
    kit::setFontSize(font, 30);
    return font;
}

} // namespace

std::optional<KOVPanItemType> panItemTypeFromRawValue(int rawValue)
{
    // The bounds are the first and last enumerators, and the numbering between them has no gaps,
    // so each accepted number names a kind. 14 gives none, which is a real value, while -1 and 15
    // give an empty optional. A kind numbered past 14 needs this bound raised with it.
    if (rawValue < 0 || rawValue > 14)
        return std::nullopt;
    return static_cast<KOVPanItemType>(rawValue);
}

KOVPanItemIconAndTitle iconAndTitle(KOVPanItemType type)
{
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    KOVPanItemIconAndTitle result;
    switch (type) {
    case KOVPanItemType::callLandline:
        result.title = QStringLiteral("Call");
        result.character = symbols.phoneLandlineFull();
        break;
    case KOVPanItemType::callCellular:
        result.title = QStringLiteral("Call");
        result.character = symbols.phoneCellularlineFull();
        break;
    case KOVPanItemType::text:
        result.title = QStringLiteral("Text");
        result.character = symbols.smsFull();
        break;
    case KOVPanItemType::more:
        result.title = QStringLiteral("More");
        result.character = symbols.moreFull();
        break;
    case KOVPanItemType::appleMaps:
        result.title = QStringLiteral("Apple maps");
        result.character = symbols.appleMapsPinFull();
        break;
    case KOVPanItemType::googleMaps:
        result.title = QStringLiteral("Google maps");
        result.character = symbols.googleMapsPinFull();
        break;
    case KOVPanItemType::waze:
        result.title = QStringLiteral("Waze");
        result.character = symbols.wazeFull();
        break;
    case KOVPanItemType::camera:
        result.title = QStringLiteral("Camera");
        result.character = symbols.cameraFull();
        break;
    case KOVPanItemType::photos:
        result.title = QStringLiteral("Photos");
        result.character = symbols.gallery();
        break;
    case KOVPanItemType::folder:
        result.title = QStringLiteral("Folder");
        result.character = symbols.folderFull();
        break;
    case KOVPanItemType::info:
        result.title = QStringLiteral("Info");
        result.character = symbols.info();
        break;
    // These kinds keep the default empty title and glyph but still receive the font and colour
    // below. Listing them instead of using a default label lets the compiler warn when a new kind
    // is not handled.
    case KOVPanItemType::reserved3:
    case KOVPanItemType::reserved4:
    case KOVPanItemType::reserved9:
    case KOVPanItemType::none:
        break;
    }
    result.charFont = symbolFont();
    result.color = QColor(Qt::white);
    return result;
}

QColor itemColor(KOVPanItemType)
{
    return SkinManager::defaultManager().colors().employeeSwipeActionBackgroundColor();
}

KOVPanContainerItem panItem(KOVPanItemType type)
{
    return KOVPanContainerItem(itemColor(type), type);
}
