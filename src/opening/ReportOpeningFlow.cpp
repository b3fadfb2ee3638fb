/*
 * Runs the first half of opening a report, from the request in didSelectReport to the choice
 * between RequestRegularReport and RequestParameterizedReport, as a chain of asynchronous steps.
 * The steps go in this order: the wait screen appears, a performance log may be uploaded, the
 * report's cards are fetched and saved, and the report type picks the last request. The state they
 * share is m_current, the one running opening. Each reply holds its opening weakly and checks
 * isCurrent before acting, so a late answer to a replaced or ended opening does nothing. An
 * opening ends through finish, and when a message or sign-in is due, dismissWaitThen runs first.
 * The work done by other areas goes through replaceable hooks, whose defaults are built here.
 */
#include "opening/ReportOpeningFlow.h"

#include "parameters/ParametrizedScreenViewController.h"
#include "opening/ReportOpeningFlow_p.h"

#include "import/ZLCoreDataImport.h"

#include "shell/MainReportsMenuViewController.h"
#include "shell/MainScreenViewController.h"
#include "server/ServerManager.h"
#include "server/salesforce/SFHandler.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/Guid.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Label.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QWidget>

using platform::store::Ref;

namespace {

ReportOpeningFlow::Hooks defaultHooks()
{
    ReportOpeningFlow::Hooks hooks;
    hooks.saveCards = [](const QJsonValue &cardUIFiles, const QString &reportID, ReportOpeningFlow::Completion completion) {
        ZLCoreDataImport::saveCards(cardUIFiles, reportID, std::move(completion));
    };
    hooks.saveParameters = [](const QJsonArray &parameters, const QString &reportID, ReportOpeningFlow::Completion completion) {
        // The import takes the store's object identifier, so the report is looked up by its own
        // identifier first. A report that is no longer stored answers false on a later turn, so
        // the caller is not called back from inside its own call.
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        if (!report) {
            platform::dispatch::Queue::main()->async([completion] { if (completion) completion(false); });
            return;
        }
        ZLCoreDataImport::saveParameters(parameters, report->objectID(), std::move(completion));
    };
    hooks.presentParameterScreen = [](const Ref<ZLReport> &report, MainScreenViewController *host) {
        // The flag is read when the hook runs, so switching forms affects the next presentation.
        // Calling shared() is fine here but not in the body of defaultHooks, which the constructor
        // runs while the static flow is still being initialised.
        if (ReportOpeningFlow::shared().usesSecondParametersForm()) {
            ReportOpeningFlow::presentParametersForm(report, host);
            return;
        }
        kit::Ref<ParametrizedScreenViewController> parameters = ParametrizedScreenViewController::createFromStoryboard();
        if (!parameters || !report || !host) {
            ZLOG_WARNING(QStringLiteral("the parameter screen is not available"));
            return;
        }
        parameters->setReportID(report->reportID());
        parameters->setClearParametersValues(true);
        // The host arrives as a raw pointer, and shared_from_this recovers its shared ownership
        // for the cast. The host must therefore be owned by a shared_ptr, and the cast gives null
        // if it does not implement ZLMainDelegate.
        parameters->setMainDelegate(std::dynamic_pointer_cast<ZLMainDelegate>(host->shared_from_this()));
        auto navigation = std::make_shared<kit::NavigationController>(parameters);
        navigation->navigationBar()->setTranslucent(false);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        host->present(navigation, true);
    };
    hooks.showSalesForcePopup = [](MainScreenViewController *host, ReportOpeningFlow::Completion completion) {
        kit::NavigationController *navigation = host ? host->navigationController() : nullptr;
        // Over what the user sees: the main screen's stack, or a form presented over it (the
        // second parameters form's submit asks from there).
        kit::ViewController *top = host ? host->findTopViewController() : nullptr;
        // A view controller presented over the main screen gets the pop-up in its own view. When
        // the top is the host or its navigation controller, the navigation view is used, so the
        // pop-up covers the bar too. The host's own view serves only when there is no navigation
        // controller.
        QWidget *area = top && top != navigation && top != host && top->isViewLoaded()
                            ? top->view()
                            : (navigation ? navigation->view() : (host ? host->view() : nullptr));
        // Only a sign-in or its refusal counts as an outcome; the pop-up closes itself.
        platform::Error unavailable;
        // Status 1 completes with true, 2 and 3 with false. Any other value, such as 0, leaves the
        // completion uncalled and the caller waiting for a later status.
        QWidget *popup = SFHandler::defaultHandler().newAuthPopUpWithCompletionBlock([completion](int status) {
            if (!completion || (status != 1 && status != 2 && status != 3))
                return;
            completion(status == 1);
        }, &unavailable);
        // Without the web engine the user is told which facility is missing; the opening then
        // ends refused, as below.
        if (!popup && unavailable) {
            SFHandler::alertUnavailable(top ? top : host, unavailable, [completion] {
                if (completion)
                    completion(false);
            });
            return;
        }
        // Without a pop-up, or a place to show it, nobody can sign in: the opening ends refused.
        if (!popup || !area) {
            // The pop-up has no parent yet, so nothing else would delete it on this path.
            if (popup)
                popup->deleteLater();
            if (completion)
                platform::dispatch::Queue::main()->async([completion] { completion(false); });
            return;
        }
        // The parent comes first: it takes ownership, and the geometry is relative to it. Qt hides
        // a widget when its parent changes, so show() has to follow. Alpha is set to 0 before
        // that, so the pop-up fades in over 0.3 seconds instead of flashing up opaque.
        popup->setParent(area);
        popup->setGeometry(area->rect());
        kit::view::setAutoresizingMask(popup, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        kit::view::setAlpha(popup, 0.0);
        popup->show();
        popup->raise();
        kit::animate(0.3, [popup] { kit::view::setAlpha(popup, 1.0); });
    };
    hooks.revalidateSalesforceToken = [](ReportOpeningFlow::RenewalCompletion completion) {
        SFHandler::defaultHandler().revalidateTokenWithCompletion(std::move(completion));
    };
    return hooks;
}

} // namespace

ReportOpeningFlow::ReportOpeningFlow() : m_hooks(defaultHooks()) {}

ReportOpeningFlow &ReportOpeningFlow::shared()
{
    static ReportOpeningFlow flow;
    return flow;
}

// A running opening is dropped without its completion being called, and its late replies then fail
// isCurrent. The opening counter and the choice of parameters form keep their values.
void ReportOpeningFlow::reset()
{
    m_hooks = defaultHooks();
    m_current.reset();
}

// Asked anew on each use and null when there is no main screen. The shared pointer keeps the
// screen alive while the caller works with it.
std::shared_ptr<MainScreenViewController> ReportOpeningFlow::host() const
{
    return MainScreenViewController::current();
}

kit::Ref<ZLActivityIndicatorViewController> ReportOpeningFlow::waitScreen() const
{
    const std::shared_ptr<MainScreenViewController> screen = host();
    return screen ? screen->indicationViewController() : nullptr;
}

// Compares the objects, not the report identifiers: opening the same report twice makes two
// openings, and replies to the first are stale. The null test matters because an expired weak
// reference would otherwise equal an empty m_current.
bool ReportOpeningFlow::isCurrent(const OpeningRef &opening) const
{
    return opening && opening == m_current;
}

// Wraps a step that takes no result. The test runs when the step is due, not when it is wrapped,
// so an opening cancelled in between stops here and the step is silently dropped.
std::function<void()> ReportOpeningFlow::guarded(const OpeningRef &opening, std::function<void()> step) const
{
    return [this, weak = std::weak_ptr<Opening>(opening), step = std::move(step)] {
        if (isCurrent(weak.lock()))
            step();
    };
}

std::function<void(bool)> ReportOpeningFlow::whenSaved(const OpeningRef &opening, QString failure,
                                                       std::function<void(const OpeningRef &)> next)
{
    // Only a weak reference waits for the save, so a pending import does not keep an ended opening
    // alive. The strong one taken inside holds it for the length of the call.
    return [this, weak = std::weak_ptr<Opening>(opening), failure = std::move(failure), next = std::move(next)](bool saved) {
        const OpeningRef opening = weak.lock();
        if (!isCurrent(opening))
            return;
        if (!saved) {
            failWithMessage(opening, failure);
            return;
        }
        next(opening);
    };
}

void ReportOpeningFlow::finish(const OpeningRef &opening, bool opened)
{
    if (!opening)
        return;
    // m_current is cleared before the completion runs, so a completion that asks for another
    // report finds no opening in the way. An opening already detached from m_current, as in a
    // replacement, still gets its completion called.
    if (m_current == opening)
        m_current.reset();
    // The exchange empties the stored completion before calling it, so finishing the same opening
    // twice reports only once.
    if (Completion completion = std::exchange(opening->completion, nullptr))
        completion(opened);
}

void ReportOpeningFlow::setCancelable(bool cancelable)
{
    if (const auto wait = waitScreen())
        wait->setIsCancelable(cancelable);
}

void ReportOpeningFlow::setProgress(float progress, bool animated)
{
    // The witness gets the value even when there is no wait screen to show it.
    if (m_hooks.progressWitness)
        m_hooks.progressWitness(progress);
    if (const auto wait = waitScreen())
        wait->setProgress(progress, animated);
}

void ReportOpeningFlow::dismissWaitThen(const OpeningRef &opening, std::function<void()> then)
{
    // From here on the opening can only end: a second one waits for it rather than racing it
    // on the same wait screen.
    opening->closing = true;
    const auto wait = waitScreen();
    // With no wait screen up there is no dismissal to wait for, but `then` still runs on a later
    // turn. Callers can rely on it not running inside this call.
    if (!wait || !wait->presentingViewController()) {
        platform::dispatch::Queue::main()->async(std::move(then));
        return;
    }
    wait->dismiss(true, std::move(then));
}

void ReportOpeningFlow::failWithMessage(const OpeningRef &opening, const QString &message)
{
    // The order is dismissal, message, finish. The alert looks for the top view controller, so it
    // must come after the wait screen has gone, and the completion runs with the message already
    // presented.
    dismissWaitThen(opening, [this, opening, message] {
        showMessage(message);
        finish(opening, false);
    });
}

bool ReportOpeningFlow::endIfCancelled(const OpeningRef &opening, const platform::Error &error)
{
    // The wait screen's own Cancel finishes the opening at once, so its replies are stopped by
    // isCurrent earlier. This serves cancellations from elsewhere, where the opening is still
    // current and an error text would otherwise be shown.
    if (!ServerManager::isCancelled(error))
        return false;
    ZLOG(QStringLiteral("The opening's request was cancelled"));
    dismissWaitThen(opening, [this, opening] { finish(opening, false); });
    return true;
}

void ReportOpeningFlow::showMessage(const QString &message)
{
    const std::shared_ptr<MainScreenViewController> screen = MainScreenViewController::current();
    if (!screen) {
        ZLOG_WARNING(QStringLiteral("No main screen to show: %1").arg(message));
        return;
    }
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    kit::ViewController *top = screen->findTopViewController();
    (top ? top : screen.get())->present(alert, true);
}

void ReportOpeningFlow::didSelectReport(const Ref<ZLReport> &report, Completion completion)
{
    const std::shared_ptr<MainScreenViewController> screen = host();
    const auto wait = waitScreen();
    if (!screen || !wait || !report || !report->isValid()) {
        ZLOG_WARNING(QStringLiteral("No report or no main screen to open it from"));
        platform::dispatch::Queue::main()->async([completion] { if (completion) completion(false); });
        return;
    }
    if (m_current) {
        // A card import turns cancelling off, so a request made during it is refused here, as is
        // one made while the wait screen is closing. During a network request cancelling is on,
        // and the new report replaces the old one.
        if (m_current->closing || !wait->isCancelable()) {
            ZLOG(QStringLiteral("Report %1 is still opening; %2 waits for no one and is not opened")
                     .arg(m_current->reportID, report->reportID()));
            platform::dispatch::Queue::main()->async([completion] { if (completion) completion(false); });
            return;
        }
        // The later request wins; the earlier opening's replies are cancelled below and it ends
        // quietly, its wait screen taken over as it is.
        ZLOG(QStringLiteral("Report %1 replaces report %2 under the wait screen").arg(report->reportID(), m_current->reportID));
        // The exchange detaches the earlier opening first, and its completion gets false before
        // the new opening exists.
        finish(std::exchange(m_current, nullptr), false);
    }
    auto opening = std::make_shared<Opening>();
    opening->number = m_nextOpening++;
    opening->report = report;
    opening->reportID = report->reportID();
    opening->completion = std::move(completion);
    // Set before any step starts, since each step tests isCurrent and would otherwise drop out at
    // once.
    m_current = opening;

    // The opening goes on over a stack the failed save kept; it is logged.
    (void)ZLCoreData::deleteAllBackStackItems();
    ServerManager::defaultManager().cancelAllTasks();
    if (MainReportsMenuViewController *menu = screen->reportsMenuViewController())
        menu->cancelRefreshControl();
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().description());
    // An opening that ended on a failed save leaves the wait screen not cancelable, so it is
    // switched back on for each new one.
    wait->setIsCancelable(true);
    // The closure stays with the wait screen, so it holds the opening weakly.
    wait->setCancelActionClosure([this, weak = std::weak_ptr<Opening>(opening)] {
        ServerManager::defaultManager().cancelAllTasks();
        // A cancelled request reports nothing, so the opening ends here, without a message.
        if (const OpeningRef cancelled = weak.lock(); isCurrent(cancelled))
            finish(cancelled, false);
    });
    wait->presentFrom(screen.get(), true, guarded(opening, [this, opening] { decideOnPerformanceLog(opening); }));
}

