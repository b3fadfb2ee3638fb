/*
 * Decides whether a user may go on after sign-in, from a password rule and a version rule that the
 * publisher answers. validateRules() is the entry: with the gateway method "zl" it asks
 * checkPassword() first and then makevalidation(), and with other methods it asks makevalidation()
 * alone. The outcome travels through one completion as a status, an optional message for the user
 * and an error. A request that ends in an error goes through reportRulesError(), while an answered
 * one is judged inside its own reply handler.
 */
#include "server/ServerManager.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/net/NetError.h"

namespace {

// An error ending of the sign-in rules reaches the completion on a later turn of the main
// queue; a cancelled request's too, with the cancelled outcome, which its caller drops.
void reportRulesError(const platform::Error &error, const ServerManager::AuthCompletion &completion)
{
    // Both values are captured by copy because the block runs after the reply handler has
    // returned. The indicator goes off before the completion runs, so a completion that turns it
    // on again for a next request is not undone.
    platform::dispatch::Queue::main()->async([error, completion] {
        ServerManager::defaultManager().turnStatusBarNetIndicatorOn(false);
        if (completion)
            completion(ZLAuthStatus::Failed, std::nullopt, error);
    });
}

// Reads the version rule strictly: a missing, non-text, empty or unknown mode counts as Failed, so
// a new word from the publisher blocks the sign-in until it is added here.
ZLAuthStatus versionOutcome(const QJsonObject &reply)
{
    const QJsonValue mode = reply.value(QLatin1String("VersionSupportedMode"));
    if (!mode.isString() || mode.toString().isEmpty())
        return ZLAuthStatus::Failed;
    // The reply is compared in lower case, so the words below must be written in lower case or
    // they can never match. "SupportButNotLatest", for example, becomes "supportbutnotlatest" and
    // gives VersionNotLatest.
    const QString lowered = mode.toString().toLower();
    if (lowered == QLatin1String("supported"))
        return ZLAuthStatus::Success;
    if (lowered == QLatin1String("unsupported"))
        return ZLAuthStatus::VersionNotSupported;
    if (lowered == QLatin1String("supportbutnotlatest"))
        return ZLAuthStatus::VersionNotLatest;
    return ZLAuthStatus::Failed;
}

// The version rules request and its reading.
void makevalidation(const ServerManager::AuthCompletion &completion)
{
    ServerManager &client = ServerManager::defaultManager();
    // Every idiom other than Pad is sent as "iphone".
    const bool pad = kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad;
    const QJsonObject body{{QStringLiteral("Device"), pad ? QStringLiteral("ipad") : QStringLiteral("iphone")},
                           {QStringLiteral("OS"), QStringLiteral("IOS")},
                           {QStringLiteral("Version"), client.appVersion()}};
    client.requestForPurpose(
        ServerPurpose::Validation, body,
        [completion](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &response,
                     const platform::Error &error) {
            if (error)
                return reportRulesError(error, completion);
            ZLAuthStatus outcome = ZLAuthStatus::Failed;
            // The body is believed only with status 200. A 500 whose body says "supported" still
            // ends as Failed.
            if (response && reply && response->statusCode == 200)
                outcome = versionOutcome(*reply);
            ServerManager &client = ServerManager::defaultManager();
            client.turnStatusBarNetIndicatorOn(false);
            // The message stays unset except for a refused token. A 401 is not 200, so it always
            // comes with the outcome Failed.
            std::optional<QString> message;
            if (client.isTokenRefusal(response))
                message = client.tokenRefusedByPublisherMessage();
            if (completion)
                completion(outcome, message, platform::Error());
        });
}

} // namespace

// A 401 counts as a refused token only while the gateway is in use. Without the gateway it is an
// ordinary failure and gets no advice about tokens.
bool ServerManager::isTokenRefusal(const std::optional<platform::net::Response> &response) const
{
    return response && response->statusCode == 401 && useGateway();
}

