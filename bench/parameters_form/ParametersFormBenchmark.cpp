// The second parameters form at size: 40 parameters, one of them a list of 10,000 values, from
// the models' arrival to the form's first frame (goal 150 ms) and one scroll step to its next
// frame (goal 8 ms); the list picker over those values to its first frame (goal 150 ms) and its
// Select all to the next frame (goal 100 ms); and a chain of ten dynamic collections, each
// narrowed from 1,000 entries by the one before, refilled from a new root value to the next
// frame (goal 50 ms).

#include "parameters/form/ParameterViewModel.h"
#include "parameters/form/screen/ParametersFormRegistration.h"
#include "parameters/form/screen/ParametersFormViewController.h"
#include "parameters/form/views/BaseFormPickerViewController.h"
#include "parameters/form/views/FormListPickerViewController.h"

#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParameters = 40;
constexpr int kValues = 10000;
constexpr int kChain = 10;
constexpr int kChainEntries = 1000;
// The ids each level hands on as parents. The square of this must not exceed kChainEntries: the
// first 10 x 10 entries of a level pair every parent with every id from 0 to 9, and those are the
// ids the next level names as its parents.
constexpr int kChainParents = 10;

// Adds nothing to ParameterViewModel but a public constructor from an id, which std::make_shared
// has to be able to reach.
struct BenchModel final : ParameterViewModel
{
    explicit BenchModel(const QString &id) : ParameterViewModel(id) {}
};

// The picker kind and the type string are passed separately because neither follows from the
// other: chainModels pairs tableViewList with "DynamicCollection", where the plain lists pair it
// with "List".
std::shared_ptr<BenchModel> model(const QString &id, const QString &name, ParameterPickerType kind, const QString &type)
{
    auto made = std::make_shared<BenchModel>(id);
    made->setParameterName(name);
    made->setPickerType(kind);
    made->setParameterType(type);
    return made;
}

// The two strings of a value differ only in a space: with the prefix "Value", entry 7 is "Value7"
// and "Value 7". chainModels relies on the joined form, since "L0_" gives L0_0 to L0_9, the
// parents its first level names. The last field is true for every 500th entry, so 20 of 10,000
// values have it but only the first of a short list.
QList<ParameterListValue> values(int count, const QString &prefix)
{
    QList<ParameterListValue> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append({i, QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("%1 %2").arg(prefix).arg(i), i % 500 == 0});
    return list;
}

