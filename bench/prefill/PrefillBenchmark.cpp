// The values a navigation brings put into a parameterized report of 15 parameters before its
// hidden request, on the main queue: a list of 500 regions, 13 free texts, and a dynamic
// collection of 20,000 rows under the 500 regions, refiltered when the region is filled. Each
// iteration fills another region, so every one refilters. Goal: at most 100 ms.

#include "report/TemplatesViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "platform/foundation/FileLocations.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "platform/foundation/LocalTime.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <string>

using platform::store::Key;
using platform::store::Ref;

namespace {

// Row r of the collection belongs to region r % kParents, which gives each region 20000 / 500 = 40
// sites.
constexpr int kParents = 500;
constexpr int kRows = 20000;
// With the region and the site these make the 15 parameters that the final check counts.
constexpr int kTexts = 13;

// Fetched at the end of fillReport and used by every round. As a global it outlives main's
// StoreStack, so main clears it by hand first.
Ref<ZLReport> g_report;

// Builds the region list, the free texts and the site collection, saves them, and leaves the
// fetched report in g_report. The shared StoreStack must be set before the call.
void fillReport()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R"));
    Ref<ZLReportListParameter> region = main->insert<ZLReportListParameter>();
    region->setParameterID(QStringLiteral("P_REGION"));
    region->setType(QStringLiteral("List"));
    region->setOrdinal(1);
    region->setReport(report);
    for (int p = 0; p < kParents; ++p) {
        Ref<ZLReportAllowedMember> member = main->insert<ZLReportAllowedMember>();
        // Member p carries the same pair, "R7" and "Region 7" for p = 7, as the first two columns
        // of the site rows, so a chosen region can be matched to its sites.
        member->setMemberID(QStringLiteral("R%1").arg(p));
        member->setValue(QStringLiteral("Region %1").arg(p));
        member->setReportListParameter(region);
    }
    for (int t = 0; t < kTexts; ++t) {
        Ref<ZLReportParameter> text = main->insert<ZLReportParameter>();
        text->setParameterID(QStringLiteral("P_TEXT%1").arg(t));
        text->setType(QStringLiteral("FreeText"));
        text->setDataType(QStringLiteral("System.String"));
        text->setOrdinal(2 + t);
        text->setReport(report);
    }
    Ref<ZLReportDynamicCollectionParameter> sites = main->insert<ZLReportDynamicCollectionParameter>();
    sites->setParameterID(QStringLiteral("P_SITE"));
    sites->setType(QStringLiteral("DynamicCollection"));
    sites->setTypePriority(2);
    sites->setOrdinal(20);
    sites->setReport(report);
    Ref<ZLReportDynamicCollectionSource> source = main->insert<ZLReportDynamicCollectionSource>();
    source->setSourceType(QStringLiteral("Parameter"));
    // Must equal the region's parameterID: it is what makes the sites depend on the region.
    source->setSourceID(QStringLiteral("P_REGION"));
    sites->setSource(source);
    Ref<ZLDataItemDC> item = main->insert<ZLDataItemDC>();
    item->setDataItemID(QStringLiteral("DI_SITES"));
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 1; c <= 5; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c));
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRowDC> row = main->insert<ZLDIRowDC>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        const int parent = r % kParents;
        // One value for each of C1 to C5, in column order. Row 507 gives "R7", "Region 7", "S507",
        // "Site 507" and "0". The last is "1" only for r below 500, which is exactly one row in
        // each region.
        const QString values[] = {QStringLiteral("R%1").arg(parent), QStringLiteral("Region %1").arg(parent),
                                  QStringLiteral("S%1").arg(r), QStringLiteral("Site %1").arg(r),
                                  r < kParents ? QStringLiteral("1") : QStringLiteral("0")};
        for (int c = 0; c < 5; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(values[c]);
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    sites->setDataItem(item);
    if (!main->save())
        qFatal("the benchmark store cannot be saved");
    // The fetch comes after the reset, so the rounds work on a report read back from the store and
    // not on the objects just inserted.
    main->reset();
    g_report = main->fetchOne<ZLReport>(Key(QStringLiteral("reportID")) == QStringLiteral("R"));
}

