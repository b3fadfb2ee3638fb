/*
 * Turns a number into a band's colour by reading each band's bounds from text and testing the
 * number against them.
 */
#include "Model/CoreData/ZLGauge.h"

#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QRegularExpression>

using platform::store::Ref;

double ZLGauge::boundValue(const QString &text)
{
    // Only the start of the text has to be a number: "12.5 km" gives 12.5, "km 12" gives 0.
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch())
        return 0.0;
    // Bounds are single-precision numbers: 0.1 as a bound is a little more than 0.1.
    return double(match.captured(0).trimmed().toFloat());
}

QColor ZLGauge::colorForValue(double value) const
{
    // The first band that fits wins: with bands 0 to 50 and 50 to 100, the value 50 takes
    // whichever ranges() gives first.
    for (const Ref<ZLGaugeRange> &range : ranges()) {
        const Ref<ZLGaugeValue> start = range->startValue();
        const Ref<ZLGaugeValue> end = range->endValue();
        const double low = boundValue(start ? start->value() : QString());
        const double high = boundValue(end ? end->value() : QString());
        if (value <= high && value >= low)
            return range->color();
    }
    return SkinManager::defaultManager().colors().cellSelectedColor();
}