// 40 parameters of the kinds a form shows, the first a list of 10,000 values.
QList<ParameterViewModel::Ref> formModels()
{
    QList<ParameterViewModel::Ref> models;
    for (int i = 0; i < kParameters; ++i) {
        const QString id = QStringLiteral("P%1").arg(i);
        std::shared_ptr<BenchModel> made;
        // The remainder deals the five kinds in turn, eight parameters of each, so different row
        // kinds stand next to each other all the way down the form.
        switch (i % 5) {
        case 0:
            made = model(id, QStringLiteral("List %1").arg(i), ParameterPickerType::tableViewList, QStringLiteral("List"));
            // Only P0 gets the 10,000 values; the other seven lists, P5 to P35, get 20 each.
            made->setValuesList(values(i == 0 ? kValues : 20, QStringLiteral("Value")));
            break;
        case 1:
            made = model(id, QStringLiteral("Date %1").arg(i), ParameterPickerType::date, QStringLiteral("DateTimePicker"));
            made->setSelectedDate(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
            break;
        case 2:
            made = model(id, QStringLiteral("Text %1").arg(i), ParameterPickerType::text, QStringLiteral("FreeText"));
            made->setSelectedText(QStringLiteral("Some words"));
            break;
        case 3:
            made = model(id, QStringLiteral("Code %1").arg(i), ParameterPickerType::qr, QStringLiteral("QRScanner"));
            break;
        default:
            made = model(id, QStringLiteral("Sign %1").arg(i), ParameterPickerType::signature, QStringLiteral("Signature"));
            break;
        }
        models.append(made);
    }
    return models;
}

// Holds a form on screen and takes it off again. The destructor's body runs before the members are
// released, so the navigation controller is still alive when its view is asked for. A copy would
// delete the same view a second time, which is why showForm hands out a single one by unique_ptr.
struct Shown
{
    kit::Ref<kit::NavigationController> navigation;
    kit::Ref<ParametersFormViewController> form;
    ~Shown()
    {
        if (navigation)
            delete navigation->view();
    }
};

// Puts the form on screen by hand, in the order a controller expects: appearing is announced
// before the view is shown and again after it. The same path serves the opening, scroll and chain
// benchmarks, so a step added here also lands in the time formToFirstFrame measures.
std::unique_ptr<Shown> showForm(const QList<ParameterViewModel::Ref> &models)
{
    auto shown = std::make_unique<Shown>();
    shown->navigation = ParametersFormViewController::createWithDataSource(nullptr, nullptr, models, {});
    shown->form = ParametersFormViewController::formIn(shown->navigation);
    if (!shown->form)
        qFatal("no parameters form");
    QWidget *view = shown->navigation->view();
    // QWidget::setParent hides the widget, so the call to show() has to come after it. The parent
    // also gives the view its size in the next line, which means the screen must already have its
    // profile.
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(kit::Screen::main().widget()->rect());
    shown->navigation->viewWillAppear(false);
    view->show();
    shown->navigation->viewDidAppear(false);
    bench::frame(view);
    return shown;
}

// Times showForm and the row count alone. Building the models and taking the form down happen
// while the clock is stopped, and each round gets new models, so nothing a form left in them
// carries over to the next opening.
void formToFirstFrame(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<ParameterViewModel::Ref> models = formModels();
        state.ResumeTiming();
        std::unique_ptr<Shown> shown = showForm(models);
        rows = shown->form->paramsTableView()->numberOfRowsInSection(0);
        state.PauseTiming();
        shown.reset();
        // Events posted during the teardown are handled here, with the clock stopped, instead of
        // inside the next opening.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void scrollFrame(benchmark::State &state)
{
    std::unique_ptr<Shown> shown = showForm(formModels());
    kit::TableView *table = shown->form->paramsTableView();
    // A third of the table's height, and at least 1 so that the offset still moves when the table
    // has no height.
    const int step = std::max(1, table->height() / 3);
    int offset = 0;
    // The last offset allowed before the scroll starts again from the top. With a height of 900
    // and a content of 2,000, step is 300 and end 1,100: the offsets run 300, 600, 900 and then 0,
    // as 1,200 would pass the end. Content that fits the table gives end = step, so the offset
    // alternates between step and 0.
    const int end = std::max(step, table->contentSize().height() - table->height());
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(shown->navigation->view(), [&] {
            offset = offset + step > end ? 0 : offset + step;
            table->setContentOffset(QPoint(0, offset), false);
        });
    }
}

struct ShownPicker
{
    kit::Ref<FormListPickerViewController> picker;
    // A picker whose view was never loaded is left alone, so the destructor does not ask for a
    // view merely to delete it.
    ~ShownPicker()
    {
        if (picker && picker->isViewLoaded())
            delete picker->view();
    }
};

// The factory chooses the controller from the model, so the cast gives null for a model that leads
// to another picker, and the run stops there. The appearance steps follow the order used in
// showForm.
std::unique_ptr<ShownPicker> showPicker(const ParameterViewModel::Ref &list)
{
    auto shown = std::make_unique<ShownPicker>();
    shown->picker = std::dynamic_pointer_cast<FormListPickerViewController>(BaseFormPickerViewController::pickerControllerForParameterModel(list));
    if (!shown->picker)
        qFatal("no list picker");
    QWidget *view = shown->picker->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(kit::Screen::main().widget()->rect());
    shown->picker->viewWillAppear(false);
    view->show();
    shown->picker->viewDidAppear(false);
    bench::frame(view);
    return shown;
}

ParameterViewModel::Ref bigList()
{
    auto list = model(QStringLiteral("BIG"), QStringLiteral("Contacts"), ParameterPickerType::tableViewList, QStringLiteral("List"));
    list->setValuesList(values(kValues, QStringLiteral("Contact")));
    return list;
}

// One model serves all rounds while each round builds a new picker over it, so the time covers the
// picker's creation and first frame but not the making of 10,000 values.
void listPickerToFirstFrame(benchmark::State &state)
{
    const ParameterViewModel::Ref list = bigList();
    for (auto _ : state) {
        std::unique_ptr<ShownPicker> shown = showPicker(list);
        state.PauseTiming();
        shown.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void listPickerSelectAll(benchmark::State &state)
{
    std::unique_ptr<ShownPicker> shown = showPicker(bigList());
    qsizetype chosen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the selection and painting that state go untimed, so each timed Select all
        // starts from an empty selection. Without this, rounds after the first would select what
        // is already selected.
        shown->picker->selectNone();
        bench::frame(shown->picker->view());
        state.ResumeTiming();
        shown->picker->selectAll();
        bench::frame(shown->picker->view());
        chosen = shown->picker->selectedIndexes().size();
    }
    state.counters["chosen"] = double(chosen);
}

// A root list and ten dynamic collections, each the next one's source and each narrowed from
// 1,000 entries spread over ten values of the one before.
QList<ParameterViewModel::Ref> chainModels()
{
    QList<ParameterViewModel::Ref> models;
    auto root = model(QStringLiteral("ROOT"), QStringLiteral("Root"), ParameterPickerType::tableViewList, QStringLiteral("List"));
    root->setValuesList(values(kChainParents, QStringLiteral("L0_")));
    // The root starts on value 0, and dynamicChainRefill selects value 1 first, so its first round
    // already is a change.
    root->selectIndexes({0});
    root->setDestinationParametersIDs({QStringLiteral("DC1")});
    models.append(root);
    for (int level = 1; level <= kChain; ++level) {
        auto collection = model(QStringLiteral("DC%1").arg(level), QStringLiteral("Level %1").arg(level),
                                ParameterPickerType::tableViewList, QStringLiteral("DynamicCollection"));
        // Links run both ways: each level names its source here and its destination below. The two
        // must agree, and the last level has no destination, which ends the chain.
        collection->setSources({ParameterSourceType::parameter(level == 1 ? QStringLiteral("ROOT") : QStringLiteral("DC%1").arg(level - 1))});
        if (level < kChain)
            collection->setDestinationParametersIDs({QStringLiteral("DC%1").arg(level + 1)});
        QList<SourceListValue> entries;
        entries.reserve(kChainEntries);
        for (int i = 0; i < kChainEntries; ++i) {
            // Each parent value owns a hundred entries, ten of them the next level's parent
            // values; its default is the one of its own number, so every level changes.
            const QString parent = QStringLiteral("L%1_%2").arg(level - 1).arg(i % kChainParents);
            // Entry 37 of level 1 has the parent L0_7 and the id L1_3. From entry 100 on the id is
            // the entry's own number: entry 250 is L1_250 under L0_0, an id no entry of the next
            // level names as parent.
            const QString id = QStringLiteral("L%1_%2").arg(level).arg(i < kChainParents * kChainParents ? i / kChainParents : i);
            // True for entries 0, 11, 22 and so on to 99, exactly one for each parent. Under L0_3
            // it is entry 33, L1_3, and under L1_3 it is entry 33 of the next level, L2_3.
            const bool isDefault = i < kChainParents * kChainParents && i / kChainParents == i % kChainParents;
            entries.append({i, parent, parent, id, id, isDefault});
        }
        collection->setSourceValuesList(entries);
        models.append(collection);
    }
    return models;
}

void dynamicChainRefill(benchmark::State &state)
{
    const QList<ParameterViewModel::Ref> models = chainModels();
    std::unique_ptr<Shown> shown = showForm(models);
    // A reference into the list, valid because models is const and outlives the loop.
    const ParameterViewModel::Ref &root = models.first();
    qint64 next = 1;
    for (auto _ : state) {
        root->selectIndexes({next});
        shown->form->fillDestForModel(root);
        bench::frame(shown->navigation->view());
        // Runs 1 to 9, then 0, then 1 again, so two rounds in a row never select the same root
        // value.
        next = (next + 1) % kChainParents;
    }
    // Each parent owns 100 of the last level's 1,000 entries, so a count near 1,000 would show a
    // level that was not narrowed. A model without a list counts as zero.
    state.counters["lastLevelValues"] = double(models.last()->valuesList().value_or(QList<ParameterListValue>()).size());
}

} // namespace

// Fixed iteration counts replace the library's own choice of how often to run. The goals in main
// spell these function names as strings, so a renamed benchmark has to be changed there too.
BENCHMARK(formToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(listPickerToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(listPickerSelectAll)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(dynamicChainRefill)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and therefore destroyed after it, so the folder is still
    // there while the application shuts down.
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    // showForm and showPicker size their views to this screen, so its profile is set and it is
    // shown before any benchmark runs.
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerParametersForm();
    // Initialize takes the library's own flags out of argv; whatever is left over counts as
    // unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"formToFirstFrame", 150},
                            bench::frameGoal("scrollFrame", 8),
                            {"listPickerToFirstFrame", 150},
                            {"listPickerSelectAll", 100},
                            {"dynamicChainRefill", 50}});
    benchmark::Shutdown();
    return 0;
}
