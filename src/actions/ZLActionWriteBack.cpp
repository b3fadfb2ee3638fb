/*
 * Sends an action's write-back for a whole row or one edited cell and follows it until the outcome
 * is known. Both senders build the request body, clear the last parameter's selection and send. An
 * unreachable server leaves a waiting record, a refusal becomes an alert, and an accepted request
 * with a usable identifier is polled, with a record kept if the polling ends in failure. The cell
 * path shares one EditedCell across its callbacks and shows progress in the stored cell; the row
 * path reports through a single completion.
 */
#include "actions/ZLActionWriteBack.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/Guid.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetError.h"
#include "platform/store/Context.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <cmath>
#include <memory>

using platform::store::Ref;

namespace {

// The largest identifier a JSON number carries exactly.
constexpr qint64 kLargestWriteBackID = qint64(1) << 53;

// Packs title and message into one error: the message is its localized description, and the title
// sits in the user info under kAlertTitleKey.
platform::Error alertError(const QString &domain, int code, const QString &title, const QString &message)
{
    return platform::Error(domain, code,
                           QVariantMap{{platform::Error::LocalizedDescriptionKey, message},
                                       {ZLActionWriteBack::kAlertTitleKey, title}});
}

// A record that could not be kept: the user must not believe the action is safe.
platform::Error unkeptRecordAlert(const platform::Error &saveError)
{
    return alertError(QStringLiteral("Zenlark"), 555, QStringLiteral("Request failed"),
                      QStringLiteral("The action could not be kept in the activity center: %1").arg(saveError.localizedDescription()));
}

// Turns a null string into an empty, non-null one and leaves other text as it is.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Both senders call this first, so the stored value is already new when the request goes out.
void renewExecutionID()
{
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().stringValue());
}

// A null action, or one with no parameters, gives a null Ref, which the senders pass on to the
// clearing step as it is.
Ref<ZLActionParameter> lastVisibleParameter(const Ref<ZLAction> &action)
{
    const QList<Ref<ZLActionParameter>> visible = action ? action->parametersArray() : QList<Ref<ZLActionParameter>>();
    return visible.isEmpty() ? Ref<ZLActionParameter>() : visible.last();
}

// What a failed write-back keeps, read when the publisher accepts it: the polling may end after
// the action is gone from the store.
struct FailedRecord
{
    QString actionID;
    QVariantMap userInfo;
    QVariantMap body;
    qint64 writeBackID = 0;

    // Copies what the record needs while the action can still be read. If the action is already
    // unusable, the identifier and user info are empty, but the body and write-back identifier are
    // still kept.
    static FailedRecord of(const Ref<ZLAction> &action, const QJsonObject &body, qint64 writeBackID)
    {
        const bool usable = action && action->isValid();
        return {usable ? orEmpty(action->actionID()) : QStringLiteral(""),
                usable ? ZLActionWriteBack::userInfo(action) : QVariantMap(), body.toVariantMap(), writeBackID};
    }

    platform::Error keep() const
    {
        // The record is filed under the server's own number as text, 42 becoming "42";
        // keepWaiting() has no such number and makes one up. An empty error means that the record
        // was saved.
        return ZLActionsDispatchCenter::defaultCenter().createDispatchAction(actionID, body, userInfo, QString::number(writeBackID),
                                                                             DispatchStatus::failed);
    }
};

// The edited cell, followed across the replies by its store identity.
struct EditedCell
{
    Ref<ZLAction> action;
    Ref<ZLDICell> cell;
    // Copied when the edit starts, so that gone() can look the cell up and setStatus() can save by
    // identity in later callbacks.
    platform::store::ObjectID objectID;
    QString dataItemID;
    QVariantMap cellData;
    // The body as sent; keepWaiting() stores this same one if the server cannot be reached.
    QJsonObject body;
    QString oldValue;
    // True only while the cell holds a value written by this edit, so restoreValue() leaves a cell
    // alone that was never changed.
    bool valueChanged = false;
    ZLActionWriteBack::CellEvents events;
    bool finished = false;

