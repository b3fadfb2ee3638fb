#pragma once

// The closing lines every benchmark prints: each measure's worst run against its goal, and as
// the very last line the measure nearest to missing its goal (or furthest past it). A goal holds
// when it holds in every run, so the figure that counts is the worst, never a median. A frame
// goal is held by the frames a user sees: each run's 95th percentile frame (bench::Frames),
// never their mean, with the slowest frame printed beside it.

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

enum class Measure {
    Wall,    // the run's real time per iteration, in milliseconds
    Cpu,     // the run's CPU time per iteration (the main thread's), in milliseconds
    Counter, // a counter the benchmark sets, as it is (milliseconds or a ratio)
    Frame,   // the run's 95th percentile frame, in milliseconds, from bench::Frames
};

struct Goal
{
    // The benchmark's name, or its name with leading arguments ("pageToFirstFrame/10000"): it
    // picks every run whose name starts with it up to a '/'.
    std::string benchmark;
    double limit = 0;
    Measure measure = Measure::Wall;
    std::string counter{};
    // A ratio ("ratio X, goal Y") rather than milliseconds.
    bool ratio = false;
};

// A frame goal: each run's 95th percentile frame at most `limit` ms.
inline Goal frameGoal(const std::string &benchmark, double limit)
{
    Goal goal;
    goal.benchmark = benchmark;
    goal.limit = limit;
    goal.measure = Measure::Frame;
    return goal;
}

// One measure's worst over its runs.
struct Worst
{
    std::string name;
    double worst = 0;
    int runs = 0;
    double limit = 0;
    bool hasGoal = false;
    bool ratio = false;
    // What a figure that is no ratio is in: milliseconds unless told ("MB").
    std::string unit = "ms";
    // A frame measure: `worst` is the highest 95th percentile of its runs, this the slowest
    // single frame of them all.
    bool frames = false;
    double worstFrame = 0;
    // A frame measure with a run that timed no frames: it counts as not measured.
    bool untimed = false;
};

// "worst 8.31 ms, goal 8 ms" or "ratio 1.16, goal 1.2".
std::string worstText(double worst, double limit, bool ratio, const std::string &unit = "ms");
// "p95 7.20 ms (worst frame 9.10 ms), goal 8 ms".
std::string framesText(double p95, double worstFrame, double limit);

// One line per measure, then the last line: the measure with a goal whose worst run comes
// nearest to it (beyond it, when one missed), or without goals the slowest measure.
void printWorst(const std::vector<Worst> &measures);

// What a plain executable collects of its own runs.
class Runs
{
public:
    // Adds one run's figure to the measure `name` (made at its first figure).
    void add(const std::string &name, double figure, double limit, bool ratio = false);
    // A figure in another unit than milliseconds ("MB"), never a ratio.
    void addIn(const std::string &unit, const std::string &name, double figure, double limit);
    void addWithoutGoal(const std::string &name, double figure);
    // One run's frames: its 95th percentile and its slowest frame, in milliseconds.
    void addFrames(const std::string &name, double p95, double worstFrame, double limit);
    void addUntimedFrames(const std::string &name);
    void print() const { printWorst(m_measures); }

private:
    Worst &measure(const std::string &name);
    std::vector<Worst> m_measures;
};

// RunSpecifiedBenchmarks with the console's report, then printWorst over the runs the command
// line picked: a benchmark with a goal is measured by the goal's figure, every other by its real
// time. A run of a frame goal without the frames' counters fails its measure. Aggregates (--benchmark_repetitions' mean, median...) and failed runs are left out; each
// repetition is a run of its own.
std::size_t runAgainstGoals(const std::vector<Goal> &goals);
// The same without the closing lines, for a benchmark that measures more after its runs: it
// adds those figures and prints the lines itself.
Runs collectAgainstGoals(const std::vector<Goal> &goals);

} // namespace bench
