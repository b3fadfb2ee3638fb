/*
 * Checks StoreStack and the ZLCoreData calls over it against a real SQLite file: background saves
 * and their merge into the main context, wipes, deletes, and refused reads or writes. The fixture
 * starts a test with no store files and a new stack set as the shared one, which is where the
 * static ZLCoreData calls look. Work runs on the background context's queue and its completion on
 * the main queue, so waiting tests keep the main queue running. A separate raw SQLite connection
 * inspects the file, or breaks it by renaming a table or adding a trigger.
 */
#include "Model/CoreData/Context+Cascade.h"
#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLOrganization.h"
#include "Model/CoreData/ZLPerformance.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/store/Coordinator.h"
#include "tests/platform/store/ModelComparison.h"

#include <QDir>
#include <QFile>

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

using platform::Error;
using platform::dispatch::runMainUntil;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::Ref;

namespace {

// The suffix is appended to the whole file name, so "-wal" gives "ZLDatabaseModel.sqlite-wal", the
// name SQLite itself uses for the side file.
QString storeFile(const QString &suffix = {})
{
    return QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite") + suffix);
}

// Takes the write-ahead log and shared-memory files along with the main file, so a leftover log is
// never paired with a new database. The result of each removal is ignored, since a missing file is
// the normal case.
void removeStoreFiles()
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(storeFile(suffix));
}

// Runs SQL on the store file behind the contexts' backs, to break or inspect it.
qint64 rawSql(const QString &sql)
{
    // Opens a connection of its own for each call, so the contexts under test know nothing of what
    // it changes.
    sqlite3 *db = nullptr;
    sqlite3_open(storeFile().toUtf8().constData(), &db);
    // Waits up to five seconds for a lock held by one of the stack's connections instead of
    // failing at once as busy.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *s = nullptr;
    qint64 result = -1;
    // Prepares just the first statement of the text. A CREATE TRIGGER with its BEGIN ... END body
    // still counts as one.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(s);
        // A query answers the first column of its first row; a statement without rows answers 0; a
        // failure answers -1. So callers compare a schema change with 0 and a COUNT(*) with the
        // number of rows they expect, and a missing table (-1) can't be mistaken for an empty one
        // (0).
        result = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : (rc == SQLITE_DONE ? 0 : -1);
    }
    // The statement has to go first, because sqlite3_close refuses to close a connection that
    // still has one. Finalizing the null left by a failed prepare does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

// Gives each test a store of its own. A test that replaces the stack has to call setShared again
// too, because the shared pointer doesn't follow the member.
class StoreStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left, before the new stack can open it.
        removeStoreFiles();
        stack = std::make_unique<StoreStack>();
        // The static ZLCoreData calls in the test bodies work on the shared stack, so this has to
        // come before any of them.
        StoreStack::setShared(stack.get());
        // Done before any test saves, because several tests expect a background save to show in
        // objects the main context already holds.
        stack->registerCoreDataMergeNotif();
    }

    void TearDown() override
    {
        // The stack goes before the files do, so they are not deleted under a live one.
        stack.reset();
        StoreStack::setShared(nullptr);
        // A test's presenter may capture that test's local variables by reference, and those are
        // gone by now.
        StoreStack::setFatalAlertPresenter({});
        removeStoreFiles();
    }

    // Runs the save routine and waits for its completion; answers the outcome.
    bool saveOnBackground(const ZLCoreData::Work &work, bool clearsMainContext = false, int *calls = nullptr)
    {
        // Counts the completions when the caller brings no counter. A caller's own counter must
        // start at 0, since the wait below ends as soon as it is above that.
        int localCalls = 0;
        int *count = calls ? calls : &localCalls;
        // Stays false if no completion arrives in time, so a timeout reads as a failed save to the
        // caller.
        bool outcome = false;
        ZLCoreData::perfomOnBackContextAndSave(
            work,
            [&](bool success) {
                ++*count;
                outcome = success;
            },
            clearsMainContext);
        // Runs the main queue while waiting rather than blocking the thread: the completion is
        // delivered on that queue and could not run otherwise.
        EXPECT_TRUE(runMainUntil([&] { return *count > 0; }));
        return outcome;
    }

    // Leaves the item unsaved. The caller must be on the context's queue and see to the save,
    // unless the save routine around it does so.
    static Ref<ZLDataItem> insertDataItem(const ZLCoreData::ContextRef &context, const QString &id)
    {
        Ref<ZLDataItem> item = context->insert<ZLDataItem>();
        item->setDataItemID(id);
        return item;
    }

    // Owns the stack; setShared is handed a plain pointer to the same object.
    std::unique_ptr<StoreStack> stack;
};

} // namespace

// Looks from inside the completion, not after it, so the item has to be visible to the main
// context by the time the caller is told of the save.
TEST_F(StoreStackTest, SaveRoutine_Completion_SeesObjectsSavedByItsWork)
{
    bool found = false;
    bool onMain = false;
    int calls = 0;
    ZLCoreData::perfomOnBackContextAndSave(
        [] {
            const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
            // The work finds its context by asking for the background one, and is already on that
            // context's queue, so it needs no perform of its own.
            EXPECT_TRUE(background->queue()->isCurrent());
            insertDataItem(background, QStringLiteral("D1"));
        },
        [&](bool success) {
            ++calls;
            onMain = platform::dispatch::Queue::main()->isCurrent();
            // The fetch is skipped when the save failed, so found means both that the save
            // succeeded and that the main context sees D1.
            found = success && ZLCoreData::mainContext()->fetchOne<ZLDataItem>(Key(ZLDataItem::Keys::dataItemID) == QStringLiteral("D1"));
        },
        false);
    ASSERT_TRUE(runMainUntil([&] { return calls > 0; }));
    EXPECT_TRUE(found);
    EXPECT_TRUE(onMain);
    // Keeps the main queue running a little longer, so that a second call of the completion would
    // arrive and be counted.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
}

