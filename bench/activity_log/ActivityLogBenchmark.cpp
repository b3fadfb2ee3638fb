// The activity log over 1,000 kept actions of 50 actions in mixed statuses (waiting, in progress,
// failed, and some outside 0 to 5). Measured: loading the log to its first frame (the store's
// fetch, the screen presented in its navigation controller and painted), one scroll frame of a
// screen's height (200 of them per run at least), and a list rebuild alone. Goals: the first
// frame at most 150 ms, a scroll frame at most 8 ms.
//
// Then a resend-all of 1,000 waiting and failed records against the sample publisher on loopback,
// its write-backs accepted and complete at the first status question, polled every 10 ms: the
// time until every record is gone, the longest main-thread stall meanwhile (a 1 ms timer's
// longest gap, the resend-all call itself counted) and the number of list rebuilds (coalesced to
// one per turn of the main queue). Goal: no stall over 50 ms.

#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActionsDispatchViewController.h"
#include "actions/log/ActivityLogRegistration.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "bench/support/BenchEnvironment.h"
#include "server/ServerManager.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using platform::store::Ref;

constexpr int kRecords = 1000;
constexpr int kActions = 50;

QString actionID(int action) { return QStringLiteral("A_BENCH_%1").arg(action, 2, 10, QLatin1Char('0')); }

// A write-back body as the write-back paths build it. `sentActionID` is the action the publisher
// is asked to run: for the resend-all the fixture tracker's silent archive, complete at the first
// status question and without a message.
QVariantMap body(const QString &sentActionID, const QString &name, int n)
{
    return QVariantMap{
        {QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
        {QStringLiteral("ReportID"), QStringLiteral("OPS_TASKS")},
        {QStringLiteral("TabID"), QStringLiteral("T_TASKS")},
        {QStringLiteral("TabName"), QStringLiteral("Tasks")},
        {QStringLiteral("WB_Data"),
         QVariantMap{{QStringLiteral("Action"),
                      QVariantMap{{QStringLiteral("ActionDescription"), QStringLiteral("")},
                                  {QStringLiteral("ActionID"), sentActionID},
                                  {QStringLiteral("ActionName"), name},
                                  {QStringLiteral("ButtonText"), QStringLiteral("Go")},
                                  {QStringLiteral("parameters"), QVariantList{}}}},
                     {QStringLiteral("Rows"),
                      QVariantList{QVariantMap{{QStringLiteral("Data"),
                                                QVariantList{QVariantMap{{QStringLiteral("Name"), QStringLiteral("Task")},
                                                                         {QStringLiteral("Value"), QStringLiteral("T-%1").arg(n)}}}}}}}}},
    };
}

QVariantMap userInfo(int n)
{
    QVariantList parameters;
    for (int p = 0; p < 1 + n % 4; ++p)
        parameters.append(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Parameter %1").arg(p)},
                                      {QStringLiteral("Value"), QStringLiteral("Value %1 of record %2").arg(p).arg(n)}});
    return {{QStringLiteral("ParamsArray"), parameters},
            {QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), QStringLiteral("Operations")},
                                                         {QStringLiteral("ReportName"), QStringLiteral("Tasks %1").arg(n % 7)},
                                                         {QStringLiteral("TabName"), QStringLiteral("Open tasks")}}}};
}

void clearRecords()
{
    ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
    if (const auto all = ZLCoreData::allActionDispatchs())
        for (const Ref<ZLActionDispatch> &record : *all)
            (void)center.deleteActionDispatch(record->dispatchID());
}

// 1,000 records, the newest first in the log; `forResend` keeps only waiting and failed ones (the
// resend-all button is off while any record is in progress), each sent as the fixture tracker's
// silent archive.
void fillRecords(bool forResend)
{
    clearRecords();
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    const QDateTime start = QDateTime::currentDateTime().addDays(-3);
    for (int n = 0; n < kRecords; ++n) {
        const int action = n % kActions;
        const QString name = QStringLiteral("Bench action %1").arg(action);
        DispatchStatus status = DispatchStatus::waiting;
        if (forResend)
            status = n % 2 ? DispatchStatus::failed : DispatchStatus::waiting;
        else
            status = n % 3 == 0 ? DispatchStatus::waiting : n % 3 == 1 ? DispatchStatus::failed : DispatchStatus::inProgress;
        const QString writeBackID = QStringLiteral("-%1").arg(n + 1);
        const platform::Error error = ZLActionsDispatchCenter::defaultCenter().createDispatchAction(
            actionID(action), body(forResend ? QStringLiteral("A_SILENT") : actionID(action), name, n), userInfo(n),
            writeBackID, status);
        if (error)
            qFatal("keeping record %d failed: %s", n, qPrintable(error.localizedDescription()));
        const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(writeBackID);
        record->setDispatchDate(start.addSecs(qint64(n) * 60));
        if (!forResend && n % 97 == 0)
            record->setStatus(9); // outside 0 to 5: shown failed
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

void storeActions()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    for (int action = 0; action < kActions; ++action) {
        const Ref<ZLAction> stored = main->insert<ZLAction>();
        stored->setActionID(actionID(action));
        stored->setName(QStringLiteral("Bench action %1").arg(action));
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

struct Opened
{
    std::shared_ptr<ActionsDispatchViewController> log;
    std::shared_ptr<kit::NavigationController> navigation;
};

Opened openOn(kit::test::Harness &harness, const std::shared_ptr<kit::ViewController> &host)
{
    auto log = kit::Storyboard::storyboardWithName(ActionsDispatchViewController::StoryboardName)
                   ->instantiate<ActionsDispatchViewController>(ActionsDispatchViewController::Identifier);
    if (!log)
        qFatal("no activity log scene");
    auto navigation = std::make_shared<kit::NavigationController>(log);
    navigation->navigationBar()->setTranslucent(false);
    host->present(navigation, false);
    harness.flush();
    log->view()->repaint();
    return {log, navigation};
}

void loadToFirstFrame(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    int rows = 0;
    for (auto _ : state) {
        ZLCoreData::mainContext()->reset();
        const Opened opened = openOn(harness, host);
        rows = opened.log->actionsTableView()->numberOfRowsInSection(0);
        state.PauseTiming();
        host->dismiss(false);
        harness.flush();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The list rebuilt from the store alone (as each change announcement causes, once per turn).
void rebuild(benchmark::State &state)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    const Opened opened = openOn(harness, host);
    for (auto _ : state) {
        opened.log->reloadData();
        opened.log->actionsTableView()->repaint();
    }
    state.counters["rows"] = opened.log->actionsTableView()->numberOfRowsInSection(0);
}

void scrollFrame(benchmark::State &state)
{
    kit::test::Harness harness(kit::Screen::main().profile());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    const Opened opened = openOn(harness, host);
    kit::TableView *table = opened.log->actionsTableView();
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table, [&] {
            if (table->contentOffset().y() >= table->maximumOffset().y())
                table->setContentOffset(QPoint(0, 0));
            table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), table->maximumOffset().y())));
        });
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
}

