// A page's cell navigation (the dictionary the report screen gets from a tapped row) and the
// bodies of the report requests a navigation sends.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/PastTimers.h"

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "config/Coffer.h"

#include <QJsonArray>

namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// Plays the report screen for the page under test. It keeps the dictionaries in arrival order, so
// a test can count how many were handed over as well as read their keys.
class RecordingDelegate : public ZLTemplateDelegate
{
public:
    // Set to false by a test to make answers() refuse navigation; the count in navigations must
    // then stay where it was.
    bool answersNavigation = true;
    std::vector<QVariantMap> navigations;
    // The page can ask this before it calls a delegate method. Navigation is the one operation
    // that can get a yes here; any other gets a no.
    bool answers(Operation operation) const override
    {
        return operation == Operation::DidSelectNavigationItem && answersNavigation;
    }
    void didSelectNavigationItem(const QVariantMap &navigation) override { navigations.push_back(navigation); }
};

// Builds one customer item with a grid, a navigation column and a row in the main context. The
// tests differ in the mappings they add to the shared navigation record and in how they start the
// navigation. No view harness is involved, so what is tested is the dictionary and the moment it
// is handed over.
class CellNavigationTest : public SharedStoreTest
{
protected:
    Ref<ZLDataItem> item;
    Ref<ZLGrid> grid;
    Ref<ZLGridColumn> column;
    Ref<ZLNavigation> navigation;
    Ref<ZLDIRow> row;
    // Declared before the delegate and therefore destroyed after it by default. The page has the
    // delegate's address, which is why TearDown resets the page by hand while the delegate still
    // exists.
    std::shared_ptr<TabContainerViewController> page = std::make_shared<TabContainerViewController>();
    RecordingDelegate delegate;

    void SetUp() override
    {
        // Runs before the first insert, since each record below is created through main().
        SharedStoreTest::SetUp();
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_CUSTOMERS"));
        grid = main()->insert<ZLGrid>();
        grid->setDataItem(item);
        column = main()->insert<ZLGridColumn>();
        // The grid column's own ID and the data item column it shows are different keys. Cells are
        // found by the second one, C1, so a lookup by GC_ACCOUNT would find nothing in the row.
        column->setColumnID(QStringLiteral("GC_ACCOUNT"));
        column->setDataItemColumnID(QStringLiteral("C1"));
        column->setGrid(grid);
        navigation = main()->insert<ZLNavigation>();
        navigation->setOpenReportID(QStringLiteral("NAV_ACCOUNT_ORDERS"));
        navigation->setOpenTemplateID(QStringLiteral("T_NAV_ACCOUNT_ORDERS"));
        column->setNavigation(navigation);
        // The three values cover the cases the mappings need: text with a comma, which must stay
        // one value, a null string, which leaves the C2 cell without a value, and plain text.
        row = makeRow(7, {{QStringLiteral("C1"), QStringLiteral("A,B")}, {QStringLiteral("C2"), QString()}, {QStringLiteral("C3"), QStringLiteral("Boston")}});
        page->setTemplateDelegate(&delegate);
    }
    void TearDown() override
    {
        // The page goes first, then the records, and the base class last, so that no reference to
        // a record outlives the store set up by the base class.
        page.reset();
        row = nullptr;
        navigation = nullptr;
        column = nullptr;
        grid = nullptr;
        item = nullptr;
        SharedStoreTest::TearDown();
    }

