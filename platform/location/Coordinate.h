#pragma once

#include <QString>

#include <optional>

namespace platform::location {

// A position in degrees, latitude first.
struct Coordinate
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const Coordinate &, const Coordinate &) = default;
};

// Both parts finite, |latitude| <= 90 and |longitude| <= 180.
bool isValidCoordinate(double latitude, double longitude);

// How a text of latitude and longitude separated by a comma is read.
enum class ExtraParts { Refused, Ignored };

// The position in "LAT,LON" (spaces allowed around each part). Each part must be a whole
// number text and the pair a valid coordinate; a text that reads otherwise ("abc,def",
// "200,10", "nan,inf", "1e400,0") is no position rather than a place at 0,0. With
// ExtraParts::Ignored a third part and later ones are not looked at.
std::optional<Coordinate> coordinateFromText(const QString &text, ExtraParts extra = ExtraParts::Refused);

// "%f,%f" with six decimals and a decimal point, whatever the locale.
QString coordinateText(const Coordinate &coordinate);

// The distance in metres along the Earth's surface (a sphere of radius 6371 km).
double distanceInMeters(const Coordinate &a, const Coordinate &b);

} // namespace platform::location