void ReportOpeningFlow::decideOnPerformanceLog(const OpeningRef &opening)
{
    // The probe answers on a later turn: the main queue never waits for the network.
    ServerManager::defaultManager().isConnectedToPublisher([this, weak = std::weak_ptr<Opening>(opening)](bool online) {
        const OpeningRef opening = weak.lock();
        if (!isCurrent(opening))
            return;
        // Without a connection only the log upload is skipped; the report request is still made
        // and deals with the error itself.
        if (!online) {
            sendAnyReportRequest(opening);
            return;
        }
        // The replies' records are written in batches: the ones still waiting count and go too.
        ZLPerformanceBatch::savePendingPerformance([this, weak](bool) {
            // Saving the pending records takes time in which the user may cancel or pick another
            // report, so the opening is checked again.
            const OpeningRef opening = weak.lock();
            if (!isCurrent(opening))
                return;
            // With 99 execution identifiers the upload is skipped. With 100 a batch of 50 is sent,
            // and a successful upload and deletion leaves 50 for a later opening.
            if (ZLCoreData::performanceExecIdsCount() < kPerformanceUploadThreshold) {
                sendAnyReportRequest(opening);
                return;
            }
            sendPerformanceMonitorToServer(opening, guarded(opening, [this, opening] { sendAnyReportRequest(opening); }));
        });
    });
}

