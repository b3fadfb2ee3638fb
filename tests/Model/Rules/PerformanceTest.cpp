/*
 * Tests how performance events are recorded, read back, grouped, exported as JSON and deleted,
 * against a store that the base fixture sets up. Events enter in three ways: as objects inserted
 * straight into the main context, through ZLCoreData::createPerformance, or through
 * ZLPerformanceBatch, which holds records back and saves them together. The last two finish on
 * other queues, so those tests turn the main queue until the record count or a completion handler
 * shows that the save has arrived. The execution ID comes from the "execid" user default, which
 * tests set before recording when they check it.
 */
#include "RulesTestSupport.h"
#include "tests/support/StoreFile.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>


#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using platform::store::Ref;
using rules::StoreTest;

// Identifier that the JSON export writes where a record has none. The export also uses it for an
// execution ID of "-", while a request ID of "-" goes out unchanged.
const QString zeroID = QStringLiteral("00000000-0000-0000-0000-000000000000");

// Builds dates in UTC so that the epoch values and time offsets expected below do not depend on
// the time zone of the machine running the tests.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

class PerformanceTest : public StoreTest
{
protected:
    // Inserts a bare record into the main context without saving it. A null executionID makes a
    // record that belongs to no execution. Tests that need the record in the store call save()
    // themselves, and those that test pending changes leave that call out.
    Ref<ZLPerformance> record(const QString &executionID, const QDateTime &start)
    {
        Ref<ZLPerformance> r = main()->insert<ZLPerformance>();
        r->setExecutionID(executionID);
        r->setEventStartDate(start);
        r->setEventName(QStringLiteral("event"));
        return r;
    }

    // Records one event and waits until it has reached the main context.
    Ref<ZLPerformance> recorded(const QDateTime &start, const QString &name, int type, bool isOnline, float size,
                                const QVariantMap &info, bool isReport = false, const QString &elementID = {})
    {
        // Taken before the event is created, because creation completes later and the wait below
        // needs a starting point. The wait ends on exactly one more record, so nothing else may be
        // recorded meanwhile.
        const quint64 before = ZLCoreData::performanceCount();
        ZLCoreData::createPerformance(start, name, type, QStringLiteral("element"), elementID, isReport, size, isOnline,
                                      QStringLiteral("api/method"), QStringLiteral("Report"), info);
        // An EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. If the record does not arrive, callers stop at
        // their own ASSERT_TRUE on the result.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return ZLCoreData::performanceCount() == before + 1; }));
        // The array runs from the newest start date to the oldest, so the first element is the new
        // record only if its start is later than that of the records already stored. A test that
        // records several events has to move the start forward each time.
        const QList<Ref<ZLPerformance>> all = ZLCoreData::performanceItemsArray();
        return all.isEmpty() ? Ref<ZLPerformance>() : all.first();
    }

    static QStringList executionsOf(const QList<Ref<ZLPerformance>> &records)
    {
        QStringList ids;
        for (const Ref<ZLPerformance> &r : records)
            ids.append(r->executionID().isNull() ? QStringLiteral("<none>") : r->executionID());
        return ids;
    }
};

// Pins the exact bytes of the export, including the text forms of the enumerated values: type 2
// becomes "Request" and quality 2 becomes "Medium". The line count and the network are left unset
// and must appear as empty strings, not disappear from the object.
TEST_F(PerformanceTest, JsonDescription_OneRecord_EncodesEveryKeyByteForByte)
{
    Ref<ZLPerformance> r = main()->insert<ZLPerformance>();
    r->setExecutionID(QStringLiteral("-"));
    r->setRequestID(QStringLiteral("-"));
    r->setElementName(QStringLiteral("Sales"));
    // The 600 milliseconds check rounding to a whole second. Noon on this day is 1488715200 s, and
    // the expected text holds 1488715201000 ms, so the fraction is rounded up and not cut off. The
    // winter date gives the offset +0100.
    r->setEventStartDate(utc(2017, 3, 5, 12, 0, 0, 600));
    r->setEventName(QStringLiteral("Report -> (Data)"));
    r->setEventType(2);
    r->setEventCategory(QStringLiteral("Report"));
    r->setMethodName(QStringLiteral("api/report"));
    r->setEventTime(0.42);
    r->setColumns(QStringLiteral("4"));
    r->setCells(QStringLiteral("40"));
    r->setElementSize(12.5f);
    // 0.1f widened to double is about 0.10000000149. The expected "TransferRate":0.1 therefore
    // requires the export to shorten the float before it becomes a JSON number.
    r->setTransferRate(0.1f);
    r->setIsOnline(true);
    r->setQuality(2);

    const QVariantMap json = r->jsonDescription();
    EXPECT_EQ(json.size(), 18);
    // QJsonObject keeps its keys sorted, which makes the compact output stable enough to compare
    // as one string, whatever order the map was filled in.
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(json)).toJson(QJsonDocument::Compact);
    EXPECT_EQ(bytes.toStdString(),
              R"j({"Cells":"40","Columns":"4","Duration":0.42,"ElementID":"00000000-0000-0000-0000-000000000000",)j"
              R"j("ElementName":"Sales","EventCategory":"Report","EventDate":"/Date(1488715201000+0100)/",)j"
              R"j("EventName":"Report -> (Data)","EventType":"Request",)j"
              R"j("ExecutionID":"00000000-0000-0000-0000-000000000000","IsOnline":true,"Network":"",)j"
              R"j("Quality":"Medium","ResponseRequestSize":12.5,"Rows":"","ServerMethodName":"api/report",)j"
              R"j("SessionID":"-","TransferRate":0.1})j");
}

