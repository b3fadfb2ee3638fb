#include "Model/CoreData/StoreStack.h"

#include "Model/CoreData/ZLPerformanceBatch.h"
#include "ZLDatabaseModelEntities.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

using platform::Error;
using platform::store::Context;
using platform::store::Coordinator;
using platform::store::Model;

namespace {

StoreStack *g_shared = nullptr;
// The process's own stack, once made.
StoreStack *g_process = nullptr;

// Without the application object no queued work runs any more (the exit handlers run after it
// has gone): waiting for a queue then never ends.
bool queuesRun()
{
    return QCoreApplication::instance() != nullptr;
}

StoreStack::AlertPresenter &alertPresenter()
{
    static StoreStack::AlertPresenter presenter;
    return presenter;
}

QString describe(const QVariantMap &userInfo)
{
    QStringList parts;
    for (auto it = userInfo.constBegin(); it != userInfo.constEnd(); ++it)
        parts << it.key() + QStringLiteral(" = ") + it.value().toString();
    return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
}

} // namespace

StoreStack::StoreStack() = default;

StoreStack::~StoreStack()
{
    // Batched performance records are written while this is still the shared stack: the
    // writing may look a record's report up through it. A stack that is not the shared one
    // leaves them to the one that is, rather than have them written into another store.
    const bool isShared = g_shared == this || (!g_shared && g_process == this);
    if (isShared && queuesRun())
        ZLPerformanceBatch::savePendingPerformance();
    waitForBackgroundWork();
    if (g_shared == this)
        g_shared = nullptr;
    if (g_process == this)
        g_process = nullptr;
    m_observerToken.reset();
    waitForBackgroundWork();
}

StoreStack &StoreStack::shared()
{
    if (g_shared)
        return *g_shared;
    static StoreStack processStack;
    g_process = &processStack;
    return processStack;
}

void StoreStack::setShared(StoreStack *stack)
{
    g_shared = stack;
}

void StoreStack::setFatalAlertPresenter(AlertPresenter presenter)
{
    alertPresenter() = std::move(presenter);
}

QString StoreStack::applicationDocumentsDirectory() const
{
    return platform::FileLocations::documentsFolder();
}

std::shared_ptr<const Model> StoreStack::managedObjectModel()
{
    QMutexLocker lock(&m_mutex);
    if (!m_model) {
        // One description for the whole process: it is compiled into the program (no JSON is
        // read at start-up) and never changes. Objects held past a rebuild, or past the stack
        // that made them, still name their entity from it when they are read.
        static const std::shared_ptr<const Model> compiled = [] {
            registerZLDatabaseModelClasses();
            Error error;
            std::shared_ptr<const Model> model = Model::fromCompiled(compiledZLDatabaseModel(), &error);
            if (!model)
                ZLOG_ERROR(QStringLiteral("the object model cannot be loaded: %1").arg(error.localizedDescription()));
            return model;
        }();
        m_model = compiled;
    }
    return m_model;
}

std::shared_ptr<Coordinator> StoreStack::openCoordinator(const std::shared_ptr<const Model> &model)
{
    auto coordinator = std::make_shared<Coordinator>(model);
    const QString url = QDir(applicationDocumentsDirectory()).filePath(ModelName + QStringLiteral(".sqlite"));
    platform::store::StoreOptions options;
    options.migrateAutomatically = true;
    options.inferMappingAutomatically = true;
    options.fileProtectionComplete = true;
    // A user who is not remembered leaves a store that the next start rebuilds before the login
    // screen shows: a copy of an empty store spares creating its tables and indexes again.
    options.emptyStoreCopy = emptyStoreCopyPath();
    // Its write is flushed to disk: the first start of all does not wait for that before its
    // first frame (keepEmptyStoreCopy).
    options.keepsEmptyCopyAtOpen = false;
    Error error;
    if (!coordinator->addSQLiteStore(url, options, &error)) {
        ZLOG_ERROR(QStringLiteral("Unresolved error %1, %2").arg(error.localizedDescription(), describe(error.userInfo())));
        showFatalErrorMsg();
    }
    return coordinator;
}

std::shared_ptr<Coordinator> StoreStack::persistentStoreCoordinator()
{
    QMutexLocker lock(&m_mutex);
    if (!m_coordinator)
        m_coordinator = openCoordinator(managedObjectModel());
    return m_coordinator;
}

StoreStack::ContextRef StoreStack::makeContext(Context::ConcurrencyType type, Context::MergePolicy policy)
{
    std::shared_ptr<Coordinator> coordinator = persistentStoreCoordinator();
    if (!coordinator)
        return nullptr;
    ContextRef context = Context::create(type, coordinator);
    context->setMergePolicy(policy);
    return context;
}

StoreStack::ContextRef StoreStack::managedObjectContext()
{
    QMutexLocker lock(&m_mutex);
    if (!m_mainContext)
        m_mainContext = makeContext(Context::ConcurrencyType::MainQueue, Context::MergePolicy::MergeByPropertyObjectTrump);
    return m_mainContext;
}

StoreStack::ContextRef StoreStack::backgroundContext()
{
    QMutexLocker lock(&m_mutex);
    if (!m_backgroundContext) {
        m_backgroundContext = makeContext(Context::ConcurrencyType::PrivateQueue, Context::MergePolicy::MergeByPropertyObjectTrump);
        m_backgroundSender = m_backgroundContext.get();
    }
    return m_backgroundContext;
}

