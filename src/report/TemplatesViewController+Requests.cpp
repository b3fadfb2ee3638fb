// The report requests of a navigation: the regular report, the report's parameters, the
// parameterized report with the current values (a refresh) and the hidden parameterized report;
// their replies, the import of the report that came, the back stack and the rebuild.

// Complete types for the guarded view pointers of the headers below.
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLEmptyStateView.h"
#include <QProgressBar>

#include "report/TemplatesViewController.h"

#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/Guid.h"
#include "config/Coffer.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "server/salesforce/SFHandler.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "platform/net/NetError.h"

#include <QJsonArray>

#include <functional>
#include <memory>

namespace {

using Member = TemplatesViewController::NavigationRequest::Member;

constexpr qint64 kSalesforceTokenInvalid = 51104;
constexpr qint64 kReportDoesNotExist = 51066;
constexpr qint64 kReportUnchanged = 51061;

const QString kNoData = QStringLiteral(
    "This report has no data.\nProbably you don't have permission to see them.\nPlease contact your administrator.");
const QString kNoTabs = QStringLiteral(
    "This report has no tabs.\nProbably you don't have permission to see them.\nPlease contact your administrator.");

QJsonObject objectOf(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : QJsonObject();
}

// The part every member's request starts from: which member, of which report, for which template.
TemplatesViewController::NavigationRequest navigationRequestFor(Member member, const platform::store::Ref<ZLReport> &report,
                                                                const QString &templateID)
{
    TemplatesViewController::NavigationRequest request;
    request.member = member;
    request.report = report;
    request.templateID = templateID;
    return request;
}

ServerPurpose purposeOf(Member member)
{
    switch (member) {
    case Member::Regular:
        return ServerPurpose::RegularReport;
    case Member::Parameters:
        return ServerPurpose::ParameterizedReportParameters;
    case Member::CurrentValues:
    case Member::Hidden:
        break;
    }
    return ServerPurpose::ParameterizedReport;
}

void logLine(const QString &line)
{
    platform::log::write(platform::log::Level::Error, "TemplatesViewController", __LINE__, line);
}

} // namespace

// --- Members ---

void TemplatesViewController::RequestRegularReportForNavigation(const platform::store::Ref<ZLReport> &report,
                                                                const QString &templateID, const QVariantMap &slicers,
                                                                bool isNavBack)
{
    NavigationRequest request = navigationRequestFor(Member::Regular, report, templateID);
    request.slicers = slicers;
    request.isNavBack = isNavBack;
    startRequest(request, false);
}

void TemplatesViewController::RequestParameterizedReport(const platform::store::Ref<ZLReport> &report,
                                                         const QString &templateID, bool isNavBack,
                                                         const QVariantMap &prefilledParameters)
{
    NavigationRequest request = navigationRequestFor(Member::Parameters, report, templateID);
    request.isNavBack = isNavBack;
    request.prefilledParameters = prefilledParameters;
    startRequest(request, false);
}

void TemplatesViewController::RequestParameterizedReportForNavigationBack(const platform::store::Ref<ZLReport> &report,
                                                                          const QString &templateID,
                                                                          const QVariantMap &slicers,
                                                                          const QVariantList &parametersArray)
{
    NavigationRequest request = navigationRequestFor(Member::CurrentValues, report, templateID);
    request.slicers = slicers;
    request.parameters = parametersArray;
    startRequest(request, false);
}

void TemplatesViewController::sendHiddenParameterizedReportRequest(const platform::store::Ref<ZLReport> &report,
                                                                   bool isNavBack, const QString &templateID,
                                                                   const QVariantList &parameters)
{
    NavigationRequest request = navigationRequestFor(Member::Hidden, report, templateID);
    request.isNavBack = isNavBack;
    request.parameters = parameters;
    startRequest(request, false);
}

