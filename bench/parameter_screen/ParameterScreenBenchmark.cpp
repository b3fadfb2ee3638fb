// The parameter screen at size, over the sample publisher's "Site visits" report made bigger: two
// more text parameters (15 shown), 5,000 sites in each of the North and South regions, and 10,000
// contacts at the default site. The publisher's own service answers in process. Measured: the
// screen built to its first frame; a change of Region (the source) refilling the 5,000-row site
// collection, to the next frame; a contact list reply of 10,000 rows handed to the screen, until
// the list is usable (its rows drawn and Submit on; the store may still be writing them). Goals:
// 150 ms, 100 ms, 150 ms.

#include "import/ZLCoreDataImport.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "tools/sample-publisher/PublisherData.h"
#include "tools/sample-publisher/PublisherService.h"
#include "tools/sample-publisher/WriteBackTracker.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/LocalTime.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

using platform::store::Ref;
namespace dispatch = platform::dispatch;

namespace {

const QString kReportID = QStringLiteral("PRM_SITE_VISITS");
const QString kUser = QStringLiteral("demo@zenlark.example");
// Totals to reach, not rows to add: prepareData counts what the samples already hold and tops them
// up.
constexpr int kSitesPerRegion = 5000;
constexpr int kContacts = 10000;

// The data is loaded before the service, which is constructed from *g_data and the tracker. Both
// stay in place for the whole run, because the store's filling and the contact benchmark ask the
// service for replies.
std::unique_ptr<samplepublisher::PublisherData> g_data;
samplepublisher::WriteBackTracker g_writeBacks;
std::unique_ptr<samplepublisher::PublisherService> g_service;

// Copies the files of a folder tree, keeping relative paths: reports/a.json under from becomes
// reports/a.json under to. Only files are listed, so an empty folder is not recreated. The first
// failure ends the copy and leaves the files already copied.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        // QFile::copy neither creates folders nor overwrites, so the target's folder is made
        // first, and a file that already exists there makes the copy fail.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Reads a JSON file, lets edit change its top object in place and writes it back in compact form.
// Content that is not a JSON object reaches edit as an empty object, not as a failure.
bool editJson(const QString &path, const std::function<void(QJsonObject &)> &edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    edit(object);
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the earlier content whole.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) > 0 && out.commit();
}

// The sample data, made bigger.
bool prepareData(const QString &folder)
{
    if (!copyFolder(QStringLiteral(ZENLARK_SAMPLES_DIR), folder))
        return false;
    const QDir dir(folder);
    const bool sites = editJson(dir.filePath(QStringLiteral("dataitems/DI_PRM_SITES.json")), [](QJsonObject &item) {
        QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
        QHash<QString, int> perRegion;
        // C2 holds the region a site belongs to. The counts are taken before rows are added, so
        // they cover the sample's own rows only.
        for (const QJsonValue &row : rows)
            ++perRegion[row.toObject().value(QLatin1String("C2")).toString()];
        // One identifier runs on through both regions, so the added sites never share one. If
        // North already had 3 rows, it would gain 4,997 with the identifiers 1000 to 5996, and
        // South would start at 5997.
        int id = 1000;
        for (const QString &region : {QStringLiteral("North"), QStringLiteral("South")})
            for (int i = perRegion.value(region); i < kSitesPerRegion; ++i, ++id)
                rows.append(QJsonObject{{"ID", id}, {"C1", region}, {"C2", region}, {"C3", QStringLiteral("S%1").arg(id)},
                                        {"C4", QStringLiteral("%1 site %2").arg(region).arg(i)}, {"C5", "0"}});
        // QJsonArray is a value: rows is a separate copy from the one in the item, so without this
        // insert the added rows would be lost.
        item.insert(QStringLiteral("Rows"), rows);
    });
    const bool contacts = editJson(dir.filePath(QStringLiteral("dataitems/DI_PRM_CONTACTS.json")), [](QJsonObject &item) {
        QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
        int atHarbour = 0;
        // Each comparison adds 1 or 0. Only contacts whose C3 is HARBOUR count towards kContacts;
        // contacts of other sites stay in the file beside them.
        for (const QJsonValue &row : rows)
            atHarbour += row.toObject().value(QLatin1String("C3")).toString() == QLatin1String("HARBOUR");
        for (int i = atHarbour; i < kContacts; ++i)
            rows.append(QJsonObject{{"ID", 100 + i}, {"C1", QStringLiteral("K%1").arg(100 + i)},
                                    {"C2", QStringLiteral("Contact %1").arg(i)}, {"C3", "HARBOUR"}});
        item.insert(QStringLiteral("Rows"), rows);
    });
    const bool report = editJson(dir.filePath(QStringLiteral("reports/PRM_SITE_VISITS.json")), [](QJsonObject &report) {
        QJsonArray parameters = report.value(QLatin1String("Parameters")).toArray();
        QJsonObject text;
        // An existing parameter serves as the pattern, so the two new ones carry all its other
        // keys and differ only in the four set below.
        for (const QJsonValue &parameter : parameters)
            if (parameter.toObject().value(QLatin1String("ID")).toString() == QLatin1String("P_PRM_ARRIVAL"))
                text = parameter.toObject();
        for (int i = 1; i <= 2; ++i) {
            QJsonObject more = text;
            more.insert(QStringLiteral("ID"), QStringLiteral("P_PRM_NOTE_%1").arg(i));
            more.insert(QStringLiteral("ParameterName"), QStringLiteral("Note %1").arg(i));
            // Ordinals 101 and 102, one for each note, so the two do not share a place in the
            // order.
            more.insert(QStringLiteral("Ordinal"), 100 + i);
            more.insert(QStringLiteral("IsMandatory"), false);
            parameters.append(more);
        }
        report.insert(QStringLiteral("Parameters"), parameters);
    });
    // The three edits have all been tried by now, and one failure is enough to reject the folder.
    return sites && contacts && report;
}

