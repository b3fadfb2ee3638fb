// The pie chart page from stored rows to its first painted frame: 10,000 rows in 1,000 slices,
// `filter` plus the first frame (goal: at most 150 ms).

#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/screens/ZLPieChartViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using platform::store::Ref;

namespace {

// The page's view gets this size before layout, and the image it is painted into copies the view's
// size, so it also sets how many pixels a measured frame covers.
const QSize kFrame(768, 1024);
constexpr int kRows = 10000;
// Rows are dealt to slices by r % kSlices, so each slice name occurs on kRows / kSlices = 10 rows:
// "Kind 7" comes from r = 7, 1007, and so on to 9007.
constexpr int kSlices = 1000;

// Needs the shared StoreStack in place. The report, tab and chart are linked here because
// storedChart later reaches the chart only along that path, starting from the ID "R_PIE".
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R_PIE"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Pie"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI_PIE"));
    Ref<ZLChart> chart = main->insert<ZLChart>();
    chart->setTemplateID(QStringLiteral("T_PIE"));
    chart->setType(QStringLiteral("PieChart"));
    chart->setDataItem(item);
    chart->setTab(tab);
    Ref<ZLChartXAxis> axis = main->insert<ZLChartXAxis>();
    axis->setDataItemColumnID(QStringLiteral("X"));
    axis->setOrderByDataItemColumnID(QStringLiteral("O"));
    chart->setXAxis(axis);
    // This order is shared by ids, columns and the values array in the row loop, which are all
    // read with the same index. A fourth ID needs a fourth value there, or the loop reads past the
    // array.
    const QStringList ids = {QStringLiteral("X"), QStringLiteral("O"), QStringLiteral("V")};
    std::vector<Ref<ZLDIColumn>> columns;
    for (const QString &id : ids) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataType(id == QLatin1String("X") ? QStringLiteral("System.String") : QStringLiteral("System.Int32"));
        column->setDataItem(item);
        columns.push_back(column);
    }
    Ref<ZLChartMeasure> measure = main->insert<ZLChartMeasure>();
    measure->setMeasureID(QStringLiteral("M"));
    measure->setMeasureType(QStringLiteral("Column"));
    measure->setOrdinal(1);
    measure->setDataItemColumnID(QStringLiteral("V"));
    measure->setHexColor(QStringLiteral("#21b6db"));
    measure->setName(QStringLiteral("Hours"));
    measure->setChart(chart);
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        // In the order X, O, V. For r = 1003 they are "Kind 3", 1004 and 37111 % 100 + 1 = 12. V
        // stays within 1 to 100, so no row weighs zero, and the ten rows of a slice share one V
        // because 1000 * 37 is a multiple of 100.
        const QString values[] = {QStringLiteral("Kind %1").arg(r % kSlices), QString::number(r + 1), QString::number((r * 37) % 100 + 1)};
        for (size_t c = 0; c < columns.size(); ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(ids.at(qsizetype(c)));
            cell->setValue(values[c]);
            cell->setColumn(columns[c]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
}

// Called within the timed loop, so the lookup counts towards the figure. An empty Ref comes back
// when the report is absent or has no tabs.
Ref<ZLChart> storedChart()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R_PIE"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLChart>() : platform::store::ref_cast<ZLChart>(tabs.first()->template_());
}

void pieToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ZLPieChartViewController> page = ZLPieChartViewController::initWithModelObject(storedChart());
        if (!page)
            qFatal("no pie page");
        page->filter();
        QWidget *view = page->view();
        // QWidget::setParent hides the widget, so show has to come after it. The parent is the
        // screen's widget, which main has already shown.
        view->setParent(kit::Screen::main().widget());
        view->setGeometry(QRect(QPoint(0, 0), kFrame));
        view->show();
        kit::layoutIfNeeded(view);
        // Called by hand once the view has its final geometry and before it is painted, so the
        // page's own layout work falls inside the measured time.
        page->viewDidLayoutSubviews();
        QImage frame(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        // render paints at once into the image, without waiting for the event loop to deliver a
        // paint event.
        view->render(&painter);
        painter.end();
        state.counters["slices"] = double(page->slicesKeysArray().size());
        // Tearing the page down is no part of reaching the first frame, so the clock stops while
        // it is released.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(pieToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    // Nothing runs the event loop between layout and painting, so an animation that needed time
    // would not get any before the frame is taken.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerChartsInterfaceFiles();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    // Drops the objects fillStore left in the context, so that the page starts from the saved
    // rows. It has to follow the save, or the data would be lost.
    ZLCoreData::mainContext()->reset();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"pieToFirstFrame", 150}});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    // The stack is a local of main, so the shared pointer is cleared before it goes out of scope.
    StoreStack::setShared(nullptr);
    return 0;
}
