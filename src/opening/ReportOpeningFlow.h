#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"
#include "server/ServerPurpose.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class MainScreenViewController;
class ParameterViewModel;
class ParametersFormViewController;
class ZLActivityIndicatorViewController;
class ZLReport;
namespace kit {
class ViewController;
}

// The main screen's road from a tapped report to the report screen: the performance-log upload,
// the card, report, parameters and hidden parameterized requests with their reply handling and
// imports under the main screen's wait screen, and the catalogue refresh that a changed catalogue
// asks for. One process-wide flow, so that one wait screen serves one opening at a time.
//
// An opening asked for while another one is still cancelable replaces it: the first one's
// requests are cancelled and it ends without a word. One asked for while the first can no longer
// be cancelled (an import runs, or its wait screen is on its way out) is turned away. Every
// opening's completion runs once on the main queue with whether the report screen opened.
class ReportOpeningFlow
{
public:
    using Completion = std::function<void(bool)>;
    // Salesforce renewal outcome: 1 a new token is stored, 2 the user must sign in, 3 failed with
    // the message.
    using RenewalCompletion = std::function<void(int status, const QString &message)>;

    // The upload threshold and batch of the performance log, by distinct execution identifier.
    static constexpr quint64 kPerformanceUploadThreshold = 100;
    static constexpr quint64 kPerformanceUploadBatch = 50;
    static constexpr qint64 kCardsUpToDate = 51111;
    static constexpr qint64 kSalesforceTokenInvalid = 51104;
    static constexpr qint64 kApplicationMetadataChanged = 51066;
    static constexpr qint64 kReportUnchanged = 51061;
    static constexpr int kNoConnection = -1009;

