#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "platform/store/Model.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace platform {
struct Notification;
}

// The application's store stack: the model, the coordinator over "ZLDatabaseModel.sqlite" in the
// documents folder, the main context and the background context. The application delegate owns
// one and makes it the shared one; every member is created on first access and then kept.
class StoreStack
{
public:
    using Context = platform::store::Context;
    using ContextRef = std::shared_ptr<Context>;
    // Shows the fatal store alert: title, message, the one button's title.
    using AlertPresenter = std::function<void(const QString &, const QString &, const QString &)>;

    static inline const QString ModelName = QStringLiteral("ZLDatabaseModel");
    static inline const QString FatalMessage =
        QStringLiteral("Downgrade is not supported,\nPlease delete and install Zenlark application.");

    StoreStack();
    ~StoreStack();
    StoreStack(const StoreStack &) = delete;
    StoreStack &operator=(const StoreStack &) = delete;

    // The stack the store gateway works on: the one last made shared, else a process-wide one.
    static StoreStack &shared();
    static void setShared(StoreStack *stack);
    // Filled in by the presentation layer; until then the alert is logged.
    static void setFatalAlertPresenter(AlertPresenter presenter);

    std::shared_ptr<const platform::store::Model> managedObjectModel();
    std::shared_ptr<platform::store::Coordinator> persistentStoreCoordinator();
    ContextRef managedObjectContext();
    ContextRef backgroundContext();
    QString applicationDocumentsDirectory() const;

    void registerCoreDataMergeNotif();
    void mergeChanges(const platform::Notification &notification);
    void resetOldApplicationModelNamed(const QString &modelName);
    // Writes the copy of the empty store that opening the store made when it created the file
    // (a rebuild then starts from it); nothing when the file was there already.
    void keepEmptyStoreCopy();
    // Where that copy is kept.
    static QString emptyStoreCopyPath();
    void showFatalErrorMsg();
    bool showBlockScreen() const { return m_showsBlockScreen; }
    bool showsBlockScreen() const { return m_showsBlockScreen; }
    void saveContext();

    // Waits until the background queue has run everything queued on it so far; at once once the
    // application object has gone, when no queue runs anything any more.
    void waitForBackgroundWork();

private:
    std::shared_ptr<platform::store::Coordinator> openCoordinator(const std::shared_ptr<const platform::store::Model> &model);
    ContextRef makeContext(Context::ConcurrencyType type, Context::MergePolicy policy);

    mutable QRecursiveMutex m_mutex;
    std::shared_ptr<const platform::store::Model> m_model;
    std::shared_ptr<platform::store::Coordinator> m_coordinator;
    ContextRef m_mainContext;
    ContextRef m_backgroundContext;
    std::atomic<const void *> m_backgroundSender{nullptr};
    std::shared_ptr<int> m_observerToken;
    std::atomic<bool> m_showsBlockScreen{false};
};