// One screen serves all rounds of a run, and the report keeps what the previous round filled in.
// Building the map of prefilled values is inside the timed loop as well.
void BM_ResolveFifteenParameters(benchmark::State &state)
{
    auto screen = std::make_shared<TemplatesViewController>();
    int round = 0;
    // The parameters of the last round that came out with the value they were given, as the
    // hidden request needs them: fewer would send the report to the parameter screen instead.
    int resolved = 0;
    QString unresolved;
    for (auto _ : state) {
        // 7 and 500 share no factor, so the rounds pass through all 500 regions before one
        // returns: 0, 7, 14 up to 497, then 4. Two rounds in a row never fill the same region.
        const int parent = (round++ * 7) % kParents;
        // The site has to belong to the region of the same round. Row parent + 500 does, since
        // (parent + 500) % 500 is parent: region 7 goes with "Site 507". Both are given by their
        // label, not their ID.
        QVariantMap prefilled{{QStringLiteral("P_REGION"), QVariantMap{{QStringLiteral("value"), QStringLiteral("Region %1").arg(parent)}}},
                              {QStringLiteral("P_SITE"), QVariantMap{{QStringLiteral("value"), QStringLiteral("Site %1").arg(parent + kParents)}}}};
        for (int t = 0; t < kTexts; ++t)
            prefilled.insert(QStringLiteral("P_TEXT%1").arg(t), QVariantMap{{QStringLiteral("value"), QStringLiteral("text %1").arg(t)}});
        // What the resolution does for each parameter, in the order of their kinds.
        QVariantList parameters;
        resolved = 0;
        unresolved.clear();
        for (const Ref<ZLReportParameter> &parameter : g_report->fullParametersArrayByType()) {
            // A parameter without an entry yields an empty string through the chained lookups
            // instead of failing.
            const QString value = prefilled.value(parameter->parameterID()).toMap().value(QStringLiteral("value")).toString();
            screen->fillValue(value, parameter);
            // Follows fillValue, so the region already holds its new value when the sites under it
            // are refiltered.
            screen->fillParametersforSourceParameter(parameter, g_report);
            const QVariantMap encoding = parameter->parameterValuesAndIds();
            // Compares the label, "Region 7", since that is the form the values were given in; the
            // ID "R7" would not match.
            if (encoding.value(QStringLiteral("ValueLabel")).toString() == value)
                ++resolved;
            else
                unresolved += QLatin1Char(' ') + parameter->parameterID();
            parameters.append(encoding);
        }
        // The encodings are otherwise unused, so this keeps the compiler from dropping the work
        // that produces them.
        benchmark::DoNotOptimize(parameters.constData());
        benchmark::ClobberMemory();
    }
    // The region, the 13 texts and the site. A shortfall marks the run as failed, so that a fast
    // time from unresolved parameters is not taken for a result.
    if (resolved != 1 + kTexts + 1) {
        // Static, so the pointer handed to SkipWithError stays valid after this function has
        // returned.
        static std::string message;
        message = QStringLiteral("%1 of 15 parameters resolved; not:%2").arg(resolved).arg(unresolved).toStdString();
        state.SkipWithError(message.c_str());
    }
}

} // namespace

// Judged by wall clock. No iteration count is fixed, so the library may call the function several
// times with growing counts, each call starting again at region 0 with a new screen.
BENCHMARK(BM_ResolveFifteenParameters)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    // A platform already named in the environment is kept; unset or empty falls back to offscreen.
    // Qt reads it when the QApplication is constructed, so it is set before that.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Declared before the stack, so the directory is removed only after the stack is destroyed.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillReport();
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_ResolveFifteenParameters", 100}});
    benchmark::Shutdown();
    g_report = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
