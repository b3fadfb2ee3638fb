#pragma once

#include "browser/ZLBaseActivity.h"

// "Open in Safari": hands the shared web link to the desktop, which opens it in its browser.
class ZLUrlActivity : public ZLBaseActivity
{
public:
    static inline const QString Type = QStringLiteral("Open Link");
    static inline const QString Title = QStringLiteral("Open in Safari");

    ZLUrlActivity();
    QString activityType() const override { return Type; }
    QString activityTitle() const override { return Title; }
    QImage activityImage() const override;
    kit::ActivityCategory activityCategory() const override { return staticActivityCategory(); }
    static kit::ActivityCategory staticActivityCategory() { return kit::ActivityCategory::Share; }
    // Opens the first item at once when it is an http or https link; anything else is left.
    void prepare(const QVariantList &items) override;
};
