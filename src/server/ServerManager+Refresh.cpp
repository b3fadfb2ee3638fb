#include "server/ServerManager.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "server/GatewayTokenReply_p.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"

#include <QDateTime>
#include <QMutexLocker>

using platform::net::Request;

namespace {

QMutex g_promptMutex;
ServerManager::CredentialPrompt g_credentialPrompt;

// The refresh-token grant; the client pair only when both values are stored for the address.
QByteArray refreshGrantBody()
{
    const QString address = SkinManager::defaultManager().urls().gatewaySelectedUrl();
    if (address.isEmpty())
        return QByteArray();
    const QString refreshToken = ZLCredentialHelper::tagRefreshToken();
    QString body = QStringLiteral("grant_type=refresh_token&refresh_token=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(refreshToken.isNull() ? QString() : refreshToken);
    const QString clientID = ZLCredentialHelper::tagCIDValueForUrl(address);
    const QString clientSecret = ZLCredentialHelper::tagCSValueForUrl(address);
    if (!clientID.isNull() && !clientSecret.isNull()) {
        body += QStringLiteral("&client_id=") + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(clientID)
            + QStringLiteral("&client_secret=")
            + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(clientSecret);
    }
    return body.toUtf8();
}

// Whether the stored expiry lies after now; a missing or unreadable expiry does not.
bool storedExpiryIsAhead()
{
    const QString text = Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey);
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    return ok && seconds > double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

void ServerManager::setCredentialPrompt(CredentialPrompt prompt)
{
    QMutexLocker lock(&g_promptMutex);
    g_credentialPrompt = std::move(prompt);
}

void ServerManager::refreshGatewayToken(GatewayCompletion completion, bool demandCreds)
{
    {
        QMutexLocker lock(&m_refreshMutex);
        m_refreshWaiters.append(std::move(completion));
        // One renewal serves every caller that asks while it runs: a second grant would spend
        // the refresh token the first one already used, and each would open its own prompt.
        if (m_refreshRunning)
            return;
        m_refreshRunning = true;
    }
    const QString method = SkinManager::defaultManager().urls().gatewayMethod();
    // Without a method in the skin there is no gateway to renew the token at.
    if (method.isNull()) {
        finishRefresh(generalError());
        return;
    }
    if (method.toLower() == QLatin1String("tag"))
        refreshTagToken(nullptr, demandCreds);
    else
        refreshZlToken(nullptr, demandCreds);
}

void ServerManager::refreshTagToken(GatewayCompletion, bool demandCreds)
{
    sendRefreshGrant(true, demandCreds);
}

void ServerManager::refreshZlToken(GatewayCompletion, bool demandCreds)
{
    sendRefreshGrant(false, demandCreds);
}

QByteArray ServerManager::tagRefreshTokenBoby() const
{
    return refreshGrantBody();
}

QByteArray ServerManager::zlRefreshTokenBoby() const
{
    return refreshGrantBody();
}

void ServerManager::sendRefreshGrant(bool tagMethod, bool demandCreds)
{
    const QByteArray body = tagMethod ? tagRefreshTokenBoby() : zlRefreshTokenBoby();
    const std::shared_ptr<Request> request = tagMethod ? tagRequestWithBody(body) : zlRequestWithBody(body);
    if (!request) {
        turnStatusBarNetIndicatorOn(false);
        finishRefresh(generalError());
        return;
    }
    auto task = serverDataSession()->dataTask(
        request, [tagMethod, demandCreds](const QByteArray &data, const std::optional<platform::net::Response> &,
                                          const platform::Error &error) {
            platform::dispatch::Queue::main()->async([data, error, tagMethod, demandCreds] {
                ServerManager::defaultManager().handleRefreshReply(data, error, tagMethod, demandCreds);
            });
        });
    task->resume();
    turnStatusBarNetIndicatorOn(true);
}

void ServerManager::handleRefreshReply(const QByteArray &data, const platform::Error &error, bool tagMethod,
                                       bool demandCreds)
{
    if (error) {
        // A cancelled renewal ends its waiting requests with the cancelled outcome, as any
        // failure ends them; they tell the cancel apart themselves.
        turnStatusBarNetIndicatorOn(false);
        finishRefresh(error);
        return;
    }
    auto fail = [this](const platform::Error &failure) {
        turnStatusBarNetIndicatorOn(false);
        finishRefresh(failure);
    };
    const GatewayTokenReply reply = GatewayTokenReply::fromData(data);
    if (!reply.readable)
        return fail(generalError());

    if (!reply.error.isEmpty()) {
        const bool hasDescription = reply.errorDescription.has_value();
        const bool prompt = demandCreds && (!tagMethod || hasDescription);
        if (!prompt) {
            if (tagMethod && hasDescription)
                return fail(errorWithDescription(QStringLiteral("Your session has expired")));
            return fail(errorWithDescription(reply.error));
        }
        CredentialPrompt credentialPrompt;
        {
            QMutexLocker lock(&g_promptMutex);
            credentialPrompt = g_credentialPrompt;
        }
        // Without a prompt nobody can sign in again: the same ending as a user who gives up.
        if (!credentialPrompt)
            return fail(errorWithDescription(QStringLiteral("Unauthorized")));
        const QString lastUser = ZLCredentialHelper::gatewayLastUsername();
        // The prompt may answer on a later turn or at once; either way it ends the renewal
        // exactly once.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        credentialPrompt(
            lastUser.isNull() ? QString() : lastUser,
            [this, answered] {
                if (answered->exchange(true))
                    return;
                platform::dispatch::Queue::main()->async([this] {
                    turnStatusBarNetIndicatorOn(false);
                    finishRefresh(errorWithDescription(QStringLiteral("Unauthorized")));
                });
            },
            [this, answered] {
                if (answered->exchange(true))
                    return;
                platform::dispatch::Queue::main()->async([this] {
                    turnStatusBarNetIndicatorOn(false);
                    finishRefresh(platform::Error());
                });
            });
        return;
    }
    if (!reply.accessToken)
        return fail(generalError());
    reply.saveTokens();
    turnStatusBarNetIndicatorOn(false);
    finishRefresh(platform::Error());
}

void ServerManager::endPendingWork()
{
    QList<GatewayCompletion> waiters;
    {
        QMutexLocker lock(&m_refreshMutex);
        waiters.swap(m_refreshWaiters);
        m_refreshRunning = false;
    }
    cancelPolling();
    cancelAllTasks();
    // Each waiting completion hears the cancel once, as a cancelled request's does: here, while
    // the application still runs (a screen it holds goes with it), never in the exit handlers.
    auto cancel = [waiters = std::move(waiters)]() mutable {
        const platform::Error cancelled = cancelledError();
        for (const GatewayCompletion &waiter : std::as_const(waiters)) {
            if (waiter)
                waiter(cancelled);
        }
        waiters.clear();
    };
    if (platform::dispatch::Queue::main()->isCurrent())
        cancel();
    else
        platform::dispatch::Queue::main()->async(std::move(cancel));
}

void ServerManager::finishRefresh(const platform::Error &error)
{
    QList<GatewayCompletion> waiters;
    {
        QMutexLocker lock(&m_refreshMutex);
        waiters.swap(m_refreshWaiters);
        m_refreshRunning = false;
        // A token renewed without a lifetime would otherwise count as expired before every
        // request; it stays in use until the publisher refuses it.
        if (!error && !storedExpiryIsAhead()) {
            const QString token = ZLCredentialHelper::tagAccessToken();
            m_tokenValidUntilRefused = token.isNull() ? QString() : token;
        }
    }
    platform::dispatch::Queue::main()->async([waiters = std::move(waiters), error] {
        for (const GatewayCompletion &waiter : waiters) {
            if (waiter)
                waiter(error);
        }
    });
}
