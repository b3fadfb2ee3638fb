#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Named timings for diagnostics: start(name), later stop(name) logs the whole seconds between
// them. All bookkeeping happens on the stopwatch's own serial queue; callers never wait.
class StopWatch
{
public:
    // Seconds of a monotonic clock; the default is the media clock.
    using Clock = std::function<double()>;

    static std::unique_ptr<StopWatch> stopWatch(Clock clock = {});
    ~StopWatch();
    StopWatch(const StopWatch &) = delete;
    StopWatch &operator=(const StopWatch &) = delete;

    // An empty name records nothing; a second start of a name replaces the first.
    void start(const QString &name);
    // Logs "<name> elapsed: <seconds>" when the name was started; its start stays. Always 0.
    double stop(const QString &name);

    // A duration of the absolute clock in seconds. Its units are nanoseconds here, a time base
    // of 1/1; a denominator of 0 gives 0.
    static double seconds(std::uint64_t duration);
    static double seconds(std::uint64_t duration, std::uint32_t numerator, std::uint32_t denominator);

private:
    explicit StopWatch(Clock clock);
    struct State;
    std::shared_ptr<State> d;
};
