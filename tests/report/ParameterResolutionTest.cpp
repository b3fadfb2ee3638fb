// A drill into a parameterized report against the sample publisher: the navigation's values
// settle every parameter and the report opens without the parameter screen; a value the report
// cannot take, or a parameter the navigation did not name, opens the parameter screen; the
// location and the parameters reply stop it with their alerts.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/shell/SampleCatalogue.h"

#include "import/ZLCoreDataImport.h"
#include "templates/base/CellViewModel.h"
#include "templates/base/ParametrizedScreenInput.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/ZLLocationHandler.h"

#include "platform/kit/Storyboard.h"

#include <QJsonArray>

namespace resolutiontest {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// The drill starts from the first report and leads to the second, which is the one with
// parameters.
const QString kAccounts = QStringLiteral("NAV_ACCOUNTS");
const QString kRegion = QStringLiteral("SALES_BY_REGION");

// The parameter screen's stand-in: what the report screen handed it.
class TestParameterScreen : public kit::ViewController, public ParametrizedScreenInput
{
public:
    static inline TestParameterScreen *last = nullptr;
    QString reportID;
    // This flag and the clearing flag start at the opposite of what the tests expect, so a setter
    // that was not called shows up as a failure.
    bool isNavBack = true;
    QVariantMap prefilled;
    bool clears = false;
    std::function<void()> submit;