QJsonObject TemplatesViewController::navigationRequestBody(const NavigationRequest &request, bool *missingSalesforceToken)
{
    if (missingSalesforceToken)
        *missingSalesforceToken = false;
    const platform::store::Ref<ZLReport> &report = request.report;
    QString applicationID = ZLCoreData::currentAppID();
    if (request.member == Member::Hidden) {
        const platform::store::Ref<ZLFolder> folder = report ? report->folder() : platform::store::Ref<ZLFolder>();
        const platform::store::Ref<ZLApplication> application = folder ? folder->application() : platform::store::Ref<ZLApplication>();
        applicationID = application ? application->appID() : QString();
    }
    QJsonObject body{
        {QStringLiteral("ApplicationID"), applicationID},
        {QStringLiteral("ReportID"), report ? report->reportID() : QString()},
        {QStringLiteral("ReportUpdateID"), report ? report->reportUpdateID() : QString()},
    };
    if (request.member == Member::Parameters)
        body.insert(QStringLiteral("DataItemUpdateIDs"),
                    QJsonArray::fromVariantList(report ? report->ParametersDataItemsUpdatesArray().value_or(QVariantList()) : QVariantList()));
    else
        body.insert(QStringLiteral("DataItemUpdateIDs"), QJsonArray::fromVariantList(report ? report->DataItemsUpdatesArray() : QVariantList()));
    if (request.member == Member::CurrentValues || request.member == Member::Hidden)
        body.insert(QStringLiteral("Parameters"), QJsonArray::fromVariantList(request.parameters));
    // Every member reads the credentials of the report it asks for.
    const QList<platform::store::Ref<ZLExternalCredential>> credentials =
        report ? report->externalCredentials() : QList<platform::store::Ref<ZLExternalCredential>>();
    if (!credentials.isEmpty()) {
        QJsonArray entries;
        for (const platform::store::Ref<ZLExternalCredential> &credential : credentials) {
            if (!credential || credential->type() != QLatin1String("SalesForce"))
                continue;
            const QString token = Coffer::loadStringForKey(QStringLiteral("zlsftoken"));
            const QString instance = Coffer::loadStringForKey(QStringLiteral("zlsfinstanceurl"));
            if (token.isEmpty() || instance.isEmpty()) {
                if (request.member == Member::Hidden)
                    continue;
                if (missingSalesforceToken)
                    *missingSalesforceToken = true;
                break;
            }
            entries.append(QJsonObject{{QStringLiteral("Token"), token},
                                       {QStringLiteral("InstanceURL"), instance},
                                       {QStringLiteral("CredentialType"), credential->type()},
                                       {QStringLiteral("CredentialID"), credential->credentialID()}});
        }
        body.insert(QStringLiteral("ExternalCredentials"), entries);
    }
    return body;
}

void TemplatesViewController::startRequest(NavigationRequest request, bool withWaitScreen)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    if (!withWaitScreen || !wait) {
        sendRequest(std::move(request));
        return;
    }
    // A request sent again after the Salesforce sign-in has the wait screen over it again,
    // so the user can stop it and its reply is told as any other.
    wait->setIsCancelable(true);
    wait->presentFrom(this, true, [weak, request] {
        if (auto screen = weak.lock())
            screen->sendRequest(request);
    });
}

void TemplatesViewController::sendRequest(NavigationRequest request)
{
    if (request.member == Member::CurrentValues)
        platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().stringValue());
    bool missingToken = false;
    const QJsonObject body = navigationRequestBody(request, &missingToken);
    if (missingToken) {
        salesforceSignInThenRetry(request);
        return;
    }
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    ReplyOnce::request(purposeOf(request.member), body,
                       [weak, request](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                           if (auto screen = weak.lock())
                               screen->handleReply(request, reply, error);
                       });
}

void TemplatesViewController::salesforceSignInThenRetry(const NavigationRequest &request)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    afterWaitScreen([weak, request] {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->showSalesForcePopupWithCompletion([weak, request](bool signedIn) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (signedIn) {
                screen->startRequest(request, true);
                return;
            }
            logLine(QStringLiteral("getSFTokenFail"));
            screen->failNavigation(QString(), QStringLiteral("Authentication failed."));
        });
    });
}

// --- Replies ---

