// The form's dependent lists against the sample publisher over HTTP: "Site visits" as the app
// shows it (the region narrows the sites, the site fills the contacts), list replies with their
// faults, a reply overtaken by a newer fill, destinations that loop, and a released form that
// cancels only its own requests. Bodies are read from the publisher's request journal.

#include "tests/import/ImportTestSupport.h"
#include "tests/parameters/form/screen/FormScreenTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLReportParameter.h"
#include "parameters/form/ReportParametersFormDataSource.h"
#include "parameters/form/views/FormListCell.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "import/ZLCoreDataImport.h"
#include "platform/kit/ActivityIndicatorView.h"

#include <QDir>
#include <QJsonDocument>

#include <atomic>
#include <QFile>

namespace formtest {
namespace {

using importtest::CompletionRecord;

const QString kSiteVisits = QStringLiteral("PRM_SITE_VISITS");
// Compared with the end of a recorded path, so whatever the publisher puts in front of it does not
// matter.
const QString kListPath = QStringLiteral("ParameterizedListParameter");

// Each test gets its own imported "Site visits" report and an empty request journal. A test shows
// the form, waits for the contacts list to settle, then sets up a publisher fault or changes a
// choice and compares the models with the request bodies. Filling is asynchronous, so checks on a
// reply come after a wait that turns the main loop.
class FormLists : public servertest::ServerTest
{
protected:
    FormLists() : harness(kit::DeviceProfile::tablet()) {}

    // The sample files go into the publisher's data folder before the base class set-up runs.
    // After it come the application list, the selected application, the report's data and its
    // parameters, and each import is awaited before the next step uses what it stored. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(publisher.addSampleReports({kSiteVisits}, QStringLiteral("OPS")));
        const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems"));
        for (const QString &name : samples.entryList({QStringLiteral("DI_PRM_*.json")}, QDir::Files)) {
            const QString target = publisher.dataFolder() + QStringLiteral("/dataitems/") + name;
            // QFile::copy does not overwrite and returns false for an existing target, so without
            // this check a file already put there by addSampleReports would fail the assertion.
            if (!QFile::exists(target)) {
                ASSERT_TRUE(QFile::copy(samples.filePath(name), target)) << name.toStdString();
            }
        }
        ServerTest::SetUp();
        useProductColours();
        registerFormOnce();
        setUseGateway(false);
        // Pins the camera answer so that the form does not vary with the machine. TearDown
        // replaces it with an empty function, since the setting is static and would outlive the
        // test.
        ParameterPickerType::setCameraAvailability([] { return false; });
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        save();
        CompletionRecord imported;
        ZLCoreDataImport::saveApplicationsList(request(ServerPurpose::ApplicationsList, QJsonObject{}), imported.callback());
        ASSERT_TRUE(imported.wait());
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
        // One reply carries both halves of the import: "Data" is saved against the report, then
        // "Parameters" under the report's object ID.
        const QJsonObject reply = request(ServerPurpose::ParameterizedReportParameters,
                                          QJsonObject{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                                                      {QStringLiteral("ReportID"), kSiteVisits}});
        report = ZLCoreData::reportWithID(kSiteVisits);
        ASSERT_TRUE(report);
        CompletionRecord data;
        ZLCoreDataImport::saveData(reply.value(QLatin1String("Data")).toObject(), data.callback(), report);
        ASSERT_TRUE(data.wait());
        CompletionRecord parameters;
        ZLCoreDataImport::saveParameters(reply.value(QLatin1String("Parameters")).toArray(), report->objectID(),
                                         parameters.callback());
        ASSERT_TRUE(parameters.wait());
        // Fetched anew so that the form is built on the report as it stands after both imports.
        report = ZLCoreData::reportWithID(kSiteVisits);
        // The requests made by the set-up leave the journal here, so a test that counts from its
        // start sees the form's requests alone.
        publisher.clearRecordedRequests();
    }

