/*
 * Imports the lists that parameters choose from and checks where they end up, what they replace
 * and what a failure leaves behind. A reply travels from the sample publisher through an import on
 * a parameter or action, and the tests read it back through the main context, sometimes also
 * through a fresh context on the same store. Lists of report and action parameters are attached to
 * their parameter, search results stay unattached, and an action's data is linked to the action,
 * its parameters and the application. Parameters or the report must be imported first, because the
 * imports take the object ID of a stored object.
 */
#include "tests/import/ParameterImportSupport.h"

#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "platform/foundation/Log.h"

namespace importtest {
namespace {

// Gives each test the sample catalogue, plus recorders that check when, where and how often an
// import answers.
class ParameterListImportTest : public SampleParametersTest
{
protected:
    void SetUp() override
    {
        SampleParametersTest::SetUp();
        importSampleCatalogue();
    }

    // Looks the parameter up afresh at each call, so callers see its state after the latest
    // import. It is empty until the sample parameters have been imported.
    static Ref<ZLReportParameterizedParameter> contact()
    {
        for (const Ref<ZLReportParameter> &p : sampleReport()->reportParameters())
            if (p->parameterID() == QLatin1String("P_PRM_CONTACT"))
                return ref_cast<ZLReportParameterizedParameter>(p);
        return {};
    }

    // The publisher's list of a parameter for the given value of its site source.
    static QJsonObject listReply(const QString &parameterID, const QString &sourceName, const QString &site)
    {
        // Builds the request a chosen site would lead to, with the same text as value ID and
        // label. The source name is passed in because the report's parameter calls it Site and the
        // action's calls it NextSite.
        const QJsonObject reply = Publisher::shared().reply(
            11, QJsonObject{{QStringLiteral("ReportID"), kReportID},
                            {QStringLiteral("ParameterID"), parameterID},
                            {QStringLiteral("Parameters"), QJsonArray{QJsonObject{{QStringLiteral("ParameterName"), sourceName},
                                                                                  {QStringLiteral("ValueID"), site},
                                                                                  {QStringLiteral("ValueLabel"), site}}}}});
        return reply.value(QLatin1String("Data")).toObject();
    }

    // A list import's answers. The import returns before its completion, which runs once, later,
    // on the main queue.
    struct ListRecord
    {
        // Completions run so far, added up over all imports that share this record.
        int calls = 0;
        // Callbacks handed out so far. One record can serve several imports in a row, so the
        // expectations compare the two counters and not fixed numbers.
        int asked = 0;
        bool flag = false;
        // Starts true and is combined with each answer, so a single completion on another thread
        // keeps it false.
        bool onMainThread = true;
        ZLCoreDataImport::Completion callback()
        {
            ++asked;
            // Captures the record itself, so the record must outlive the completion; calling wait
            // before it goes out of scope takes care of that.
            return [this](bool value) {
                ++calls;
                flag = value;
                onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            };
        }
        void wait()
        {
            // Exactly one answer is outstanding at this point: for the second import on a record,
            // asked is 2 and calls must still be 1. An import that answers at once therefore must
            // not be followed by wait.
            EXPECT_EQ(calls, asked - 1) << "the import returns before its completion";
            EXPECT_TRUE(platform::dispatch::runMainUntil([this] { return calls >= asked; }, 20000));
            // Lets the main queue run a little longer, so that a second completion for the same
            // import would be counted before the next check.
            platform::dispatch::runMainFor(20);
            EXPECT_EQ(calls, asked) << "one completion per import";
            EXPECT_TRUE(onMainThread);
        }
    };

    // The contact parameter's list for a site, imported and its completion waited for.
    static void importContactList(ListRecord &record, const QString &site)
    {
        // The target is the parameter's object ID and not the object, so the import can resolve it
        // in a context of its own.
        ZLCoreDataImport::saveDataItemForReportParameterizedParameter(listReply("P_PRM_CONTACT", "Site", site), contact()->objectID(),
                                                                      record.callback());
        record.wait();
    }

    // One text per row, taken from the column C2 unless another is named. A row without such a
    // cell gives "-", so the result keeps one entry for each row.
    static QStringList firstCells(const Ref<ZLDataItem> &list, const char *columnID = "C2")
    {
        QStringList texts;
        // The list's cells know their column, as the list screens read them.
        for (const Ref<ZLDIRow> &row : list->rowsArray()) {
            const Ref<ZLDICell> cell = row->cellForColumnRelationshipID(QString::fromLatin1(columnID));
            texts << (cell ? cell->value() : QStringLiteral("-"));
        }
        return texts;
    }

    // The search import's progress and result, once its completion has run.
    struct SearchRecord
    {
        ProgressRecord progress;
        int calls = 0;
        QString listID;
        bool onMainThread = true;
    };