// The organization is fetched before the save and its name is read inside the completion. Seeing
// "After" there means the merge had already refreshed the held object.
TEST_F(StoreStackTest, SaveRoutine_MergeRunsBeforeCompletion_AndHeldObjectsStayUsableWithoutClearing)
{
    // The call answers an Error, which is true when something went wrong, hence ASSERT_FALSE for
    // success here and in the tests below.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Before"), QStringLiteral("1"), QStringLiteral("http://a")));
    const Ref<ZLOrganization> held = ZLCoreData::currentOrganization();
    ASSERT_TRUE(held);
    QString seenInCompletion;
    bool outcome = false;
    int calls = 0;
    // Changes the background context's own copy of the organization. The held object belongs to
    // the main context and can learn of the change through the merge alone.
    ZLCoreData::perfomOnBackContextAndSave([] { ZLCoreData::currentOrganizationBack()->setName(QStringLiteral("After")); },
                                           [&](bool success) {
                                               ++calls;
                                               outcome = success;
                                               seenInCompletion = held->name();
                                           },
                                           false);
    ASSERT_TRUE(runMainUntil([&] { return calls > 0; }));
    EXPECT_TRUE(outcome);
    EXPECT_EQ(seenInCompletion, QStringLiteral("After"));
    // The last argument of the routine was false, so the main context was not cleared and the
    // object is still attached to it.
    EXPECT_TRUE(held->isValid());
}

// The counterpart of the test above: with clearing asked for, objects fetched earlier turn invalid
// and read as null, while their rows stay in the store.
TEST_F(StoreStackTest, SaveRoutine_ClearsMainContext_InvalidatesHeldObjects)
{
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Org"), QStringLiteral("1"), QStringLiteral("http://a")));
    const Ref<ZLOrganization> held = ZLCoreData::currentOrganization();
    // The true at the end asks for the main context to be cleared. The inserted item merely gives
    // the routine something to save.
    ASSERT_TRUE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("D")); }, true));
    EXPECT_FALSE(held->isValid());
    EXPECT_TRUE(held->name().isNull());
    // Fetched again, the objects are there.
    EXPECT_EQ(ZLCoreData::currentOrganization()->name(), QStringLiteral("Org"));
}

TEST_F(StoreStackTest, SaveRoutine_FailedBackgroundSave_CallsCompletionOnceWithNo)
{
    // A first successful save makes sure the tables exist and the background connection is open
    // before the file is tampered with.
    ASSERT_TRUE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("warm-up")); }));
    // With its table gone under another name, inserting a cell fails when the context saves, not
    // when the object is made.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDICell RENAME TO ZLDICellAway")), 0);

    platform::log::Capture capture;
    int calls = 0;
    bool logged = false;
    // Starts as true, so the false expected below must have come from the completion.
    bool outcome = true;
    ZLCoreData::perfomOnBackContextAndSave([] { ZLCoreData::backgroundContext()->insert<ZLDICell>()->setValue(QStringLiteral("x")); },
                                           [&](bool success) {
                                               ++calls;
                                               outcome = success;
                                               // Read inside the completion, so the log line has to
                                               // be written before the caller hears of the failure.
                                               logged = capture.contains(QStringLiteral("Failed to save to data store:"));
                                           },
                                           false);
    ASSERT_TRUE(runMainUntil([&] { return calls > 0; }));
    // Gives a second, unwanted completion time to arrive before the count is checked.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(logged);

    // The failed changes are dropped: the next import saves, and the failed cell never appears.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDICellAway RENAME TO ZLDICell")), 0);
    // If the failed cell were still pending on the background context, this save would write it
    // and the cell count below would be 1.
    EXPECT_TRUE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("next")); }));
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDICell")), 0);
    // The two rows are "warm-up" and "next".
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 2);
}

// The routine saves the main context as well as the background one. Here the main save alone
// fails, and that is enough for the completion to get false.
TEST_F(StoreStackTest, SaveRoutine_FailedMainSave_CallsCompletionWithNo)
{
    ZLCoreData::emptyGridColumn(); // unsaved on the main context
    ASSERT_GE(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLDataItem::entityName())), 0); // opens its connection
    // Breaks the table of the pending grid column but not that of the data item, so the two saves
    // end differently.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLGridColumn RENAME TO Away")), 0);
    platform::log::Capture capture;
    int calls = 0;
    // Passes its own counter, to check that the failure is reported once.
    EXPECT_FALSE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("D")); }, false, &calls));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to save to data store:")));
    // The background part was written all the same.
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 1);
}

// Nothing runs the main queue between the call and the checks, so the completion must have been
// called before the waiting variant returned.
TEST_F(StoreStackTest, WaitingTwin_ReturnsAfterWorkSavesAndCompletion)
{
    bool completed = false;
    bool outcome = false;
    ZLCoreData::perfomOnBackContextWaitAndSave([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("W")); },
                                               [&](bool success) {
                                                   completed = true;
                                                   outcome = success;
                                               },
                                               false);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(outcome);
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 1);
}

