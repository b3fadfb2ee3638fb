// A 200 MB PDF linked from a report, checked and downloaded from the sample publisher on
// loopback by a page, as a tapped link is: the peak memory above the start and the longest
// stretch the main thread was kept from its event loop meanwhile. Goals: at most 64 MB and 8 ms.
// A plain executable: one transfer is one measurement (`--rounds R` repeats it).

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace tests {

QString sourcePath(const QString &relative)
{
    QString root = qEnvironmentVariable("ZENLARK_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(ZENLARK_SOURCE_DIR);
    return root + QLatin1Char('/') + relative;
}

} // namespace tests

namespace {

constexpr qint64 kDocumentBytes = 200LL * 1024 * 1024;

// Resident memory in kB.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zenlark-bench-XXXXXX"));
    qputenv("ZENLARK_HOME", root.path().toUtf8());
    platform::FileLocations::setRoot(root.path());
    QApplication app(argc, argv);
    platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
    int rounds = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--rounds"))
            rounds = std::max(1, args.at(i + 1).toInt());

    tests::PublisherProcess publisher;
    const QString files = QDir(publisher.dataFolder()).filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    {
        // A sparse file: the disk holds next to nothing, the transfer all of it.
        QFile document(QDir(files).filePath(QStringLiteral("large-manual.pdf")));
        if (!document.open(QIODevice::WriteOnly) || document.write("%PDF-1.4\n") < 0 || !document.resize(kDocumentBytes)) {
            std::fprintf(stderr, "the document cannot be written\n");
            return 1;
        }
    }
    QString error;
    if (!publisher.start(&error)) {
        std::fprintf(stderr, "the sample publisher did not start: %s\n", qPrintable(error));
        return 1;
    }
    StoreStack stack;
    StoreStack::setShared(&stack);
    ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString());
    SkinManager::defaultManager().urls().setUseGateway(false);

    const QString link = publisher.url(QStringLiteral("files/large-manual.pdf")).toString();
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        auto page = std::make_shared<TabContainerViewController>();
        const qint64 start = residentKilobytes();
        qint64 peak = start;
        qint64 longest = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(2);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.elapsed());
            sinceTick.restart();
            peak = std::max(peak, residentKilobytes());
        });
        ticker.start();
        QElapsedTimer took;
        took.start();
        page->openBrowserForurl(link);
        const bool stored = platform::dispatch::runMainUntil([&] { return !page->storedFilePath().isEmpty(); }, 120000);
        ticker.stop();
        const qint64 size = stored ? QFileInfo(page->storedFilePath()).size() : 0;
        if (!stored || size != kDocumentBytes)
            ++failures;
        // The tick's own interval is no blocking.
        std::printf("round %d: %s %lld MB in %lld ms; peak memory %+.1f MB over the start; longest main-thread stretch %lld ms\n",
                    round + 1, stored ? "stored" : "NOT stored", static_cast<long long>(size / (1024 * 1024)),
                    static_cast<long long>(took.elapsed()), double(peak - start) / 1024.0,
                    static_cast<long long>(std::max<qint64>(0, longest - 2)));
        if (stored)
            QFile::remove(page->storedFilePath());
    }
    StoreStack::setShared(nullptr);
    return failures == 0 ? 0 : 1;
}