// Covers the fallbacks that the full record does not reach. An unset request ID becomes the zero
// identifier, and both an event type without a name (7) and an unset quality become empty text.
// The July date moves the offset from +0100 to +0200, while the milliseconds stay those of the UTC
// instant.
TEST_F(PerformanceTest, JsonDescription_MissingRequestIDAndSummerDate_UseZeroIdentifierAndSummerOffset)
{
    Ref<ZLPerformance> r = record(QStringLiteral("exec-1"), utc(2017, 7, 1, 10, 0, 0));
    r->setEventType(7);
    const QVariantMap json = r->jsonDescription();
    EXPECT_EQ(json.value("SessionID").toString(), zeroID);
    EXPECT_EQ(json.value("ExecutionID").toString(), QStringLiteral("exec-1"));
    EXPECT_EQ(json.value("EventDate").toString(), QStringLiteral("/Date(1498903200000+0200)/"));
    EXPECT_EQ(json.value("EventType").toString(), QString());
    EXPECT_EQ(json.value("Quality").toString(), QString());
}

// JSON has no notation for infinity or NaN, so the export has to replace them with a number. Both
// kinds are stored here, one in the float field and one in the double field, because each takes
// its own path into the map.
TEST_F(PerformanceTest, JsonDescription_NonFiniteStoredRate_IsWrittenAsZero)
{
    Ref<ZLPerformance> r = record(QStringLiteral("e"), utc(2017, 1, 1, 0, 0, 0));
    r->setTransferRate(std::numeric_limits<float>::infinity());
    r->setEventTime(std::numeric_limits<double>::quiet_NaN());
    const QVariantMap json = r->jsonDescription();
    EXPECT_EQ(json.value("TransferRate").toDouble(), 0.0);
    EXPECT_EQ(json.value("Duration").toDouble(), 0.0);
    EXPECT_FALSE(QJsonDocument(QJsonObject::fromVariantMap(json)).toJson().contains("inf"));
}

TEST(PerformanceQuality, QualityForSize_FollowsTheFirstRuleThatHolds)
{
    // Each row is a size, a rate and the expected quality, where nullopt means that no rule holds.
    // The comparisons are strict at the gaps: at size 20 a rate above 5 gives 2 and one below 5
    // gives 1, but exactly 5 gives nothing. Size 75 has no quality even at rate 100, so the size
    // ranges leave a gap too. NaN fails every comparison and also ends in nullopt.
    struct Case
    {
        float size;
        float rate;
        std::optional<int> quality;
    } cases[] = {
        {5, 0.6f, 3},  {5, 0.5f, 2},   {5, 0.3f, 2},  {5, 0.1f, 1},  {5, 0.2f, 2}, // 0.2f widened is above 0.2
        {20, 16, 3},   {20, 15, 2},    {20, 6, 2},    {20, 4, 1},    {20, 5, std::nullopt},
        {100, 21, 3},  {100, 20, 2},   {100, 11, 2},  {100, 9, 1},   {100, 10, std::nullopt},
        {75, 100, std::nullopt},       {5, std::numeric_limits<float>::quiet_NaN(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLPerformance::qualityForSize(c.size, c.rate), c.quality) << "size " << c.size << " rate " << c.rate;
}

// An offline event takes its time from "Duration" and its cell count from lines times columns: 12
// * 3 = 36. Being offline gives it the network "Local", and its rate and quality stay 0. The
// request ID must be empty yet not null, and this takes a check of its own because QString
// equality does not see the difference.
TEST_F(PerformanceTest, CreatePerformance_ParseWithDurationLinesAndColumns_StoresCountsAndLocalNetwork)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("exec-7"));
    const Ref<ZLPerformance> r = recorded(QDateTime::currentDateTime(), QStringLiteral("Parse"), 3, false, 0,
                                          {{"Duration", 0.42}, {"Lines", 12}, {"Columns", 3}});
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->eventTime(), 0.42);
    EXPECT_EQ(r->lines(), QStringLiteral("12"));
    EXPECT_EQ(r->columns(), QStringLiteral("3"));
    EXPECT_EQ(r->cells(), QStringLiteral("36"));
    EXPECT_EQ(r->network(), QStringLiteral("Local"));
    EXPECT_EQ(r->transferRate(), 0.0f);
    EXPECT_EQ(r->storedQuality(), 0);
    EXPECT_EQ(r->executionID(), QStringLiteral("exec-7"));
    EXPECT_EQ(r->requestID(), QString(QLatin1String("")));
    EXPECT_FALSE(r->requestID().isNull());
}