// A save error may carry a list of detailed errors. With the list, each entry gets a line in list
// order; without it, the error's own user info is written.
TEST_F(StoreStackTest, SaveFailureLog_WritesDetailedErrorsInOrderOrTheUserInfo)
{
    QVariantList details;
    for (const char *key : {"first", "second", "third"})
        details << QVariantMap{{QStringLiteral("userInfo"), QVariantMap{{QStringLiteral("NSValidationErrorKey"), QString::fromLatin1(key)}}}};
    {
        // Each half has its own scope and capture, so that the line counts don't mix.
        platform::log::Capture capture;
        ZLCoreData::logSaveFailure(Error(QStringLiteral("NSCocoaErrorDomain"), 1560,
                                         QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("Multiple")},
                                                     {QStringLiteral("NSDetailedErrors"), details}}));
        const QStringList lines = capture.lines();
        // One heading line plus one for each of the three details makes four.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("Failed to save to data store: Multiple")));
        EXPECT_TRUE(lines.at(1).contains(QStringLiteral("  DetailedError: {NSValidationErrorKey = first}")));
        EXPECT_TRUE(lines.at(2).contains(QStringLiteral("  DetailedError: {NSValidationErrorKey = second}")));
        EXPECT_TRUE(lines.at(3).contains(QStringLiteral("  DetailedError: {NSValidationErrorKey = third}")));
    }
    {
        platform::log::Capture capture;
        // This error is built from a plain message, which its user info holds under
        // NSLocalizedDescription. With no detailed errors to list, that map is the second of the
        // two lines.
        ZLCoreData::logSaveFailure(Error(QStringLiteral("NSCocoaErrorDomain"), 1570, QStringLiteral("Missing")));
        const QStringList lines = capture.lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.at(1).contains(QStringLiteral("  {NSLocalizedDescription = Missing}")));
    }
}

// Fills the store with a user, an item, a row and a cell, wipes it, and checks that the
// organization came through with its name, id and address unchanged while the rest is gone.
TEST_F(StoreStackTest, Wipe_KeepsTheOrganizationAndEmptiesTheRest)
{
    // The id is passed with quotation marks around it, "42" in quotes, and is expected back below
    // as plain 42.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("\"42\""), QStringLiteral("https://pub.example/")));
    const QString urlBefore = ZLCoreData::organizationUrl();
    EXPECT_EQ(urlBefore, QStringLiteral("https://pub.example/"));
    ASSERT_TRUE(saveOnBackground([] {
        const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
        Ref<ZLUser> user = background->insert<ZLUser>();
        user->setUserName(QStringLiteral("ann"));
        // Takes the organization from the background context, because a relationship has to join
        // objects of the same context.
        user->setOrganization(ZLCoreData::currentOrganizationBack());
        Ref<ZLDataItem> item = insertDataItem(background, QStringLiteral("D"));
        Ref<ZLDIRow> row = background->insert<ZLDIRow>();
        row->setDataItem(item);
        Ref<ZLDICell> cell = background->insert<ZLDICell>();
        cell->setRow(row);
    }));
    // Held across the wipe, to check below that it turns invalid.
    const Ref<ZLUser> heldUser = ZLCoreData::currentUser();
    ASSERT_TRUE(heldUser);

    // The new store is a copy of the empty one kept when the first was made: it creates nothing.
    ZLCoreData::stack().keepEmptyStoreCopy();
    ASSERT_TRUE(QFile::exists(StoreStack::emptyStoreCopyPath()));
    auto statements = std::make_shared<QStringList>();
    // The trace shares ownership of the list, so the list lives as long as the callback that
    // appends to it.
    platform::store::Coordinator::setStatementTrace([statements](const QString &sql) { statements->append(sql); });
    ASSERT_FALSE(ZLCoreData::reCreateDataBase());
    // Stops recording before the checks, whose own statements are of no interest here.
    platform::store::Coordinator::setStatementTrace(nullptr);
    // A store built from the model would have to run CREATE TABLE; one copied from the kept file
    // does not.
    EXPECT_FALSE(statements->join(QLatin1Char('\n')).contains(QLatin1String("CREATE"))) << statements->join(QStringLiteral("; ")).toStdString();

    const Ref<ZLOrganization> organization = ZLCoreData::currentOrganization();
    ASSERT_TRUE(organization);
    EXPECT_EQ(organization->name(), QStringLiteral("Acme"));
    EXPECT_EQ(organization->orgID(), QStringLiteral("42"));
    EXPECT_EQ(ZLCoreData::organizationUrl(), urlBefore);
    // Stored as it was, not with one more "/" at each wipe.
    EXPECT_EQ(organization->orgUrl(), QStringLiteral("https://pub.example/"));
    EXPECT_FALSE(ZLCoreData::currentUser());
    // The user belonged to the store that was replaced, so the object held since before the wipe
    // is cut off.
    EXPECT_FALSE(heldUser->isValid());
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    for (const QString &entity : {ZLDataItem::entityName(), ZLDIRow::entityName(), ZLDICell::entityName(), ZLUser::entityName()})
        EXPECT_EQ(main->countForFetchRequest(FetchRequest(entity)), 0) << entity.toStdString();
    EXPECT_EQ(main->countForFetchRequest(FetchRequest(ZLOrganization::entityName())), 1);
}

// An object a screen or a request still holds when the store is rebuilt under it, or when the
// stack that made it ends with the app, reads as nothing and says what it was.
TEST_F(StoreStackTest, AnObjectHeldPastAWipeOrPastItsStack_ReadsAsNothingAndNamesItsEntity)
{
    // The first round rebuilds the store with the same stack; the second destroys the stack
    // itself. The held object must behave the same in both.
    for (const bool pastTheStack : {false, true}) {
        SCOPED_TRACE(pastTheStack ? "past its stack" : "past a wipe");
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
        ASSERT_TRUE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("D")); }));
        const Ref<ZLDataItem> held = ZLCoreData::mainContext()->fetchOne<ZLDataItem>(Key(ZLDataItem::Keys::dataItemID) == QStringLiteral("D"));
        ASSERT_TRUE(held);
        if (pastTheStack) {
            // The held object outlives its stack and contexts from here on.
            stack.reset();
            StoreStack::setShared(nullptr);
            // Later calls need a shared stack again, and so does TearDown's order of steps, so the
            // fixture's member is filled with a new one.
            stack = std::make_unique<StoreStack>();
            StoreStack::setShared(stack.get());
            stack->registerCoreDataMergeNotif();
        } else {
            // The data item saved above makes this a real rebuild; with the organization alone the
            // store would be left as it is.
            ASSERT_FALSE(ZLCoreData::reCreateDataBase());
        }
        // Starts after the swap, so the message checked below comes from reading the object and
        // not from the wipe.
        platform::log::Capture capture;
        EXPECT_FALSE(held->isValid());
        EXPECT_TRUE(held->dataItemID().isNull());
        // A relationship reads as an empty list, where a text attribute reads as null.
        EXPECT_TRUE(held->rows().isEmpty());
        EXPECT_TRUE(capture.contains(QStringLiteral("invalid ZLDataItem object"))) << capture.lines().join(QLatin1Char('\n')).toStdString();
    }
}