    // The order matters: the form is let go first, then what is still running is cancelled and
    // held replies are released, and background work is waited for. The short run of the main loop
    // lets blocks already queued there finish before the base class takes its part down.
    void TearDown() override
    {
        shown = {};
        harness.setRootViewController(nullptr);
        harness.flush();
        ServerManager::defaultManager().cancelAllTasks();
        publisher.clearFaults();
        publisher.releaseHeld();
        ParameterPickerType::setCameraAvailability({});
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        ServerTest::TearDown();
    }

    // Turns an asynchronous request into a blocking one by running the main loop until the
    // callback has come. A missing reply gives an empty object, so a caller finds no "Data" or
    // "Parameters" in it. The check is EXPECT because ASSERT can be used only in functions
    // returning void.
    static QJsonObject request(ServerPurpose purpose, const QJsonObject &body)
    {
        std::optional<QJsonObject> reply;
        bool done = false;
        ServerManager::defaultManager().requestForPurpose(
            purpose, body, [&](const std::optional<QJsonObject> &r, const std::optional<platform::net::Response> &, const platform::Error &) {
                reply = r;
                done = true;
            });
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return done; }, 20000));
        return reply.value_or(QJsonObject());
    }

    // The "Site visits" form as the opening shows it, its models from the report's data source.
    void showSiteVisits()
    {
        // No models are passed, so the form has to ask the data source for them. They are not
        // there when showForm returns, hence the wait below.
        shown = showForm(harness, std::make_shared<ReportParametersFormDataSource>(report), delegate, std::nullopt,
                         QVariant(kSiteVisits));
        ASSERT_TRUE(shown.form);
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !shown.form->parametersViewModels().isEmpty(); }, 20000));
    }

    // Needs a form on show. Where an ID might be missing from the import, check the result before
    // using it, as the first test does.
    ParameterViewModel::Ref model(const char *id) const { return shown.form->modelForID(QLatin1String(id)); }

    // Returns at once for a model that is not waiting, so call it after the fill has started. True
    // means that the waiting has ended, not that it went well: a faulty reply ends it too, and
    // listError tells the two apart. The last flush brings the rows up to date with the model.
    bool waitUntilFilled(const ParameterViewModel::Ref &m, int timeoutMs = 15000)
    {
        const bool done = platform::dispatch::runMainUntil([&] { harness.flush(20); return !m->isWaiting(); }, timeoutMs);
        harness.flush();
        return done;
    }

    // A missing list and an empty one both give an empty result. Tests that must tell them apart
    // look at valuesList itself.
    static QStringList names(const ParameterViewModel::ValuesList &list)
    {
        QStringList out;
        for (const ParameterListValue &value : list.value_or(QList<ParameterListValue>()))
            out << value.itemName;
        return out;
    }

    // The list requests the publisher received, their bodies in order.
    QList<QJsonObject> listBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject object = entry.toObject();
            if (object.value(QLatin1String("path")).toString().endsWith(kListPath))
                bodies << object.value(QLatin1String("json")).toObject();
        }
        return bodies;
    }

    // The rule is taken by value because the purpose is added to it; callers give just the fault,
    // its count and its details.
    bool injectListFault(QJsonObject rule)
    {
        rule.insert(QStringLiteral("purpose"), 11);
        return publisher.injectFault(rule);
    }

    // Worked out afresh on each call, because the index is among the visible rows and moves when
    // rows above appear or vanish.
    int rowOf(const ParameterViewModel::Ref &m) const { return int(shown.form->visibleParametersViewModels().indexOf(m)); }

    // Scrolls first, since a table need not have a cell for a row out of view. Null means no cell
    // or one of another class. Ask again after a change of profile or a scroll instead of keeping
    // the pointer.
    FormListCell *listCellOf(const ParameterViewModel::Ref &m)
    {
        kit::TableView *table = shown.form->paramsTableView();
        table->scrollToRow(kit::IndexPath::forRow(rowOf(m), 0), kit::TableView::ScrollPosition::Middle, false);
        harness.flush();
        return dynamic_cast<FormListCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(rowOf(m), 0)));
    }

    Ref<ZLReport> report;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Declared before the shown form and so destroyed after it, as members go in reverse order.
    kit::test::Harness harness;
    ShownForm shown;
};

