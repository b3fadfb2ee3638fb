// Small requests of one purpose (the version rules) to the sample publisher on loopback,
// through the server client's request engine and through a bare QNetworkAccessManager that
// posts the same body with the same headers and decodes the same JSON reply: 3,000 one at a
// time, and 8 times as many 8 at a time, so that a round of either lasts about as long. Prints
// the wall time and the CPU time per request of both, and the larger of the two cases' ratios
// as "wall ratio X" and "cpu ratio Y" (of the medians); then every round's CPU ratio goes
// against the goal of 1.2, the worst round of both cases on the last line. Each round also
// shows the context switches per request of the whole process (voluntary+involuntary), as
// getrusage counts them: a hand-off to a thread that sleeps shows there. A round runs the two
// clients in turns of 50 requests each; the engine's CPU of a turn takes in the writing of that
// turn's performance records. On a machine with more threads to run than cores, each client's
// own network thread can sit on a busier or a quieter core for half a second or more at a time,
// so a round is made long enough to span several such spells (3,000 requests one at a time,
// about 3 s of both clients' turns here), and each client's share of a spell is cut into turns.
//
//     build/bench/request_engine/bench_request_engine [--requests N] [--rounds R] [--only engine|bare]
//
// N is the requests of a round one at a time (8 N eight at a time); --only runs N of each.
// --only runs one of the two clients, for a profiler (valgrind --tool=callgrind) to see it alone.

#include "bench/support/Goals.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/Guid.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "bench/support/BenchEnvironment.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "server/ServerManager.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QJsonObject kBody{{QStringLiteral("Version"), QStringLiteral("2005001")}};

// User and system CPU seconds of this process so far.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Voluntary and involuntary context switches of all this process's threads so far: each
// hand-off to a sleeping thread shows as one, and costs more on a busy machine.
std::pair<long, long> contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

struct Timing
{
    double seconds = -1;
    double cpu = 0;
    double voluntarySwitches = 0;
    double involuntarySwitches = 0;
};