    // The completion shares ownership of the record, so a late call still finds it alive even if
    // the wait below has given up.
    static std::shared_ptr<SearchRecord> search(const QJsonObject &data, const platform::store::ObjectID &parameter)
    {
        auto record = std::make_shared<SearchRecord>();
        ZLCoreDataImport::createDataItem(data, parameter, record->progress.callback(), [record](const QString &listID) {
            ++record->calls;
            record->listID = listID;
            record->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        // Checked before the main queue runs, since the wait that follows would hide an answer
        // given inside the call.
        EXPECT_EQ(record->calls, 0) << "the search import returns at once";
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return record->calls > 0; }, 20000));
        // Keeps the queue running after the first answer, so that a repeated completion shows up
        // in the count.
        platform::dispatch::runMainFor(30);
        return record;
    }

    // Performance records are written by background work after an import has answered. That work
    // is awaited first and the main queue is run next; reading straight away could miss them.
    static QList<Ref<ZLPerformance>> recordsNamed(const QString &eventName)
    {
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        QList<Ref<ZLPerformance>> found;
        for (const Ref<ZLPerformance> &record : ZLCoreData::performanceItemsArray())
            if (record->eventName() == eventName)
                found << record;
        return found;
    }

    // A minimal reply with one column and no StructureType, which the search import accepts.
    static QJsonObject rowsReply(const char *id, const QJsonArray &rows)
    {
        return QJsonObject{{QStringLiteral("DataItemID"), QString::fromLatin1(id)},
                           {QStringLiteral("Columns"), QJsonArray{QJsonObject{{QStringLiteral("DataItemColumnID"), QStringLiteral("C1")}}}},
                           {QStringLiteral("Rows"), rows}};
    }
};

// Two imports for the same parameter, the first creating the list and the second refilling it.
// Identity is compared by object ID, so a list deleted and created again under the same identifier
// would fail.
TEST_F(ParameterListImportTest, ReportList_KeptUnderTheParametersIdentifierAndReplacedInPlace)
{
    importSampleParameters();
    ListRecord record;
    importContactList(record, QStringLiteral("HARBOUR"));
    EXPECT_TRUE(record.flag);
    const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataItemID(), QStringLiteral("P_PRM_CONTACT")) << "not the reply's DI_PRM_CONTACTS";
    EXPECT_EQ(list->type(), QStringLiteral("Simple List"));
    EXPECT_EQ(list->columnsCount(), 3);
    EXPECT_EQ(firstCells(list), QStringList({"Helga Lindqvist", "Omar Haddad"}));
    for (const Ref<ZLDIRow> &row : list->rowsArray())
        for (const Ref<ZLDICell> &cell : row->cells()) {
            // A cell must point to a column of its own list; a link into another list would show
            // up here although the texts were right.
            ASSERT_TRUE(cell->column());
            EXPECT_EQ(cell->column()->dataItem().get(), list.get());
        }
    // The list is also entered in the selected application, where it is found under the
    // parameter's identifier.
    EXPECT_TRUE(ZLCoreData::applicationWithID(QStringLiteral("OPS"))->dataItemWithID(QStringLiteral("P_PRM_CONTACT")));
    // A new context holds no objects yet, so its count comes from the store and not from what the
    // main context has in memory.
    auto fresh = platform::store::Context::create(platform::store::Context::ConcurrencyType::MainQueue, main()->coordinator());
    EXPECT_EQ(fresh->countForFetchRequest(platform::store::FetchRequest(ZLDIRow::entityName())
                                              .where(platform::store::Key(QStringLiteral("dataItem.dataItemID")) == QStringLiteral("P_PRM_CONTACT"))),
              2)
        << "the list is in the store file once its completion runs";
    EXPECT_EQ(recordsNamed(QStringLiteral("Parse Report Parameterized Parameter DataItem")).size(), 1);

    const platform::store::ObjectID first = list->objectID();
    // The same record serves again: asked goes to 2, and the completion must bring calls from 1 to
    // 2.
    importContactList(record, QStringLiteral("CITY"));
    EXPECT_TRUE(record.flag);
    ASSERT_TRUE(contact()->parameterizedDataItem());
    EXPECT_EQ(contact()->parameterizedDataItem()->objectID(), first) << "the same list object, refilled";
    EXPECT_EQ(firstCells(contact()->parameterizedDataItem()), QStringList({"Marco Bianchi"}));
    EXPECT_EQ(contact()->parameterizedDataItem()->columnsCount(), 3);
}

// A list replaced by the next reply: what a screen still holds of the old one ends deleted and
// then invalid, and the store keeps the new rows, cells and columns only. Saved in between or
// not, the main context's copies go the same way.
class ReplacedListTest : public ParameterListImportTest, public ::testing::WithParamInterface<bool>
{
};

