#pragma once

#include "platform/web/SafariViewController.h"

#include <QVariant>

#include <optional>

// The system browser screen as the app shows it: without the status bar, and, in an app whose
// status bar normally has light content ("ZLIsStatusBarBlack" NO), with dark content while it
// is on screen.
class ZLSafariVC : public platform::web::SafariViewController
{
public:
    static inline const QString StatusBarBlackKey = QStringLiteral("ZLIsStatusBarBlack");

    ZLSafariVC(const QUrl &url, bool entersReaderIfAvailable);

    bool prefersStatusBarHidden() const override { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The Boolean reading of an information-list value: a Boolean or a number by its truth, a
    // text by its first sign after blanks, a sign and zeros (Y, y, T, t or 1 to 9 read YES);
    // none for anything else (a list, a dictionary, a date, data) and a missing value.
    static std::optional<bool> booleanReading(const QVariant &value);
    // "ZLIsStatusBarBlack" of the main bundle, read anew.
    static std::optional<bool> isStatusBarBlack();
};