// A rebuild replaces the main context, so its merge policy and its link to background saves have
// to be set up anew. A rename made in the background shows whether they were.
TEST_F(StoreStackTest, Wipe_MergesStillReachTheNewMainContext)
{
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
    // Without this item the wipe would find the organization alone, keep the old main context, and
    // the comparison of contexts below would fail.
    ASSERT_TRUE(saveOnBackground([] { insertDataItem(ZLCoreData::backgroundContext(), QStringLiteral("D")); }));
    // Holding the old context keeps it alive, so the new one can't turn up at the same address and
    // make the comparison meaningless.
    const ZLCoreData::ContextRef oldMain = ZLCoreData::mainContext();
    ASSERT_FALSE(ZLCoreData::reCreateDataBase());
    ASSERT_NE(ZLCoreData::mainContext().get(), oldMain.get());
    EXPECT_EQ(ZLCoreData::mainContext()->mergePolicy(), platform::store::Context::MergePolicy::Overwrite);
    const Ref<ZLOrganization> held = ZLCoreData::currentOrganization();
    ASSERT_TRUE(held);
    QString seen;
    int calls = 0;
    ZLCoreData::perfomOnBackContextAndSave([] { ZLCoreData::currentOrganizationBack()->setName(QStringLiteral("Renamed")); },
                                           [&](bool) {
                                               ++calls;
                                               seen = held->name();
                                           },
                                           false);
    ASSERT_TRUE(runMainUntil([&] { return calls > 0; }));
    // The object was fetched from the new main context, so seeing the new name proves that merges
    // reach that one.
    EXPECT_EQ(seen, QStringLiteral("Renamed"));
}

// What the login screen does at every start when nobody stays signed in: a store that holds only
// the organization is left as it is, with no file removed and no schema made again.
TEST_F(StoreStackTest, Wipe_OfAStoreHoldingOnlyTheOrganization_LeavesItAsItIs)
{
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
    const ZLCoreData::ContextRef mainBefore = ZLCoreData::mainContext();
    // Held across the call: it would turn invalid if the store were rebuilt or the main context
    // cleared.
    const Ref<ZLOrganization> held = ZLCoreData::currentOrganization();
    ASSERT_TRUE(held);
    auto statements = std::make_shared<QStringList>();
    platform::store::Coordinator::setStatementTrace([statements](const QString &sql) { statements->append(sql); });

    ASSERT_FALSE(ZLCoreData::reCreateDataBase());

    platform::store::Coordinator::setStatementTrace(nullptr);
    // The same context object means that no rebuild took place.
    EXPECT_EQ(ZLCoreData::mainContext().get(), mainBefore.get());
    EXPECT_TRUE(held->isValid());
    EXPECT_EQ(ZLCoreData::organizationUrl(), QStringLiteral("http://a/"));
    for (const QString &sql : *statements)
        EXPECT_FALSE(sql.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)) << sql.toStdString();
}

// The check reads only the tables that may hold rows: those empty since the open need no count.
TEST_F(StoreStackTest, Wipe_OfAStoreHoldingOnlyTheOrganization_CountsOnlyItsTable)
{
    // The trace hears the connections opened after it: a first wipe rebuilds the store with
    // a data item in it, and leaves the organization alone in the rebuilt one.
    auto statements = std::make_shared<QStringList>();
    platform::store::Coordinator::setStatementTrace([statements](const QString &sql) { statements->append(sql); });
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    // The item makes the first wipe a rebuild, which opens new connections while the trace is on.
    insertDataItem(main, QStringLiteral("D"));
    ASSERT_TRUE(main->save());
    ASSERT_FALSE(ZLCoreData::reCreateDataBase());
    ASSERT_NE(ZLCoreData::mainContext().get(), main.get());
    // Drops the statements of the setup and the first wipe, so that what remains belongs to the
    // second.
    statements->clear();

    ASSERT_FALSE(ZLCoreData::reCreateDataBase());

    // Must come before the count in the next check, which would otherwise be recorded and make the
    // number of counts two.
    platform::store::Coordinator::setStatementTrace(nullptr);
    EXPECT_EQ(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLOrganization::entityName())), 1);
    QStringList counts;
    for (const QString &sql : *statements)
        if (sql.contains(QLatin1String("COUNT("), Qt::CaseInsensitive))
            counts << sql;
    // One count, on the organization's table, shows that the other tables were ruled out without a
    // query.
    ASSERT_EQ(counts.size(), 1) << counts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(counts.first().contains(ZLOrganization::entityName())) << counts.first().toStdString();
}

// Anything else in the store, saved or not, still makes the wipe rebuild it.
TEST_F(StoreStackTest, Wipe_WithAnUnsavedOrSavedObject_StillRebuilds)
{
    // Both rounds need checking because an unsaved item exists in the main context alone: a check
    // that looked just at the file would miss it.
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "unsaved");
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
        const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
        insertDataItem(main, QStringLiteral("D"));
        if (saved) {
            ASSERT_TRUE(main->save());
        }

        ASSERT_FALSE(ZLCoreData::reCreateDataBase());

        // The old context is still held here, so a different pointer does mean a new context.
        EXPECT_NE(ZLCoreData::mainContext().get(), main.get());
        EXPECT_EQ(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLDataItem::entityName())), 0);
        // Asks the file as well as the main context, since a context could hide rows that are
        // still stored.
        EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 0);
        EXPECT_EQ(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLOrganization::entityName())), 1);
    }
}

