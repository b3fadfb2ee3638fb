// The item editor of "Parts used" against the sample publisher over HTTP: the supplier list of a
// new item is asked for in the name of "Log visit", with the visit's site, and the publisher
// answers with that site's suppliers. Bodies are read from the publisher's request journal.

#include "tests/import/ImportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ItemsCompositorViewController.h"
#include "import/ZLCoreDataImport.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QFile>

namespace {

using importtest::CompletionRecord;

// Every step uses this one identifier: it selects the sample report to publish, goes into the
// request bodies, finds the stored report and is the ReportID expected in the recorded list
// request.
const QString kSiteVisits = QStringLiteral("PRM_SITE_VISITS");
// Compared with the end of a recorded path, so whatever precedes the name in the path does not
// matter.
const QString kListPath = QStringLiteral("ParameterizedListParameter");

// The fixture fills the local store from the publisher's own replies, then hands the test an empty
// request journal. request() fetches a reply, the ZLCoreDataImport calls store it, and logVisit()
// reads the stored action back. The harness, form and navigation are members rather than locals,
// so TearDown can still release them when a fatal assertion ends the test early.
class ItemsCompositorServerTest : public servertest::ServerTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerActionForms();
        ZLCoreDataImport::registerGridTemplateImports();
    }

    // Each import waits for its completion before the next begins, because later steps read what
    // earlier ones stored: the application is selected from the saved catalogue, and the action's
    // lists need the action that came with the report. A failed ASSERT leaves the function at
    // once; GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(publisher.addSampleReports({kSiteVisits}, QStringLiteral("OPS")));
        const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems"));
        for (const QString &name : samples.entryList({QStringLiteral("DI_PRM_*.json")}, QDir::Files)) {
            const QString target = publisher.dataFolder() + QStringLiteral("/dataitems/") + name;
            // QFile::copy refuses to overwrite and returns false, so a file already in the folder
            // has to be skipped or the assertion would fail on it.
            if (!QFile::exists(target)) {
                ASSERT_TRUE(QFile::copy(samples.filePath(name), target)) << name.toStdString();
            }
        }
        ServerTest::SetUp();
        useProductColours();
        setUseGateway(false);
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        save();
        CompletionRecord catalogue;
        ZLCoreDataImport::saveApplicationsList(request(ServerPurpose::ApplicationsList, {}), catalogue.callback());
        ASSERT_TRUE(catalogue.wait());
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
        const QJsonObject parameters = request(ServerPurpose::ParameterizedReportParameters,
                                               {{QStringLiteral("ApplicationID"), QStringLiteral("OPS")}, {QStringLiteral("ReportID"), kSiteVisits}});
        CompletionRecord lists;
        ZLCoreDataImport::saveData(parameters.value(QLatin1String("Data")).toObject(), lists.callback(), ZLCoreData::reportWithID(kSiteVisits));
        ASSERT_TRUE(lists.wait());
        // The empty Parameters array asks for the report without any parameter values. The one
        // reply is stored in two steps, its data first and its metadata after.
        const QJsonObject report = request(ServerPurpose::ParameterizedReport, {{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                                                                               {QStringLiteral("ReportID"), kSiteVisits},
                                                                               {QStringLiteral("Parameters"), QJsonArray()}});
        CompletionRecord data;
        ZLCoreDataImport::saveData(report.value(QLatin1String("Data")).toObject(), {}, data.callback(), Ref<ZLReport>());
        ASSERT_TRUE(data.wait());
        CompletionRecord metadata;
        ZLCoreDataImport::saveReport(report.value(QLatin1String("ReportMetaData")).toObject(), kSiteVisits, {}, metadata.callback());
        ASSERT_TRUE(metadata.wait());
        // Checked here because the action's lists are stored under logVisit()->objectID(), which
        // would dereference an empty reference if the report had arrived without the action.
        ASSERT_TRUE(logVisit());
        const QJsonObject actionData = request(ServerPurpose::ActionData, {{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                                                                          {QStringLiteral("ReportID"), kSiteVisits},
                                                                          {QStringLiteral("ActionID"), QStringLiteral("A_PRM_LOG_VISIT")}});
        CompletionRecord actionLists;
        ZLCoreDataImport::saveData(actionData.value(QLatin1String("Data")).toArray(), logVisit()->objectID(), actionLists.callback());
        ASSERT_TRUE(actionLists.wait());
        // The completion arriving is not enough; the flag it carries must be true as well.
        ASSERT_TRUE(actionLists.flag);
        // Drops the requests made during set-up, so that the journal holds only what the test
        // causes.
        publisher.clearRecordedRequests();
    }

    // The screens go first, then outstanding requests are cancelled and background store work is
    // waited for. The main queue then runs briefly, so that callbacks already posted are delivered
    // before the base class tears down. The resets do nothing when set-up failed before the
    // members were filled.
    void TearDown() override
    {
        form.reset();
        navigation.reset();
        harness.reset();
        ServerManager::defaultManager().cancelAllTasks();
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        ServerTest::TearDown();
    }

    // Makes an asynchronous request look synchronous by running the main queue until the callback
    // has set `done`. A missing reply becomes an empty object, so the caller's later assertions
    // show the failure. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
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

    // Looks the action up in the store on each call. Only the report's first tab is searched, and
    // the result is empty when the report, the tab, its template or the action is absent.
    static Ref<ZLAction> logVisit()
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(kSiteVisits);
        if (!report || report->tabs().isEmpty() || !report->tabs().first()->template_())
            return {};
        for (const Ref<ZLAction> &action : report->tabs().first()->template_()->actions())
            if (action->actionID() == QLatin1String("A_PRM_LOG_VISIT"))
                return action;
        return {};
    }

    // Keeps the journal's order and skips requests to other paths. An entry without a path reads
    // as an empty string and so does not match.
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

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ActionViewController> form;
    kit::Ref<kit::NavigationController> navigation;
};

