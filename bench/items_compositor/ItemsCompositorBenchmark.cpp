// The items compositor at size: a table parameter of 500 items of three parameters each, opened
// to its first frame; the first item deleted, every remaining card reloaded after it; scrolled a
// screen at a time for 200 frames; and the parameter's value text built from the items handed back
// on done. Goals: first frame at most 150 ms, a deletion at most 50 ms, a scroll frame at most 8 ms.

#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ItemsCompositorViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Stays well above the 20 iterations of deleteFirst, each of which removes card 0 and so needs a
// card to be left.
constexpr int kItems = 500;
// Bounded by the names array in fillStore, which the parameter index reads directly: a fourth
// parameter needs a fourth name there.
constexpr int kParameters = 3;

// Writes one table parameter with 500 items and 1,500 parameter values into the main context, then
// saves and resets it, so that the benchmarks start from fetched objects rather than the ones
// inserted here. The shared StoreStack has to be set before this runs.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLActionTableParameter> table = main->insert<ZLActionTableParameter>();
    table->setParameterID(QStringLiteral("P_PARTS"));
    table->setName(QStringLiteral("Parts used"));
    table->setType(QStringLiteral("Table"));
    table->setDisclosureType(5);
    const char *names[] = {"Part", "Supplier", "Count"};
    for (int i = 0; i < kItems; ++i) {
        Ref<ZLTableParameterItem> item = main->insert<ZLTableParameterItem>();
        item->setOrdinal(i);
        // The completion in valueTextOnDone skips items that were not edited; without this flag
        // its text would come out empty.
        item->setWasEdited(true);
        item->setActionTableParameter(table);
        for (int p = 0; p < kParameters; ++p) {
            Ref<ZLActionParameter> value = platform::store::ref_cast<ZLActionParameter>(main->insertNewObject(QStringLiteral("ZLActionParameter")));
            value->setParameterID(QStringLiteral("P%1_%2").arg(i).arg(p));
            value->setName(QString::fromLatin1(names[p]));
            value->setType(QStringLiteral("FreeText"));
            // Parameter ordinals start at 1, while the item ordinals above start at 0.
            value->setOrdinal(p + 1);
            // The third parameter is a count from 1 to 9, the others are a name with the item's
            // index. Item 10 gets "Part 10", "Supplier 10" and "2", since 10 % 9 + 1 is 2.
            value->setSelectedValue(p == 2 ? QString::number(i % 9 + 1) : QStringLiteral("%1 %2").arg(QString::fromLatin1(names[p])).arg(i));
            value->setTableParameter(item);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// Fetches without a predicate and takes the first table, which is enough because fillStore inserts
// exactly one. A failed or empty fetch ends the process, so callers need not check the result.
QList<Ref<ZLTableParameterItem>> storedItems()
{
    platform::Error error;
    const QList<Ref<ZLActionTableParameter>> tables =
        ZLCoreData::mainContext()->fetch<ZLActionTableParameter>(platform::store::FetchRequest(ZLActionTableParameter::entityName()), &error);
    if (error || tables.isEmpty())
        qFatal("no table parameter");
    return tables.first()->selectedItemsArray();
}

// Builds a compositor over the given items and shows it inside the main screen's widget. The name
// and the items are set before view() is first called here, so the view is asked for with its data
// in place. The caller holds the returned reference for as long as it uses the screen.
kit::Ref<ItemsCompositorViewController> makeCompositor(const QList<Ref<ZLTableParameterItem>> &items)
{
    kit::Ref<ItemsCompositorViewController> compositor = ItemsCompositorViewController::createFromStoryboard();
    if (!compositor)
        qFatal("no compositor");
    compositor->setParametersName(QStringLiteral("Parts used"));
    compositor->setPreSelectedItems(items);
    QWidget *view = compositor->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 540, 620);
    view->show();
    return compositor;
}

// The items are fetched once, outside the loop, so an iteration times the making of the compositor
// and its first frame but not the fetch.
void firstFrame(benchmark::State &state)
{
    const QList<Ref<ZLTableParameterItem>> items = storedItems();
    for (auto _ : state) {
        kit::Ref<ItemsCompositorViewController> compositor = makeCompositor(items);
        bench::frame(compositor->view());
        // Letting go of the compositor is kept out of the measurement; the timer has to run again
        // before the next iteration starts.
        state.PauseTiming();
        compositor.reset();
        state.ResumeTiming();
    }
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ItemsCompositorViewController> compositor = makeCompositor(storedItems());
    bench::frame(compositor->view());
    kit::TableView *table = compositor->itemsTableView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(compositor->view(), [&] {
            // Moves down by one table height and goes back to the top once the next offset would
            // reach the maximum. With a height of 600 and a maximum of 1500 the offsets run 0,
            // 600, 1200, and then 0 again, as 1800 is past the end.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
    }
    // Read once after the last frame, so it tells the count at that position and not the highest
    // of the run.
    state.counters["liveCells"] = table->liveCellCount();
}

// Each deletion takes the first card of those left: its removal, the deleted section's
// animation ending at once, and every remaining card reloaded.
void deleteFirst(benchmark::State &state)
{
    // The clock is shared by the whole process, so the mode set here must be put back to Real at
    // the end, or the later benchmarks would run with it too.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Ref<ItemsCompositorViewController> compositor = makeCompositor(storedItems());
    bench::frame(compositor->view());
    for (auto _ : state) {
        compositor->deleteItemIndex(0);
        // Gives work queued on the main queue its turn before the frame is drawn, and counts it as
        // part of the deletion.
        platform::dispatch::runMainFor(0);
        bench::frame(compositor->view());
    }
    // Has to be read before the compositor is released. Twenty deletions out of 500 items should
    // leave 480.
    state.counters["left"] = double(compositor->itemsArray().size());
    compositor.reset();
    // Drops the unsaved changes of the deletions from the shared main context, so that the
    // benchmarks that follow fetch the full set of items again. The compositor that worked on them
    // is released first.
    ZLCoreData::mainContext()->rollback();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Real);
}

// Times done() together with the completion it calls. Making and releasing the compositor are
// paused out, and no frame is drawn explicitly.
void valueTextOnDone(benchmark::State &state)
{
    const QList<Ref<ZLTableParameterItem>> items = storedItems();
    for (auto _ : state) {
        state.PauseTiming();
        kit::Ref<ItemsCompositorViewController> compositor = makeCompositor(items);
        QString text;
        // Captures the local text by reference, and the text is read right after done() returns,
        // so the measurement relies on the completion having run by then.
        compositor->setCompletion([&text](const QList<Ref<ZLTableParameterItem>> &done) {
            // What the action form makes of the items it is handed.
            QStringList texts;
            for (const Ref<ZLTableParameterItem> &item : done)
                if (item->wasEdited())
                    texts.append(item->parametersSelectedValuesString());
            text = texts.join(QLatin1Char(','));
        });
        state.ResumeTiming();
        compositor->done();
        benchmark::DoNotOptimize(text);
        state.counters["characters"] = double(text.size());
        state.PauseTiming();
        compositor.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Benchmarks run in the order registered, so deleteFirst comes before two others that fetch the
// same items. The fixed iteration counts keep the deletions and the scrolled distance the same
// from run to run.
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(deleteFirst)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(valueTextOnDone)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the QApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // Set before the StoreStack is made, so that files placed under this root go to the temporary
    // directory, which is removed when main returns.
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerUiInterfaceFiles();
    registerActionForms();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    // Takes the library's own flags out of argv; whatever is left over is reported below and ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The limits are in milliseconds. valueTextOnDone has no entry here, so it is measured without
    // a goal.
    bench::runAgainstGoals({{"firstFrame", 150}, {"deleteFirst", 50}, bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    // The context is emptied while the stack is still shared; the shared pointer is then cleared
    // because it points at a local of main.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
