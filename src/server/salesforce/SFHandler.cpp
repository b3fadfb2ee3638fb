/*
 * Renews the Salesforce access token and shows the sign-in popup or the alert that replaces it. A
 * renewal reads the refresh token, client identifier and address from `Coffer`, posts them, and
 * stores the new token from the reply before reporting a status. The popup comes from a sign-in
 * module loaded on demand; when that fails, the caller gets an error that `alertUnavailable()` can
 * present.
 */
#include "server/salesforce/SFHandler.h"

#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"
#include "platform/web/WebView.h"
#include "server/RequestHeaders.h"
#include "server/ServerManager.h"
#include "server/salesforce/SalesforceSignIn.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QJsonDocument>
#include <QPointer>
#include <QJsonObject>
#include <QUrl>

namespace {

// The platform's shared session: default configuration, the process-wide cookie store.
platform::net::SessionRef sharedSession()
{
    static const platform::net::SessionRef session
        = platform::net::Session::create(platform::net::SessionConfiguration::defaultSessionConfiguration());
    return session;
}

// Turns a missing entry into an empty text, so a caller cannot tell the two apart. The refresh
// token is loaded directly for that reason: its absence ends the renewal.
QString storedText(const QString &key)
{
    const QString text = Coffer::loadStringForKey(key);
    return text.isNull() ? QStringLiteral("") : text;
}

void reportRenewal(const SFHandler::RenewalCompletion &completion, int status, const QString &message)
{
    if (completion)
        completion(status, message);
}

// Turns the reply into one of three statuses: 1 for a stored new token, 2 for a refresh token that
// has expired, 3 for any other failure. The message is empty for 1 and 2 and holds an error text
// for 3. Only the body and the transport error are looked at, not the HTTP status.
void handleRenewalReply(const QByteArray &data, const platform::Error &error, const SFHandler::RenewalCompletion &completion)
{
    if (error) {
        ZLOG_ERROR(QStringLiteral("SF Token Refresh Error:%1").arg(error.localizedDescription()));
        return reportRenewal(completion, 3, error.localizedDescription());
    }
    if (data.isEmpty())
        return reportRenewal(completion, 3, SFHandler::kConnectionError);
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Text that is not JSON gives a null document, so it ends here together with arrays.
    if (!document.isObject())
        return reportRenewal(completion, 3, SFHandler::kConnectionError);
    const QJsonObject reply = document.object();
    const QJsonValue accessToken = reply.value(QLatin1String("access_token"));
    // A token that is empty or not a string is not stored; the reply then goes on to the refusal
    // check below.
    if (accessToken.isString() && !accessToken.toString().isEmpty()) {
        (void)Coffer::setString(accessToken.toString(), ZLCredentialHelper::kSFTokenKey);
        // A reply without an instance address leaves the one the sign-in stored.
        const QJsonValue instance = reply.value(QLatin1String("instance_url"));
        if (instance.isString() && !instance.toString().isEmpty())
            (void)Coffer::setString(instance.toString(), ZLCredentialHelper::kSFInstanceUrlKey);
        return reportRenewal(completion, 1, QStringLiteral(""));
    }
    const QJsonValue refusal = reply.value(QLatin1String("error"));
    if (refusal.isString()) {
        const QString description = reply.value(QLatin1String("error_description")).toString();
        ZLOG_ERROR(QStringLiteral("refresh Token Error: %1 \nDesc: %2").arg(refusal.toString(), description));
        // The description is compared exactly. A refusal with any other wording is logged and
        // falls through to status 3.
        if (description == SFHandler::kExpiredDescription)
            return reportRenewal(completion, 2, QStringLiteral(""));
    }
    reportRenewal(completion, 3, SFHandler::kConnectionError);
}

} // namespace

SFHandler &SFHandler::defaultHandler()
{
    static SFHandler handler;
    return handler;
}

