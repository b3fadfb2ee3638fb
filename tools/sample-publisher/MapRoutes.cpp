#include "MapRoutes.h"

#include <httplib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace samplepublisher {

namespace {

constexpr const char *kJsonType = "application/json; charset=utf-8";

// One entry of the place list: where it is, what the geocoder answers, and the words that find
// it. As a real geocoder does, a query finds the entry whose address holds every word of it, and
// an entry of a house, a street or a named building is found only by a query that names it (so
// "Seattle" is the city, not a house in it, and a house number the list lacks finds nothing).
struct Place
{
    QSet<QString> words;     // every word of the entry's name and address
    QStringList identifying; // the words a query must hold: the name, else house and street, else the area, else the city
    double latitude = 0;
    double longitude = 0;
    QString name;
    QJsonObject address;
    QString displayName;
};

// Written forms that stand for one word, as a geocoder's word list has them.
const QHash<QString, QString> &geocoderWordForms()
{
    static const QHash<QString, QString> forms{
        {QStringLiteral("ave"), QStringLiteral("avenue")},      {QStringLiteral("av"), QStringLiteral("avenue")},
        {QStringLiteral("st"), QStringLiteral("street")},       {QStringLiteral("str"), QStringLiteral("street")},
        {QStringLiteral("dr"), QStringLiteral("drive")},        {QStringLiteral("rd"), QStringLiteral("road")},
        {QStringLiteral("blvd"), QStringLiteral("boulevard")},  {QStringLiteral("pl"), QStringLiteral("place")},
        {QStringLiteral("ctr"), QStringLiteral("center")},      {QStringLiteral("centre"), QStringLiteral("center")},
        {QStringLiteral("n"), QStringLiteral("north")},         {QStringLiteral("s"), QStringLiteral("south")},
        {QStringLiteral("e"), QStringLiteral("east")},          {QStringLiteral("w"), QStringLiteral("west")},
        {QStringLiteral("ne"), QStringLiteral("northeast")},    {QStringLiteral("nw"), QStringLiteral("northwest")},
        {QStringLiteral("se"), QStringLiteral("southeast")},    {QStringLiteral("sw"), QStringLiteral("southwest")},
        {QStringLiteral("usa"), QStringLiteral("us")},
    };
    return forms;
}

// The words of a text: letters and digits, lower case, without accents, each in its one form. A
// full stop ends an abbreviation inside its word ("N.E.", "Ave."); other marks part words.
QStringList geocoderWords(const QString &text)
{
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.isLetterOrNumber())
            plain.append(c.toLower());
        else if (!c.isMark() && c != QLatin1Char('.'))
            plain.append(QLatin1Char(' '));
    }
    QStringList words = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word = geocoderWordForms().value(word, word);
    return words;
}

QStringList geocoderWordsOf(const QJsonObject &address, std::initializer_list<const char *> keys)
{
    QStringList words;
    for (const char *key : keys)
        words += geocoderWords(address.value(QLatin1String(key)).toString());
    return words;
}

std::vector<Place> readPlaces(const QString &dataFolder)
{
    std::vector<Place> places;
    QFile file(dataFolder + QStringLiteral("/geocoder.json"));
    if (!file.open(QIODevice::ReadOnly))
        return places;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Places")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        Place place;
        place.latitude = entry.value(QLatin1String("lat")).toDouble();
        place.longitude = entry.value(QLatin1String("lon")).toDouble();
        place.name = entry.value(QLatin1String("name")).toString();
        place.address = entry.value(QLatin1String("address")).toObject();
        place.displayName = entry.value(QLatin1String("display_name")).toString();
        QStringList all = geocoderWords(place.name);
        for (auto it = place.address.constBegin(); it != place.address.constEnd(); ++it) {
            all += geocoderWords(it.value().toString());
            // "US-WA": the state's code stands for the state.
            if (it.key().startsWith(QLatin1String("ISO3166-2")))
                all += geocoderWords(it.value().toString().section(QLatin1Char('-'), 1));
        }
        place.words = QSet<QString>(all.cbegin(), all.cend());
        for (const QStringList &identifying :
             {geocoderWords(place.name), geocoderWordsOf(place.address, {"house_number", "road"}),
              geocoderWordsOf(place.address, {"suburb", "neighbourhood", "quarter"}), geocoderWordsOf(place.address, {"city", "town", "village"})})
            if (!identifying.isEmpty()) {
                place.identifying = identifying;
                break;
            }
        places.push_back(place);
    }
    return places;
}

