/*
 * Reads and writes positions in degrees, checks their range and measures the distance between two
 * of them. Reading splits a text at its commas, turns the first two parts into numbers and passes
 * the pair on only when it lies in the valid range, so a caller gets a usable position or none.
 * Nothing here keeps state.
 */
#include "platform/location/Coordinate.h"

#include <QStringList>

#include <cmath>

namespace platform::location {

bool isValidCoordinate(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
}

namespace {

std::optional<double> numberPart(const QString &part)
{
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Coordinate> coordinateFromText(const QString &text, ExtraParts extra)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || (parts.size() > 2 && extra == ExtraParts::Refused))
        return std::nullopt;
    const std::optional<double> latitude = numberPart(parts.at(0));
    const std::optional<double> longitude = numberPart(parts.at(1));
    if (!latitude || !longitude || !isValidCoordinate(*latitude, *longitude))
        return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

QString coordinateText(const Coordinate &coordinate)
{
    return QString::number(coordinate.latitude, 'f', 6) + QLatin1Char(',') + QString::number(coordinate.longitude, 'f', 6);
}

double distanceInMeters(const Coordinate &a, const Coordinate &b)
{
    constexpr double radius = 6371000.0;
    constexpr double toRadians = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * toRadians;
    const double dLon = (b.longitude - a.longitude) * toRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.latitude * toRadians) * std::cos(b.latitude * toRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h just past 1 for opposite points, where asin would give NaN. One degree
    // of latitude comes to about 111195 m.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace platform::location