    // Deleted from the store meanwhile (or its context gone): nothing more to show or keep.
    bool gone() const
    {
        platform::store::Context *context = cell ? cell->managedObjectContext() : nullptr;
        // Tested before the lookup by identity. A cell that passes here but has no context counts
        // as still present, which is why setStatus() and restoreValue() check for a context
        // themselves.
        if (!cell || !cell->isValid() || cell->isDeleted())
            return true;
        return context && !context->objectWithID(objectID);
    }
    void setStatus(int status)
    {
        if (!cell->managedObjectContext())
            return;
        // The status goes to the screen's object and, by identity, to the store.
        cell->setStatus(status);
        ZLCoreData::saveCellStatus(objectID, status);
    }
    // A refused or failed edit shows the value the server still has.
    void restoreValue()
    {
        if (valueChanged && cell->managedObjectContext())
            cell->setValue(oldValue);
        // Cleared even when there was no context to write to, so a value is put back at most once.
        valueChanged = false;
    }
    void changed() const
    {
        if (events.changed)
            events.changed(dataItemID);
    }
    void alert(const QString &title, const QString &message) const
    {
        if (events.alert)
            events.alert(title, message);
    }
    void finish()
    {
        // The callback that ends the edit runs at most once, however many paths reach this point.
        if (finished)
            return;
        finished = true;
        if (events.finished)
            events.finished();
    }
};

// Takes the cases in a fixed order: unreachable, cell gone, other error, refusal, nothing to poll,
// polling. Each branch ends in finish(), the last one from inside the polling callback.
void cellWriteBackDidReply(const std::shared_ptr<EditedCell> &edit, const std::optional<QJsonObject> &reply,
                           const platform::Error &error)
{
    // Comes before the gone() check because the waiting record is built from the action and body,
    // not the cell: the action is kept even if the cell has been deleted meanwhile. The cell is
    // left as it was sent, with its new value and StatusSent.
    if (ServerManager::isServerUnreachable(error)) {
        ZLOG(QStringLiteral("action Write back - no connection"));
        const platform::Error saveError = ZLActionWriteBack::keepWaiting(edit->action, edit->body);
        if (saveError)
            edit->alert(QStringLiteral("Request failed"), unkeptRecordAlert(saveError).localizedDescription());
        else
            edit->alert(ServerManager::unreachableMessage(error), QStringLiteral("Your action is waiting on activity center"));
        edit->finish();
        return;
    }
    // The branches below write to the cell, so a deleted one must be turned away first.
    if (edit->gone()) {
        edit->finish();
        return;
    }
    if (error) {
        // Not sent, or sent with no answer to tell: the edit is not in, and nothing will poll it.
        edit->restoreValue();
        // Follows restoreValue(), so the old value is back in the cell by the time the status is
        // saved.
        edit->setStatus(ZLDICell::StatusFailed);
        edit->changed();
        // A cancelled request still restores the cell and marks it failed, but raises no alert.
        if (!platform::net::URLError::isCancelled(error))
            edit->alert(QString(), error.localizedDescription());
        edit->finish();
        return;
    }
    if (!replyStatusIsSuccess(*reply)) {
        const QString message = replyMessage(*reply, ZLActionWriteBack::kDefaultRefusal);
        edit->restoreValue();
        edit->setStatus(ZLDICell::StatusFailed);
        edit->changed();
        ZLOG_ERROR(QStringLiteral("Action failed : %1").arg(message));
        edit->alert(QStringLiteral("Request failed"), message);
        edit->finish();
        return;
    }
    const std::optional<qint64> writeBackID = ZLActionWriteBack::writeBackID(reply->value(QLatin1String("Result")));
    // Tests for presence, not value: a "Result" of 0 is a usable identifier and goes on to
    // polling.
    if (!writeBackID) {
        // Accepted with nothing to poll: nothing is left to wait for.
        edit->setStatus(ZLDICell::StatusSucceeded);
        edit->changed();
        edit->finish();
        return;
    }
    // Set before the polling starts, so that it cannot overwrite an outcome reported by the
    // callback.
    edit->setStatus(ZLDICell::StatusWaiting);
    edit->changed();
    const qint64 id = *writeBackID;
    const FailedRecord record = FailedRecord::of(edit->action, edit->body, id);
    // The closure's share of `edit` keeps the state alive until the polling ends. The cell data
    // goes along here, where the row path passes none.
    ServerManager::defaultManager().startPollingForWBID(
        id, edit->action && edit->action->isValid() ? orEmpty(edit->action->name()) : QStringLiteral(""), 0, edit->cellData,
        [edit, record](DispatchStatus status, const QString &) {
            // Checked again because the cell can be deleted while the polling runs. This returns
            // before record.keep(), so a failure for a deleted cell leaves no record.
            if (edit->gone()) {
                edit->finish();
                return;
            }
            // The poller stored the outcome in the background; the screen's copy reads it now.
            if (platform::store::Context *context = edit->cell->managedObjectContext())
                context->refreshObject(edit->cell.get(), true);
            // The refresh above has to come first: the old value and failed status are then
            // written on top of what it read. For other outcomes the cell shows what the refresh
            // brought.
            if (status == DispatchStatus::failed) {
                edit->restoreValue();
                edit->setStatus(ZLDICell::StatusFailed);
                // The failure itself shows as the cell's status; an alert appears only if the
                // record could not be saved.
                if (const platform::Error saveError = record.keep())
                    edit->alert(QStringLiteral("Request failed"), unkeptRecordAlert(saveError).localizedDescription());
            }
            edit->changed();
            edit->finish();
        });
}

} // namespace

