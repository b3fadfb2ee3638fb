// The bar chart page from stored rows to its first painted frame, at 1,000 and 10,000 categories
// of three column measures and one line with markers (goal: at most 150 ms at 1,000), and a bare
// QChartView given the same series directly, in the same run, showing the same window of
// categories (goal: the page at most 1.5 times the bare view at 10,000; "ratio" is printed).
// Also the repaint after a zoom: out to every category, and back in to the window.

#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/screens/ZLBarChartViewController.h"
#include "templates/charts/screens/ZLVXCahrt.h"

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
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTemporaryDir>
#include <QValueAxis>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using platform::store::Ref;

namespace {

// Fills a store with one report per size, then times three things: building and painting the chart
// page, building and painting a bare QChartView, and repainting the chart after a change of zoom.
// main prepares the application and the shared store first, because firstFrame looks its chart up
// there. valueOf supplies both the stored cells and the bare series, so the two sides get the same
// numbers. The page's mean times go into a map that the bare benchmark reads for its ratio, so the
// page has to run first.
const QSize kFrame(768, 1024);

// The size is part of the ID, so both reports can live in one store and storedChart can pick one
// by its category count: 1000 gives "R1000".
QString reportID(int categories)
{
    return QStringLiteral("R%1").arg(categories);
}

double valueOf(int row, int column)
{
    // The remainder is taken before the scaling: row 30, column 2 gives 1132 % 1000 = 132, then
    // 132 * 12.5 + 200 = 1850. The largest result in use, in column 5, is 999 * 12.5 + 500 =
    // 12987.5, under the 14000 that tops the bare chart's value axis. Results are multiples of
    // 0.5, so the two decimals written by fillStore lose nothing.
    return (row * 37 + column * 11) % 1000 * 12.5 + column * 100;
}

// One stored report per size: a chart over a data item of `categories` rows, each its own week.
void fillStore(int categories)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(reportID(categories));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Chart"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI%1").arg(categories));
    Ref<ZLChart> chart = main->insert<ZLChart>();
    chart->setTemplateID(QStringLiteral("T%1").arg(categories));
    chart->setType(QStringLiteral("Chart"));
    chart->setDataItem(item);
    chart->setTab(tab);
    Ref<ZLChartXAxis> axis = main->insert<ZLChartXAxis>();
    axis->setDataItemColumnID(QStringLiteral("X"));
    // Ordering goes by a column of its own, because as text "Week 10 of the year" would sort
    // before "Week 2 of the year".
    axis->setOrderByDataItemColumnID(QStringLiteral("O"));
    chart->setXAxis(axis);
    // A position in this list is also the column number passed to valueOf: 0 is the label, 1 the
    // order, 2 to 5 the measures. Reordering it would move the measures to other values than the
    // bare view draws.
    const QStringList ids = {QStringLiteral("X"), QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("L")};
    std::vector<Ref<ZLDIColumn>> columns;
    for (const QString &id : ids) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(id);
        column->setDataType(id == QLatin1String("X") ? QStringLiteral("System.String") : QStringLiteral("System.Int32"));
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int m = 0; m < 4; ++m) {
        Ref<ZLChartMeasure> measure = main->insert<ZLChartMeasure>();
        measure->setMeasureID(QStringLiteral("M%1").arg(m));
        measure->setMeasureType(m < 3 ? QStringLiteral("Column") : QStringLiteral("Line"));
        measure->setOrdinal(m);
        // Measure 0 reads "A" at index 2, and measure 3, the line, reads "L" at index 5. A fifth
        // measure would need another entry in ids and another colour in the list below.
        measure->setDataItemColumnID(ids.at(2 + m));
        measure->setHexColor(QStringList{"#21b6db", "#ef8a21", "#b2d235", "#9a1c4f"}.at(m));
        measure->setName(QStringLiteral("Measure %1").arg(m));
        measure->setChart(chart);
    }
    // Six cells a row make 60,000 cells at the larger size, all written by the one save after the
    // loop.
    for (int r = 0; r < categories; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (size_t c = 0; c < columns.size(); ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(ids.at(qsizetype(c)));
            cell->setValue(c == 0   ? QStringLiteral("Week %1 of the year").arg(r + 1)
                           : c == 1 ? QString::number(r + 1)
                                    : QString::number(valueOf(r, int(c)), 'f', 2));
            cell->setColumn(columns[c]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
}

// Goes from the report to its first tab and casts that tab's template to a chart. A report that is
// not found, or has no tabs, gives a null Ref.
Ref<ZLChart> storedChart(int categories)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID(categories));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLChart>() : platform::store::ref_cast<ZLChart>(tabs.first()->template_());
}

