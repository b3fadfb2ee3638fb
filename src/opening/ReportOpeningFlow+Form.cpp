// The second parameters form of a report: how it opens, and the parameterized report request
// that its submit sends, with the reply's import and the report screen it opens.

#include "opening/ReportOpeningFlow.h"
#include "opening/ReportOpeningFlow_p.h"

#include "Model/CoreData/ZLReportParameter.h"
#include "parameters/form/ReportParametersFormDataSource.h"
#include "parameters/form/screen/ParametersFormViewController.h"

#include "import/ZLCoreDataImport.h"
#include "shell/MainScreenViewController.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"

#include <QDateTime>

using platform::store::Ref;

namespace {

QJsonObject formReplyObject(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : QJsonObject();
}

} // namespace

void ReportOpeningFlow::presentParametersForm(const Ref<ZLReport> &report, MainScreenViewController *host)
{
    if (!report || !report->isValid() || !host) {
        ZLOG_WARNING(QStringLiteral("No report or no main screen for the parameters form"));
        return;
    }
    const auto delegate = std::dynamic_pointer_cast<ParametersFormDelegate>(host->shared_from_this());
    const kit::Ref<kit::NavigationController> navigation = ParametersFormViewController::createWithDataSource(
        std::make_shared<ReportParametersFormDataSource>(report), delegate, std::nullopt, QVariant(report->reportID()));
    if (!navigation) {
        ZLOG_WARNING(QStringLiteral("the parameters form is not available"));
        return;
    }
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    kit::ViewController *presenter = host->navigationController();
    (presenter ? presenter : host)->present(navigation, true);
}

QJsonObject ReportOpeningFlow::formParameterizedBody(const Ref<ZLReport> &report, const QList<ParameterViewModel::Ref> &viewModels)
{
    QJsonArray parameters;
    for (const ParameterViewModel::Ref &model : viewModels)
        if (model)
            parameters.append(QJsonObject::fromVariantMap(model->reportParameterValues()));
    QJsonObject body{
        {QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
        {QStringLiteral("ReportID"), report->reportID()},
        {QStringLiteral("ReportUpdateID"), report->reportUpdateID()},
        {QStringLiteral("DataItemUpdateIDs"), QJsonArray::fromVariantList(report->DataItemsUpdatesArray())},
        {QStringLiteral("Parameters"), parameters},
    };
    // A Salesforce credential without its stored token is left out; the request still goes.
    if (!report->externalCredentials().isEmpty())
        body.insert(QStringLiteral("ExternalCredentials"), externalCredentials(report, true).value_or(QJsonArray()));
    return body;
}

void ReportOpeningFlow::formViewControllerDidFillResults(ParametersFormViewController *form,
                                                         const QList<ParameterViewModel::Ref> &viewModels,
                                                         const QVariant &callBackObject)
{
    const std::shared_ptr<MainScreenViewController> screen = host();
    const auto wait = waitScreen();
    if (!form || !screen || !wait) {
        ZLOG_WARNING(QStringLiteral("No form or no main screen for the parameterized report"));
        return;
    }
    const kit::Ref<ParametersFormViewController> held = form->ref<ParametersFormViewController>();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(callBackObject.toString());
    if (!report || !report->isValid()) {
        // The catalogue was refreshed while the form was open and the report left it: there is
        // nothing to request, and the form cannot be submitted again.
        ZLOG_WARNING(QStringLiteral("The parameters form's report %1 is no longer stored").arg(callBackObject.toString()));
        held->dismiss(true, [] { showMessage(kReportErrorMessage); });
        return;
    }
    if (m_current) {
        if (m_current->closing || !wait->isCancelable()) {
            ZLOG(QStringLiteral("Report %1 is still opening; the form's submit waits for no one").arg(m_current->reportID));
            return;
        }
        finish(std::exchange(m_current, nullptr), false);
    }
    auto opening = std::make_shared<Opening>();
    opening->number = m_nextOpening++;
    opening->report = report;
    opening->reportID = report->reportID();
    opening->form = held;
    opening->viewModels = viewModels;
    m_current = opening;

    wait->setIsCancelable(true);
    wait->setCancelActionClosure([this, weak = std::weak_ptr<Opening>(opening)] {
        ServerManager::defaultManager().cancelAllTasks();
        // The cancelled request's answer finds the flow ended: the user is back at the form.
        if (const OpeningRef cancelled = weak.lock(); isCurrent(cancelled))
            finish(cancelled, false);
    });
    wait->presentFrom(held.get(), true, guarded(opening, [this, opening] { sendParameterizedReportRequest(opening); }));
}

void ReportOpeningFlow::sendParameterizedReportRequest(const OpeningRef &opening)
{
    // Built afresh each time, so a repeated request carries the renewed token.
    const QJsonObject body = formParameterizedBody(opening->report, opening->viewModels);
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ParameterizedReport, body,
        [this, weak = std::weak_ptr<Opening>(opening)](const Reply &reply, const std::optional<platform::net::Response> &,
                                                      const platform::Error &error) {
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening) || endIfCancelled(opening, error))
                return;
            if (error && error.code() == kNoConnection) {
                ZLOG(QStringLiteral("Parameterized Report - no connection"));
                failWithMessage(opening, kOfflineMessage);
                return;
            }
            if (error) {
                ZLOG(QStringLiteral("getParameterizedReportError %1").arg(error.localizedDescription()));
                failWithMessage(opening, error.localizedDescription());
                return;
            }
            handleFormReply(opening, reply.value_or(QJsonObject()));
        });
}

