// The employee directory over 10,000 people read from the store (names, job, department, phone,
// mail, an avatar picture): the view load with its models and the first frame, one keystroke's
// search, grouping and reload with its frame, and a scroll frame of one screen.
// Goals: the first frame at most 150 ms, a keystroke at most 50 ms, a scroll frame at most 8 ms.

#include "templates/lists/directory/DirectoryRegistration.h"
#include "templates/lists/directory/ZLPersonViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// Up to 10,000 people the four-digit phone endings below stay distinct; beyond that they repeat.
constexpr int kPeople = 10000;
// Twelve first and twelve last names give 144 pairs. "Lee" stands in both lists and "Kathleen"
// contains the same letters, so the keystroke texts meet them in different places.
const char *const kFirst[] = {"Ann", "Bo", "Cy", "Dana", "Eli", "Fay", "Gus", "Hana", "Ida", "Jon", "Kathleen", "Lee"};
const char *const kLast[] = {"Adams", "Baker", "Chen", "Doyle", "Evans", "Fischer", "Garcia", "Hale", "Ito", "Jones", "Lee", "Moreau"};
const char *const kJobs[] = {"Field technician", "Dispatcher", "Fleet manager", "Clerk", "Planner"};
const char *const kDepartments[] = {"Field service", "Dispatch", "Safety", "Stores", "Management"};