// --- Bodies ---

QJsonObject ZLActionWriteBack::writeBackBody(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, bool withWaitMode)
{
    // Each link of the chain may be absent. A null action or template makes the links after it
    // null, and the fields taken from them become null strings, so the body keeps the same shape.
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    QJsonArray parameters;
    if (action) {
        // Uses the full parameter list, whereas userInfo() stores only the visible ones.
        for (const Ref<ZLActionParameter> &parameter : action->fullParametersArray())
            parameters.append(QJsonObject::fromVariantMap(parameter->actionRequestDict()));
    }
    QJsonObject actionObject{
        {QStringLiteral("ActionDescription"), QStringLiteral("")},
        {QStringLiteral("ActionID"), action ? action->actionID() : QString()},
        {QStringLiteral("ActionName"), action ? action->name() : QString()},
        {QStringLiteral("ButtonText"), action ? action->buttonText() : QString()},
        {QStringLiteral("parameters"), parameters},
    };
    // Only the cell write-back asks for this; in the row body the key is absent altogether, not
    // empty.
    if (withWaitMode)
        actionObject.insert(QStringLiteral("WaitMode"), action ? orEmpty(action->waitMode()) : QStringLiteral(""));
    // "Rows" holds exactly one entry; for a null row its "Data" is an empty array.
    const QJsonArray rowData = row ? QJsonArray::fromVariantList(row->oldDataArray()) : QJsonArray();
    // "TabID" carries the template's identifier, while "TabName" comes from the tab that owns the
    // template.
    return {
        {QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
        {QStringLiteral("ReportID"), report ? report->reportID() : QString()},
        {QStringLiteral("TabID"), templ ? templ->templateID() : QString()},
        {QStringLiteral("TabName"), tab ? tab->name() : QString()},
        {QStringLiteral("WB_Data"), QJsonObject{{QStringLiteral("Action"), actionObject},
                                                {QStringLiteral("Rows"), QJsonArray{QJsonObject{{QStringLiteral("Data"), rowData}}}}}},
    };
}

// Builds what a dispatch record keeps beside the body. It walks from the action up to its
// application, and a break in the chain turns the names beyond it into empty texts.
QVariantMap ZLActionWriteBack::userInfo(const Ref<ZLAction> &action)
{
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    const Ref<ZLFolder> folder = report ? report->folder() : Ref<ZLFolder>();
    const Ref<ZLApplication> application = folder ? folder->application() : Ref<ZLApplication>();
    // The keys go into the stored record exactly as spelled here, "ArbitaryInfo" included, so
    // whoever reads the record must use the same spelling.
    return {
        {QStringLiteral("ParamsArray"), action ? action->visibleParametersDictRepresentation() : QVariantList()},
        {QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), orEmpty(application ? application->name() : QString())},
                                                     {QStringLiteral("ReportName"), orEmpty(report ? report->name() : QString())},
                                                     {QStringLiteral("TabName"), orEmpty(tab ? tab->name() : QString())}}},
    };
}

// A null cell gives an empty map. A cell without a column or row still gives the four keys, with
// empty texts and a "RowID" of 0.
QVariantMap ZLActionWriteBack::cellDataDict(const Ref<ZLDICell> &cell)
{
    if (!cell)
        return {};
    const Ref<ZLDIColumn> column = cell->column();
    const Ref<ZLDataItem> item = column ? column->dataItem() : Ref<ZLDataItem>();
    const Ref<ZLDIRow> row = cell->row();
    return {{QStringLiteral("DataItemID"), orEmpty(item ? item->dataItemID() : QString())},
            {QStringLiteral("RowID"), row ? row->rowID() : qint64(0)},
            {QStringLiteral("ColumnID"), orEmpty(column ? column->columnID() : QString())},
            {QStringLiteral("UpdateID"), orEmpty(item ? item->updateID() : QString())}};
}