void scrollFrameTablet(benchmark::State &state)
{
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    scrollFrame(state);
}

void scrollFramePhone(benchmark::State &state)
{
    kit::Screen::main().setProfile(kit::DeviceProfile::phone());
    scrollFrame(state);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
}

int resendAllAgainstThePublisher(bench::Runs &runs)
{
    tests::PublisherProcess publisher;
    if (!bench::startPublisher(publisher))
        return 1;
    if (const platform::Error error = ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString().chopped(1))) {
        std::fprintf(stderr, "the organization could not be stored: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    SkinManager::defaultManager().urls().setUseGateway(false);
    ServerManager::defaultManager().setPollingIntervalForTesting(0.01);
    fillRecords(true);

    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto host = std::make_shared<kit::ViewController>();
    harness.setRootViewController(host);
    harness.flush();
    const Opened opened = openOn(harness, host);
    const int listed = opened.log->actionsTableView()->numberOfRowsInSection(0);
    const int rebuildsBefore = opened.log->rebuildCount();

    ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
    const auto openCount = [&center] {
        return center.dispatchActionsWithStatuses({DispatchStatus::waiting, DispatchStatus::failed, DispatchStatus::inProgress}).size();
    };
    qint64 longestGap = 0;
    QElapsedTimer total;
    total.start();
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QList<QPair<qint64, qint64>> longGaps; // (since the start, the gap) of each gap over 50 ms
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        longestGap = std::max(longestGap, gap);
        if (gap > 50)
            longGaps.append({total.elapsed(), gap});
    });
    sinceTick.start();
    ticker.start();
    opened.log->resendAll();
    // The call itself runs on the main thread too: its own time counts as a stall.
    longestGap = std::max(longestGap, sinceTick.restart());
    // The screen's own list, rebuilt from the store after each turn's announcements: no fetch of
    // the wait's own on the main thread.
    const bool done = platform::dispatch::runMainUntil([&] { return opened.log->dispatchesDataSource().isEmpty(); }, 300000);
    // The last announcement's rebuild: one more turn.
    harness.flush();
    ticker.stop();
    const qsizetype left = openCount();
    const int rows = opened.log->actionsTableView()->numberOfRowsInSection(0);
    const int rebuilds = opened.log->rebuildCount() - rebuildsBefore;
    const qsizetype received = publisher.acceptedWriteBacks().size();
    runs.add("resend-all main-thread stall", double(longestGap), 50);
    std::printf("resend-all of %d records (%d listed): %.2f s, %lld left open, %d rows after, %lld received by the publisher, "
                "longest main-thread stall %lld ms, %d list rebuilds\n",
                kRecords, listed, double(total.elapsed()) / 1000.0, qlonglong(left), rows, qlonglong(received),
                qlonglong(longestGap), rebuilds);
    qint64 stalledFor = 0;
    for (const auto &longGap : longGaps)
        stalledFor += longGap.second;
    std::printf("  %lld stalls over 50 ms, %.2f s in all; the first ending %.2f s after the start\n", qlonglong(longGaps.size()),
                double(stalledFor) / 1000.0, longGaps.isEmpty() ? 0.0 : double(longGaps.front().first) / 1000.0);
    host->dismiss(false);
    harness.flush();
    ServerManager::defaultManager().setPollingIntervalForTesting(0);
    return done && left == 0 ? 0 : 1;
}

} // namespace

BENCHMARK(loadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrameTablet)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(scrollFramePhone)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    QTemporaryDir dir;
    qputenv("ZENLARK_HOME", dir.path().toUtf8());
    qputenv("ZENLARK_MANAGED_CONFIG", (dir.path() + QStringLiteral("/Managed/managed.plist")).toUtf8());
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    registerUiInterfaceFiles();
    registerActivityLog();
    StoreStack stack;
    StoreStack::setShared(&stack);
    storeActions();
    fillRecords(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::Runs runs = bench::collectAgainstGoals(
        {{"loadToFirstFrame", 150}, bench::frameGoal("scrollFrameTablet", 8), bench::frameGoal("scrollFramePhone", 8)});
    benchmark::Shutdown();
    const int resent = resendAllAgainstThePublisher(runs);
    runs.print();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return resent;
}