void TemplatesViewController::handleReply(NavigationRequest request, const std::optional<QJsonObject> &reply,
                                          const platform::Error &error)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    if (error) {
        if (platform::net::URLError::isCancelled(error)) {
            // The user stopped it from the wait screen: no message.
            afterWaitScreen([weak, error] {
                if (auto screen = weak.lock())
                    screen->finishNavigation(error);
            });
            return;
        }
        const bool offline = ServerManager::isServerUnreachable(error);
        if (offline) {
            if (request.member == Member::Regular) {
                const platform::store::Ref<ZLReport> stored = ZLCoreData::reportWithID(request.report->reportID());
                if (stored && stored->tabsCount() > 0) {
                    afterWaitScreen([weak, request] {
                        if (auto screen = weak.lock()) {
                            screen->pushBackStackEntry(request, {});
                            screen->rebuildAfterRequest(request);
                        }
                    });
                    return;
                }
                logLine(QStringLiteral("getReportError no connection"));
            } else if (request.member == Member::Parameters) {
                logLine(QStringLiteral("getReportParametersError no connection"));
            } else if (request.member == Member::CurrentValues) {
                logLine(QStringLiteral("getParameterizedReportError no connection"));
            }
            failNavigation(QString(), ServerManager::unreachableMessage(error), error);
            return;
        }
        if (request.member == Member::CurrentValues)
            logLine(QStringLiteral("getParameterizedReportError %1").arg(error.localizedDescription()));
        else if (request.member != Member::Hidden)
            logLine(QStringLiteral("getReportError %1").arg(error.localizedDescription()));
        failNavigation(QString(), error.localizedDescription(), error);
        return;
    }
    if (request.member == Member::Hidden)
        if (auto wait = indicationViewController())
            wait->setIsCancelable(false);
    const qint64 status = replyStatusCode(*reply);
    if (status == kSalesforceTokenInvalid && request.member != Member::Hidden && !request.renewed) {
        request.renewed = true;
        renewSalesforceToken([weak, request](int result, const QString &message) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (result == 1) {
                screen->sendRequest(request);
                return;
            }
            if (result == 2) {
                screen->afterWaitScreen([weak, request, message] {
                    auto screen = weak.lock();
                    if (!screen)
                        return;
                    screen->showSalesForcePopupWithCompletion([weak, request, message](bool signedIn) {
                        auto screen = weak.lock();
                        if (!screen)
                            return;
                        if (signedIn) {
                            screen->startRequest(request, true);
                            return;
                        }
                        logLine(QStringLiteral("getReportError new refresh token error %1").arg(message));
                        screen->failNavigation(QString(), message);
                    });
                });
                return;
            }
            logLine(QStringLiteral("getReportError %1").arg(message));
            screen->failNavigation(QString(), message);
        });
        return;
    }
    if (status == kReportDoesNotExist) {
        if (request.member == Member::Parameters)
            logLine(QStringLiteral("App metadata changed"));
        failNavigation(QStringLiteral("Alert"), QStringLiteral("Requested report does not exist"));
        return;
    }
    if (status == kReportUnchanged && request.member == Member::Regular) {
        // Nothing new to store; the stored report opens, and as a forward open it is recorded.
        afterWaitScreen([weak, request] {
            if (auto screen = weak.lock()) {
                screen->pushBackStackEntry(request, {});
                screen->rebuildAfterRequest(request);
            }
        });
        return;
    }
    // A second 51104 after a renewal is told as a failure: one renewal per request.
    if (!ServerManager::isStatusSuccess(status) || status == kSalesforceTokenInvalid) {
        failNavigation(QString(), replyMessage(*reply, QStringLiteral("Error receiving data.")));
        return;
    }
    if (request.member != Member::Parameters) {
        storeReply(request, *reply);
        return;
    }
    if (auto wait = indicationViewController())
        wait->setIsCancelable(false);
    const QJsonObject data = objectOf(*reply, "Data");
    const QJsonObject whole = *reply;
    ZLCoreDataImport::saveData(data, [weak, request, whole](bool saved) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!saved) {
            screen->failNavigation(QString(), kNoData);
            return;
        }
        const QJsonValue parameters = whole.value(QLatin1String("Parameters"));
        // The performance record of the parameters times their storing.
        const QDateTime start = QDateTime::currentDateTime();
        screen->saveNavigationParameters(parameters.isArray() ? parameters.toArray() : QJsonArray(), request.report,
                                         [weak, request, whole, start](bool stored) {
                                             auto screen = weak.lock();
                                             if (!screen)
                                                 return;
                                             screen->continueWithStoredParameters(
                                                 request.report, whole, stored, start, request.templateID, request.isNavBack,
                                                 request.prefilledParameters, [weak](const platform::Error &error) {
                                                     if (auto screen = weak.lock())
                                                         screen->finishNavigation(error);
                                                 });
                                         });
    }, request.report);
}

