#pragma once

#include "platform/modules/Modules.h"

#include <QString>
#include <QWidget>

#include <functional>

// The Salesforce sign-in's web view, which needs the web engine: it lives in the module
// "salesforce-signin" (signin/), loaded when a sign-in is first shown.
class SalesforceSignIn : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("salesforce-signin");
    static inline const QString Facility = QStringLiteral("web engine");

    // 1: signed in, the tokens are stored; 2: Salesforce refused; 3: the user cancelled.
    using StatusBlock = std::function<void(int status)>;

    // A new pop-up whose authorization page is already requested; not yet on screen. It emits
    // `closed()` as it leaves its parent after closing, then deletes itself. Nothing when the
    // interface file gives no pop-up.
    virtual QWidget *newAuthPopUp(StatusBlock completion) = 0;
};