// Keeps hold of rows, a cell and a column of the first list while a second reply replaces them, as
// a screen would. The held objects are checked twice, before and after the main context saves.
TEST_P(ReplacedListTest, HeldRowsAndCellsEndInvalidAndOnlyTheNewListIsStored)
{
    {
        const bool savedBetween = GetParam();
        importSampleParameters();
        ListRecord record;
        importContactList(record, QStringLiteral("HARBOUR"));
        ASSERT_TRUE(record.flag);
        platform::Error error;
        // With the parameter true, the main context starts the second import with nothing pending;
        // with false, whatever the first import left there is still unsaved.
        if (savedBetween) {
            ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
        }
        const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
        ASSERT_TRUE(list);
        // These references keep the old objects reachable after the list has let go of them.
        const QList<Ref<ZLDIRow>> oldRows = list->rowsArray();
        ASSERT_FALSE(oldRows.isEmpty());
        const Ref<ZLDICell> oldCell = oldRows.first()->cells().first();
        const Ref<ZLDIColumn> oldColumn = list->columns().first();
        ASSERT_TRUE(oldCell && oldColumn);

        importContactList(record, QStringLiteral("CITY"));
        ASSERT_TRUE(record.flag);
        EXPECT_EQ(contact()->parameterizedDataItem(), list);
        EXPECT_EQ(firstCells(list), QStringList({"Marco Bianchi"}));
        EXPECT_EQ(list->rowsCount(), 1);
        EXPECT_EQ(list->columnsCount(), 3);
        // Before the main context saves, an old object may be marked as deleted or already be
        // invalid, and both are accepted. After the save below, only invalid will do.
        for (const Ref<ZLDIRow> &row : oldRows)
            EXPECT_TRUE(!row->isValid() || row->isDeleted());
        EXPECT_TRUE(!oldCell->isValid() || oldCell->isDeleted());
        EXPECT_TRUE(!oldColumn->isValid() || oldColumn->isDeleted());
        // Counted from the new list, to be compared with the number of cells the store holds for
        // it.
        qsizetype cells = 0;
        for (const Ref<ZLDIRow> &row : list->rowsArray()) {
            cells += row->cells().size();
            for (const Ref<ZLDICell> &cell : row->cells())
                EXPECT_EQ(cell->column()->dataItem(), list);
        }

        ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
        EXPECT_FALSE(oldRows.first()->isValid());
        EXPECT_FALSE(oldCell->isValid());
        // Reading a value from an invalid object gives an empty text, so a screen still holding
        // the cell shows nothing.
        EXPECT_EQ(oldCell->value(), QString());
        EXPECT_FALSE(oldColumn->isValid());
        auto fresh = platform::store::Context::create(platform::store::Context::ConcurrencyType::MainQueue, main()->coordinator());
        // Cells have no direct link to the list in this query, so the path goes over their row.
        const QString rowList = QStringLiteral("row.dataItem.dataItemID");
        // One row for the single contact in CITY; the two rows of HARBOUR would make it three if
        // they had stayed.
        EXPECT_EQ(fresh->countForFetchRequest(platform::store::FetchRequest(ZLDIRow::entityName())
                                                  .where(platform::store::Key(QStringLiteral("dataItem.dataItemID")) == QStringLiteral("P_PRM_CONTACT"))),
                  1);
        EXPECT_EQ(fresh->countForFetchRequest(platform::store::FetchRequest(ZLDICell::entityName())
                                                  .where(platform::store::Key(rowList) == QStringLiteral("P_PRM_CONTACT"))),
                  cells);
        // Three columns, as many as one reply brings. Six would mean that the old columns were
        // kept beside the new ones.
        EXPECT_EQ(fresh->countForFetchRequest(platform::store::FetchRequest(ZLDIColumn::entityName())
                                                  .where(platform::store::Key(QStringLiteral("dataItem.dataItemID")) == QStringLiteral("P_PRM_CONTACT"))),
                  3);
        // No cell is left without its row.
        EXPECT_EQ(fresh->countForFetchRequest(platform::store::FetchRequest(ZLDICell::entityName()).where(platform::store::Key(QStringLiteral("row")).isNull())),
                  0);
        const QList<Ref<ZLPerformance>> records = recordsNamed(QStringLiteral("Parse Report Parameterized Parameter DataItem"));
        ASSERT_FALSE(records.isEmpty());
    }
}

// Bool() runs the test with false and with true, so both paths through the optional save are
// covered.
INSTANTIATE_TEST_SUITE_P(SavedBetweenOrNot, ReplacedListTest, ::testing::Bool());