// Reads the identifier from the reply and gives nothing if it cannot be used as one. The number 42
// gives 42 and 0 gives 0; -1, 42.5, the string "42" and a missing value give nullopt.
std::optional<qint64> ZLActionWriteBack::writeBackID(const QJsonValue &result)
{
    if (!result.isDouble())
        return std::nullopt;
    const double number = result.toDouble();
    // The range is checked before the cast below because converting a double that does not fit
    // into qint64 is undefined behaviour. The bound itself, 2^53 = 9007199254740992, is accepted.
    if (!std::isfinite(number) || number < 0 || number > double(kLargestWriteBackID) || std::floor(number) != number)
        return std::nullopt;
    return qint64(number);
}

void ZLActionWriteBack::clearSelectedValuesForActionParameter(const Ref<ZLActionParameter> &parameter)
{
    ZLParametersHelper::clearSelectedValuesForActionParameter(parameter);
}

platform::Error ZLActionWriteBack::keepWaiting(const Ref<ZLAction> &action, const QJsonObject &body)
{
    // No server identifier exists yet, so a random signed 32-bit number stands in for it; the text
    // may start with a minus sign.
    const QString placeholder = QString::number(qint32(QRandomGenerator::global()->generate()));
    // The body was built before the senders cleared the parameter, so it still holds the values
    // that were sent.
    return ZLActionsDispatchCenter::defaultCenter().createDispatchAction(action ? orEmpty(action->actionID()) : QStringLiteral(""),
                                                                         body.toVariantMap(), userInfo(action), placeholder,
                                                                         DispatchStatus::waiting);
}

// --- Row write-back ---

void ZLActionWriteBack::sendRowWriteBack(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, RowOptions options,
                                         RowCompletion completion)
{
    renewExecutionID();
    // Sent without "WaitMode": for a row, waiting is decided on this side, in
    // rowWriteBackDidReply().
    const QJsonObject body = writeBackBody(action, row, false);
    // Must stay after the body is built, since the body reads the parameters' values; clearing
    // first would send the last one emptied.
    clearSelectedValuesForActionParameter(lastVisibleParameter(action));
    ReplyOnce::request(ServerPurpose::WriteBack, body,
                       [action, body, options = std::move(options), completion = std::move(completion)](
                           const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           rowWriteBackDidReply(action, body, reply, error, options, completion);
                       });
}