TEST_F(FormLists, SiteVisits_RegionNarrowsSites_SiteFillsContacts_WithASpinnerMeanwhile)
{
    // The contacts requests are held back a little, so the waiting row can be seen.
    ASSERT_TRUE(injectListFault({{"fault", "delay"}, {"delayMs", 1500}, {"count", 2}}));
    showSiteVisits();
    const auto region = model("P_PRM_REGION"), site = model("P_PRM_SITE"), contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(region && site && contact);
    // The sites are already narrowed although the contacts still wait: the journal checked below
    // holds requests for P_PRM_CONTACT and none for the sites.
    EXPECT_EQ(names(site->valuesList()), (QStringList{QStringLiteral("Harbour Depot"), QStringLiteral("North Plant")}));
    EXPECT_EQ(names(site->selectedValuesList()), QStringList{QStringLiteral("Harbour Depot")});
    ASSERT_TRUE(contact->isWaiting());
    FormListCell *cell = listCellOf(contact);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->requestIndicator());
    EXPECT_TRUE(cell->requestIndicator()->isVisible());
    ASSERT_TRUE(shown.form->submitButton());
    EXPECT_FALSE(shown.form->submitButton()->isEnabled());
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-waiting-tablet")));
    // The profile changes while the request is still delayed, so the row must show its spinner
    // again in the new layout. Both pictures have to be taken within the delay.
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    ASSERT_TRUE(contact->isWaiting());
    cell = listCellOf(contact);
    ASSERT_TRUE(cell && cell->requestIndicator());
    EXPECT_TRUE(cell->requestIndicator()->isVisible());
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-waiting-phone")));
    harness.setProfile(kit::DeviceProfile::tablet());
    harness.flush();

    ASSERT_TRUE(waitUntilFilled(contact));
    EXPECT_FALSE(contact->listError().hasError);
    EXPECT_EQ(names(contact->valuesList()), (QStringList{QStringLiteral("Helga Lindqvist"), QStringLiteral("Omar Haddad")}));
    EXPECT_FALSE(listCellOf(contact)->requestIndicator()->isVisible());
    // Awaited instead of checked at once, as the button may be enabled a little after the contacts
    // stop waiting.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return shown.form->submitButton()->isEnabled(); }, 20000));
    // Filled twice as the form opens: as the site's destination and in its own turn; both
    // bodies alike.
    const QList<QJsonObject> opened = listBodies();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.first(), opened.last());
    EXPECT_EQ(opened.first().value(QLatin1String("ReportID")).toString(), kSiteVisits);
    EXPECT_EQ(opened.first().value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_PRM_CONTACT"));
    // The body names the source "Site", not by its parameter ID, and carries the chosen row's
    // value and label. The region is absent, because it reaches the contacts only through the
    // site.
    EXPECT_EQ(opened.first().value(QLatin1String("Parameters")).toArray(),
              (QJsonArray{QJsonObject{{"ParameterName", "Site"}, {"ValueID", "HARBOUR"}, {"ValueLabel", "Harbour Depot"}}}));

    // South, picked through the list picker.
    publisher.clearRecordedRequests();
    shown.form->didSelectRowAtIndexPath(shown.form->paramsTableView(), kit::IndexPath::forRow(rowOf(region), 0));
    harness.flush();
    auto *picker = dynamic_cast<BaseFormPickerViewController *>(harness.topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->storyboardIdentifier(), QStringLiteral("FormListPickerViewController"));
    // The choice is handed to the form as the picker's delegate call. Index 1 is South; the site
    // list becomes City Office and Riverside Store, the first of them is chosen, and the contacts
    // are asked for once with CITY.
    shown.form->formPicker(picker, QList<qint64>{1}, region);
    harness.flush();
    EXPECT_EQ(names(site->valuesList()), (QStringList{QStringLiteral("City Office"), QStringLiteral("Riverside Store")}));
    ASSERT_TRUE(waitUntilFilled(contact));
    EXPECT_EQ(names(contact->valuesList()), QStringList{QStringLiteral("Marco Bianchi")});
    const QList<QJsonObject> south = listBodies();
    ASSERT_EQ(south.size(), 1);
    EXPECT_EQ(south.first().value(QLatin1String("Parameters")).toArray(),
              (QJsonArray{QJsonObject{{"ParameterName", "Site"}, {"ValueID", "CITY"}, {"ValueLabel", "City Office"}}}));
}

