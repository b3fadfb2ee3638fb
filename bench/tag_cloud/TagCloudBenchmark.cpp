// The tag cloud with 5,000 tags of mixed lengths: the layout pass with the first frame, a scroll
// frame (200 screens down), a relayout after a width change, and the live cells on screen.
// Goals, those of every screen: the first frame at most 150 ms, a scroll frame at most 8 ms.

#include "forms/controls/ZLTagCollectionLayout.h"
#include "forms/controls/ZLTagsCollectionView.h"

#include <QApplication>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// Cycles through eight words of different length and adds the index, which makes every tag
// distinct: tag 9 is "exit 9".
QStringList mixedTags(int count)
{
    static const QStringList words{QStringLiteral("fire"), QStringLiteral("exit"), QStringLiteral("ladder"),
                                   QStringLiteral("first aid"), QStringLiteral("signage"), QStringLiteral("a"),
                                   QStringLiteral("extinguisher cabinet"), QStringLiteral("loading bay lighting")};
    QStringList tags;
    tags.reserve(count);
    for (int i = 0; i < count; ++i)
        tags << words.at(i % words.size()) + QStringLiteral(" %1").arg(i);
    return tags;
}

// Returns a shown but still empty view. Its show events are handled here, so they do not fall into
// the timed loops.
std::unique_ptr<ZLTagsCollectionView> makeCloud(int width)
{
    auto cloud = std::make_unique<ZLTagsCollectionView>();
    cloud->resize(width, 667);
    cloud->show();
    QApplication::processEvents();
    return cloud;
}

void firstFrame(benchmark::State &state)
{
    // Built outside the loop, so that making 5,000 strings is not part of the frame.
    const QStringList tags = mixedTags(int(state.range(0)));
    auto cloud = makeCloud(375);
    for (auto _ : state) {
        // The view is reused, so each pass goes back to the top before the tags are set and
        // painted.
        cloud->setContentOffset(QPoint(0, 0));
        cloud->setTags(tags);
        cloud->repaint();
    }
    state.counters["liveCells"] = cloud->liveCellCount();
}

void scrollFrame(benchmark::State &state)
{
    auto cloud = makeCloud(375);
    cloud->setTags(mixedTags(int(state.range(0))));
    cloud->repaint();
    int screen = 0;
    int mostLive = 0;
    // Read after the tags are set and painted, so the layout has its size. It stays right for the
    // whole loop because neither tags nor width change there. Content 5,000 high would give 4,333,
    // and content shorter than the view gives 0.
    const int maximum = std::max(0, cloud->collectionViewLayout()->collectionViewContentSize().height() - cloud->height());
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(cloud.get(), [&] {
            // After 200 screens the view jumps to the top and steps on within the same frame, so
            // that frame ends one screen down.
            if (++screen > 200) {
                screen = 0;
                cloud->setContentOffset(QPoint(0, 0));
            }
            cloud->setContentOffset(QPoint(0, std::min(cloud->contentOffset().y() + cloud->height(), maximum)));
        });
        mostLive = std::max(mostLive, cloud->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
}

void relayoutAfterWidthChange(benchmark::State &state)
{
    auto cloud = makeCloud(375);
    cloud->setTags(mixedTags(int(state.range(0))));
    cloud->repaint();
    // Has to match the starting width of 375: the first pass then goes to 768 and each later one
    // flips back or forth, so no pass resizes to the width it already has.
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        cloud->resize(wide ? 768 : 375, 667);
        // Paints within the pass, so the time covers the new layout as well as the drawing.
        cloud->repaint();
    }
    state.counters["liveCells"] = cloud->liveCellCount();
}

} // namespace

// The argument is the number of tags, read by each function as range(0).
BENCHMARK(firstFrame)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrame)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(relayoutAfterWidthChange)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The relayout after a width change is measured but has no goal.
    bench::runAgainstGoals({{"firstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    return 0;
}
