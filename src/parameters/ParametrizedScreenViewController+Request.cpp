// The parameterized report request the parameter screen sends and answers itself: the body from
// every parameter, the answer imported under the wait screen, then the report handed on.

#include "parameters/ParametrizedScreenViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "server/salesforce/SFHandler.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLMainDelegate.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/net/NetError.h"
#include "platform/store/Context.h"


using platform::store::Ref;

// Shared way out of the request, used for failures, a cancel and success alike. The work in `then`
// is an alert or the move to the report, and it waits for the wait screen to go first. An empty
// `then` is allowed. When no wait screen is presented, `then` is still queued on the main queue
// rather than run inside this call, so a caller can't count on it having run on return.
void ParametrizedScreenViewController::dismissWaitScreen(std::function<void()> then)
{
    kit::Ref<ZLActivityIndicatorViewController> wait = m_indicationViewController;
    if (!wait || !wait->presentingViewController()) {
        platform::dispatch::Queue::main()->async([then] {
            if (then)
                then();
        });
        return;
    }
    wait->dismiss(true, std::move(then));
}

// Asks for a Salesforce sign-in and reports the outcome as one bool. An injected
// `m_salesforceSignIn` takes over completely; otherwise a popup is made and shown over the
// navigation view, or over this screen's own view when there is no navigation controller.
void ParametrizedScreenViewController::showSalesForcePopupWithCompletion(std::function<void(bool)> completion)
{
    if (m_salesforceSignIn) {
        m_salesforceSignIn(std::move(completion));
        return;
    }
    kit::NavigationController *navigation = navigationController();
    QWidget *area = navigation ? navigation->view() : view();
    platform::Error unavailable;
    // Folds the popup's status into the bool: 1 gives true, 2 and 3 give false. Other values are
    // ignored without calling the completion, so a caller waiting on it hears nothing for them.
    auto answer = [completion](int status) {
        if (!completion || (status != 1 && status != 2 && status != 3))
            return;
        completion(status == 1);
    };
    QWidget *popup = m_signInPopUpMaker ? m_signInPopUpMaker(std::move(answer))
                                        : SFHandler::defaultHandler().newAuthPopUpWithCompletionBlock(std::move(answer), &unavailable);
    // Without a popup nobody could answer, so the alert's callback reports false and the caller
    // can end its request.
    if (!popup) {
        SFHandler::alertUnavailable(this, unavailable, [completion] {
            if (completion)
                completion(false);
        });
        return;
    }
    // Over the whole form.
    SFHandler::showAuthPopUp(popup, area);
}

// Starts a fresh request with no token renewal spent. The count travels as an argument through the
// reply handler and the renewal, not as a field, so each submit begins again at 0.
void ParametrizedScreenViewController::sendReportRequest()
{
    sendReportRequestAttempt(0);
}