// Saves everything and then resets the context, so no handle made here is used later;
// storedPersons() finds the template again through report R1.
void fillDirectoryStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main->insert<ZLTab>();
    tab->setName(QStringLiteral("Team"));
    tab->setReport(report);
    Ref<ZLDataItem> item = main->insert<ZLDataItem>();
    item->setDataItemID(QStringLiteral("DI-1"));
    Ref<ZLPersons> persons = main->insert<ZLPersons>();
    persons->setTemplateID(QStringLiteral("T1"));
    persons->setType(QStringLiteral("EmployeeDirectory"));
    persons->setDataItem(item);
    persons->setTab(tab);
    persons->setFirstNameColumnID(QStringLiteral("C1"));
    persons->setMiddleNameColumnID(QStringLiteral("C2"));
    persons->setLastNameColumnID(QStringLiteral("C3"));
    persons->setJobTitleColumnID(QStringLiteral("C4"));
    persons->setDepartmentTitleColumnID(QStringLiteral("C5"));
    // Phone and mail name grid columns, while the other fields name data columns directly. G6 and
    // G7 lead on to C6 and C7 through the loop below.
    persons->setPhoneGridColumnID(QStringLiteral("G6"));
    persons->setEmailGridColumnID(QStringLiteral("G7"));
    persons->setImageSourceColumnID(QStringLiteral("C8"));
    persons->setImageType(QStringLiteral("Avatar"));
    // The titles come from the same array as the rows' department values, so each person's
    // department has an entry here.
    for (const char *name : kDepartments) {
        Ref<ZLDepartment> department = main->insert<ZLDepartment>();
        department->setTitle(QString::fromLatin1(name));
        department->setColor(QColor(0x15, 0x65, 0xC0));
        persons->addDepartmentsObject(department.get());
    }
    for (int c = 6; c <= 7; ++c) {
        Ref<ZLGridColumn> column = main->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("G%1").arg(c));
        column->setDataItemColumnID(QStringLiteral("C%1").arg(c));
        column->setColumnType(c == 6 ? QStringLiteral("Phone") : QStringLiteral("Email"));
        column->setOrdinal(c);
        persons->addColumnsObject(column.get());
    }
    // Index c holds column C(c + 1), the same shift as in the values array below.
    std::vector<Ref<ZLDIColumn>> columns;
    for (int c = 1; c <= 8; ++c) {
        Ref<ZLDIColumn> column = main->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C%1").arg(c));
        column->setDataItem(item);
        columns.push_back(column);
    }
    for (int r = 0; r < kPeople; ++r) {
        Ref<ZLDIRow> row = main->insert<ZLDIRow>();
        row->setRowID(r + 1);
        row->setDataItem(item);
        // The order here is the column order C1 to C8, so a value inserted in the middle would
        // shift all those after it. Person r = 9999 is Dana69 Fischer (9999 % 12 = 3, 9999 / 144 =
        // 69, 833 % 12 = 5), a Planner in Management. The number r / 144 keeps full names distinct
        // once the 144 pairs are used up.
        const QString values[8] = {QString::fromLatin1(kFirst[r % 12]) + QString::number(r / 144),
                                   QString(),
                                   QString::fromLatin1(kLast[(r / 12) % 12]),
                                   QString::fromLatin1(kJobs[r % 5]),
                                   QString::fromLatin1(kDepartments[(r / 5) % 5]),
                                   QStringLiteral("+1 206 555 %1").arg(r % 10000, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("person%1@zenlark.example").arg(r),
                                   r % 2 ? QStringLiteral("f") : QStringLiteral("m")};
        // Every person gets all eight cells, the blank middle name included, which makes 80,000
        // cells in the store.
        for (int c = 0; c < 8; ++c) {
            Ref<ZLDICell> cell = main->insert<ZLDICell>();
            cell->setColumnID(columns[size_t(c)]->columnID());
            cell->setValue(values[c]);
            cell->setColumn(columns[size_t(c)]);
            cell->setRow(row);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// Goes from the report to its first tab and that tab's template. A missing report gives an empty
// tab list, and so an empty Ref.
Ref<ZLPersons> storedPersons()
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const QList<Ref<ZLTab>> tabs = report ? report->tabsArray() : QList<Ref<ZLTab>>();
    return tabs.isEmpty() ? Ref<ZLPersons>() : platform::store::ref_cast<ZLPersons>(tabs.first()->template_());
}

kit::Ref<ZLPersonViewController> makeDirectory()
{
    kit::Ref<ZLPersonViewController> screen = ZLPersonViewController::initWithModelObject(storedPersons());
    if (!screen)
        qFatal("no directory screen");
    // This first call comes before view() and falls outside every timed section.
    screen->filter();
    return screen;
}

// The view load: styling, the models of every person, the sections and the first frame.
void viewLoadAndFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        // Creating the screen is not counted; the clock starts just before view(), whose load is
        // what is measured. A new screen for each pass means no loaded view is reused.
        state.PauseTiming();
        kit::Ref<ZLPersonViewController> screen = makeDirectory();
        state.ResumeTiming();
        QWidget *view = screen->view();
        view->setParent(kit::Screen::main().widget());
        view->setGeometry(0, 0, 768, 1024);
        view->show();
        screen->filter();
        bench::frame(view);
        // Destroying the screen and its view is kept out of the time as well.
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

// One keystroke: the search, the grouping and the reload with its frame.
void keystroke(benchmark::State &state)
{
    // One screen serves all keystrokes, so each search starts from the state the previous one
    // left.
    kit::Ref<ZLPersonViewController> screen = makeDirectory();
    QWidget *view = screen->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    bench::frame(view);
    // The texts grow letter by letter, as in typing, with a trailing blank and a second word on
    // the way. The last has two blanks between its words, and no job or department in the store
    // contains "sales".
    const QString texts[] = {QStringLiteral("l"), QStringLiteral("le"), QStringLiteral("lee"), QStringLiteral("lee "),
                             QStringLiteral("lee d"), QStringLiteral("lee di"), QStringLiteral(""), QStringLiteral("ann  sales")};
    int turn = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(view, [&] {
            // The handler is called directly with the text; nothing is typed into the bar itself.
            // The 8 has to match the number of texts, and 40 iterations go through them five
            // times.
            screen->searchBarTextDidChange(screen->personsSearchBar(), texts[turn++ % 8]);
        });
    }
    // Taken after the loop, so it belongs to the last text used: the 40th call takes index 39 % 8
    // = 7. Another iteration count may report another text's sections.
    state.counters["sections"] = double(screen->sectionsKeys().size());
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLPersonViewController> screen = makeDirectory();
    QWidget *view = screen->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    bench::frame(view);
    kit::TableView *table = screen->personsTableView();
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(view, [&] {
            // Moves on by a full table height, so each frame shows a new screen of rows. With a
            // height of 900 and a maximum offset of 2000, the offsets run 0, 900, 1800 and back to
            // 0, as 2700 would pass the end.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
        // The peak over all frames, to be compared with the 10,000 people: it shows how many cells
        // the table keeps while scrolling.
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
}

} // namespace

BENCHMARK(viewLoadAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(keystroke)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Qt reads this when QApplication is constructed, so it cannot move below that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerDirectoryPages();
    StoreStack stack;
    // Shared before the store is filled and withdrawn at the end, before the local stack goes out
    // of scope.
    StoreStack::setShared(&stack);
    fillDirectoryStore();
    // Takes the library's own flags out of argv; whatever is left is reported as unknown and ends
    // the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The two benchmarks that time through bench::Frames have frame goals; the view load is timed
    // by the plain loop and has a plain one.
    bench::runAgainstGoals({{"viewLoadAndFirstFrame", 150}, bench::frameGoal("keystroke", 50), bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
