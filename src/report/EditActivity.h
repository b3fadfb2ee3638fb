#pragma once

#include "platform/kit/ActivityViewController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <functional>

// A share-sheet entry for editing a screen capture: its screen is a plain red one, and the
// activity reports itself finished 5 seconds after that screen was asked for.
class EditActivity : public kit::Activity
{
public:
    static inline const QString Title = QStringLiteral("Edit screen shot");
    static inline const QString ImageName = QStringLiteral("action_icon_green");
    static constexpr int FinishDelayMilliseconds = 5000;

    QString activityType() const override { return Title; }
    QString activityTitle() const override { return Title; }
    QImage activityImage() const override;
    bool canPerform(const QVariantList &) const override { return true; }
    void prepare(const QVariantList &) override {}

    // The screen the share sheet shows for this activity; made anew at each call.
    kit::Ref<kit::ViewController> activityViewController();

    // Told once the activity has finished (completed or not), on the main queue.
    void setDidFinish(std::function<void(bool completed)> didFinish) { m_didFinish = std::move(didFinish); }
    void activityDidFinish(bool completed);

private:
    std::function<void(bool)> m_didFinish;
};
