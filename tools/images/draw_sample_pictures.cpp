// Draws the sample publisher's six tile pictures, served at "/beta/SampleImages/r1.png" to
// "r6.png": a sun, a tree, a house, a car, a sailing boat and mountains, each on a clear ground
// so the tile's colour shows around it; and the site photos of the "Site cards" report, served
// at "/images/sites/<site>.png": a building of the site's kind under a sky. Run by hand when they change; the publisher serves the
// committed PNGs:
//
//     cmake --build build --target zenlark-draw-sample-pictures
//     QT_QPA_PLATFORM=offscreen build/tools/images/zenlark-draw-sample-pictures samples/publisher/images
//
// The drawing is deterministic: the same program gives the same pixels.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Width and height in pixels of both the tile pictures and the site photos. The drawings use
// fractions of it, so a new value rescales them whole.
constexpr int kSide = 240;

// Runs one drawing on a fresh canvas. Each drawing starts with antialiasing on and no pen, so its
// shapes get no outline unless it sets a pen itself.
QImage picture(const std::function<void(QPainter &, qreal)> &draw)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the ground around the drawing
    // would be garbage instead of clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    draw(p, kSide);
    return image;
}

void sun(QPainter &p, qreal s)
{
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.22, s * 0.22);
    // The pen is set only after the disc is painted, which keeps the disc free of an outline.
    p.setPen(QPen(QColor(0xFF, 0xA0, 0x00), s * 0.04, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart. Each runs from 72 to 100.8 pixels from the centre; the
        // round cap adds 4.8, so the tips end at 105.6, inside the 120 available.
        const qreal angle = i * M_PI / 6;
        p.drawLine(QPointF(s / 2 + std::cos(angle) * s * 0.3, s / 2 + std::sin(angle) * s * 0.3),
                   QPointF(s / 2 + std::cos(angle) * s * 0.42, s / 2 + std::sin(angle) * s * 0.42));
    }
}

void tree(QPainter &p, qreal s)
{
    p.setBrush(QColor(0x79, 0x55, 0x48));
    p.drawRect(QRectF(s * 0.45, s * 0.6, s * 0.1, s * 0.3));
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    // Painted after the trunk: the crown reaches down to 0.64 and hides the trunk's top, which
    // starts at 0.6.
    p.drawEllipse(QPointF(s * 0.5, s * 0.38), s * 0.26, s * 0.26);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    p.drawEllipse(QPointF(s * 0.4, s * 0.45), s * 0.14, s * 0.14);
}

void house(QPainter &p, qreal s)
{
    p.setBrush(QColor(0xEF, 0xEB, 0xE9));
    p.drawRect(QRectF(s * 0.22, s * 0.45, s * 0.56, s * 0.4));
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    // The eaves at 0.47 lie just below the wall top at 0.45, so no gap shows between roof and
    // walls.
    p.drawPolygon(QPolygonF({QPointF(s * 0.14, s * 0.47), QPointF(s * 0.5, s * 0.15), QPointF(s * 0.86, s * 0.47)}));
    p.setBrush(QColor(0x6D, 0x4C, 0x41));
    p.drawRect(QRectF(s * 0.44, s * 0.62, s * 0.12, s * 0.23));
    p.setBrush(QColor(0x64, 0xB5, 0xF6));
    p.drawRect(QRectF(s * 0.28, s * 0.54, s * 0.1, s * 0.1));
    p.drawRect(QRectF(s * 0.62, s * 0.54, s * 0.1, s * 0.1));
}

void car(QPainter &p, qreal s)
{
    p.setBrush(QColor(0x15, 0x65, 0xC0));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.48, s * 0.8, s * 0.2), s * 0.05, s * 0.05);
    // The cabin's lower edge at 0.54 overlaps the body's top at 0.48, so its rounded bottom
    // corners vanish into the same blue.
    p.drawRoundedRect(QRectF(s * 0.26, s * 0.32, s * 0.44, s * 0.22), s * 0.06, s * 0.06);
    p.setBrush(QColor(0xBB, 0xDE, 0xFB));
    p.drawRect(QRectF(s * 0.31, s * 0.36, s * 0.15, s * 0.12));
    p.drawRect(QRectF(s * 0.5, s * 0.36, s * 0.15, s * 0.12));
    p.setBrush(QColor(0x21, 0x21, 0x21));
    p.drawEllipse(QPointF(s * 0.3, s * 0.7), s * 0.08, s * 0.08);
    p.drawEllipse(QPointF(s * 0.7, s * 0.7), s * 0.08, s * 0.08);
}