// Lays the popup over the whole of `over` and fades it in from transparent. With no `over` it
// becomes a top-level widget with an empty rectangle.
void SFHandler::showAuthPopUp(QWidget *popup, QWidget *over)
{
    popup->setParent(over);
    popup->setGeometry(over ? over->rect() : QRect());
    kit::view::setAutoresizingMask(popup, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAlpha(popup, 0);
    // `setParent()` hides a widget, so it has to be shown again after the move.
    popup->show();
    popup->raise();
    // The guarded pointer turns null if the popup is deleted before the animation step runs.
    QPointer<QWidget> shown = popup;
    kit::animate(SignInFadeDuration, [shown] {
        if (shown)
            kit::view::setAlpha(shown, 1.0);
    });
}

// Returns null when the module cannot be loaded, with the reason in `unavailable`; `completion` is
// then not called. The engine is prepared first because loading the module comes next.
QWidget *SFHandler::newAuthPopUpWithCompletionBlock(StatusCompletion completion, platform::Error *unavailable)
{
    // The sign-in's web view is the web engine's: as root it must start without its sandbox.
    platform::web::prepareEngineStart();
    SalesforceSignIn *signIn = nullptr;
    if (const platform::Error error = platform::modules::load(SalesforceSignIn::ModuleName, SalesforceSignIn::Facility, signIn)) {
        platform::setError(unavailable, error);
        return nullptr;
    }
    return signIn->newAuthPopUp(std::move(completion));
}

void SFHandler::alertUnavailable(kit::ViewController *presenter, const platform::Error &unavailable, std::function<void()> dismissed)
{
    // Without a presenter there is nothing to show, so `dismissed` runs at once. With one it waits
    // for the OK button, so the caller can continue from the same callback either way.
    if (!presenter) {
        if (dismissed)
            dismissed();
        return;
    }
    const QString message = unavailable.localizedDescription() + QStringLiteral(" The Salesforce sign-in cannot be shown.");
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QStringLiteral("Web engine unavailable"), message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default,
                                              [dismissed](kit::AlertAction &) {
                                                  if (dismissed)
                                                      dismissed();
                                              }));
    presenter->present(alert, true);
}

// Reports through `completion`, which may be empty. A missing refresh token is reported before
// this returns, on the calling thread; once a request is sent, the result arrives later on the
// main queue.
void SFHandler::revalidateTokenWithCompletion(RenewalCompletion completion)
{
    const QString refreshToken = Coffer::loadStringForKey(ZLCredentialHelper::kSFRefreshTokenKey);
    if (refreshToken.isNull()) {
        reportRenewal(completion, 2, QStringLiteral(""));
        return;
    }
    // Each value is form-encoded: a "+" or "&" in a token would otherwise change what it says.
    const QString body = QStringLiteral("grant_type=refresh_token&refresh_token=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(refreshToken) + QStringLiteral("&client_id=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(storedText(ZLCredentialHelper::kSFClientIDKey));
    const QByteArray encoded = body.toLatin1();
    const QUrl url(storedText(ZLCredentialHelper::kSFAuthUrlKey) + QStringLiteral("/services/oauth2/token"), QUrl::StrictMode);

    auto request = std::make_shared<platform::net::Request>(url);
    request->setHTTPMethod(RequestHeaders::kPostType);
    // The length is that of the encoded bytes, the same array that is set as the body below.
    request->setValue(QString::number(encoded.size()), QStringLiteral("Content-Length"));
    request->setValue(RequestHeaders::kUrlEncodedValue, RequestHeaders::kContentTypeHeader);
    request->setValue(RequestHeaders::kJsonValue, RequestHeaders::kAcceptHeader);
    request->setHTTPBody(encoded);
    sharedSession()
        ->dataTask(request,
                   [completion = std::move(completion)](const QByteArray &data, const std::optional<platform::net::Response> &,
                                                        const platform::Error &error) {
                       // The reply is handled on the main queue, so storing the token and calling
                       // `completion` both happen there. The data and error are copied into the
                       // task because it runs after this callback's references may have ended.
                       platform::dispatch::Queue::main()->async(
                           [completion, data, error] { handleRenewalReply(data, error, completion); });
                   })
        ->resume();
}
