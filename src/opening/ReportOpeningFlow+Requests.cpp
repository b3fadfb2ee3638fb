// The report, parameters and hidden parameterized requests of an opening, and their replies.

#include "opening/ReportOpeningFlow.h"
#include "opening/ReportOpeningFlow_p.h"

#include "import/ZLCoreDataImport.h"
#include "shell/MainReportsMenuViewController.h"
#include "shell/MainScreenViewController.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/Guid.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Label.h"
#include "platform/net/NetError.h"

#include <QDateTime>

using platform::store::Ref;

namespace {

using Reply = std::optional<QJsonObject>;

QJsonObject objectOrEmpty(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : QJsonObject();
}

void queueProgress(std::function<void(float, bool)> set, float progress, bool animated)
{
    platform::dispatch::Queue::main()->async([set = std::move(set), progress, animated] { set(progress, animated); });
}

} // namespace

bool ReportOpeningFlow::addCredentialsOrPrompt(const OpeningRef &opening, QJsonObject &body)
{
    const Ref<ZLReport> &report = opening->report;
    if (report->externalCredentials().isEmpty())
        return true;
    const std::optional<QJsonArray> credentials = externalCredentials(report, false);
    if (!credentials) {
        promptForSalesforce(opening);
        return false;
    }
    body.insert(QStringLiteral("ExternalCredentials"), *credentials);
    return true;
}

void ReportOpeningFlow::sendReportRequest(const OpeningRef &opening, ServerPurpose purpose, Kind kind,
                                          const QJsonObject &body, std::function<void(const OpeningRef &, const platform::Error &)> offline,
                                          std::function<void(const OpeningRef &, const QJsonObject &)> take)
{
    ServerManager::defaultManager().requestForPurpose(
        purpose, body,
        [this, weak = std::weak_ptr<Opening>(opening), kind, offline = std::move(offline), take = std::move(take)](
            const Reply &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening) || endIfCancelled(opening, error))
                return;
            // A regular report may open from the store, so an unreachable publisher counts as no
            // connection there; elsewhere only a missing network gets the offline message.
            const bool noConnection = kind == Kind::Regular ? ServerManager::isServerUnreachable(error)
                                                            : error && error.code() == kNoConnection;
            if (noConnection) {
                offline(opening, error);
                return;
            }
            if (error) {
                ZLOG(QStringLiteral("getReportError %1").arg(error.localizedDescription()));
                failWithMessage(opening, error.localizedDescription());
                return;
            }
            const QJsonObject object = reply.value_or(QJsonObject());
            if (handleCommonReply(opening, kind, object))
                return;
            take(opening, object);
        });
}

void ReportOpeningFlow::RequestRegularReport(const OpeningRef &opening)
{
    QJsonObject body = regularReportBody(opening->report, Guid::randomGuid().description());
    if (!addCredentialsOrPrompt(opening, body))
        return;
    sendReportRequest(
        opening, ServerPurpose::RegularReport, Kind::Regular, body,
        [this](const OpeningRef &opening, const platform::Error &error) {
            const Ref<ZLReport> report = opening->report;
            dismissWaitThen(opening, [this, opening, report, error] {
                if (report->isValid() && !report->tabsArray().isEmpty()) {
                    // The report opens without its entry for the way back; the failed save is
                    // logged.
                    (void)ZLCoreData::saveBackStackItemParameters({}, opening->reportID);
                    if (const auto screen = host())
                        screen->callSegueForOfflineWithReportID(opening->reportID);
                    finish(opening, true);
                    return;
                }
                ZLOG(QStringLiteral("getReportError no connection"));
                showMessage(ServerManager::unreachableMessage(error));
                finish(opening, false);
            });
        },
        [this](const OpeningRef &opening, const QJsonObject &object) {
            importRegularReply(opening, object, Kind::Regular, {});
        });
}

void ReportOpeningFlow::RequestParameterizedReport(const OpeningRef &opening)
{
    QJsonObject body = parametersBody(opening->report);
    if (!addCredentialsOrPrompt(opening, body))
        return;
    sendReportRequest(
        opening, ServerPurpose::ParameterizedReportParameters, Kind::Parameters, body,
        [this](const OpeningRef &opening, const platform::Error &) {
            // A report that needs parameters never opens from the store.
            ZLOG(QStringLiteral("getReportParametersError no connection"));
            failWithMessage(opening, kOfflineMessage);
        },
        [this](const OpeningRef &opening, const QJsonObject &object) { importParametersReply(opening, object); });
}

