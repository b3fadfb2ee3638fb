/*
 * Runs the registered benchmarks through a console reporter that also keeps each measure's worst
 * figure, then prints those figures against their goals. The library hands finished runs to the
 * reporter, which picks a goal by the run's name, turns the run into one figure and adds it to a
 * Runs; printWorst reads that collection afterwards. A plain executable can fill a Runs itself
 * through the same add methods and so ends in the same lines. Measures are found by name and kept
 * in the order they were first added. The closing line depends on all of them, so it is printed
 * once the runs are over.
 */
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace bench {

namespace {

// Fewer decimals as the value grows: 123.46 gives "123.5", 8.314 gives "8.31" and 0.1234 gives
// "0.123". The choice looks at the value before rounding, so 99.999 prints as "100.00".
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", value >= 100 ? 1 : (value >= 1 ? 2 : 3), value);
    return text;
}

// %g drops trailing zeros, so a limit reads as the goal wrote it, up to six significant digits: 8
// stays "8" and 1.2 stays "1.2".
std::string limitNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string line(const Worst &w)
{
    // Asked first, since one run without frame counters voids the measure even when its other runs
    // gave figures.
    if (w.untimed)
        return "no run measured (a frame goal whose frames were not timed)";
    if (w.hasGoal && w.frames)
        return framesText(w.worst, w.worstFrame, w.limit);
    if (w.hasGoal)
        return worstText(w.worst, w.limit, w.ratio, w.unit);
    return (w.ratio ? "ratio " : "worst ") + number(w.worst) + (w.ratio ? "" : " " + w.unit) + ", no goal set";
}

// Whether the run's name is `benchmark` or starts with it followed by a '/'.
bool names(const std::string &runName, const std::string &benchmark)
{
    return runName.compare(0, benchmark.size(), benchmark) == 0
        && (runName.size() == benchmark.size() || runName[benchmark.size()] == '/');
}

class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    explicit CollectingReporter(const std::vector<Goal> &goals)
        : benchmark::ConsoleReporter(benchmark::ConsoleReporter::OO_Tabular), m_goals(goals)
    {
    }

    void ReportRuns(const std::vector<Run> &report) override
    {
        benchmark::ConsoleReporter::ReportRuns(report);
        for (const Run &run : report) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            const Goal *goal = nullptr;
            // The longest matching name wins, whatever the order of the list: with goals "page"
            // and "page/10000", the run "page/10000/repeats:3" takes the second.
            for (const Goal &g : m_goals)
                if (names(name, g.benchmark) && (!goal || g.benchmark.size() > goal->benchmark.size()))
                    goal = &g;
            // One measure per benchmark and arguments: the repetitions of a run are runs of it.
            const std::string key = goal ? goal->benchmark + measureSuffix(name, goal->benchmark) : measureSuffix(name, std::string());
            double figure = 0;
            if (goal && goal->measure == Measure::Frame) {
                const auto p95 = run.counters.find("p95Frame");
                const auto slowest = run.counters.find("worstFrame");
                if (p95 == run.counters.end() || slowest == run.counters.end()) {
                    std::fprintf(stderr, "%s: a frame goal, but the run timed no frames\n", name.c_str());
                    // The measure is marked rather than the run skipped, so the gap shows in the
                    // closing lines.
                    m_runs.addUntimedFrames(key);
                    continue;
                }
                m_runs.addFrames(key, p95->second.value, slowest->second.value, goal->limit);
                continue;
            }
            if (goal && goal->measure == Measure::Counter) {
                const auto counter = run.counters.find(goal->counter);
                if (counter == run.counters.end())
                    continue;
                figure = counter->second.value;
            } else {
                // The multiplier is units per second, so the division gives seconds and the 1000
                // makes them milliseconds: 250 us is 250 / 1e6 * 1000 = 0.25 ms. Limits can then
                // stay in milliseconds whichever unit a benchmark reports in.
                const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
                const double time = goal && goal->measure == Measure::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
                figure = time / perSecond * 1000.0;
            }
            if (goal)
                m_runs.add(key, figure, goal->limit, goal->ratio);
            else
                m_runs.addWithoutGoal(key, figure);
        }
    }

    const Runs &runs() const { return m_runs; }

