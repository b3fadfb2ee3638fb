#pragma once

// How far apart two premultiplied or plain pixels are, for tests that compare drawings.

#include <QRgb>

#include <algorithm>
#include <cstdlib>

namespace tests {

// The largest difference of any channel of two pixels, alpha included.
inline int channelDifference(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                     std::abs(qAlpha(p) - qAlpha(q))});
}

} // namespace tests