QString ServerManager::tokenRefusedByPublisherMessage() const
{
    // Both addresses are filled in by a single arg() call, which replaces the markers in one pass,
    // so a percent sequence inside the first address is not mistaken for the second marker. With
    // no gateway address the sentence reads "the authentication server chosen".
    const QString tokenUrl = SkinManager::defaultManager().urls().gatewaySelectedUrl();
    return QStringLiteral("The publisher %1 refused the sign-in (\"Unauthorized\"): it does not accept the tokens of "
                          "the authentication server %2.\nCheck in the server list that this publisher and this "
                          "authentication server belong to the same organization, and that the client ID and secret "
                          "are the ones for that authentication server.")
        .arg(baseUrl(), tokenUrl.isEmpty() ? QStringLiteral("chosen") : tokenUrl);
}

// Sends an empty body and turns the numeric "Status" of the reply into an outcome. The completion
// may be empty, so it is tested before each call.
void ServerManager::checkPassword(AuthCompletion completion)
{
    requestForPurpose(
        ServerPurpose::CheckPasswordExpiration, QJsonObject(),
        [completion = std::move(completion)](const std::optional<QJsonObject> &reply,
                                             const std::optional<platform::net::Response> &response,
                                             const platform::Error &error) {
            if (error)
                return reportRulesError(error, completion);
            if (!response || !reply) {
                ServerManager::defaultManager().turnStatusBarNetIndicatorOn(false);
                if (completion)
                    completion(ZLAuthStatus::Failed, std::nullopt, platform::Error());
                return;
            }
            ZLAuthStatus outcome = ZLAuthStatus::Failed;
            const QJsonValue status = reply->value(QLatin1String("Status"));
            // Both conditions are needed: the text "51092" is not a JSON number and stays Failed,
            // and so does the number 51092 under a status other than 200. With 200, 51091 gives
            // PasswordAboutToExpire, and a number not listed here leaves Failed.
            if (response->statusCode == 200 && status.isDouble()) {
                const double number = status.toDouble();
                if (number == 51092)
                    outcome = ZLAuthStatus::Success;
                else if (number == 51091)
                    outcome = ZLAuthStatus::PasswordAboutToExpire;
                else if (number == 51090)
                    outcome = ZLAuthStatus::PasswordExpired;
            }
            const QJsonValue message = reply->value(QLatin1String("Msg"));
            ServerManager &client = ServerManager::defaultManager();
            // Tested before the publisher's own "Msg" is used, so a refused token is explained by
            // the longer text and "Msg" is dropped.
            if (client.isTokenRefusal(response)) {
                if (completion)
                    completion(outcome, client.tokenRefusedByPublisherMessage(), platform::Error());
                return;
            }
            if (completion)
                completion(outcome, message.isString() ? std::optional<QString>(message.toString()) : std::nullopt,
                           platform::Error());
        });
}

void ServerManager::validateRules(AuthCompletion completion)
{
    // The method is compared without regard to case, so "ZL" also takes the password rule.
    if (SkinManager::defaultManager().urls().gatewayMethod().toLower() != QLatin1String("zl")) {
        makevalidation(completion);
        return;
    }
    checkPassword([completion](ZLAuthStatus status, const std::optional<QString> &message,
                               const platform::Error &error) {
        // Tested before the status, because an error arrives with the status Failed and would
        // otherwise be passed on below with an empty error, losing its cause.
        if (error) {
            if (completion)
                completion(ZLAuthStatus::Failed, std::nullopt, error);
            return;
        }
        if (status == ZLAuthStatus::Success) {
            makevalidation(completion);
            return;
        }
        // An expired password or a failed check ends here with its message, and the version rule
        // is not asked.
        if (status != ZLAuthStatus::PasswordAboutToExpire) {
            if (completion)
                completion(status, message, platform::Error());
            return;
        }
        // A warning of expiry still lets the user in, so the version rule must be applied as
        // well: a version the publisher refuses outranks the warning.
        makevalidation([completion, message](ZLAuthStatus version, const std::optional<QString> &,
                                             const platform::Error &versionError) {
            if (!completion)
                return;
            // The warning survives only beside a fully supported version. PasswordAboutToExpire
            // with Success gives the warning and its message, while PasswordAboutToExpire with
            // VersionNotLatest gives VersionNotLatest and no message.
            if (versionError || version != ZLAuthStatus::Success)
                completion(version, std::nullopt, versionError);
            else
                completion(ZLAuthStatus::PasswordAboutToExpire, message, platform::Error());
        });
    });
}
