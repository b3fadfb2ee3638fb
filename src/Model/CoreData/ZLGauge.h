#pragma once

#include "ZLGaugeBase.h"

#include <QColor>
#include <QString>

// The gauge of a gauge column: its scale, values and coloured bands.
class ZLGauge : public ZLGaugeBase
{
public:
    // The colour of a band holding the value (both bounds included), else the skin's
    // selected-cell colour.
    QColor colorForValue(double value) const;

    // The number at the start of a bound's text, read in single precision; 0 when there is none.
    static double boundValue(const QString &text);
};
