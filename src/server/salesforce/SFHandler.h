#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <functional>

class QWidget;

namespace kit {
class ViewController;
} // namespace kit

// The process-wide entry to the Salesforce sign-in: a new sign-in pop-up, and the renewal of the
// stored access token with the stored refresh token, which shows nothing.
class SFHandler
{
public:
    // 1: signed in, the tokens are stored; 2: Salesforce refused, the tokens are removed;
    // 3: the user cancelled.
    using StatusCompletion = std::function<void(int status)>;
    // 1: a new access token is stored; 2: the user has to sign in again; 3: the renewal failed,
    // with the message to show.
    using RenewalCompletion = std::function<void(int status, const QString &message)>;

    static inline const QString kConnectionError = QStringLiteral("Connection error\nPlease try again");
    static inline const QString kExpiredDescription = QStringLiteral("expired access/refresh token");

    static SFHandler &defaultHandler();

    // The caller places it on screen; once closed it leaves its parent and deletes itself.
    // Nothing when the pop-up cannot be made; when that is because the web engine could not be
    // loaded, `unavailable` says so (see alertUnavailable).
    QWidget *newAuthPopUpWithCompletionBlock(StatusCompletion completion, platform::Error *unavailable = nullptr);

    // The pop-up fades in over this many seconds.
    static constexpr double SignInFadeDuration = 0.3;
    // Shows `popup` as every screen shows it: over the whole of `over`, following its size,
    // fully transparent at first and faded in.
    static void showAuthPopUp(QWidget *popup, QWidget *over);

    // Tells the user, over `presenter`, that the sign-in cannot be shown because its facility
    // could not be loaded; `dismissed` runs once the alert is gone (at once without a presenter).
    static void alertUnavailable(kit::ViewController *presenter, const platform::Error &unavailable, std::function<void()> dismissed);

    // Returns at once. Without a stored refresh token the completion gets 2 before this returns;
    // otherwise it runs once on the main queue when the token endpoint has answered.
    void revalidateTokenWithCompletion(RenewalCompletion completion);

private:
    SFHandler() = default;
};