void ReportOpeningFlow::sendHiddenParameterizedReportRequest(const OpeningRef &opening)
{
    const Ref<ZLReport> &report = opening->report;
    // The automatic values (user, place, time) are read now, also on a retry.
    QJsonArray parameters;
    for (const Ref<ZLReportParameter> &parameter : report->fullParametersArray())
        parameters.append(QJsonObject::fromVariantMap(parameter->parameterValuesAndIds()));
    QJsonObject body = hiddenParameterizedBody(report, parameters);
    if (!report->externalCredentials().isEmpty())
        body.insert(QStringLiteral("ExternalCredentials"), externalCredentials(report, true).value_or(QJsonArray()));
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ParameterizedReport, body,
        [this, weak = std::weak_ptr<Opening>(opening), parameters](
            const Reply &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening) || endIfCancelled(opening, error))
                return;
            if (error) {
                failWithMessage(opening, error.code() == kNoConnection ? kOfflineMessage : error.localizedDescription());
                return;
            }
            const QJsonObject object = reply.value_or(QJsonObject());
            if (handleCommonReply(opening, Kind::Hidden, object))
                return;
            importRegularReply(opening, object, Kind::Hidden, parameters);
        });
}

bool ReportOpeningFlow::handleCommonReply(const OpeningRef &opening, Kind kind, const QJsonObject &reply)
{
    const qint64 status = statusOf(reply);
    if (status == kSalesforceTokenInvalid) {
        handleSalesforceRefusal(opening, kind);
        return true;
    }
    if (status == kApplicationMetadataChanged) {
        ZLOG(QStringLiteral("App metadata changed"));
        applicationRequestCompletion([this, weak = std::weak_ptr<Opening>(opening)](bool) {
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening))
                return;
            dismissWaitThen(opening, [this, opening] {
                if (const auto screen = host())
                    if (MainReportsMenuViewController *menu = screen->reportsMenuViewController())
                        menu->refreshDataAndReloadWithSearchTerm(QString(), false);
                finish(opening, false);
            });
        });
        return true;
    }
    if (kind == Kind::Regular && status == kReportUnchanged) {
        dismissWaitThen(opening, [this, opening] {
            if (const auto screen = host())
                screen->callSegueWithReportID(opening->reportID);
            finish(opening, true);
        });
        return true;
    }
    if (!ServerManager::isStatusSuccess(status)) {
        const QJsonValue msg = reply.value(QLatin1String("Msg"));
        failWithMessage(opening, msg.isString() ? msg.toString() : kReportErrorMessage);
        return true;
    }
    return false;
}

void ReportOpeningFlow::handleSalesforceRefusal(const OpeningRef &opening, Kind kind)
{
    // One renewal per opening: a token the server refuses again right after it was renewed will
    // not be cured by renewing it once more, so the user signs in instead.
    if (++opening->salesforceRefusals > 1) {
        promptForSalesforce(opening);
        return;
    }
    m_hooks.revalidateSalesforceToken([this, weak = std::weak_ptr<Opening>(opening), kind](int status, const QString &message) {
        const OpeningRef opening = weak.lock();
        if (!isCurrent(opening))
            return;
        switch (status) {
        case 1:
            if (kind == Kind::Regular)
                RequestRegularReport(opening);
            else if (kind == Kind::Parameters)
                RequestParameterizedReport(opening);
            else
                sendHiddenParameterizedReportRequest(opening);
            return;
        case 2:
            promptForSalesforce(opening);
            return;
        default:
            ZLOG(QStringLiteral("getReportError %1").arg(message));
            failWithMessage(opening, message);
            return;
        }
    });
}

void ReportOpeningFlow::importRegularReply(const OpeningRef &opening, const QJsonObject &reply, Kind kind,
                                           const QJsonArray &sentParameters)
{
    const bool hidden = kind == Kind::Hidden;
    setCancelable(false);
    auto set = [this, weak = std::weak_ptr<Opening>(opening)](float progress, bool animated) {
        if (isCurrent(weak.lock()))
            setProgress(progress, animated);
    };
    queueProgress(set, 0.0f, false);
    const QJsonObject data = objectOrEmpty(reply, "Data");
    const QJsonObject metadata = objectOrEmpty(reply, "ReportMetaData");
    queueProgress(set, 0.1f, true);
    ZLCoreDataImport::saveData(
        data, [set](float p) { queueProgress(set, 0.1f + 0.6f * p, true); },
        whenSaved(opening, kNoDataMessage, [this, metadata, set, hidden, sentParameters](const OpeningRef &opening) {
            const QDateTime start = QDateTime::currentDateTimeUtc();
            ZLCoreDataImport::saveReport(
                metadata, opening->reportID, [set](float p) { queueProgress(set, 0.7f + 0.25f * p, true); },
                [this, weak = std::weak_ptr<Opening>(opening), metadata, set, hidden, sentParameters,
                 start](bool imported) {
                    const OpeningRef opening = weak.lock();
                    if (!isCurrent(opening))
                        return;
                    queueProgress(set, hidden ? 0.99f : 1.0f, true);
                    openImported(opening, metadata.isEmpty(), sentParameters, start, hidden, imported);
                });
        }),
        opening->report);
}

