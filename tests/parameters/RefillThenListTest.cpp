// A change of Region refills Site's thousands of filtered rows in the main context and leaves
// them unsaved; the list reply that comes next has them written on the store's queue before its
// own list, not on the main thread. A write that fails fails the list once and keeps them.

#include "tests/import/ParameterImportSupport.h"

#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"
#include "platform/store/Coordinator.h"

#include <QMutex>
#include <QSet>
#include <QThread>

namespace paramscreen {
namespace {

using importtest::SampleParametersTest;
using platform::store::Context;
using platform::store::ObjectID;
using platform::store::Ref;

// The writes into one table, with the thread each ran on, of the connections opened from now on.
class TableTrace
{
public:
    // Installs a process-wide statement callback that captures this object, so the trace must stay
    // where it was built and live for as long as the callback is set. Statements run before
    // construction are not seen, which is why the tests build it only after open() has imported
    // and saved the sample.
    explicit TableTrace(QString table) : m_table(std::move(table))
    {
        platform::store::Coordinator::setStatementTrace([this](const QString &sql) {
            // Only inserts and deletes count as writes; reads and updates pass by unrecorded. The
            // test is on the start of the text, so the keyword has to come first and in capitals.
            const bool writes = sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("DELETE"));
            // A plain substring match on the table name, enough for the one join table these tests
            // follow.
            if (!writes || !sql.contains(m_table))
                return;
            // The callback runs on whichever thread executes the statement, so entries can come
            // from the store's queue while the test on the main thread reads the counts.
            QMutexLocker lock(&m_mutex);
            m_threads.push_back(QThread::currentThread());
        });
    }
    // Clears the callback before the members it uses are destroyed. A trace set by someone else in
    // the meantime would be cleared as well, so two of these must not overlap.
    ~TableTrace() { platform::store::Coordinator::setStatementTrace(nullptr); }
    // A copy would have no callback of its own, yet its destructor would remove the one that
    // belongs to the first object.
    TableTrace(const TableTrace &) = delete;
    TableTrace &operator=(const TableTrace &) = delete;

    // Counts recorded statements, not rows or transactions: three inserts on one thread give 3,
    // and a thread that wrote nothing gives 0.
    int on(const QThread *thread)
    {
        QMutexLocker lock(&m_mutex);
        return int(std::count(m_threads.begin(), m_threads.end(), thread));
    }

private:
    const QString m_table;
    // Guards m_threads only; m_table is const and is read without it.
    QMutex m_mutex;
    // One entry per matching statement, in the order recorded. The pointers are compared and never
    // dereferenced, so they say which thread wrote and nothing more.
    std::vector<const QThread *> m_threads;
};

// Drives the real parameter screen over the imported sample while its list requests are caught
// instead of sent. A test calls open(), then changeRegion(), and then lets a list arrive, either
// through the captured answer or by calling the import directly. Comparing filteredRowsIn(main(),
// ...) with filteredRowsIn(fresh(), ...) separates what is in memory from what is stored.
class RefillThenListTest : public SampleParametersTest
{
protected:
    // Runs once for the suite, ahead of the first open(), which creates the screen from its
    // storyboard.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerParameterScreen();
    }

    RefillThenListTest() : harness(kit::DeviceProfile::tablet()) {}

