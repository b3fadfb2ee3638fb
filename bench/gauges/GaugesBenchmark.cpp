// A dashboard's worth of gauges animating together: 20 needle gauges (five animated bands and a
// target tick) and 20 circle gauges of tile size, on a page shown at scale 2. One animation frame
// is a tick of the kit clock (1/60 s) and the repaint that the window then makes into its backing
// store, as the app's frames are made: only the parts of the page that the tick changed are
// painted again (page background included, which the gauges paint themselves, as the tiles'
// forms make them), not the whole page into a cleared image. The page has been painted once
// before its animation starts, as a page on screen has. The goal is 8 ms.
// A check after the frames compares the window with a full paint of the page, so a frame that
// painted too little shows as an error rather than as a fast frame. One reDraw() of a needle
// gauge (every layer re-laid and its path rebuilt) has a goal of 1 ms.

#include "templates/charts/gauges/UIColor.h"
#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/AnimationClock.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

namespace {

constexpr int kGauges = 20;
const QSize kNeedleTile(240, 150);
const QSize kCircleTile(150, 150);

ZLRadialGaugeView *needleGauge(QWidget *parent, int index)
{
    auto *gauge = new ZLRadialGaugeView(parent);
    // As the tile's form makes it: the page shows only its background behind the gauge.
    gauge->setPaintsParentBackground(true);
    gauge->setBackgroundRadiusColor(UIColor::rgba(QStringLiteral("A0A4A8")));
    gauge->setNeedsButification(true);
    const char *colors[] = {"d9534f", "f0ad4e", "f7e463", "a3d977", "5cb85c"};
    for (int i = 0; i < 5; ++i)
        gauge->addRangeFromStartValue(i * 0.2, (i + 1) * 0.2, UIColor::rgba(QString::fromLatin1(colors[i])), true);
    gauge->addTickLineAtValue(0.75, UIColor::rgba(QStringLiteral("b8b8b8")), QStringLiteral("75.0"));
    gauge->setMinValue(0);
    gauge->setMaxValue(250000);
    gauge->setValue((index % 10) / 10.0);
    gauge->setGeometry(QRect(QPoint((index % 4) * kNeedleTile.width(), (index / 4) * kNeedleTile.height()), kNeedleTile));
    gauge->reDraw();
    return gauge;
}

ZLCircleGaugeView *circleGauge(QWidget *parent, int index)
{
    auto *gauge = new ZLCircleGaugeView(parent);
    gauge->setPaintsParentBackground(true);
    gauge->setGeometry(QRect(QPoint(960 + (index % 4) * kCircleTile.width(), (index / 4) * kCircleTile.height()), kCircleTile));
    gauge->setStartAngle(3 * std::numbers::pi / 2);
    gauge->setEndAngle(gauge->startAngle() + 2 * std::numbers::pi);
    gauge->setBackgroundCircleColor(UIColor::rgba(QStringLiteral("A0A4A8")));
    gauge->setForegroundCircleColor(UIColor::rgba(QStringLiteral("5cb85c")));
    gauge->setValue((index % 10) / 10.0);
    return gauge;
}

struct Dashboard
{
    QWidget page;
    std::vector<ZLRadialGaugeView *> needles;
    std::vector<ZLCircleGaugeView *> circles;

    Dashboard()
    {
        page.resize(1560, 750);
        for (int i = 0; i < kGauges; ++i) {
            needles.push_back(needleGauge(&page, i));
            circles.push_back(circleGauge(&page, i));
        }
    }
    void animate()
    {
        for (auto *g : needles)
            g->animate();
        for (auto *g : circles)
            g->animate();
    }
};

// Counts the paints of the gauges, so that a frame that painted nothing is noticed.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What the window shows now, at its backing store's pixels; null where the backing store is not
// an image.
QImage windowPixels(QWidget &page)
{
    QPaintDevice *device = page.backingStore() ? page.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    QImage pixels = static_cast<const QImage *>(device)->convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// The repaint the window makes after a tick: the changed parts into its backing store.
void repaintChanged(QWidget &page)
{
    // What the window's update request runs, at once rather than at the screen's next refresh.
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&page, &request);
}

void BM_AnimationFrame(benchmark::State &state)
{
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    clock.setMode(kit::AnimationClock::Mode::Stepped);
    Dashboard dashboard;
    PaintCounter counter;
    for (QWidget *gauge : dashboard.page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        gauge->installEventFilter(&counter);
    dashboard.page.show();
    // Shown and painted once.
    QCoreApplication::processEvents();
    dashboard.page.repaint();
    dashboard.animate();
    repaintChanged(dashboard.page);
    int frameCount = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames.time([&] {
            if (clock.isIdle())
                dashboard.animate();
            clock.advance(1.0 / 60);
            repaintChanged(dashboard.page);
        });
        ++frameCount;
    }
    // After the timed loop.
    if (counter.paints < frameCount) {
        state.SkipWithError("the frames painted no gauge");
        return;
    }
    const QImage shown = windowPixels(dashboard.page);
    QImage full(shown.size(), QImage::Format_RGB32);
    full.setDevicePixelRatio(shown.width() / double(dashboard.page.width()));
    dashboard.page.render(&full);
    full.setDevicePixelRatio(1);
    if (shown.isNull() || shown != full)
        state.SkipWithError("the window differs from a full paint of the page");
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

void BM_NeedleReDraw(benchmark::State &state)
{
    QWidget page;
    ZLRadialGaugeView *gauge = needleGauge(&page, 3);
    for (auto _ : state)
        gauge->reDraw();
}
BENCHMARK(BM_NeedleReDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The page's window at scale 2, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_SOURCE_DIR "/resources"));
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({bench::frameGoal("BM_AnimationFrame", 8), {"BM_NeedleReDraw", 1}});
    benchmark::Shutdown();
    return 0;
}