// The entry `query` names: every word of the query is one of the entry's, and the query holds
// the words that identify the entry; of several, the one the query names most closely.
const Place *geocoderFind(const std::vector<Place> &places, const QString &query)
{
    const QStringList words = geocoderWords(query);
    if (words.isEmpty())
        return nullptr;
    const QSet<QString> asked(words.cbegin(), words.cend());
    const Place *best = nullptr;
    for (const Place &place : places) {
        if (place.identifying.isEmpty() || !place.words.contains(asked))
            continue;
        if (!std::all_of(place.identifying.cbegin(), place.identifying.cend(), [&](const QString &word) { return asked.contains(word); }))
            continue;
        if (!best || place.identifying.size() > best->identifying.size())
            best = &place;
    }
    return best;
}

QJsonObject answerFor(const Place &place)
{
    QJsonObject answer{{QStringLiteral("lat"), QString::number(place.latitude, 'f', 7)},
                       {QStringLiteral("lon"), QString::number(place.longitude, 'f', 7)},
                       {QStringLiteral("display_name"), place.displayName},
                       {QStringLiteral("address"), place.address}};
    if (!place.name.isEmpty())
        answer.insert(QStringLiteral("name"), place.name);
    return answer;
}

// A cheap smooth field over the world: water where it is low.
double terrain(double x, double y)
{
    return std::sin(x * 0.021) * std::cos(y * 0.017) + 0.5 * std::sin((x + y) * 0.047) + 0.25 * std::cos(x * 0.11 - y * 0.07);
}

