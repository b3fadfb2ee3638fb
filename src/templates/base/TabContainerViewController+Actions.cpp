// A page's side of server actions: launching one for a row, the value list of an in-grid
// parameterized parameter, and the write-backs of a cell and of a row, sent through the one
// write-back every screen shares.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "actions/ZLActionFormSource.h"
#include "actions/ZLActionWriteBack.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/ZLError.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/net/NetError.h"
#include "platform/store/Context.h"

#include <QJsonArray>

using platform::store::Ref;

namespace {

// Shown for a refused reply, a missing parameter and a list that could not be stored alike.
const QString kNoValues = QStringLiteral("No Values for source column.\nPlease try again or contact your administrator.");

// Callbacks in this file hold the page weakly, so a pending request does not keep a closed page
// alive. The result is null when the page is gone or is not a TabContainerViewController, and
// callers then drop their work.
std::shared_ptr<TabContainerViewController> pageOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
}

// Runs `then` once the page's wait screen is gone (at once when it is not up).
void afterWaitScreen(const std::shared_ptr<TabContainerViewController> &page, std::function<void()> then)
{
    // A null page, a page without a wait screen and a screen that is not presented all run `then`
    // synchronously, before this function returns. Otherwise `then` travels with the dismissal, so
    // that an alert or a form is not presented on top of a screen that is about to leave.
    kit::Ref<ZLActivityIndicatorViewController> wait = page ? page->indicationViewController() : nullptr;
    if (wait && wait->presentingViewController())
        wait->dismiss(true, std::move(then));
    else
        then();
}

} // namespace

// --- Launch ---

void TabContainerViewController::launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row)
{
    if (!action)
        return;
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Both lists must have entries for a form to be opened. If either is empty the action needs no
    // input from the user and is sent straight away as a row write-back.
    const bool hasParameters = !action->fullParametersArray().isEmpty() && !action->parametersArray().isEmpty();
    if (!hasParameters) {
        // The row write-back takes down the wait screen itself when its answer arrives, so this
        // path has nothing to dismiss. It works the same whether a wait screen was shown or not.
        auto run = [weak, action, row] {
            if (auto page = pageOf(weak))
                page->sendActionWriteBackRequestWithAction(action, row);
        };
        if (!wait) {
            run();
            return;
        }
        // Set before the screen is presented, so that a tap on cancel finds it. It cancels the
        // tasks of the shared server manager, not just the one request started here.
        wait->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
        wait->presentFrom(this, true, run);
        return;
    }
    // The form is reached in steps: request it, let the wait screen go, link it, then present it.
    // The page may disappear between any two of them, so each callback looks it up again instead
    // of keeping the pointer from the step before.
    auto openForm = [weak, action, row] {
        auto page = pageOf(weak);
        if (!page)
            return;
        page->requestActionForm(action, row, [weak, action, row](const kit::Ref<kit::ViewController> &form, const platform::Error &error) {
            auto page = pageOf(weak);
            if (!page)
                return;
            // The wait screen is taken down before the outcome is examined, so it goes away for a
            // form, an error and a cancel alike.
            afterWaitScreen(page, [weak, form, error, action, row] {
                auto page = pageOf(weak);
                if (!page)
                    return;
                if (!form) {
                    // A cancelled request ends silently, and so does an answer with neither form
                    // nor error. Other errors show their own message.
                    if (error && !platform::net::URLError::isCancelled(error))
                        ZLError(error).showErrorMessage();
                    return;
                }
                // The form reaches the report screen as a launch from the report screen would:
                // for its mail copy, and for the refresh after a synchronous write-back.
                ZLActionFormSource::linkForm(form, action, row, page->templateDelegate(), [weak](bool refresh) {
                    // The link reports back with a flag, and only true reloads the report. The
                    // page is looked up at that moment because the form may outlive it.
                    if (!refresh)
                        return;
                    if (auto page = pageOf(weak))
                        page->refreshReport(nullptr);
                });
                auto navigation = std::make_shared<kit::NavigationController>(form);
                navigation->navigationBar()->setTranslucent(false);
                navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
                // Presented in a later turn of the main queue rather than inside the dismissal's
                // callback. The captured pointer keeps the navigation controller, and the form
                // within it, alive until then.
                platform::dispatch::Queue::main()->async([weak, navigation] {
                    if (auto page = pageOf(weak))
                        page->present(navigation, true);
                });
            });
        });
    };
    // Without a wait screen the same steps run directly, and afterWaitScreen later finds nothing
    // to dismiss.
    if (!wait) {
        openForm();
        return;
    }
    // The form's data loads to the end: the user waits for the form or its error.
    wait->setIsCancelable(false);
    wait->presentFrom(this, true, openForm);
}

