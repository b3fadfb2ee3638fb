// The dispatch center over a fresh store: records as created, their queries by status, the
// status change by write-back identifier, deletion, the "DispatchUpdated" notice, and a failed
// save that the caller hears of. Also the store gateway's lookups the center stands on.

#include "tests/Model/SharedStoreTest.h"
#include "tests/support/StoreFile.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QRegularExpression>
#include <QThread>


namespace {

using platform::store::Ref;

// Checks the dispatch center by calling it and then reading the records back, mostly after a reset
// of the main context, so that the answers come from the store and not from objects still in
// memory. The fixture registers one observer that counts notices in `updates`, and tests set the
// count to zero once their own records are made, since creating a record posts a notice too.
// Refused saves are produced by triggers put on the records' table. The last two tests go past the
// center and insert rows directly, to control dates and duplicates.
class DispatchCenterTest : public SharedStoreTest
{
protected:
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The value is not read. The pointer is the registration's identity: the center gets it
        // weakly, so the fixture has to keep it alive, and TearDown unregisters by the same
        // address.
        m_owner = std::make_shared<int>(0);
        center().registerDispatchUpdateObserver(std::weak_ptr<const void>(m_owner),
                                                [this](const platform::Notification &) { ++updates; });
    }

    void TearDown() override
    {
        // The callback captures the fixture, so it has to be unregistered before the fixture is
        // destroyed.
        center().unRegisterDispatchUpdateObserver(m_owner.get());
        SharedStoreTest::TearDown();
    }

    static ZLActionsDispatchCenter &center() { return ZLActionsDispatchCenter::defaultCenter(); }

    // One record; the clock moves on between records so their dates differ.
    static void create(const QString &actionID, const std::optional<QString> &writeBackID, DispatchStatus status,
                       const QVariantMap &info = {})
    {
        // QDateTime counts whole milliseconds. Without the pause two records could carry the same
        // date, and the oldest-first expectations would have no defined answer.
        QThread::msleep(3);
        const platform::Error error = center().createDispatchAction(
            actionID, {{QStringLiteral("ActionID"), actionID}, {QStringLiteral("WB_Data"), QVariantMap{}}}, info,
            writeBackID, status);
        // A failed ASSERT returns from this helper only; the calling test carries on and fails
        // later on the missing record.
        ASSERT_FALSE(error) << error.localizedDescription().toStdString();
    }

    // Keeps the order of the records, so comparing the result checks sorting as well as
    // membership.
    static QStringList actionIDs(const QList<Ref<ZLActionDispatch>> &records)
    {
        QStringList ids;
        for (const Ref<ZLActionDispatch> &record : records)
            ids << record->actionID();
        return ids;
    }

    // Makes every insert into, or update of, the records' table fail until the store is rebuilt.
    void failWrites(const char *operation)
    {
        // The name comes from the model, so the trigger lands on the table the records are really
        // mapped to.
        const QString table = main()->model().entity(ZLActionDispatch::entityName())->tableName();
        // The operation is pasted into the SQL in two places: "UPDATE" gives refuse_UPDATE BEFORE
        // UPDATE. ABORT undoes the statement and reports an error, which the save then meets.
        // Triggers add up: a later call does not lift an earlier one.
        ASSERT_TRUE(tests::runOnStoreFile(
            QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(operation), table)));
    }

    int updates = 0;

private:
    std::shared_ptr<int> m_owner;
};

TEST_F(DispatchCenterTest, Create_KeepsTheBodyTheDisplayInformationAndOneWriteBackID)
{
    const QVariantMap body{{QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
                           {QStringLiteral("WB_Data"), QVariantMap{{QStringLiteral("Action"),
                                                                    QVariantMap{{QStringLiteral("ActionName"), QStringLiteral("Complete")}}}}}};
    // Two keys have a place in the record: ParamsArray is read back through paramsArray() and
    // ArbitaryInfo through userInfo(). The third is there to be dropped.
    const QVariantMap info{
        {QStringLiteral("ParamsArray"), QVariantList{QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("City")},
                                                                 {QStringLiteral("ParameterValue"), QStringLiteral("Rome")}}}},
        {QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), QStringLiteral("Ops")},
                                                     {QStringLiteral("ReportName"), QStringLiteral("Tasks")},
                                                     {QStringLiteral("TabName"), QStringLiteral("Open")}}},
        {QStringLiteral("Other"), QStringLiteral("not kept")},
    };
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A1"), body, info, QStringLiteral("-17"), DispatchStatus::waiting));
    EXPECT_EQ(updates, 1) << "observers are told at once";
    // Forgets the objects in memory, so the query below has to load what was saved.
    main()->reset();

    const auto records = center().dispatchPendingActions();
    ASSERT_EQ(records.size(), 1);
    const Ref<ZLActionDispatch> record = records.front();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(record->dispatchID()).hasMatch()) << record->dispatchID().toStdString();
    EXPECT_EQ(record->actionID(), QStringLiteral("A1"));
    // The bound is a millisecond loose, so a date rounded down by that much on its way through the
    // store still passes.
    EXPECT_GE(record->dispatchDate(), before.addMSecs(-1));
    // The literal pins the number stored for `waiting`; renumbering the enum would change the
    // meaning of records already kept.
    EXPECT_EQ(record->status(), 5);
    EXPECT_EQ(record->actionDodyDict(), body);
    EXPECT_EQ(record->writeBackIDs(), QStringList{QStringLiteral("-17")});
    EXPECT_EQ(record->paramsArray(), info.value(QStringLiteral("ParamsArray")).toList());
    EXPECT_EQ(record->userInfo(), info.value(QStringLiteral("ArbitaryInfo")).toMap());
    // This test stores no ZLAction, so there is none for the record to refer to.
    EXPECT_FALSE(record->action());
}

