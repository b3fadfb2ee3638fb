// A 200 MB file downloaded from the sample publisher on loopback through the share activities'
// download base, against a bare QNetworkAccessManager download into a QFile in the same run:
// both times, their ratio and the peak memory above the start of each. Goals: a ratio of at most
// 1.2 and under 32 MB of memory growth (the body goes to disk as it arrives). A plain
// executable: `--rounds R` repeats the pair.

#include "browser/ZLFileActivity.h"

#include "bench/support/BenchEnvironment.h"
#include "bench/support/Goals.h"
#include "platform/foundation/Dispatch.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Downloads the same loopback file twice a round, once with a bare QNetworkAccessManager and once
// through ZLPdfActivity, and compares the two. Each side is a lambda that leaves its time, memory
// growth and stored size in variables of the round, then removes its file. PeakMemory samples
// during the transfer, and StoredRecorder turns the activity's delegate calls into something the
// wait can test. Wrong sizes decide the exit code, while time ratio and memory growth go to the
// table printed at the end.
constexpr qint64 kFileBytes = 200LL * 1024 * 1024;

// Samples the resident memory while a transfer runs.
struct PeakMemory
{
    // Members are initialised in the order declared, so peak can begin at start and the growth is
    // never negative.
    qint64 start = bench::residentKilobytes();
    qint64 peak = start;
    QTimer ticker;
    // The timer fires only while the main thread handles events, so memory is sampled between
    // pieces of main-thread work, at most every 5 ms. The lambda holds this, so the object has to
    // stay where it was built.
    PeakMemory()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] { peak = std::max(peak, bench::residentKilobytes()); });
        ticker.start();
    }
    // Kilobytes to megabytes: a start of 50,000 and a peak of 60,240 give 10.0.
    double growthMB() const { return double(peak - start) / 1024.0; }
};

// Takes the preview call as the sign of success, since it carries the URL of the stored file.
// Exactly these two members, stored and failed, end the wait in share.
class StoredRecorder : public ZLActivityDelegate
{
public:
    QUrl stored;
    bool failed = false;
    void activityWantsToPreviewUrl(ZLBaseActivity *, const QUrl &url) override { stored = url; }
    void activityDidFailWithError(ZLBaseActivity *, const platform::Error &) override { failed = true; }
    void activityDidProgress(ZLBaseActivity *, float) override {}
    void activityDidFinishSaving(ZLBaseActivity *) override {}
    void activityWillStart(ZLBaseActivity *) override {}
    ZLSaveNames activityWillStartSave(ZLBaseActivity *) override { return {QStringLiteral("application/pdf"), QStringLiteral("large.pdf")}; }
};

} // namespace

int main(int argc, char **argv)
{
    bench::Application app(argc, argv);
    const QTemporaryDir &root = app.root();
    const int rounds = bench::countArgument("--rounds", 1);
    bench::Runs runs;

    tests::PublisherProcess publisher;
    if (!bench::addSparsePdf(publisher, QStringLiteral("large.pdf"), kFileBytes)) {
        std::fprintf(stderr, "the file cannot be written\n");
        return 1;
    }
    if (!bench::startPublisher(publisher))
        return 1;
    const QUrl link = publisher.url(QStringLiteral("files/large.pdf"));
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        // The two in turns, first one then the other, so that neither always pays the warm-up.
        qint64 bareMs = 0, bareSize = 0;
        double bareMB = 0;
        // Returns false only if the target cannot be opened. A transfer that fails or runs out of
        // time still returns true, and shows up as a wrong bareSize.
        auto bare = [&] {
            const QString target = root.filePath(QStringLiteral("bare.pdf"));
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            QNetworkAccessManager manager;
            PeakMemory memory;
            QElapsedTimer took;
            took.start();
            QNetworkReply *reply = manager.get(QNetworkRequest(link));
            // Each piece is written as it arrives, so the body does not pile up in the reply and
            // the memory growth stays comparable.
            QObject::connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
            bool done = false;
            QObject::connect(reply, &QNetworkReply::finished, [&] {
                // Takes whatever is still unread when the reply ends.
                out.write(reply->readAll());
                done = true;
            });
            platform::dispatch::runMainUntil([&] { return done; }, 120000);
            bareMs = took.elapsed();
            memory.ticker.stop();
            bareMB = memory.growthMB();
            // QFile buffers its writes, so the file is closed before its size is read from disk.
            out.close();
            bareSize = QFileInfo(target).size();
            reply->deleteLater();
            QFile::remove(target);
            return true;
        };
        qint64 shareMs = 0, shareSize = 0;
        double shareMB = 0;
        auto share = [&] {
            // Declared before the activity, which is given its address, so that it is destroyed
            // after the local reference to the activity.
            StoredRecorder delegate;
            auto activity = std::make_shared<ZLPdfActivity>();
            activity->setActivityDelegate(&delegate);
            PeakMemory memory;
            QElapsedTimer took;
            took.start();
            activity->prepare({link});
            // Waits for either outcome. Without the failed test, a broken download would hold the
            // round until the time limit.
            platform::dispatch::runMainUntil([&] { return !delegate.stored.isEmpty() || delegate.failed; }, 120000);
            shareMs = took.elapsed();
            memory.ticker.stop();
            shareMB = memory.growthMB();
            // Nothing stored counts as size 0, which the size check below turns into a failed
            // round.
            shareSize = delegate.stored.isEmpty() ? 0 : QFileInfo(delegate.stored.toLocalFile()).size();
            if (!delegate.stored.isEmpty())
                QFile::remove(delegate.stored.toLocalFile());
        };
        if (round % 2 == 0) {
            if (!bare())
                return 1;
            share();
        } else {
            share();
            if (!bare())
                return 1;
        }
        if (bareSize != kFileBytes || shareSize != kFileBytes)
            ++failures;
        // 900 ms against 600 ms gives 1.50, which is over the goal of 1.2. The test for 0 avoids a
        // division by zero.
        const double ratio = bareMs > 0 ? double(shareMs) / double(bareMs) : 0;
        std::printf("round %d: share activity %lld MB in %lld ms (memory %+.1f MB); bare QNetworkAccessManager %lld MB in %lld ms "
                    "(memory %+.1f MB); ratio %.2f\n",
                    round + 1, static_cast<long long>(shareSize / (1024 * 1024)), static_cast<long long>(shareMs), shareMB,
                    static_cast<long long>(bareSize / (1024 * 1024)), static_cast<long long>(bareMs), bareMB, ratio);
        // The bare download's growth is only printed; the goal is on the activity alone.
        runs.addIn("MB", "share activity's memory growth", shareMB, 32);
        runs.add("share activity vs bare download", ratio, 1.2, true);
    }
    runs.print();
    return failures == 0 ? 0 : 1;
}