// Queues a background save and wipes at once, without waiting. The work must run to its end on the
// old store, and what it wrote must then go with that store.
TEST_F(StoreStackTest, Wipe_LetsQueuedBackgroundWorkFinishFirst)
{
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
    // Written on the background queue and read on the main thread, hence atomic.
    std::atomic<bool> ran{false};
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    // The block keeps its own reference to the context, because the wipe replaces the one the
    // stack hands out.
    background->perform([background, &ran] {
        insertDataItem(background, QStringLiteral("late"));
        EXPECT_TRUE(background->save()); // runs before the wipe, on the store it still has
        ran = true;
    });
    ASSERT_FALSE(ZLCoreData::reCreateDataBase());
    EXPECT_TRUE(ran);
    EXPECT_EQ(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLDataItem::entityName())), 0);
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 0);
    // The old background context cannot write anywhere any more.
    background->performAndWait([&background] {
        Error error;
        EXPECT_FALSE(background->insertNewObject(ZLDataItem::entityName()));
        // A failed fetch also answers an empty list, so the error is what tells it from a fetch
        // that found nothing.
        EXPECT_TRUE(background->executeFetchRequest(FetchRequest(ZLDataItem::entityName()), &error).isEmpty());
        EXPECT_TRUE(error);
    });
}

// Asks for a reset when there is nothing to reset from. Both contexts are held across the call, so
// equal pointers mean that neither was replaced.
TEST_F(StoreStackTest, Rebuild_WithoutStoreFile_ChangesNothing)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
    stack->resetOldApplicationModelNamed(QStringLiteral("NoSuchModel"));
    EXPECT_EQ(ZLCoreData::mainContext().get(), main.get());
    EXPECT_EQ(ZLCoreData::backgroundContext().get(), background.get());
}

TEST_F(StoreStackTest, CascadeSave_WithoutChangesOrParent_ReturnsYes_AndSavesChildChains)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Error error;
    // Nothing to save counts as success, and the error must stay unset.
    EXPECT_TRUE(cascadeSave(*main, &error));
    EXPECT_FALSE(error);

    // Saving a child context hands its changes to its parent and writes nothing to the file. The
    // cascade has to go on and save the parent too.
    auto child = platform::store::Context::createChild(platform::store::Context::ConcurrencyType::MainQueue, main);
    insertDataItem(child, QStringLiteral("from child"));
    EXPECT_TRUE(cascadeSave(*child, &error));
    // Together with the row count below, this shows that the item passed through the main context
    // and reached the file, with nothing left pending on the way.
    EXPECT_FALSE(main->hasChanges());
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDataItem")), 1);
}

// Column C1 holds b, a, b and c. Distinct and in descending order that gives c, b, a: three
// entries, with c at index 0 and a at index 2.
TEST_F(StoreStackTest, DistinctResults_GivesOneDictionaryPerValueInOrder)
{
    ASSERT_TRUE(saveOnBackground([] {
        for (const char *v : {"b", "a", "b", "c"}) {
            Ref<ZLDICell> cell = ZLCoreData::backgroundContext()->insert<ZLDICell>();
            cell->setValue(QString::fromLatin1(v));
            cell->setColumnID(QStringLiteral("C1"));
        }
        // A cell of another column and without a value. If the condition on columnID were ignored,
        // it would add a fourth entry.
        ZLCoreData::backgroundContext()->insert<ZLDICell>()->setColumnID(QStringLiteral("C2"));
    }));
    // The final false asks for descending order. The answer is optional, so a failed query can be
    // told from one that found nothing.
    const std::optional<QList<QVariantMap>> rows = ZLCoreData().distinctResultsOfEntityName(
        ZLDICell::entityName(), Key(QStringLiteral("columnID")) == QStringLiteral("C1"), QStringLiteral("value"), false);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0), (QVariantMap{{QStringLiteral("value"), QStringLiteral("c")}}));
    EXPECT_EQ(rows->at(2), (QVariantMap{{QStringLiteral("value"), QStringLiteral("a")}}));
    // An attribute the entity doesn't have gives no list at all, rather than an empty one.
    EXPECT_FALSE(ZLCoreData().distinctResultsOfEntityName(ZLDICell::entityName(), {}, QStringLiteral("nope"), true));
}

// Two calls give two separate objects with the same column id C1: the function neither looks for
// an existing column nor saves what it makes.
TEST_F(StoreStackTest, EmptyGridColumn_TwiceInsertsTwoUnsavedC1Columns)
{
    const Ref<ZLGridColumn> first = ZLCoreData::emptyGridColumn();
    const Ref<ZLGridColumn> second = ZLCoreData::emptyGridColumn();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // A fetch on the main context includes its unsaved objects, which is why both are found
    // although the table is still empty.
    const QList<Ref<ZLGridColumn>> columns = ZLCoreData::mainContext()->fetch<ZLGridColumn>();
    ASSERT_EQ(columns.size(), 2);
    for (const Ref<ZLGridColumn> &c : columns) {
        EXPECT_EQ(c->columnID(), QStringLiteral("C1"));
        EXPECT_EQ(c->columnType(), QStringLiteral("Text"));
    }
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLGridColumn")), 0);
}

