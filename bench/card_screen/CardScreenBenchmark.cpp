// The card screen over 2,000 rows in 20 sections with the task board's card: the first frame,
// a scroll frame, and the cards' documents and charts counted (one document per card view;
// charts made once per row and reused on the way back; card shadows blurred once per outline).
// Goals, those of every screen: the first frame at most 150 ms, a scroll frame at most 8 ms.

#include "templates/cards/CardMiniChart.h"
#include "templates/cards/CardShadowEffect.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibView.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Stores one card grid of 2,000 rows, then times the building and painting of its screen and the
// painting of single scroll steps. makeCardScreen serves both benchmarks: firstFrame calls it
// inside the timed loop, scrollFrame once before it. The chart maker installed by main raises
// chartsMade, which countCards reports beside the numbers of card views, documents and shadow
// blurs. main must install that maker and fill the shared store before the benchmarks run.
constexpr int kRows = 2000;
constexpr int kSections = 20;
int chartsMade = 0;

void fillCardStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Cards"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLGrid> grid = main->insert<ZLGrid>();
    grid->setTemplateID(QStringLiteral("T1"));
    grid->setType(QStringLiteral("Card"));
    grid->setDataItem(item);
    grid->setTab(tab);
    // This ID ties three records together: the grid's main card, the ZLXib holding its data, and
    // the mappings below. They have to stay equal.
    grid->setMainXibID(QStringLiteral("CRD_TaskCard"));
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    QFile file(QStringLiteral(ZENLARK_SAMPLES_DIR "/publisher/cards/CRD_TaskCard.ui"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no sample card");
    Ref<ZLXib> xib = main->insert<ZLXib>();
    xib->setXibID(QStringLiteral("CRD_TaskCard"));
    xib->setXibData(file.readAll());
    grid->addXibsObject(xib.get());
    const struct
    {
        // The tag is stored as the view tag of the mapping, linking a grid column to a view in the
        // card file. There is no entry for GC3, so C3 is stored in each row without a grid column.
        const char *id, *type;
        qint64 tag;
    } columns[] = {{"GC1", "Text", 101}, {"GC2", "Text", 120}, {"GC4", "Text", 103}, {"GC5", "MiniChart", 105}};
    int ordinal = 0;
    for (const auto &c : columns) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        column->setColumnID(QString::fromLatin1(c.id));
        // Dropping the first two characters turns "GC4" into "4", so grid column GC4 reads data
        // column C4.
        column->setDataItemColumnID(QStringLiteral("C") + QString::fromLatin1(c.id).mid(2));
        column->setColumnType(QString::fromLatin1(c.type));
        column->setColumnFriendlyName(QString::fromLatin1(c.id));
        column->setOrdinal(++ordinal);
        column->setGrid(grid);
        Ref<ZLXibMapping> mapping = main->insert<ZLXibMapping>();
        mapping->setXibID(QStringLiteral("CRD_TaskCard"));
        mapping->setViewTag(c.tag);
        mapping->setGridColumnID(QString::fromLatin1(c.id));
        mapping->setShowsData(true);
        grid->addXibsMappingsObject(mapping.get());
    }
    std::vector<Ref<ZLDIColumn>> diColumns;
    for (int c = 1; c <= 5; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c));
        column->setDataItem(item);
        diColumns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        // Row 45 gives "Task 45", "Site 05", the fixed date, an empty fourth value because 45
        // divides by 3, and a chart text whose first number is 45 % 7 = 3. The site is the section
        // source, so the 2,000 rows fall into 20 sections of 100. Its zero padding keeps text
        // order the same as number order.
        const QString values[5] = {QStringLiteral("Task %1").arg(r), QStringLiteral("Site %1").arg(r % kSections, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("Dec-18-2026 09:00:00"), r % 3 ? QStringLiteral("Open") : QString(),
                                   QStringLiteral("bvg;1565C0;%1,2,3,4,5;Mon|Tue|Wed|Thu|Fri;8").arg(r % 7)};
        for (int c = 0; c < 5; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(diColumns[size_t(c)]->columnID());
            cell->setValue(values[c]);
            cell->setColumn(diColumns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// Gives a null Ref when the report is not found or has no tabs; otherwise the first tab's
// template, cast to a grid.
Ref<ZLGrid> storedGrid()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLGrid>() : platform::store::ref_cast<ZLGrid>(tabs.first()->template_());
}

kit::Ref<ZLXibCollectionViewController> makeCardScreen()
{
    kit::Ref<ZLXibCollectionViewController> page = ZLXibCollectionViewController::initWithModelObject(storedGrid());
    if (!page)
        qFatal("no card page");
    QWidget *view = page->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    // Comes after setParent(), which hides the widget.
    view->show();
    page->filter();
    return page;
}

void countCards(benchmark::State &state, ZLXibCollectionViewController &page)
{
    // The search covers all descendants, so card views that are hidden but still parented under
    // the page are counted too.
    const QList<ZLXibView *> cards = page.view()->findChildren<ZLXibView *>();
    int documents = 0;
    for (const ZLXibView *card : cards)
        documents += card->buildCount();
    state.counters["cardViews"] = double(cards.size());
    state.counters["documents"] = double(documents);
    // chartsMade is a running total that only scrollFrame sets back to zero; in firstFrame it
    // keeps growing from one iteration to the next. Each call overwrites the counters, so the last
    // values are the ones reported.
    state.counters["charts"] = double(chartsMade);
    state.counters["shadowBlurs"] = double(CardShadowEffect::blurCount());
}

void firstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ZLXibCollectionViewController> page = makeCardScreen();
        bench::frame(page->view());
        state.PauseTiming();
        // Counting reads the page's views, so it has to come before the release; both are kept out
        // of the timing.
        countCards(state, *page);
        page.reset();
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLXibCollectionViewController> page = makeCardScreen();
    // Painted once before the loop, so the first measured step does not pay for building the
    // screen.
    bench::frame(page->view());
    // Charts made for the opening frame are left out, so the counter shows only those the
    // scrolling caused.
    chartsMade = 0;
    int step = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(page->view(), [&] {
            // Down a few screens and back up again, so cards come back to rows they showed.
            const int phase = step++ % 80;
            // The offset climbs 60 pixels a step and comes back the same way: phase 39 gives 2340,
            // phase 40 the peak of 2400, phase 41 gives 2340 again and phase 79 gives 60. The next
            // step is phase 0 at the top, so there is no jump.
            const int y = (phase < 40 ? phase : 80 - phase) * 60;
            page->collectionView()->setContentOffset(QPoint(0, y));
        });
    }
    countCards(state, *page);
}

} // namespace

BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
// 400 iterations are five full trips of 80 steps, so later trips return to rows already shown.
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(400);

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since that is when Qt chooses its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    registerCardsPages();
    // A plain stand-in chart, so the reuse of cached charts is counted.
    CardChartFactory::setMaker([](const CardMiniChart &, const QSize &) {
        // An empty widget costs next to nothing to paint, so the frame times leave out the drawing
        // of real charts.
        ++chartsMade;
        return new QWidget;
    });
    StoreStack stack;
    // fillCardStore and the pages reach the store through this shared pointer, so it must be set
    // before either runs.
    StoreStack::setShared(&stack);
    fillCardStore();
    // Removes the flags the benchmark library knows from argv, so that the check after it sees
    // only the leftovers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"firstFrame", 150}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    CardChartFactory::setMaker({});
    // The context is reset while the stack is still shared; after the next line there is no shared
    // stack to reach it through.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
