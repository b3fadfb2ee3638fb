// A 200 MB PDF linked from a report, checked and downloaded from the sample publisher on
// loopback by a page, as a tapped link is: the peak memory above the start and the longest
// stretch the main thread was kept from its event loop meanwhile. Goals: at most 64 MB and 8 ms.
// A plain executable: one transfer is one measurement (`--rounds R` repeats it). The main thread
// waits in an event loop of its own, as the app does.

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "bench/support/BenchEnvironment.h"
#include "bench/support/Goals.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr qint64 kDocumentBytes = 200LL * 1024 * 1024;

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZENLARK_SECURE_STORE", "file");
    bench::Application app(argc, argv);
    const int rounds = bench::countArgument("--rounds", 1);
    bench::Runs runs;

    tests::PublisherProcess publisher;
    if (!bench::addSparsePdf(publisher, QStringLiteral("large-manual.pdf"), kDocumentBytes)) {
        std::fprintf(stderr, "the document cannot be written\n");
        return 1;
    }
    if (!bench::startPublisher(publisher))
        return 1;
    StoreStack stack;
    StoreStack::setShared(&stack);
    ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString());
    SkinManager::defaultManager().urls().setUseGateway(false);

    const QString link = publisher.url(QStringLiteral("files/large-manual.pdf")).toString();
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        auto page = std::make_shared<TabContainerViewController>();
        const qint64 start = bench::residentKilobytes();
        qint64 peak = start;
        qint64 longest = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.elapsed());
            sinceTick.restart();
            peak = std::max(peak, bench::residentKilobytes());
        });
        ticker.start();
        QElapsedTimer took;
        took.start();
        // The main thread runs its own event loop, as the app's does: it sleeps until its next
        // event, where a polling wait would sleep a millisecond or more between looks and
        // count that against the page.
        QEventLoop loop;
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            if (!page->storedFilePath().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        page->openBrowserForurl(link);
        loop.exec();
        const bool stored = !page->storedFilePath().isEmpty();
        ticker.stop();
        const qint64 size = stored ? QFileInfo(page->storedFilePath()).size() : 0;
        if (!stored || size != kDocumentBytes)
            ++failures;
        // The tick's own interval is no blocking.
        std::printf("round %d: %s %lld MB in %lld ms; peak memory %+.1f MB over the start; longest main-thread stretch %lld ms\n",
                    round + 1, stored ? "stored" : "NOT stored", static_cast<long long>(size / (1024 * 1024)),
                    static_cast<long long>(took.elapsed()), double(peak - start) / 1024.0,
                    static_cast<long long>(std::max<qint64>(0, longest - 2)));
        runs.addIn("MB", "peak memory over the start", double(peak - start) / 1024.0, 64);
        runs.add("longest main-thread stretch", double(std::max<qint64>(0, longest - 2)), 8);
        if (stored)
            QFile::remove(page->storedFilePath());
    }
    StoreStack::setShared(nullptr);
    runs.print();
    return failures == 0 ? 0 : 1;
}