    // Adds one cell per pair and links it to both its column and the row. A data item column is
    // inserted only when the item has none with that ID, so further rows would share the columns
    // of the first instead of doubling them.
    Ref<ZLDIRow> makeRow(qint64 rowID, const std::vector<std::pair<QString, QString>> &values)
    {
        Ref<ZLDIRow> r = main()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(item);
        for (const auto &[columnID, value] : values) {
            Ref<ZLDIColumn> c = item->DIcolumnWithID(columnID);
            if (!c) {
                c = main()->insert<ZLDIColumn>();
                c->setColumnID(columnID);
                c->setDataItem(item);
            }
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            // A null string leaves the cell in place with its value unset, which differs from
            // having no cell at all. An empty string that is not null would be stored.
            if (!value.isNull())
                cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }
    // Describes one parameter of the target report that takes its value from a column of the
    // tapped row. byID comes out in the dictionary as the flag "isID" beside the value. The
    // mapping reaches the page through the navigation it is attached to.
    void mapParameter(const QString &parameterID, const QString &columnID, bool byID)
    {
        Ref<ZLReportParameterMapping> mapping = main()->insert<ZLReportParameterMapping>();
        mapping->setParameterID(parameterID);
        mapping->setDataItemColumnID(columnID);
        mapping->setIsByID(byID);
        mapping->setNavigation(navigation);
    }
    // The same for a slicer of the target report. The record is returned because
    // setSlicerDictFromNavigationMappings takes a list of mappings and not a navigation.
    Ref<ZLNavigationMapping> mapSlicer(const QString &slicerID, const QString &columnID)
    {
        Ref<ZLNavigationMapping> mapping = main()->insert<ZLNavigationMapping>();
        mapping->setSlicerID(slicerID);
        mapping->setValueFromSourceColumnID(columnID);
        mapping->setNavigation(navigation);
        return mapping;
    }
    // Sets the column and the row but no cell, so the values in the dictionary have to come from
    // the row's cells through the mapped column IDs.
    CellViewModel tapped() const
    {
        CellViewModel model;
        model.setMetaDataColumn(column);
        model.setDiRow(row);
        return model;
    }
};

// Seven mappings go in and three entries come out: P_CUSTOMER among the parameters, S_CUSTOMER and
// S_CITY among the slicers. A mapping that yields no value is left out of the dictionary, not sent
// as an empty entry.
TEST_F(CellNavigationTest, TappedRow_FillsParametersAndSlicersFromItsCells_OnALaterTurn)
{
    mapParameter(QStringLiteral("P_CUSTOMER"), QStringLiteral("C1"), true);
    // This and the next two mappings each fail for a different reason: the row has no C9 cell, the
    // C2 cell has no value, and the last mapping names no parameter although C3 holds "Boston".
    mapParameter(QStringLiteral("P_MISSING"), QStringLiteral("C9"), false);
    mapParameter(QStringLiteral("P_EMPTY"), QStringLiteral("C2"), false);
    mapParameter(QString(), QStringLiteral("C3"), false);
    mapSlicer(QStringLiteral("S_CUSTOMER"), QStringLiteral("C1"));
    mapSlicer(QStringLiteral("S_EMPTY"), QStringLiteral("C2"));
    mapSlicer(QStringLiteral("S_CITY"), QStringLiteral("C3"));
    save();

    page->navigateCellModel(tapped());
    EXPECT_TRUE(delegate.navigations.empty()) << "handed over after the tap has returned";
    // The result of the wait is not tested here. If the time runs out, the size assertion below
    // fails, and it also keeps front() from being called on an empty vector.
    dispatch::runMainUntil([&] { return !delegate.navigations.empty(); }, 20000);
    ASSERT_EQ(delegate.navigations.size(), 1u);
    const QVariantMap &dict = delegate.navigations.front();
    EXPECT_EQ(dict.value(QStringLiteral("openReportID")).toString(), QStringLiteral("NAV_ACCOUNT_ORDERS"));
    EXPECT_EQ(dict.value(QStringLiteral("openTemplateID")).toString(), QStringLiteral("T_NAV_ACCOUNT_ORDERS"));
    // A plain navigation leaves these two keys out altogether, so a reader of the dictionary may
    // go by their presence.
    EXPECT_FALSE(dict.contains(QStringLiteral("refresh")));
    EXPECT_FALSE(dict.contains(QStringLiteral("navBack")));
    const QVariantMap prefilled = dict.value(QStringLiteral("prefilledParameters")).toMap();
    EXPECT_EQ(prefilled.keys(), QStringList{QStringLiteral("P_CUSTOMER")});
    EXPECT_EQ(prefilled.value(QStringLiteral("P_CUSTOMER")).toMap(),
              (QVariantMap{{QStringLiteral("value"), QStringLiteral("A,B")}, {QStringLiteral("isID"), true}}));
    const QVariantMap slicers = dict.value(QStringLiteral("slicersDict")).toMap();
    // A QVariantMap returns its keys sorted, so S_CITY comes before S_CUSTOMER although it was
    // mapped later.
    EXPECT_EQ(slicers.keys(), (QStringList{QStringLiteral("S_CITY"), QStringLiteral("S_CUSTOMER")}));
    EXPECT_EQ(slicers.value(QStringLiteral("S_CUSTOMER")).toList(), QVariantList{QStringLiteral("A,B")}) << "one value, never split";
    EXPECT_EQ(slicers.value(QStringLiteral("S_CITY")).toList(), QVariantList{QStringLiteral("Boston")});
}

// A navigation without mappings is still sent, with nothing in its two maps. The second half taps
// again with a delegate that does not answer for navigation.
TEST_F(CellNavigationTest, WithoutMappingsOrAnsweringDelegate)
{
    page->navigateCellModel(tapped());
    dispatch::runMainUntil([&] { return !delegate.navigations.empty(); }, 20000);
    ASSERT_EQ(delegate.navigations.size(), 1u);
    // value() gives an empty map for an absent key too, so this holds whether the page leaves the
    // key out or sends it empty.
    EXPECT_TRUE(delegate.navigations.front().value(QStringLiteral("slicersDict")).toMap().isEmpty());
    EXPECT_TRUE(delegate.navigations.front().value(QStringLiteral("prefilledParameters")).toMap().isEmpty());

    delegate.answersNavigation = false;
    page->navigateCellModel(tapped());
    // The hand-over is posted, so the queue has to run before the count means anything. Checked
    // straight after the tap, the count would be 1 even if a second navigation were on its way.
    ASSERT_TRUE(tests::runMainPosted());
    EXPECT_EQ(delegate.navigations.size(), 1u) << "built and dropped";
}

// A tap on a cell of a navigation column navigates; with the column's content "true" only a cell
// holding a value does.
TEST_F(CellNavigationTest, TapOnANavigationColumn_NavigatesUnlessContentTrueAndTheCellIsEmpty)
{
    struct Case
    {
        const char *name;
        QString content;
        QString cellColumn; // the tapped cell; empty for none
        bool navigates;
    };
    // The word is written as "TRUE", "true" and "True" to show that its case does not matter. With
    // other content, or none, even the empty C2 cell navigates, because the cell's value is then
    // not looked at.
    const std::vector<Case> cases = {
        {"any content, a cell with a value", QStringLiteral("Text"), QStringLiteral("C1"), true},
        {"any content, an empty cell", QString(), QStringLiteral("C2"), true},
        {"content true, a cell with a value", QStringLiteral("TRUE"), QStringLiteral("C1"), true},
        {"content true, an empty cell", QStringLiteral("true"), QStringLiteral("C2"), false},
        {"content true, no cell", QStringLiteral("True"), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared by the cases, so its list is emptied to make each count belong to
        // one tap.
        delegate.navigations.clear();
        column->setContent(c.content);
        const CellViewModelRef model = CellViewModel::create();
        model->setMetaDataColumn(column);
        model->setDiRow(row);
        if (!c.cellColumn.isEmpty())
            model->setDiCell(row->DIcellForDIcolumnID(c.cellColumn));
        page->performActionForCellModel(model, nullptr, QRect());
        // Posted work runs in both kinds of case, which gives an unwanted navigation the chance to
        // show up. The longer wait that follows is for navigating cases alone; in the others it
        // would last until its limit.
        ASSERT_TRUE(tests::runMainPosted());
        if (c.navigates)
            dispatch::runMainUntil([&] { return !delegate.navigations.empty(); }, 20000);
        ASSERT_EQ(delegate.navigations.size(), c.navigates ? 1u : 0u);
        if (c.navigates) {
            EXPECT_EQ(delegate.navigations.front().value(QStringLiteral("openReportID")).toString(), QStringLiteral("NAV_ACCOUNT_ORDERS"));
        }
    }
}

// navigateWithParameter takes the navigation record itself and calls the delegate before it
// returns. The queue is deliberately not run before the count, so posting the hand-over here as a
// tap does would fail the test.
TEST_F(CellNavigationTest, FromARecordAndARow_HandsOverAtOnce)
{
    mapParameter(QStringLiteral("P_CITY"), QStringLiteral("C3"), false);
    mapSlicer(QStringLiteral("S_CITY"), QStringLiteral("C3"));
    save();
    page->navigateWithParameter(navigation, row);
    ASSERT_EQ(delegate.navigations.size(), 1u);
    EXPECT_EQ(delegate.navigations.front().value(QStringLiteral("prefilledParameters")).toMap().value(QStringLiteral("P_CITY")).toMap().value(QStringLiteral("value")),
              QStringLiteral("Boston"));
    EXPECT_EQ(delegate.navigations.front().value(QStringLiteral("slicersDict")).toMap().value(QStringLiteral("S_CITY")).toList(),
              QVariantList{QStringLiteral("Boston")});
}

// Here the value is given by the caller and the row plays no part, so the mappings name no source
// column. Each slicer gets the same one-element list.
TEST_F(CellNavigationTest, SlicersFromOneValue_AMissingValueSelectsNothing)
{
    const QList<Ref<ZLNavigationMapping>> mappings{mapSlicer(QStringLiteral("S_REGION"), QString()),
                                                   mapSlicer(QStringLiteral("S_LINE"), QString())};
    const QVariantMap chosen = TabContainerViewController::setSlicerDictFromNavigationMappings(mappings, QStringLiteral("North"));
    EXPECT_EQ(chosen.value(QStringLiteral("S_REGION")).toList(), QVariantList{QStringLiteral("North")});
    EXPECT_EQ(chosen.value(QStringLiteral("S_LINE")).toList(), QVariantList{QStringLiteral("North")});
    // An empty value would drop every slicer of the target report: no slicer is sent.
    EXPECT_TRUE(TabContainerViewController::setSlicerDictFromNavigationMappings(mappings, QString()).isEmpty());
    // The line above passes a null string, this one an empty string that is not null. A check with
    // isNull() alone would let this one through and select an empty value.
    EXPECT_TRUE(TabContainerViewController::setSlicerDictFromNavigationMappings(mappings, QStringLiteral("")).isEmpty());
}

// Checks the JSON bodies built by the static navigationRequestBody, so no page is created. The
// outcome depends on the kind of request, the external credentials of the target report and the
// two Salesforce entries in Coffer.
class NavigationBodyTest : public SharedStoreTest
{
protected:
    using Request = TemplatesViewController::NavigationRequest;
    using Member = Request::Member;

    // Coffer entries are not part of the store, so they are removed here. MissingSalesforceAddress
    // relies on this: an address left by the other test would make its requests complete.
    void TearDown() override
    {
        (void)Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
        (void)Coffer::removeValueForKey(QStringLiteral("zlsfinstanceurl"));
        SharedStoreTest::TearDown();
    }

    // Builds the chain from report to folder to application, which is where the application ID
    // "OPS" in a body comes from. An empty list gives a report without external credentials. Each
    // call inserts a new report with the same ReportID, so a test must use the returned record.
    Ref<ZLReport> report(const std::vector<QString> &credentialTypes)
    {
        Ref<ZLApplication> application = main()->insert<ZLApplication>();
        application->setAppID(QStringLiteral("OPS"));
        Ref<ZLFolder> folder = main()->insert<ZLFolder>();
        folder->setApplication(application);
        Ref<ZLReport> r = main()->insert<ZLReport>();
        r->setReportID(QStringLiteral("NAV_ACCOUNT_ORDERS"));
        r->setReportUpdateID(QStringLiteral("u-1"));
        r->setFolder(folder);
        int n = 0;
        for (const QString &type : credentialTypes) {
            Ref<ZLExternalCredential> credential = main()->insert<ZLExternalCredential>();
            credential->setType(type);
            // Numbered from 1 in list order: {"SalesForce", "salesforce"} gives CRED1 and CRED2.
            credential->setCredentialID(QStringLiteral("CRED%1").arg(++n));
            r->addExternalCredentialsObject(credential.get());
        }
        save();
        return r;
    }
    // Parameters are filled in for each kind of request, so their absence from a body shows that
    // the kind leaves them out, not that there were none.
    static Request request(Member member, const Ref<ZLReport> &target)
    {
        Request r;
        r.member = member;
        r.report = target;
        r.parameters = {QVariantMap{{QStringLiteral("ParameterID"), QStringLiteral("P1")}}};
        return r;
    }
};

TEST_F(NavigationBodyTest, Credentials_OnlySalesforceEntriesOfTheRequestedReport)
{
    // Starts as true so that the check below proves the function clears the flag and does not
    // merely leave it alone.
    bool missing = true;
    QJsonObject body = TemplatesViewController::navigationRequestBody(request(Member::Regular, report({})), &missing);
    EXPECT_FALSE(body.contains(QLatin1String("ExternalCredentials")));
    EXPECT_FALSE(missing);
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("NAV_ACCOUNT_ORDERS"));
    EXPECT_EQ(body.value(QLatin1String("ReportUpdateID")).toString(), QStringLiteral("u-1"));
    EXPECT_FALSE(body.contains(QLatin1String("Parameters")));

    body = TemplatesViewController::navigationRequestBody(request(Member::Regular, report({QStringLiteral("Box")})));
    // A report with credentials of another type gets the key with an empty array, while a report
    // with no credentials at all gets no key. The second argument is left out here, so reporting
    // the flag is optional.
    EXPECT_EQ(body.value(QLatin1String("ExternalCredentials")).toArray(), QJsonArray());

    // Token and address must both be stored before the loop; with the address absent the first
    // three kinds would report it as missing.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), QStringLiteral("zlsftoken")));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://eu.example.com"), QStringLiteral("zlsfinstanceurl")));
    // The parameters request of a navigated report reads the target's credentials.
    const Ref<ZLReport> target = report({QStringLiteral("SalesForce"), QStringLiteral("salesforce")});
    for (Member member : {Member::Regular, Member::Parameters, Member::CurrentValues, Member::Hidden}) {
        SCOPED_TRACE(int(member));
        body = TemplatesViewController::navigationRequestBody(request(member, target), &missing);
        EXPECT_FALSE(missing);
        const QJsonArray entries = body.value(QLatin1String("ExternalCredentials")).toArray();
        ASSERT_EQ(entries.size(), 1) << "the type is compared exactly";
        // The expected CredentialID is taken from the entry itself, so this comparison fixes the
        // other three fields and rules out further keys.
        EXPECT_EQ(entries.at(0).toObject(), (QJsonObject{{QStringLiteral("Token"), QStringLiteral("sf-token")},
                                                         {QStringLiteral("InstanceURL"), QStringLiteral("https://eu.example.com")},
                                                         {QStringLiteral("CredentialType"), QStringLiteral("SalesForce")},
                                                         {QStringLiteral("CredentialID"), entries.at(0).toObject().value(QLatin1String("CredentialID"))}}));
        // Two of the four kinds carry the parameters: the request for current values and the
        // hidden one.
        EXPECT_EQ(body.contains(QLatin1String("Parameters")), member == Member::CurrentValues || member == Member::Hidden);
    }
}

// Stores a token without an address. Three kinds of request then report the gap through the flag,
// while the hidden request goes on without the credential.
TEST_F(NavigationBodyTest, MissingSalesforceAddress_StopsAllButTheHiddenRequest)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-token"), QStringLiteral("zlsftoken")));
    const Ref<ZLReport> target = report({QStringLiteral("SalesForce")});
    for (Member member : {Member::Regular, Member::Parameters, Member::CurrentValues}) {
        // Reset for each kind, so that each of the three has to raise the flag itself.
        bool missing = false;
        TemplatesViewController::navigationRequestBody(request(member, target), &missing);
        EXPECT_TRUE(missing) << int(member);
    }
    bool missing = true;
    const QJsonObject hidden = TemplatesViewController::navigationRequestBody(request(Member::Hidden, target), &missing);
    EXPECT_FALSE(missing);
    // The incomplete credential is dropped, yet the key stays with an empty array, as for a report
    // whose credentials are all of another type.
    EXPECT_EQ(hidden.value(QLatin1String("ExternalCredentials")).toArray(), QJsonArray());
    EXPECT_EQ(hidden.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS")) << "the report's own application";
}

} // namespace