// The old rows that cannot be read are not taken for none (the list would keep them beside the
// new ones): the import fails and the main context stays as it was; once readable it succeeds.
TEST_F(ParameterListImportTest, OldRowsThatCannotBeRead_FailTheImportAndChangeNothing)
{
    importSampleParameters();
    ListRecord record;
    importContactList(record, QStringLiteral("HARBOUR"));
    ASSERT_TRUE(record.flag);
    platform::Error error;
    ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
    const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
    ASSERT_TRUE(list);
    const QStringList before = firstCells(list);
    main()->refreshObject(list.get(), true); // its rows are read again at their next use
    // Renaming the table makes reading the rows fail while their data stays intact, so the same
    // rows can be made readable again afterwards.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDIRow RENAME TO Away")), SQLITE_OK);
    importContactList(record, QStringLiteral("CITY"));
    EXPECT_FALSE(record.flag);
    // Nothing of the failed import may wait in the main context, or its next save would store half
    // a replacement.
    EXPECT_FALSE(main()->hasChanges());
    // The name has to be restored before the next check, because the refreshed list reads its rows
    // from the table again.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLDIRow")), SQLITE_OK);
    EXPECT_EQ(firstCells(list), before);

    // The same import works after the failure, so the failed attempt left nothing that blocks a
    // second one.
    importContactList(record, QStringLiteral("CITY"));
    EXPECT_TRUE(record.flag);
    EXPECT_EQ(firstCells(list), QStringList({"Marco Bianchi"}));
}

// A cell can be found in two ways, by the identifier stored in it or through its link to a column.
// Both must lead to the same cell in each row.
TEST_F(ParameterListImportTest, ListCells_FoundByTheirColumnsIdentifier)
{
    importSampleParameters();
    ListRecord record;
    importContactList(record, QStringLiteral("HARBOUR"));
    ASSERT_TRUE(record.flag);
    const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->rowsArray().isEmpty());
    for (const Ref<ZLDIRow> &row : list->rowsArray()) {
        for (const Ref<ZLDICell> &cell : row->cells()) {
            ASSERT_TRUE(cell->column());
            EXPECT_EQ(cell->columnID(), cell->column()->columnID());
        }
        // This lookup uses the text in the cell, whereas the one compared with it below follows
        // the column link.
        const Ref<ZLDICell> byID = row->DIcellForDIcolumnID(QStringLiteral("C2"));
        ASSERT_TRUE(byID) << "the lookup by column identifier finds the list's cell";
        EXPECT_EQ(byID, row->cellForColumnRelationshipID(QStringLiteral("C2")));
    }
}

TEST_F(ParameterListImportTest, ListTwins_FailuresLeaveTheMainContextAsItWas)
{
    importSampleParameters();
    const platform::store::ObjectID parameter = contact()->objectID();
    ListRecord empty;
    // An empty reply is answered with true before the call returns. Its record is therefore
    // checked directly, since wait expects an answer still to come.
    ZLCoreDataImport::saveDataItemForReportParameterizedParameter({}, parameter, empty.callback());
    EXPECT_EQ(empty.calls, 1);
    EXPECT_TRUE(empty.flag) << "a reply with nothing in it";

    // Each case stops at a different check: an identifier that is a number, an ID of a report, a
    // report parameter given to the action import, an empty object ID, and a structure for which
    // no list is created.
    struct Case
    {
        QJsonObject data;
        platform::store::ObjectID parameter;
        // Chooses between the two imports. They share their messages, so one table serves both.
        bool actionSide;
        // Text expected in the log. It ties a failure to its cause, because the completion just
        // says false.
        const char *log;
    } cases[] = {
        {json(R"({"DataItemID": 5, "Rows": []})"), parameter, false, "no data item id in response"},
        {json(R"({"DataItemID": "X"})"), sampleReport()->objectID(), false, "parameter is nil"},
        {json(R"({"DataItemID": "X"})"), parameter, true, "parameter is nil"},
        {json(R"({"DataItemID": "X"})"), {}, false, "parameter is nil"},
        {json(R"({"DataItemID": "X", "StructureType": "Dynamic Collection"})"), parameter, false, "no parameterized list"},
    };
    for (const Case &c : cases) {
        // A new capture per case, so a message logged by an earlier case cannot satisfy this one.
        platform::log::Capture capture;
        ListRecord record;
        if (c.actionSide)
            ZLCoreDataImport::saveDataItemForParameterizedParameter(c.data, c.parameter, record.callback());
        else
            ZLCoreDataImport::saveDataItemForReportParameterizedParameter(c.data, c.parameter, record.callback());
        record.wait();
        EXPECT_EQ(record.calls, 1) << c.log;
        EXPECT_FALSE(record.flag) << c.log;
        EXPECT_TRUE(capture.contains(QString::fromLatin1(c.log))) << c.log;
        // Holds from the first case to the last because none of them attaches a list; a list left
        // by one case would fail here.
        EXPECT_FALSE(contact()->parameterizedDataItem());
        EXPECT_FALSE(main()->hasChanges()) << c.log;
    }
}