// Asks the publisher's service directly, with no network between, and hands back only the reply's
// body. The user is the same one fillStore puts in the store.
QJsonObject reply(int purpose, const QJsonObject &body = {})
{
    return g_service->handle(purpose, body, kUser).body;
}

// Turns the main queue until done is set or the time limit passes. The flag is taken by reference,
// so it is read afresh at each test, and a completion that has already run ends the wait at once.
// Callers treat false as a failed step.
bool waitFor(bool &done)
{
    return dispatch::runMainUntil([&] { return done; }, 60000);
}

// The catalogue and the report's parameters reply, imported as the app imports them.
bool fillStore()
{
    Ref<ZLUser> user = ZLCoreData::mainContext()->insert<ZLUser>();
    user->setUserName(kUser);
    // The user is saved before the catalogue import starts, so that import can find it in the
    // store and not only in this context.
    platform::Error saveError;
    if (!ZLCoreData::mainContext()->save(&saveError))
        return false;
    bool done = false, ok = false;
    // One completion serves the three imports, so both flags are cleared before each further step;
    // a done left over from the last one would end the next wait immediately. It refers to locals,
    // which is why each import is waited for before the next begins.
    ZLCoreDataImport::Completion completion = [&](bool flag) { ok = flag; done = true; };
    ZLCoreDataImport::saveApplicationsList(reply(1), completion);
    // The tests run left to right: the application is selected only after its catalogue was stored
    // successfully, and the report is looked up after that.
    if (!waitFor(done) || !ok || !ZLCoreData::setSelectedAppID(QStringLiteral("OPS"))) {
        qWarning("the catalogue was not stored");
        return false;
    }
    const Ref<ZLReport> report = ZLCoreData::reportWithID(kReportID);
    if (!report) {
        qWarning("no report %s", qPrintable(kReportID));
        return false;
    }
    // One reply feeds two imports: the list data under Data first, then the parameter definitions
    // under Parameters, each finished before the next step.
    const QJsonObject parameters = reply(9, QJsonObject{{QStringLiteral("ReportID"), kReportID}});
    done = ok = false;
    ZLCoreDataImport::saveData(parameters.value(QLatin1String("Data")).toObject(), completion, report);
    if (!waitFor(done) || !ok) {
        qWarning("the parameter lists were not stored");
        return false;
    }
    done = ok = false;
    ZLCoreDataImport::saveParameters(parameters.value(QLatin1String("Parameters")).toArray(), report->objectID(), completion);
    return waitFor(done) && ok;
}