// With "Lines" but no "Columns" the number is taken as a parameter count and stored with the word
// attached. Columns and cells stay null, not "0", so a reader can tell that no table was parsed.
TEST_F(PerformanceTest, CreatePerformance_OnlyLines_WritesParameterCount)
{
    const Ref<ZLPerformance> r =
        recorded(QDateTime::currentDateTime(), QStringLiteral("Action Form"), 1, false, 0, {{"Lines", 4}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lines(), QStringLiteral("4 Parameters"));
    EXPECT_TRUE(r->columns().isNull());
    EXPECT_TRUE(r->cells().isNull());
}

// A status may come as a number or as numeric text, and both forms must select the same suffix. A
// code without a suffix (51063) and text that is not a number leave the name as it was passed.
TEST_F(PerformanceTest, CreatePerformance_Status_AddsTheSuffixOfKnownCodesOnly)
{
    const struct
    {
        QVariant status;
        QString name;
    } cases[] = {{51062, "Report -> (Data)"},
                 {QStringLiteral("51062"), "Report -> (Data)"},
                 {51063, "Report"},
                 {QStringLiteral("51078"), "Report -> (Parameters + Data)"},
                 {QStringLiteral("abc"), "Report"}};
    // Each record starts later than the last, so the newest one is the one just made even when
    // the clock has not moved between two of them.
    QDateTime start = QDateTime::currentDateTime();
    for (const auto &c : cases) {
        start = start.addSecs(1);
        const Ref<ZLPerformance> r = recorded(start, QStringLiteral("Report"), 2, true, 4,
                                              {{"Status", c.status}, {"Duration", 2.0}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->eventName(), c.name) << c.status.toString().toStdString();
    }
}

// Dividing 4 by a duration of 0 gives infinity, which must not reach the store, so the rate is
// stored as 0. Quality cannot be derived from that stored 0: a rate of 0 would rank lowest for so
// small a size, yet 3 is expected. The network stays null because only the offline tests here
// expect "Local".
TEST_F(PerformanceTest, CreatePerformance_OnlineWithZeroDuration_StoresAFiniteRate)
{
    const Ref<ZLPerformance> r =
        recorded(QDateTime::currentDateTime(), QStringLiteral("Report"), 2, true, 4, {{"Duration", 0}});
    ASSERT_TRUE(r);
    EXPECT_TRUE(std::isfinite(r->transferRate()));
    EXPECT_EQ(r->transferRate(), 0.0f);
    EXPECT_TRUE(r->network().isNull());
    EXPECT_EQ(r->storedQuality(), 3); // an instant reply is a good one
}

// The rate is size over duration, 50 / 5.0 = 10. At size 50 that rate falls between the limits 5
// and 15, which gives the medium quality 2.
TEST_F(PerformanceTest, CreatePerformance_OnlineEvent_ComputesRateAndQuality)
{
    const Ref<ZLPerformance> r =
        recorded(QDateTime::currentDateTime(), QStringLiteral("Report"), 2, true, 50, {{"Duration", 5.0}});
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->transferRate(), 10.0f);
    EXPECT_EQ(r->storedQuality(), 2);
}

// For a report build the counts come from the report's tabs, not from the info map. "Lines" 99 and
// "Columns" 2 are passed to show that they are ignored. The report is found through its ID "R1",
// given as the element ID, and each tab adds one entry to the comma-separated lists in the order
// of its ordinal.
TEST_F(PerformanceTest, CreatePerformance_ReportBuild_ListsGridCountsPerTab)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLDataItem> dataItem = main()->insert<ZLDataItem>();
    dataItem->setDataItemID(QStringLiteral("D1"));
    for (int c = 0; c < 4; ++c)
        main()->insert<ZLDIColumn>()->setDataItem(dataItem);
    for (int r = 0; r < 10; ++r)
        main()->insert<ZLDIRow>()->setDataItem(dataItem);
    for (int i = 0; i < 3; ++i) {
        Ref<ZLTab> tab = main()->insert<ZLTab>();
        tab->setOrdinal(i);
        tab->setReport(report);
        // Only the middle tab shows a grid, over 4 columns and 10 rows, so it contributes 10, 4
        // and 40. The plain templates on either side contribute 0 and keep their places, so that a
        // position in the list still identifies the tab.
        if (i == 1) {
            Ref<ZLGrid> grid = main()->insert<ZLGrid>();
            grid->setDataItemID(QStringLiteral("D1"));
            grid->setDataItem(dataItem);
            tab->setTemplate_(grid);
        } else {
            tab->setTemplate_(main()->insert<ZLTemplate>());
        }
    }
    save();
    const Ref<ZLPerformance> r = recorded(QDateTime::currentDateTime(), QStringLiteral("Report Build"), 1, false, 0,
                                          {{"Lines", 99}, {"Columns", 2}}, true, QStringLiteral("R1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lines(), QStringLiteral("0,10,0"));
    EXPECT_EQ(r->columns(), QStringLiteral("0,4,0"));
    EXPECT_EQ(r->cells(), QStringLiteral("0,40,0"));
}

// Executions are ordered by their earliest record. Here A starts on day 1, the records without an
// ID on day 2, B on day 3 and C on day 4, although A also has the latest record of all on day 6.
// The records without an ID count as one execution, which makes four.
TEST_F(PerformanceTest, ExecutionIDs_NilAmongRecords_FormsOneGroupOrderedByAge)
{
    record(QStringLiteral("B"), utc(2020, 1, 3, 0, 0, 0));
    record(QStringLiteral("A"), utc(2020, 1, 1, 0, 0, 0));
    record(QString(), utc(2020, 1, 2, 0, 0, 0));
    record(QString(), utc(2020, 1, 5, 0, 0, 0));
    record(QStringLiteral("C"), utc(2020, 1, 4, 0, 0, 0));
    record(QStringLiteral("A"), utc(2020, 1, 6, 0, 0, 0));
    save();

    EXPECT_EQ(ZLCoreData::performanceExecIdsCount(), 4u);
    // The second argument limits the number of executions, and 0 means no limit. The execution
    // without an ID is returned as an empty map, so callers have to test for the key and not for
    // an empty value.
    const QVariantList oldest = ZLCoreData::performanceExecutionIDsArrayIsAsc(true, 2);
    ASSERT_EQ(oldest.size(), 2);
    EXPECT_EQ(oldest.at(0).toMap(), (QVariantMap{{"executionID", "A"}}));
    EXPECT_TRUE(oldest.at(1).toMap().isEmpty());
    EXPECT_EQ(ZLCoreData::performanceExecutionIDsArrayIsAsc(false, 0).size(), 4);
    EXPECT_EQ(ZLCoreData::performanceExecutionIDsArrayIsAsc(false, 1).value(0).toMap(),
              (QVariantMap{{"executionID", "C"}}));

    // The limit of 2 counts executions, not records: A and the nil group hold two records each, so
    // four rows come back. They are ordered by date across both groups, not group by group, which
    // gives days 1, 2, 5 and 6.
    const QVariantList rows = ZLCoreData::performanceArrayJsonByExecIDBatch(2);
    QStringList dates, executions;
    for (const QVariant &row : rows) {
        executions.append(row.toMap().value("ExecutionID").toString());
        dates.append(row.toMap().value("EventDate").toString());
    }
    EXPECT_EQ(executions, (QStringList{"A", zeroID, zeroID, "A"}));
    // Comparing the date strings as text is valid because all of them have the same number of
    // digits and the same winter offset.
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));

    // Groups run from the execution that began last to the one that began first, so C leads and A
    // closes the list.
    const QList<QList<Ref<ZLPerformance>>> groups = ZLCoreData::performanceItemsGroupedArray();
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(executionsOf(groups.at(0)), (QStringList{"C"}));
    EXPECT_EQ(executionsOf(groups.at(3)), (QStringList{"A", "A"}));
    EXPECT_EQ(executionsOf(ZLCoreData::performanceItemsArrayWithExecID(QString())), (QStringList{"<none>", "<none>"}));
}