    // The harness gives up the navigation controller first, then the fixture drops its own hold on
    // the screen, and the flush lets what that set off run. Only then does the base class tear
    // down what lies underneath.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        screen.reset();
        harness.flush();
        SampleParametersTest::TearDown();
    }

    // The screen over the imported sample report, its defaults saved, its list requests held
    // here.
    void open()
    {
        // Returns nothing because the ASSERT_ macros can be used only in functions returning void.
        // The catalogue is imported before the parameters, and both before the screen is given its
        // report.
        importSampleCatalogue();
        ASSERT_TRUE(importSampleParameters().flag);
        screen = ParametrizedScreenViewController::createFromStoryboard();
        ASSERT_TRUE(screen);
        // Keeps the body and the handler rather than answering, so a test decides when the reply
        // arrives. Only the latest request is kept: a second one replaces both.
        screen->setListRequester([this](const QJsonObject &body, ParametrizedScreenViewController::ListReplyHandler handler) {
            asked = body;
            answer = std::move(handler);
        });
        // The report and the clear flag are set before the screen goes into the window, so they
        // are in place when it is first shown.
        screen->setReportID(kReportID);
        screen->setClearParametersValues(true);
        harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
        harness.flush();
        platform::Error error;
        // Saving here gives the tests a clean start: the rows filled from the defaults are in the
        // file, and a later hasChanges() comes from the refill under test.
        ASSERT_TRUE(main()->save(&error)) << error.localizedDescription().toStdString();
        site = platform::store::ref_cast<ZLReportDynamicCollectionParameter>(parameter("P_PRM_SITE"));
        contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
        ASSERT_TRUE(site && contact);
    }

    // Gives a null reference when there is no sample report, so callers check the result instead
    // of the report.
    static Ref<ZLReportParameter> parameter(const char *id)
    {
        return sampleReport() ? sampleReport()->parameterWithID(QLatin1String(id)) : Ref<ZLReportParameter>();
    }

    // Region set to `name` as its picker sets it, and its dependents filled again.
    void changeRegion(const QString &name)
    {
        const Ref<ZLReportParameter> region = parameter("P_PRM_REGION");
        // The picker works with positions in the full list of value strings, so the name is turned
        // into an index first. A name that is not offered gives -1 and stops here, before anything
        // is filled.
        const qint64 index = ZLParametersHelper::allValuesStringForParameter(region).indexOf(name);
        ASSERT_GE(index, 0);
        ZLParametersHelper::fillValuesForReportParameter(region, {index});
        // Setting Region's own value does not go through the screen; this call is what has the
        // screen fill the parameters that depend on it, Site among them. Nothing here saves, so
        // the refill stays in the main context.
        screen->fillParametersforSourceParameter(region);
        harness.flush();
    }

    // Reads the collection through the given context, so the same ID can give different rows: the
    // unsaved ones through main(), the stored ones through fresh(). Object IDs are returned
    // because they can be compared across contexts, where the objects themselves cannot. The set
    // is empty if the ID does not lead to a dynamic collection.
    static QSet<ObjectID> filteredRowsIn(const std::shared_ptr<Context> &context, const ObjectID &collection)
    {
        QSet<ObjectID> rows;
        const Ref<platform::store::ManagedObject> object = context->objectWithID(collection);
        if (const auto read = platform::store::ref_cast<ZLReportDynamicCollectionParameter>(object))
            for (const Ref<ZLDIRowDC> &row : read->filteredRows())
                rows.insert(row->objectID());
        return rows;
    }

    // Takes the join table's name from the model, so the trace and the ALTER TABLE statements
    // follow the mapping instead of a name written out here.
    static QString filteredRowsTable()
    {
        return ZLCoreData::stack()
            .managedObjectModel()
            ->entity(ZLReportDynamicCollectionParameter::entityName())
            ->relationship(QStringLiteral("filteredRows"))
            ->joinTable;
    }

    // A new context on the main context's coordinator holds none of main()'s unsaved changes, so
    // it shows what has reached the store. One is made for every check, since an older one could
    // still hold rows it had already read.
    static std::shared_ptr<Context> fresh() { return Context::create(Context::ConcurrencyType::MainQueue, main()->coordinator()); }

    // Counts in the store, through the row's data item, so rows that exist only in main() are not
    // included. It is 0 until a contact list has been saved.
    static qint64 storedContactRows()
    {
        return fresh()->countForFetchRequest(platform::store::FetchRequest(ZLDIRow::entityName())
                                                 .where(platform::store::Key(QStringLiteral("dataItem.dataItemID")) == QStringLiteral("P_PRM_CONTACT")));
    }

    // The contacts' list the publisher answers for one site.
    static QJsonObject contactList()
    {
        // The request is written out by hand so that the import can be called without the screen.
        // Only the Data object is returned, because that is what the import takes; the screen's
        // handler is given the whole reply.
        return importtest::Publisher::shared()
            .reply(11, QJsonObject{{QStringLiteral("ReportID"), kReportID},
                                   {QStringLiteral("ParameterID"), QStringLiteral("P_PRM_CONTACT")},
                                   {QStringLiteral("Parameters"),
                                    QJsonArray{QJsonObject{{QStringLiteral("ParameterName"), QStringLiteral("Site")},
                                                           {QStringLiteral("ValueID"), QStringLiteral("HARBOUR")},
                                                           {QStringLiteral("ValueLabel"), QStringLiteral("HARBOUR")}}}}})
            .value(QLatin1String("Data"))
            .toObject();
    }

    // The block runs on the store's queue while the caller waits, so this must not be called while
    // that queue is held up, or from the queue itself. Comparing the result with the trace relies
    // on the queue keeping to one thread.
    static const QThread *storeQueueThread()
    {
        const QThread *thread = nullptr;
        ZLCoreData::backgroundContext()->queue()->sync([&] { thread = QThread::currentThread(); });
        return thread;
    }

    kit::test::Harness harness;
    kit::Ref<ParametrizedScreenViewController> screen;
    Ref<ZLReportDynamicCollectionParameter> site;
    Ref<ZLReportParameterizedParameter> contact;
    QJsonObject asked;
    // Empty until the screen has asked for a list, so a test checks it before calling it.
    ParametrizedScreenViewController::ListReplyHandler answer;
};

