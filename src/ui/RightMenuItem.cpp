/*
 * Gives each built-in menu entry its fixed name and a glyph looked up in the current skin on every
 * call. The overrides do not read the texts stored in the base class, so setItemName and
 * setItemGlyph do not change what these kinds answer.
 */
#include "ui/RightMenuItem.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

namespace {

// Read anew at each call: the skin may change under a menu.
const ZLSymbolsFont &symbols()
{
    return SkinManager::defaultManager().fonts().ZLSymbols();
}

} // namespace

QString HomeMenuItem::itemName() const { return QStringLiteral("Home"); }
QString HomeMenuItem::itemGlyph() const { return symbols().home(); }
QString RefreshMenuItem::itemName() const { return QStringLiteral("Refresh"); }
QString RefreshMenuItem::itemGlyph() const { return symbols().refresh(); }
// The text differs from the class name here, as it does for the activity entry, so code matching
// on the name has to compare with "Raw data".
QString GridViewMenuItem::itemName() const { return QStringLiteral("Raw data"); }
QString GridViewMenuItem::itemGlyph() const { return symbols().list(); }
QString ActivityLogMenuItem::itemName() const { return QStringLiteral("Activity center"); }
QString ActivityLogMenuItem::itemGlyph() const { return symbols().bulb(); }
QString EditParametersMenuItem::itemName() const { return QStringLiteral("Edit Parameters"); }
QString EditParametersMenuItem::itemGlyph() const { return symbols().circleArrowRight(); }
QString DescriptionMenuItem::itemName() const { return QStringLiteral("Description"); }
QString DescriptionMenuItem::itemGlyph() const { return symbols().info(); }
QString ExportMenuItem::itemName() const { return QStringLiteral("Export"); }
QString ExportMenuItem::itemGlyph() const { return symbols().share(); }