// Runs `count` requests with at most `parallel` in flight; `send(done)` starts one and calls
// done(ok) when it has its reply. Answers the wall-clock seconds taken (negative on failure) and
// the client's CPU seconds; `settle(done)`, when given, runs after the last reply, so that what
// the client leaves to finish later (the engine's performance records) is counted with it.
Timing run(int count, int parallel, const std::function<void(std::function<void(bool)>)> &send,
           const std::function<void(std::function<void()>)> &settle = {})
{
    int started = 0;
    int finished = 0;
    bool failed = false;
    // The main thread waits in its own event loop for the replies, as the app's does: a polling
    // wait would sleep a millisecond at a time past each reply, most of a request's own time
    // one at a time.
    QEventLoop replies;
    std::function<void()> startOne;
    startOne = [&] {
        ++started;
        send([&](bool ok) {
            ++finished;
            failed = failed || !ok;
            if (started < count)
                startOne();
            else if (finished == count)
                replies.quit();
        });
    };
    const double cpuBefore = cpuSeconds();
    const auto switchesBefore = contextSwitches();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < std::min(parallel, count); ++i)
        startOne();
    if (finished < count) {
        QTimer::singleShot(600000, &replies, &QEventLoop::quit);
        replies.exec();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (settle) {
        // The main thread sleeps in its own event loop until the answer comes, as the app's does.
        // A polling wait would wake every millisecond while the records' save waits for the
        // disk (a busy one can take hundreds of milliseconds to sync the store's files), and
        // count every wake-up against the engine.
        bool settled = false;
        QEventLoop loop;
        settle([&settled, &loop] {
            settled = true;
            loop.quit();
        });
        if (!settled) {
            QTimer::singleShot(600000, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    const auto switchesAfter = contextSwitches();
    return {failed || finished != count ? -1.0 : seconds, cpuSeconds() - cpuBefore,
            double(switchesAfter.first - switchesBefore.first), double(switchesAfter.second - switchesBefore.second)};
}

// The engine's performance records of the replies so far, written.
void settleEngine(std::function<void()> done)
{
    ZLPerformanceBatch::savePendingPerformance([done = std::move(done)](bool) { done(); });
}

// Requests of a round go in turns of this many, each client's turn after the other's: a change
// in the machine's load (a busy machine's load changes within a second) then falls on both.
// A turn's CPU time varies by some 15% even on an idle machine, so a round takes many turns of
// each. A short turn asks the engine for more saves of its records than the app makes (one per
// 250 ms or 200 records), which counts against the engine, not for it.
constexpr int kTurn = 50;

void engineSend(std::function<void(bool)> done)
{
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::Validation, kBody,
        [done = std::move(done)](const std::optional<QJsonObject> &reply, const auto &, const platform::Error &error) {
            static bool told = false;
            if (!reply && !told) {
                told = true;
                std::fprintf(stderr, "the engine's first failure: %s (%s)\n", qPrintable(error.localizedDescription()),
                             qPrintable(error.userInfo().value(platform::net::URLError::FailingURLStringKey).toString()));
            }
            done(reply.has_value());
        });
}

struct BareClient
{
    QNetworkAccessManager manager;
    QUrl url;

    void send(std::function<void(bool)> done)
    {
        // The same body the engine writes: the caller's keys with "OS" and "Device".
        QJsonObject body = kBody;
        body.insert(QStringLiteral("OS"), QStringLiteral("IOS"));
        body.insert(QStringLiteral("Device"), QStringLiteral("ipad"));
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("RequestID", Guid::randomGuid().description().toUtf8());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setTransferTimeout(60000);
        QNetworkReply *reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
            const QByteArray data = reply->readAll();
            const bool ok = reply->error() == QNetworkReply::NoError && QJsonDocument::fromJson(data).isObject();
            reply->deleteLater();
            done(ok);
        });
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZENLARK_SECURE_STORE", "file");
    bench::Application app(argc, argv);
    // None that this machine's administrator installed; ZLMDMManager reads it on first use.
    qputenv("ZENLARK_MANAGED_CONFIG", (app.root().path() + QStringLiteral("/Managed/managed.plist")).toUtf8());

    const int requests = bench::countArgument("--requests", 3000);
    const int rounds = bench::countArgument("--rounds", 3);
    const QString only = bench::argument("--only");

    tests::PublisherProcess publisher;
    if (!bench::startPublisher(publisher))
        return 1;
    StoreStack stack;
    StoreStack::setShared(&stack);
    if (const platform::Error error = ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString())) {
        std::fprintf(stderr, "the organization could not be stored: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    // Straight to the publisher, as the bare client goes: a skin that starts behind a gateway
    // would send the engine to a token endpoint first.
    SkinManager::defaultManager().urls().setUseGateway(false);

    ServerManager &client = ServerManager::defaultManager();
    BareClient bare;
    bare.url = QUrl(client.urlForPurpose(ServerPurpose::Validation));
    auto bareSend = [&](std::function<void(bool)> done) { bare.send(std::move(done)); };

    if (!only.isEmpty()) {
        const bool engineOnly = only == QLatin1String("engine");
        if (!engineOnly && only != QLatin1String("bare")) {
            std::fprintf(stderr, "--only takes engine or bare\n");
            return 1;
        }
        const std::function<void(std::function<void(bool)>)> send =
            engineOnly ? std::function<void(std::function<void(bool)>)>(engineSend) : bareSend;
        run(50, 8, send);
        bool ok = true;
        for (const int parallel : {1, 8}) {
            const Timing timing = run(requests, parallel, send);
            ok = ok && timing.seconds >= 0;
            std::printf("%s, %d at a time: wall per request %.0f us, CPU per request %.0f us, context switches per "
                        "request %.2f voluntary, %.2f involuntary\n",
                        qPrintable(only), parallel, timing.seconds / requests * 1e6, timing.cpu / requests * 1e6,
                        timing.voluntarySwitches / requests, timing.involuntarySwitches / requests);
        }
        platform::dispatch::runMainFor(500);
        client.cancelAllTasks();
        StoreStack::setShared(nullptr);
        return ok ? 0 : 1;
    }

    std::printf("%d requests one at a time and %d eight at a time, of purpose %lld (%s), %d rounds, median of the "
                "rounds\n",
                requests, requests * 8, qint64(ServerPurpose::Validation), qPrintable(bare.url.path()), rounds);
    bool allOk = true;
    bench::Runs runs;
    double wallRatio = 0;
    double cpuRatio = 0;
    for (const int parallel : {1, 8}) {
        // As many requests in flight make a round as many times as long.
        const int perRound = requests * parallel;
        // Warm both up at this concurrency, right before its rounds: connections open (the ones the
        // other concurrency left idle may have been closed by the publisher meanwhile), code paths
        // paged in.
        run(50, parallel, engineSend, settleEngine);
        run(50, parallel, bareSend);
        std::vector<double> engineTimes;
        std::vector<double> bareTimes;
        std::vector<double> engineCpu;
        std::vector<double> bareCpu;
        for (int r = 0; r < rounds; ++r) {
            // Alternated in turns, so a slow patch of the machine hits both.
            Timing engine{0, 0};
            Timing plain{0, 0};
            for (int done = 0; done < perRound && engine.seconds >= 0 && plain.seconds >= 0; done += kTurn) {
                const int turn = std::min(kTurn, perRound - done);
                const Timing engineTurn = run(turn, parallel, engineSend, settleEngine);
                const Timing plainTurn = run(turn, parallel, bareSend);
                const auto add = [](const Timing &sum, const Timing &turn) {
                    return turn.seconds < 0 ? turn
                                            : Timing{sum.seconds + turn.seconds, sum.cpu + turn.cpu,
                                                     sum.voluntarySwitches + turn.voluntarySwitches,
                                                     sum.involuntarySwitches + turn.involuntarySwitches};
                };
                engine = add(engine, engineTurn);
                plain = add(plain, plainTurn);
            }
            if (engine.seconds < 0 || plain.seconds < 0) {
                std::fprintf(stderr, "a request failed (%d at a time)\n", parallel);
                allOk = false;
                break;
            }
            engineTimes.push_back(engine.seconds);
            bareTimes.push_back(plain.seconds);
            engineCpu.push_back(engine.cpu);
            bareCpu.push_back(plain.cpu);
            if (plain.cpu > 0) {
                std::printf("%d at a time, round %d: CPU ratio %.2f, wall ratio %.2f, context switches per request "
                            "%.2f+%.2f (engine) vs %.2f+%.2f (bare, voluntary+involuntary)\n",
                            parallel, r + 1, engine.cpu / plain.cpu, engine.seconds / plain.seconds,
                            engine.voluntarySwitches / perRound, engine.involuntarySwitches / perRound,
                            plain.voluntarySwitches / perRound, plain.involuntarySwitches / perRound);
                runs.add(std::to_string(parallel) + " at a time, CPU vs bare client", engine.cpu / plain.cpu, 1.2, true);
            }
        }
        if (engineTimes.empty())
            continue;
        const double engine = median(engineTimes);
        const double plain = median(bareTimes);
        // Loopback time is mostly waiting on the peer; the client's own work shows in its CPU.
        const double cpuEngine = median(engineCpu);
        const double cpuPlain = median(bareCpu);
        std::printf("%d at a time: wall per request %.0f us (engine) vs %.0f us (bare), ratio %.2fx\n", parallel,
                    engine / perRound * 1e6, plain / perRound * 1e6, engine / plain);
        std::printf("%d at a time: CPU per request %.0f us (engine) vs %.0f us (bare), ratio %.2fx\n", parallel,
                    cpuEngine / perRound * 1e6, cpuPlain / perRound * 1e6, cpuPlain > 0 ? cpuEngine / cpuPlain : 0.0);
        wallRatio = std::max(wallRatio, engine / plain);
        if (cpuPlain > 0)
            cpuRatio = std::max(cpuRatio, cpuEngine / cpuPlain);
    }
    if (allOk) {
        std::printf("wall ratio %.2f\n", wallRatio);
        std::printf("cpu ratio %.2f\n", cpuRatio);
        runs.print();
    }
    // Let the performance records settle before the store goes.
    platform::dispatch::runMainFor(500);
    client.cancelAllTasks();
    StoreStack::setShared(nullptr);
    return allOk ? 0 : 1;
}