void TemplatesViewController::storeReply(const NavigationRequest &request, const QJsonObject &reply)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    if (wait)
        wait->setIsCancelable(false);
    // A regular report's bar jumps to each value; the parameterized members set the 0 at once
    // and animate every later value.
    const bool animates = request.member != Member::Regular;
    auto show = [weak, animates](float value, bool first = false) {
        platform::dispatch::Queue::main()->async([weak, value, animates, first] {
            if (auto screen = weak.lock())
                if (auto wait = screen->indicationViewController())
                    wait->setProgress(value, animates && !first);
        });
    };
    show(0.0f, true);
    show(0.1f);
    const QJsonObject data = objectOf(reply, "Data");
    const QJsonObject metadata = objectOf(reply, "ReportMetaData");
    ZLCoreDataImport::saveData(
        data, [show](float p) { show(0.1f + 0.6f * p); },
        [weak, request, metadata, show](bool saved) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (!saved) {
                screen->failNavigation(QString(), kNoData);
                return;
            }
            const QDateTime start = QDateTime::currentDateTime();
            const QString reportID = request.report->reportID();
            const QString name = request.report->name();
            ZLCoreDataImport::saveReport(
                metadata, reportID, [show](float p) { show(0.7f + 0.25f * p); },
                [weak, request, metadata, show, start, reportID, name](bool stored) {
                    show(request.member == Member::Hidden ? 0.99f : 1.0f);
                    if (!metadata.isEmpty() && (stored || request.member == Member::Hidden))
                        ZLCoreData::createPerformance(start, QStringLiteral("Report Meta Data"), 3, name, reportID, false, 0.0f, false,
                                                      QString(), QStringLiteral("Report"));
                    auto screen = weak.lock();
                    if (!screen)
                        return;
                    if (!stored) {
                        screen->failNavigation(QString(), kNoTabs);
                        return;
                    }
                    if (request.member == Member::Regular)
                        screen->pushBackStackEntry(request, {});
                    screen->afterWaitScreen([weak, request] {
                        auto screen = weak.lock();
                        if (!screen)
                            return;
                        if (request.member == Member::Hidden)
                            screen->pushBackStackEntry(request, request.parameters);
                        // A refresh with the current values records nothing: the stack it
                        // emptied stays empty.
                        screen->rebuildAfterRequest(request);
                    });
                });
        },
        request.report);
}

void TemplatesViewController::pushBackStackEntry(const NavigationRequest &request, const QVariantList &parameters)
{
    // Every open the request brings adds its entry, a refresh's too (it emptied the stack first).
    if (!request.report)
        return;
    // The report opens without its entry for the way back; the failed save is logged.
    (void)ZLCoreData::saveBackStackItemParameters(parameters, request.report->reportID());
}

void TemplatesViewController::rebuildAfterRequest(const NavigationRequest &request)
{
    const bool withSlicers = request.member == Member::Regular || request.member == Member::CurrentValues;
    navigationRequestDidFinishWithReportID(request.report->reportID(), withSlicers ? request.slicers : QVariantMap(),
                                           request.templateID, false);
    finishNavigation({});
}

// --- Salesforce ---

void TemplatesViewController::renewSalesforceToken(std::function<void(int, const QString &)> completion)
{
    SFHandler::defaultHandler().revalidateTokenWithCompletion(std::move(completion));
}

void TemplatesViewController::showSalesForcePopupWithCompletion(std::function<void(bool)> completion)
{
    kit::ViewController *host = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
    platform::Error unavailable;
    // Only the sign-in's own statuses answer: 1 signed in, 2 refused, 3 cancelled.
    auto answer = [done](int status) {
        if (status == 1 || status == 2 || status == 3)
            (*done)(status == 1);
    };
    QWidget *popup = m_signInPopUpMaker ? m_signInPopUpMaker(std::move(answer))
                                        : SFHandler::defaultHandler().newAuthPopUpWithCompletionBlock(std::move(answer), &unavailable);
    // Without a pop-up to show, the sign-in has failed: the request waiting on it still ends,
    // after the user has been told which facility is missing.
    if (!popup) {
        if (unavailable)
            SFHandler::alertUnavailable(host, unavailable, [done] { (*done)(false); });
        else
            (*done)(false);
        return;
    }
    // Over the whole navigation view.
    SFHandler::showAuthPopUp(popup, host->view());
}