// Each path leads to one call of the completion: at once, or from the polling callback when the
// action is waited for.
void ZLActionWriteBack::rowWriteBackDidReply(const Ref<ZLAction> &action, const QJsonObject &body,
                                             const std::optional<QJsonObject> &reply, const platform::Error &error,
                                             const RowOptions &options, RowCompletion completion)
{
    // A publisher that cannot be reached keeps the action for later, as no network does.
    if (ServerManager::isServerUnreachable(error)) {
        ZLOG(QStringLiteral("action Write back - no connection"));
        const platform::Error saveError = keepWaiting(action, body);
        // The completion gets an error even when the record was kept, because the error carries
        // the title and message to show. It keeps the original domain and code, so the caller can
        // still tell what happened.
        completion(saveError ? unkeptRecordAlert(saveError)
                             : alertError(error.domain(), error.code(), ServerManager::unreachableMessage(error),
                                          QStringLiteral("Your action is waiting on activity center")));
        return;
    }
    // A cancellation is passed on unchanged whatever the options say. Other transport errors are
    // too, unless the caller wants them told as a refusal.
    if (error && (!options.tellsTransportErrorAsRefusal || platform::net::URLError::isCancelled(error))) {
        completion(error);
        return;
    }
    if (error || !reply || !replyStatusIsSuccess(*reply)) {
        // For a transport error the user gets the default refusal text, while the log line below
        // holds the real description.
        const QString message = reply && !error ? replyMessage(*reply, kDefaultRefusal) : kDefaultRefusal;
        ZLOG_ERROR(QStringLiteral("Action failed : %1").arg(error ? error.localizedDescription() : message));
        completion(alertError(QStringLiteral("Zenlark"), 555, QStringLiteral("Request failed"), message));
        return;
    }
    // Without a usable write-back identifier there is nothing to poll, and nothing left to wait for.
    const std::optional<qint64> writeBackID = ZLActionWriteBack::writeBackID(reply->value(QLatin1String("Result")));
    if (!writeBackID) {
        completion({});
        return;
    }
    const qint64 id = *writeBackID;
    // The action is read now, before the polling starts, because it may be deleted while that
    // runs.
    const bool usable = action && action->isValid();
    // Waiting takes three things: the caller's option, a usable action and its wait mode. Case
    // does not matter, so "Sync" and "SYNC" both count.
    const bool isSync = options.waitsForSyncPolling && usable && action->waitMode().toLower() == QLatin1String("sync");
    const bool refreshes = usable && action->isAutoRefresh();
    const QString actionName = usable ? orEmpty(action->name()) : QStringLiteral("");
    // Only a failure is kept; a completed action leaves no record.
    auto keepFailure = [record = FailedRecord::of(action, body, id)](DispatchStatus status) -> platform::Error {
        return status == DispatchStatus::failed ? record.keep() : platform::Error();
    };
    // The caller waits for the outcome here, but a failed status is not itself passed on as an
    // error: the completion gets one only when the failure record could not be saved.
    if (isSync) {
        ServerManager::defaultManager().startPollingForWBID(
            id, actionName, 0, std::nullopt,
            [keepFailure, refreshes, completion, refresh = options.refreshAfterSyncPolling](DispatchStatus status, const QString &) {
                const platform::Error saveError = keepFailure(status);
                completion(saveError ? unkeptRecordAlert(saveError) : platform::Error());
                // Runs after the completion and whatever the status, provided the action refreshes
                // automatically and a callback was given.
                if (refreshes && refresh)
                    refresh();
            });
        return;
    }
    ServerManager::defaultManager().startPollingForWBID(
        id, actionName, 0, std::nullopt, [keepFailure, tell = options.tellLater](DispatchStatus status, const QString &) {
            const platform::Error saveError = keepFailure(status);
            // The polling outlives the wait screen; the user hears of the lost record while the
            // screen is still there.
            if (saveError && tell)
                tell(QStringLiteral("Request failed"), unkeptRecordAlert(saveError).localizedDescription());
        });
    // Reports success as soon as the polling has been started, without its outcome. The completion
    // is used up by then, so a record lost later is told through `tellLater`.
    completion({});
}

// --- Cell write-back ---

void ZLActionWriteBack::sendCellWriteBack(const Ref<ZLAction> &action, const Ref<ZLDICell> &cell, const QString &newValue,
                                          CellEvents events)
{
    renewExecutionID();
    auto edit = std::make_shared<EditedCell>();
    edit->action = action;
    edit->cell = cell;
    // Set before the check for a null cell, so that finish() can already reach the caller.
    edit->events = std::move(events);
    edit->cellData = cellDataDict(cell);
    edit->dataItemID = edit->cellData.value(QStringLiteral("DataItemID")).toString();
    // Built before the cell takes its new value and before the parameter is cleared.
    edit->body = writeBackBody(action, cell ? cell->row() : Ref<ZLDIRow>(), true);
    // With no cell nothing is sent, but the finished event still fires, so the caller is not left
    // waiting.
    if (!cell) {
        edit->finish();
        return;
    }
    edit->objectID = cell->objectID();
    // Read before setValue() below, as this is what a refusal or failure puts back.
    edit->oldValue = cell->value();
    // A null newValue means that there is no value to write, while an empty one counts as a value.
    // With "5" in the cell and "5" given, nothing is written, and a later refusal changes just the
    // status.
    if (cell->managedObjectContext() && action && action->needUpdate() && !newValue.isNull() && newValue != edit->oldValue) {
        cell->setValue(newValue);
        edit->valueChanged = true;
    }
    // Saved with the status: the edit shows (and stays) as sent until an answer says otherwise.
    edit->setStatus(ZLDICell::StatusSent);
    // Told before the request goes out, so the screen can show the sent state without waiting for
    // the reply.
    edit->changed();
    clearSelectedValuesForActionParameter(lastVisibleParameter(action));
    ReplyOnce::request(ServerPurpose::WriteBack, edit->body,
                       [edit](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           cellWriteBackDidReply(edit, reply, error);
                       });
}