void ReportOpeningFlow::handleFormReply(const OpeningRef &opening, const QJsonObject &reply)
{
    const qint64 status = statusOf(reply);
    if (status == kSalesforceTokenInvalid) {
        // One renewal per request: a token refused again right after its renewal is not cured
        // by renewing it once more, so the user signs in instead.
        if (++opening->salesforceRefusals > 1) {
            promptForSalesforceFromForm(opening, QString());
            return;
        }
        m_hooks.revalidateSalesforceToken([this, weak = std::weak_ptr<Opening>(opening)](int outcome, const QString &message) {
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening))
                return;
            switch (outcome) {
            case 1:
                sendParameterizedReportRequest(opening);
                return;
            case 2:
                promptForSalesforceFromForm(opening, message);
                return;
            default:
                ZLOG(QStringLiteral("getReportError %1").arg(message));
                failWithMessage(opening, message);
                return;
            }
        });
        return;
    }
    if (status == kApplicationMetadataChanged) {
        ZLOG(QStringLiteral("App metadata changed"));
        dismissWaitThen(opening, [this, opening] {
            dismissFormThen(opening, [this, opening] {
                if (const auto screen = host())
                    screen->refershAppsList({});
                finish(opening, false);
            });
        });
        return;
    }
    if (!ServerManager::isStatusSuccess(status)) {
        const QJsonValue msg = reply.value(QLatin1String("Msg"));
        failWithMessage(opening, msg.isString() ? msg.toString() : kReportErrorMessage);
        return;
    }
    // Every other status is a success, 51061 too: the reply is imported and opened.
    importFormReply(opening, reply);
}

void ReportOpeningFlow::promptForSalesforceFromForm(const OpeningRef &opening, const QString &message)
{
    dismissWaitThen(opening, [this, opening, message] {
        finish(opening, false);
        const std::shared_ptr<MainScreenViewController> screen = host();
        m_hooks.showSalesForcePopup(screen.get(), [message](bool signedIn) {
            // Signed in: the user submits the form again.
            if (signedIn)
                return;
            ZLOG(QStringLiteral("getReportError new refresh token error %1").arg(message));
            // The renewal gives no text for this outcome; an empty alert would say nothing.
            showMessage(message.isEmpty() ? kAuthenticationFailed : message);
        });
    });
}

void ReportOpeningFlow::dismissFormThen(const OpeningRef &opening, std::function<void()> then)
{
    const kit::Ref<ParametersFormViewController> form = opening->form;
    if (!form || (!form->presentingViewController() && !(form->navigationController() && form->navigationController()->presentingViewController()))) {
        platform::dispatch::Queue::main()->async(std::move(then));
        return;
    }
    form->dismiss(true, std::move(then));
}

void ReportOpeningFlow::importFormReply(const OpeningRef &opening, const QJsonObject &reply)
{
    setCancelable(false);
    auto set = [this, weak = std::weak_ptr<Opening>(opening)](float progress, bool animated) {
        if (isCurrent(weak.lock()))
            setProgress(progress, animated);
    };
    // The imports' progress arrives queued from their workers and may land after the import's
    // own completion, or the data import's last after the metadata import's first: the bar only
    // moves forward.
    auto shown = std::make_shared<float>(0.1f);
    auto queued = [set, shown](float progress) {
        platform::dispatch::Queue::main()->async([set, shown, progress] {
            if (progress < *shown)
                return;
            *shown = progress;
            set(progress, true);
        });
    };
    set(0.0f, false);
    const QJsonObject data = formReplyObject(reply, "Data");
    const QJsonObject metadata = formReplyObject(reply, "ReportMetaData");
    set(0.1f, true);
    ZLCoreDataImport::saveData(
        data, [queued](float p) { queued(0.1f + 0.6f * p); },
        whenSaved(opening, kNoDataMessage, [this, metadata, set, queued, shown](const OpeningRef &opening) {
            const QDateTime start = QDateTime::currentDateTimeUtc();
            ZLCoreDataImport::saveReport(
                metadata, opening->reportID, [queued](float p) { queued(0.7f + 0.25f * p); },
                [this, weak = std::weak_ptr<Opening>(opening), metadata, set, start, shown](bool imported) {
                    const OpeningRef opening = weak.lock();
                    if (!isCurrent(opening))
                        return;
                    *shown = 0.99f;
                    set(0.99f, true);
                    if (!metadata.isEmpty()) {
                        const QString name = opening->report->isValid() ? opening->report->name() : QString();
                        ZLCoreData::createPerformance(start, QStringLiteral("Report Meta Data"), 3, name, opening->reportID,
                                                      false, 0, false, QString(), QStringLiteral("Report"));
                    }
                    if (!imported) {
                        failWithMessage(opening, kNoTabsMessage);
                        return;
                    }
                    // The report screen opens under the form, which then closes over it; no
                    // back-stack entry is kept for this report.
                    dismissWaitThen(opening, [this, opening] {
                        if (const auto screen = host())
                            screen->callSegueWithReportID(opening->reportID);
                        dismissFormThen(opening, [] {});
                        finish(opening, true);
                    });
                });
        }),
        opening->report);
}