// The grouping as it was first written, one fetch per execution: the reference the one-fetch
// grouping must match record for record.
QList<QList<Ref<ZLPerformance>>> groupedOneFetchPerExecution()
{
    QList<QList<Ref<ZLPerformance>>> groups;
    // The limit of 0 takes in all executions, and descending order matches the order that the
    // grouped array promises.
    for (const QVariant &entry : ZLCoreData::performanceExecutionIDsArrayIsAsc(false, 0)) {
        const QVariantMap map = entry.toMap();
        groups.append(ZLCoreData::performanceItemsArrayWithExecID(
            map.contains("executionID") ? map.value("executionID").toString() : QString()));
    }
    return groups;
}

// Runs the same comparison on a fully saved log and on one with pending changes. Pending inserts,
// edits and deletions live only in the context, so a grouping that read the store alone would pass
// the first case and fail the second.
TEST_F(PerformanceTest, PerformanceItemsGroupedArray_SeededLog_MatchesOneFetchPerExecution)
{
    struct Case
    {
        const char *name;
        bool unsavedChanges;
    };
    const Case cases[] = {{"saved log", false}, {"with unsaved inserts, edits and deletions", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A false result means that the log was emptied. The second case needs this because the
        // records of the first are still in the store.
        ASSERT_FALSE(ZLCoreData::deleteAllPerformanceLog());
        const QDateTime same = utc(2020, 1, 2, 0, 0, 0);
        // Executions interleaved in time, nil and empty identifiers among them, several starts
        // on one date (within an execution and across executions) and records without a date.
        record(QStringLiteral("A"), utc(2020, 1, 1, 0, 0, 0));
        record(QString(), same);
        record(QStringLiteral("B"), same);
        record(QStringLiteral("A"), same);
        record(QStringLiteral("B"), same);
        record(QString(), utc(2020, 1, 1, 12, 0, 0));
        record(QStringLiteral("C"), QDateTime());
        record(QStringLiteral("A"), QDateTime());
        record(QStringLiteral("D"), utc(2020, 1, 4, 0, 0, 0));
        record(QString(), utc(2020, 1, 5, 0, 0, 0));
        record(QStringLiteral("B"), utc(2019, 12, 31, 0, 0, 0));
        record(QStringLiteral(""), utc(2020, 1, 1, 6, 0, 0));
        // These two are kept so that the second case can change them after the save. Execution D
        // has two other records and survives the move, while E has only this one and must vanish
        // as a group when it is deleted.
        Ref<ZLPerformance> moved = record(QStringLiteral("D"), utc(2020, 1, 3, 0, 0, 0));
        Ref<ZLPerformance> gone = record(QStringLiteral("E"), utc(2020, 1, 6, 0, 0, 0));
        record(QStringLiteral("D"), same);
        save();
        if (c.unsavedChanges) {
            record(QStringLiteral("F"), same);
            record(QString(), utc(2019, 1, 1, 0, 0, 0));
            record(QStringLiteral("A"), utc(2020, 1, 7, 0, 0, 0));
            // Moves a saved record into the nil group without saving, so its old and new execution
            // both differ from what the store holds. Together with the three inserts and the
            // deletion this turns 15 saved records into 17.
            moved->setExecutionID(QString());
            main()->deleteObject(gone.get());
            ASSERT_TRUE(main()->hasChanges());
        }

        const QList<QList<Ref<ZLPerformance>>> expected = groupedOneFetchPerExecution();
        const QList<QList<Ref<ZLPerformance>>> grouped = ZLCoreData::performanceItemsGroupedArray();
        ASSERT_EQ(grouped.size(), expected.size());
        for (qsizetype g = 0; g < expected.size(); ++g) {
            SCOPED_TRACE(testing::Message() << "group " << g);
            ASSERT_EQ(grouped.at(g).size(), expected.at(g).size());
            // Pointers are compared, not field values, so both ways must return the very same
            // objects in the same order. That includes records sharing one date and records
            // without a date, where the order of a sort is easiest to upset.
            for (qsizetype r = 0; r < expected.at(g).size(); ++r)
                EXPECT_EQ(grouped.at(g).at(r).get(), expected.at(g).at(r).get()) << "record " << r;
        }
        // Guards against an error common to both ways. An execution missing from the ID list would
        // be absent from the expected and the actual groups alike, and only the comparison with
        // the whole log would show it.
        qsizetype total = 0;
        for (const QList<Ref<ZLPerformance>> &group : grouped)
            total += group.size();
        EXPECT_EQ(total, ZLCoreData::performanceItemsArray().size());
        save();
    }
}

// Building the JSON batch also fixes which records the following delete removes. Had the delete
// looked up the two oldest executions afresh, it would have taken "Late" and A, including A's new
// record from day 4. Instead just the sent A and nil records go, and a later record of the same
// execution stays.
TEST_F(PerformanceTest, DeleteLastIDsBatch_AfterUpload_DeletesExactlyTheRecordsSent)
{
    record(QStringLiteral("A"), utc(2020, 1, 1, 0, 0, 0));
    record(QString(), utc(2020, 1, 2, 0, 0, 0));
    record(QStringLiteral("B"), utc(2020, 1, 3, 0, 0, 0));
    save();
    ASSERT_EQ(ZLCoreData::performanceArrayJsonByExecIDBatch(2).size(), 2);

    // Written while the upload was on its way: an older start date makes it one of the oldest.
    record(QStringLiteral("Late"), utc(2019, 12, 31, 0, 0, 0));
    record(QStringLiteral("A"), utc(2020, 1, 4, 0, 0, 0));
    save();

    int calls = 0;
    bool outcome = false;
    ZLCoreData::deleteLastIDsBatch(2, [&](bool ok) {
        ++calls;
        outcome = ok;
    });
    // The handler has already run when the call returns, so no turn of the main queue is needed
    // before checking the result.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    QStringList left = executionsOf(ZLCoreData::performanceItemsArray());
    left.sort();
    EXPECT_EQ(left, (QStringList{"A", "B", "Late"}));
}

// With no batch built beforehand there is no list of sent records to follow, so the delete falls
// back to the two executions that began first, A and the one without an ID.
TEST_F(PerformanceTest, DeleteLastIDsBatch_WithoutUpload_DeletesTheOldestExecutions)
{
    record(QStringLiteral("A"), utc(2020, 1, 1, 0, 0, 0));
    record(QString(), utc(2020, 1, 2, 0, 0, 0));
    record(QStringLiteral("B"), utc(2020, 1, 3, 0, 0, 0));
    save();
    bool outcome = false;
    ZLCoreData::deleteLastIDsBatch(2, [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(outcome);
    EXPECT_EQ(executionsOf(ZLCoreData::performanceItemsArray()), (QStringList{"B"}));
}

TEST_F(PerformanceTest, DeleteAllPerformanceLog_RemovesEveryRecord)
{
    record(QStringLiteral("A"), utc(2020, 1, 1, 0, 0, 0));
    record(QStringLiteral("B"), utc(2020, 1, 3, 0, 0, 0));
    save();
    EXPECT_EQ(ZLCoreData::performanceCount(), 2u);
    ASSERT_FALSE(ZLCoreData::deleteAllPerformanceLog());
    EXPECT_EQ(ZLCoreData::performanceCount(), 0u);
    EXPECT_EQ(ZLCoreData::performanceExecIdsCount(), 0u);
}

// Checks the table built for display: one row per record of the user, newest first, with values
// turned into text. The older record leaves size and quality unset, and these must show as "-"
// instead of a zero.
TEST_F(PerformanceTest, PerformanceDataItem_ListsTheUsersRecordsNewestFirst)
{
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName(QStringLiteral("ann"));
    // Noon UTC keeps the calendar date the same under nearly any shift to a local time zone, so
    // the date text expected below does not hinge on the machine's zone.
    Ref<ZLPerformance> old = record(QStringLiteral("A"), utc(2020, 1, 1, 12, 0, 0));
    old->setEventType(3);
    old->setEventTime(1.234);
    old->setUser(user);
    Ref<ZLPerformance> recent = record(QStringLiteral("A"), utc(2020, 2, 1, 12, 0, 0));
    recent->setEventType(2);
    recent->setElementSize(12.345f);
    recent->setTransferRate(2.5f);
    recent->setQuality(3);
    recent->setIsOnline(true);
    recent->setUser(user);
    save();

    const Ref<ZLDataItem> table = ZLCoreData::performanceDataItem();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dataItemID(), QStringLiteral("TempID"));
    // The relations are sorted explicitly before positions are used, and the row IDs carry the
    // newest-first order.
    QList<Ref<ZLDIColumn>> columns = platform::store::sortedBy(table->columns(), &ZLDIColumn::columnID);
    ASSERT_EQ(columns.size(), 14);
    QList<Ref<ZLDIRow>> rows = platform::store::sortedBy(table->rows(), &ZLDIRow::rowID);
    ASSERT_EQ(rows.size(), 2);
    // Returns a marker instead of an empty string when a row has no cell for the column, so that a
    // missing cell shows up in the failure message as something other than an empty value.
    auto cellText = [&](const Ref<ZLDIRow> &row, const QString &columnID) {
        for (const Ref<ZLDICell> &cell : row->cells())
            if (cell->columnID() == columnID)
                return cell->value();
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(cellText(rows.at(0), "C00"), QStringLiteral("Feb-01-2020"));
    EXPECT_EQ(cellText(rows.at(0), "C02"), QStringLiteral("Request"));
    EXPECT_EQ(cellText(rows.at(0), "C09"), QStringLiteral("12.35 kb"));
    EXPECT_EQ(cellText(rows.at(0), "C010"), QStringLiteral("2.50 kb/s"));
    EXPECT_EQ(cellText(rows.at(0), "C011"), QStringLiteral("Good"));
    EXPECT_EQ(cellText(rows.at(0), "C012"), QStringLiteral("YES"));
    EXPECT_EQ(cellText(rows.at(1), "C02"), QStringLiteral("Parse Data"));
    EXPECT_EQ(cellText(rows.at(1), "C05"), QStringLiteral("1.23 sec"));
    EXPECT_EQ(cellText(rows.at(1), "C09"), QStringLiteral("-"));
    EXPECT_EQ(cellText(rows.at(1), "C011"), QStringLiteral("-"));
    // The widest value is the longest text among the column's cells: "Parse Data" wins over
    // "Request" although it belongs to the older, second row.
    for (const Ref<ZLDIColumn> &column : columns) {
        if (column->columnID() == QLatin1String("C02")) {
            EXPECT_EQ(column->columnWidestValue(), QStringLiteral("Parse Data"));
        }
    }
}


// --- Records written in batches ---

class PerformanceBatchTest : public PerformanceTest
{
protected:
    // Hands one online event to the batch. No "Duration" is given, so the time has to be measured
    // from start to the moment of the call, and the status 51062 makes the stored name end in " ->
    // (Data)".
    static void recordInBatch(const QString &elementID, const QDateTime &start = QDateTime::currentDateTime())
    {
        ZLPerformanceBatch::createPerformance(start, QStringLiteral("Report Request"), 2, QString(), elementID, false,
                                             2.0f, true, QStringLiteral("Report"), QStringLiteral("Report"),
                                             {{QStringLiteral("Status"), 51062}});
    }

    // Lets the background queue run what it has been given, without a turn of the main queue
    // (where the batch's timer would fire).
    static void drainBackground() { ZLCoreData::backgroundContext()->performAndWait([] {}); }

    // Sorted as text, so that callers can compare which records were stored without depending on
    // their start dates.
    static QStringList storedElementIDs()
    {
        QStringList ids;
        for (const Ref<ZLPerformance> &r : ZLCoreData::performanceItemsArray())
            ids.append(r->elementID());
        ids.sort();
        return ids;
    }
};

// Time and execution ID belong to the moment of recording, not to that of the later save. The test
// sets a different "execid" while the records still wait, and lets the save happen only
// afterwards.
TEST_F(PerformanceBatchTest, RecordsWait_ThenOneSaveWritesThemTimedAndIdentifiedWhenRecorded)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("exec-batch"));
    // Starting two seconds back gives a measured time of about 2 s. The instants taken just before
    // and after the call bracket it, so the check needs no fixed tolerance. With a size of 2 the
    // rate comes out near 1.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime before = QDateTime::currentDateTime();
    recordInBatch(QStringLiteral("r1"), start);
    const QDateTime after = QDateTime::currentDateTime();
    recordInBatch(QStringLiteral("r2"));
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("exec-later"));
    drainBackground();
    EXPECT_EQ(ZLCoreData::performanceCount(), 0u) << "nothing is written per record";

    // This is the first turn of the main queue since the records were made, so only now can the
    // batch's timer fire and start the save.
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return ZLCoreData::performanceCount() == 2; }));
    EXPECT_EQ(storedElementIDs(), (QStringList{"r1", "r2"}));
    const QList<Ref<ZLPerformance>> records = ZLCoreData::performanceItemsArray();
    const Ref<ZLPerformance> older = records.last();
    EXPECT_EQ(older->elementID(), QStringLiteral("r1"));
    EXPECT_EQ(older->executionID(), QStringLiteral("exec-batch"));
    EXPECT_EQ(older->eventName(), QStringLiteral("Report Request -> (Data)"));
    // Timed when recorded: the wait for the batch's save is not in it.
    EXPECT_GE(older->eventTime(), double(start.msecsTo(before)) / 1000.0);
    EXPECT_LE(older->eventTime(), double(start.msecsTo(after)) / 1000.0);
    EXPECT_FLOAT_EQ(older->transferRate(), float(older->elementSize() / older->eventTime()));
}