// The same structure that is refused for a parameter without a list is accepted once a list is
// stored: the type and columns are taken over, the rows are not.
TEST_F(ParameterListImportTest, StoredList_TakesAnotherStructureWithoutItsRows)
{
    importSampleParameters();
    ListRecord record;
    importContactList(record, QStringLiteral("HARBOUR"));
    ASSERT_TRUE(record.flag);
    // Of the three columns sent, the one without an identifier is dropped and the two sharing C1
    // both stay, which gives 2.
    ZLCoreDataImport::saveDataItemForReportParameterizedParameter(
        json(R"({"DataItemID": "any", "StructureType": "Dynamic Collection",
                 "Columns": [{"DataItemColumnID": "C1"}, {"DataItemColumnID": "C1"}, {"DataItemColumnName": "no id"}],
                 "Rows": [{"ID": 1, "C1": "a"}]})"),
        contact()->objectID(), record.callback());
    record.wait();
    EXPECT_TRUE(record.flag);
    const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), QStringLiteral("Dynamic Collection"));
    EXPECT_EQ(list->columnsCount(), 2) << "both columns with the repeated identifier stay";
    // Zero covers both sides: the rows from HARBOUR are gone and the row in this reply was not
    // added.
    EXPECT_EQ(list->rowsCount(), 0);
}

TEST_F(ParameterListImportTest, TwoStoredCopies_CountAsNoneAndRowsWithoutColumnsStayReadable)
{
    importSampleParameters();
    // Inserted directly, because an import refills a stored list and would not create a second one
    // under the same identifier.
    for (int i = 0; i < 2; ++i)
        main()->insert<ZLReportParameterizedDataItem>()->setDataItemID(QStringLiteral("P_PRM_CONTACT"));
    // Saved before the import starts, so that its lookup in the store meets both copies.
    save();
    ListRecord record;
    // The reply has rows but no Columns, so the cells have nothing to be linked to.
    ZLCoreDataImport::saveDataItemForReportParameterizedParameter(
        json(R"({"DataItemID": "any", "Rows": [{"ID": 1, "C1": "a"}, {"ID": 2, "C1": "b"}]})"), contact()->objectID(), record.callback());
    record.wait();
    EXPECT_TRUE(record.flag);
    const Ref<ZLReportParameterizedDataItem> list = contact()->parameterizedDataItem();
    ASSERT_TRUE(list);
    EXPECT_EQ(countOf<ZLReportParameterizedDataItem>(), 3) << "a new list beside the two the lookup could not tell apart";
    EXPECT_EQ(list->columnsCount(), 0);
    ASSERT_EQ(list->rowsCount(), 2);
    for (const Ref<ZLDIRow> &row : list->rowsArray()) {
        // ID identifies the row and does not become a cell, so an object with ID and C1 yields one
        // cell.
        ASSERT_EQ(row->cellsCount(), 1);
        // The cell exists without a column, so it has to be read through its row and not through a
        // column link.
        EXPECT_FALSE(row->cells().first()->column());
    }
}

// The action side of the list import. The application is not given in the reply; the list reaches
// it through the action and its report.
TEST_F(ParameterListImportTest, ActionList_JoinsTheApplicationOfTheActionsReport)
{
    // Imports the parameters reply as well as the report, so the action's other lists are stored
    // before its contact list is requested.
    importSampleReport();
    const Ref<ZLAction> log = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(log);
    const auto parameter = ref_cast<ZLActionParameterizedParameter>(log->parameterWithID(QStringLiteral("AP_PRM_CONTACT")));
    ASSERT_TRUE(parameter);
    ListRecord record;
    ZLCoreDataImport::saveDataItemForParameterizedParameter(listReply("AP_PRM_CONTACT", "NextSite", "NPLANT"), parameter->objectID(),
                                                            record.callback());
    record.wait();
    EXPECT_EQ(record.calls, 1);
    EXPECT_TRUE(record.flag);
    // Read from the reference obtained before the import, so the held parameter must pick up the
    // new link by itself.
    const Ref<ZLActionParameterizedDataItem> list = parameter->parameterizedDataItem();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->dataItemID(), QStringLiteral("AP_PRM_CONTACT"));
    EXPECT_EQ(firstCells(list), QStringList({"Lena Vogel"}));
    ASSERT_TRUE(list->application());
    EXPECT_EQ(list->application()->appID(), QStringLiteral("OPS"));
    const QList<Ref<ZLPerformance>> records = recordsNamed(QStringLiteral("Parse Action Parameterized Parameter DataItem"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first()->eventCategory(), QStringLiteral("Action"));
    // The record carries the parameter's name and not its identifier.
    EXPECT_EQ(records.first()->elementName(), QStringLiteral("Met contact"));
}

