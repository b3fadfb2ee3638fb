#pragma once

#include <QString>

namespace httplib {
class Server;
}

namespace samplepublisher {

// Stands in for a map tile server and a Nominatim geocoder, so the app's maps work without the
// network: GET /tiles/{z}/{x}/{y}.png and /tiles/flyover/{z}/{x}/{y}.png draw deterministic
// tiles, and GET /geocoder/search (q) and /geocoder/reverse (lat, lon) answer from the places of
// geocoder.json in the data folder (the nearest one within 25 km for a position). Neither needs
// a token, as outside services do not.
void installMapRoutes(httplib::Server &server, const QString &dataFolder);

} // namespace samplepublisher
