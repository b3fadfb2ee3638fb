// A dashboard's worth of gauges animating together: 20 needle gauges (five animated bands and a
// target tick) and 20 circle gauges of tile size, drawn at scale 2. One animation frame is a tick
// of the kit clock (1/60 s) and a paint of all 40 into an image; the goal is 8 ms. One reDraw()
// of a needle gauge (every layer re-laid and its path rebuilt) has a goal of 1 ms.

#include "templates/charts/gauges/UIColor.h"
#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/AnimationClock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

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

void BM_AnimationFrame(benchmark::State &state)
{
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    clock.setMode(kit::AnimationClock::Mode::Stepped);
    Dashboard dashboard;
    QImage image(dashboard.page.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    dashboard.animate();
    for (auto _ : state) {
        if (clock.isIdle())
            dashboard.animate();
        clock.advance(1.0 / 60);
        image.fill(Qt::white);
        dashboard.page.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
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
    QApplication app(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_SOURCE_DIR "/resources"));
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_AnimationFrame", 8}, {"BM_NeedleReDraw", 1}});
    benchmark::Shutdown();
    return 0;
}
