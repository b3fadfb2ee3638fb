/*
 * Reads a colour choice from fixed columns C1 to C4 of the row, with a fresh lookup on each call.
 */
#include "Model/CoreData/ZLDIRowColor.h"

#include "Model/ZLFormats.h"

QString ZLDIRowColor::itemID() const { return fixedColumnValue(QStringLiteral("C1")); }
QString ZLDIRowColor::itemName() const { return fixedColumnValue(QStringLiteral("C2")); }
bool ZLDIRowColor::isDefault() const { return fixedColumnValue(QStringLiteral("C3")) == QLatin1String("1"); }

QColor ZLDIRowColor::color() const
{
    const QString hex = fixedColumnValue(QStringLiteral("C4"));
    // Without a single C4 cell the hex text is null, and QColor's default is invalid.
    if (hex.isNull())
        return {};
    return ZLFormats::colorFromHexString(hex);
}