// The opening is not consulted here; the completion passed in is already guarded. Every outcome
// calls it, so a failed upload never stops the report. Records are deleted only after a successful
// status, so the others remain for another attempt.
void ReportOpeningFlow::sendPerformanceMonitorToServer(const OpeningRef &, std::function<void()> completion)
{
    // The store keeps the records it encoded here, and the deletion below removes exactly those:
    // records written while the upload runs are not in the batch the server took.
    const QVariantList rows = ZLCoreData::performanceArrayJsonByExecIDBatch(kPerformanceUploadBatch);
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::PerformanceLog, performanceBody(rows),
        [completion](const Reply &reply, const std::optional<platform::net::Response> &, const platform::Error &error) {
            if (error) {
                ZLOG(error.localizedDescription());
                completion();
                return;
            }
            if (!ServerManager::isStatusSuccess(statusOf(reply.value_or(QJsonObject())))) {
                completion();
                return;
            }
            ZLCoreData::deleteLastIDsBatch(kPerformanceUploadBatch, [completion](bool) { completion(); });
        });
}

void ReportOpeningFlow::sendAnyReportRequest(const OpeningRef &opening)
{
    if (opening->report->cardsNames().isEmpty()) {
        requestReportWithoutXibs(opening);
        return;
    }
    requestReportWithXibsNames(opening);
}

