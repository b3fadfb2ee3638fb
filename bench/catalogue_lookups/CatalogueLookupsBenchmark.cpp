// The lookups that every request and every report-to-report navigation makes (the current
// application's identifier, a report by identifier with its version) on a catalogue of
// 20 applications x 10 folders x 25 reports, saved to the store and read on the main context.
// Goals: each lookup at most 8 ms, one frame: they run on the main thread inside the tap that
// starts the request or the navigation, which must answer within the frame it was made in.

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "platform/foundation/FileLocations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kApplications = 20;
constexpr int kFolders = 10;
constexpr int kReports = 25;

void fillCatalogue()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    for (int a = 0; a < kApplications; ++a) {
        Ref<ZLApplication> app = main->insert<ZLApplication>();
        app->setAppID(QStringLiteral("A%1").arg(a));
        app->setIsDefault(a == 0);
        app->setIsSelected(a == kApplications / 2);
        for (int f = 0; f < kFolders; ++f) {
            Ref<ZLFolder> folder = main->insert<ZLFolder>();
            folder->setOrdinal(f);
            folder->setApplication(app);
            for (int r = 0; r < kReports; ++r) {
                Ref<ZLReport> report = main->insert<ZLReport>();
                report->setReportID(QStringLiteral("R%1-%2-%3").arg(a).arg(f).arg(r));
                report->setReportUpdateID(QStringLiteral("U%1").arg(r));
                report->setOrdinal(r);
                report->setFolder(folder);
            }
        }
    }
    if (!main->save())
        qFatal("the catalogue could not be saved");
    main->reset();
}

void BM_CurrentAppID(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ZLCoreData::currentAppID());
}

void BM_SlimReportWithID(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        const Ref<ZLReport> report = ZLCoreData::slimReportWithID(QStringLiteral("R%1-%2-%3").arg(i % kApplications).arg(i % kFolders).arg(i % kReports));
        benchmark::DoNotOptimize(report ? report->reportUpdateID() : QString());
        ++i;
    }
}

void BM_SelectedReport(benchmark::State &state)
{
    const Ref<ZLApplication> app = ZLCoreData::currentApplication();
    for (auto _ : state)
        benchmark::DoNotOptimize(app->selectedReport());
}

} // namespace

BENCHMARK(BM_CurrentAppID)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlimReportWithID)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectedReport)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillCatalogue();
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_CurrentAppID", 8}, {"BM_SlimReportWithID", 8}, {"BM_SelectedReport", 8}});
    benchmark::Shutdown();
    StoreStack::setShared(nullptr);
    return 0;
}