// A search result is a list of its own, found by the identifier handed to the completion. That
// identifier comes from the reply, whereas a parameter's own list is stored under the parameter's.
TEST_F(ParameterListImportTest, Search_KeptUnderTheRepliesIdentifierWithItsProgress)
{
    importSampleParameters();
    const QJsonObject reply = listReply("P_PRM_CONTACT", "Site", "HARBOUR");
    const auto found = search(reply, contact()->objectID());
    EXPECT_EQ(found->calls, 1);
    EXPECT_TRUE(found->onMainThread);
    EXPECT_EQ(found->listID, QStringLiteral("DI_PRM_CONTACTS"));
    // Two rows share the stretch from 0.3 to 0.9: row i of n reports 0.3 + 0.6 * i / n, so 0.3 and
    // then 0.6. The fixed steps 0.9, 0.95 and 0.96 follow.
    expectProgress(found->progress.taken(), {0.0f, 0.2f, 0.3f, 0.3f, 0.6f, 0.9f, 0.95f, 0.96f});
    const Ref<ZLDataItem> list = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_CONTACTS"));
    ASSERT_TRUE(ref_cast<ZLReportParameterizedDataItem>(list));
    EXPECT_EQ(firstCells(list), QStringList({"Helga Lindqvist", "Omar Haddad"}));
    EXPECT_FALSE(contact()->parameterizedDataItem()) << "a search result is attached to nothing";
    EXPECT_FALSE(list->application());
    EXPECT_EQ(recordsNamed(QStringLiteral("Parse Search Parameterized Parameter DataItem")).size(), 1);

    // A second search refills the list of the first, because both replies carry the same
    // identifier. A list still shown from the earlier search changes with it.
    const auto again = search(listReply("P_PRM_CONTACT", "Site", "CITY"), contact()->objectID());
    EXPECT_EQ(again->listID, QStringLiteral("DI_PRM_CONTACTS"));
    EXPECT_EQ(ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_CONTACTS"))->objectID(), list->objectID());
    EXPECT_EQ(firstCells(list), QStringList({"Marco Bianchi"}));
}

// Runs replies of different sizes through the search import to pin down the progress values, then
// two targets that are not parameterized lists.
TEST_F(ParameterListImportTest, Search_ProgressPerRowAndFailures)
{
    importSampleParameters();
    const platform::store::ObjectID parameter = contact()->objectID();
    const QJsonObject row1{{QStringLiteral("ID"), 1}, {QStringLiteral("C1"), QStringLiteral("a")}};
    const QJsonObject row2{{QStringLiteral("ID"), 2}, {QStringLiteral("C1"), QStringLiteral("b")}};
    const QJsonObject row3{{QStringLiteral("ID"), 3}, {QStringLiteral("C1"), QStringLiteral("c")}};
    const QJsonObject row4{{QStringLiteral("ID"), 4}, {QStringLiteral("C1"), QStringLiteral("d")}};
    struct Case
    {
        QJsonObject data;
        // With four rows each step is 0.15, giving 0.3, 0.45, 0.6 and 0.75. Without rows, 0.3 is
        // followed directly by 0.9.
        std::vector<float> progress;
        // Null when the import is expected to find no usable identifier and to hand back an empty
        // one.
        const char *listID;
    } cases[] = {
        {rowsReply("S0", {}), {0.0f, 0.2f, 0.3f, 0.9f, 0.95f, 0.96f}, "S0"},
        {rowsReply("S4", {row1, row2, row3, row4}), {0.0f, 0.2f, 0.3f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 0.95f, 0.96f}, "S4"},
        {rowsReply("SR", {row1, row2, row1, row4}), {0.0f, 0.2f, 0.3f, 0.3f, 0.45f, 0.3f, 0.75f, 0.9f, 0.95f, 0.96f}, "SR"},
        {json(R"({"Rows": []})"), {0.0f}, nullptr},
    };
    for (const Case &c : cases) {
        const auto found = search(c.data, parameter);
        // In the SR case the third row equals the first and reports 0.3 again instead of 0.6: the
        // position used is that of the first equal row, so progress can step back.
        expectProgress(found->progress.taken(), c.progress);
        EXPECT_EQ(found->listID, c.listID ? QString::fromLatin1(c.listID) : QString());
        EXPECT_EQ(found->calls, 1);
    }
    const Ref<ZLDataItem> repeated = ZLCoreData::dataItemByID(QStringLiteral("SR"));
    ASSERT_TRUE(repeated);
    // The repeated row is stored a second time; the equality affects the progress value alone.
    EXPECT_EQ(repeated->rowsCount(), 4);

    platform::log::Capture capture;
    // With no object behind the ID the import stops before its first progress value. An ID of
    // another kind of object, tried below, gets as far as 0.0.
    const auto gone = search(rowsReply("S", {}), {});
    EXPECT_TRUE(gone->listID.isNull());
    EXPECT_TRUE(gone->progress.taken().empty());
    EXPECT_TRUE(capture.contains(QStringLiteral("parameter is nil")));
    const auto other = search(rowsReply("S", {}), sampleReport()->objectID());
    EXPECT_TRUE(other->listID.isNull()) << "only parameterized lists search";
    expectProgress(other->progress.taken(), {0.0f});
    // Both calls used the identifier S, so neither may have left a list under it.
    EXPECT_FALSE(ZLCoreData::dataItemByID(QStringLiteral("S")));
}

// --- The data an action's lists choose from ---

class ActionDataImportTest : public ParameterListImportTest
{
protected:
    // Passes a default object ID when the action is empty, and waits, so the local record has its
    // answer before it is returned.
    static CompletionRecord importActionData(const QJsonArray &data, const Ref<ZLAction> &action)
    {
        CompletionRecord record;
        ZLCoreDataImport::saveData(data, action ? action->objectID() : platform::store::ObjectID(), record.callback());
        EXPECT_TRUE(record.wait());
        return record;
    }

    // The reply to an action's data request, whose Data is an array of whole data items.
    static QJsonArray sampleActionData(const QString &actionID)
    {
        return Publisher::shared()
            .reply(3, QJsonObject{{QStringLiteral("ReportID"), kReportID}, {QStringLiteral("ActionID"), actionID}})
            .value(QLatin1String("Data"))
            .toArray();
    }
};

TEST_F(ActionDataImportTest, SampleActionData_LinkedToTheActionItsListsAndTheApplication)
{
    // The parameters reply is left out, because it would store the same lists beforehand and hide
    // whether the action's data brings them.
    importSampleReport(false);
    Ref<ZLAction> log = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->dataItemsCount(), 0) << "the lists come with the action's data";
    const QJsonArray data = sampleActionData(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_EQ(data.size(), 4) << "the three lists of its parameters and the spare parts of its table's items";
    const CompletionRecord done = importActionData(data, log);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.flag);
    EXPECT_TRUE(done.onMainThread);

    // Looked up again, so that the checks use the action as it stands after the import.
    log = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    QStringList linked;
    for (const Ref<ZLDataItem> &item : log->dataItems())
        linked << item->dataItemID();
    linked.sort();
    EXPECT_EQ(linked, QStringList({"DI_PRM_PRIORITIES", "DI_PRM_PURPOSES", "DI_PRM_SITES", "DI_PRM_SPARE_PARTS"}));
    const Ref<ZLApplication> ops = ZLCoreData::applicationWithID(QStringLiteral("OPS"));
    // Each item is linked twice, to the action and to the application, and both links are checked.
    for (const QString &id : linked)
        EXPECT_TRUE(ops->dataItemWithID(id)) << id.toStdString();
    // The import also connects a parameter to the item its definition names, so the choices are
    // reached without another lookup by identifier.
    const auto purpose = ref_cast<ZLActionSimpleListParameter>(log->parameterWithID(QStringLiteral("AP_PRM_PURPOSE")));
    ASSERT_TRUE(purpose && purpose->dataItem());
    EXPECT_EQ(purpose->dataItem()->rowsCount(), 3);
    const auto priority = ref_cast<ZLActionColorParameter>(log->parameterWithID(QStringLiteral("AP_PRM_PRIORITY")));
    ASSERT_TRUE(priority && priority->dataItem());
    const auto site = ref_cast<ZLActionDynamicCollectionParameter>(log->parameterWithID(QStringLiteral("AP_PRM_SITE")));
    ASSERT_TRUE(site && site->dataItem());
    EXPECT_EQ(site->dataItem()->dataItemID(), QStringLiteral("DI_PRM_SITES"));

    // The define parameters are not the action's own: their list is found by the copies an item
    // makes, which look in the whole store.
    const auto parts = ref_cast<ZLActionTableParameter>(log->parameterWithID(QStringLiteral("AP_PRM_PARTS")));
    ASSERT_TRUE(parts);
    for (const Ref<ZLActionParameter> &define : parts->itemDefineParameters())
        if (define->parameterID() == QLatin1String("AP_PRM_PART_KIND")) {
            // Copies the define parameter into the main context the way a new table item does; the
            // copy gets its list although the define parameter belongs to the table.
            const auto copy = ref_cast<ZLActionSimpleListParameter>(ZLCoreDataImport::duplicateActionParameter(define->dnaDict(), main()));
            ASSERT_TRUE(copy && copy->dataItem());
            EXPECT_EQ(copy->dataItem()->dataItemID(), QStringLiteral("DI_PRM_SPARE_PARTS"));
            EXPECT_EQ(copy->dataItem()->rowsCount(), 6);
        }

    const QList<Ref<ZLPerformance>> records = recordsNamed(QStringLiteral("Action Data Item Parse"));
    // One record for each of the four data items, all named after the action.
    ASSERT_EQ(records.size(), 4);
    for (const Ref<ZLPerformance> &record : records) {
        EXPECT_EQ(record->elementName(), QStringLiteral("Log visit - DataItem"));
        EXPECT_EQ(record->eventCategory(), QStringLiteral("Action"));
        EXPECT_EQ(record->eventType(), 3);
        EXPECT_FALSE(record->isOnline());
    }

    const CompletionRecord again = importActionData(data, log);
    EXPECT_TRUE(again.flag);
    // The four items are linked again by the second import, and the count stays at 4 instead of
    // growing to 8.
    EXPECT_EQ(sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->dataItemsCount(), 4) << "one link per item";
}

