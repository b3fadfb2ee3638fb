#include "Model/StopWatch.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QHash>

#include <chrono>
#include <cmath>

struct StopWatch::State
{
    StopWatch::Clock clock;
    QHash<QString, double> times; // touched on `queue` only
    platform::dispatch::QueueRef queue;
};

namespace {

double mediaTime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::unique_ptr<StopWatch> StopWatch::stopWatch(Clock clock)
{
    return std::unique_ptr<StopWatch>(new StopWatch(std::move(clock)));
}

StopWatch::StopWatch(Clock clock) : d(std::make_shared<State>())
{
    d->clock = clock ? std::move(clock) : Clock(mediaTime);
    d->queue = platform::dispatch::Queue::createSerial(QStringLiteral("queue"));
}

StopWatch::~StopWatch() = default;

void StopWatch::start(const QString &name)
{
    // The tasks hold the state, so timings queued before the stopwatch goes still finish.
    d->queue->async([state = d, name] {
        if (name.isEmpty())
            return;
        state->times.insert(name, state->clock());
    });
}

double StopWatch::stop(const QString &name)
{
    d->queue->async([state = d, name] {
        const auto found = state->times.constFind(name);
        if (found == state->times.constEnd())
            return;
        const double elapsed = std::trunc(state->clock()) - std::trunc(*found);
        ZLOG(QStringLiteral("%1 elapsed: %2").arg(name, QString::number(elapsed, 'g')));
    });
    return 0;
}

double StopWatch::seconds(std::uint64_t duration)
{
    return seconds(duration, 1, 1);
}

double StopWatch::seconds(std::uint64_t duration, std::uint32_t numerator, std::uint32_t denominator)
{
    if (duration == 0 || denominator == 0)
        return 0;
    return double(duration * numerator / denominator) * 1e-9;
}
