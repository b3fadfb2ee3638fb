// The cover flow over 1,000 sites read from the store (name, a "DataItem" photo, four text
// columns, two out-grid actions): the view load with its first frame, and one frame of a drag
// with the number of live cards; the news page over 1,000 articles: the view load with its
// models and first frame, and a scroll frame of one screen.
// Goals, those of every screen: a first frame at most 150 ms, a drag or scroll frame at most 8 ms.

#include "templates/lists/coverflow/CoverFlowRegistration.h"
#include "templates/lists/coverflow/ZLCoverFlowViewController.h"
#include "templates/lists/news/NewsRegistration.h"
#include "templates/lists/news/NewsViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Carousel.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Both data items use this row count. With six columns each, that is 6,000 cells an item and
// 12,000 in the store.
constexpr int kRows = 1000;

// Cell values are strings, so the photo is stored as the hex text of a PNG. The modulo keeps the
// hue within 0 to 359: index 1 gives 37, index 10 gives 370 % 360 = 10. The twelve indexes used
// give twelve different colours.
QString photoHex(int index)
{
    QImage image(96, 96, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 160, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file suffix to take it from.
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

// Inserts a data item with one column per ID, kRows rows and a cell for every row and column pair.
// `value` gets zero-based indexes, the column index being the position in `columnIDs`, so the
// order of that list and the cases of the callback must change together. Nothing is saved here;
// the caller does that.
Ref<ZLDataItem> fillItem(const ZLCoreData::ContextRef &main, const QString &id, const QStringList &columnIDs,
                         const std::function<QString(int row, int column)> &value)
{
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(id);
    // Kept in the order of the IDs, so that the cell loop can reach each column by its index.
    std::vector<Ref<ZLDIColumn>> columns;
    for (const QString &columnID : columnIDs) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(columnID);
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kRows; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        // Row IDs start at 1 while the callback sees 0: the row with ID 1 gets the text made for r
        // = 0, such as "Site 1".
        row->setRowID(r + 1);
        row->setDataItem(item);
        for (int c = 0; c < int(columns.size()); ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(value(r, c));
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    return item;
}

// Needs the shared StoreStack in place. It builds report R1 with two tabs, one holding the cover
// flow's template and the other the news template, and saves everything in one go at the end.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> flowTab = main->insert<ZLTab>();
    flowTab->setName(QStringLiteral("Flow"));
    // The benchmarks ask storedTemplate() for index 0 to get this tab and index 1 to get the news
    // tab, so the order of the two ordinals matters.
    flowTab->setOrdinal(1);
    flowTab->setReport(report);
    Ref<ZLTab> newsTab = main->insert<ZLTab>();
    newsTab->setName(QStringLiteral("News"));
    newsTab->setOrdinal(2);
    newsTab->setReport(report);

    // Twelve photos are encoded once and shared by r % 12, so rows 0, 12 and 24 show the same one.
    // The callback below may capture the list by reference because fillItem() calls it only while
    // it runs.
    QStringList photos;
    for (int i = 0; i < 12; ++i)
        photos << photoHex(i);
    Ref<ZLDataItem> sites = fillItem(main, QStringLiteral("DI_SITES"),
                                     {QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("M"),
                                      QStringLiteral("T"), QStringLiteral("S")},
                                     [&photos](int r, int c) {
                                         switch (c) {
                                         case 0: return QStringLiteral("Site %1").arg(r + 1);
                                         case 1: return photos[r % 12];
                                         case 2: return QStringLiteral("Seattle");
                                         case 3: return QStringLiteral("Manager %1").arg(r % 40);
                                         // Padded with zeros to four digits: row 7 becomes "+1 206
                                         // 555 0007".
                                         case 4: return QStringLiteral("+1 206 555 %1").arg(r, 4, 10, QLatin1Char('0'));
                                         default: return QStringLiteral("Open");
                                         }
                                     });
    Ref<ZLContacts> contacts = main->insert<ZLContacts>();
    contacts->setTemplateID(QStringLiteral("T_FLOW"));
    contacts->setType(QStringLiteral("CoverFlow"));
    contacts->setDataItemID(QStringLiteral("DI_SITES"));
    contacts->setDataItem(sites);
    contacts->setTab(flowTab);
    contacts->setImageSource(QStringLiteral("DataItem"));
    contacts->setColumnNameDataItemID(QStringLiteral("N"));
    contacts->setColumnImageDataItemID(QStringLiteral("P"));
    // Each pair is a column ID of DI_SITES and the type it is shown as. N and P are left out
    // because the template names them separately, as the name and the image.
    const char *columns[][2] = {{"C", "Text"}, {"M", "Text"}, {"T", "Phone"}, {"S", "Text"}};
    int ordinal = 0;
    for (const auto &c : columns) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        // The ID takes the ordinal before the increment further down and setOrdinal() the value
        // after it: the first column is G0 with ordinal 1, the last G3 with ordinal 4.
        column->setColumnID(QStringLiteral("G%1").arg(ordinal));
        column->setDataItemColumnID(QString::fromLatin1(c[0]));
        column->setColumnType(QString::fromLatin1(c[1]));
        column->setColumnFriendlyName(QString::fromLatin1(c[0]));
        column->setOrdinal(++ordinal);
        contacts->addGridColumnsObject(column.get());
    }
    for (const char *name : {"Inspect", "Close site"}) {
        Ref<ZLAction> action = main->insert<ZLAction>();
        action->setActionID(QString::fromLatin1(name));
        action->setName(QString::fromLatin1(name));
        action->setActionLocation(QStringLiteral("OutGrid"));
        action->setTemplate_(contacts);
    }

    Ref<ZLDataItem> articles = fillItem(main, QStringLiteral("DI_NEWS"),
                                        {QStringLiteral("T"), QStringLiteral("LT"), QStringLiteral("U"), QStringLiteral("D"),
                                         QStringLiteral("S"), QStringLiteral("K")},
                                        [](int r, int c) {
                                            switch (c) {
                                            case 0: return QStringLiteral("Article %1").arg(r + 1);
                                            // Every third row, starting with row 0, has no link
                                            // title, so the page meets articles both with and
                                            // without one.
                                            case 1: return r % 3 ? QStringLiteral("Read more") : QString();
                                            case 2: return QStringLiteral("https://news.zenlark.example/%1").arg(r);
                                            // The day runs from 01 to 28 and starts again, which
                                            // keeps every date valid: row 27 gives Jan-28, row 28
                                            // gives Jan-01.
                                            case 3: return QStringLiteral("Jan-%1-2018 13:45:00").arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
                                            case 4: return QStringLiteral("What happened at the site, in two lines at most.");
                                            // Odd rows spell the category in capitals while the
                                            // dictionary's key is "safety", so only a lookup that
                                            // ignores case finds e901 for them. Even rows match
                                            // their key exactly.
                                            default: return r % 2 ? QStringLiteral("SAFETY") : QStringLiteral("operations");
                                            }
                                        });
    Ref<ZLNews> news = main->insert<ZLNews>();
    news->setTemplateID(QStringLiteral("T_NEWS"));
    news->setType(QStringLiteral("News"));
    news->setDataItemID(QStringLiteral("DI_NEWS"));
    news->setDataitem(articles);
    news->setTab(newsTab);
    news->setDataItemTitleColumnID(QStringLiteral("T"));
    news->setDataItemLinkTitleColumnID(QStringLiteral("LT"));
    news->setDataItemURLColumnID(QStringLiteral("U"));
    news->setDataItemDateColumnID(QStringLiteral("D"));
    news->setDataItemDescriptionColumnID(QStringLiteral("S"));
    news->setDataItemCategoryColumnID(QStringLiteral("K"));
    news->setCategoryDictionary({{QStringLiteral("safety"), QStringLiteral("e901")}, {QStringLiteral("operations"), QStringLiteral("e902")}});
    news->setDefaultIconValue(QStringLiteral("e900"));
    // The reset has to come after the save, which is what puts the inserted objects in the store
    // for the benchmarks to read.
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// Gives a null Ref when the report is missing or the index is past the last tab. A negative index
// is not checked for, and the callers pass the result on without testing it.
Ref<ZLTemplate> storedTemplate(int tabIndex)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabIndex < tabs.size() ? tabs[tabIndex]->template_() : Ref<ZLTemplate>();
}

// show() must follow setParent(), because Qt hides a widget when its parent changes. The geometry
// is set in between, so the view is first shown at its full 768 x 1024.
QWidget *showView(kit::ViewController &screen)
{
    QWidget *view = screen.view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    return view;
}

// The page made from the store, its rows and first frame of cards.
void coverFlowFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Resetting in each pass keeps a later pass from reusing the objects an earlier one
        // loaded. The template is fetched after it, since it must belong to the context as it is
        // now; both steps are left out of the time.
        ZLCoreData::mainContext()->reset();
        const Ref<ZLContacts> contacts = platform::store::ref_cast<ZLContacts>(storedTemplate(0));
        state.ResumeTiming();
        kit::Ref<ZLCoverFlowViewController> screen = ZLCoverFlowViewController::initWithModelObject(contacts);
        screen->filter();
        bench::frame(showView(*screen));
        state.PauseTiming();
        // The page is destroyed while the timer is paused, so the result covers building and
        // painting it but not tearing it down.
        screen.reset();
        state.ResumeTiming();
    }
}