// Sorts entries by what becomes of them: stored and linked, stored without a link, or skipped.
TEST_F(ActionDataImportTest, OtherStructuresUnparsableEntriesAndEmptyIdentifiers)
{
    importSampleReport(false);
    const Ref<ZLAction> request = sampleAction(QStringLiteral("A_PRM_REQUEST_VISIT"));
    CompletionRecord empty;
    ZLCoreDataImport::saveData(QJsonArray(), request->objectID(), empty.callback());
    EXPECT_EQ(empty.calls, 1) << "answered before returning";
    // An empty array counts as success here, while an empty parameter list is answered with false.
    EXPECT_TRUE(empty.flag);

    // Regular is stored without being linked, the entry without an identifier is skipped, and the
    // last two are linked. An empty identifier is still an identifier, so it passes where a
    // missing one does not.
    const CompletionRecord done = importActionData(json(R"({"D": [
        {"DataItemID": "REG", "StructureType": "Regular", "Rows": []},
        {"StructureType": "Simple List"},
        {"DataItemID": "", "StructureType": "Simple List", "Rows": []},
        {"DataItemID": "DI_PRM_PURPOSES", "StructureType": "Simple List", "Rows": [{"ID": 1, "C1": "X"}]}]})").value("D").toArray(),
                                                   request);
    EXPECT_TRUE(done.flag);
    const Ref<ZLAction> after = sampleAction(QStringLiteral("A_PRM_REQUEST_VISIT"));
    QStringList linked;
    for (const Ref<ZLDataItem> &item : after->dataItems())
        linked << item->dataItemID();
    linked.sort();
    EXPECT_EQ(linked, QStringList({"", "DI_PRM_PURPOSES"}));
    EXPECT_TRUE(ZLCoreData::dataItemByID(QStringLiteral("REG"))) << "stored";
    EXPECT_FALSE(ZLCoreData::dataItemByID(QStringLiteral("REG"))->application()) << "but not attached";
    const auto site = ref_cast<ZLActionSimpleListParameter>(after->parameterWithID(QStringLiteral("AP_PRM_REQ_SITE")));
    ASSERT_TRUE(site && site->dataItem());
    // The parameter's list is set by the identifier in its definition, so the purposes item feeds
    // it whatever the parameter itself is called.
    EXPECT_EQ(site->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PURPOSES"));
    // Four entries less the one without an identifier; the unattached REG item is counted too.
    EXPECT_EQ(recordsNamed(QStringLiteral("Action Data Item Parse")).size(), 3) << "one per item read";
}

