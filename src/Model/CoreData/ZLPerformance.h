#pragma once

#include "ZLPerformanceBase.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One timed event of the client (a server call, a parse of a reply, a screen build), kept until
// it has been uploaded.
class ZLPerformance : public ZLPerformanceBase
{
public:
    // The upload record: 18 entries, missing texts replaced by their defaults.
    QVariantMap jsonDescription() const;

    // The quality, when one was set: 0 offline, 1 bad, 2 medium, 3 good.
    std::optional<int> storedQuality() const;

    // "/Date(<seconds>000<offset>)/": the seconds since 1970 rounded to a whole number, "000"
    // to make milliseconds, and the device's offset at that date as "+0200".
    static QString uploadDateText(const QDateTime &date);
    // Quality of an online event of `sizeKB` kilobytes moving at `rateKBs`; none when no rule
    // applies (a size of exactly 75, a rate on a bound of the last rule of its size).
    static std::optional<int> qualityForSize(float sizeKB, float rateKBs);
    // The suffix a server status adds to the event name; empty for other codes.
    static QString statusSuffix(qint64 status);
};