    static inline const QString kNoDataMessage = QStringLiteral(
        "This report has no data.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
    static inline const QString kNoTabsMessage = QStringLiteral(
        "This report has no tabs.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
    static inline const QString kOfflineMessage = QStringLiteral("The Internet connection appears to be offline.");
    static inline const QString kCardsErrorMessage = QStringLiteral("Error receiving data,\nPlease try again.");
    static inline const QString kReportErrorMessage = QStringLiteral("Error receiving data.");
    static inline const QString kAuthenticationFailed = QStringLiteral("Authentication failed.");
    static inline const QString kNoParametersMessage = QStringLiteral("No Parameters for selected Report.");
    static inline const QString kNoLocationPermission =
        QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings.");
    static inline const QString kNoLocation = QStringLiteral("Your location is not available.\nPlease try again later.");
    static inline const QString kUnknownTypeMessage = QStringLiteral("This report cannot be opened in this version.");
    static inline const QString kCatalogueFailedMessage = QStringLiteral("Connection failed");
    static inline const QString kCatalogueImportFailedMessage = QStringLiteral(
        "Your default app has no reports.\nProbably you don't have permission to see them.\nPlease contact your "
        "administrator.");

    // What the flow takes from areas built beside it. Each default logs what is missing and
    // fails on a later turn of the main queue, so no wait screen stays up for it.
    struct Hooks
    {
        // Stores the compiled card layouts of a card reply ("CardUIFiles") (by default the card
        // import).
        std::function<void(const QJsonValue &cardUIFiles, const QString &reportID, Completion completion)> saveCards;
        // Stores a parameters reply's definitions ("Parameters") for the report (by default the
        // parameter import).
        std::function<void(const QJsonArray &parameters, const QString &reportID, Completion completion)> saveParameters;
        // Shows the parameter screen of the report over the main screen.
        std::function<void(const platform::store::Ref<ZLReport> &report, MainScreenViewController *host)>
            presentParameterScreen;
        // Shows the Salesforce sign-in over the main screen; YES once signed in.
        std::function<void(MainScreenViewController *host, Completion completion)> showSalesForcePopup;
        std::function<void(RenewalCompletion completion)> revalidateSalesforceToken;
        // Each progress value the wait screen is given (for those who watch it).
        std::function<void(float progress)> progressWitness;
    };

    static ReportOpeningFlow &shared();
    Hooks &hooks() { return m_hooks; }
    // Hooks back to their defaults and no opening running (tests).
    void reset();

    // --- Opening (the entry of the reports menu, pushes, the default report) ---
    void didSelectReport(const platform::store::Ref<ZLReport> &report, Completion completion = {});
    bool isOpening() const { return m_current != nullptr; }

    // --- The second parameters form (ReportOpeningFlow+Form.cpp) ---
    // With it on, a report whose parameters the user fills opens the second parameters form
    // instead of the parameter screen (the start option "--parameters-form second").
    void setUsesSecondParametersForm(bool uses) { m_usesSecondParametersForm = uses; }
    bool usesSecondParametersForm() const { return m_usesSecondParametersForm; }
    // Presents the report's second parameters form from the main screen's navigation controller,
    // the main screen its delegate and the report's identifier its call-back object.
    static void presentParametersForm(const platform::store::Ref<ZLReport> &report, MainScreenViewController *host);
    // The form's submit: the parameterized report request (purpose 10) under the wait screen,
    // which the form presents; the report screen opens and the form closes on success. A
    // call-back object that names no stored report sends nothing, says "Error receiving data."
    // and closes the form.
    void formViewControllerDidFillResults(ParametersFormViewController *form,
                                          const QList<std::shared_ptr<ParameterViewModel>> &viewModels,
                                          const QVariant &callBackObject);
    static QJsonObject formParameterizedBody(const platform::store::Ref<ZLReport> &report,
                                             const QList<std::shared_ptr<ParameterViewModel>> &viewModels);

    // --- Catalogue refresh ---
    // Requests the catalogue again (purpose 1), imports it and rebuilds the main screen's bar,
    // menus and shortcuts; `completion` once with whether the import stored a usable catalogue,
    // on every path that receives a reply.
    void applicationRequestCompletion(Completion completion);

    // --- Request bodies (also read by tests) ---
    static QJsonObject performanceBody(const QVariantList &rows);
    static QJsonObject cardsBody(const platform::store::Ref<ZLReport> &report, bool pad);
    static QJsonObject regularReportBody(const platform::store::Ref<ZLReport> &report, const QString &requestID);
    static QJsonObject parametersBody(const platform::store::Ref<ZLReport> &report);
    static QJsonObject hiddenParameterizedBody(const platform::store::Ref<ZLReport> &report, const QJsonArray &parameters);
    // The Salesforce items of the report's external credentials; none (a stop) when one lacks its
    // stored token or instance address, unless `skipMissing` leaves such a credential out. An
    // empty list for a report without Salesforce credentials.
    static std::optional<QJsonArray> externalCredentials(const platform::store::Ref<ZLReport> &report, bool skipMissing);
    // "Status" read as an integer; missing or not a number counts as 0.
    static qint64 statusOf(const QJsonObject &reply);

    // Shows a one-button message over whatever the main screen shows.
    static void showMessage(const QString &message);

private:
    struct Opening;
    using OpeningRef = std::shared_ptr<Opening>;
    using Reply = std::optional<QJsonObject>;

    ReportOpeningFlow();

    bool isCurrent(const OpeningRef &opening) const;
    void finish(const OpeningRef &opening, bool opened);
    // Dismisses the wait screen, then runs `then` (which ends the opening).
    void dismissWaitThen(const OpeningRef &opening, std::function<void()> then);
    void failWithMessage(const OpeningRef &opening, const QString &message);
    // A request of the opening that was cancelled (by the wait screen's Cancel or by another
    // flow's cancel) ends it without a word, its wait screen gone; true when so.
    bool endIfCancelled(const OpeningRef &opening, const platform::Error &error);
    void setCancelable(bool cancelable);
    void setProgress(float progress, bool animated);
    kit::Ref<ZLActivityIndicatorViewController> waitScreen() const;
    std::shared_ptr<MainScreenViewController> host() const;
    std::function<void()> guarded(const OpeningRef &opening, std::function<void()> step) const;
    // A save's completion for the opening: nothing once it is no longer current, a failed save
    // ends it with `failure`, a successful one goes on with `next`.
    std::function<void(bool)> whenSaved(const OpeningRef &opening, QString failure,
                                        std::function<void(const OpeningRef &)> next);

    void decideOnPerformanceLog(const OpeningRef &opening);
    void sendPerformanceMonitorToServer(const OpeningRef &opening, std::function<void()> completion);
    void sendAnyReportRequest(const OpeningRef &opening);
    void requestReportWithXibsNames(const OpeningRef &opening);
    void requestReportWithoutXibs(const OpeningRef &opening);
    void RequestRegularReport(const OpeningRef &opening);
    void RequestParameterizedReport(const OpeningRef &opening);
    void sendHiddenParameterizedReportRequest(const OpeningRef &opening);

    enum class Kind { Regular, Parameters, Hidden };
    // Adds the report's Salesforce credentials to `body`; false (and the user asked to sign in)
    // when one has no stored token.
    bool addCredentialsOrPrompt(const OpeningRef &opening, QJsonObject &body);
    // Sends a regular or parameters request: a request that found no connection goes to
    // `offline`, another failure ends the opening with its text, and a reply that no shared
    // branch takes goes to `take`.
    void sendReportRequest(const OpeningRef &opening, ServerPurpose purpose, Kind kind, const QJsonObject &body,
                           std::function<void(const OpeningRef &, const platform::Error &)> offline,
                           std::function<void(const OpeningRef &, const QJsonObject &)> take);
    // The branches every report request shares (no connection aside); true when one took the
    // reply.
    bool handleCommonReply(const OpeningRef &opening, Kind kind, const QJsonObject &reply);
    void handleSalesforceRefusal(const OpeningRef &opening, Kind kind);
    // Stops the opening for a Salesforce sign-in; its success opens the report from the start.
    void promptForSalesforce(const OpeningRef &opening);
    void importRegularReply(const OpeningRef &opening, const QJsonObject &reply, Kind kind, const QJsonArray &sentParameters);
    void importParametersReply(const OpeningRef &opening, const QJsonObject &reply);
    void openImported(const OpeningRef &opening, bool metadataEmpty, const QJsonArray &sentParameters,
                      const QDateTime &metadataStart, bool hidden, bool imported);

    void sendParameterizedReportRequest(const OpeningRef &opening);
    void handleFormReply(const OpeningRef &opening, const QJsonObject &reply);
    void importFormReply(const OpeningRef &opening, const QJsonObject &reply);
    // Outcome 2 of a Salesforce renewal for the form: the wait screen goes, the sign-in shows,
    // and the user is back at the form whatever it answers.
    void promptForSalesforceFromForm(const OpeningRef &opening, const QString &message);
    // Dismisses the form the opening was submitted from, then runs `then`.
    void dismissFormThen(const OpeningRef &opening, std::function<void()> then);

    Hooks m_hooks;
    OpeningRef m_current;
    bool m_usesSecondParametersForm = false;
    quint64 m_nextOpening = 1;
};
