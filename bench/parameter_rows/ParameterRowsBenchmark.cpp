// The parameter rows at size: the entry row of a list of 10,000 values with 2,000 chosen, bound
// to a new row model and drawn (the model's recompute included); and an inline list of 2,000
// value rows under its header, to its first painted frame and scrolled a screen at a time for
// 200 frames. Goals: one row's draw 8 ms, first frame 150 ms, scroll frame 8 ms.

#include "parameters/DataCellModel.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/SkinFonts.h"
#include "ui/ZLSpinnerView.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

using platform::store::Ref;

namespace {

// kValues / kChosen is the stride between chosen rows, 10000 / 2000 = 5, so the division must stay
// exact: entryRowDraw checks that exactly kChosen values were kept.
constexpr int kValues = 10000;
constexpr int kChosen = 2000;
constexpr int kInlineValues = 2000;

// Store objects shared by the benchmarks. They have static storage and so would outlive the store
// stack that is local to main, which is why main drops them before it returns.
Ref<ZLReportListParameter> g_wide;
Ref<ZLReportListParameter> g_inline;

// Builds a list parameter whose rows 0, chosenEvery, 2 * chosenEvery and so on are chosen.
// chosenEvery must be above zero, or the loop that collects the positions never ends.
Ref<ZLReportListParameter> listOf(const Ref<ZLReport> &report, const QString &id, int values, int chosenEvery, int input)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReportListParameter> list = main->insert<ZLReportListParameter>();
    list->setParameterID(id);
    list->setName(QStringLiteral("Sites"));
    list->setType(QStringLiteral("List"));
    list->setDisclosureType(2);
    list->setInputType(input);
    list->setIsMultiSelect(true);
    list->setIsMandatory(true);
    list->setIsEnabled(true);
    list->setPlaceHolder(QStringLiteral("Every site"));
    list->setReport(report);
    for (int i = 0; i < values; ++i) {
        Ref<ZLReportAllowedMember> member = main->insert<ZLReportAllowedMember>();
        // 7919 shares no factor with 900000, so the identifiers stay distinct for the sizes used
        // here, yet do not rise with i: i = 113 gives 994847 and i = 114 wraps to 102766. The
        // product fits an int up to i = 271181.
        member->setMemberID(QString::number(100000 + (i * 7919) % 900000));
        member->setValue(QStringLiteral("Site %1").arg(i));
        member->setReportListParameter(list);
    }
    // Positions count from 0 over the list's values, so the members are made and linked before the
    // selection is filled. With 2,000 values and a stride of 3 they run 0, 3, ... 1998, which is
    // 667 chosen rows.
    ZLParametersHelper::Positions chosen;
    for (int i = 0; i < values; i += chosenEvery)
        chosen << i;
    ZLParametersHelper::fillValuesForParameter(list, chosen);
    return list;
}

void fillStore()
{
    Ref<ZLReport> report = ZLCoreData::mainContext()->insert<ZLReport>();
    report->setReportID(QStringLiteral("R"));
    g_wide = listOf(report, QStringLiteral("P_WIDE"), kValues, kValues / kChosen, 1);
    g_inline = listOf(report, QStringLiteral("P_INLINE"), kInlineValues, 3, 0);
}

// repaint() draws a visible widget at once instead of queuing an update; processEvents() then
// handles what the drawing or an earlier layout posted, so that work falls inside the measured
// time too.
void paintNow(QWidget *view)
{
    view->repaint();
    QApplication::processEvents();
}

void entryRowDraw(benchmark::State &state)
{
    auto *row = kit::Nib::loadFirst<ZLDataEntryTableViewCell>(ZLDataEntryTableViewCell::NibNameFormat.arg(QStringLiteral("RightDetail")));
    // QWidget::setParent hides the widget and moves it to the parent's origin, so the geometry and
    // show() have to come after it.
    row->setParent(kit::Screen::main().widget());
    row->setGeometry(0, 64, 768, 70);
    row->show();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(row, [&] {
            // The one row is reused as a table would reuse it, and a new model is made inside the
            // frame, so its computing is timed with the drawing instead of being kept from the run
            // before.
            row->prepareForReuse();
            row->setModel(DataCellModel::initWithParameter(g_wide));
        });
    }
    // Checked once after the runs: had the selection been lost, the row would have drawn a much
    // shorter text and the figure would mean nothing.
    if (g_wide->parameterValuesCount() != unsigned(kChosen))
        state.SkipWithError("the chosen values were not kept");
    // The row is a child of the screen's widget, which lives on; left there, it would be part of
    // the screen in the benchmarks that follow.
    delete row;
}