void paintInto(QWidget *widget)
{
    // The image is thrown away; it only gives render() a surface, so that painting happens at once
    // instead of waiting for a paint event. It is declared before the painter because a paint
    // device must outlive the painter working on it.
    QImage frame(widget->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    widget->render(&painter);
}

// The page: filtered as the report screen does, shown, laid out and painted once.
kit::Ref<ZLBarChartViewController> firstFrame(int categories)
{
    // The store lookup is part of this call, so the page's time includes it.
    kit::Ref<ZLBarChartViewController> page = ZLBarChartViewController::initWithModelObject(storedChart(categories));
    if (!page)
        qFatal("no chart page");
    page->filter();
    QWidget *view = page->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(QRect(QPoint(0, 0), kFrame));
    // setParent() hides a widget, so show() has to follow it.
    view->show();
    kit::layoutIfNeeded(view);
    page->viewDidLayoutSubviews();
    paintInto(view);
    return page;
}

// Mean milliseconds by category count, stored when a benchmark function ends and overwritten if it
// runs again for the same size.
std::map<int, double> pageMilliseconds;
std::map<int, double> bareMilliseconds;

void pageToFirstFrame(benchmark::State &state)
{
    const int categories = int(state.range(0));
    QElapsedTimer timer;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        timer.start();
        kit::Ref<ZLBarChartViewController> page = firstFrame(categories);
        // Read before the pause, so that neither the counter nor the page's release enters the
        // mean.
        total += timer.nsecsElapsed() / 1e6;
        ++runs;
        state.PauseTiming();
        state.counters["zoom"] = page->chart()->zoom();
        // Released by hand while timing is paused; left to the end of the scope, it would happen
        // after ResumeTiming() and be counted.
        page.reset();
        state.ResumeTiming();
    }
    // The max keeps the division valid if the loop never ran.
    pageMilliseconds[categories] = total / std::max(1, runs);
}