TEST_F(DispatchCenterTest, Create_LeavesDisplayInformationOfOtherShapesOutAndStillSaves)
{
    struct Case
    {
        const char *name;
        QVariantMap info;
    };
    // A wrong type drops the whole value, not just the bad entry: with ParameterValue 3 the valid
    // ParameterName "N" goes as well, and paramsArray() is empty.
    const Case cases[] = {
        {"nothing", {}},
        {"a parameter value that is a number",
         {{QStringLiteral("ParamsArray"), QVariantList{QVariantMap{{QStringLiteral("ParameterName"), QStringLiteral("N")},
                                                                   {QStringLiteral("ParameterValue"), 3}}}}}},
        {"parameters that are no list", {{QStringLiteral("ParamsArray"), QStringLiteral("City=Rome")}}},
        {"names with a number", {{QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), 7}}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the action identifier, so a failure below can say which record
        // it concerns.
        create(QString::fromLatin1(c.name), std::nullopt, DispatchStatus::failed, c.info);
    }
    main()->reset();
    const auto records = center().dispatchActionsWithStatuses({DispatchStatus::failed});
    // One record per case proves that odd display information does not stop the save.
    ASSERT_EQ(records.size(), int(std::size(cases)));
    for (const Ref<ZLActionDispatch> &record : records) {
        EXPECT_TRUE(record->paramsArray().isEmpty()) << record->actionID().toStdString();
        EXPECT_TRUE(record->userInfo().isEmpty()) << record->actionID().toStdString();
        EXPECT_TRUE(record->writeBackIDs().isEmpty()) << "no write-back identifier given";
    }
}

TEST_F(DispatchCenterTest, Queries_AreOldestFirstWhateverTheOrderOfTheStatuses)
{
    create(QStringLiteral("w1"), QStringLiteral("1"), DispatchStatus::waiting);
    create(QStringLiteral("f1"), QStringLiteral("2"), DispatchStatus::failed);
    create(QStringLiteral("w2"), QStringLiteral("3"), DispatchStatus::waiting);
    create(QStringLiteral("p1"), QStringLiteral("4"), DispatchStatus::inProgress);
    main()->reset();
    // inProgress is asked for first, yet p1 comes last because it was created last. The date
    // decides, and f1, created between w1 and w2, is left out by its status.
    EXPECT_EQ(actionIDs(center().dispatchActionsWithStatuses({DispatchStatus::inProgress, DispatchStatus::waiting})),
              (QStringList{"w1", "w2", "p1"}));
    EXPECT_EQ(actionIDs(center().dispatchActionsWithStatuses({DispatchStatus::waiting})),
              actionIDs(center().dispatchPendingActions()));
    // An empty list of statuses matches no record; it does not mean "whatever the status".
    EXPECT_TRUE(center().dispatchActionsWithStatuses({}).isEmpty());
    EXPECT_TRUE(center().dispatchActionsWithStatuses({DispatchStatus::completed}).isEmpty());
}

TEST_F(DispatchCenterTest, SetStatus_ChangesTheOlderOfTwoRecordsWithTheIdentifierAndTellsObservers)
{
    create(QStringLiteral("older"), QStringLiteral("W1"), DispatchStatus::failed);
    create(QStringLiteral("newer"), QStringLiteral("W1"), DispatchStatus::failed);
    // The two creations above have already been counted.
    updates = 0;
    ASSERT_FALSE(center().setStatus(DispatchStatus::inProgress, QStringLiteral("W1")));
    EXPECT_EQ(updates, 1);
    main()->reset();
    // Both records hold W1, but one call changes a single record, so "newer" stays failed.
    EXPECT_EQ(actionIDs(center().dispatchActionsWithStatuses({DispatchStatus::inProgress})), QStringList{"older"});

    // No record holds these: nothing changes, nothing is told.
    for (const char *id : {"W9", "w1", ""}) {
        // An unknown identifier, one that differs in case, and an empty one. A miss is not
        // reported as an error.
        ASSERT_FALSE(center().setStatus(DispatchStatus::completed, QLatin1String(id)));
    }
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(center().dispatchActionsWithStatuses({DispatchStatus::completed}).isEmpty());
}

