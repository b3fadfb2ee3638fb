// The action form at size: "Log visit" of the sample report "Site visits", whose lists (purposes,
// priorities and the sites of the visit's region) hold 10,000 rows each. Its first appearance
// with every default filled; a parameterized list's reply of 10,000 contacts applied as the
// reply handling applies it (the import runs on the main thread); and the sites collection
// refilled as a change of its source refills it; the same reply handed to the form as its list
// request's answer, until the list is usable (rows drawn, Submit on) while the store may still be
// writing it. Goals: first appearance at most 150 ms, the reply at most 150 ms of main thread,
// the refill at most 50 ms, the reply to a usable list at most 150 ms.

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "import/ZLCoreDataImport.h"
#include "ui/UiRegistration.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"
#include "platform/store/Context.h"

#include "tools/sample-publisher/PublisherData.h"
#include "tools/sample-publisher/PublisherService.h"
#include "tools/sample-publisher/WriteBackTracker.h"

#include <QApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kRows = 10000;
const QString kReportID = QStringLiteral("PRM_SITE_VISITS");
const QString kUser = QStringLiteral("demo@zenlark.example");

// A sample item with `count` rows made from its first one: identifiers and texts numbered, the
// rest kept, so that every row stays of the same kind (and the sites stay in the first row's
// region).
QJsonObject grown(const QJsonObject &item, int count)
{
    const QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
    const QJsonObject first = rows.isEmpty() ? QJsonObject() : rows.first().toObject();
    QJsonArray more;
    for (int i = 0; i < count; ++i) {
        QJsonObject row = first;
        row.insert(QStringLiteral("ID"), i + 1);
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (it.key() == QLatin1String("ID") || !it.value().isString())
                continue;
            const QString text = it.value().toString();
            // Region columns stay; a default flag marks the first row only.
            if (text == QLatin1String("South") || text == QLatin1String("North"))
                continue;
            if (text == QLatin1String("0") || text == QLatin1String("1"))
                it.value() = i == 0 ? QStringLiteral("1") : QStringLiteral("0");
            else
                it.value() = QStringLiteral("%1 %2").arg(text).arg(i + 1);
        }
        more.append(row);
    }
    QJsonObject result = item;
    result.insert(QStringLiteral("Rows"), more);
    result.insert(QStringLiteral("UpdateID"), QStringLiteral("%1-bench").arg(item.value(QLatin1String("UpdateID")).toString()));
    return result;
}

// The South region's sites: the sample item's South rows grown, every row in that region.
QJsonObject southSites(const QJsonObject &item, int count)
{
    QJsonObject south = item;
    QJsonArray rows;
    for (const QJsonValue &row : item.value(QLatin1String("Rows")).toArray())
        if (row.toObject().value(QLatin1String("C1")).toString() == QLatin1String("South"))
            rows.append(row);
    south.insert(QStringLiteral("Rows"), rows);
    return grown(south, count);
}

bool waitFor(bool &done)
{
    return platform::dispatch::runMainUntil([&] { return done; }, 600000);
}

struct Imported
{
    Ref<ZLAction> action;
    Ref<ZLDIRow> row;
    QJsonObject contactsReply;
};

