// Reading the appearance list every start-up reads (resources/AppearancePlistDefault.plist, 17 KB
// of XML) with PropertyList::fromData, against the same read through libplist as it was done
// before the XML form had a reader of its own. Each round times a batch of reads of each, in
// turn, in the main thread's CPU time; the figure is the ratio of the two, goal at most 0.2 (five
// times cheaper). A plain executable:
// `--rounds R` (default 10), `--reads N` reads per batch (default 200).

#include "bench/support/Goals.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyList_p.h"
#include "tests/support/SourcePath.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int countArgument(int argc, char **argv, const char *name, int fallback)
{
    int value = fallback;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            value = std::max(1, std::atoi(argv[i + 1]));
    }
    return value;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Batch
{
    double own = 0;
    double libplist = 0;
};

// `reads` reads with each reader, one after the other in turn so that both meet the same load,
// in the thread's CPU time: other work on the machine does not count, nor does freeing what was
// read (the same values for both readers), which happens between the timed reads.
Batch batch(const QByteArray &data, int reads)
{
    Batch times;
    for (int i = 0; i < reads; ++i) {
        const double start = threadCpuMs();
        const QVariant own = platform::PropertyList::fromData(data);
        const double between = threadCpuMs();
        const QVariant libplist = platform::propertylist::fromDataThroughLibplist(data);
        times.own += between - start;
        times.libplist += threadCpuMs() - between;
        if (!own.isValid() || !libplist.isValid())
            std::abort();
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = countArgument(argc, argv, "--rounds", 10);
    const int reads = countArgument(argc, argv, "--reads", 200);
    QFile file(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QByteArray data = file.readAll();
    if (platform::PropertyList::fromData(data) != platform::propertylist::fromDataThroughLibplist(data)) {
        std::fprintf(stderr, "the two readers disagree on %s\n", qPrintable(file.fileName()));
        return 1;
    }
    // One batch first, so that neither pays for the first touches of the caches.
    batch(data, reads);
    bench::Runs runs;
    for (int round = 0; round < rounds; ++round) {
        const Batch times = batch(data, reads);
        std::printf("round %d: %d reads of %lld bytes, %.3f ms CPU per read (through libplist %.3f ms)\n", round + 1, reads,
                    static_cast<long long>(data.size()), times.own / reads, times.libplist / reads);
        runs.addWithoutGoal("read", times.own / reads);
        runs.add("read vs libplist", times.own / times.libplist, 0.2, true);
    }
    runs.print();
    return 0;
}
