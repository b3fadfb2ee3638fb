// The Box folder browser over the sample publisher's Box fake with a folder of 5,000 items,
// listed in pages of 1,000: the first frame once the first page has come, and the frames of a
// scroll through the list (painted as the window would be) while the other pages arrive.
// Goals: at most 150 ms and 8 ms. A plain executable: one opening is one measurement
// (`--rounds R` repeats it).

#include "browser/ZLBoxViewController.h"

#include "ui/UiRegistration.h"

#include "bench/support/BenchEnvironment.h"
#include "bench/support/Frame.h"
#include "bench/support/Goals.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"
#include "platform/secure/SecureStore.h"
#include "tests/platform/box/BoxTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kItems = 5000;

bool post(const QUrl &url, const QJsonObject &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson());
    platform::dispatch::runMainUntil([&] { return reply->isFinished(); }, 20000);
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    delete reply;
    return ok;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("ZENLARK_SECURE_STORE", "file");
    bench::Application app(argc, argv);
    registerUiInterfaceFiles();
    const int rounds = bench::countArgument("--rounds", 1);
    bench::Runs runs;

    tests::PublisherProcess publisher;
    if (!bench::startPublisher(publisher))
        return 1;
    // A folder of its own with exactly the items measured.
    const QJsonObject benchFolder{{QStringLiteral("type"), QStringLiteral("folder")}, {QStringLiteral("id"), QStringLiteral("1900")},
                                  {QStringLiteral("name"), QStringLiteral("Bench")}};
    if (!post(publisher.url(QStringLiteral("box/_control/items")), {{QStringLiteral("folder"), QStringLiteral("0")}, {QStringLiteral("items"), QJsonArray{benchFolder}}})
        || !post(publisher.url(QStringLiteral("box/_control/items")), {{QStringLiteral("folder"), QStringLiteral("1900")}, {QStringLiteral("generate"), kItems}})) {
        std::fprintf(stderr, "the items could not be made\n");
        return 1;
    }
    auto store = platform::secure::SecureStore::fileStore(app.root().path());
    platform::box::BoxClient &client = platform::box::BoxClient::defaultClient();
    client.setSecureStore(store.get());
    client.setAddresses(platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/"))));
    client.setSignInPrompt(boxtest::formPrompt(true));
    client.setClientID(QStringLiteral("bench-client"), QStringLiteral("bench-secret"));
    bool signedIn = false;
    client.authenticate([&](const std::optional<platform::box::BoxUser> &user, const platform::Error &) { signedIn = bool(user); });
    platform::dispatch::runMainUntil([&] { return signedIn; }, 20000);
    if (!signedIn) {
        std::fprintf(stderr, "the Box sign-in failed\n");
        return 1;
    }

    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    QWidget *window = kit::Screen::main().widget();
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        auto browser = std::make_shared<ZLBoxViewController>(QStringLiteral("bench-client"), QStringLiteral("bench-secret"), QStringLiteral("1900"));
        host->present(browser, false);
        harness.flush();
        BoxFolderViewController *folder = browser->rootFolderView();
        // The turn the first page is applied in: checked on every turn of the event loop.
        QElapsedTimer firstFrame;
        double firstFrameMs = -1;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (firstFrameMs >= 0 || folder->items().isEmpty())
                return;
            firstFrame.start();
            window->repaint();
            firstFrameMs = msSince(firstFrame);
        });
        watch.start();
        platform::dispatch::runMainUntil([&] { return firstFrameMs >= 0; }, 20000);
        watch.stop();

        // One screen at a time to the end, the later pages coming in meanwhile.
        bench::Frames scrollFrames;
        int frameCount = 0;
        const int screen = std::max(1, folder->tableView()->height());
        for (int offset = 0; offset < kItems * BoxFolderViewController::RowHeight && frameCount < 2000; offset += screen / 2) {
            // At the end of what has come so far: the next page's wait is not a frame either.
            if (offset + screen > folder->items().size() * BoxFolderViewController::RowHeight)
                platform::dispatch::runMainUntil([&] { return !folder->isLoading(); }, 20000);
            scrollFrames(window, [&] { folder->tableView()->setContentOffset(QPoint(0, offset)); });
            ++frameCount;
            // The pages' own turns: network and decoding are not frames.
            QCoreApplication::processEvents();
        }
        platform::dispatch::runMainUntil([&] { return folder->hasAllItems() && !folder->isLoading(); }, 20000);
        std::vector<double> frames = scrollFrames.milliseconds();
        std::sort(frames.begin(), frames.end());
        const double median = frames.empty() ? 0 : frames[frames.size() / 2];
        const double p99 = frames.empty() ? 0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        const double worst = frames.empty() ? 0 : frames.back();
        const qsizetype listed = folder->items().size();
        if (firstFrameMs < 0 || listed != kItems)
            ++failures;
        runs.add("first frame", firstFrameMs, 150);
        runs.addFrames("scroll frame", scrollFrames.percentile95(), worst, 8);
        std::printf("round %d: %lld items listed; first frame after the first page %.1f ms; %zu scroll frames, median %.2f ms, 99th %.2f ms, worst %.2f ms\n",
                    round + 1, static_cast<long long>(listed), firstFrameMs, frames.size(), median, p99, worst);
        host->dismiss(false);
        harness.flush();
    }
    client.signOut();
    client.setSecureStore(nullptr);
    runs.print();
    return failures == 0 ? 0 : 1;
}