// One frame of a drag: the finger moves 12 points to the left (a new card comes on screen
// about every 40 frames and is filled); the cards beside the centre are painted turned.
void coverFlowDragFrame(benchmark::State &state)
{
    // All of the set-up, the first frame included, happens before the loop and so outside the
    // measured time.
    kit::Ref<ZLCoverFlowViewController> screen =
        ZLCoverFlowViewController::initWithModelObject(platform::store::ref_cast<ZLContacts>(storedTemplate(0)));
    screen->filter();
    QWidget *view = showView(*screen);
    bench::frame(view);
    kit::Carousel *carousel = screen->ZLCoverFlow();
    // The drag starts 40 points from the right edge at mid-height, which leaves the longest way to
    // the left.
    const QPoint start(carousel->width() - 40, carousel->height() / 2);
    // Event times are made up, 16 ms apart, so the carousel is told of a steady 12 points per 16
    // ms however long a frame really takes.
    qint64 time = 1000;
    const auto send = [&](QEvent::Type type, const QPoint &at) {
        // Pointer events as the window hands them on, through the kit's touch routing.
        QWidget *target = carousel->childAt(at) ? carousel->childAt(at) : carousel;
        const QPointF local = target->mapFrom(carousel, at);
        // Follows Qt's convention: a move names no button but reports the left one as held, and a
        // release names the left button but no longer reports it as held.
        QMouseEvent event(type, local, local, carousel->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(quint64(time += 16));
        QApplication::sendEvent(target, &event);
    };
    int mostLive = 0;
    int x = start.x();
    send(QEvent::MouseButtonPress, start);
    bench::Frames frames(state);
    for (auto _ : state) {
        x -= 12;
        // In a carousel 768 wide the drag starts at 728. After 57 moves x is 44; the next step
        // gives 32, so the finger lifts there, comes down at 728 and moves to 716. Such a pass
        // records three frames instead of one.
        if (x < 40) {
            // The finger lifts and comes down again at the right: frames of their own.
            frames(view, [&] { send(QEvent::MouseButtonRelease, QPoint(x, start.y())); });
            x = start.x();
            frames(view, [&] { send(QEvent::MouseButtonPress, start); });
            x -= 12;
        }
        frames(view, [&] { send(QEvent::MouseMove, QPoint(x, start.y())); });
        // Counts the cards on screen plus those waiting for reuse, and keeps the peak, so that a
        // pool growing with the rows would show.
        mostLive = std::max(mostLive, int(carousel->indexesForVisibleItems().size() + carousel->reusableViewCount()));
    }
    // Ends the touch before the page is destroyed, as the loop always stops with the finger down.
    send(QEvent::MouseButtonRelease, QPoint(x, start.y()));
    state.counters["cardViews"] = mostLive;
    state.counters["onScreen"] = double(carousel->indexesForVisibleItems().size());
    // Shows how far the drags carried the flow; a value still at the start would mean that the
    // events had not moved it.
    state.counters["reached"] = carousel->scrollOffset();
}

// Works like coverFlowFirstFrame(): the reset, the fetch and the destruction are untimed, while
// the page's creation, filter() and first frame are timed.
void newsFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ZLCoreData::mainContext()->reset();
        const Ref<ZLNews> news = platform::store::ref_cast<ZLNews>(storedTemplate(1));
        state.ResumeTiming();
        kit::Ref<NewsViewController> screen = NewsViewController::initWithModelObject(news);
        screen->filter();
        bench::frame(showView(*screen));
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

void newsScrollFrame(benchmark::State &state)
{
    kit::Ref<NewsViewController> screen = NewsViewController::initWithModelObject(platform::store::ref_cast<ZLNews>(storedTemplate(1)));
    screen->filter();
    QWidget *view = showView(*screen);
    bench::frame(view);
    kit::CollectionView *collection = screen->newsCollectionView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(view, [&] {
            // Moves on by one full screen and returns to the top once the next offset would reach
            // the maximum. With a height of 1000 and a maximum of 2500 the offsets are 0, 1000,
            // 2000, 0. Each frame thus replaces the whole screen of cards.
            const int next = collection->contentOffset().y() + collection->height();
            collection->setContentOffset(QPoint(0, next >= collection->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["cards"] = double(collection->visibleCells().size());
}

} // namespace

// The fixed counts make every run do the same amount of work instead of letting the library
// choose. They also bound the drag: 300 frames of 12 points are at most 3,600 points.
BENCHMARK(coverFlowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(coverFlowDragFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(newsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(newsScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Must be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the stack, so it is destroyed after it and the directory outlives the store.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerCoverFlowPages();
    registerNewsPages();
    // The stack is created once the file root points to the temporary directory, and shared before
    // fillStore() asks for the main context.
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The names repeat those of the benchmark functions, so a rename has to be made in both
    // places. The two benchmarks that time through bench::Frames use frameGoal(); the first-frame
    // ones are given by name and limit alone.
    bench::runAgainstGoals({{"coverFlowFirstFrame", 150},
                            bench::frameGoal("coverFlowDragFrame", 8),
                            {"newsFirstFrame", 150},
                            bench::frameGoal("newsScrollFrame", 8)});
    benchmark::Shutdown();
    // The context is reset while the stack is still shared. The shared pointer is then cleared,
    // because it refers to a local that is destroyed when main() returns.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