// The deletion runs asynchronously, so its effect is checked after the completion has been called.
TEST_F(StoreStackTest, DeleteUser_RemovesCellsAndUserThenCallsCompletion)
{
    ASSERT_TRUE(saveOnBackground([] {
        const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
        background->insert<ZLUser>()->setUserName(QStringLiteral("ann"));
        for (int i = 0; i < 3; ++i)
            background->insert<ZLDICell>()->setValue(QString::number(i));
    }));
    bool called = false;
    ZLCoreData::deleteUserAsyncCompletion([&] { called = true; });
    ASSERT_TRUE(runMainUntil([&] { return called; }));
    EXPECT_FALSE(ZLCoreData::currentUser());
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLDICell")), 0);

    // Without a user the completion is not called.
    bool again = false;
    ZLCoreData::deleteUserAsyncCompletion([&] { again = true; });
    // The background work has to finish first and the main queue to run after it. With either step
    // left out, a completion still on its way would be missed and the check would pass for the
    // wrong reason.
    stack->waitForBackgroundWork();
    platform::dispatch::runMainFor(50);
    EXPECT_FALSE(again);
}

// These names also serve as the table names in the raw SQL of the tests here, so renaming an
// entity would break those queries too.
TEST_F(StoreStackTest, EntityNamesAreTheClassNames)
{
    EXPECT_EQ(ZLOrganization::entityName(), QStringLiteral("ZLOrganization"));
    EXPECT_EQ(ZLUser::entityName(), QStringLiteral("ZLUser"));
    EXPECT_EQ(ZLDataItem::entityName(), QStringLiteral("ZLDataItem"));
    EXPECT_EQ(ZLDIColumn::entityName(), QStringLiteral("ZLDIColumn"));
    EXPECT_EQ(ZLDIRow::entityName(), QStringLiteral("ZLDIRow"));
    EXPECT_EQ(ZLDICell::entityName(), QStringLiteral("ZLDICell"));
    EXPECT_EQ(ZLGridColumn::entityName(), QStringLiteral("ZLGridColumn"));
    // Every entity of the model has its class.
    for (const auto &entity : stack->managedObjectModel()->entities())
        EXPECT_TRUE(ZLCoreData::mainContext()->insertNewObject(entity->name())) << entity->name().toStdString();
}

// Colours are stored as text, so the format itself matters. The test reads the raw column first,
// then the same cell through the main context.
TEST_F(StoreStackTest, CellColour_IsStoredAsItsExactText)
{
    ASSERT_TRUE(saveOnBackground([] {
        ZLCoreData::backgroundContext()->insert<ZLDICell>()->setColor(QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
    }));
    // Uses SQLite directly because rawSql answers integers and the stored text is needed here.
    sqlite3 *db = nullptr;
    sqlite3_open(storeFile().toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT color FROM ZLDICell", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Copies the bytes out at once: the column's buffer belongs to the statement and is gone after
    // finalize.
    const QByteArray stored(static_cast<const char *>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    // Red, green, blue and alpha in that order, with six decimals each, so 0.5 is written as
    // 0.500000.
    EXPECT_EQ(stored, QByteArray("1.000000,0.500000,0.000000,1.000000"));
    const Ref<ZLDICell> cell = ZLCoreData::mainContext()->fetchOne<ZLDICell>();
    EXPECT_EQ(cell->color(), QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
}

// A block of the save routine that runs only after another stack has become the shared one (a
// reply that lands as the application ends, or after another start in the same process) works
// on the background context it was queued on: the one whose queue runs it. Looking the stack up
// again would hand it the other stack's context, which belongs to another queue.
TEST_F(StoreStackTest, ABlockThatRunsAfterAnotherStackTookOver_WorksOnTheContextItWasQueuedOn)
{
    const ZLCoreData::ContextRef queuedOn = ZLCoreData::backgroundContext();
    ASSERT_TRUE(queuedOn);
    platform::dispatch::Semaphore gate;
    // Occupies the background queue until the gate opens, so the save queued next can't start
    // before the other stack is the shared one.
    queuedOn->perform([&gate] { gate.wait(); });
    ZLCoreData::ContextRef seen;
    int completions = 0;
    ZLCoreData::perfomOnBackContextAndSave([&] { seen = ZLCoreData::backgroundContext(); }, [&](bool) { ++completions; }, false);

    auto other = std::make_unique<StoreStack>();
    StoreStack::setShared(other.get());
    // Asked of the other stack directly, to have its context at hand for the comparisons below.
    const ZLCoreData::ContextRef otherBackground = other->backgroundContext();
    // Opened after the shared stack has changed; any earlier and the queued block might run while
    // its own stack was still the shared one.
    gate.signal();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return completions > 0; }, 20000));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seen, queuedOn);
    EXPECT_NE(seen, otherBackground);
    // Outside such a block the lookup is the shared stack's, as ever.
    EXPECT_EQ(ZLCoreData::backgroundContext(), otherBackground);
    // Points back to the fixture's stack before the other one is destroyed, so the shared pointer
    // doesn't outlive its object.
    StoreStack::setShared(stack.get());
    other.reset();
}

