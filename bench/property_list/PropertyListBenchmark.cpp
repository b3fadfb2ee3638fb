// Reading the appearance list every start-up reads (resources/AppearancePlistDefault.plist, 17 KB
// of XML) with PropertyList::fromData, against the same read through libplist as it was done
// before the XML form had a reader of its own. Each round times a batch of reads of each; the
// figure is the ratio of the two, goal at most 0.2 (five times cheaper). A plain executable:
// `--rounds R` (default 10), `--reads N` reads per batch (default 200).

#include "bench/support/Goals.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyList_p.h"
#include "tests/support/SourcePath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

template<typename Read>
double batchMs(const QByteArray &data, int reads, Read read)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i) {
        if (!read(data).isValid())
            std::abort();
    }
    return double(timer.nsecsElapsed()) / 1e6;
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
    const auto reader = [](const QByteArray &bytes) { return platform::PropertyList::fromData(bytes); };
    const auto libplist = [](const QByteArray &bytes) { return platform::propertylist::fromDataThroughLibplist(bytes); };
    // One batch of each first, so that neither pays for the first touches of the caches.
    batchMs(data, reads, reader);
    batchMs(data, reads, libplist);
    bench::Runs runs;
    for (int round = 0; round < rounds; ++round) {
        const double own = batchMs(data, reads, reader);
        const double before = batchMs(data, reads, libplist);
        std::printf("round %d: %d reads of %lld bytes, %.3f ms per read (through libplist %.3f ms)\n", round + 1, reads,
                    static_cast<long long>(data.size()), own / reads, before / reads);
        runs.addWithoutGoal("read", own / reads);
        runs.add("read vs libplist", own / before, 0.2, true);
    }
    runs.print();
    return 0;
}