// Walks the user's path once per case: open the form on a visit, tap the parts row, add an item,
// wait for the supplier list. It then checks both what was sent and what came back.
TEST_F(ItemsCompositorServerTest, NewItemsSupplierList_AskedForInTheNameOfLogVisit_WithTheVisitsSite_AnswersItsSuppliers)
{
    // `visit` is an index into the rows of DI_PRM_VISITS, `site` the value expected in the request
    // and `suppliers` the expected answer, order included. Two different sites show that the
    // answer follows the row: row 0 gives two suppliers, row 2 gives one.
    struct Case
    {
        int visit;
        const char *site;
        QStringList suppliers;
    } cases[] = {{0, "Harbour Depot", {"Harbour Marine Supply", "Nordic Bearings AB"}},
                 {2, "City Office", {"City Electrical"}}};
    const Ref<ZLDataItem> visits = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_VISITS"));
    ASSERT_TRUE(visits);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        // Without this the second case would also count the first one's list request, and find two
        // where one is expected.
        publisher.clearRecordedRequests();
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        form = ActionViewController::createFromStoryboard();
        // The action and the visit's row are set before the harness shows the form. The row is
        // where the site in the later request comes from.
        form->setAction(logVisit());
        form->setRow(visits->rowsArray().value(c.visit));
        navigation = std::make_shared<kit::NavigationController>(form);
        harness->setRootViewController(navigation);
        harness->flush();
        // The contacts wait for a search: the form itself asks for no list.
        EXPECT_TRUE(listBodies().isEmpty());

        // A parameter's index in the form is also its table section, so the index found here is
        // used directly for the tap. It stays -1 if the action has no such parameter.
        int parts = -1;
        for (int i = 0; i < form->parameters().size(); ++i)
            if (form->parameters()[i]->parameterID() == QLatin1String("AP_PRM_PARTS"))
                parts = i;
        ASSERT_GE(parts, 0);
        form->didSelectRowAtIndexPath(form->tableView(), {parts, 0});
        harness->flush();
        // The compositor opens inside a navigation controller of its own, which is why the top
        // controller is cast first and the compositor taken from the front of its stack.
        auto *top = dynamic_cast<kit::NavigationController *>(harness->topViewController());
        ASSERT_TRUE(top);
        auto compositor = std::dynamic_pointer_cast<ItemsCompositorViewController>(top->viewControllers().front());
        ASSERT_TRUE(compositor);
        compositor->addItem();
        harness->flush();
        const kit::Ref<ActionViewController> editor = compositor->itemEditor();
        ASSERT_TRUE(editor);
        // Found by name, since the editor's parameter is a copy with an identifier of its own.
        Ref<ZLActionParameter> supplier;
        for (const Ref<ZLActionParameter> &p : editor->parameters())
            if (p->name() == QLatin1String("Supplier"))
                supplier = p;
        ASSERT_TRUE(supplier);
        // Both conditions are needed: a parameter can stop waiting as soon as its reply is shown,
        // while the rows are still being written to the store.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !supplier->isWaiting() && !editor->listsBeingStored(); }, 20000));
        harness->flush();
        EXPECT_FALSE(supplier->isError()) << harness->alertMessage().toStdString();

        const QList<QJsonObject> bodies = listBodies();
        // Fatal, because the lines below read the first body. It also shows that opening the
        // editor asks for the list once, not repeatedly.
        ASSERT_EQ(bodies.size(), 1);
        const QJsonObject &body = bodies.first();
        EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), kSiteVisits);
        EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("T_PRM_VISITS"));
        EXPECT_EQ(body.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
        EXPECT_EQ(body.value(QLatin1String("ParameterID")).toString(), supplier->parameterID()) << "the copy's own identifier";
        const QJsonArray sources = body.value(QLatin1String("Parameters")).toArray();
        // The list depends on a single source value. For visit 2 the one entry must be Site with
        // the ValueID "City Office".
        ASSERT_EQ(sources.size(), 1);
        EXPECT_EQ(sources.at(0).toObject().value(QLatin1String("ParameterName")).toString(), QStringLiteral("Site"));
        EXPECT_EQ(sources.at(0).toObject().value(QLatin1String("ValueID")).toString(), QString::fromLatin1(c.site));

        EXPECT_EQ(ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(supplier), c.suppliers);
        // The visit number keeps the pictures apart: the cases save items-editor-suppliers-0 and
        // items-editor-suppliers-2.
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-editor-suppliers-%1").arg(c.visit)));
        // Closed from the inside out, the editor before the compositor, with a flush after each so
        // that its dismissal is finished. The references are then dropped before the next case
        // builds a new harness.
        editor->cancelButtonPressed();
        harness->flush();
        compositor->done();
        harness->flush();
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

} // namespace
