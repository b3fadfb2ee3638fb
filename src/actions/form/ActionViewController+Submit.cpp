// The action form's way out: Cancel, and Submit with its mandatory check, the external sign-in,
// the location check, the wait screen, the token renewal and the write-back with its mail copy.

#include "actions/form/ActionViewController.h"

#include "actions/ZLActionWriteBack.h"
#include "config/Coffer.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "server/salesforce/SFHandler.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/mail/MailComposer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QWidget>

using platform::store::Ref;

namespace {

// The credential type that calls for a sign-in, and the two keys its parts are stored under. The
// check before submitting and the building of the body read the same keys, so they have to stay
// the same for both.
const QString kSalesForce = QStringLiteral("SalesForce");
const QString kTokenKey = QStringLiteral("zlsftoken");
const QString kInstanceKey = QStringLiteral("zlsfinstanceurl");

// Holds the replacement for the sign-in page. It is empty until setSalesforceForTesting fills it,
// and while it is empty the real page is used. The reference lets the caller assign to it.
ActionViewController::SignInStarter &signInStarter()
{
    static ActionViewController::SignInStarter starter;
    return starter;
}

ActionViewController::TokenRenewal &tokenRenewal()
{
    static ActionViewController::TokenRenewal renewal;
    return renewal;
}

// Credentials belong to the report, which is reached through the action's template and tab. A
// missing link gives an empty list, which callers treat like a report without credentials.
QList<Ref<ZLExternalCredential>> reportCredentials(const Ref<ZLAction> &action)
{
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    QList<Ref<ZLExternalCredential>> credentials;
    if (report)
        for (const auto &credential : report->externalCredentials())
            credentials.append(credential);
    return credentials;
}

// Token and instance address are both needed for a request, so having one without the other counts
// as not signed in.
bool hasStoredSalesforceSignIn()
{
    return !Coffer::loadStringForKey(kTokenKey).isEmpty() && !Coffer::loadStringForKey(kInstanceKey).isEmpty();
}

// Missing for the message: a picture or signature counts by its picture, all else by its value.
bool missingForMessage(const ZLActionParameter &parameter)
{
    // Optional parameters are left out first, whatever they hold.
    if (!parameter.isMandatory())
        return false;
    const QString type = parameter.type();
    if (type == QLatin1String("Image"))
        return parameter.photosCount() == 0;
    if (type == QLatin1String("Signature"))
        return !parameter.signaturePhoto();
    return parameter.selectedValue().isEmpty();
}

// Latitude and longitude with six decimals and a comma between: 52.5 and 13.25 give
// "52.500000,13.250000". The text is empty without permission or without a known location.
QString currentLocationText()
{
    if (!ZLLocationHandler::hasPerrmition())
        return QStringLiteral("");
    const std::optional<ZLLocation> location = ZLLocationHandler::defaultHandler().getCurrentLocation();
    if (!location)
        return QStringLiteral("");
    return QString::asprintf("%f,%f", location->latitude, location->longitude);
}

} // namespace

// The replacements are shared by the forms of the whole process and stay until set again; passing
// empty functions brings the real sign-in and renewal back.
void ActionViewController::setSalesforceForTesting(SignInStarter signIn, TokenRenewal renewal)
{
    signInStarter() = std::move(signIn);
    tokenRenewal() = std::move(renewal);
}

// --- Table refresh ---

void ActionViewController::updateParameterValuesChangedForIndex(int index)
{
    ParameterTable::refreshSection(m_tableView, index, modelAt(index));
}

void ActionViewController::reloadTableSection(int index)
{
    ParameterTable::reloadSection(m_tableView, index);
}

// --- Buttons ---

bool ActionViewController::isSubmitEnabled() const
{
    const kit::Ref<kit::BarButtonItem> submit = m_submitBarItem.lock();
    // The button is held weakly, so a form whose button is gone answers false.
    return submit && submit->isEnabled();
}

void ActionViewController::setSubmitEnabled(bool enabled)
{
    // The flag is kept apart from the button and changes even when there is no button. It is what
    // stops a second submit that does not come from a tap, such as the one after a scan.
    m_submitting = !enabled;
    if (kit::Ref<kit::BarButtonItem> submit = m_submitBarItem.lock())
        submit->setEnabled(enabled);
}

