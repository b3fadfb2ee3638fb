// Draws the sample photo library (samples/photo-library/): a dozen site photos as JPEG files
// with the Exif date they were "taken" and the camera's make and model, so the image pickers and
// the upload of picked photos have something real-looking to show. Run by hand:
//   cmake --build build --target zenlark-draw-site-photos
//   QT_QPA_PLATFORM=offscreen build/tools/images/zenlark-draw-site-photos samples/photo-library

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <exiv2/exiv2.hpp>

#include <cstdio>

namespace {

// One row of the table below. The drawing code reads hue, buildings and dusk, while file, taken
// and model end up in the saved file and its Exif tags.
struct Site
{
    const char *file;
    // Colons separate the date parts too, as Exif requires. The text is stored as it stands in
    // three tags, so a malformed value would go straight into the photo.
    const char *taken; // Exif form
    const char *model;
    // HSV hue of the sky. Daylight rows also use hue - 10 at the horizon, so they need at least 10
    // to stay in range; dusk rows use it for the band at 70% of the way down.
    int hue;
    // Each building starts 360 pixels after the last, so a third begins at x 780 to 839 and may
    // run past the right edge, while a fourth would have almost no room.
    int buildings;
    bool dusk;
};

// Position matters as well as content: the index seeds the random numbers and picks the scaffolded
// scenes. Inserting a row in the middle therefore changes every picture after it.
const Site kSites[] = {
    {"site-01-north-gate.jpg", "2026:03:02 08:14:09", "Zenlark FieldCam 2", 205, 2, false},
    {"site-02-loading-dock.jpg", "2026:03:02 08:31:44", "Zenlark FieldCam 2", 200, 1, false},
    {"site-03-warehouse-roof.jpg", "2026:03:05 11:02:17", "Zenlark FieldCam 2", 195, 3, false},
    {"site-04-scaffolding.jpg", "2026:03:09 14:45:51", "Zenlark FieldCam 2", 210, 2, false},
    {"site-05-parking-lot.jpg", "2026:03:12 09:20:03", "Pixel Survey 7", 190, 1, false},
    {"site-06-fire-exit.jpg", "2026:03:12 09:27:38", "Pixel Survey 7", 215, 2, false},
    {"site-07-east-fence.jpg", "2026:03:18 16:58:12", "Pixel Survey 7", 25, 1, true},
    {"site-08-crane.jpg", "2026:03:21 10:10:10", "Zenlark FieldCam 2", 200, 3, false},
    {"site-09-generator.jpg", "2026:03:25 13:33:29", "Zenlark FieldCam 2", 205, 2, false},
    {"site-10-office-block.jpg", "2026:04:01 07:49:55", "Pixel Survey 7", 220, 3, false},
    {"site-11-drainage.jpg", "2026:04:03 17:40:06", "Pixel Survey 7", 20, 1, true},
    {"site-12-handover.jpg", "2026:04:08 12:05:41", "Zenlark FieldCam 2", 198, 2, false},
};

// Paints back to front, each layer covering the one before: sky, clouds, ground, buildings, cones,
// then scaffolding.
QImage drawSite(const Site &site, int index)
{
    const QSize size(1200, 900);
    // The new image holds undefined pixels. Sky and ground meet at the horizon and together cover
    // all of it, so no separate fill is needed.
    QImage image(size, QImage::Format_RGB32);
    // The seed comes from the index alone, for example 1000 + 3 * 7919 = 24757 for the fourth row.
    // An extra draw anywhere shifts every later random value in that scene.
    QRandomGenerator random(quint32(1000 + index * 7919));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const int horizon = 520 + int(random.bounded(80));
    QLinearGradient sky(0, 0, 0, horizon);
    if (site.dusk) {
        sky.setColorAt(0, QColor::fromHsv(230, 120, 120));
        sky.setColorAt(0.7, QColor::fromHsv(site.hue, 170, 240));
        sky.setColorAt(1, QColor::fromHsv(40, 120, 255));
    } else {
        sky.setColorAt(0, QColor::fromHsv(site.hue, 140, 230));
        sky.setColorAt(1, QColor::fromHsv(site.hue - 10, 50, 250));
    }
    painter.fillRect(QRect(0, 0, size.width(), horizon), sky);

    // Clouds.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, site.dusk ? 60 : 170));
    // Each cloud is five overlapping ellipses, offset by -80, -42, -4, 34 and 72 across, with
    // every second one 14 lower.
    for (int c = 0; c < 4; ++c) {
        const QPointF at(random.bounded(size.width()), 60 + random.bounded(200));
        for (int puff = 0; puff < 5; ++puff)
            painter.drawEllipse(at + QPointF(puff * 38 - 80, (puff % 2) * 14), 55, 32);
    }

    // Ground: gravel with tyre tracks.
    QLinearGradient ground(0, horizon, 0, size.height());
    ground.setColorAt(0, QColor(150, 140, 120));
    ground.setColorAt(1, QColor(95, 88, 76));
    painter.fillRect(QRect(0, horizon, size.width(), size.height() - horizon), ground);
    painter.setPen(QPen(QColor(80, 74, 64, 120), 10));
    // The two tracks are 120 apart at the bottom edge and 40 at the horizon, which gives the
    // perspective.
    painter.drawLine(QPointF(300, size.height()), QPointF(560, horizon));
    painter.drawLine(QPointF(420, size.height()), QPointF(600, horizon));

    // Buildings with windows.
    for (int b = 0; b < site.buildings; ++b) {
        const int width = 220 + int(random.bounded(180));
        const int height = 180 + int(random.bounded(260));
        const int left = 60 + b * 360 + int(random.bounded(60));
        const QRect body(left, horizon - height, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(int(random.bounded(40)), 30 + int(random.bounded(60)), 150 + int(random.bounded(80))));
        painter.drawRect(body);
        painter.setBrush(site.dusk ? QColor(255, 220, 140) : QColor(70, 100, 130));
        // Windows stop short of the edges. With the horizon at 520 and a height of 180, top is 340
        // and bottom 519, so rows start at 360, 408 and 456.
        for (int y = body.top() + 20; y < body.bottom() - 40; y += 48)
            for (int x = body.left() + 18; x < body.right() - 30; x += 44)
                painter.drawRect(x, y, 26, 30);
    }

    // A site barrier and cones in front.
    painter.setBrush(QColor(250, 130, 20));
    // The cones get no outline because the building loop left the painter without a pen, and each
    // row of the table has at least one building.
    for (int k = 0; k < 5; ++k) {
        const qreal x = 120 + k * 210 + random.bounded(40);
        const qreal y = horizon + 180 + random.bounded(120);
        QPainterPath cone;
        cone.moveTo(x, y);
        cone.lineTo(x + 28, y - 80);
        cone.lineTo(x + 56, y);
        cone.closeSubpath();
        painter.drawPath(cone);
        painter.fillRect(QRectF(x + 12, y - 46, 32, 10), Qt::white);
    }
    // Chosen by position, not by file name: indexes 0, 3, 6 and 9.
    if (index % 3 == 0) {
        // Scaffolding poles.
        painter.setPen(QPen(QColor(120, 120, 125), 6));
        for (int p = 0; p < 6; ++p)
            painter.drawLine(700 + p * 60, horizon, 700 + p * 60, horizon - 300);
        for (int r = 1; r < 6; ++r)
            painter.drawLine(700, horizon - r * 55, 1000, horizon - r * 55);
    }
    return image;
}

// Edits the JPEG in place, so the image must already be saved at this path.
bool writeExif(const QString &path, const Site &site)
{
    try {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        if (!image.get())
            return false;
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        // rfind with position 0 is a starts-with test, so "Pixel Survey 7" yields the make
        // "Pixel".
        exif["Exif.Image.Make"] = std::string(site.model).rfind("Pixel", 0) == 0 ? "Pixel" : "Zenlark";
        exif["Exif.Image.Model"] = site.model;
        exif["Exif.Image.DateTime"] = site.taken;
        exif["Exif.Photo.DateTimeOriginal"] = site.taken;
        exif["Exif.Photo.DateTimeDigitized"] = site.taken;
        // The cast selects the 16-bit Exif type this tag uses; 1 means the pixels are already
        // upright.
        exif["Exif.Image.Orientation"] = uint16_t(1);
        image->writeMetadata();
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), error.what());
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Created before the argument count is checked, because Qt removes the options it recognises,
    // such as -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    int index = 0;
    for (const Site &site : kSites) {
        const QString path = out.filePath(QString::fromLatin1(site.file));
        // Saving comes first, since writeExif opens the saved file. The first failure ends the
        // run, and photos already written stay.
        if (!drawSite(site, index++).save(path, "JPEG", 82) || !writeExif(path, site)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
