/*
 * Converts between metres, degrees and the zoom 0 world map, on which x grows eastward from
 * longitude -180 and y southward.
 */
#include "platform/maps/MapTypes.h"

#include <algorithm>
#include <cmath>

namespace platform::maps {

namespace {
constexpr double MetersPerDegreeLatitude = 111320.0;
}

Region regionWithDistance(const Coordinate &center, double latitudinalMeters, double longitudinalMeters)
{
    // Degrees of longitude narrow with the cosine: at latitude 60 the same metres take twice as
    // many. The floor keeps the division finite at the poles.
    const double cosine = std::max(0.01, std::cos(center.latitude * M_PI / 180.0));
    return {center, {latitudinalMeters / MetersPerDegreeLatitude, longitudinalMeters / (MetersPerDegreeLatitude * cosine)}};
}

QPointF worldPoint(const Coordinate &coordinate)
{
    // Tangent and 1 / cosine run away towards 90 degrees, hence the clamp. Latitude 0, longitude 0
    // lands on (128, 128).
    const double latitude = std::clamp(coordinate.latitude, -MaximumLatitude, MaximumLatitude) * M_PI / 180.0;
    const double x = (coordinate.longitude + 180.0) / 360.0 * TileSize;
    const double y = (1.0 - std::log(std::tan(latitude) + 1.0 / std::cos(latitude)) / M_PI) / 2.0 * TileSize;
    return {x, y};
}

Coordinate coordinateOfWorldPoint(const QPointF &point)
{
    const double longitude = point.x() / TileSize * 360.0 - 180.0;
    // Undoes the projection: y = 128 gives n = 0, the equator, and the halved difference of
    // exponentials below is sinh(n).
    const double n = M_PI - 2.0 * M_PI * point.y() / TileSize;
    const double latitude = 180.0 / M_PI * std::atan(0.5 * (std::exp(n) - std::exp(-n)));
    return {std::clamp(latitude, -MaximumLatitude, MaximumLatitude), longitude};
}

Annotation::~Annotation() = default;

AnnotationView::AnnotationView(AnnotationRef annotation, QString reuseIdentifier)
    : m_annotation(std::move(annotation)), m_reuseIdentifier(std::move(reuseIdentifier))
{
}

AnnotationView::~AnnotationView() = default;

} // namespace platform::maps
