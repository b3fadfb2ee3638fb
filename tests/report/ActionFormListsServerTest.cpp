// The action form's dependent lists against the sample publisher over HTTP: "Log visit" of
// "Site visits" opened by its launcher for a visit of the South region, where the next site the
// person picks fills the contacts met from the publisher's parameter lists. Replies are held to
// show the wait, to let a newer request overtake an older one, and to cancel a request whose
// source was emptied. Bodies are read from the publisher's request journal.

#include "tests/import/ImportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ZLTemplateHelper.h"
#include "import/ZLCoreDataImport.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"

#include <QFile>
#include <QSemaphore>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using importtest::CompletionRecord;
using platform::store::Ref;
namespace dispatch = platform::dispatch;

// The seeding, both request bodies and the stored report's lookups use this one ID, so they must
// stay on the same report.
const QString kSiteVisits = QStringLiteral("PRM_SITE_VISITS");
// Compared with the end of a recorded path, so whatever comes before it in the path does not
// matter.
const QString kListPath = QStringLiteral("ParameterizedListParameter");

// Each test starts with the form open, its site list filled, nothing picked by the test and an
// empty request journal. The usual course of a test is searchContactsFor, holdListReplies,
// pickSite, then a wait, and at the end a comparison of contactNames with contactsAt.
class ActionFormLists : public servertest::ServerTest
{
protected:
    // Runs once, before the first SetUp: the launcher called in openTheForm can only build a form
    // whose interface files and classes are registered by then.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        // The list template's data item, which a column source reads, comes with the grid body.
        ZLCoreDataImport::registerGridTemplateImports();
        registerUiInterfaceFiles();
        registerActionForms();
    }

    // The steps build on each other: the catalogue must be stored before "OPS" can be selected,
    // the report before its action and row can be found, and both of these before the form can be
    // launched. A fatal failure here, also inside a helper, keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(publisher.addSampleReports({kSiteVisits}, QStringLiteral("OPS")));
        ASSERT_TRUE(publisher.useSampleFiles({QStringLiteral("dataitems/DI_PRM_CONTACTS.json"), QStringLiteral("dataitems/DI_PRM_PRIORITIES.json"),
                                              QStringLiteral("dataitems/DI_PRM_PURPOSES.json"), QStringLiteral("dataitems/DI_PRM_SITES.json"),
                                              QStringLiteral("dataitems/DI_PRM_VISITS.json"),
                                              QStringLiteral("dataitems/DI_PRM_SPARE_PARTS.json"), QStringLiteral("dataitems/DI_PRM_SUPPLIERS.json")}));
        ServerTest::SetUp();
        setUseGateway(false);
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        save();
        CompletionRecord catalogue;
        ZLCoreDataImport::saveApplicationsList(request(ServerPurpose::ApplicationsList, QJsonObject{}), catalogue.callback());
        ASSERT_TRUE(catalogue.wait());
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
        importTheSouthsVisits();
        // A failed ASSERT in importTheSouthsVisits leaves only that method, and its searches may
        // match nothing, so both results are checked before the launcher gets them.
        ASSERT_TRUE(action && row);
        openTheForm();
        // Fetching the report and the form leaves requests in the journal. Dropping them here lets
        // a test count from zero: the first site picked is listRequests().first().
        publisher.clearRecordedRequests();
    }

    // The form goes first, while the manager, the publisher and the store it works with still
    // exist. Tasks are cancelled before the held replies are released, so a late reply finds no
    // request waiting for it. Background writes and the main queue are then drained before the
    // base class takes the store down.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        form.reset();
        harness.flush();
        ServerManager::defaultManager().cancelAllTasks();
        publisher.clearFaults();
        publisher.releaseHeld();
        ZLCoreData::stack().waitForBackgroundWork();
        dispatch::runMainFor(30);
        action = nullptr;
        row = nullptr;
        ServerTest::TearDown();
    }

    // Makes the callback request blocking by running the main loop until the reply comes, for at
    // most 20 seconds. A reply without a JSON object ends the wait normally and gives an empty
    // object, so a publisher error shows up in the caller's later checks and not here.
    static QJsonObject request(ServerPurpose purpose, const QJsonObject &body)
    {
        std::optional<QJsonObject> reply;
        bool done = false;
        ServerManager::defaultManager().requestForPurpose(
            purpose, body, [&](const std::optional<QJsonObject> &r, const std::optional<platform::net::Response> &, const platform::Error &) {
                reply = r;
                done = true;
            });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done; }, 20000));
        return reply.value_or(QJsonObject());
    }

    // The report as the app stores it after the person asked for the South region: its lists,
    // its visits and its actions; the visit of Riverside Store is the row the action runs for.
    void importTheSouthsVisits()
    {
        const QJsonObject base{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")}, {QStringLiteral("ReportID"), kSiteVisits}};
        const QJsonObject parameters = request(ServerPurpose::ParameterizedReportParameters, base);
        CompletionRecord lists;
        ZLCoreDataImport::saveData(parameters.value(QLatin1String("Data")).toObject(), lists.callback(), ZLCoreData::reportWithID(kSiteVisits));
        // Every import is waited for before the next one starts, because the later ones look up
        // what the earlier ones stored.
        ASSERT_TRUE(lists.wait());
        QJsonObject body = base;
        // The region is sent as a selected value, just as if it had been picked; the visits stored
        // below are those of this answer.
        body.insert(QStringLiteral("Parameters"),
                    QJsonArray{QJsonObject{{"ParameterID", "P_PRM_REGION"}, {"ParameterName", "Region"}, {"SelectedValue", "South"}}});
        const QJsonObject report = request(ServerPurpose::ParameterizedReport, body);
        CompletionRecord data;
        ZLCoreDataImport::saveData(report.value(QLatin1String("Data")).toObject(), {}, data.callback(), Ref<ZLReport>());
        ASSERT_TRUE(data.wait());
        CompletionRecord metadata;
        ZLCoreDataImport::saveReport(report.value(QLatin1String("ReportMetaData")).toObject(), kSiteVisits, {}, metadata.callback());
        ASSERT_TRUE(metadata.wait());
        ASSERT_TRUE(metadata.flag);
        const Ref<ZLReport> stored = ZLCoreData::reportWithID(kSiteVisits);
        // Only the first tab is searched below, so a second tab would make the search incomplete.
        ASSERT_TRUE(stored && stored->tabsCount() == 1);
        // If no action has this ID, the member stays null and SetUp stops at its check.
        for (const Ref<ZLAction> &candidate : stored->tabs().first()->template_()->actions())
            if (candidate->actionID() == QLatin1String("A_PRM_LOG_VISIT"))
                action = candidate;
        const Ref<ZLDataItem> visits = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_VISITS"));
        ASSERT_TRUE(visits);
        // The site's name is read from column C2, and a visit without that cell is passed over.
        // The loop does not stop at a match, so with several visits of the same store the last one
        // is taken.
        for (const Ref<ZLDIRow> &visit : visits->rowsArray())
            if (const Ref<ZLDICell> site = visit->DIcellForDIcolumnID(QStringLiteral("C2")); site && site->value() == QLatin1String("Riverside Store"))
                row = visit;
    }

    // The launcher's form, fetched with the action's lists, shown and filled with its defaults.
    void openTheForm()
    {
        // The launcher may answer during the call or later from the main loop. Checking a flag
        // covers both, and the error is kept so that a missing form can say why.
        bool answered = false;
        platform::Error failure;
        ZLTemplateHelper::actionsViewControllerForAction(action, row, [&](const kit::Ref<ActionViewController> &made, const platform::Error &error) {
            answered = true;
            form = made;
            failure = error;
        });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answered; }, 20000));
        ASSERT_TRUE(form) << failure.localizedDescription().toStdString();
        // The form gets its place in a window through the navigation controller; the flush lets
        // its view load before its parameters are read.
        harness.setRootViewController(std::make_shared<kit::NavigationController>(form));
        harness.flush();
        // Both are taken from the form's own parameters, so a test sees the same objects the form
        // changes.
        site = parameter("AP_PRM_SITE");
        contact = parameter("AP_PRM_CONTACT");
        ASSERT_TRUE(site && contact);
        // searchContactsFor uses the search source without a check of its own.
        ASSERT_TRUE(ref_cast<ZLActionParameterizedParameter>(contact)->searchSource());
    }

    // Gives null for an ID the form does not have, so callers check the result.
    Ref<ZLActionParameter> parameter(const char *id) const
    {
        for (const Ref<ZLActionParameter> &p : form->parameters())
            if (p->parameterID() == QLatin1String(id))
                return p;
        return nullptr;
    }

    // The person picks the next site by its name, as the picker's answer does.
    void pickSite(const QString &name)
    {
        // The position among all values is what the helper selects by: with "City Office" and
        // "Riverside Store" on offer, picking the latter selects index 1. The selection must be
        // made before the form is told, because the form reads the site's new value when it asks
        // for the contacts.
        const QStringList names = ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(site);
        const qsizetype index = names.indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString() << " among " << names.join(QStringLiteral(", ")).toStdString();
        ZLParametersHelper::addSelectedIndex(index, Ref<ZLParameter>(site));
        form->fillParametersforSourceParameter(site);
        harness.flush();
    }

    // A search typed earlier: the contacts are asked for at every change of the site.
    void searchContactsFor(const QString &text)
    {
        // Only stores the text. The request that carries it goes out with the next pickSite, so
        // the search has to be set first.
        ref_cast<ZLActionParameterizedParameter>(contact)->searchSource()->setParameterValue(text);
    }

    // The count limits the hold: with 1, the first list reply is kept back and the next request is
    // answered normally, which is how a newer request can overtake an older one.
    bool holdListReplies(int count)
    {
        return publisher.injectFault(QJsonObject{{"purpose", 11}, {"fault", "hold"}, {"count", count}});
    }

    // Both conditions are needed: the contact stops waiting as soon as the answer is in, while
    // contactNames reads the store, which may be written later. Returns false when the time runs
    // out.
    bool waitUntilAnswered(int timeoutMs = 15000)
    {
        // Answered and stored: the rows a reply shows at once are written behind it.
        const bool done = dispatch::runMainUntil([&] { harness.flush(20); return !contact->isWaiting() && !form->listsBeingStored(); },
                                                 timeoutMs);
        harness.flush();
        return done;
    }

    // Reads what the store holds, not what the form's cells show; the two differ while an answer
    // is still being written.
    QStringList contactNames() const { return ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(contact); }

    // The contacts the publisher's list gives for a site and a searched text, in its order.
    static QStringList contactsAt(const QString &siteID, const QString &text, int limit = 20)
    {
        // Works out the expected list from the sample file itself, independently of the form and
        // the publisher's reply: C3 must equal the site's ID and C2 must contain the text in
        // either case. The limit stands for the publisher's cut at 20; a limit of 1000 gives the
        // full number for the "first 20 of" message. An unreadable file gives an empty list.
        QFile file(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems/DI_PRM_CONTACTS.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList names;
        for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Rows")).toArray()) {
            const QJsonObject contactRow = entry.toObject();
            const QString name = contactRow.value(QLatin1String("C2")).toString();
            if (contactRow.value(QLatin1String("C3")).toString() == siteID && name.contains(text, Qt::CaseInsensitive) && names.size() < limit)
                names << name;
        }
        return names;
    }

    // Returns only the bodies, in the journal's order. A request still held is not among them yet.
    QList<QJsonObject> listRequests()
    {
        QList<QJsonObject> found;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(kListPath))
                found << entry.toObject().value(QLatin1String("json")).toObject();
        return found;
    }

    // Indexed by name so that a test need not know the order sent. A name that was not sent reads
    // as an empty string, and one sent twice keeps its last value.
    static QMap<QString, QString> sentValues(const QJsonObject &body)
    {
        QMap<QString, QString> values;
        for (const QJsonValue &entry : body.value(QLatin1String("Parameters")).toArray())
            values.insert(entry.toObject().value(QLatin1String("ParameterName")).toString(),
                          entry.toObject().value(QLatin1String("ValueID")).toString());
        return values;
    }

    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    Ref<ZLAction> action;
    Ref<ZLDIRow> row;
    kit::Ref<ActionViewController> form;
    Ref<ZLActionParameter> site;
    Ref<ZLActionParameter> contact;
};