// Looks the parameter up afresh through the store. The result is null when the report is not
// found, so a caller can test one reference for both cases.
Ref<ZLReportParameter> parameter(const char *id)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(kReportID);
    return report ? report->parameterWithID(QLatin1String(id)) : Ref<ZLReportParameter>();
}

struct Shown
{
    kit::Ref<kit::NavigationController> navigation;
    kit::Ref<ParametrizedScreenViewController> screen;
    // The contact list request the screen sent last, and its answer.
    QJsonObject listBody;
    ParametrizedScreenViewController::ListReplyHandler answer;
    ~Shown()
    {
        // The view was made a child of the screen's widget, so it is deleted here, while the two
        // controllers are still held; the members are released only after this body.
        if (navigation)
            delete navigation->view();
    }
};

std::unique_ptr<Shown> showScreen()
{
    auto shown = std::make_unique<Shown>();
    shown->screen = ParametrizedScreenViewController::createFromStoryboard();
    if (!shown->screen)
        qFatal("no parameter screen");
    // The handler keeps the plain address because the unique_ptr is moved to the caller. The
    // object itself stays where it is on the heap, so the address holds for as long as Shown
    // lives.
    Shown *raw = shown.get();
    // Installed before the screen is shown, so a request sent while it appears is caught as well.
    // The answer is kept, not called, which leaves the moment of the reply to the benchmark; a
    // later request replaces an earlier one.
    shown->screen->setListRequester([raw](const QJsonObject &body, ParametrizedScreenViewController::ListReplyHandler answer) {
        raw->listBody = body;
        raw->answer = std::move(answer);
    });
    shown->screen->setReportID(kReportID);
    shown->screen->setClearParametersValues(true);
    shown->navigation = std::make_shared<kit::NavigationController>(shown->screen);
    QWidget *view = shown->navigation->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(kit::Screen::main().widget()->rect());
    // No presenting controller drives this screen, so the appearance calls are made by hand in
    // their usual order around show(). The view already has its parent and size by then, so the
    // first layout is done at the final width.
    shown->navigation->viewWillAppear(false);
    view->show();
    shown->navigation->viewDidAppear(false);
    // The first frame is drawn before returning: buildToFirstFrame times this whole function,
    // while the other benchmarks start from a screen already drawn.
    bench::frame(view);
    return shown;
}

