// A dashboard's worth of counting labels: 200 in one window counting to their values over
// 0.4 s. Measures the work of one frame callback of the kit clock (every label's update) and
// one painted frame of the window; the goal is at most 8 ms for each.

#include "Model/Face/AnimatedLabel.h"

#include "platform/kit/AnimationClock.h"

#include <QApplication>
#include <QWidget>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int LabelCount = 200;
constexpr double CountDuration = 0.4;

struct Dashboard
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::vector<AnimatedLabel *> labels;
    double now = 1000;

    Dashboard()
    {
        AnimatedLabel::setClock([this] { return now; });
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        window->resize(768, 1024);
        for (int i = 0; i < LabelCount; ++i) {
            auto *label = new AnimatedLabel({}, window.get());
            label->setGeometry((i % 10) * 76, (i / 10) * 50, 72, 44);
            labels.push_back(label);
        }
        window->show();
        QApplication::processEvents();
    }
    ~Dashboard() { AnimatedLabel::setClock({}); }

    void start()
    {
        for (int i = 0; i < LabelCount; ++i)
            labels[size_t(i)]->animateWithDurationToValue(CountDuration, 1000.0 + i * 137.5);
        // The first frame starts every count's time.
        kit::AnimationClock::shared().advance(1.0 / 60);
    }
};

// One frame callback: every label's update, at a time that keeps the counts running.
void frameCallback(benchmark::State &state)
{
    Dashboard dashboard;
    dashboard.start();
    int frame = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        dashboard.now += 1e-6;
        if (++frame % 1000 == 0) {
            state.PauseTiming();
            dashboard.start();
            state.ResumeTiming();
        }
        frames.time([] { kit::AnimationClock::shared().advance(1.0 / 60); });
    }
    state.counters["labels"] = LabelCount;
}

// One painted frame of the window while the labels count.
void paintedFrame(benchmark::State &state)
{
    Dashboard dashboard;
    dashboard.start();
    bench::Frames frames(state);
    for (auto _ : state) {
        state.PauseTiming();
        dashboard.now += 0.01;
        if (dashboard.now > 1000 + CountDuration) {
            dashboard.now = 1000;
            dashboard.start();
        }
        kit::AnimationClock::shared().advance(1.0 / 60);
        state.ResumeTiming();
        frames(dashboard.window.get(), [] {});
    }
}

} // namespace

BENCHMARK(frameCallback)->Unit(benchmark::kMillisecond);
BENCHMARK(paintedFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({bench::frameGoal("frameCallback", 8), bench::frameGoal("paintedFrame", 8)});
    benchmark::Shutdown();
    return 0;
}