void boat(QPainter &p, qreal s)
{
    p.setBrush(QColor(0x03, 0x9B, 0xE5));
    p.drawRect(QRectF(0, s * 0.8, s, s * 0.2));
    p.setBrush(QColor(0x5D, 0x40, 0x37));
    // The hull's flat bottom at 0.8 is exactly the water's surface; move one with the other.
    p.drawPolygon(QPolygonF({QPointF(s * 0.16, s * 0.66), QPointF(s * 0.84, s * 0.66), QPointF(s * 0.72, s * 0.8), QPointF(s * 0.28, s * 0.8)}));
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.6), QPointF(s * 0.2, s * 0.6)}));
    p.setBrush(QColor(0xFF, 0x70, 0x43));
    p.drawPolygon(QPolygonF({QPointF(s * 0.54, s * 0.2), QPointF(s * 0.54, s * 0.6), QPointF(s * 0.78, s * 0.6)}));
}

void mountains(QPainter &p, qreal s)
{
    p.setBrush(QColor(0x60, 0x7D, 0x8B));
    p.drawPolygon(QPolygonF({QPointF(s * 0.05, s * 0.85), QPointF(s * 0.38, s * 0.25), QPointF(s * 0.7, s * 0.85)}));
    p.setBrush(QColor(0x45, 0x5A, 0x64));
    p.drawPolygon(QPolygonF({QPointF(s * 0.35, s * 0.85), QPointF(s * 0.66, s * 0.38), QPointF(s * 0.95, s * 0.85)}));
    p.setBrush(Qt::white);
    // The snow cap shares the first mountain's peak. At its base, 0.39, the mountain spans about
    // 0.303 to 0.455 and the cap 0.30 to 0.46, so no rock shows beside it.
    p.drawPolygon(QPolygonF({QPointF(s * 0.3, s * 0.39), QPointF(s * 0.38, s * 0.25), QPointF(s * 0.46, s * 0.39)}));
}

} // namespace

