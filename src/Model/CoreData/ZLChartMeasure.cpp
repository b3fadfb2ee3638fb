/*
 * Turns a series' stored hex text into a colour, with a grey fallback.
 */
#include "Model/CoreData/ZLChartMeasure.h"

#include "Model/ZLFormats.h"

QColor ZLChartMeasure::color() const
{
    const QString hex = hexColor();
    if (hex.isNull() || hex.size() < 6)
        return QColor(Qt::gray);
    return ZLFormats::colorFromHexString(hex);
}
