// Start-up to the first painted frame: the app's login screen against a bare window of the same
// size with one label. After one unmeasured warm-up start of each, the bench makes six series of
// five starts of each, interleaved (a start is the time from starting the process to its "first
// frame" line). The wall figure is the ratio of the medians of all 30 starts of each: a single
// start, or a series of five, is shorter than the machine's noise (on a busy machine the bare
// window alone takes 22 to 35 ms from one start to the next). Each series' ratio is printed, with
// every start and the ratio of the worst pair of starts, for the record. Then each is started
// once under callgrind, which counts the instructions of all its threads up to the first frame (a
// measure the machine's load does not move), with the number of shared libraries each has mapped
// at its first frame. The goal: the app at most 2.0 times the bare window in real time (1.5 the
// moonshot), and at most 1.8 times in instructions.
//
//     build/bench/startup/bench_startup            (QT_QPA_PLATFORM=offscreen without a display)

#include "bench/support/Goals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 6;
constexpr int kStartsPerRun = 5;

// Milliseconds from starting `program` to its first-frame line; negative when it never came.
// `libraries` gets the number of shared libraries it reports mapped at that frame.
double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                        int *libraries = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray output;
    while (!output.contains("first frame after")) {
        if (!process.waitForReadyRead(20000))
            break;
        output += process.readAllStandardOutput();
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    const bool seen = output.contains("first frame after");
    process.waitForFinished(10000);
    output += process.readAllStandardOutput();
    const qsizetype count = output.indexOf("mapped libraries: ");
    if (libraries && count >= 0)
        *libraries = output.mid(count + 18, output.indexOf('\n', count) - count - 18).toInt();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return seen ? elapsed : -1;
}

// Instructions from the start of `program` to its first frame, counted by callgrind up to where
// the program leaves zenlark_first_frame_drawn(); negative when valgrind is missing or the count
// did not come.
double instructionsToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir folder;
    if (valgrind.isEmpty() || !folder.isValid())
        return -1;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QDir(folder.path()).filePath(QStringLiteral("log")));
    QStringList valgrindArguments{QStringLiteral("--tool=callgrind"),
                                  QStringLiteral("--callgrind-out-file=%1/count").arg(folder.path()),
                                  QStringLiteral("--dump-after=zenlark_first_frame_drawn"), program};
    process.start(valgrind, valgrindArguments + arguments);
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // The first dump ("count.1") holds the counts up to the first frame.
    QFile dump(QDir(folder.path()).filePath(QStringLiteral("count.1")));
    if (!dump.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QFile log(QDir(folder.path()).filePath(QStringLiteral("log")));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s: no instruction count: %s\n", qPrintable(program), log.readAll().right(2000).constData());
        return -1;
    }
    while (!dump.atEnd()) {
        const QByteArray line = dump.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("WAYLAND_DISPLAY"))
        && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The app's data folder of its own, kept across the runs as a user's would be.
    QTemporaryDir home;
    environment.insert(QStringLiteral("ZENLARK_HOME"), home.path());
    environment.insert(QStringLiteral("ZENLARK_SECURE_STORE"), QStringLiteral("file"));

    struct Subject
    {
        const char *name;
        QString program;
        QStringList arguments;
        std::vector<double> times;
        int libraries = 0;
    };
    std::vector<Subject> subjects{
        {"login screen", QStringLiteral(ZENLARK_APP), {QStringLiteral("--quit-after-first-frame"), QStringLiteral("--list-mapped-libraries")}, {}},
        {"bare window", QStringLiteral(ZENLARK_BARE_WINDOW), {}, {}}};
    for (Subject &subject : subjects)
        timeToFirstFrame(subject.program, subject.arguments, environment); // warm-up: caches, the first store
    bench::Runs runs;
    double worstPair = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<double> app;
        std::vector<double> bare;
        // Interleaved, so that a change in the machine's load falls on both alike.
        for (int start = 0; start < kStartsPerRun; ++start) {
            for (Subject &subject : subjects) {
                const double ms = timeToFirstFrame(subject.program, subject.arguments, environment, &subject.libraries);
                if (ms < 0) {
                    std::fprintf(stderr, "%s: no first frame\n", subject.name);
                    return 1;
                }
                subject.times.push_back(ms);
                (&subject == &subjects[0] ? app : bare).push_back(ms);
            }
            worstPair = std::max(worstPair, app.back() / bare.back());
        }
        const double ratio = median(app) / median(bare);
        std::printf("series %d: login screen %.1f ms, bare window %.1f ms (medians of %d starts), ratio %.2f\n", run + 1,
                    median(app), median(bare), kStartsPerRun, ratio);
    }
    for (const Subject &subject : subjects) {
        std::printf("%-13s median %7.1f ms  (starts:", subject.name, median(subject.times));
        for (const double ms : subject.times)
            std::printf(" %.0f", ms);
        std::printf(")  %d shared libraries mapped\n", subject.libraries);
    }
    const double allStarts = median(subjects[0].times) / median(subjects[1].times);
    std::printf("all %zu starts: median ratio %.2f; the worst pair of starts %.2f (no goal: one pair of starts is\n"
                "            as much the machine's load as the program)\n",
                subjects[0].times.size(), allStarts, worstPair);
    runs.add("login screen vs bare window (medians of all starts)", allStarts, 2.0, true);
    const double appInstructions = instructionsToFirstFrame(subjects[0].program, subjects[0].arguments, environment);
    const double bareInstructions = instructionsToFirstFrame(subjects[1].program, subjects[1].arguments, environment);
    if (appInstructions > 0 && bareInstructions > 0) {
        std::printf("instructions to the first frame: login screen %.1f M, bare window %.1f M\n", appInstructions / 1e6,
                    bareInstructions / 1e6);
        runs.add("login screen vs bare window, instructions", appInstructions / bareInstructions, 1.8, true);
    } else {
        std::printf("instructions to the first frame: not counted (valgrind missing or no count)\n");
    }
    runs.print();
    return 0;
}