    TestParameterScreen() { last = this; }
    ~TestParameterScreen() override
    {
        // Clears the pointer just for the newest screen. An older one destroyed late must not wipe
        // out its successor.
        if (last == this)
            last = nullptr;
    }
    void setReportID(const QString &id) override { reportID = id; }
    void setIsNavBack(bool navBack) override { isNavBack = navBack; }
    void setPreFilledParameters(const QVariantMap &values) override { prefilled = values; }
    void setClearParametersValues(bool clear) override { clears = clear; }
    void setSubmitCompletion(std::function<void()> completion) override { submit = std::move(completion); }
};

class ParameterResolutionTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    void SetUp() override
    {
        // The two reports must be with the publisher before the store is filled from it, because
        // their entries are looked up and used straight away further down.
        ASSERT_TRUE(publisher.addSampleReports({kAccounts, QStringLiteral("NAV_ACCOUNT_ORDERS")}, QStringLiteral("OPS")));
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        ZLCoreDataImport::registerGridTemplateImports();
        shelltest::fillStoreFromSamplePublisher();
        // The lookup's result is used without a check, so this has to come after the store has
        // been filled.
        ZLCoreData::reportWithID(kAccounts)->setType(QStringLiteral("SharedSlicers"));
        // As the report's metadata types it once it has been opened.
        ZLCoreData::reportWithID(kRegion)->setType(QStringLiteral("Parameterized"));
        // The lists of "Sales by region" are its application's, as when the user works in it.
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("SALES")));
        SharedStoreTest::save();
        kit::Storyboard::registerScene(QStringLiteral("Parameters"),
                                       {QStringLiteral("ParametrizedScreenViewController"),
                                        [] { return std::make_shared<TestParameterScreen>(); }, {}, {}});
    }

    void TearDown() override
    {
        // The scene registration and the location handler's state outlive the fixture, so both are
        // undone here. Running tasks are cancelled before the base takes down the rest, so they do
        // not carry on into it.
        kit::Storyboard::unregisterStoryboard(QStringLiteral("Parameters"));
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // Takes the total to reach, not the number still to come. Callers note the count before they
    // act and pass one more: with 3 ends noted, it waits for 4. Reading the count after the action
    // could miss an end that had already happened.
    bool waitForNavigationEnd(int ends)
    {
        const bool ended = dispatch::runMainUntil([&] {
            harness.flush(100);
            // The end alone is not enough: the progress indication must also have left the screen,
            // or the next presentation would meet it. The wait gives up after 20 seconds.
            return screen->navigationEnds >= ends && !screen->indicationViewController()->presentingViewController();
        }, 20000);
        harness.flush();
        if (!ended) {
            // The count reached and the alert on show are reported, since an unexpected alert is a
            // likely reason for a navigation that did not end.
            ADD_FAILURE() << "ends " << screen->navigationEnds << " alert " << harness.alertMessage().toStdString();
        }
        return ended;
    }

    void openAccounts()
    {
        // Stores a way back to the accounts report with no parameters. This is the older of the
        // two stack entries expected after the drill.
        ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, kAccounts));
        pushOverMenu(kAccounts, QStringLiteral("Reports"));
        const int ends = screen->navigationEnds;
        // The refresh loads the report, and its end is awaited like that of a navigation, so the
        // grid can be read once this returns.
        screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
    }

    // The row of the account on page 0 and its region column.
    std::pair<Ref<ZLGridColumn>, Ref<ZLDIRow>> regionCellOf(const QString &account)
    {
        // If page 0 has no grid, both loops run over empty lists and the pair comes back empty.
        // The caller has to check it before use.
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(screen->templateForPage(0));
        Ref<ZLGridColumn> column;
        for (const Ref<ZLGridColumn> &c : grid ? grid->columns() : QList<Ref<ZLGridColumn>>())
            if (c->columnID() == QLatin1String("GC_NAV_REGION"))
                column = c;
        Ref<ZLDIRow> found;
        // The account is looked up by the value in C1. The loop does not stop at a match, so the
        // last of several equal accounts would be returned.
        for (const Ref<ZLDIRow> &r : grid ? grid->dataItem()->rowsArray() : QList<Ref<ZLDIRow>>())
            if (const Ref<ZLDICell> cell = r->DIcellForDIcolumnID(QStringLiteral("C1")); cell && cell->value() == account)
                found = r;
        return {column, found};
    }

    // Taps the account's region and waits until the navigation has ended.
    void tapRegionOf(const QString &account)
    {
        const auto [column, row] = regionCellOf(account);
        // The column must carry a navigation too; without one the tap would lead nowhere and the
        // wait would run to its limit.
        ASSERT_TRUE(column && column->navigation() && row) << account.toStdString();
        // The model needs just the column, which holds the navigation, and the row, which supplies
        // the values to carry over.
        CellViewModel model;
        model.setMetaDataColumn(column);
        model.setDiRow(row);
        const int ends = screen->navigationEnds;
        page(0)->navigateCellModel(model);
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
    }

    // The bodies the publisher was sent for the purpose's method.
    QList<QJsonObject> bodiesTo(const QString &methodSuffix)
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(methodSuffix))
                bodies << entry.toObject().value(QLatin1String("json")).toObject();
        return bodies;
    }
    QList<QJsonObject> parameterizedReportBodies()
    {
        // Counts a request only if it names the region report and has a "Parameters" key. An empty
        // result therefore means that no values were sent, not that there was no traffic: the
        // request asking for the parameters may still be in the journal.
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : journal()) {
            const QJsonObject json = entry.toObject().value(QLatin1String("json")).toObject();
            if (json.value(QLatin1String("ReportID")).toString() == kRegion && json.contains(QLatin1String("Parameters")))
                bodies << json;
        }
        return bodies;
    }
    static QStringList stackReports()
    {
        QStringList ids;
        for (const Ref<ZLBackNavStackItem> &item : ZLCoreData::backStackArray())
            ids << item->reportID();
        return ids;
    }
};