void ReportOpeningFlow::requestReportWithXibsNames(const OpeningRef &opening)
{
    const bool pad = kit::Screen::main().traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::CardUIFiles, cardsBody(opening->report, pad),
        [this, weak = std::weak_ptr<Opening>(opening)](const Reply &reply, const std::optional<platform::net::Response> &,
                                                      const platform::Error &error) {
            const OpeningRef opening = weak.lock();
            // The order matters: endIfCancelled dismisses the wait screen, which a stale reply
            // must not do because a newer opening may be using it.
            if (!isCurrent(opening) || endIfCancelled(opening, error))
                return;
            if (error) {
                ZLOG(QStringLiteral("getReportCardsError %1").arg(error.localizedDescription()));
                failWithMessage(opening, error.localizedDescription());
                return;
            }
            const QJsonObject object = reply.value_or(QJsonObject());
            const qint64 status = statusOf(object);
            // This status means there are no cards to save, so the flow goes straight on to the
            // report. It is tested before the success check, which leads to the import.
            if (status == kCardsUpToDate) {
                requestReportWithoutXibs(opening);
                return;
            }
            if (!ServerManager::isStatusSuccess(status)) {
                const QJsonValue msg = object.value(QLatin1String("Msg"));
                // The server's text is shown when "Msg" is a string; a missing or other value
                // falls back to the general message.
                const QString message = msg.isString() ? msg.toString() : kCardsErrorMessage;
                ZLOG(QStringLiteral("getReportCardsError %1").arg(message));
                failWithMessage(opening, message);
                return;
            }
            // Cancelling stays off while the cards are written, which also makes didSelectReport
            // turn other reports away. A successful save turns it on again before the next network
            // request.
            setCancelable(false);
            m_hooks.saveCards(object.value(QLatin1String("CardUIFiles")), opening->reportID,
                              whenSaved(opening, kCardsErrorMessage, [this](const OpeningRef &opening) {
                                  setCancelable(true);
                                  requestReportWithoutXibs(opening);
                              }));
        });
}