// Builds and sends one attempt. It is entered again after a sign-in or a renewal, so the body and
// the credentials are put together anew each time instead of being reused from the attempt that
// was turned down.
void ParametrizedScreenViewController::sendReportRequestAttempt(int renewals)
{
    // The report is looked up and refreshed only when the screen doesn't hold it yet; a repeated
    // attempt works with the one already held.
    if (!m_report) {
        m_report = ZLCoreData::reportWithID(m_reportID);
        if (m_report)
            if (const auto context = ZLCoreData::mainContext())
                context->refreshObject(m_report.get(), true);
    }
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    if (!m_report) {
        dismissWaitScreen([weak] {
            if (auto screen = weak.lock())
                screen->alert(QString(), ErrorReceivingData);
        });
        return;
    }
    // This list goes into the body and also travels on to the import, where the back stack is
    // saved from it. What is stored there is therefore what was sent, even if the form's values
    // change meanwhile.
    QVariantList parameters;
    for (const Ref<ZLReportParameter> &parameter : m_report->fullParametersArray())
        parameters.append(parameter->parameterValuesAndIds());
    QJsonObject body{{QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
                     {QStringLiteral("ReportID"), m_report->reportID()},
                     {QStringLiteral("ReportUpdateID"), m_report->reportUpdateID()},
                     {QStringLiteral("DataItemUpdateIDs"), QJsonArray::fromVariantList(m_report->DataItemsUpdatesArray())},
                     {QStringLiteral("Parameters"), QJsonArray::fromVariantList(parameters)}};
    // The credentials key is added only for a report that lists external credentials. If none of
    // them is of the Salesforce type, the key is still sent, with an empty array.
    if (!m_report->externalCredentials().isEmpty()) {
        bool missing = false;
        const QJsonArray credentials = credentialsOrNothing(&missing);
        // A missing token or instance stops the attempt before anything is sent. The sign-in then
        // decides whether to start over or to give up.
        if (missing) {
            showSalesForcePopupWithCompletion([weak, renewals](bool signedIn) {
                auto screen = weak.lock();
                if (!screen)
                    return;
                if (signedIn) {
                    // The count is passed on unchanged, because signing in before sending doesn't
                    // use up the one renewal allowed after an expiry.
                    screen->sendReportRequestAttempt(renewals);
                    return;
                }
                // The wait screen was up while the user was asked, so a refused sign-in has to
                // take it down before the alert.
                screen->dismissWaitScreen([weak] {
                    ZLOG(QStringLiteral("getSFTokenFail"));
                    if (auto screen = weak.lock())
                        screen->alert(QString(), AuthenticationFailed);
                });
            });
            return;
        }
        body.insert(QStringLiteral("ExternalCredentials"), credentials);
    }
    // The request keeps the screen until its answer has been handled.
    kit::Ref<ParametrizedScreenViewController> keep = std::static_pointer_cast<ParametrizedScreenViewController>(shared_from_this());
    // Read at sending time, so the back stack entry saved after the import names the report this
    // request was made for.
    const QString sentReportID = m_report->reportID();
    ReplyOnce::request(ServerPurpose::ParameterizedReport, body,
                       [keep, parameters, sentReportID, renewals](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           keep->handleReportReply(reply, error, parameters, sentReportID, renewals);
                       });
}

// Sorts the answer in a fixed order: transport error, expired token, the status that closes the
// screen, any other failure, success. Each branch but the renewal and the import ends by
// dismissing the wait screen, so a new branch must do the same or the user stays behind it.
void ParametrizedScreenViewController::handleReportReply(const std::optional<QJsonObject> &reply, const platform::Error &error,
                                                         const QVariantList &sent, const QString &sentReportID, int renewals)
{
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // `this` is used only while the handler runs. The alert comes later, after the dismissal, and
    // therefore goes through the weak pointer.
    auto failWith = [this, weak](const QString &message) {
        dismissWaitScreen([weak, message] {
            if (auto screen = weak.lock())
                screen->alert(QString(), message);
        });
    };
    if (error) {
        if (platform::net::URLError::isCancelled(error)) {
            // The wait screen's Cancel: the user stopped it, so nothing is told.
            dismissWaitScreen({});
            return;
        }
        // A stopped or unreachable publisher is told as a missing connection, as everywhere.
        if (error.code() == platform::net::URLError::NotConnectedToInternet || ServerManager::isServerUnreachable(error)) {
            ZLOG(QStringLiteral("Parameterized Report - no connection"));
            failWith(OfflineMessage);
            return;
        }
        ZLOG(QStringLiteral("getParameterizedReportError %1").arg(error.localizedDescription()));
        failWith(error.localizedDescription());
        return;
    }
    // An absent reply is read as an empty object, so the status checks below need no case of their
    // own for it.
    const QJsonObject answer = reply.value_or(QJsonObject());
    const qint64 status = replyStatusCode(answer);
    // Allows one renewal. The first attempt carries 0, so this status leads to a renewal and a
    // resend with 1; if the same status comes back, 1 >= 1 holds and the server's message is shown
    // instead of looping.
    if (status == 51104) {
        if (renewals >= 1) {
            // Renewed once already: a second expiry ends the request.
            failWith(replyMessage(answer, ErrorReceivingData));
            return;
        }
        renewForReport(renewals);
        return;
    }
    // This status shows no message. Once the wait screen is gone the app list is refreshed, if the
    // main delegate supports that, and the parameter screen closes.
    if (status == 51066) {
        dismissWaitScreen([weak] {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (ZLMainDelegate *main = screen->mainDelegate(); main && main->respondsToRefershAppsList())
                main->refershAppsList({});
            screen->dismissScreen();
        });
        return;
    }
    // Must come after the two special codes above, which have their own handling and would
    // otherwise be at risk of ending in the general alert.
    if (!ServerManager::isStatusSuccess(status)) {
        failWith(replyMessage(answer, ErrorReceivingData));
        return;
    }
    importReport(answer, sent, sentReportID);
}

// Renews the token and maps the result: 1 resends, 2 asks the user to sign in, 3 fails with the
// message given. The wait screen stays up throughout, and all callbacks hold the screen weakly, so
// closing it ends the chain quietly.
void ParametrizedScreenViewController::renewForReport(int renewals)
{
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // An injected renewal handler takes precedence over the Salesforce handler's own.
    auto renewal = m_revalidateToken ? m_revalidateToken : RenewalHandler([](auto done) {
        SFHandler::defaultHandler().revalidateTokenWithCompletion(std::move(done));
    });
    renewal([weak, renewals](int result, const QString &message) {
        auto screen = weak.lock();
        if (!screen)
            return;
        // Shared by results 2 and 3. It captures only the weak pointer, since it may be called
        // long after this callback has returned, when the sign-in popup is answered.
        auto fail = [weak](const QString &line, const QString &message) {
            if (auto screen = weak.lock())
                screen->dismissWaitScreen([weak, line, message] {
                    ZLOG(line);
                    if (auto screen = weak.lock())
                        screen->alert(QString(), message);
                });
        };
        if (result == 1) {
            // Counts the renewal as spent, so 0 becomes 1 and the next expiry is final. The
            // sign-in path below counts the same way.
            screen->sendReportRequestAttempt(renewals + 1);
        } else if (result == 2) {
            screen->showSalesForcePopupWithCompletion([weak, renewals, message, fail](bool signedIn) {
                auto screen = weak.lock();
                if (!screen)
                    return;
                if (signedIn)
                    screen->sendReportRequestAttempt(renewals + 1);
                else
                    fail(QStringLiteral("getReportError new refresh token error %1").arg(message), message);
            });
        } else if (result == 3) {
            fail(QStringLiteral("getReportError %1").arg(message), message);
        } else {
            // An unknown result leaves no request running: the wait screen goes.
            screen->dismissWaitScreen({});
        }
    });
}

// Stores the answer in two steps, the data first and the report's metadata only after that
// succeeded, then opens the report. The callbacks hold the screen strongly, so it lives until the
// import has finished.
void ParametrizedScreenViewController::importReport(const QJsonObject &reply, const QVariantList &sent, const QString &sentReportID)
{
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    // From here on the answer is being written, so Cancel is switched off and the bar starts again
    // from zero.
    if (wait) {
        wait->setIsCancelable(false);
        wait->setProgress(0, false);
    }
    const QJsonValue dataValue = reply.value(QLatin1String("Data"));
    const QJsonValue metaValue = reply.value(QLatin1String("ReportMetaData"));
    // A value that is missing or not an object becomes an empty object, and the importer's result
    // decides whether that counts as a failure.
    const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
    const QJsonObject metadata = metaValue.isObject() ? metaValue.toObject() : QJsonObject();
    if (wait)
        wait->setProgress(0.1f, true);
    kit::Ref<ParametrizedScreenViewController> keep = std::static_pointer_cast<ParametrizedScreenViewController>(shared_from_this());
    std::weak_ptr<ZLActivityIndicatorViewController> weakWait = wait;
    // Maps a step's own progress onto a slice of the bar and moves the update to the main queue.
    // With base 0.1 and span 0.6, a step at 0.5 shows 0.1 + 0.6 * 0.5 = 0.4. The wait screen is
    // held weakly, so late progress doesn't keep it alive.
    auto progressOn = [weakWait](float base, float span) {
        return [weakWait, base, span](float p) {
            platform::dispatch::Queue::main()->async([weakWait, base, span, p] {
                if (auto wait = weakWait.lock())
                    wait->setProgress(base + span * p, true);
            });
        };
    };
    // The data step fills the bar from 0.1 to 0.7 and the metadata step from 0.7 to 0.95; 0.99 is
    // set when the second step reports back.
    ZLCoreDataImport::saveData(
        data, progressOn(0.1f, 0.6f),
        [keep, metadata, sent, sentReportID, progressOn, weakWait](bool saved) {
            if (!saved) {
                keep->dismissWaitScreen([keep] { keep->alert(QString(), NoDataMessage); });
                return;
            }
            // Taken after the data step, so the recorded duration covers the metadata step alone.
            const QDateTime start = QDateTime::currentDateTime();
            ZLCoreDataImport::saveReport(metadata, keep->m_reportID, progressOn(0.7f, 0.25f),
                                         [keep, metadata, sent, sentReportID, start, weakWait](bool stored) {
                                             if (auto wait = weakWait.lock())
                                                 wait->setProgress(0.99f, true);
                                             // Recorded whether or not the metadata could be
                                             // stored, but not for an empty one.
                                             if (!metadata.isEmpty())
                                                 ZLCoreData::createPerformance(start, QStringLiteral("Report Meta Data"), 3,
                                                                               keep->m_report ? keep->m_report->name() : QString(),
                                                                               keep->m_reportID, false, 0.0f, false, QString(),
                                                                               QStringLiteral("Report"));
                                             if (!stored) {
                                                 keep->dismissWaitScreen([keep] { keep->alert(QString(), NoTabsMessage); });
                                                 return;
                                             }
                                             // The report opens also when the back stack could not
                                             // be saved; the failed save is logged.
                                             if (!keep->m_isOnTemplate) {
                                                 // Going forward saves the sent values as a back
                                                 // stack entry; coming back removes the most recent
                                                 // entry instead of adding another. On a template the
                                                 // back stack isn't touched at all.
                                                 if (!keep->m_isNavBack)
                                                     (void)ZLCoreData::saveBackStackItemParameters(sent, sentReportID);
                                                 else
                                                     (void)ZLCoreData::deleteBackStackMostRecentNavItem();
                                             }
                                             // Set only after both steps succeeded; the failure
                                             // exits above leave it alone.
                                             keep->m_didSubmit = true;
                                             // The order matters: the wait screen goes, the main
                                             // delegate opens the report, the submitter's
                                             // completion runs, and the parameter screen closes
                                             // last.
                                             keep->dismissWaitScreen([keep] {
                                                 if (ZLMainDelegate *main = keep->mainDelegate();
                                                     main && main->respondsToCallSegueWithReportID())
                                                     main->callSegueWithReportID(keep->m_reportID);
                                                 if (keep->m_submitCompletion)
                                                     keep->m_submitCompletion();
                                                 keep->dismissScreen();
                                             });
                                         });
        },
        m_report);
}
