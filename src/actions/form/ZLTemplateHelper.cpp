/*
 * Turns an action, and optionally a row, into a ready form or an error for the caller's
 * completion. The static entry point forwards to the shared instance, which refuses actions
 * without parameters, builds the form at once when no data items are needed, and otherwise
 * requests them from the server. A reply passes through error, status and import checks in that
 * order, and handOver() creates the form only after the last one that applies. Every path past the
 * check for an empty completion ends in one call of it.
 */
#include "actions/form/ZLTemplateHelper.h"

#include "actions/form/ActionViewController.h"

#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/Guid.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetError.h"

#include <QJsonArray>

using platform::store::Ref;

namespace {

platform::Error launcherError(const QString &message, int code = ZLTemplateHelper::GeneralErrorCode,
                              const QString &domain = ServerManager::ErrorDomain)
{
    return platform::Error(domain, code, message);
}

kit::Ref<ActionViewController> makeForm(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row)
{
    kit::Ref<ActionViewController> form = ActionViewController::createFromStoryboard();
    if (form) {
        form->setAction(action);
        form->setRow(row);
    }
    return form;
}

// Keeps the rule that the completion gets either a form or an error: when the storyboard yields no
// form, the caller gets ErrorReceivingData instead of two empty values.
void handOver(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, const ZLTemplateHelper::Completion &completion)
{
    kit::Ref<ActionViewController> form = makeForm(action, row);
    if (form)
        completion(form, {});
    else
        completion(nullptr, launcherError(ZLTemplateHelper::ErrorReceivingData));
}

} // namespace

ZLTemplateHelper &ZLTemplateHelper::sharedInstance()
{
    static ZLTemplateHelper shared;
    return shared;
}

void ZLTemplateHelper::actionsViewControllerForAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &AndRow, Completion completion)
{
    sharedInstance().actionsViewControllerForActionOnInstance(action, AndRow, std::move(completion));
}

QJsonObject ZLTemplateHelper::actionDataBody(const Ref<ZLAction> &action)
{
    // Each step of the walk from action to report tolerates a null before it, so a missing link
    // leaves the IDs beyond it empty and the body keeps all its keys. TabID carries the template's
    // ID.
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    return {{QStringLiteral("ApplicationID"), text(ZLCoreData::currentAppID())},
            {QStringLiteral("ReportID"), text(report ? report->reportID() : QString())},
            {QStringLiteral("TabID"), text(templ ? templ->templateID() : QString())},
            {QStringLiteral("ActionID"), text(action ? action->actionID() : QString())},
            {QStringLiteral("DataItemUpdateIDs"), QJsonArray::fromVariantList(action ? action->DataItemsUpdatesArray() : QVariantList())}};
}

void ZLTemplateHelper::actionsViewControllerForActionOnInstance(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row,
                                                                Completion completion)
{
    if (!completion)
        return;
    // Each launch stores a new identifier, before the action is checked, so a launch that is then
    // refused has replaced the previous one too.
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().stringValue());
    if (!action || !action->isValid() || action->fullParametersArray().isEmpty()) {
        completion(nullptr, launcherError(NoParameters));
        return;
    }
    if (!action->isActionNeedDI()) {
        handOver(action, row, completion);
        return;
    }
    const platform::store::ObjectID actionObjectID = action->objectID();
    // The callback may run after this method has returned, so action, row and completion are
    // captured by value; the references passed in could be gone by then.
    ReplyOnce::request(
        ServerPurpose::ActionData, actionDataBody(action),
        [action, row, actionObjectID, completion](const std::optional<QJsonObject> &reply, const platform::Error &error) {
            if (error) {
                // The user's own cancel is passed on as it is: its caller tells nothing.
                if (platform::net::URLError::isCancelled(error)) {
                    completion(nullptr, error);
                    return;
                }
                // A publisher that cannot be reached is offline too.
                if (ServerManager::isServerUnreachable(error)) {
                    completion(nullptr, launcherError(ServerManager::unreachableMessage(error), OfflineErrorCode));
                    return;
                }
                // Other failures keep only their text: they are reported under the launcher's
                // general code 100, while an unreachable server gets 101, so callers can tell the
                // two apart.
                completion(nullptr, launcherError(error.localizedDescription()));
                return;
            }
            if (!reply || !replyStatusIsSuccess(*reply)) {
                completion(nullptr, launcherError(reply ? replyMessage(*reply, ErrorReceivingData) : ErrorReceivingData));
                return;
            }
            const qint64 status = replyStatusCode(*reply);
            // With these two codes a successful reply goes straight to the form and the import is
            // skipped. The test must stay ahead of saveData(), which would otherwise run for them
            // as well.
            if (status == 51067 || status == 51068) {
                handOver(action, row, completion);
                return;
            }
            // A missing Data value, or one that is not an array, goes to the import as an empty
            // array; whether that counts as saved is left to the import's own answer.
            const QJsonValue data = reply->value(QLatin1String("Data"));
            ZLCoreDataImport::saveData(data.isArray() ? data.toArray() : QJsonArray(), actionObjectID,
                                       [action, row, completion](bool saved) {
                                           if (!saved) {
                                               completion(nullptr, launcherError(NoDataMessage, GeneralErrorCode, WebErrorDomain));
                                               return;
                                           }
                                           handOver(action, row, completion);
                                       });
        });
}