// One record short of a full batch nothing may be written, even after the background queue has run
// dry. The next record must start the save by itself. The main queue is not turned between the two
// checks, which rules out the timer as the cause.
TEST_F(PerformanceBatchTest, RecordThatFillsTheBatch_SavesTheBatchAtOnce)
{
    constexpr int kFull = ZLPerformanceBatch::kRecordsPerSave;
    for (int i = 0; i < kFull - 1; ++i)
        recordInBatch(QStringLiteral("r%1").arg(i));
    drainBackground();
    EXPECT_EQ(ZLCoreData::performanceCount(), 0u);
    recordInBatch(QStringLiteral("r%1").arg(kFull - 1));
    drainBackground();
    EXPECT_EQ(ZLCoreData::performanceCount(), quint64(kFull));
    // The save ends on the main queue, once the main context has the records.
    platform::dispatch::runMainFor(50);
}

// Covers both ways of answering. With nothing waiting, the handler runs before the call returns.
// With records waiting, it runs later on the main queue, once they can be counted there, which is
// why the count is read inside the handler and not after the wait.
TEST_F(PerformanceBatchTest, SavePendingPerformance_WritesTheWaitingRecordsAndCompletesOnce)
{
    int calls = 0;
    bool outcome = false;
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        ++calls;
        outcome = ok;
    });
    EXPECT_EQ(calls, 1) << "nothing waits: answered at once";
    EXPECT_TRUE(outcome);

    recordInBatch(QStringLiteral("r1"));
    recordInBatch(QStringLiteral("r2"));
    calls = 0;
    quint64 countAtCompletion = 0;
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        ++calls;
        outcome = ok;
        countAtCompletion = ZLCoreData::performanceCount();
    });
    EXPECT_EQ(calls, 0) << "the save runs on the background queue";
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }));
    // Keeps the main queue turning long enough for a timer left over from the recording to fire,
    // so that a second write or a second answer would show in the checks below.
    platform::dispatch::runMainFor(300);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    EXPECT_EQ(countAtCompletion, 2u);
    EXPECT_EQ(ZLCoreData::performanceCount(), 2u) << "the batch's timer finds nothing left to write";
}