void buildToFirstFrame(benchmark::State &state)
{
    int sections = 0;
    for (auto _ : state) {
        std::unique_ptr<Shown> shown = showScreen();
        sections = shown->screen->tableView()->numberOfSections();
        // Closing the screen is not part of building it, so the teardown and its events stay off
        // the clock, and the next run starts with the old view gone.
        state.PauseTiming();
        shown.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // Reported beside the time so a reader can see that the form really showed the 15 parameters
    // the goal is meant for.
    state.counters["shownParameters"] = sections;
}

void sourceChangeRefillsSites(benchmark::State &state)
{
    std::unique_ptr<Shown> shown = showScreen();
    const Ref<ZLReportParameter> region = parameter("P_PRM_REGION");
    const Ref<ZLReportParameter> site = parameter("P_PRM_SITE");
    const QStringList regions = ZLParametersHelper::allValuesStringForParameter(region);
    // Selections are made by position, so the two regions are found by name instead of assuming
    // their order. indexOf gives -1 for a name that is not there, and that must not be used as a
    // position.
    const qint64 north = regions.indexOf(QStringLiteral("North"));
    const qint64 south = regions.indexOf(QStringLiteral("South"));
    if (north < 0 || south < 0) {
        state.SkipWithError("no North or South");
        return;
    }
    bool toSouth = true;
    for (auto _ : state) {
        // South and North take turns, so each run after the first is a real change of source.
        // Selecting the same region twice could measure a refill that replaces the rows with equal
        // ones.
        ZLParametersHelper::fillValuesForReportParameter(region, {toSouth ? south : north});
        // The selection above changes the stored value only; this call tells the screen that its
        // source changed, and the frame after it takes the refilled rows to the display.
        shown->screen->fillParametersforSourceParameter(region);
        bench::frame(shown->navigation->view());
        toSouth = !toSouth;
    }
    state.counters["sites"] = double(ZLParametersHelper::allValuesCountForParameter(site));
}

bool submitOn(ParametrizedScreenViewController &screen)
{
    const kit::Ref<kit::BarButtonItem> submit = screen.navigationItem().rightBarButtonItem();
    // A screen without the button counts as on, so the wait for a usable list does not hang on a
    // button that is not there.
    return !submit || submit->isEnabled();
}

// The list's reply handled until the list is usable: its rows drawn and Submit on. "CPU" is the
// main thread's time; the store's write that may still go on behind is waited for out of the
// clock, so one run's write does not slow the next.
void listReplyToUsableList(benchmark::State &state)
{
    // The first reply follows the refills of the benchmark before, unsaved, as a user meets it
    // after changing the region: the import hands them to the store's queue, which writes them
    // before the list.
    std::unique_ptr<Shown> shown = showScreen();
    // A null result covers both a parameter that was not found and one of another kind, so the
    // loop below can use it without further tests.
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
    if (!contact) {
        state.SkipWithError("no contact parameter");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied first, so an answer kept from an earlier request, such as one sent while the
        // screen appeared, cannot pass for the reply to this one. The request has to reach the
        // requester before the call returns, or the test below reports an error.
        shown->answer = {};
        shown->screen->requestDataItemForParameterizedParameter(contact);
        if (!shown->answer) {
            state.SkipWithError("no list request");
            return;
        }
        // The publisher's work is not the app's: its answer is made before the clock runs.
        const QJsonObject answer = g_service->handle(11, shown->listBody, kUser).body;
        // The waiting state is drawn before the clock runs, so its drawing is not charged to the
        // reply.
        bench::frame(shown->navigation->view());
        state.ResumeTiming();
        shown->answer(answer, platform::Error());
        // Both conditions are needed: the parameter may stop waiting before Submit is enabled
        // again, and the list is usable only when neither holds the user back.
        dispatch::runMainUntil([&] { return !contact->isWaiting() && submitOn(*shown->screen); }, 60000);
        bench::frame(shown->navigation->view());
        state.PauseTiming();
        dispatch::runMainUntil([&] { return !shown->screen->listsBeingStored(); }, 60000);
        // Resumed although the run is over, so that the pause at the top of the loop always meets
        // a running clock.
        state.ResumeTiming();
    }
    state.counters["contacts"] = double(ZLParametersHelper::allValuesCountForParameter(contact));
    // 1 when the contact parameter ended in error, which would make a short time worthless.
    state.counters["failed"] = contact->isError();
}

} // namespace

BENCHMARK(buildToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
// Benchmarks run in the order they are registered by default. This one has to stay ahead of the
// contact benchmark, whose first reply is meant to meet the refills it leaves unsaved.
BENCHMARK(sourceChangeRefillsSites)->Unit(benchmark::kMillisecond)->Iterations(10);
// One reply a run: every reply must be usable in time, so each is its own figure.
BENCHMARK(listReplyToUsableList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    platform::cacheLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerParameterScreen();
    // The publisher's files live in a folder of their own, apart from the root given to the store.
    // Both folders are removed when main ends.
    QTemporaryDir data;
    QString error;
    // The samples are enlarged before they are loaded, because the edits are made to the files.
    // The || keeps that order and skips the load when the preparation fails.
    if (!prepareData(data.filePath(QStringLiteral("publisher")))
        || !(g_data = samplepublisher::PublisherData::load(data.filePath(QStringLiteral("publisher")), &error)))
        qFatal("sample data: %s", qPrintable(error));
    // Made before the store is filled, because fillStore takes its catalogue and parameters from
    // this service.
    g_service = std::make_unique<samplepublisher::PublisherService>(*g_data, g_writeBacks);
    StoreStack stack;
    StoreStack::setShared(&stack);
    stack.registerCoreDataMergeNotif();
    if (!fillStore())
        qFatal("the store was not filled");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"buildToFirstFrame", 150},
                            {"sourceChangeRefillsSites", 100},
                            {"listReplyToUsableList", 150}});
    benchmark::Shutdown();
    StoreStack::setShared(nullptr);
    return 0;
}