TEST_F(FormLists, MandatorySourceWithoutValue_ClearsTheList_AndSendsNothing)
{
    showSiteVisits();
    const auto site = model("P_PRM_SITE"), contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(waitUntilFilled(contact));
    // Makes sure there is a list to lose; otherwise the checks for a cleared one would pass
    // without anything having happened.
    ASSERT_TRUE(contact->valuesList());
    publisher.clearRecordedRequests();
    site->selectIndexes({});
    shown.form->fillDestForModel(site);
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(); return !contact->valuesList() && !contact->isWaiting(); }, 20000));
    // An empty journal proves little straight away, so a request sent by mistake gets time to
    // arrive before the journal is read.
    platform::dispatch::runMainFor(300);
    EXPECT_FALSE(contact->valuesList());
    EXPECT_FALSE(contact->selectedValuesList());
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_TRUE(listBodies().isEmpty());
}

TEST_F(FormLists, ListReplies_TheirFaultsAndMessages)
{
    showSiteVisits();
    const auto contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(waitUntilFilled(contact));
    // The form's own text, expected wherever the reply has no usable message.
    const QString received = ParametersFormViewController::ReceiveErrorMessage;
    // The status must be a JSON number: "1" as text is an error, while 1 is a success. A message
    // is used only if it is text, so 7 gives way to the form's own, and markup is kept as it came.
    // The successes stand last because they replace the list that the failures must leave alone.
    const struct
    {
        const char *name;
        QJsonObject fault;
        bool hasError;
        // A null text in a failing case means that the wording is not compared, just that there is
        // some; in a successful case it means no info message.
        QString message;  // the error text, or the info message on success
        int values;       // on success
    } cases[] = {
        {"no status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Msg\":\"x\",\"Data\":{\"Rows\":[]}}"}}, true, received, 0},
        {"status as text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"1\",\"Data\":{\"Rows\":[]}}"}}, true, received, 0},
        {"failure with markup", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":5,\"Msg\":\"<b>Denied</b>\"}"}}, true,
         QStringLiteral("<b>Denied</b>"), 0},
        {"failure without text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":5,\"Msg\":7}"}}, true, received, 0},
        {"data not an object", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"Data\":[]}"}}, true, received, 0},
        {"rows malformed", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"Data\":{\"Rows\":\"none\"}}"}}, true,
         received, 0},
        {"garbage", {{"fault", "malformed"}}, true, QString(), 0},
        {"code 2 keeps its message",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":2,\"Msg\":\"First 2 of 9\",\"Data\":{\"Rows\":[{\"C1\":\"A\"},{\"C1\":\"B\",\"C3\":\"1\"}]}}"}},
         false, QStringLiteral("First 2 of 9"), 2},
        {"code 1 drops its message",
         {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"Msg\":\"hi\",\"Data\":{\"Rows\":[{\"C1\":\"A\"}]}}"}}, false,
         QString(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case. The seven failures are compared with the list from the
        // opening, since none of them may replace it.
        const ParameterViewModel::ValuesList before = contact->valuesList();
        QJsonObject fault = c.fault;
        // One use per rule, so the fault is spent on this case's request and the next case meets
        // its own.
        fault.insert(QStringLiteral("count"), 1);
        ASSERT_TRUE(injectListFault(fault));
        shown.form->fillModel(contact);
        // The model must be waiting as soon as fillModel returns. If it were not, the wait below
        // would end at once and the checks would read the previous case's state.
        ASSERT_TRUE(contact->isWaiting());
        ASSERT_TRUE(waitUntilFilled(contact));
        EXPECT_EQ(contact->listError().hasError, c.hasError);
        if (c.hasError) {
            if (!c.message.isNull()) {
                EXPECT_EQ(contact->listError().description, c.message);
            }
            EXPECT_FALSE(contact->listError().description.isEmpty());
            EXPECT_TRUE(contact->infoMsg().isEmpty());
            // The earlier list and choice stay.
            EXPECT_EQ(contact->valuesList(), before);
        } else {
            EXPECT_EQ(contact->infoMsg(), c.message.isNull() ? QString() : c.message);
            ASSERT_TRUE(contact->valuesList());
            EXPECT_EQ(contact->valuesList()->size(), c.values);
        }
    }
    // A failed row is red until a list arrives.
    ASSERT_TRUE(injectListFault({{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":5,\"Msg\":\"Denied\"}"}, {"count", 1}}));
    shown.form->fillModel(contact);
    ASSERT_TRUE(waitUntilFilled(contact));
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-failed-tablet")));
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    // Called for its scrolling: it brings the failed row into view before the phone picture is
    // taken.
    listCellOf(contact);
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-failed-phone")));
}