QByteArray drawTile(int zoom, int x, int y, bool flyover)
{
    QImage image(256, 256, QImage::Format_RGB32);
    const QColor land = flyover ? QColor(0x4b, 0x5e, 0x45) : QColor(0xf2, 0xef, 0xe9);
    const QColor water = flyover ? QColor(0x1f, 0x3a, 0x4d) : QColor(0xaa, 0xd3, 0xdf);
    const double scale = 256.0 * std::ldexp(1.0, 14 - std::min(zoom, 14)) / 256.0;
    // Coarse cells, so that a tile costs little to draw.
    constexpr int cell = 8;
    for (int cy = 0; cy < 256; cy += cell) {
        for (int cx = 0; cx < 256; cx += cell) {
            const double wx = (x * 256.0 + cx) * scale / 64.0;
            const double wy = (y * 256.0 + cy) * scale / 64.0;
            const QColor colour = terrain(wx, wy) < -0.55 ? water : land;
            for (int py = cy; py < cy + cell; ++py) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
                for (int px = cx; px < cx + cell; ++px)
                    line[px] = colour.rgb();
            }
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Streets and highways are laid out over the whole world at this zoom, not per tile, so they
    // run on across a tile's edge into its neighbour: a picture made of several tiles shows no
    // seam where two of them meet.
    const double left = x * 256.0;
    const double top = y * 256.0;
    // Streets: more of them the closer one looks, each a little off its even spacing.
    const int streets = zoom < 8 ? 0 : std::min(8, zoom - 7);
    const int streetWidth = zoom >= 12 ? 4 : 2;
    painter.setPen(QPen(flyover ? QColor(0x6d, 0x74, 0x62) : QColor(0xff, 0xff, 0xff), streetWidth));
    if (streets > 0) {
        const double spacing = 256.0 / (streets + 1);
        const auto streetAt = [spacing](qint64 k) { return k * spacing + double(((k * 7) % 9 + 9) % 9) - 4; };
        for (const bool vertical : {true, false}) {
            const double origin = vertical ? left : top;
            for (qint64 k = qint64(std::floor(origin / spacing)) - 1; k <= qint64(std::ceil((origin + 256) / spacing)) + 1; ++k) {
                const double at = streetAt(k) - origin;
                if (at < -streetWidth || at > 256 + streetWidth)
                    continue;
                painter.drawLine(vertical ? QLineF(at, 0, at, 256) : QLineF(0, at, 256, at));
            }
        }
    }
    if (zoom >= 6) {
        // Parallel highways climbing one in two, every 768 pixels.
        constexpr double period = 768;
        const int highwayWidth = zoom >= 11 ? 6 : 3;
        painter.setPen(QPen(flyover ? QColor(0x8a, 0x7f, 0x5a) : QColor(0xf9, 0xc8, 0x6b), highwayWidth));
        // A highway is y = n * period - x / 2 in world pixels.
        const double nearest = (top + left / 2) / period;
        for (qint64 n = qint64(std::floor(nearest)) - 1; n <= qint64(std::ceil(nearest + 384 / period)) + 1; ++n) {
            const double y0 = n * period - left / 2 - top;
            const double y1 = y0 - 128;
            if (std::max(y0, y1) < -highwayWidth || std::min(y0, y1) > 256 + highwayWidth)
                continue;
            painter.drawLine(QLineF(0, y0, 256, y1));
        }
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct TileStore
{
    QMutex mutex;
    std::unordered_map<std::string, std::string> tiles;
};

} // namespace

void installMapRoutes(httplib::Server &server, const QString &dataFolder)
{
    auto places = std::make_shared<const std::vector<Place>>(readPlaces(dataFolder));
    auto store = std::make_shared<TileStore>();
    const auto tile = [store](const httplib::Request &request, httplib::Response &response, bool flyover) {
        const int zoom = std::stoi(request.matches[1]);
        const int x = std::stoi(request.matches[2]);
        const int y = std::stoi(request.matches[3]);
        const int count = zoom >= 0 && zoom <= 20 ? 1 << zoom : 0;
        if (count == 0 || x < 0 || y < 0 || x >= count || y >= count) {
            response.status = 404;
            return;
        }
        const std::string key = std::to_string(flyover) + '/' + request.matches[1].str() + '/' + request.matches[2].str() + '/'
            + request.matches[3].str();
        std::string body;
        {
            QMutexLocker lock(&store->mutex);
            const auto found = store->tiles.find(key);
            if (found != store->tiles.end())
                body = found->second;
        }
        if (body.empty()) {
            body = drawTile(zoom, x, y, flyover).toStdString();
            QMutexLocker lock(&store->mutex);
            if (store->tiles.size() < 4096)
                store->tiles.emplace(key, body);
        }
        response.set_header("Cache-Control", "max-age=86400");
        response.set_content(body, "image/png");
    };
    server.Get(R"(/tiles/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)", [tile](const httplib::Request &request, httplib::Response &response) {
        tile(request, response, false);
    });
    server.Get(R"(/tiles/flyover/(\d{1,2})/(\d{1,7})/(\d{1,7})\.png)",
               [tile](const httplib::Request &request, httplib::Response &response) { tile(request, response, true); });

    server.Get("/geocoder/search", [places](const httplib::Request &request, httplib::Response &response) {
        QJsonArray found;
        if (const Place *place = geocoderFind(*places, QString::fromStdString(request.get_param_value("q"))))
            found.append(answerFor(*place));
        response.set_content(QJsonDocument(found).toJson(QJsonDocument::Compact).toStdString(), kJsonType);
    });
    server.Get("/geocoder/reverse", [places](const httplib::Request &request, httplib::Response &response) {
        bool latOk = false;
        bool lonOk = false;
        const double latitude = QString::fromStdString(request.get_param_value("lat")).toDouble(&latOk);
        const double longitude = QString::fromStdString(request.get_param_value("lon")).toDouble(&lonOk);
        const Place *nearest = nullptr;
        double best = 25.0; // km
        if (latOk && lonOk) {
            for (const Place &place : *places) {
                const double dLat = (place.latitude - latitude) * 111.32;
                const double dLon = (place.longitude - longitude) * 111.32 * std::cos(latitude * M_PI / 180.0);
                const double distance = std::sqrt(dLat * dLat + dLon * dLon);
                if (distance < best) {
                    best = distance;
                    nearest = &place;
                }
            }
        }
        const QJsonObject body = nearest ? answerFor(*nearest) : QJsonObject{{QStringLiteral("error"), QStringLiteral("Unable to geocode")}};
        response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJsonType);
    });
}

} // namespace samplepublisher
