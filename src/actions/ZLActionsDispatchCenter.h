#pragma once

#include "Model/CoreData/DispatchStatus.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QObject;
class ZLActionDispatch;
namespace platform::store {
class Context;
}

// The records of the actions that did not go through at once: sent while offline, or polled to
// a failure. It is their only writer, and posts "DispatchUpdated" after each saved creation or
// status change (never after a deletion). Main thread only: the records live in the main context.
class ZLActionsDispatchCenter
{
public:
    static ZLActionsDispatchCenter &defaultCenter();

    const QString kDispatchUpdate;

    void registerDispatchUpdateObserver(const QObject *observer, platform::NotificationCenter::Handler handler);
    void registerDispatchUpdateObserver(std::weak_ptr<const void> observer, platform::NotificationCenter::Handler handler);
    void unRegisterDispatchUpdateObserver(const void *observer);

    // Creates and saves one record holding `actionBodyDict` unchanged. From `userInfo` it keeps
    // "ParamsArray" (a list of text-to-text maps) and "ArbitaryInfo" (a text-to-text map) when
    // they have those shapes. A failed save answers its error and posts nothing; the record then
    // stays in the main context unsaved, so a later save may still keep it.
    [[nodiscard]] platform::Error createDispatchAction(const QString &actionID, const QVariantMap &actionBodyDict,
                                                       const QVariantMap &userInfo,
                                                       const std::optional<QString> &WriteBackID, DispatchStatus status);
    // Deletes the oldest record with that dispatchID; no notification.
    [[nodiscard]] platform::Error deleteActionDispatch(const QString &dispatchID);
    // Sets the status of the oldest record holding that write-back identifier and saves; nothing
    // (no error) when no record holds it.
    [[nodiscard]] platform::Error setStatus(DispatchStatus status, const QString &forWriteBackID);
    // Oldest first.
    QList<platform::store::Ref<ZLActionDispatch>> dispatchActionsWithStatuses(const QList<DispatchStatus> &statuses) const;
    QList<platform::store::Ref<ZLActionDispatch>> dispatchPendingActions() const;

private:
    ZLActionsDispatchCenter();
    void notifyUpdate();
    // Saves the main context and posts the update; a failed save is logged and answered, and
    // posts nothing.
    [[nodiscard]] platform::Error saveThenNotify(platform::store::Context &main);
};
