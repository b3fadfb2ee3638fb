#pragma once

#include <QString>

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
};