// A batch writes its rows without objects: each must read back as the record written as an
// object reads, and belong to the user as that one does.
TEST_F(PerformanceBatchTest, BatchRows_ReadBackAsRecordsWrittenAsObjects_AndBelongToTheUser)
{
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName(QStringLiteral("ann"));
    // The user has to be in the store first, because the background context fetches its own copy
    // from there below.
    save();
    const Ref<ZLUser> mainUser = user;
    const QDateTime start = utc(2021, 3, 5, 14, 7, 0, 250);
    struct Case
    {
        const char *name;
        bool online;
        bool isReport;
        float size;
        QVariantMap info;
    };
    const Case cases[] = {
        {"online", true, false, 24.5f, {}},
        {"online with status", true, false, 2.0f, {{"Status", 51062}, {"Duration", 0.5}}},
        {"online timed at zero", true, false, 3.0f, {{"Duration", 0}}},
        {"local parse", false, false, 0, {{"Duration", 0.42}, {"Lines", 12}, {"Columns", 3}}},
        {"local parameters", false, false, 0, {{"Lines", 4}}},
        {"local build of a missing report", false, true, 0, {}},
        {"status as text", true, false, 1.0f, {{"Status", "401"}}},
    };
    // Each event starts at the same instant and ends 1500 ms later, so cases without a "Duration"
    // still have a fixed time. The case name serves as the element ID, by which the records are
    // found again.
    std::vector<ZLPerformanceBatch::Event> events;
    for (const Case &c : cases)
        events.push_back({start, start.addMSecs(1500), QStringLiteral("Request"), 2, QStringLiteral("element"),
                          QString::fromLatin1(c.name), c.isReport, c.size, c.online, QStringLiteral("api/method"),
                          QStringLiteral("Report"), c.info, QStringLiteral("exec-1")});

    // Both through the background context over the store file: `write` as objects, `writeAll`
    // as rows.
    ZLCoreData::backgroundContext()->performAndWait([&] {
        const QList<Ref<ZLUser>> users = ZLCoreData::backgroundContext()->fetch<ZLUser>(
            platform::store::FetchRequest(ZLUser::entityName()), nullptr);
        ASSERT_EQ(users.size(), 1);
        for (const ZLPerformanceBatch::Event &event : events) {
            // The copy gets a suffix on its element ID so that both versions of a case can be told
            // apart in one store. For that reason the element ID is left out of the attributes
            // compared below.
            ZLPerformanceBatch::Event asObject = event;
            asObject.elementID += QStringLiteral(" (object)");
            ZLPerformanceBatch::write(*ZLCoreData::backgroundContext(), users.first(), asObject);
        }
        QList<ZLPerformanceBatch::Event> list(events.begin(), events.end());
        // The objects are still unsaved when the rows are written, so this also covers writeAll in
        // a context that has pending changes. One save then has to carry both.
        ASSERT_TRUE(ZLCoreData::backgroundContext()->hasChanges());
        ASSERT_TRUE(ZLPerformanceBatch::writeAll(*ZLCoreData::backgroundContext(), users.first(), list));
        platform::Error error;
        ASSERT_TRUE(ZLCoreData::backgroundContext()->save(&error)) << error.localizedDescription().toStdString();
    });
    // The main context has them once the save's merge has come to the main queue.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return mainUser->performanceCount() == 2 * int(std::size(cases)); }, 20000));

    QMap<QString, Ref<ZLPerformance>> byID;
    for (const Ref<ZLPerformance> &r : ZLCoreData::performanceItemsArray())
        byID.insert(r->elementID(), r);
    // The map holds one entry per element ID. Reaching 14 for the seven cases shows that no
    // version is missing and that none has overwritten another.
    ASSERT_EQ(byID.size(), 2 * int(std::size(cases)));
    const QStringList attributes{"eventStartDate", "eventName", "eventType", "elementName", "eventTime", "elementSize",
                                 "isOnline", "transferRate", "quality", "network", "lines", "columns", "cells",
                                 "executionID", "methodName", "eventCategory", "requestID"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLPerformance> row = byID.value(QString::fromLatin1(c.name));
        const Ref<ZLPerformance> object = byID.value(QString::fromLatin1(c.name) + QStringLiteral(" (object)"));
        ASSERT_TRUE(row && object);
        for (const QString &attribute : attributes) {
            EXPECT_EQ(row->valueForKey(attribute), object->valueForKey(attribute)) << attribute.toStdString();
            // Nullness is compared separately because two QVariants can be equal while only one of
            // them reports null, for instance a null string and an empty one.
            EXPECT_EQ(row->valueForKey(attribute).isNull(), object->valueForKey(attribute).isNull()) << attribute.toStdString();
        }
        EXPECT_EQ(row->user(), mainUser);
    }
    EXPECT_EQ(mainUser->performanceCount(), 2 * int(std::size(cases))) << "the user's set is read again after the rows";
}

