#pragma once

#include "platform/kit/Ref.h"

#include <QWidget>

namespace kit {
class ViewController;
}

// The tag by which a later popover segue finds the overlay of an earlier one in the key window.
inline constexpr int PopoverViewTag = 9873;

// The dimmed overlay of a popover segue: a clear button over all of it that closes it, and the
// panel (the contained controller's view) above the button, so taps on the panel stay there.
class PopoverSegueBackgroundView : public QWidget
{
public:
    explicit PopoverSegueBackgroundView(const QRect &frame, QWidget *parent = nullptr);

    kit::ViewController *containedViewController() const { return m_containedViewController.lock().get(); }
    // Held weakly; the source controller keeps it as its child.
    void setContainedViewController(const kit::Ref<kit::ViewController> &controller) { m_containedViewController = controller; }

    // Fades out over 0.3 s, then dismiss().
    void dismissAnimated();
    // Takes the panel and the overlay away at once. Only the first call does anything: a later
    // segue may have taken this overlay down while its fade was still running.
    void dismiss();

private:
    kit::WeakRef<kit::ViewController> m_containedViewController;
    bool m_dismissed = false;
};
