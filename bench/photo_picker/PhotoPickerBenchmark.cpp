// The survey photo picker with three 12-megapixel photos (4000 x 3000): the time from its
// presentation to its first frame, a frame of the preview's cross-dissolve to another photo and a
// frame of a strip scroll, and imageDataFromImage of one photo against a bare QImageWriter JPEG at
// quality 100 of the same image. Goals: first frame at most 150 ms, a frame at most 8 ms, the
// ratio at most 1.5 (printed as "ratio X").
//
//   bench_photo_picker [--frames N] [--encodings N]

#include "pickers/PickersRegistration.h"
#include "pickers/ZLPhotoPickerViewController.h"
#include "pickers/ZLScaledImageView.h"

#include "Model/SkinFonts.h"

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The seed turns the hues by 71 degrees and moves the large rectangle 300 pixels to the right, so
// seeds 0, 1 and 2 give clearly different pictures and a fade between them changes nearly all
// pixels. For seed 2 the rectangle still ends at 3,000 of 4,000 pixels.
QImage bigPhoto(int seed)
{
    // RGB32 takes four bytes a pixel, so each photo holds 48 million bytes and the three together
    // about 144 million.
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 71) % 360, 110, 220));
    QPainter painter(&image);
    painter.fillRect(0, 1800, 4000, 1200, QColor::fromHsv((seed * 71 + 90) % 360, 90, 130));
    painter.setBrush(QColor::fromHsv((seed * 71 + 200) % 360, 150, 170));
    painter.drawRect(800 + seed * 300, 700, 1600, 1300);
    // Small scattered squares add edges across the picture, so the encoder and the scaler do not
    // work on flat areas alone.
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97) % 4000, (i * 61) % 3000, 12, 12, QColor::fromHsv((i * 13) % 360, 200, 200));
    return image;
}

// The picker is given a delegate, but nothing here picks or cancels, so both answers stay empty.
class Receiver : public ZLPhotoPickerViewControllerDelegate
{
public:
    void photoPickerViewControllerDidCancel(ZLPhotoPickerViewController *) override {}
    void photoPickerViewController(ZLPhotoPickerViewController *, const QList<QImage> &) override {}
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(std::min<double>(values.size() - 1, p * (values.size() - 1)))];
}

