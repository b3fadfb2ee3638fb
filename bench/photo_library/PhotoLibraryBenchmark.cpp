// The photo library grid over 1,000 JPEGs of 1600 x 1200: the time to its first frame (the
// folder listed and the grid painted, thumbnails still coming), the time of each scroll frame
// while thumbnails decode off the main thread, and the peak memory. Goals: first frame at most
// 150 ms, a scroll frame at most 8 ms.
//
//   bench_photo_library [--folder DIR] [--count N] [--frames N]
// The folder is filled once (it keeps its pictures for the next run); without --folder a
// temporary one is used and removed.

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/CollectionView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void fill(const QString &folder, int count)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (QFileInfo::exists(path))
            continue;
        image.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
        QPainter painter(&image);
        painter.fillRect(0, 700, 1600, 500, QColor::fromHsv((i * 37 + 90) % 360, 100, 120));
        painter.fillRect(200 + i % 800, 300, 400, 400, QColor::fromHsv((i * 53) % 360, 160, 180));
        painter.end();
        image.save(path, "JPEG", 85);
    }
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(std::min<double>(values.size() - 1, p * (values.size() - 1)))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Where the pictures are kept."), QStringLiteral("dir"));
    QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("How many pictures."), QStringLiteral("n"), QStringLiteral("1000"));
    QCommandLineOption framesOption(QStringLiteral("frames"), QStringLiteral("Scroll frames to time."), QStringLiteral("n"),
                                    QStringLiteral("300"));
    parser.addOptions({folderOption, countOption, framesOption});
    parser.process(app);

    QTemporaryDir temporary;
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir().mkpath(folder);
    const int count = parser.value(countOption).toInt();
    std::fprintf(stderr, "filling %s with %d pictures...\n", qPrintable(folder), count);
    fill(folder, count);

    platform::imagepicker::PhotoLibraryGridView grid;
    grid.resize(375, 667);
    grid.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    bool loaded = false;
    grid.load(folder, [&] { loaded = true; });
    platform::dispatch::runMainUntil([&] { return loaded; }, 60000);
    grid.repaint();
    grid.collectionView()->repaint();
    const double firstFrame = clock.nsecsElapsed() / 1e6;
    std::printf("items: %zu\nfirst frame: %.1f ms (goal 150)\n", grid.items().size(), firstFrame);

    kit::CollectionView *collection = grid.collectionView();
    bench::Frames scrollFrames;
    const int frameCount = parser.value(framesOption).toInt();
    const int step = 40; // points per frame: a brisk flick
    int offset = 0;
    for (int f = 0; f < frameCount; ++f) {
        offset = std::min(offset + step, collection->maximumOffset().y());
        scrollFrames(collection, [&] {
            collection->setContentOffset(QPoint(0, offset));
            QApplication::processEvents(); // thumbnails that came in are applied here
        });
        if (offset == collection->maximumOffset().y())
            offset = 0;
    }
    const std::vector<double> frames = scrollFrames.milliseconds();
    platform::dispatch::runMainUntil([&] { return grid.pendingThumbnailCount() == 0; }, 60000);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("scroll frames: %zu, median %.2f ms, 95th %.2f ms, worst %.2f ms (goal 8)\n", frames.size(), percentile(frames, 0.5),
                percentile(frames, 0.95), percentile(frames, 1.0));
    std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    bench::Runs runs;
    runs.add("first frame", firstFrame, 150);
    runs.addFrames("scroll frame", scrollFrames.percentile95(), scrollFrames.worst(), 8);
    runs.print();
    return 0;
}
