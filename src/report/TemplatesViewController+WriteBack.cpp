#include "report/TemplatesViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

const QString kWriteBackDefaultMessage = QStringLiteral("Please check all data has been filled correctly and try again.");

platform::Error writeBackAlert(const QString &domain, int code, const QString &title, const QString &message)
{
    return platform::Error(domain, code,
                           QVariantMap{{platform::Error::LocalizedDescriptionKey, message},
                                       {QStringLiteral("ZLAlertTitle"), title}});
}

// A record that could not be kept: the user must not believe the action is safe.
platform::Error unkeptRecordAlert(const platform::Error &saveError)
{
    return writeBackAlert(QStringLiteral("Zenlark"), 555, QStringLiteral("Request failed"),
                          QStringLiteral("The action could not be kept in the activity center: %1")
                              .arg(saveError.localizedDescription()));
}

} // namespace

QVariantMap TemplatesViewController::actionWriteBackInfo(const platform::store::Ref<ZLAction> &action)
{
    const platform::store::Ref<ZLTemplate> templ = action ? action->template_() : platform::store::Ref<ZLTemplate>();
    const platform::store::Ref<ZLTab> tab = templ ? templ->tab() : platform::store::Ref<ZLTab>();
    const platform::store::Ref<ZLReport> report = tab ? tab->report() : platform::store::Ref<ZLReport>();
    const platform::store::Ref<ZLFolder> folder = report ? report->folder() : platform::store::Ref<ZLFolder>();
    const platform::store::Ref<ZLApplication> application = folder ? folder->application() : platform::store::Ref<ZLApplication>();
    auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    return {
        {QStringLiteral("ParamsArray"), action ? action->visibleParametersDictRepresentation() : QVariantList()},
        {QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), text(application ? application->name() : QString())},
                                                     {QStringLiteral("ReportName"), text(report ? report->name() : QString())},
                                                     {QStringLiteral("TabName"), text(tab ? tab->name() : QString())}}},
    };
}

void TemplatesViewController::actionWriteBackDidReply(const std::weak_ptr<TemplatesViewController> &screen,
                                                      const platform::store::Ref<ZLAction> &action, const QJsonObject &body,
                                                      const std::optional<QJsonObject> &reply, const platform::Error &error,
                                                      std::function<void(const platform::Error &error)> completion)
{
    ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
    const QString actionID = action ? action->actionID() : QStringLiteral("");
    const QVariantMap info = actionWriteBackInfo(action);

    // A publisher that cannot be reached keeps the action for later, as no network does.
    if (ServerManager::isServerUnreachable(error)) {
        ZLOG(QStringLiteral("action Write back - no connection"));
        const QString placeholder = QString::number(qint32(QRandomGenerator::global()->generate()));
        const platform::Error saveError =
            center.createDispatchAction(actionID, body.toVariantMap(), info, placeholder, DispatchStatus::waiting);
        completion(saveError ? unkeptRecordAlert(saveError)
                             : writeBackAlert(error.domain(), error.code(), ServerManager::unreachableMessage(error),
                                              QStringLiteral("Your action is waiting on activity center")));
        return;
    }
    if (error) {
        completion(error);
        return;
    }
    if (!reply || !replyStatusIsSuccess(*reply)) {
        const QString message = reply ? replyMessage(*reply, kWriteBackDefaultMessage) : kWriteBackDefaultMessage;
        ZLOG_ERROR(QStringLiteral("Action failed : %1").arg(message));
        completion(writeBackAlert(QStringLiteral("Zenlark"), 555, QStringLiteral("Request failed"), message));
        return;
    }

    const QJsonValue result = reply->value(QLatin1String("Result"));
    // Without a write-back identifier there is nothing to poll, and nothing left to wait for.
    // The number is taken as its integer part; one no 64-bit integer holds identifies nothing.
    const double resultNumber = result.isDouble() ? result.toDouble() : 0.0;
    if (!result.isDouble() || !std::isfinite(resultNumber) || std::fabs(resultNumber) >= 9.2e18) {
        completion({});
        return;
    }
    const qint64 writeBackID = qint64(resultNumber);
    const bool isSync = action && action->waitMode().toLower() == QLatin1String("sync");
    const bool refreshes = action && action->isAutoRefresh();
    const QString actionName = action ? action->name() : QStringLiteral("");
    // Only a failure is kept; a completed action leaves no record.
    auto keepFailure = [actionID, body, info, writeBackID](DispatchStatus status) -> platform::Error {
        if (status != DispatchStatus::failed)
            return {};
        return ZLActionsDispatchCenter::defaultCenter().createDispatchAction(
            actionID, body.toVariantMap(), info, QString::number(writeBackID), DispatchStatus::failed);
    };

    if (isSync) {
        ServerManager::defaultManager().startPollingForWBID(
            writeBackID, actionName, 0, std::nullopt,
            [screen, keepFailure, refreshes, completion](DispatchStatus status, const QString &) {
                const platform::Error saveError = keepFailure(status);
                completion(saveError ? unkeptRecordAlert(saveError) : platform::Error());
                if (refreshes) {
                    if (auto alive = screen.lock())
                        alive->refreshButtonAction();
                }
            });
        return;
    }
    ServerManager::defaultManager().startPollingForWBID(
        writeBackID, actionName, 0, std::nullopt, [screen, keepFailure](DispatchStatus status, const QString &) {
            const platform::Error saveError = keepFailure(status);
            if (!saveError)
                return;
            // The polling outlives the wait screen; the user hears of the lost record while the
            // screen is still there.
            if (auto alive = screen.lock())
                alive->showPlainAlert(QStringLiteral("Request failed"), unkeptRecordAlert(saveError).localizedDescription());
        });
    completion({});
}