double milliseconds(const QElapsedTimer &clock)
{
    // Nanoseconds keep the fraction that elapsed(), which counts whole milliseconds, would lose on
    // frames this short.
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Frames to time."), QStringLiteral("n"), QStringLiteral("60"));
    QCommandLineOption encodingsOption(QStringLiteral("encodings"), QStringLiteral("Encodings to time."), QStringLiteral("n"),
                                       QStringLiteral("5"));
    parser.addOptions({framesOption, encodingsOption});
    parser.process(app);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    registerPickersInterfaceFiles();
    // Answers yes for every source type, so the picker does not depend on what the machine running
    // the benchmark has.
    platform::imagepicker::ImagePickerController::setAvailabilityCheck([](platform::imagepicker::SourceType) { return true; });

    std::fprintf(stderr, "drawing three 12-megapixel photos...\n");
    const QList<QImage> photos{bigPhoto(0), bigPhoto(1), bigPhoto(2)};

    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    // Declared before picker, so it is destroyed after it and outlives every picker that was given
    // it.
    auto receiver = std::make_shared<Receiver>();

    // The first frame, from the factory to the painted window: a few presentations, each of a
    // new picker; the first run also pays for what the process does once (fonts, first paint).
    QElapsedTimer clock;
    std::vector<double> firstFrames;
    kit::Ref<ZLPhotoPickerViewController> picker;
    for (int run = 0; run < 5; ++run) {
        // The previous picker is dismissed before the clock restarts, so its removal is not part
        // of the next run. The fifth picker stays presented, and the dissolve and strip
        // measurements below use it.
        if (picker) {
            host->dismiss(false);
            harness.flush();
        }
        clock.restart();
        picker = ZLPhotoPickerViewController::photoPickerWithDelegate(receiver, photos);
        host->present(picker, false);
        harness.flush();
        picker->view()->window()->repaint();
        firstFrames.push_back(milliseconds(clock));
    }
    std::printf("first frame: first run %.1f ms, median %.1f ms, worst %.1f ms (goal 150)\n", firstFrames.front(),
                percentile(firstFrames, 0.5), percentile(firstFrames, 1.0));

    // The extra timings go to stderr, which leaves the results on stdout unchanged in form.
    if (qEnvironmentVariableIsSet("ZENLARK_BENCH_VERBOSE")) {
        for (int i = 0; i < 3; ++i) {
            clock.restart();
            // The target has the photos' own shape, 4 to 3, so the scaling needs neither cropping
            // nor borders.
            const QImage copy = ZLScaledImageView::scaledImage(photos[i], QSize(1080, 810));
            std::fprintf(stderr, "scaling photo %d: %.2f ms (%d x %d)\n", i, milliseconds(clock), copy.width(), copy.height());
        }
        clock.restart();
        picker->previewImageView()->setImage(photos[1]);
        picker->previewImageView()->repaint();
        std::fprintf(stderr, "preview of photo 1: %.2f ms, pixels %d x %d\n", milliseconds(clock), picker->previewImageView()->scaledCopy().width(), picker->previewImageView()->scaledCopy().height());
        // Puts photo 0 back, so the preview does not enter the dissolve with the photo that was
        // only timed here.
        picker->previewImageView()->setImage(photos[0]);
    }
    // The cross-dissolve: the preview fades to another photo, one frame a step.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    const int frameCount = parser.value(framesOption).toInt();
    bench::Frames dissolveFrames;
    for (int f = 0; f < frameCount; ++f) {
        // A new fade starts every tenth frame, before the timed call: frames 0 to 9 go to photo 0,
        // 10 to 19 to photo 1, 20 to 29 to photo 2, then photo 0 again. Each frame advances 0.03
        // seconds, so ten of them cover 0.3.
        if (f % 10 == 0)
            picker->setPreviewImage(photos[size_t((f / 10) % 3)], true);
        dissolveFrames(picker->previewImageView(), [&] { harness.advance(0.3 / 10); });
        if (qEnvironmentVariableIsSet("ZENLARK_BENCH_VERBOSE"))
            std::fprintf(stderr, "dissolve frame %d: %.2f ms\n", f, dissolveFrames.milliseconds().back());
    }
    const std::vector<double> dissolve = dissolveFrames.milliseconds();
    std::printf("cross-dissolve frames: %zu, median %.2f ms, 95th %.2f ms, worst %.2f ms (goal 8)\n", dissolve.size(),
                percentile(dissolve, 0.5), percentile(dissolve, 0.95), percentile(dissolve, 1.0));

    // The strip scrolled to and fro, a step a frame.
    kit::CollectionView *strip = picker->imagesCollectionView();
    bench::Frames scrollFrames;
    int offset = 0;
    int direction = 1;
    for (int f = 0; f < frameCount; ++f) {
        // Three photos may fit the strip without scrolling. The floor of 40 keeps some travel
        // then; with a limit of 0 the direction would turn at every frame. At 40 the offsets run
        // 8, 16, 24, 32, 40 and back down to 0.
        const int high = std::max(strip->maximumOffset().x(), 40);
        offset += direction * 8;
        if (offset >= high || offset <= 0)
            direction = -direction;
        scrollFrames(strip, [&] {
            // The offset can step past a limit that is no multiple of 8: with a limit of 42 it
            // reaches 48, is shown as 42, and comes back through 40.
            strip->setContentOffset(QPoint(std::clamp(offset, 0, high), 0));
            // Run inside the timed call, so work the scroll posts to the event loop counts towards
            // the frame.
            QApplication::processEvents();
        });
    }
    const std::vector<double> scroll = scrollFrames.milliseconds();
    std::printf("strip scroll frames: %zu, median %.2f ms, 95th %.2f ms, worst %.2f ms (goal 8)\n", scroll.size(),
                percentile(scroll, 0.5), percentile(scroll, 0.95), percentile(scroll, 1.0));

    // The JPEG with properties against the bare writer, each the best of a few runs.
    const int encodings = std::max(1, parser.value(encodingsOption).toInt());
    const QVariantMap properties{{QStringLiteral("{Exif}"), QVariantMap{{QStringLiteral("LensModel"), QStringLiteral("Site lens")}}},
                                 {QStringLiteral("{TIFF}"), QVariantMap{{QStringLiteral("Make"), QStringLiteral("Zenlark")}}}};
    double bare = 1e300;
    double ours = 1e300;
    // Both encoders take turns on the same photo, so a slow spell of the machine touches both. The
    // two minimums are kept apart and may come from different rounds.
    for (int n = 0; n < encodings; ++n) {
        clock.restart();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        writer.write(photos[0]);
        bare = std::min(bare, milliseconds(clock));
        clock.restart();
        const std::optional<QByteArray> data = ZLPhotoPickerViewController::imageDataFromImage(
            photos[0], properties, QStringLiteral("hazard"), QStringLiteral("Loose cable"), QStringLiteral("North entrance"));
        ours = std::min(ours, milliseconds(clock));
        if (!data)
            std::fprintf(stderr, "imageDataFromImage gave nothing\n");
    }
    std::printf("bare JPEG: %.1f ms, imageDataFromImage: %.1f ms\nratio %.2f (goal 1.5)\n", bare, ours, ours / bare);

    bench::Runs runs;
    // All five presentations are entered, the first with its one-time costs included, not just the
    // median printed above.
    for (const double frame : firstFrames)
        runs.add("first frame", frame, 150);
    // The 95th percentile and the worst frame come from Frames itself here, not from the local
    // percentile function used for the printed lines.
    runs.addFrames("cross-dissolve frame", dissolveFrames.percentile95(), dissolveFrames.worst(), 8);
    runs.addFrames("strip scroll frame", scrollFrames.percentile95(), scrollFrames.worst(), 8);
    // This value is a ratio and not a time, unlike the entries before it.
    runs.add("imageDataFromImage vs bare JPEG", ours / bare, 1.5, true);
    runs.print();

    // The harness is older than host and so outlives it at the end of main; it lets go of the
    // controller first.
    harness.setRootViewController(nullptr);
    return 0;
}