TEST_F(ActionFormLists, NextSite_AsksForItsContacts_WaitingMeanwhile_ThenOffersThem)
{
    EXPECT_EQ(ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(site),
              (QStringList{QStringLiteral("City Office"), QStringLiteral("Riverside Store")}))
        << "the visit's region narrows the sites";
    EXPECT_TRUE(contact->isEnabled()) << "a searchable list opens once its sources are filled";
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_TRUE(listRequests().isEmpty()) << "nothing is asked before a search";

    searchContactsFor(QStringLiteral("a"));
    // The hold has to be in place before the pick, or the reply could arrive before the waiting
    // state is looked at.
    ASSERT_TRUE(holdListReplies(1));
    pickSite(QStringLiteral("Riverside Store"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    EXPECT_TRUE(contact->isWaiting());
    EXPECT_FALSE(contact->isEnabled()) << "no tap while the list is asked for";
    EXPECT_FALSE(form->isSubmitEnabled()) << "no submit while a list is asked for";
    publisher.releaseHeld();
    ASSERT_TRUE(waitUntilAnswered());
    // The journal has a request once it is answered.
    const QList<QJsonObject> sent = listRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(QLatin1String("ParameterID")).toString(), QStringLiteral("AP_PRM_CONTACT"));
    EXPECT_EQ(sent.first().value(QLatin1String("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
    // The body mixes two sources: "Site" comes from the row the action runs for, "NextSite" from
    // the form. Both name a site here, one by its name and the other by its ID, so a mix-up would
    // show.
    const QMap<QString, QString> values = sentValues(sent.first());
    EXPECT_EQ(values.value(QStringLiteral("Site")), QStringLiteral("Riverside Store")) << "the visit's own column";
    EXPECT_EQ(values.value(QStringLiteral("NextSite")), QStringLiteral("RIVER")) << "the site picked";
    EXPECT_EQ(values.value(QStringLiteral("Name")), QStringLiteral("a")) << "the search";

    EXPECT_TRUE(contact->isEnabled());
    EXPECT_FALSE(contact->isError());
    EXPECT_EQ(contactNames(), contactsAt(QStringLiteral("RIVER"), QStringLiteral("a")));
    EXPECT_EQ(ref_cast<ZLActionParameterizedParameter>(contact)->alertMsg(),
              QStringLiteral("Showing the first 20 of %1 contacts").arg(contactsAt(QStringLiteral("RIVER"), QStringLiteral("a"), 1000).size()))
        << "a limited answer keeps its message for the search picker";
    EXPECT_TRUE(form->isSubmitEnabled());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

TEST_F(ActionFormLists, OvertakenReply_IsDropped_TheNewerRequestFillsTheList)
{
    searchContactsFor(QStringLiteral("a"));
    ASSERT_TRUE(holdListReplies(1));
    pickSite(QStringLiteral("Riverside Store"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The person changes their mind before the first answer: the second request goes through.
    pickSite(QStringLiteral("City Office"));
    ASSERT_TRUE(waitUntilAnswered());
    const QStringList city = contactsAt(QStringLiteral("CITY"), QStringLiteral("a"));
    // Guards the comparisons that follow: two empty lists would agree without proving anything.
    ASSERT_FALSE(city.isEmpty());
    EXPECT_EQ(contactNames(), city);

    // Until now the journal has one list request, since the first is still held. Its second entry
    // therefore shows that the older reply has been sent; the extra half second gives the form
    // time to mishandle it.
    publisher.releaseHeld();
    // The held answer arrives now, late.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listRequests().size() == 2; }, 20000));
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(contactNames(), city) << "the older answer never overwrites the newer list";
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_FALSE(contact->isError());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

TEST_F(ActionFormLists, SourceEmptiedWhileAsked_CancelsTheRequestSilently_AndClosesTheList)
{
    searchContactsFor(QStringLiteral("a"));
    ASSERT_TRUE(holdListReplies(1));
    pickSite(QStringLiteral("Riverside Store"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ASSERT_TRUE(contact->isWaiting());
    // The site is taken away again: the contacts have an unfilled source.
    for (const qint64 index : ZLParametersHelper::selectedValuesArrayForParameter(Ref<ZLParameter>(site)))
        ZLParametersHelper::removeSelectedIndex(index, Ref<ZLParameter>(site));
    // Only an empty selection makes the site an unfilled source, so this is checked before the
    // form is told.
    ASSERT_TRUE(site->selectedValue().isEmpty());
    form->fillParametersforSourceParameter(site);
    harness.flush();
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_FALSE(contact->isEnabled());
    EXPECT_TRUE(contactNames().isEmpty());

    // Letting the reply go after the cancel checks that it neither fills the closed list nor
    // raises an alert.
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_FALSE(contact->isError()) << "a cancelled request marks nothing";
    EXPECT_FALSE(contact->isEnabled());
    EXPECT_TRUE(contactNames().isEmpty());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_TRUE(form->isSubmitEnabled()) << "no list is asked for any more";
}

// The store's queue is busy when the contacts arrive: the list shows the answer's rows and Submit
// is on while they are stored, and the stored rows are the same once written. A newer request
// made meanwhile voids the answer being stored.
TEST_F(ActionFormLists, AnswerStillBeingStored_ShowsItsRowsWithSubmitOn_TheStoredRowsAgreeOnceWritten)
{
    // Starts without permits, so a block that acquires one stops the store's queue until the test
    // releases it.
    auto gate = std::make_shared<QSemaphore>(0);
    // Frees the queue even when an ASSERT leaves the test early; otherwise the wait for background
    // work in TearDown would never end. Sixteen permits are more than the two holds can take. The
    // semaphore is shared with the queued blocks, so it outlives this scope if they do.
    struct Release
    {
        std::shared_ptr<QSemaphore> gate;
        ~Release() { gate->release(16); ZLCoreData::stack().waitForBackgroundWork(); }
    } release{gate};
    // Each call queues one block that uses up one permit, so every hold needs its own release: the
    // first release lets the first block through and leaves none for the second hold.
    auto holdTheStore = [gate] { ZLCoreData::backgroundContext()->perform([gate] { gate->acquire(); }); };

    searchContactsFor(QStringLiteral("a"));
    holdTheStore();
    pickSite(QStringLiteral("Riverside Store"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listRequests().size() == 1; }, 20000));
    // waitUntilAnswered cannot be used here: it also waits for the lists to be stored, which the
    // gate prevents.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !contact->isWaiting(); }, 20000));
    harness.flush();
    const QStringList river = contactsAt(QStringLiteral("RIVER"), QStringLiteral("a"));
    // The cell's model is found by section. It is the only way here to see the rows shown, as the
    // stored values are still empty.
    const int section = form->sectionOfParameter(contact.get());
    ASSERT_GE(section, 0);
    EXPECT_TRUE(form->listsBeingStored()) << "answered, not yet stored";
    EXPECT_TRUE(contactNames().isEmpty()) << "the store does not hold them yet";
    EXPECT_EQ(form->dataCellModelForIndex(section)->allParameterStringsValues(), river) << "shown from the answer";
    EXPECT_TRUE(form->isSubmitEnabled());
    gate->release();
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_EQ(contactNames(), river);
    EXPECT_EQ(form->dataCellModelForIndex(section)->allParameterStringsValues(), river);
    EXPECT_TRUE(form->isSubmitEnabled());

    // Answered and queued for the store, then overtaken by another site.
    holdTheStore();
    pickSite(QStringLiteral("City Office"));
    // The journal shows that the publisher has answered City Office; the pause after it lets that
    // answer queue up behind the gate before the next site is picked.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listRequests().size() == 2; }, 20000));
    dispatch::runMainFor(300);
    pickSite(QStringLiteral("Riverside Store"));
    gate->release();
    ASSERT_TRUE(waitUntilAnswered());
    dispatch::runMainFor(300);
    harness.flush();
    // One request for each pick: Riverside Store, City Office, and Riverside Store again.
    EXPECT_EQ(listRequests().size(), 3);
    EXPECT_EQ(contactNames(), contactsAt(QStringLiteral("RIVER"), QStringLiteral("a"))) << "the list of the site picked last";
    EXPECT_FALSE(contact->isError());
    EXPECT_TRUE(form->isSubmitEnabled());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

} // namespace