// A site photo: sky, ground and a building of the kind (depot, plant, office, yard, warehouse,
// cold store) in the site's colour.
QImage sitePhoto(const QString &kind, const QColor &colour)
{
    // No transparent fill is needed here: the sky covers rows 0 to 168 and the ground 168 to 240,
    // painting the whole canvas.
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal s = kSide;
    QLinearGradient sky(0, 0, 0, s * 0.7);
    sky.setColorAt(0, QColor(0x8E, 0xC5, 0xFC));
    sky.setColorAt(1, QColor(0xE3, 0xF2, 0xFD));
    p.fillRect(QRectF(0, 0, s, s * 0.7), sky);
    p.fillRect(QRectF(0, s * 0.7, s, s * 0.3), QColor(0x9E, 0x9E, 0x8E));
    p.setBrush(colour);
    // Every kind's building ends at 0.7, the line where the ground begins; for the plant that is
    // 0.4 + 0.3 for the hall and 0.2 + 0.5 for the chimney.
    if (kind == QLatin1String("plant")) {
        p.drawRect(QRectF(s * 0.15, s * 0.4, s * 0.5, s * 0.3));
        p.drawRect(QRectF(s * 0.7, s * 0.2, s * 0.08, s * 0.5));
        // Partly transparent white, so the sky shows through the smoke.
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(QPointF(s * 0.76, s * 0.14), s * 0.06, s * 0.04);
        p.drawEllipse(QPointF(s * 0.84, s * 0.08), s * 0.05, s * 0.03);
    } else if (kind == QLatin1String("office")) {
        p.drawRect(QRectF(s * 0.3, s * 0.15, s * 0.4, s * 0.55));
        p.setBrush(QColor(255, 255, 255, 200));
        // The window grid ends at 0.34 + 2 * 0.12 + 0.08 = 0.66 across and 0.19 + 4 * 0.1 + 0.06 =
        // 0.65 down, inside the block's 0.7 on both axes.
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(s * (0.34 + column * 0.12), s * (0.19 + row * 0.1), s * 0.08, s * 0.06));
    } else if (kind == QLatin1String("yard")) {
        for (int i = 0; i < 3; ++i) {
            // The middle box is lighter, so neighbours stay distinct.
            p.setBrush(i % 2 ? colour.lighter(130) : colour);
            p.drawRect(QRectF(s * (0.1 + i * 0.27), s * 0.52, s * 0.24, s * 0.18));
        }
        p.setBrush(colour.darker(130));
        // The upper box stands on the lower row, 0.34 + 0.18 = 0.52, and straddles the gap between
        // the first two boxes.
        p.drawRect(QRectF(s * 0.23, s * 0.34, s * 0.24, s * 0.18));
    } else if (kind == QLatin1String("warehouse")) {
        QPainterPath roof;
        roof.moveTo(s * 0.1, s * 0.4);
        roof.lineTo(s * 0.5, s * 0.22);
        roof.lineTo(s * 0.9, s * 0.4);
        roof.closeSubpath();
        p.drawPath(roof);
        // The walls start at the roof's base line and share its width, 0.1 to 0.9.
        p.drawRect(QRectF(s * 0.1, s * 0.4, s * 0.8, s * 0.3));
        p.setBrush(QColor(0x42, 0x42, 0x42));
        p.drawRect(QRectF(s * 0.4, s * 0.5, s * 0.2, s * 0.2));
    } else {
        // A depot with its loading bays; a cold store in pale walls.
        const bool cold = kind == QLatin1String("cold store");
        // Any kind not matched above is drawn as a depot. For a cold store the site's colour moves
        // from the walls to the doors, which tells it from a depot of the same colour, as with the
        // two harbour sites.
        p.setBrush(cold ? QColor(0xEC, 0xEF, 0xF1) : colour);
        p.drawRect(QRectF(s * 0.1, s * 0.35, s * 0.8, s * 0.35));
        p.setBrush(cold ? colour : colour.darker(150));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(s * (0.18 + i * 0.24), s * 0.48, s * 0.16, s * 0.22));
    }
    return image;
}

int main(int argc, char *argv[])
{
    // Constructed before the argument count is checked, because Qt removes the options it
    // recognises, such as -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The order fixes the file names: the sun becomes r1.png and the mountains r6.png. The loop's
    // bound of 6 has to match this list.
    const std::function<void(QPainter &, qreal)> drawings[] = {sun, tree, house, car, boat, mountains};
    for (int i = 0; i < 6; ++i) {
        const QString path = out.filePath(QStringLiteral("r%1.png").arg(i + 1));
        // Saving creates no folders, so the output folder must exist beforehand. The first failure
        // ends the run with 1, leaving the pictures already written in place.
        if (!picture(drawings[i]).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const struct
    {
        // The base name of the PNG, without folder or extension.
        const char *file;
        // Must match a string sitePhoto compares with, letter for letter; a misspelt kind gives a
        // depot, not an error.
        const char *kind;
        QColor colour;
    } sites[] = {{"harbour-depot", "depot", QColor(0x15, 0x65, 0xC0)},     {"north-plant", "plant", QColor(0x6A, 0x1B, 0x9A)},
                 {"city-office", "office", QColor(0x2E, 0x7D, 0x32)},      {"south-yard", "yard", QColor(0x79, 0x55, 0x48)},
                 {"east-warehouse", "warehouse", QColor(0xEF, 0x6C, 0x00)}, {"harbour-cold-store", "cold store", QColor(0x15, 0x65, 0xC0)}};
    // Succeeds also when the folder already exists, so the program can be run again over its
    // earlier output.
    if (!QDir().mkpath(out.filePath(QStringLiteral("sites"))))
        return 1;
    for (const auto &site : sites) {
        const QString path = out.filePath(QStringLiteral("sites/%1.png").arg(QLatin1String(site.file)));
        if (!sitePhoto(QLatin1String(site.kind), site.colour).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