void StoreStack::registerCoreDataMergeNotif()
{
    backgroundContext();
    QMutexLocker lock(&m_mutex);
    if (m_observerToken)
        return;
    m_observerToken = std::make_shared<int>(0);
    // The sender is compared when a save is posted, so the subscription follows the background
    // context that a rebuild puts in place.
    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(m_observerToken), Context::DidSaveNotification,
        [this](const platform::Notification &notification) {
            if (notification.object && notification.object == m_backgroundSender.load())
                mergeChanges(notification);
        });
}

void StoreStack::mergeChanges(const platform::Notification &notification)
{
    const platform::store::ChangeSetRef changes = Context::changeSetFromNotification(notification);
    ContextRef main;
    {
        QMutexLocker lock(&m_mutex);
        main = m_mainContext;
    }
    if (!main || !changes)
        return;
    main->perform([main, changes] { main->mergeChangesFromContextDidSave(*changes); });
}

void StoreStack::waitForBackgroundWork()
{
    // In the exit handlers (a process-wide stack ends there) the queue runs nothing any more.
    if (!queuesRun())
        return;
    ContextRef background;
    {
        QMutexLocker lock(&m_mutex);
        background = m_backgroundContext;
    }
    // A queue never given work has none to finish: no hand-off (at start-up it would start the
    // queue's thread only to wait for it).
    if (background && background->queue()->hasBeenGivenWork() && !background->queue()->isCurrent())
        background->performAndWait([] {});
}

void StoreStack::resetOldApplicationModelNamed(const QString &modelName)
{
    const QDir documents(applicationDocumentsDirectory());
    const QString oldPath = documents.filePath(modelName + QStringLiteral(".sqlite"));
    if (!QFile::exists(oldPath))
        return;
    // Nothing queued before the rebuild may write into the files that are about to go.
    waitForBackgroundWork();
    ContextRef oldMain;
    ContextRef oldBackground;
    {
        QMutexLocker lock(&m_mutex);
        oldMain = m_mainContext;
        oldBackground = m_backgroundContext;
    }
    if (oldMain) {
        for (const platform::store::Ref<platform::store::ManagedObject> &object : oldMain->registeredObjects())
            oldMain->deleteObject(object.get());
    }
    // The old connections close before their files are removed, so closing them later cannot
    // remove the new store's write-ahead log.
    if (oldMain)
        oldMain->detachFromStore();
    if (oldBackground)
        oldBackground->performAndWait([oldBackground] { oldBackground->detachFromStore(); });
    QFile::remove(oldPath);
    for (const QString &suffix : {QStringLiteral(".sqlite-shm"), QStringLiteral(".sqlite-wal")}) {
        const QString path = documents.filePath(modelName + suffix);
        if (QFile::exists(path))
            QFile::remove(path);
    }

    QMutexLocker lock(&m_mutex);
    m_model.reset();
    m_model = managedObjectModel();
    m_coordinator = openCoordinator(m_model);
    if (m_coordinator) {
        // Made anew without a copy to start from: the next rebuild has one.
        m_coordinator->keepEmptyCopy();
        m_mainContext = makeContext(Context::ConcurrencyType::MainQueue, Context::MergePolicy::Overwrite);
        m_backgroundContext = makeContext(Context::ConcurrencyType::PrivateQueue, Context::MergePolicy::Overwrite);
        m_backgroundSender = m_backgroundContext.get();
    }
}

QString StoreStack::emptyStoreCopyPath()
{
    return QDir(platform::FileLocations::cachesFolder()).filePath(ModelName + QStringLiteral(".empty.sqlite"));
}

void StoreStack::keepEmptyStoreCopy()
{
    QMutexLocker lock(&m_mutex);
    if (m_coordinator)
        m_coordinator->keepEmptyCopy();
}

void StoreStack::showFatalErrorMsg()
{
    m_showsBlockScreen = true;
    const QString message = FatalMessage;
    auto show = [message] {
        if (const AlertPresenter &presenter = alertPresenter())
            presenter(QString(), message, QStringLiteral("OK"));
        else
            ZLOG_ERROR(QStringLiteral("fatal store alert: %1").arg(message));
    };
    if (platform::dispatch::Queue::main()->isCurrent())
        show();
    else
        platform::dispatch::Queue::main()->async(show);
}

void StoreStack::saveContext()
{
    ContextRef main;
    {
        QMutexLocker lock(&m_mutex);
        main = m_mainContext;
    }
    if (!main || !main->hasChanges())
        return;
    Error error;
    if (main->save(&error))
        return;
    ZLOG_ERROR(QStringLiteral("Unresolved error saving 1st try %1, %2").arg(error.localizedDescription(), describe(error.userInfo())));
    Error second;
    if (!main->save(&second)) {
        if (second)
            ZLOG_ERROR(QStringLiteral("Unresolved error saving 2nd try %1, %2").arg(second.localizedDescription(), describe(second.userInfo())));
    } else {
        ZLOG_WARNING(QStringLiteral("===Warrning: Context saved only on the 2nd try==="));
    }
}
