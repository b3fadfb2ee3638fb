#pragma once

#include <QString>

#include <functional>

namespace kit {
class ViewController;
}

// The fingerprint sign-in manager: keeps, in the user defaults, whether the user was asked to
// sign in with a fingerprint and what the user answered.
class ZLTouchIDManager
{
public:
    // Whether the question was put; cleared so that it comes again at the next sign-in.
    static inline const QString kDidAskUserKey = QStringLiteral("didAskUser");

    static ZLTouchIDManager &defaultManager();

    // The question is asked again at the next sign-in; the user's last answer stays.
    void resetUserWantsTouchID();

    // --- Fingerprint check and the user's choice (ZLTouchIDManager+Check.cpp) ---
    using Completion = std::function<void(bool)>;

    struct Constants
    {
        static inline const QString reason = QStringLiteral("Signing in");
        static inline const QString question = QStringLiteral("Would you like to use Touch ID when signing in");
        static inline const QString kDidAsk = QStringLiteral("didAskUser");
        static inline const QString kUserWants = QStringLiteral("userWants");
    };

    // A sensor is present and a finger is enrolled.
    bool hasTouchID() const;
    // Runs the fingerprint check; without a sensor false at once on this thread, else the
    // check's success on the main queue (a failure or cancel is false).
    void authenticateUser(Completion completion) const;
    bool userWantsToUseTouchID() const;
    void setUserWantsToUseTouchID(bool wants);
    // Whether this sign-in runs the fingerprint check. The first time (and after every reset)
    // the user is asked on `presenter`; that sign-in goes on without the check either way, and
    // the answer counts from the next one.
    void askUserToUseTouchIDPresentOnVC(kit::ViewController *presenter, Completion completion);

private:
    bool didAskUserToUseTouchID() const;
    // What the check asks for on the system version the device reports: from 9.0 the device
    // passcode may stand in for the fingerprint, before it the fingerprint alone counts.
    static int policy();
    // --- end of fingerprint check ---
};