// `answered` runs when OK is pressed and may be left empty.
void ActionViewController::showAlert(const QString &title, const QString &message, std::function<void()> answered)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(title, message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default,
                                              [answered = std::move(answered)](kit::AlertAction &) {
                                                  if (answered)
                                                      answered();
                                              }));
    present(alert, true);
}

bool ActionViewController::waitScreenShowing() const
{
    return m_waitShowing && m_indicationViewController;
}

// `then` runs either way: after the dismissal when the wait screen is up, at once when it is not.
// Callers put their alerts and the form's own dismissal in it, so that these do not collide with a
// screen still going away.
void ActionViewController::closeWaitScreen(std::function<void()> then)
{
    if (!waitScreenShowing()) {
        if (then)
            then();
        return;
    }
    // Cleared before the dismissal starts, so a second call in the meantime does not dismiss again
    // but runs its `then` at once.
    m_waitShowing = false;
    m_indicationViewController->dismiss(true, std::move(then));
}

// An empty answer means that nothing is missing. With "Name" and "Size" left out the text is
// "\nName is required.\nSize is required.", one line for each.
QString ActionViewController::mandatoryMissingText() const
{
    QString text;
    for (const Ref<ZLActionParameter> &parameter : m_parameters)
        if (parameter && parameter->isValid() && missingForMessage(*parameter))
            text += QStringLiteral("\n%1 is required.").arg(parameter->name());
    return text;
}

// Gives positions in m_parameters, which are also table sections, in rising order. Here the stored
// value alone decides, for pictures and signatures as well.
QList<int> ActionViewController::mandatoryMissingIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < m_parameters.size(); ++i) {
        const Ref<ZLActionParameter> &parameter = m_parameters[i];
        if (parameter && parameter->isValid() && parameter->isMandatory() && parameter->selectedValue().isEmpty())
            indexes.append(i);
    }
    return indexes;
}

void ActionViewController::highlightMissing()
{
    const QList<int> indexes = mandatoryMissingIndexes();
    if (indexes.isEmpty())
        return;
    std::vector<int> sections;
    for (const int index : indexes) {
        // The model has to carry the mark before the section reloads, since the reloaded row is
        // drawn from it. A row without a model is still reloaded.
        if (const kit::Ref<DataCellModel> model = modelAt(index)) {
            model->setDemandRequired(true);
            model->parameterValuesChanged();
        }
        sections.push_back(index);
    }
    kit::TableView *table = m_tableView;
    if (!table)
        return;
    // Reload and scroll may name just sections the table has at this moment: with 3 sections, 1
    // and 4 become 1. The rest keep their rising order, so front() is the topmost missing row.
    const int count = table->numberOfSections();
    std::erase_if(sections, [count](int section) { return section >= count; });
    if (sections.empty())
        return;
    table->reloadSections(sections, kit::TableView::RowAnimation::None);
    table->scrollToRow({sections.front(), 0}, kit::TableView::ScrollPosition::Top, true);
}

void ActionViewController::submitButtonPressed()
{
    // One tap sends one write-back: the button stays off until the form is back to editing.
    if (m_submitting)
        return;
    if (m_table.anyAhead()) {
        // A list shown ahead of the store: the values sent are those stored.
        std::weak_ptr<ActionViewController> weak = weakSelf();
        // Nothing has been locked yet, so the later call starts from the top and goes through the
        // same checks with the stored values.
        m_table.whenStored([weak] {
            if (auto form = weak.lock())
                form->submitButtonPressed();
        });
        return;
    }
    // Turned off before the checks, so from here on a path that leaves the user in the form has to
    // turn it on again, or the form could no longer be submitted.
    setSubmitEnabled(false);
    const QString missing = mandatoryMissingText();
    if (!missing.isEmpty()) {
        std::weak_ptr<ActionViewController> weak = weakSelf();
        // The alert waits for the next turn of the main queue. Marking the rows and turning the
        // button on wait for OK, so the table scrolls once the message has been read.
        platform::dispatch::Queue::main()->async([weak, missing] {
            auto form = weak.lock();
            if (!form)
                return;
            form->showAlert(QStringLiteral("Mandatory Field is Missing."), missing, [weak] {
                if (auto form = weak.lock()) {
                    form->highlightMissing();
                    form->setSubmitEnabled(true);
                }
            });
        });
        return;
    }
    // A form on a dummy action edits an item of a table: its values go back through
    // m_updateValuesBlock and nothing is sent.
    if (m_isDummyAction)
        updateTableParameter();
    else
        submitAction();
}