// A full batch (or one its timer took) is on its way to the store with nothing left waiting:
// who asks for the pending records is answered once that save has reached the main context.
TEST_F(PerformanceBatchTest, SavePendingPerformance_WhileATakenBatchIsOnItsWay_AnswersAfterIt)
{
    // Exactly a full batch, so the last record hands the batch over for saving and leaves the
    // waiting list empty. An implementation that looked only at that list would answer at once,
    // with the count still at 0.
    for (int i = 0; i < ZLPerformanceBatch::kRecordsPerSave; ++i)
        recordInBatch(QStringLiteral("r%1").arg(i));
    int calls = 0;
    quint64 countAtCompletion = 0;
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        ++calls;
        EXPECT_TRUE(ok);
        countAtCompletion = ZLCoreData::performanceCount();
    });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }));
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countAtCompletion, quint64(ZLPerformanceBatch::kRecordsPerSave));
}

// Destroying the stack has to write the waiting records itself, since the timer gets no turn of
// the main queue before that. A new stack is then opened and made the shared one, because the
// static ZLCoreData calls need one to read through.
TEST_F(PerformanceBatchTest, StoreStackThatGoes_WritesItsWaitingRecordsFirst)
{
    recordInBatch(QStringLiteral("r1"));
    recordInBatch(QStringLiteral("r2"));
    stack.reset();
    stack = std::make_unique<StoreStack>();
    StoreStack::setShared(stack.get());
    stack->registerCoreDataMergeNotif();
    EXPECT_EQ(storedElementIDs(), (QStringList{"r1", "r2"}));
    // Gives a timer started under the old stack the chance to fire against the new one, where it
    // must not write the records a second time.
    platform::dispatch::runMainFor(300);
    EXPECT_EQ(ZLCoreData::performanceCount(), 2u) << "written once";
}

