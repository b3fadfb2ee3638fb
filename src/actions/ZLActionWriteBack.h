#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Ref.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class ZLAction;
class ZLActionParameter;
class ZLDICell;
class ZLDIRow;

// The write-back of an action to the publisher, one for every screen that starts one: the
// report screen's direct actions, a page's row actions and the in-grid edit of one cell, whose
// progress the cell itself shows (status 4 sent, 1 waiting, 2 done, 3 failed).
class ZLActionWriteBack
{
public:
    ZLActionWriteBack() = delete;

    // The alert title an error of the reply handling carries beside its message.
    static inline const QString kAlertTitleKey = QStringLiteral("ZLAlertTitle");
    static inline const QString kDefaultRefusal = QStringLiteral("Please check all data has been filled correctly and try again.");

    // The purpose 4 body of `action` for `row` (or none); the in-grid edit also names the
    // action's wait mode.
    static QJsonObject writeBackBody(const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDIRow> &row,
                                     bool withWaitMode);
    // What a dispatch record keeps beside the body for display: "ParamsArray" (the visible
    // parameters) and "ArbitaryInfo" (application, report and tab names).
    static QVariantMap userInfo(const platform::store::Ref<ZLAction> &action);
    // {"DataItemID", "RowID", "ColumnID", "UpdateID"} of the cell; empty for none.
    static QVariantMap cellDataDict(const platform::store::Ref<ZLDICell> &cell);
    // The identifier of an accepted write-back in its "Result": a whole number from 0 up to
    // 2^53. Anything else, a text of digits included, identifies nothing, and nothing can be
    // polled.
    static std::optional<qint64> writeBackID(const QJsonValue &result);
    // Empties the parameter the way the parameter kinds clear an action parameter (by its
    // priority): the body sent already holds its values.
    static void clearSelectedValuesForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);

    // How the caller of a row write-back takes part in the end of it.
    struct RowOptions
    {
        // A "sync" action keeps the caller's wait screen up until its polling has ended.
        bool waitsForSyncPolling = false;
        // After the polling of a "sync" action that refreshes its report.
        std::function<void()> refreshAfterSyncPolling;
        // A failure record that could not be kept, told while the caller is still there.
        std::function<void(const QString &title, const QString &message)> tellLater;
        // A caller with no words of its own for a request that failed on the way (other than
        // for want of a connection, or cancelled) tells it as a refusal without a message.
        bool tellsTransportErrorAsRefusal = false;
    };
    // Runs once on the main queue when the caller may close its wait screen, with the error its
    // alert tells (titled by kAlertTitleKey when it has a title); none for an accepted action.
    using RowCompletion = std::function<void(const platform::Error &alert)>;

    // The row write-back: renews "execid", clears the last visible parameter, sends the body
    // and handles the reply. Offline (or the publisher unreachable) the action waits in the
    // activity center; refused, "Request failed"; accepted, its result is polled and a failed
    // polling keeps the action as failed.
    static void sendRowWriteBack(const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDIRow> &row,
                                 RowOptions options, RowCompletion completion);
    // The reply handling of a row write-back whose body was sent as `body`.
    static void rowWriteBackDidReply(const platform::store::Ref<ZLAction> &action, const QJsonObject &body,
                                     const std::optional<QJsonObject> &reply, const platform::Error &error,
                                     const RowOptions &options, RowCompletion completion);

    // What the screen of an in-grid edit hears: the data item whose cells changed state (the
    // pages redraw it), an alert to show, and the end of the write-back (once, after the last
    // state is stored).
    struct CellEvents
    {
        std::function<void(const QString &dataItemID)> changed;
        std::function<void(const QString &title, const QString &message)> alert;
        std::function<void()> finished;
    };
    // The cell write-back. The cell shows 4 at once (and the new value, for an action that
    // updates it); 1 once the publisher accepted, then the polling's 2 or 3; 3 when refused or
    // when the request failed otherwise than for want of a connection. Without a connection
    // the action waits in the activity center and the cell stays at 4. A refused or failed
    // edit puts the old value back. A cell deleted meanwhile ends it quietly.
    static void sendCellWriteBack(const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDICell> &cell,
                                  const QString &newValue, CellEvents events);

    // Keeps the action in the activity center as waiting, under a random, possibly negative,
    // placeholder identifier.
    [[nodiscard]] static platform::Error keepWaiting(const platform::store::Ref<ZLAction> &action, const QJsonObject &body);
};