void ActionViewController::cancelButtonPressed()
{
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
    // Only this form's own list requests stop; what the report runs goes on.
    for (const QString &parameterID : std::as_const(m_listParameterIDs))
        ServerManager::defaultManager().cancelParameterTaskWithID(parameterID, [] {});
    m_listGeneration.clear();
    // The values sit in the stored parameters and not in the form, so closing alone would leave
    // them there for the next opening. The full list is cleared, not just the rows shown.
    if (m_action && m_action->isValid())
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray())
            clearSelectedValuesForParameter(parameter, true);
    kit::ViewController *shownFrom = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    // Copied out so that the dismissal's completion does not need the form, which may be gone by
    // then.
    const bool item = m_isDummyAction;
    std::function<void()> cancelled = m_cancelValuesBlock;
    shownFrom->dismiss(true, [item, cancelled] {
        if (item && cancelled)
            cancelled();
    });
}

void ActionViewController::updateTableParameter()
{
    // The block is taken along: the editor may be gone by the time its dismissal ends, and the
    // save must still reach the item.
    std::function<void()> updated = m_updateValuesBlock;
    dissmisSelfWithCompletion([updated] {
        if (updated)
            updated();
    });
}

void ActionViewController::submitAction()
{
    // The action can leave the store while the form is open; the submit then ends quietly and the
    // button comes back.
    if (!m_action || !m_action->isValid()) {
        setSubmitEnabled(true);
        return;
    }
    // Several Salesforce credentials share one stored sign-in, so the loop just finds out whether
    // one is needed and the page is shown once.
    if (m_needsExternalCredentials) {
        bool signInNeeded = false;
        for (const Ref<ZLExternalCredential> &credential : reportCredentials(m_action))
            if (credential && credential->type() == kSalesForce && !hasStoredSalesforceSignIn())
                signInNeeded = true;
        if (signInNeeded) {
            std::weak_ptr<ActionViewController> weak = weakSelf();
            showSalesForcePopupWithCompletion([weak](bool signedIn) {
                auto form = weak.lock();
                if (!form)
                    return;
                if (signedIn) {
                    // Signed in just now: the rest of the sequence still holds, location check
                    // and wait screen included; only the renewal is not needed.
                    form->continueSubmit(true);
                    return;
                }
                form->closeWaitScreen([weak] {
                    auto form = weak.lock();
                    if (!form)
                        return;
                    ZLOG(QStringLiteral("getSFTokenFail"));
                    form->setSubmitEnabled(true);
                    form->showAlert(QString(), QStringLiteral("Authentication failed."));
                });
            });
            return;
        }
    }
    // With false, continueSubmit renews the token before sending if the form needs external
    // credentials.
    continueSubmit(false);
}