// Goes the whole way through the screen: refill, request, reply, then the write on the queue. The
// state is checked right after the reply is handed over and again when the lists are stored,
// because the end result alone would not show where the write ran.
TEST_F(RefillThenListTest, ListReplyAfterARefill_TheSitesAreWrittenOnTheStoreQueueBeforeTheList)
{
    open();
    TableTrace trace(filteredRowsTable());
    const QSet<ObjectID> north = filteredRowsIn(main(), site->objectID());
    changeRegion(QStringLiteral("South"));
    const QSet<ObjectID> south = filteredRowsIn(main(), site->objectID());
    ASSERT_FALSE(south.isEmpty());
    // If both regions filtered to the same sites, every later comparison would pass without the
    // refill having been written.
    ASSERT_NE(south, north);
    ASSERT_TRUE(main()->hasChanges()) << "the refill is left unsaved";
    // The stored rows are still the old ones, so whatever changes in the file after this was
    // written by the list reply.
    EXPECT_EQ(filteredRowsIn(fresh(), site->objectID()), north);

    screen->requestDataItemForParameterizedParameter(contact);
    ASSERT_TRUE(answer);
    // The reply is built from the body the screen really sent, so its parameters are those of the
    // refilled state.
    const QJsonObject reply = importtest::Publisher::shared().reply(11, asked);
    answer(reply, platform::Error());
    // Checked before the main queue runs again: the handler has returned and the save is still
    // under way.
    EXPECT_TRUE(main()->isSavingOnQueue()) << "handed to the store's queue, not written on the main thread";
    EXPECT_TRUE(main()->hasChanges());
    // Completions arrive on the main queue, so the test has to keep it running while it waits;
    // blocking here would keep the lists from finishing.
    EXPECT_TRUE(platform::dispatch::runMainUntil(
        [&] {
            harness.flush();
            return !screen->listsBeingStored();
        },
        20000));
    EXPECT_FALSE(contact->isError());
    EXPECT_FALSE(main()->isSavingOnQueue());
    // The save must not put the old rows back into the main context.
    EXPECT_EQ(filteredRowsIn(main(), site->objectID()), south);

    EXPECT_EQ(filteredRowsIn(fresh(), site->objectID()), south) << "the stored file holds the refilled rows";
    EXPECT_GT(storedContactRows(), 0) << "and the new list";
    // A count above zero also shows that the trace was working, without which the zero for the
    // main thread below would prove nothing.
    EXPECT_GT(trace.on(storeQueueThread()), 0) << "the sites were written on the store's queue";
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0);
}

// Calls the import directly, so the completion's count, flag and thread can be recorded. The same
// list is imported twice, first with the join table missing and then with it back, with no new
// refill in between.
TEST_F(RefillThenListTest, RefillThatCannotBeWritten_FailsTheListOnceOnTheMainQueue_AndStaysUnsaved)
{
    open();
    const QSet<ObjectID> north = filteredRowsIn(main(), site->objectID());
    changeRegion(QStringLiteral("South"));
    const QSet<ObjectID> south = filteredRowsIn(main(), site->objectID());
    ASSERT_NE(south, north);
    // Renaming the join table makes the refill's statements fail in SQLite while the stored rows
    // stay intact under the other name. The refill is already in memory at this point, so only its
    // write is affected.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(filteredRowsTable())), SQLITE_OK);
    const QJsonObject list = contactList();
    struct Record
    {
        int calls = 0;
        // Starts as true so that the expected false can only come from the completion. In the run
        // that succeeds, the call count shows that the completion ran.
        bool flag = true;
        bool onMainThread = true;
    };
    auto import = [&](Record &record) {
        ZLCoreDataImport::saveDataItemForReportParameterizedParameter(list, contact->objectID(), [&record](bool flag) {
            ++record.calls;
            record.flag = flag;
            // Stays false once a call has come on another thread, so a later call on the main
            // thread cannot hide it.
            record.onMainThread = record.onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        EXPECT_EQ(record.calls, 0) << "the import returns before its completion";
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return record.calls > 0; }, 20000));
        // The wait above ends at the first completion. Finishing the background work and running
        // the main queue a little longer gives a second completion the chance to arrive and be
        // counted; the record is captured by reference, so it also has to outlive this.
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
    };

    // Has to be in place before the import, as it is the failed save that writes the message
    // looked for below.
    platform::log::Capture capture;
    Record failed;
    import(failed);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.flag);
    EXPECT_TRUE(failed.onMainThread);
    EXPECT_TRUE(capture.contains(QStringLiteral("Failed to save to data store")));
    // Keeping the changes is what lets the next import write them without another refill.
    EXPECT_TRUE(main()->hasChanges()) << "the refill stays unsaved";
    EXPECT_EQ(filteredRowsIn(main(), site->objectID()), south);
    // The table needs its own name again before a fresh context can read the filtered rows, and
    // before the second import can write them.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(filteredRowsTable())), SQLITE_OK);
    EXPECT_EQ(filteredRowsIn(fresh(), site->objectID()), north) << "nothing of it was written";
    // The list depends on the refill's write: when that fails, no contact row is stored either.
    EXPECT_EQ(storedContactRows(), 0) << "nor the list";

    // Nothing is changed before this import, so the South rows found in the file afterwards are
    // the ones kept from the failed write.
    Record done;
    import(done);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.flag);
    EXPECT_EQ(filteredRowsIn(fresh(), site->objectID()), south);
    EXPECT_GT(storedContactRows(), 0);
}