TEST_F(FormLists, DateRow_OpensInPlace_AtBothProfiles)
{
    showSiteVisits();
    const auto from = model("P_PRM_FROM");
    ASSERT_TRUE(waitUntilFilled(model("P_PRM_CONTACT")));
    // Tablet comes first, as the harness starts with it; the same form then goes on to the phone
    // layout.
    for (const bool phone : {false, true}) {
        if (phone)
            harness.setProfile(kit::DeviceProfile::phone());
        harness.flush();
        const QString profile = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        kit::TableView *table = shown.form->paramsTableView();
        // Put at the top so that the opened row has room below it in the picture.
        table->scrollToRow(kit::IndexPath::forRow(rowOf(from), 0), kit::TableView::ScrollPosition::Top, false);
        harness.flush();
        ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-date-closed-") + profile));
        shown.form->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(rowOf(from), 0));
        harness.flush();
        EXPECT_TRUE(from->isExpanded());
        EXPECT_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(rowOf(from), 0)).height(), 270);
        ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters-form-date-open-") + profile));
        // A second tap closes the row, which also leaves it closed for the next profile.
        shown.form->didSelectRowAtIndexPath(table, kit::IndexPath::forRow(rowOf(from), 0));
        harness.flush();
        EXPECT_FALSE(from->isExpanded());
    }
}

// The list comes in a single reply, K0 to K9999, and must neither be cut short nor lose rows on
// the way into the model.
TEST_F(FormLists, TenThousandRows_Arrive)
{
    showSiteVisits();
    const auto contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(waitUntilFilled(contact));
    QJsonArray rows;
    for (int i = 0; i < 10000; ++i)
        rows.append(QJsonObject{{"ID", i}, {"C1", QStringLiteral("K%1").arg(i)}, {"C2", QStringLiteral("Contact %1").arg(i)}});
    const QJsonObject body{{"Status", 1}, {"Data", QJsonObject{{"Rows", rows}}}};
    ASSERT_TRUE(injectListFault({{"fault", "error"}, {"httpStatus", 200}, {"count", 1},
                                 {"body", QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}}));
    shown.form->fillModel(contact);
    ASSERT_TRUE(waitUntilFilled(contact));
    ASSERT_TRUE(contact->valuesList());
    EXPECT_EQ(contact->valuesList()->size(), 10000);
}

TEST_F(FormLists, OvertakenReply_IsDropped_TheNewerFillsList)
{
    showSiteVisits();
    const auto site = model("P_PRM_SITE"), contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(waitUntilFilled(contact));
    // The first request (Harbour Depot) is slow; the second (North Plant) answers at once.
    ASSERT_TRUE(injectListFault({{"fault", "delay"}, {"delayMs", 1500}, {"count", 1}}));
    shown.form->fillModel(contact);
    // Gives the first request time to reach the publisher and use up the single delay. Sent too
    // soon, the second could take the delay instead and the replies would come in the order sent.
    platform::dispatch::runMainFor(100);
    site->selectIndexes({1});
    shown.form->fillModel(contact);
    // Ends with the newer reply, while the older one is still held back. Contact Lena Vogel
    // belongs to North Plant, index 1 in the site list.
    ASSERT_TRUE(waitUntilFilled(contact));
    EXPECT_EQ(names(contact->valuesList()), QStringList{QStringLiteral("Lena Vogel")});
    // The slow reply comes in later and changes nothing.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return shown.form->runningListRequests() == 0; }, 20000));
    harness.flush();
    EXPECT_EQ(names(contact->valuesList()), QStringList{QStringLiteral("Lena Vogel")});
    EXPECT_FALSE(contact->isWaiting());
}