// The straight path: both values are found among what the parameters offer, so one request goes
// out with them and the report opens.
TEST_F(ParameterResolutionTest, DrillFromAnAccountsRegion_OpensSalesByRegionWithItsValuesAndNoParameterScreen)
{
    openAccounts();
    // Cleared after the accounts report has opened, so the journal holds what the tap caused and
    // nothing earlier.
    publisher.clearRecordedRequests();
    tapRegionOf(QStringLiteral("Northwind Traders"));
    EXPECT_FALSE(screen->navigationErrors.back()) << screen->navigationErrors.back().localizedDescription().toStdString();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(TestParameterScreen::last, nullptr) << "every value was settled";

    const QList<QJsonObject> sent = parameterizedReportBodies();
    ASSERT_EQ(sent.size(), 1);
    const QJsonArray parameters = sent.front().value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    // In the order of their kinds: the list, then the simple list.
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_REGION"));
    // The two kinds send different things as ValueID. The list sends the member's value "North",
    // while the simple list sends the row's ID "HW" and puts the name "Hardware" in the label.
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ValueID")).toString(), QStringLiteral("North"));
    EXPECT_EQ(parameters.at(1).toObject().value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_LINE"));
    EXPECT_EQ(parameters.at(1).toObject().value(QLatin1String("ValueID")).toString(), QStringLiteral("HW"));
    EXPECT_EQ(parameters.at(1).toObject().value(QLatin1String("ValueLabel")).toString(), QStringLiteral("Hardware"));

    EXPECT_EQ(screen->reportID(), kRegion);
    EXPECT_EQ(stackReports(), (QStringList{kRegion, kAccounts})) << "newest first";
    EXPECT_EQ(ZLCoreData::backStackArray().front()->parametersArray().size(), 2) << "the way back resends the same values";
    const Ref<ZLDataItem> sales = ZLCoreData::dataItemByID(QStringLiteral("DI_REGION_SALES"));
    ASSERT_TRUE(sales);
    // Without rows the loop below would pass without checking anything.
    ASSERT_FALSE(sales->rowsArray().isEmpty());
    // Checks that the stored data really belongs to the values sent: region North in C1 and
    // product line HW in C5.
    for (const Ref<ZLDIRow> &r : sales->rowsArray()) {
        EXPECT_EQ(r->DIcellForDIcolumnID(QStringLiteral("C1"))->value(), QStringLiteral("North"));
        EXPECT_EQ(r->DIcellForDIcolumnID(QStringLiteral("C5"))->value(), QStringLiteral("HW"));
    }
}

// The parameters reply's performance record times the storing of the parameters: its start is
// taken before they are stored, not once they are.
TEST_F(ParameterResolutionTest, ParametersRecord_StartsBeforeTheParametersAreStored)
{
    openAccounts();
    QDateTime storing;
    // The hook runs just before the reply's parameters are stored. It notes the time and then
    // spins until the clock has moved on, so a start taken during or after storing is at least one
    // millisecond later than the noted time and fails the comparison at the end.
    screen->beforeParametersStored = [&storing] {
        storing = QDateTime::currentDateTime();
        // The store's work begins on a later millisecond than the moment noted here.
        while (QDateTime::currentDateTime() <= storing) {
        }
    };
    tapRegionOf(QStringLiteral("Northwind Traders"));
    // The hook refers to a local variable of this test, so it is removed before that variable goes
    // out of scope.
    screen->beforeParametersStored = {};
    ASSERT_TRUE(storing.isValid()) << "the parameters reply was stored";
    // Returns the first record with this event name, or an empty reference while there is none,
    // which the wait below takes as "not yet".
    const auto parametersRecord = [] {
        for (const Ref<ZLPerformance> &record : ZLCoreData::performanceItemsArray())
            if (record->eventName() == QLatin1String("Report Parameters"))
                return record;
        return Ref<ZLPerformance>();
    };
    // Pending records reach the store through a save that may finish later, so it is asked for
    // again on each pass until the record appears or 10 seconds are over.
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        ZLPerformanceBatch::savePendingPerformance([](bool) {});
        return bool(parametersRecord());
    }, 10000));
    EXPECT_LE(parametersRecord()->eventStartDate().toMSecsSinceEpoch(), storing.toMSecsSinceEpoch());
}