// QtCharts given the same series directly: three bar sets in one bar series, a line with its
// points shown, a category axis over the same window of categories, a value axis.
void bareChartViewToFirstFrame(benchmark::State &state)
{
    const int categories = int(state.range(0));
    QElapsedTimer timer;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        timer.start();
        auto *view = new QChartView(kit::Screen::main().widget());
        auto *chart = view->chart();
        chart->legend()->hide();
        auto *bars = new QBarSeries;
        for (int m = 0; m < 3; ++m) {
            auto *set = new QBarSet(QStringLiteral("Measure %1").arg(m));
            QList<qreal> values;
            values.reserve(categories);
            for (int r = 0; r < categories; ++r)
                values.append(valueOf(r, 2 + m));
            set->append(values);
            bars->append(set);
        }
        auto *line = new QLineSeries;
        line->setPointsVisible(true);
        QList<QPointF> points;
        points.reserve(categories);
        for (int r = 0; r < categories; ++r)
            points.append(QPointF(r, valueOf(r, 5)));
        line->append(points);
        // The chart takes ownership of the series and axes, and the view owns the chart, so
        // deleting the view frees the whole tree.
        chart->addSeries(bars);
        chart->addSeries(line);
        auto *x = new QBarCategoryAxis;
        QStringList labels;
        labels.reserve(categories);
        for (int r = 0; r < categories; ++r)
            labels.append(QStringLiteral("Week\n%1\nof...").arg(r + 1));
        x->append(labels);
        // The range is given by category names, which must be unique; the number in each label
        // sees to that. It runs from the label of week 1 to that of week 7, or to the last one if
        // there are fewer than seven.
        x->setRange(labels.value(0), labels.value(std::min(categories, 7) - 1));
        auto *y = new QValueAxis;
        y->setRange(0, 14000);
        y->setTickCount(5);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        // An axis can be attached only after it and the series have been added to the same chart.
        bars->attachAxis(x);
        bars->attachAxis(y);
        line->attachAxis(y);
        // The view gets 768 by 887 pixels, the page's frame less the 137 at the top.
        view->setGeometry(QRect(QPoint(0, 137), QSize(kFrame.width(), kFrame.height() - 137)));
        view->show();
        paintInto(view);
        total += timer.nsecsElapsed() / 1e6;
        ++runs;
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
    bareMilliseconds[categories] = total / std::max(1, runs);
    // count() is used because operator[] would insert a zero for a size the page has not run, for
    // instance when a filter left it out. The ratio is then omitted.
    if (pageMilliseconds.count(categories) && total > 0)
        state.counters["ratio"] = pageMilliseconds[categories] / bareMilliseconds[categories];
}

// The repaint after a zoom: every category in view (the double tap's zoom out), and the zoomed
// window again (the double tap back in).
void repaintAfterZoom(benchmark::State &state, bool out)
{
    const int categories = int(state.range(0));
    kit::Ref<ZLBarChartViewController> page = firstFrame(categories);
    ZLVXCahrt *chart = page->chart();
    // Read after the first frame, so this is the zoom the page itself arrived at; both directions
    // use it as the zoomed end.
    const double zoomed = chart->zoom();
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the chart back at the starting zoom, untimed. Without this the second iteration
        // would set the zoom it already had and measure no change.
        chart->setZoom(out ? zoomed : 1.0);
        state.ResumeTiming();
        chart->setZoom(out ? 1.0 : zoomed);
        paintInto(chart);
    }
}

void repaintZoomedOut(benchmark::State &state)
{
    repaintAfterZoom(state, true);
}

void repaintZoomedIn(benchmark::State &state)
{
    repaintAfterZoom(state, false);
}

} // namespace

// The sizes must be those passed to fillStore in main, or storedChart finds no report. The page is
// registered ahead of the bare view because the ratio needs its mean.
BENCHMARK(pageToFirstFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(bareChartViewToFirstFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(repaintZoomedOut)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(repaintZoomedIn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is constructed, so this has to come
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerChartsInterfaceFiles();
    StoreStack stack;
    // The stack is a local whose address is shared, so it is set before the first use of the main
    // context and withdrawn before main returns.
    StoreStack::setShared(&stack);
    fillStore(1000);
    fillStore(10000);
    // Drops the objects made while filling, so that the pages start from stored rows.
    ZLCoreData::mainContext()->reset();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Each run of the bare view at 10,000 carries the ratio to the page's run before it.
    bench::Runs runs = bench::collectAgainstGoals(
        {{"pageToFirstFrame/1000", 150}, {"bareChartViewToFirstFrame/10000", 1.5, bench::Measure::Counter, "ratio", true}});
    // Both entries are checked, as a benchmark filter may have skipped either one.
    if (pageMilliseconds.count(10000) && bareMilliseconds.count(10000))
        std::printf("last ratio %.2f (page %.1f ms, bare QChartView %.1f ms, 10,000 categories)\n",
                    pageMilliseconds[10000] / bareMilliseconds[10000], pageMilliseconds[10000], bareMilliseconds[10000]);
    runs.print();
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