// The completion receives either a form or a null form, in the latter case possibly with an error.
// The launch above depends on being called back in both cases, since its wait screen cannot be
// cancelled and goes away only from there.
void TabContainerViewController::requestActionForm(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row, FormCompletion completion)
{
    ZLActionFormSource::actionsViewControllerForAction(action, row, std::move(completion));
}

// --- Value list of a parameterized parameter ---

QJsonObject TabContainerViewController::parameterizedParameterBody(const Ref<ZLActionParameterizedParameter> &parameter,
                                                                   const Ref<ZLDIRow> &row, const Ref<ZLAction> &action)
{
    // Walks from the action up to its report and tolerates a gap at any level. A missing link
    // leaves its identifier an empty string, so the body keeps the same six keys whatever is
    // absent.
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    // The value under "TabID" is the template's identifier, not one taken from the tab object. The
    // parameter's source values are computed for the given row, so the same parameter can send
    // different values for different rows.
    return {{QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
            {QStringLiteral("ReportID"), report ? report->reportID() : QString()},
            {QStringLiteral("ActionID"), action ? action->actionID() : QString()},
            {QStringLiteral("ParameterID"), parameter ? parameter->parameterID() : QString()},
            {QStringLiteral("Parameters"),
             QJsonArray::fromVariantList(parameter ? parameter->sourceParametersValuesArrayforDIRow(row) : QVariantList())},
            {QStringLiteral("TabID"), templ ? templ->templateID() : QString()}};
}

// Puts a cancelable wait screen around requestDataItemForParameterizedParameter. The completion
// runs only when the list was loaded and stored and the page still exists; a failure ends in an
// alert and a cancel in silence, so callers must not count on being called back.
void TabContainerViewController::sendRequestDataItemForParameterizedParameter(const Ref<ZLActionParameterizedParameter> &parameter,
                                                                              const Ref<ZLDIRow> &row, const Ref<ZLAction> &action,
                                                                              std::function<void()> completion)
{
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto run = [weak, parameter, row, action, completion] {
        if (auto page = pageOf(weak))
            page->requestDataItemForParameterizedParameter(parameter, row, action, completion);
    };
    if (!wait) {
        run();
        return;
    }
    wait->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    // Stated explicitly because other paths switch it off: the form launch does so, and so does
    // the reply handler below once it begins to store.
    wait->setIsCancelable(true);
    wait->presentFrom(this, true, run);
}

void TabContainerViewController::requestDataItemForParameterizedParameter(const Ref<ZLActionParameterizedParameter> &parameter,
                                                                          const Ref<ZLDIRow> &row, const Ref<ZLAction> &action,
                                                                          std::function<void()> completion)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Every failure that has a message ends here: the wait screen leaves first, then the alert
    // appears without a title.
    auto fail = [weak](const QString &message) {
        auto page = pageOf(weak);
        if (!page)
            return;
        afterWaitScreen(page, [weak, message] {
            if (auto page = pageOf(weak))
                page->showAlert(QString(), message);
        });
    };
    ReplyOnce::request(
        ServerPurpose::ParameterizedParameterDataItem, parameterizedParameterBody(parameter, row, action),
        [weak, parameter, completion, fail](const std::optional<QJsonObject> &reply, const platform::Error &error) {
            auto page = pageOf(weak);
            if (!page)
                return;
            // Tested before the general error, because an unreachable server gets its own wording
            // instead of the error's description.
            if (ServerManager::isServerUnreachable(error)) {
                ZLOG(QStringLiteral("getParameterizedActionDIError no connection"));
                fail(ServerManager::unreachableMessage(error));
                return;
            }
            if (error) {
                if (platform::net::URLError::isCancelled(error)) {
                    // Stopped from the wait screen: nothing to tell.
                    afterWaitScreen(page, [] {});
                    return;
                }
                ZLOG(QStringLiteral("getInGridParamDIError %1").arg(error.localizedDescription()));
                fail(error.localizedDescription());
                return;
            }
            // The error cases have returned by now, so the reply is read without a further test:
            // this relies on a reply being present whenever there is no error.
            if (!replyStatusIsSuccess(*reply) || !parameter) {
                fail(kNoValues);
                return;
            }
            const QJsonValue message = reply->value(QLatin1String("Msg"));
            // Only status code 2 with a text in "Msg" leaves a message for the parameter. Any
            // other success stores an empty one, which also clears the message of an earlier load.
            parameter->setAlertMsg(replyStatusCode(*reply) == 2 && message.isString() ? message.toString() : QStringLiteral(""));
            const QJsonValue data = reply->value(QLatin1String("Data"));
            // The list is being stored from here on: nothing is left to cancel.
            if (auto wait = page->indicationViewController())
                wait->setIsCancelable(false);
            // A "Data" entry that is absent or not an object is passed on as an empty object,
            // which the save step counts as success and leaves the existing values alone.
            page->saveParameterizedDataItem(data.isObject() ? data.toObject() : QJsonObject(), parameter,
                                            [weak, parameter, completion, fail](bool saved) {
                                                auto page = pageOf(weak);
                                                if (!page)
                                                    return;
                                                if (!saved) {
                                                    fail(kNoValues);
                                                    return;
                                                }
                                                afterWaitScreen(page, [weak, parameter, completion] {
                                                    if (!pageOf(weak))
                                                        return;
                                                    // The import was given only the object's ID, not
                                                    // this object. It is therefore refreshed before the
                                                    // completion runs, so that the caller reads the
                                                    // stored values and not those held from before.
                                                    if (platform::store::Context *context = parameter->managedObjectContext())
                                                        context->refreshObject(parameter.get(), true);
                                                    if (completion)
                                                        completion();
                                                });
                                            });
        });
}

