#pragma once

// The frame a user gets after an input: what the app's event loop does before it takes the next
// input. A benchmark that measures frames drives each one through here, so its figure holds the
// paints a frame asks for later (a widget shown during the frame, an update() from inside a
// paint) as well as the first paint.

#include <benchmark/benchmark.h>

#include <QObject>

#include <utility>
#include <vector>

class QWidget;

namespace bench {

// What a frame did beyond its one paint of each widget.
struct FrameCounts
{
    // Paints asked for after the frame's paint began (QEvent::UpdateLater: a widget shown or
    // updated during a paint), each a second paint.
    int laterPaints = 0;
    // Widgets painted more than once in the frame (each time past the first).
    int paintedTwice = 0;
};

// One frame from its input on: while it lives it watches what the application delivers, and
// finish() delivers every event posted meanwhile (and every event those post) until the queue
// holds none: the deferred paints, the kit's later turns, queued calls.
class FrameScope : public QObject
{
public:
    FrameScope();
    ~FrameScope() override;
    FrameCounts finish();

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    int m_delivered = 0;
    FrameCounts m_counts;
    std::vector<QObject *> m_painted;
    bool m_watching = false;
};

// Pending layouts under `view`, the whole of `view` asked to be painted, then the posted events
// delivered (FrameScope): those the input posted, then the window's paint, then what the paint
// posted.
FrameCounts frame(QWidget *view);

// The frames of one run, each timed from its input to its last posted event. Made for a
// benchmark's run, at the end of the run it sets the counters a frame goal is judged by:
// "p95Frame" (the 95th percentile, in ms) and "worstFrame" (ms), and per frame on average
// "laterPaints" and "paintedTwice". A plain executable reads the figures itself.
class Frames
{
public:
    explicit Frames(benchmark::State &state);
    Frames();
    ~Frames();
    Frames(const Frames &) = delete;
    Frames &operator=(const Frames &) = delete;

    // One frame: `input` (the scroll, the drag, the key...), then frame(view); timed together.
    template <typename Input>
    void operator()(QWidget *view, Input &&input)
    {
        const long long started = now();
        FrameScope scope;
        std::forward<Input>(input)();
        finishFrame(view, scope, started);
    }
    // One frame whose paint is the benchmark's own (an update request sent, a render into a
    // backing store): `work`, then the posted events delivered; timed together.
    template <typename Work>
    void time(Work &&work)
    {
        const long long started = now();
        FrameScope scope;
        std::forward<Work>(work)();
        const FrameCounts counts = scope.finish();
        add(now() - started, counts);
    }

    // Each frame's time in milliseconds, in the order they ran.
    std::vector<double> milliseconds() const;
    double percentile95() const;
    double worst() const;

private:
    static long long now();
    void finishFrame(QWidget *view, FrameScope &scope, long long started);
    void add(long long nanoseconds, FrameCounts counts);

    benchmark::State *m_state = nullptr;
    std::vector<long long> m_nanoseconds;
    long long m_laterPaints = 0;
    long long m_paintedTwice = 0;
};

// The nearest-rank 95th percentile of `figures` (any order); 0 for none.
double percentile95(std::vector<double> figures);

} // namespace bench