private:
    // What follows the goal's part of the name, without the repetitions' part, so one goal over
    // several arguments keeps one measure per argument.
    static std::string measureSuffix(const std::string &runName, const std::string &benchmark)
    {
        std::string rest = runName.substr(benchmark.size());
        std::string kept;
        std::size_t at = 0;
        // Each turn takes one part with its leading '/', searching from at + 1 to step over that
        // slash. For the goal "page" and the run "page/10000/repeats:3", "/10000" is kept and
        // "/repeats:3" dropped, so the key becomes "page/10000". With an empty goal name the first
        // part is the benchmark's own name.
        while (at < rest.size()) {
            const std::size_t next = rest.find('/', at + 1);
            const std::string part = rest.substr(at, next == std::string::npos ? std::string::npos : next - at);
            if (part.rfind("/repeats:", 0) != 0 && part.rfind("/iterations:", 0) != 0 && part.rfind("/min_time:", 0) != 0
                && part != "/real_time" && part != "/manual_time")
                kept += part;
            if (next == std::string::npos)
                break;
            at = next;
        }
        return kept;
    }

    std::vector<Goal> m_goals;
    Runs m_runs;
};

} // namespace

std::string worstText(double worst, double limit, bool ratio, const std::string &unit)
{
    if (ratio)
        return "ratio " + number(worst) + ", goal " + limitNumber(limit);
    return "worst " + number(worst) + " " + unit + ", goal " + limitNumber(limit) + " " + unit;
}

std::string framesText(double p95, double worstFrame, double limit)
{
    return "p95 " + number(p95) + " ms (worst frame " + number(worstFrame) + " ms), goal " + limitNumber(limit) + " ms";
}

void printWorst(const std::vector<Worst> &measures)
{
    if (measures.empty()) {
        std::printf("worst: no run measured\n");
        std::fflush(stdout);
        return;
    }
    const Worst *last = nullptr;
    for (const Worst &w : measures) {
        std::printf("%s: %s (%d run%s)\n", w.name.c_str(), line(w).c_str(), w.runs, w.runs == 1 ? "" : "s");
        // An untimed measure, once chosen, keeps the closing line; the loop goes on only to print
        // the other measures.
        if (last && last->untimed)
            continue;
        if (w.untimed) {
            last = &w;
        } else if (w.hasGoal) {
            // Nearness is worst over limit, which lets goals of different sizes and units compare:
            // 8.31 against 8 is about 1.04 and beats 120 against 150, which is 0.8. A measure with
            // a goal displaces one without, whatever the figures.
            if (!last || !last->hasGoal || w.worst / w.limit > last->worst / last->limit)
                last = &w;
        } else if (!last || (!last->hasGoal && w.worst > last->worst)) {
            last = &w;
        }
    }
    // `last` is set by now: the empty list returned above, and the first measure is taken by
    // whichever branch it reaches.
    std::printf("%s (%s)\n", line(*last).c_str(), last->name.c_str());
    std::fflush(stdout);
}

void Runs::add(const std::string &name, double figure, double limit, bool ratio)
{
    Worst &w = measure(name);
    w.worst = w.runs == 0 ? figure : std::max(w.worst, figure);
    ++w.runs;
    w.limit = limit;
    w.hasGoal = true;
    w.ratio = ratio;
}

void Runs::addIn(const std::string &unit, const std::string &name, double figure, double limit)
{
    add(name, figure, limit);
    measure(name).unit = unit;
}

void Runs::addFrames(const std::string &name, double p95, double worstFrame, double limit)
{
    Worst &w = measure(name);
    w.worst = w.runs == 0 ? p95 : std::max(w.worst, p95);
    w.worstFrame = w.runs == 0 ? worstFrame : std::max(w.worstFrame, worstFrame);
    ++w.runs;
    w.limit = limit;
    w.hasGoal = true;
    w.frames = true;
}

void Runs::addUntimedFrames(const std::string &name)
{
    Worst &w = measure(name);
    ++w.runs;
    w.untimed = true;
}

void Runs::addWithoutGoal(const std::string &name, double figure)
{
    Worst &w = measure(name);
    w.worst = w.runs == 0 ? figure : std::max(w.worst, figure);
    ++w.runs;
}

// The reference points into the vector, and adding a new name may move its elements, so use it
// before the next call that can make a measure.
Worst &Runs::measure(const std::string &name)
{
    for (Worst &w : m_measures)
        if (w.name == name)
            return w;
    Worst made;
    made.name = name;
    m_measures.push_back(made);
    return m_measures.back();
}

Runs collectAgainstGoals(const std::vector<Goal> &goals)
{
    CollectingReporter reporter(goals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter ends with this function, so the caller gets a copy of its runs.
    return reporter.runs();
}

std::size_t runAgainstGoals(const std::vector<Goal> &goals)
{
    CollectingReporter reporter(goals);
    const std::size_t count = benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.runs().print();
    return count;
}

} // namespace bench