// With empty data the completion runs before this returns; otherwise it is handed to the import.
// The parameter must not be null once there is data, which the reply handler has checked before
// calling.
void TabContainerViewController::saveParameterizedDataItem(const QJsonObject &data, const Ref<ZLActionParameterizedParameter> &parameter,
                                                           std::function<void(bool)> completion)
{
    if (data.isEmpty()) {
        // Nothing sent: the values the parameter has stay, and that is a success.
        completion(true);
        return;
    }
    ZLCoreDataImport::saveDataItemForParameterizedParameter(data, parameter->objectID(), std::move(completion));
}

// --- Write-backs ---

void TabContainerViewController::sendActionWriteBackRequestWithAction(const Ref<ZLAction> &action, const Ref<ZLDICell> &diCell,
                                                                      const QString &newValue)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLActionWriteBack::CellEvents events;
    // Posted without looking up the page, so other listeners learn of the changed value even after
    // this page has closed. The alert below does need the page and is dropped without it.
    events.changed = [](const QString &dataItemID) { postUpdateNotifForDataItem(dataItemID); };
    events.alert = [weak](const QString &title, const QString &message) {
        if (auto page = pageOf(weak))
            page->showAlert(title, message);
    };
    ZLActionWriteBack::sendCellWriteBack(action, diCell, newValue, std::move(events));
}

void TabContainerViewController::sendActionWriteBackRequestWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &andRow)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLActionWriteBack::RowOptions options;
    // Messages arriving this way are shown directly and leave the wait screen alone; taking it
    // down belongs to the final callback below.
    options.tellLater = [weak](const QString &title, const QString &message) {
        if (auto page = pageOf(weak))
            page->showAlert(title, message);
    };
    ZLActionWriteBack::sendRowWriteBack(action, andRow, std::move(options), [weak](const platform::Error &alert) {
        auto page = pageOf(weak);
        if (!page)
            return;
        // Runs for success as well as failure, so the wait screen is removed in both cases. It
        // also serves calls that never presented one.
        afterWaitScreen(page, [weak, alert] {
            auto page = pageOf(weak);
            // Success carries no alert and a cancel needs none, so both stop here, after the
            // screen has gone.
            if (!page || !alert || platform::net::URLError::isCancelled(alert))
                return;
            // The title travels inside the error's user info; when the key is absent the alert
            // simply has an empty title.
            const QString title = alert.userInfo().value(ZLActionWriteBack::kAlertTitleKey).toString();
            page->showAlert(title, alert.localizedDescription());
        });
    });
}