TEST_F(ParameterResolutionTest, ARegionTheReportDoesNotOffer_OpensTheParameterScreenWithTheValues)
{
    openAccounts();
    const auto [column, row] = regionCellOf(QStringLiteral("Northwind Traders"));
    ASSERT_TRUE(row);
    // C6 holds the region that the tap carries over. "Central" is not among the regions the report
    // offers, so the list cannot settle on it.
    row->DIcellForDIcolumnID(QStringLiteral("C6"))->setValue(QStringLiteral("Central"));
    SharedStoreTest::save();
    publisher.clearRecordedRequests();
    tapRegionOf(QStringLiteral("Northwind Traders"));
    // Opening the parameter screen counts as a navigation that ended without an error, unlike the
    // stops with an alert.
    EXPECT_FALSE(screen->navigationErrors.back());
    EXPECT_TRUE(parameterizedReportBodies().isEmpty()) << "nothing is sent without the user";
    // The navigation can end before the parameter screen is there, so its appearance is awaited
    // separately.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return TestParameterScreen::last != nullptr; }, 20000));
    TestParameterScreen *parameters = TestParameterScreen::last;
    EXPECT_EQ(parameters->reportID, kRegion);
    EXPECT_FALSE(parameters->isNavBack);
    EXPECT_TRUE(parameters->clears);
    EXPECT_EQ(parameters->prefilled.value(QStringLiteral("P_REGION")).toMap().value(QStringLiteral("value")).toString(),
              QStringLiteral("Central"));
    // The line could have been settled, but it is handed over as well, so the user has just the
    // region left to choose.
    EXPECT_EQ(parameters->prefilled.value(QStringLiteral("P_LINE")).toMap().value(QStringLiteral("value")).toString(),
              QStringLiteral("Hardware"));
    EXPECT_EQ(screen->reportID(), kAccounts);
    EXPECT_EQ(harness.currentAlert(), nullptr);

    // Its own request done, the screen rebuilds on the stored report.
    ASSERT_TRUE(parameters->submit);
    // Plays the part of the user submitting. Up to here the report screen still showed the
    // accounts.
    parameters->submit();
    harness.flush();
    EXPECT_EQ(screen->reportID(), kRegion);
}

TEST_F(ParameterResolutionTest, NavigationsThatDoNotNameEveryParameter_OpenTheParameterScreen)
{
    openAccounts();
    // One prefilled value in the form a navigation delivers it: the text, and a flag saying that
    // it is not an ID.
    auto entry = [](const QString &value) { return QVariantMap{{"value", value}, {"isID", false}}; };
    // The second case has two entries for a report with two parameters, so comparing counts would
    // let it through; the IDs have to match. The third names both parameters, but 12 is a number
    // and not text.
    const std::vector<std::pair<const char *, QVariantMap>> cases = {
        {"one of two named", {{"P_REGION", entry("North")}}},
        {"as many entries, other parameters", {{"P_REGION", entry("North")}, {"P_OTHER", entry("Hardware")}}},
        {"a value that is no text", {{"P_REGION", entry("North")}, {"P_LINE", QVariantMap{{"value", 12}, {"isID", false}}}}},
    };
    for (const auto &[name, prefilled] : cases) {
        SCOPED_TRACE(name);
        publisher.clearRecordedRequests();
        const int ends = screen->navigationEnds;
        // Hands the navigation to the screen directly instead of tapping a cell, since no cell of
        // the accounts report would produce these values.
        screen->didSelectNavigationItem({{QStringLiteral("openReportID"), kRegion},
                                         {QStringLiteral("openTemplateID"), QStringLiteral("T_REGION")},
                                         {QStringLiteral("slicersDict"), QVariantMap()},
                                         {QStringLiteral("prefilledParameters"), prefilled}});
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
        EXPECT_TRUE(parameterizedReportBodies().isEmpty());
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return TestParameterScreen::last != nullptr; }, 20000));
        // The values arrive as they were given, including the entry for P_OTHER and the number 12.
        EXPECT_EQ(TestParameterScreen::last->prefilled, prefilled);
        harness.topViewController()->dismiss(false);
        harness.flush();
        // The old screen must be gone before the next case. Otherwise that case's wait would find
        // it at once and check the wrong object.
        ASSERT_EQ(TestParameterScreen::last, nullptr);
        EXPECT_EQ(screen->reportID(), kAccounts);
    }
}