// The report as the app stores it when a person opens it for the South region, its lists grown.
Imported importSiteVisits()
{
    QString error;
    std::unique_ptr<samplepublisher::PublisherData> data =
        samplepublisher::PublisherData::load(QStringLiteral(ZENLARK_SOURCE_DIR "/samples/publisher"), &error);
    if (!data)
        qFatal("sample data: %s", qPrintable(error));
    samplepublisher::WriteBackTracker writeBacks;
    samplepublisher::PublisherService service(*data, writeBacks);
    auto reply = [&](int purpose, const QJsonObject &body) { return service.handle(purpose, body, kUser).body; };

    // The signed-in user's row, whom the catalogue is for.
    const Ref<ZLUser> user = ZLCoreData::mainContext()->insert<ZLUser>();
    user->setUserName(kUser);
    if (!ZLCoreData::mainContext()->save())
        qFatal("no user row");

    bool done = false;
    bool saved = false;
    auto completion = [&](bool ok) {
        saved = ok;
        done = true;
    };
    ZLCoreDataImport::saveApplicationsList(reply(1, {}), ZLCoreDataImport::Completion(completion));
    if (!waitFor(done) || !saved || !ZLCoreData::setSelectedAppID(QStringLiteral("OPS")))
        qFatal("catalogue import failed");

    const QJsonObject base{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")}, {QStringLiteral("ReportID"), kReportID}};
    const QJsonObject parameters = reply(9, base);
    QJsonArray items;
    for (const QJsonValue &entry : parameters.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray()) {
        const QJsonObject item = entry.toObject();
        const QString id = item.value(QLatin1String("DataItemID")).toString();
        if (id == QLatin1String("DI_PRM_SITES"))
            items.append(southSites(item, kRows));
        else if (id == QLatin1String("DI_PRM_PURPOSES") || id == QLatin1String("DI_PRM_PRIORITIES"))
            items.append(grown(item, kRows));
        else
            items.append(item);
    }
    done = false;
    ZLCoreDataImport::saveData(QJsonObject{{QStringLiteral("Data"), items}}, ZLCoreDataImport::Completion(completion),
                               ZLCoreData::reportWithID(kReportID));
    if (!waitFor(done) || !saved)
        qFatal("list import failed");
    done = false;
    ZLCoreDataImport::saveParameters(parameters.value(QLatin1String("Parameters")).toArray(), ZLCoreData::reportWithID(kReportID)->objectID(),
                                     ZLCoreDataImport::Completion(completion));
    if (!waitFor(done) || !saved)
        qFatal("parameter import failed");

    QJsonObject asked = base;
    asked.insert(QStringLiteral("Parameters"),
                 QJsonArray{QJsonObject{{"ParameterID", "P_PRM_REGION"}, {"ParameterName", "Region"}, {"SelectedValue", "South"}}});
    const QJsonObject report = reply(10, asked);
    done = false;
    ZLCoreDataImport::saveData(report.value(QLatin1String("Data")).toObject(), {}, ZLCoreDataImport::Completion(completion), Ref<ZLReport>());
    if (!waitFor(done) || !saved)
        qFatal("report data import failed");
    done = false;
    ZLCoreDataImport::saveReport(report.value(QLatin1String("ReportMetaData")).toObject(), kReportID, {},
                                 ZLCoreDataImport::Completion(completion));
    if (!waitFor(done) || !saved)
        qFatal("report import failed");
    ZLCoreData::stack().waitForBackgroundWork();
    platform::dispatch::runMainFor(50);

    Imported imported;
    const Ref<ZLReport> stored = ZLCoreData::reportWithID(kReportID);
    for (const Ref<ZLAction> &candidate : stored->tabs().first()->template_()->actions())
        if (candidate->actionID() == QLatin1String("A_PRM_LOG_VISIT"))
            imported.action = candidate;
    for (const Ref<ZLDIRow> &visit : ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_VISITS"))->rowsArray())
        if (const Ref<ZLDICell> site = visit->DIcellForDIcolumnID(QStringLiteral("C2")); site && site->value() == QLatin1String("Riverside Store"))
            imported.row = visit;
    if (!imported.action || !imported.row)
        qFatal("no Log visit or no visit to log");

    // The contacts list's reply, grown: what the publisher answers for a site of many contacts.
    const QJsonObject contacts = reply(11, QJsonObject{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                                                       {QStringLiteral("ReportID"), kReportID},
                                                       {QStringLiteral("ActionID"), QStringLiteral("A_PRM_LOG_VISIT")},
                                                       {QStringLiteral("ParameterID"), QStringLiteral("AP_PRM_CONTACT")},
                                                       {QStringLiteral("Parameters"), QJsonArray{QJsonObject{{"ParameterName", "NextSite"},
                                                                                                            {"ValueID", "RIVER"},
                                                                                                            {"ValueLabel", "Riverside Store"}}}}});
    imported.contactsReply = grown(contacts.value(QLatin1String("Data")).toObject(), kRows);
    return imported;
}

Imported &sample()
{
    static Imported imported = importSiteVisits();
    return imported;
}

kit::Ref<ActionViewController> showForm()
{
    kit::Ref<ActionViewController> form = ActionViewController::createFromStoryboard();
    form->setAction(sample().action);
    form->setRow(sample().row);
    QWidget *view = form->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 540, 620);
    view->show();
    form->viewWillAppear(false);
    form->viewDidAppear(false);
    bench::frame(view);
    return form;
}

Ref<ZLActionParameter> parameterOf(const kit::Ref<ActionViewController> &form, const char *id)
{
    for (const Ref<ZLActionParameter> &parameter : form->parameters())
        if (parameter->parameterID() == QLatin1String(id))
            return parameter;
    qFatal("no parameter %s", id);
    return {};
}

int indexOf(const kit::Ref<ActionViewController> &form, const Ref<ZLActionParameter> &parameter)
{
    return int(form->parameters().indexOf(parameter));
}

void firstAppearance(benchmark::State &state)
{
    for (auto _ : state) {
        kit::Ref<ActionViewController> form = showForm();
        state.PauseTiming();
        state.counters["sites"] = form->displayViewModels().empty() ? 0 : double(parameterOf(form, "AP_PRM_SITE")->selectedValue().isEmpty() ? 0 : 1);
        form.reset();
        state.ResumeTiming();
    }
}

// What the reply handling does with a success: the import (written on the store's queue, merged
// on the main queue), the list filled with its defaults, its section refreshed, its dependents
// refilled, and the frame drawn. "CPU" is the main thread's time; "Time" also holds the store
// queue's write.
void parameterizedReply(benchmark::State &state)
{
    kit::Ref<ActionViewController> form = showForm();
    const Ref<ZLActionParameter> contact = parameterOf(form, "AP_PRM_CONTACT");
    const int index = indexOf(form, contact);
    for (auto _ : state) {
        std::optional<bool> imported;
        ZLCoreDataImport::saveDataItemForParameterizedParameter(sample().contactsReply, contact->objectID(),
                                                                 [&imported](bool ok) { imported = ok; });
        platform::dispatch::runMainUntil([&] { return imported.has_value(); }, 60000);
        if (!imported.value_or(false))
            state.SkipWithError("the list was not imported");
        contact->setIsWaiting(false);
        contact->setIsError(false);
        ZLCoreData::mainContext()->refreshObject(contact.get(), true);
        form->fillDefaultValueForParameter(contact);
        form->updateParameterValuesChangedForIndex(index);
        form->fillParametersforSourceParameter(contact);
        bench::frame(form->view());
    }
    state.counters["contacts"] = form->tableView() ? double(sample().contactsReply.value(QLatin1String("Rows")).toArray().size()) : 0;
}

bool formSubmitOn(ActionViewController &form)
{
    const kit::Ref<kit::BarButtonItem> submit = form.navigationItem().rightBarButtonItem();
    return !submit || submit->isEnabled();
}

// The contacts list's request answered with the grown reply, from its arrival until the form
// shows its rows with Submit on. The store's write that may still go on behind is waited for
// out of the clock, so one run's write does not slow the next.
void listReplyToUsableList(benchmark::State &state)
{
    kit::Ref<ActionViewController> form = showForm();
    ActionViewController::ListReplyHandler answer;
    form->setListRequester([&answer](const QJsonObject &, ActionViewController::ListReplyHandler handler) { answer = std::move(handler); });
    const Ref<ZLActionParameter> contact = parameterOf(form, "AP_PRM_CONTACT");
    const QJsonObject reply{{QStringLiteral("Status"), 1}, {QStringLiteral("Data"), sample().contactsReply}};
    for (auto _ : state) {
        state.PauseTiming();
        answer = {};
        form->requestDataItemForParameterizedParameter(contact);
        if (!answer) {
            state.SkipWithError("no list request");
            return;
        }
        bench::frame(form->view());
        state.ResumeTiming();
        answer(reply, platform::Error());
        platform::dispatch::runMainUntil([&] { return !contact->isWaiting() && formSubmitOn(*form); }, 60000);
        bench::frame(form->view());
        state.PauseTiming();
        platform::dispatch::runMainUntil([&] { return !form->listsBeingStored(); }, 60000);
        state.ResumeTiming();
    }
    state.counters["failed"] = contact->isError();
}

// The sites collection cleared, filled again from the visit's region and its section redrawn,
// with what follows it refilled: a change of its source does exactly this.
void dynamicCollectionRefill(benchmark::State &state)
{
    kit::Ref<ActionViewController> form = showForm();
    const Ref<ZLActionParameter> site = parameterOf(form, "AP_PRM_SITE");
    const int index = indexOf(form, site);
    for (auto _ : state) {
        form->clearSelectedValuesForParameter(site, false);
        form->fillDefaultValueForParameter(site);
        form->fillParametersforSourceParameter(site);
        form->updateParameterValuesChangedForIndex(index);
        bench::frame(form->view());
    }
    state.counters["selected"] = site->selectedValue().isEmpty() ? 0 : 1;
}

} // namespace

BENCHMARK(firstAppearance)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(parameterizedReply)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(dynamicCollectionRefill)->Unit(benchmark::kMillisecond)->Iterations(20);
// One reply a run: every reply must be usable in time, so each is its own figure.
BENCHMARK(listReplyToUsableList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_SOURCE_DIR "/resources"));
    SkinFonts::registerFonts();
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerUiInterfaceFiles();
    registerActionForms();
    ZLCoreDataImport::registerGridTemplateImports();
    StoreStack stack;
    StoreStack::setShared(&stack);
    stack.registerCoreDataMergeNotif();
    sample();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::runAgainstGoals({{"firstAppearance", 150},
                            {"parameterizedReply", 150, bench::Measure::Cpu},
                            {"dynamicCollectionRefill", 50},
                            {"listReplyToUsableList", 150}});
    benchmark::Shutdown();
    sample() = Imported();
    ZLCoreData::stack().waitForBackgroundWork();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
