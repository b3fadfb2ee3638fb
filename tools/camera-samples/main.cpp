// Draws the camera frames of samples/camera/: asset tags that --camera-images shows the QR
// picker. Usage: camera-samples <folder>

#include "AssetTagFrames.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

// Draws five 1280 by 720 frames in memory and then saves them in order, printing each path once
// its file is written. Returns 2 for a wrong argument count and 1 when the folder cannot be made
// or a picture cannot be saved.
int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin while it is constructed.
    // Offscreen needs no display; a platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted only after the application object exists, because Qt removes its own options from
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: camera-samples <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    using namespace assettags;
    using ZXing::BarcodeFormat;
    const QSize size(1280, 720);
    struct Sample
    {
        const char *name;
        QImage image;
    };
    const Sample samples[] = {
        {"01-asset-00417.png", assetTagFrame(QStringLiteral("ASSET-00417"), size)},
        {"02-asset-00418-tilted.png", assetTagFrame(QStringLiteral("ASSET-00418"), size, -8)},
        {"03-two-tags.png",
         frame({{codeImage(BarcodeFormat::QRCode, "ASSET-00420", QSize(220, 220)), QStringLiteral("ASSET-00420"), QPointF(380, 330), 3},
                {codeImage(BarcodeFormat::QRCode, "ASSET-00421", QSize(220, 220)), QStringLiteral("ASSET-00421"), QPointF(900, 360), -4}},
               size)},
        {"04-barcode-00419.png",
         frame({{codeImage(BarcodeFormat::Code128, "ASSET-00419", QSize(520, 160)), QStringLiteral("ASSET-00419"), QPointF(640, 340), 0}},
               size)},
        {"05-wall.png", frame({}, size)},
    };
    // The first failure ends the run, leaving the files already saved in place.
    for (const Sample &sample : samples) {
        const QString path = folder.filePath(QString::fromLatin1(sample.name));
        if (sample.image.isNull() || !sample.image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