TEST_F(DispatchCenterTest, CompletedThenDeleted_SavesTheStatusTellsOnceAndDeletesQuietly)
{
    create(QStringLiteral("a"), QStringLiteral("W5"), DispatchStatus::failed);
    updates = 0;
    ASSERT_FALSE(center().setStatus(DispatchStatus::completed, QStringLiteral("W5")));
    // Setting `completed` does not remove the record; the caller deletes it in a separate step, by
    // dispatch identifier and not by write-back identifier.
    const auto completed = center().dispatchActionsWithStatuses({DispatchStatus::completed});
    ASSERT_EQ(completed.size(), 1);
    ASSERT_FALSE(center().deleteActionDispatch(completed.front()->dispatchID()));
    EXPECT_EQ(updates, 1) << "a deletion posts nothing";
    // The deletion has saved itself, so the caller has nothing left to save.
    EXPECT_FALSE(main()->hasChanges());
    EXPECT_TRUE(ZLCoreData::allActionDispatchs()->isEmpty());
    // A dispatch identifier that no record holds deletes nothing.
    EXPECT_FALSE(center().deleteActionDispatch(QStringLiteral("missing")));
}

TEST_F(DispatchCenterTest, FailedSave_IsAnsweredToTheCallerWithoutANotice)
{
    platform::log::Capture capture;
    // Has to come before the triggers, or this record could not be stored.
    create(QStringLiteral("kept"), QStringLiteral("W1"), DispatchStatus::failed);
    updates = 0;

    failWrites("UPDATE");
    const platform::Error statusError = center().setStatus(DispatchStatus::inProgress, QStringLiteral("W1"));
    EXPECT_TRUE(statusError);
    EXPECT_EQ(updates, 0);
    // The refused change is still pending in the context. Left there, it would be part of the next
    // save and fail on the UPDATE trigger, so the INSERT check below would prove nothing.
    main()->rollback();

    failWrites("INSERT");
    const platform::Error createError =
        center().createDispatchAction(QStringLiteral("lost"), {}, {}, QStringLiteral("W2"), DispatchStatus::waiting);
    EXPECT_TRUE(createError);
    EXPECT_FALSE(createError.localizedDescription().isEmpty());
    EXPECT_EQ(updates, 0);
    main()->rollback();
    main()->reset();
    EXPECT_EQ(actionIDs(*ZLCoreData::allActionDispatchs()), QStringList{"kept"});
    // 3 is the stored number of `failed`, the status the record was created with: the refused
    // change to inProgress did not reach the store.
    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("W1"))->status(), 3);
}

TEST_F(DispatchCenterTest, StoreLookups_OldestFirstCaseSensitiveAndOneDeletionPerCall)
{
    // One base time for all records, so their ages differ by exactly the seconds given.
    const QDateTime now = QDateTime::currentDateTime();
    auto record = [&](const char *dispatchID, int secondsAgo, const QStringList &writeBackIDs) {
        Ref<ZLActionDispatch> r = main()->insert<ZLActionDispatch>();
        r->setDispatchID(QLatin1String(dispatchID));
        r->setActionID(QLatin1String(dispatchID));
        r->setDispatchDate(now.addSecs(-secondsAgo));
        r->setWriteBackIDs(writeBackIDs);
    };
    // Inserted in neither age order, so a lookup that merely took the first row would be caught:
    // W1 is on "new" (10 seconds old) and "old" (20 seconds), and "old" has to win.
    record("new", 10, {"W1"});
    record("old", 20, {"W1", "W2"});
    record("twin", 5, {"W3"});
    record("twin", 30, {"W4"});
    record("none", 1, {});
    save();
    main()->reset();

    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("W1"))->dispatchID(), QStringLiteral("old"));
    // W2 is second in the list of "old": an identifier is found at a later position too.
    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("W2"))->dispatchID(), QStringLiteral("old"));
    EXPECT_FALSE(ZLCoreData::actionDispatchWithID(QStringLiteral("w1")));
    // The record "none" has an empty list and must not answer to an empty identifier.
    EXPECT_FALSE(ZLCoreData::actionDispatchWithID(QStringLiteral("")));

    // Two records with one dispatch identifier: one call deletes the older only.
    ASSERT_FALSE(ZLCoreData::deleteDispatchWithID(QStringLiteral("twin")));
    // The twin holding W4 is 30 seconds old and goes; the one holding W3 is 5 seconds old and
    // stays.
    EXPECT_FALSE(ZLCoreData::actionDispatchWithID(QStringLiteral("W4")));
    EXPECT_TRUE(ZLCoreData::actionDispatchWithID(QStringLiteral("W3")));
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(DispatchCenterTest, ActionLookup_AnswersOnlyForExactlyOneAction)
{
    // "two" is stored twice on purpose. The lookup does not pick one of several matches, it
    // answers as if there were none.
    for (const char *id : {"one", "two", "two"}) {
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QLatin1String(id));
    }
    save();
    ASSERT_TRUE(ZLCoreData::actionWithID(QStringLiteral("one")));
    EXPECT_EQ(ZLCoreData::actionWithID(QStringLiteral("one"))->actionID(), QStringLiteral("one"));
    EXPECT_FALSE(ZLCoreData::actionWithID(QStringLiteral("two")));
    EXPECT_FALSE(ZLCoreData::actionWithID(QStringLiteral("three")));
}

} // namespace