// These drills end before a request with values can go out: the screen reports an error, shows its
// alert and stays on the accounts report.
TEST_F(ParameterResolutionTest, StopsWithTheirAlerts_AndSendsNothing)
{
    struct Case
    {
        const char *name;
        // Changes the publisher's report (before the first request) or the device.
        std::function<void()> arrange;
        QString message;
    };
    const QString kAccess = QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings.");
    const QString kFix = QStringLiteral("Your location is not available.\nPlease try again later.");
    // Has the publisher answer with a single parameter of the location kind, which can be settled
    // only from the device's position and not by the navigation.
    auto withGps = [this] {
        ASSERT_TRUE(publisher.injectFault(
            {{"purpose", 9}, {"fault", "error"}, {"httpStatus", 200},
             {"body", QString::fromUtf8(QJsonDocument(QJsonObject{
                          {"Status", 51077},
                          {"Data", QJsonObject()},
                          {"Parameters", QJsonArray{QJsonObject{{"ID", "P_GPS"}, {"ParameterName", "[GPSLocation]"},
                                                                {"ParameterType", "GPSLocation"}, {"DataType", "System.String"},
                                                                {"Ordinal", 1}}}}}).toJson(QJsonDocument::Compact))}}));
    };
    const Case cases[] = {
        {"location access denied", [&] { withGps(); }, kAccess},
        {"no location yet",
         [&] {
             // Access is granted but no position is set, so the drill gets past the first check
             // and stops at the second, with the other message.
             withGps();
             ZLLocationHandler::setPermissionForTesting(true);
         },
         kFix},
        {"a reply without parameters",
         [this] {
             ASSERT_TRUE(publisher.injectFault({{"purpose", 9}, {"fault", "error"}, {"httpStatus", 200},
                                                  {"body", "{\"Status\":51077,\"Data\":{},\"Parameters\":[]}"}}));
         },
         QStringLiteral("No Parameters for selected Report.")},
        {"parameters listed, none stored",
         [this] {
             // The list is not empty this time, but its entry has none of the fields a parameter
             // needs, so nothing is stored. The user sees the same message as for an empty list.
             ASSERT_TRUE(publisher.injectFault({{"purpose", 9}, {"fault", "error"}, {"httpStatus", 200},
                                                  {"body", "{\"Status\":51077,\"Data\":{},\"Parameters\":[{\"Garbage\":true}]}"}}));
         },
         QStringLiteral("No Parameters for selected Report.")},
    };
    // Opened once, before the first case changes the publisher's replies, so that the drills are
    // what meets them.
    openAccounts();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Permission is withdrawn before the case is arranged, because one case grants it: the
        // other order would undo that grant, and without the reset it would carry over to the
        // cases after it.
        ZLLocationHandler::setPermissionForTesting(false);
        c.arrange();
        publisher.clearRecordedRequests();
        const int ends = screen->navigationEnds;
        screen->didSelectNavigationItem({{QStringLiteral("openReportID"), kRegion},
                                         {QStringLiteral("openTemplateID"), QStringLiteral("T_REGION")},
                                         {QStringLiteral("slicersDict"), QVariantMap()},
                                         {QStringLiteral("prefilledParameters"), QVariantMap()}});
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
        EXPECT_TRUE(screen->navigationErrors.back());
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_TRUE(parameterizedReportBodies().isEmpty());
        EXPECT_EQ(TestParameterScreen::last, nullptr);
        EXPECT_EQ(screen->reportID(), kAccounts);
        // The alert is dismissed so that the next case starts without one and its message is not
        // mistaken for this one's.
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
}

} // namespace resolutiontest