// The application is looked up after an item has been read, which is why the first item is stored
// although there is nothing to attach it to, and the import stops there.
TEST_F(ActionDataImportTest, NoCurrentApplication_KeepsTheFirstItemUnattachedAndReportsTrue)
{
    importSampleReport(false);
    // Both flags are cleared on both applications, since either a selected or a default one would
    // serve as the current application.
    for (const QString &id : {QStringLiteral("SALES"), QStringLiteral("OPS")}) {
        const Ref<ZLApplication> app = ZLCoreData::applicationWithID(id);
        app->setIsDefault(false);
        app->setIsSelected(false);
    }
    // The change has to be saved, because the import looks for the application outside the main
    // context's unsaved state.
    save();
    platform::log::Capture capture;
    const CompletionRecord done = importActionData(json(R"({"D": [
        {"DataItemID": "FIRST", "StructureType": "Simple List", "Rows": []},
        {"DataItemID": "SECOND", "StructureType": "Simple List", "Rows": []}]})").value("D").toArray(),
                                                   sampleAction(QStringLiteral("A_PRM_LOG_VISIT")));
    // True reports the save of what was read, so it does not show that the items were linked; the
    // log line and the counts below do.
    EXPECT_TRUE(done.flag);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error ,Action Or App Is NULL")));
    ASSERT_TRUE(ZLCoreData::dataItemByID(QStringLiteral("FIRST")));
    EXPECT_FALSE(ZLCoreData::dataItemByID(QStringLiteral("FIRST"))->application());
    EXPECT_FALSE(ZLCoreData::dataItemByID(QStringLiteral("SECOND"))) << "the entries after it are not read";
    EXPECT_EQ(sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->dataItemsCount(), 0);
}

} // namespace
} // namespace importtest