TEST_F(FormLists, DestinationsThatLoop_EachListIsFilledOncePerChange)
{
    // Every list request answers one row, so each reply passes the change on.
    ASSERT_TRUE(injectListFault({{"fault", "error"}, {"httpStatus", 200}, {"count", 0},
                                 {"body", "{\"Status\":1,\"Data\":{\"Rows\":[{\"C1\":\"X\",\"C3\":\"1\"}]}}"}}));
    // A takes its value from B and B from A, and each names the other as its destination, so a
    // change passed on without a limit would go round for ever.
    auto a = kindModel(QStringLiteral("A"), ParameterPickerType::tableViewList, QStringLiteral("ParameterizedList"));
    auto b = kindModel(QStringLiteral("B"), ParameterPickerType::tableViewList, QStringLiteral("ParameterizedList"));
    a->setSources({ParameterSourceType::parameter(QStringLiteral("B"), QStringLiteral("b"))});
    b->setSources({ParameterSourceType::parameter(QStringLiteral("A"), QStringLiteral("a"))});
    a->setDestinationParametersIDs({QStringLiteral("B")});
    b->setDestinationParametersIDs({QStringLiteral("A")});
    auto dataSource = std::make_shared<RecordingDataSource>();
    shown = showForm(harness, dataSource, delegate, QList<ParameterViewModel::Ref>{a, b});
    // The lower bound on the requests keeps the wait from ending before the form has begun, when
    // nothing is running yet either.
    ASSERT_TRUE(platform::dispatch::runMainUntil(
        [&] { return listBodies().size() >= 2 && shown.form->runningListRequests() == 0 && !a->isWaiting() && !b->isWaiting(); }, 20000));
    platform::dispatch::runMainFor(1000);
    const int sent = int(listBodies().size());
    // Two openings, each passed on once to the other list and no further.
    EXPECT_GE(sent, 2);
    EXPECT_LE(sent, 4);
    // The same count after another second shows that the passing on has stopped and is not merely
    // slow.
    platform::dispatch::runMainFor(1000);
    EXPECT_EQ(int(listBodies().size()), sent);
}

TEST_F(FormLists, ReleasedForm_CancelsItsOwnRequests_AndNoOneElses)
{
    showSiteVisits();
    const auto contact = model("P_PRM_CONTACT");
    ASSERT_TRUE(waitUntilFilled(contact));
    ASSERT_TRUE(injectListFault({{"fault", "hold"}, {"count", 1}}));
    shown.form->fillModel(contact);
    // Makes sure the request is in the publisher's hands, and so really under way, before the form
    // is let go.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Someone else's request, on the data channel, answered a little later.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "delay"}, {"delayMs", 400}, {"count", 1}}));
    int answered = 0;
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ApplicationsList, QJsonObject{},
        [&](const std::optional<QJsonObject> &, const std::optional<platform::net::Response> &, const platform::Error &) { ++answered; });
    // Both holders must let go, the fixture here and the harness on the next line, before the form
    // can be destroyed.
    shown = {};
    harness.setRootViewController(nullptr);
    harness.flush();
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return answered > 0; }, 20000));
    EXPECT_EQ(answered, 1);
    // Atomic because the task list may be delivered on another thread. It starts at -1 so that
    // "not yet answered" cannot pass for "no tasks".
    std::atomic<int> running = -1;
    ServerManager::defaultManager().serverParametersSession()->getTasks(
        [&](const QList<platform::net::TaskRef> &tasks) { running = int(tasks.size()); });
    // The held request is not released until TearDown, so no tasks here means that it was
    // cancelled and not that it was answered.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return running == 0; }, 20000));
}

} // namespace
} // namespace formtest