// A burst of replies fills batches back to back while earlier ones are still being written:
// every record is stored once, and reads back in the order the events began.
TEST_F(PerformanceBatchTest, BurstOfRecords_AllStoredOnce_ReadBackInOrder)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("exec-burst"));
    // Starts lie one second apart, so the expected order has no ties. Beginning 1000 seconds back
    // keeps them in the past as long as the burst has no more than 1000 records.
    const QDateTime base = QDateTime::currentDateTime().addSecs(-1000);
    constexpr int kRecords = 2 * ZLPerformanceBatch::kRecordsPerSave + 30; // two full batches and part of a third
    QStringList expected;
    for (int i = 0; i < kRecords; ++i) {
        const QString id = QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0'));
        recordInBatch(id, base.addSecs(i));
        expected.append(id);
    }
    bool done = false;
    bool outcome = false;
    // A single request covers the whole burst: its answer has to wait for the full batches already
    // taken as well as for the partial one still waiting.
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        done = true;
        outcome = ok;
    });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return done; }));
    EXPECT_TRUE(outcome);
    EXPECT_EQ(ZLCoreData::performanceCount(), quint64(kRecords));

    QStringList oldestFirst;
    // Records of one execution come oldest first, while the list of all records comes newest
    // first. Both are checked against the same list of IDs, reversed in between.
    for (const Ref<ZLPerformance> &r : ZLCoreData::performanceItemsArrayWithExecID(QStringLiteral("exec-burst")))
        oldestFirst.append(r->elementID());
    EXPECT_EQ(oldestFirst, expected);
    QStringList newestFirst;
    for (const Ref<ZLPerformance> &r : ZLCoreData::performanceItemsArray())
        newestFirst.append(r->elementID());
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(newestFirst, expected);
    // The batches' timers find nothing left: no record is written twice.
    platform::dispatch::runMainFor(300);
    EXPECT_EQ(ZLCoreData::performanceCount(), quint64(kRecords));
}

// A batch the store refuses (one of its records, in the second of its inserts) is reported as a
// failure to who waits for it, and none of its records stay; the batch after it is written
// whole.
TEST_F(PerformanceBatchTest, BatchTheStoreRefuses_IsReportedFailed_AndNoneOfItStays)
{
    const platform::store::EntityDescription *entity = main()->model().entity(ZLPerformance::entityName());
    ASSERT_TRUE(entity);
    // The SQLite trigger makes the store fail on one chosen record. Table and column names are
    // read from the model, so the test follows a change in how entities are mapped. RAISE(ABORT)
    // undoes only the failing statement, so removing the rows written before it is left to the
    // code under test.
    ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("CREATE TRIGGER refuse_record BEFORE INSERT ON \"%1\" WHEN NEW.\"%2\" = 'r40' "
                                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                          .arg(entity->tableName(), entity->attribute(QStringLiteral("elementID"))->columnName)));

    // r40 is the 41st of 45 records, so others precede it in the batch. The expected count of 0
    // relies on all 45 sharing one batch, and kRecordsPerSave must therefore not drop below 45.
    for (int i = 0; i < 45; ++i)
        recordInBatch(QStringLiteral("r%1").arg(i));
    int calls = 0;
    // Starts as true so that the later check for false can pass only if the handler really
    // reported a failure.
    bool outcome = true;
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        ++calls;
        outcome = ok;
    });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }));
    EXPECT_FALSE(outcome);
    EXPECT_EQ(ZLCoreData::performanceCount(), 0u);

    // The trigger has to go before the next batch, which shows that the refused records neither
    // block later ones nor come back with them: the final count is 45, not 90.
    ASSERT_TRUE(tests::runOnStoreFile(QStringLiteral("DROP TRIGGER refuse_record")));
    for (int i = 0; i < 45; ++i)
        recordInBatch(QStringLiteral("s%1").arg(i));
    calls = 0;
    ZLPerformanceBatch::savePendingPerformance([&](bool ok) {
        ++calls;
        outcome = ok;
    });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }));
    // The extra turns would let a second call of the handler or a retry of the refused batch show
    // up before the counts are checked.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(outcome);
    EXPECT_EQ(ZLCoreData::performanceCount(), 45u);
}

} // namespace