void ActionViewController::continueSubmit(bool signedIn)
{
    // An action that needs the location passes three gates before the wait screen appears: the
    // question has been answered, access was given, and a position is known. Failing one gives the
    // button back with a message.
    if (m_action->needsGPS()) {
        // Nobody has answered the location question yet: it is asked now, and the submit goes
        // on with the answer, as the platform's question would have come before.
        if (ZLLocationHandler::permissionUndetermined()) {
            std::weak_ptr<ActionViewController> weak = weakSelf();
            ZLLocationHandler::askForPermissionIfUndetermined([weak, signedIn] {
                auto form = weak.lock();
                if (!form)
                    return;
                if (ZLLocationHandler::permissionUndetermined()) {
                    // Left unanswered: the submit ends as without access, and is tried again.
                    form->setSubmitEnabled(true);
                    form->showAlert(QString(), QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings."));
                    return;
                }
                // Starts over with the same `signedIn`. The question is answered now, so this
                // branch is not taken again and the next gate judges the answer.
                form->continueSubmit(signedIn);
            });
            return;
        }
        if (!ZLLocationHandler::hasPerrmition()) {
            setSubmitEnabled(true);
            showAlert(QString(), QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings."));
            return;
        }
        if (!ZLLocationHandler::defaultHandler().getCurrentLocation()) {
            setSubmitEnabled(true);
            showAlert(QString(), QStringLiteral("Your location is not available.\nPlease try again later."));
            return;
        }
    }
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    // The form stays alive until the step after the wait screen has run.
    kit::Ref<ActionViewController> self = std::static_pointer_cast<ActionViewController>(shared_from_this());
    // The step after the wait screen: renew the token first when the form needs credentials and
    // the user did not just sign in, otherwise send straight away.
    auto next = [self, signedIn] {
        if (self->m_needsExternalCredentials && !signedIn) {
            std::weak_ptr<ActionViewController> weak = self;
            self->refreshSFToken([weak](bool renewed) {
                auto form = weak.lock();
                if (!form)
                    return;
                if (renewed) {
                    form->sendActionWriteBackRequest();
                    return;
                }
                form->closeWaitScreen([weak] {
                    auto form = weak.lock();
                    if (!form)
                        return;
                    ZLOG(QStringLiteral("getSFTokenOnSubmitActionFail"));
                    form->setSubmitEnabled(true);
                    form->showAlert(QString(), QStringLiteral("Authentication failed."));
                });
            });
            return;
        }
        self->sendActionWriteBackRequest();
    };
    // Without a wait screen there is no presentation to wait for, so the step runs directly.
    if (!wait) {
        next();
        return;
    }
    // The user may cancel the wait unless the action's wait mode is "sync", in upper or lower
    // case.
    wait->setIsCancelable(true);
    if (m_action->waitMode().toLower() == QLatin1String("sync"))
        wait->setIsCancelable(false);
    // Set before presenting, because closeWaitScreen goes by this flag and would otherwise leave a
    // screen that is just coming up.
    m_waitShowing = true;
    wait->presentFrom(this, true, next);
}

// --- External sign-in ---

void ActionViewController::showSalesForcePopupWithCompletion(std::function<void(bool)> completion)
{
    // The answer function is copied to the page and to the alert. The copies share this one
    // holder, so the completion runs at most once whichever of them reports first.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
    auto answer = [done](int status) {
        // Status 1 means signed in, 2 and 3 end the sign-in without success. Another number is
        // ignored and leaves the completion in place for a later answer.
        if (!*done || (status != 1 && status != 2 && status != 3))
            return;
        // The holder is emptied before the call, so a second answer arriving while the completion
        // runs finds nothing to run.
        auto once = std::exchange(*done, {});
        once(status == 1);
    };
    if (signInStarter()) {
        signInStarter()(*this, answer);
        return;
    }
    // The page goes over whatever the form shows, its wait screen included: a page behind a wait
    // screen without a cancel button could never be reached.
    kit::ViewController *host = this;
    while (kit::ViewController *above = host->presentedViewController())
        host = above;
    // With nothing presented over the form, its navigation controller is the host, so the page
    // covers the navigation bar too.
    if (host == this && navigationController())
        host = navigationController();
    platform::Error unavailable;
    QWidget *popup = m_signInPopUpMaker ? m_signInPopUpMaker(answer)
                                        : SFHandler::defaultHandler().newAuthPopUpWithCompletionBlock(answer, &unavailable);
    // Without a page nobody could answer, so the failure is reported from here: after the user has
    // closed the alert when there is an error to show, at once when there is none.
    if (!popup) {
        if (unavailable)
            SFHandler::alertUnavailable(host, unavailable, [answer] { answer(3); });
        else
            answer(3);
        return;
    }
    // Over the whole form.
    SFHandler::showAuthPopUp(popup, host->view());
}

void ActionViewController::refreshSFToken(std::function<void(bool)> completion)
{
    // Held strongly until the renewal has answered, since the answer may have to open the sign-in
    // page or an alert from this form.
    kit::Ref<ActionViewController> self = std::static_pointer_cast<ActionViewController>(shared_from_this());
    auto handle = [self, completion = std::move(completion)](int status, const QString &message) {
        switch (status) {
        case 1:
            completion(true);
            return;
        // The token could not be renewed but a new sign-in may still help, so the user is asked
        // for one and a success counts as renewed.
        case 2:
            self->showSalesForcePopupWithCompletion([self, completion, message](bool signedIn) {
                if (signedIn) {
                    completion(true);
                    return;
                }
                completion(false);
                ZLOG(QStringLiteral("getReportError new refresh token error %1").arg(message));
                self->showAlert(QString(), message);
            });
            return;
        case 3:
            completion(false);
            ZLOG(QStringLiteral("getReportError %1").arg(message));
            self->showAlert(QString(), message);
            return;
        default:
            // An answer this form does not know still ends the renewal.
            completion(false);
            return;
        }
    };
    if (tokenRenewal())
        tokenRenewal()(handle);
    else
        SFHandler::defaultHandler().revalidateTokenWithCompletion(handle);
}

// --- Write-back ---

void ActionViewController::sendActionWriteBackRequest()
{
    // Checked again because the wait screen, the renewal or a sign-in may have passed since
    // submitAction looked.
    if (!m_action || !m_action->isValid()) {
        closeWaitScreen({});
        setSubmitEnabled(true);
        return;
    }
    // Two lists are built side by side, one to send and one to keep. Both stay unset when the form
    // needs no credentials, and the body then has no "ExternalCredentials" entry at all; needed
    // but without a match, the entry is an empty array.
    std::optional<QJsonArray> credentials;
    std::optional<QJsonArray> keptCredentials;
    if (m_needsExternalCredentials) {
        credentials = QJsonArray();
        keptCredentials = QJsonArray();
        for (const Ref<ZLExternalCredential> &credential : reportCredentials(m_action)) {
            if (!credential || credential->type() != kSalesForce)
                continue;
            // Read at the moment of sending, so a token that was renewed a moment ago is the one
            // that goes out.
            const QString token = Coffer::loadStringForKey(kTokenKey);
            const QString instance = Coffer::loadStringForKey(kInstanceKey);
            if (token.isEmpty() || instance.isEmpty()) {
                std::weak_ptr<ActionViewController> weak = weakSelf();
                // After a sign-in the method starts again from the top and builds both lists anew;
                // what was gathered so far is dropped. Nothing has been sent at this point.
                showSalesForcePopupWithCompletion([weak](bool signedIn) {
                    auto form = weak.lock();
                    if (!form)
                        return;
                    if (signedIn) {
                        form->sendActionWriteBackRequest();
                        return;
                    }
                    form->closeWaitScreen([weak] {
                        auto form = weak.lock();
                        if (!form)
                            return;
                        ZLOG(QStringLiteral("getSFTokenFail"));
                        form->setSubmitEnabled(true);
                        form->showAlert(QString(), QStringLiteral("Authentication failed."));
                    });
                });
                return;
            }
            const QJsonObject entry{{QStringLiteral("Token"), token},
                                    {QStringLiteral("InstanceURL"), instance},
                                    {QStringLiteral("CredentialType"), credential->type()},
                                    {QStringLiteral("CredentialID"), credential->credentialID()}};
            credentials->append(entry);
            QJsonObject kept = entry;
            // The activity log keeps the body for a resend, which puts in the token of its day.
            kept.remove(QStringLiteral("Token"));
            keptCredentials->append(kept);
        }
    }
    // The setting has to be a real boolean: a missing entry, the text "true" or the number 1
    // leaves the mail off.
    const bool mailOn = PlistHandler::getPlistDictionary().value(PlistHandler::ActionByMailKey).typeId() == QMetaType::Bool
                        && PlistHandler::getPlistDictionary().value(PlistHandler::ActionByMailKey).toBool();
    QString mailText = QStringLiteral("\nAction Parameters. \n\n");
    // Built before the mail loop writes user, location and time into the parameters, so those
    // writes do not change the body that is sent.
    QJsonObject body = ZLActionWriteBack::writeBackBody(m_action, m_row, false);
    if (mailOn) {
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray()) {
            // Pictures and signatures have no text to list, so the mail leaves them out.
            const QString type = parameter->type();
            if (type == QLatin1String("Signature") || type == QLatin1String("Image"))
                continue;
            // These three kinds are filled by the app and not by the user, so their values are set
            // just before they are listed.
            if (parameter->isLoginParameter()) {
                const Ref<ZLUser> user = ZLCoreData::currentLogin();
                parameter->setSelectedValue(user ? user->userName() : QString());
            } else if (parameter->isGPSLocationParameter()) {
                parameter->setSelectedValue(currentLocationText());
            } else if (parameter->isMobileDateTime()) {
                ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
                formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
                parameter->setSelectedValue(formatter.stringFromDate(QDateTime::currentDateTime()));
            }
            // Both texts go in with one arg call, so a name that itself contains "%2" is not taken
            // for a placeholder. An amount of 12 reads " - Amount : 12 ".
            mailText += QStringLiteral(" - %1 : %2 \n").arg(parameter->name(), parameter->selectedValue());
        }
    }
    // Copied before the credentials go in, so the body with the token and the one to keep part
    // ways here. Inserting into `body` first would carry the token into the stored copy.
    QJsonObject kept = body;
    if (credentials) {
        body.insert(QStringLiteral("ExternalCredentials"), *credentials);
        kept.insert(QStringLiteral("ExternalCredentials"), *keptCredentials);
    }
    const bool isSync = m_action->waitMode().toLower() == QLatin1String("sync");
    // The form is held weakly but the action and the kept body travel with the request, so the
    // reply is still handled when the form has closed in the meantime.
    std::weak_ptr<ActionViewController> weak = weakSelf();
    const Ref<ZLAction> action = m_action;
    ZLActionWriteBack::RowOptions options;
    options.waitsForSyncPolling = true;
    options.tellLater = [weak](const QString &title, const QString &message) {
        if (auto form = weak.lock())
            form->showAlert(title, message);
    };
    ReplyOnce::request(ServerPurpose::WriteBack, body,
                       [weak, action, kept, options, isSync, mailOn, mailText](const std::optional<QJsonObject> &reply,
                                                                               const platform::Error &error) {
                           // Worked out from the request's own error here, because the end of the
                           // write-back is given a different one, the alert to show.
                           const bool offline = ServerManager::isServerUnreachable(error);
                           ZLActionWriteBack::rowWriteBackDidReply(
                               action, kept, reply, error, options, [weak, offline, isSync, mailOn, mailText](const platform::Error &alert) {
                                   if (auto form = weak.lock())
                                       form->writeBackDidEnd(alert, offline, isSync, mailOn, mailText);
                               });
                       });
}

void ActionViewController::writeBackDidEnd(const platform::Error &alert, bool offline, bool isSync, bool mailOn,
                                           const QString &mailText)
{
    std::weak_ptr<ActionViewController> weak = weakSelf();
    // What the later steps need is gathered before the wait screen closes, since the mail and the
    // refresh run after the form itself has been dismissed.
    kit::DelegateRef<ZLTemplateDelegate> report = m_templateDelegate;
    const QString subject = QStringLiteral("Zenlark Action: %1").arg(m_action && m_action->isValid() ? m_action->name() : QString());
    // The report refreshes after a synchronous action that asks for it; otherwise the refresh
    // block stays empty and is skipped.
    const bool refreshes = isSync && m_action && m_action->isValid() && m_action->isAutoRefresh();
    closeWaitScreen([weak, alert, offline, report, subject, refreshes, mailOn, mailText] {
        auto form = weak.lock();
        if (!form)
            return;
        // Three endings follow: sent while offline, which closes the form after the message;
        // another error, which leaves the form open for a new try; and success, which closes it.
        if (alert && offline) {
            // The action waits in the activity center: the form closes once the user has read so.
            form->showAlert(alert.userInfo().value(ZLActionWriteBack::kAlertTitleKey).toString(), alert.localizedDescription(),
                            [weak] {
                                if (auto form = weak.lock())
                                    form->dissmisSelfWithCompletion({});
                            });
            return;
        }
        if (alert) {
            // The button comes back even for a cancelled request, which is the one error that
            // shows no message.
            form->setSubmitEnabled(true);
            if (!platform::net::URLError::isCancelled(alert))
                form->showAlert(alert.userInfo().value(ZLActionWriteBack::kAlertTitleKey).toString(), alert.localizedDescription());
            return;
        }
        std::function<void(bool)> refresh = refreshes ? form->m_syncCompletionBlock : std::function<void(bool)>();
        // The completion holds the report screen, the texts and the refresh block, but not the
        // form. The mail is opened by the report screen, and after the dismissal, so it is not
        // presented over a form that is closing.
        form->dissmisSelfWithCompletion([report, subject, mailOn, mailText, refresh] {
            // The mail is left out without a word when it is switched off, when the device cannot
            // send mail, or when the report screen is gone or does not offer it. The refresh below
            // does not depend on it.
            if (mailOn && platform::mail::MailComposer::canSendMail())
                if (auto screen = report.lock(); screen && screen->answers(ZLTemplateDelegate::Operation::LaunchEmail))
                    screen->launchEmail({{QStringLiteral("Subject"), subject}, {QStringLiteral("EmailText"), mailText}});
            if (refresh)
                refresh(true);
        });
    });
}
