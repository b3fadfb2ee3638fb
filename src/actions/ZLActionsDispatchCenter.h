#pragma once

#include "Model/CoreData/DispatchStatus.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/Ref.h"

#include <QJsonObject>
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
    // How many records hold one of `statuses` and a dispatchDate strictly after `afterSeconds`
    // (seconds since 1970), counted by the store without reading a record; records without a
    // date never count. -1, with `error` set, when the store cannot be read.
    [[nodiscard]] qint64 countDispatchActions(const QList<DispatchStatus> &statuses, double afterSeconds,
                                              platform::Error *error = nullptr) const;
    // What the activity log lists, oldest first: the records that wait, are being resent or
    // failed, and those whose stored number is no status at all (they read as failed). Nothing
    // that is still open is left invisible in the store.
    QList<platform::store::Ref<ZLActionDispatch>> openDispatchActions() const;

    // Sends the record holding `writeBackID` again and follows it to its end: `failed`, or
    // `completed` and deleted. Nothing happens for no record, a record without a stored body,
    // or one whose resend is already under way. A body that carries Salesforce credentials gets
    // the token the credential store holds now; with none stored it is not sent and waits.
    // A failed record whose last identifier the publisher gave is first asked about once:
    // completed, it goes; still pending, it is polled; else it is sent.
    void resubmitWriteBackID(const QString &writeBackID);
    // resubmitWriteBackID for each identifier in turn, the statuses they set kept in one save and
    // announced once before any is sent.
    void resubmitWriteBackIDs(const QStringList &writeBackIDs);
    // Sends `body` as a write-back for the record holding `forWriteBackID` and handles the reply;
    // it changes no status before sending.
    void sendActionDict(const QVariantMap &body, const QString &forWriteBackID);
    // Mends the records a resend left in progress when the app last ended: one the publisher had
    // accepted is polled under the identifier it gave; any other is failed, for the person to
    // send again or not. Nothing is sent by itself. Run once per launch, before any resend.
    void resumeInterruptedResends();

    // Whether the last of the record's identifiers is one the publisher gave (not a placeholder
    // made while offline).
    static bool lastWriteBackIDIsPublishers(const ZLActionDispatch &record);
    // The name a record is shown under when its action is not in the store: the stored body's
    // "WB_Data" / "Action" / "ActionName", or the empty text.
    static QString storedActionName(const ZLActionDispatch &record);

private:
    // One resend decided: what is sent for which record, and whether the publisher is first asked
    // about the identifier it gave.
    struct Resend
    {
        platform::store::Ref<ZLActionDispatch> record;
        QString writeBackID;
        QVariantMap body;
        QString actionName;
        std::optional<qint64> askable;
    };

    ZLActionsDispatchCenter();
    // Sets the status the resend starts with (in progress, or waiting for a Salesforce sign-in),
    // unsaved; `changed` tells whether it set one. None when nothing is to be sent.
    std::optional<Resend> prepareResend(ZLActionDispatch &record, const QString &writeBackID, bool *changed);
    // How many resends start in one turn of the main queue.
    static constexpr qsizetype kResendSlice = 20;
    void startResend(const Resend &resend);
    // Starts resends[from...] a slice per turn.
    void startResends(const std::shared_ptr<const QList<Resend>> &resends, qsizetype from);
    // `known`, when it is still the live record holding `writeBackID`; else the store's answer.
    static platform::store::Ref<ZLActionDispatch> liveRecord(const platform::store::Ref<ZLActionDispatch> &known,
                                                             const QString &writeBackID);
    void sendForRecord(const QVariantMap &body, const QString &writeBackID, const platform::store::Ref<ZLActionDispatch> &known);
    void pollResend(qint64 pollingID, const QString &actionName, const QString &writeBackID,
                    const platform::store::Ref<ZLActionDispatch> &known);
    void resendDidReply(const QString &writeBackID, const platform::store::Ref<ZLActionDispatch> &known,
                        const std::optional<QJsonObject> &reply, const platform::Error &error);
    void resendPolled(const QString &writeBackID, const platform::store::Ref<ZLActionDispatch> &known, DispatchStatus status);
    void completeRecord(const platform::store::Ref<ZLActionDispatch> &record);
    void setStatusLogged(DispatchStatus status, const QString &writeBackID);
    void setStatusLogged(DispatchStatus status, const platform::store::Ref<ZLActionDispatch> &record);
    void notifyUpdate();
    // Saves the main context and posts the update; a failed save is logged and answered, and
    // posts nothing.
    [[nodiscard]] platform::Error saveThenNotify(platform::store::Context &main);
};