// Puts a file that is no database where the store belongs. The stack has to report it through the
// alert and go on without a store.
TEST_F(StoreStackTest, IncompatibleStoreFile_ShowsTheFatalAlertAndBlocks)
{
    // The fixture's stack is dropped first, so that the new one is the one to meet the bad file.
    stack.reset();
    StoreStack::setShared(nullptr);
    removeStoreFiles();
    {
        QFile file(storeFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A SQLite file starts with a fixed header text, so one filled with a single letter can't
        // be opened as a database.
        file.write(QByteArray(2048, 'z'));
    }
    QStringList shown;
    // Installed before the stack opens its store, which is when the alert is raised. TearDown
    // removes it again.
    StoreStack::setFatalAlertPresenter([&](const QString &title, const QString &message, const QString &button) {
        shown << title << message << button;
    });
    stack = std::make_unique<StoreStack>();
    StoreStack::setShared(stack.get());
    platform::log::Capture capture;
    // Not blocked yet: making the stack doesn't open the store. The request for the coordinator in
    // the next line does, which is why the order of these checks matters.
    EXPECT_FALSE(stack->showBlockScreen());
    ASSERT_TRUE(stack->persistentStoreCoordinator());
    EXPECT_FALSE(stack->persistentStoreCoordinator()->hasStore());
    EXPECT_TRUE(stack->showBlockScreen());
    EXPECT_TRUE(capture.contains(QStringLiteral("Unresolved error ")));
    // Each alert appends three strings, so a list of exactly these three also shows that the alert
    // came up once.
    EXPECT_EQ(shown, (QStringList{QString(), StoreStack::FatalMessage, QStringLiteral("OK")}));
    // Store operations fail quietly instead of crashing.
    EXPECT_FALSE(ZLCoreData::currentOrganization());
    EXPECT_FALSE(ZLCoreData::emptyGridColumn());
}

TEST_F(StoreStackTest, SaveContext_RetriesOnceAndLogsBothFailures)
{
    // Makes the main context open its connection and its tables before one of them is renamed.
    ASSERT_GE(ZLCoreData::mainContext()->countForFetchRequest(FetchRequest(ZLDataItem::entityName())), 0);
    ZLCoreData::emptyGridColumn();
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLGridColumn RENAME TO Away")), 0);
    platform::log::Capture capture;
    // Both tries fail the same way, and the column stays pending on the main context for the later
    // call to write.
    stack->saveContext();
    EXPECT_TRUE(capture.contains(QStringLiteral("Unresolved error saving 1st try")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Unresolved error saving 2nd try")));
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLGridColumn")), 0);
    // Forgets the two failures logged above, so the next check speaks for the second saveContext
    // alone.
    capture.clear();
    stack->saveContext();
    EXPECT_FALSE(capture.contains(QStringLiteral("Unresolved error")));
    EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM ZLGridColumn")), 1);
}

// A delete whose save fails answers the error and says so in the log, and the deletion stays
// pending on the main context, so the next save writes it.
TEST_F(StoreStackTest, GatewayDeletes_FailedSave_AnswersAndLeavesTheDeletionToTheNextSave)
{
    // One gateway delete: the table it empties, how to put one row there, the call itself and the
    // start of its log line. An ASSERT inside arrange leaves just that function, so the row count
    // in the loop confirms the setup.
    struct Case
    {
        const char *name;
        QString table;
        std::function<void()> arrange;
        std::function<Error()> remove;
        QString logged;
    };
    const std::vector<Case> cases{
        {"organization", QStringLiteral("ZLOrganization"),
         [] { ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a"))); },
         [] { return ZLCoreData::deleteOrganization(); }, QStringLiteral("delete org save error: ")},
        {"report", QStringLiteral("ZLReport"),
         [] {
             ZLCoreData::mainContext()->insert<ZLReport>()->setReportID(QStringLiteral("R1"));
             ASSERT_TRUE(ZLCoreData::mainContext()->save());
         },
         [] { return ZLCoreData::deleteReportWithID(QStringLiteral("R1")); }, QStringLiteral("Report id:R1 delete save error: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ASSERT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)), 1);
        // The trigger aborts the DELETE while reads still work, so the object is found and the
        // failure comes from the save.
        ASSERT_EQ(rawSql(QStringLiteral("CREATE TRIGGER injected BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'injected'); END").arg(c.table)), 0);
        platform::log::Capture capture;
        const Error error = c.remove();
        // For the report case this is "The delete of a ZLReport failed: injected". The log line
        // has the same text after the case's own prefix.
        const QString reason = QStringLiteral("The delete of a %1 failed: injected").arg(c.table);
        EXPECT_EQ(error.localizedDescription(), reason);
        EXPECT_TRUE(capture.contains(c.logged + reason)) << capture.lines().join(QLatin1Char('\n')).toStdString();
        // The row is still in the file while the context holds the deletion as a pending change.
        EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)), 1);
        EXPECT_TRUE(ZLCoreData::mainContext()->hasChanges());
        ASSERT_EQ(rawSql(QStringLiteral("DROP TRIGGER injected")), 0);
        // A plain save, without calling the delete again, is enough to carry out the pending
        // deletion.
        EXPECT_TRUE(ZLCoreData::mainContext()->save());
        EXPECT_EQ(rawSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)), 0);
    }
}

// Every gateway operation that saves answers a write the store refuses, or a read it needed
// first that fails, with the error instead of going on as if done; the write's log line says why.
TEST_F(StoreStackTest, GatewaySaves_StoreRefusesTheWriteOrTheRead_AnswerTheError)
{
    // The setups shared by several cases. They leave one saved organization, back stack item or
    // performance entry for the operation to work on.
    const auto organization = [] {
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("1"), QStringLiteral("http://a")));
    };
    const auto pushed = [] { ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, QStringLiteral("R1"))); };
    const auto recorded = [] {
        ZLCoreData::mainContext()->insert<ZLPerformance>()->setEventName(QStringLiteral("Open"));
        ASSERT_TRUE(ZLCoreData::mainContext()->save());
    };
    // Blocks one kind of write on one table: refuse("UPDATE", org) stops updates of the
    // organization but still lets it be read, so an operation gets past its fetch and fails at the
    // save.
    const auto refuse = [](const char *what, const QString &table) {
        return QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected'); END")
            .arg(QLatin1String(what), table);
    };
    const QString dropTrigger = QStringLiteral("DROP TRIGGER injected");
    // Renaming the table makes even a read fail, which a trigger can't do. The fixed name Away,
    // like the trigger's name, means that a fault has to be undone before the next is set.
    const auto away = [](const QString &table) { return QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(table); };
    const auto back = [](const QString &table) { return QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(table); };
    const QString org = QStringLiteral("ZLOrganization");
    const QString nav = QStringLiteral("ZLBackNavStackItem");
    const QString push = QStringLiteral("ZLPushReportItem");
    const QString perf = QStringLiteral("ZLPerformance");

    // One operation with the SQL that makes it fail, the SQL that undoes this, and a piece of text
    // its log must contain.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString fault;
        QString undo;
        std::function<Error()> operation;
        QString logged;
    };
    // Cases whose name ends in "read" rename the table and expect the log line of the fetch. The
    // others use a trigger and expect that of the save.
    const std::vector<Case> cases{
        {"default organization", [] {}, refuse("INSERT", org), dropTrigger, [] { return ZLCoreData::createDefaultOrganization(); },
         QStringLiteral("injected")},
        {"organization", organization, refuse("INSERT", org), dropTrigger,
         [] { return ZLCoreData::setOrganizationWithName(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("http://b")); },
         QStringLiteral("injected")},
        {"organization address", organization, refuse("UPDATE", org), dropTrigger,
         [] { return ZLCoreData::changeOrgUrl(QStringLiteral("http://b")); }, QStringLiteral("save current org url error: ")},
        {"organization address read", organization, away(org), back(org),
         [] { return ZLCoreData::changeOrgUrl(QStringLiteral("http://b")); }, QStringLiteral("get current org error: ")},
        {"organization delete read", organization, away(org), back(org), [] { return ZLCoreData::deleteOrganization(); },
         QStringLiteral("get org error: ")},
        {"performance log", recorded, refuse("DELETE", perf), dropTrigger, [] { return ZLCoreData::deleteAllPerformanceLog(); },
         QStringLiteral("Delete performance log error:")},
        {"performance log read", recorded, away(perf), back(perf), [] { return ZLCoreData::deleteAllPerformanceLog(); },
         QStringLiteral("get performance Array error: ")},
        {"back stack push", [] {}, refuse("INSERT", nav), dropTrigger,
         [] { return ZLCoreData::saveBackStackItemParameters({}, QStringLiteral("R2")); }, QStringLiteral("save back nav item error: ")},
        {"back stack pop", pushed, refuse("DELETE", nav), dropTrigger, [] { return ZLCoreData::deleteBackStackMostRecentNavItem(); },
         QStringLiteral("delete recent nav item error:")},
        {"back stack clear", pushed, refuse("DELETE", nav), dropTrigger, [] { return ZLCoreData::deleteAllBackStackItems(); },
         QStringLiteral("delete recent nav item error:")},
        {"back stack clear read", pushed, away(nav), back(nav), [] { return ZLCoreData::deleteAllBackStackItems(); },
         QStringLiteral("get back stack items array error: ")},
        {"back stack selection", pushed, refuse("UPDATE", nav), dropTrigger,
         [] { return ZLCoreData::updateRecentItemSlicerDict(QVariantMap{{"S1", QVariantList{"East"}}}, QStringLiteral("T1")); },
         QStringLiteral("save recent nav item error:")},
        {"back stack report selection", pushed, refuse("UPDATE", nav), dropTrigger,
         [] { return ZLCoreData::updateRecentItemSlicerDict(QHash<QString, QList<Ref<ZLSlicerValue>>>{{"S1", {}}}, QStringLiteral("T1")); },
         QStringLiteral("save recent nav item error:")},
        {"push marker", [] {}, refuse("INSERT", push), dropTrigger,
         [] { return ZLCoreData::savePushReportID(QStringLiteral("R1"), QStringLiteral("T1")); }, QStringLiteral("save push item error ")},
        {"push marker read", [] {}, away(push), back(push),
         [] { return ZLCoreData::savePushReportID(QStringLiteral("R1"), QStringLiteral("T1")); },
         QStringLiteral("fetch Push item error: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the fault is set, because the setup writes to the same tables.
        c.arrange();
        ASSERT_EQ(rawSql(c.fault), 0);
        platform::log::Capture capture;
        const Error error = c.operation();
        EXPECT_TRUE(error);
        EXPECT_TRUE(capture.contains(c.logged)) << capture.lines().join(QLatin1Char('\n')).toStdString();
        // Undone before the rollback and the second attempt, which has to find a working store.
        ASSERT_EQ(rawSql(c.undo), 0);
        // The next case starts from what is stored.
        ZLCoreData::mainContext()->rollback();
        // Once the store takes writes again, the same operation answers no error.
        EXPECT_FALSE(c.operation());
        // Empties the four tables directly in the file, so that leftovers of one case can't change
        // what the next one finds.
        for (const QString &table : {org, nav, push, perf})
            ASSERT_EQ(rawSql(QStringLiteral("DELETE FROM %1").arg(table)), 0);
        // The rows were deleted without the context knowing, so it has to forget the objects it
        // still holds for them.
        ZLCoreData::mainContext()->reset();
    }
}

// The app builds its model from the compiled description; it must be the model the JSON in the
// package describes, member for member, or stores written before would no longer open.
TEST(StoreStackModel, CompiledDescriptionIsTheJsonOne)
{
    Error error;
    // The path is a macro that has to be defined by the build. If the file can't be loaded, the
    // assertion below prints the error.
    const std::shared_ptr<const platform::store::Model> fromJson = platform::store::Model::load(QStringLiteral(APP_MODEL_PATH), &error);
    ASSERT_TRUE(fromJson) << error.localizedDescription().toStdString();
    const std::shared_ptr<const platform::store::Model> used = StoreStack::shared().managedObjectModel();
    ASSERT_TRUE(used);
    // The comparison answers a text, so when the models differ the failed check prints what it
    // found.
    EXPECT_EQ(modelDifference(*fromJson, *used), QString());
}