// The screens' inline list: a header over one plain row per value, chosen ones checked.
class InlineList : public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    explicit InlineList(const kit::Ref<DataCellModel> &model) : m_model(model)
    {
        // Values and chosen positions are read from the model once. The set makes the checkmark
        // test one hash lookup a row, where searching the list of chosen positions would cost more
        // the more rows are chosen.
        m_values = model->allParameterStringsValues();
        for (const qint64 chosen : model->selectedParameterIndexes())
            m_chosen.insert(chosen);
    }
    int numberOfRowsInSection(kit::TableView *, int) override { return int(m_values.size()); }
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &at) override
    {
        // A dequeued cell may still carry another row's content, so text and accessory are both
        // set on each call, None included; otherwise a checkmark would travel to an unchosen row
        // while scrolling.
        kit::TableViewCell *row = table->dequeueReusableCell(QStringLiteral("Value"), at);
        // Plain text is set before the value, so a value that looks like markup is shown literally
        // and Qt does not examine it for rich text.
        row->textLabel()->setTextFormat(Qt::PlainText);
        row->textLabel()->setText(at.row < m_values.size() ? m_values.at(at.row) : QString());
        row->setAccessoryType(m_chosen.contains(at.row) ? kit::TableViewCell::AccessoryType::Checkmark
                                                        : kit::TableViewCell::AccessoryType::None);
        return row;
    }
    double heightForHeaderInSection(kit::TableView *, int) override { return 40; }
    QWidget *viewForHeaderInSection(kit::TableView *, int) override
    {
        auto *header = kit::Nib::loadFirst<ZLDataEntryHeaderView>(ZLDataEntryHeaderView::NibName);
        header->headerLabel()->setText(m_model->title());
        header->mandatoryStarLabel()->show();
        return header;
    }

private:
    kit::Ref<DataCellModel> m_model;
    QStringList m_values;
    QSet<qint64> m_chosen;
};

struct Shown
{
    std::unique_ptr<InlineList> list;
    kit::TableView *table = nullptr;
    // The destructor's body runs before the members are destroyed, so the table goes while the
    // list it points to as data source and delegate is still alive.
    ~Shown() { delete table; }
};

std::unique_ptr<Shown> openInlineList()
{
    auto shown = std::make_unique<Shown>();
    shown->list = std::make_unique<InlineList>(DataCellModel::initWithParameter(g_inline));
    shown->table = new kit::TableView(kit::TableView::Style::Plain, kit::Screen::main().widget());
    // The cell class is registered under the same identifier that cellForRowAtIndexPath dequeues,
    // and before reloadData, which may already ask for cells.
    shown->table->registerCellClass(QStringLiteral("Value"),
                                    [] { return new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("Value")); });
    shown->table->setDataSource(shown->list.get());
    shown->table->setTableDelegate(shown->list.get());
    shown->table->setGeometry(0, 64, 768, 960);
    shown->table->show();
    shown->table->reloadData();
    paintNow(shown->table);
    return shown;
}

void inlineListFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<Shown> shown = openInlineList();
        // Taking the table down and handling the events this leaves are kept off the clock; only
        // opening the list up to its painted frame counts.
        state.PauseTiming();
        shown.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void inlineListScrollFrame(benchmark::State &state)
{
    std::unique_ptr<Shown> shown = openInlineList();
    int y = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(shown->table, [&] {
            // Moves on by one full screen and returns to the top once a whole screen no longer
            // fits. With a height of 960 and content of 10,000, y goes 960, 1920, ... 8640; 9600
            // is beyond 9040, so it becomes 0.
            y += shown->table->height();
            if (y > shown->table->contentSize().height() - shown->table->height())
                y = 0;
            shown->table->setContentOffset(QPoint(0, y));
        });
    }
}

} // namespace

BENCHMARK(entryRowDraw)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(inlineListFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(inlineListScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    // Qt reads the platform name when QApplication is constructed, so this has to be set first;
    // offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerParameterEntryViews();
    StoreStack stack;
    // fillStore reaches its context through ZLCoreData, so the stack is shared before anything is
    // inserted.
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({bench::frameGoal("entryRowDraw", 8),
                            {"inlineListFirstFrame", 150},
                            bench::frameGoal("inlineListScrollFrame", 8)});
    benchmark::Shutdown();
    // The references go first, then the shared pointer, and the stack itself last as main returns,
    // so nothing global still refers to it.
    g_wide = nullptr;
    g_inline = nullptr;
    StoreStack::setShared(nullptr);
    return 0;
}