void ReportOpeningFlow::requestReportWithoutXibs(const OpeningRef &opening)
{
    // The comparison is exact and case-sensitive, so an empty type or one in different letter case
    // ends in the message below.
    const QString type = opening->report->type();
    if (type == QLatin1String("Parameterized")) {
        RequestParameterizedReport(opening);
        return;
    }
    if (type == QLatin1String("SharedSlicers")) {
        RequestRegularReport(opening);
        return;
    }
    // Nothing would ever take the wait screen down: the user is told instead.
    ZLOG_WARNING(QStringLiteral("Report %1 has the type \"%2\", which no request serves").arg(opening->reportID, type));
    failWithMessage(opening, kUnknownTypeMessage);
}

void ReportOpeningFlow::promptForSalesforce(const OpeningRef &opening)
{
    dismissWaitThen(opening, [this, opening] {
        // The opening ends here; a sign-in opens the report again from the start, which reports
        // to the same caller.
        Completion completion = std::exchange(opening->completion, nullptr);
        finish(opening, false);
        const Ref<ZLReport> report = opening->report;
        const std::shared_ptr<MainScreenViewController> screen = host();
        // The report and completion are captured on their own, so the ended opening need not
        // outlive the sign-in. Either the new opening takes over the completion or a refusal
        // answers it with false.
        m_hooks.showSalesForcePopup(screen.get(), [this, report, completion](bool signedIn) {
            if (signedIn) {
                didSelectReport(report, completion);
                return;
            }
            ZLOG(QStringLiteral("getSFTokenFail"));
            showMessage(kAuthenticationFailed);
            if (completion)
                completion(false);
        });
    });
}