// A second refill and list while the first refill's write has not run: the second import waits
// for nothing on the main thread, its refill is written on the store's queue after the first,
// each list completes once, and the file ends with the last refill.
TEST_F(RefillThenListTest, SecondRefillAndListWhileTheFirstWriteWaits_FollowsItOnTheStoreQueue)
{
    // The order matters: the trace starts after the sample is saved, the queue is blocked before
    // the first refill, and both imports are handed over before it is released.
    open();
    TableTrace trace(filteredRowsTable());
    const QSet<ObjectID> north = filteredRowsIn(main(), site->objectID());
    const QJsonObject list = contactList();
    std::vector<int> calls(2, 0);
    // False to begin with, so the two true values at the end must have been set by the
    // completions.
    std::vector<bool> flags(2, false);
    auto import = [&](size_t n) {
        ZLCoreDataImport::saveDataItemForReportParameterizedParameter(list, contact->objectID(), [&calls, &flags, n](bool flag) {
            ++calls[n];
            flags[n] = flag;
        });
    };
    // The store's queue held until the second import is handed over (and at the latest when
    // the test ends).
    struct Gate
    {
        // Shared with the waiting block, so the semaphore lives until both sides are done with it.
        // The signal in the destructor frees the queue even when an ASSERT_ leaves the test early.
        std::shared_ptr<platform::dispatch::Semaphore> semaphore = std::make_shared<platform::dispatch::Semaphore>(0);
        ~Gate() { semaphore->signal(); }
    } gate;
    // Work put on this queue afterwards stays behind this block, which keeps the first refill's
    // write pending.
    ZLCoreData::backgroundContext()->queue()->async([held = gate.semaphore] { held->wait(); });

    changeRegion(QStringLiteral("South"));
    const QSet<ObjectID> south = filteredRowsIn(main(), site->objectID());
    ASSERT_NE(south, north);
    import(0);
    // Going through North makes the second refill a real change on top of the first, whose write
    // is still waiting, and it ends on South again.
    changeRegion(QStringLiteral("North"));
    changeRegion(QStringLiteral("South"));
    import(1);
    // Reaching this line at all shows that the second import did not wait for the held queue.
    EXPECT_TRUE(main()->isSavingOnQueue());
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0) << "neither refill was written here";
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
    // Both writes can now run in turn. The gate signals once more when the test ends, when nothing
    // is waiting on it.
    gate.semaphore->signal();

    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return calls[0] > 0 && calls[1] > 0; }, 20000));
    ZLCoreData::stack().waitForBackgroundWork();
    platform::dispatch::runMainFor(30);
    // Looked at only after the extra wait, so exactly one completion per import is checked and not
    // just at least one.
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(flags, (std::vector<bool>{true, true}));
    EXPECT_FALSE(main()->isSavingOnQueue());
    EXPECT_EQ(filteredRowsIn(main(), site->objectID()), south);
    EXPECT_EQ(filteredRowsIn(fresh(), site->objectID()), south) << "the file ends with the last refill";
    EXPECT_GT(storedContactRows(), 0);
    EXPECT_GT(trace.on(storeQueueThread()), 0);
    EXPECT_EQ(trace.on(QCoreApplication::instance()->thread()), 0) << "the main thread wrote no site";
}

} // namespace
} // namespace paramscreen