void ReportOpeningFlow::openImported(const OpeningRef &opening, bool metadataEmpty, const QJsonArray &sentParameters,
                                     const QDateTime &metadataStart, bool hidden, bool imported)
{
    const QString name = opening->report->isValid() ? opening->report->name() : QString();
    auto record = [opening, name, metadataStart] {
        ZLCoreData::createPerformance(metadataStart, QStringLiteral("Report Meta Data"), 3, name, opening->reportID, false,
                                      0, false, QString(), QStringLiteral("Report"));
    };
    // The hidden request records the metadata import whatever its outcome, before the wait
    // screen goes; the regular one only a successful import, once it has gone.
    if (hidden && !metadataEmpty)
        record();
    dismissWaitThen(opening, [this, opening, imported, hidden, metadataEmpty, record, sentParameters] {
        if (!hidden && !metadataEmpty && imported)
            record();
        if (!imported) {
            showMessage(kNoTabsMessage);
            finish(opening, false);
            return;
        }
        // The report opens without its entry for the way back; the failed save is logged.
        (void)ZLCoreData::saveBackStackItemParameters(sentParameters.toVariantList(), opening->reportID);
        if (const auto screen = host())
            screen->callSegueWithReportID(opening->reportID);
        finish(opening, true);
    });
}

void ReportOpeningFlow::importParametersReply(const OpeningRef &opening, const QJsonObject &reply)
{
    setCancelable(false);
    const QJsonObject data = objectOrEmpty(reply, "Data");
    const QJsonValue parametersValue = reply.value(QLatin1String("Parameters"));
    const QJsonArray parameters = parametersValue.isArray() ? parametersValue.toArray() : QJsonArray();
    const std::weak_ptr<Opening> weak = opening;
    ZLCoreDataImport::saveData(
        data,
        whenSaved(opening, kNoDataMessage, [this, weak, parameters](const OpeningRef &opening) {
            const QDateTime start = QDateTime::currentDateTimeUtc();
            auto imported = [this, weak, parameters, start](bool saved) {
                const OpeningRef opening = weak.lock();
                if (!isCurrent(opening))
                    return;
                const Ref<ZLReport> &report = opening->report;
                if (!parameters.isEmpty())
                    ZLCoreData::createPerformance(start, QStringLiteral("Report Parameters"), 3,
                                                  report->isValid() ? report->name() : QString(), opening->reportID,
                                                  false, 0, false, QString(), QStringLiteral("Report"));
                if (!saved) {
                    failWithMessage(opening, kNoDataMessage);
                    return;
                }
                // The main context still shows the relationships it held before the import.
                if (const ZLCoreData::ContextRef main = ZLCoreData::mainContext(); main && report->isValid())
                    main->refreshObject(report.get(), true);
                if (report->fullParametersArray().isEmpty()) {
                    failWithMessage(opening, kNoParametersMessage);
                    return;
                }
                if (report->parametersArray().isEmpty()) {
                    if (report->needsGPS()) {
                        if (!ZLLocationHandler::hasPerrmition()) {
                            failWithMessage(opening, kNoLocationPermission);
                            return;
                        }
                        if (!ZLLocationHandler::defaultHandler().getCurrentLocation()) {
                            failWithMessage(opening, kNoLocation);
                            return;
                        }
                    }
                    sendHiddenParameterizedReportRequest(opening);
                    return;
                }
                dismissWaitThen(opening, [this, opening] {
                    if (const auto screen = host())
                        m_hooks.presentParameterScreen(opening->report, screen.get());
                    finish(opening, false);
                });
            };
            if (parameters.isEmpty()) {
                // Nothing to store is a failed import.
                platform::dispatch::Queue::main()->async([imported] { imported(false); });
                return;
            }
            m_hooks.saveParameters(parameters, opening->reportID, imported);
        }),
        opening->report);
}
