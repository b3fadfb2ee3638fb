/*
 * Lays a clear button over the window to catch taps outside a popover panel, and takes the popover
 * down again. A tap leads to dismissAnimated(), which fades the overlay and calls dismiss() when
 * the fade ends; a new segue calls dismiss() directly. dismiss() detaches the contained
 * controller, removes the panel and the overlay, and schedules the overlay's deletion.
 */
#include "ui/PopoverSegueBackgroundView.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QAbstractButton>
#include <QPointer>

namespace {

// Clear, and the size of the overlay: a tap anywhere outside the panel lands on it.
class PopoverOutsideButton : public QAbstractButton
{
public:
    explicit PopoverOutsideButton(QWidget *parent) : QAbstractButton(parent)
    {
        kit::view::setAccessibilityIdentifier(this, QStringLiteral("popoverSegue.outside"));
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it has to be defined even though nothing
    // is drawn.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

PopoverSegueBackgroundView::PopoverSegueBackgroundView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    kit::view::setFrame(this, frame);
    auto *button = new PopoverOutsideButton(this);
    kit::view::setFrame(button, rect());
    kit::view::setAutoresizingMask(button, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(button, Qt::transparent);
    QPointer<PopoverSegueBackgroundView> guard = this;
    QObject::connect(button, &QAbstractButton::clicked, this, [guard] {
        if (guard)
            guard->dismissAnimated();
    });
    // Behind everything added later, the panel above all.
    button->lower();
    button->show();
}

void PopoverSegueBackgroundView::dismissAnimated()
{
    // The flag is still false while a fade runs, so a second tap gets past this too. The first
    // completion to arrive does the work, and a later one finds the flag set or the overlay gone.
    if (m_dismissed)
        return;
    QPointer<PopoverSegueBackgroundView> guard = this;
    kit::animate(0.3, [guard] {
        if (guard)
            kit::view::setAlpha(guard, 0);
    }, [guard](bool) {
        if (guard)
            guard->dismiss();
    });
}

void PopoverSegueBackgroundView::dismiss()
{
    if (m_dismissed)
        return;
    // Set before the calls below, so that one of them leading back here returns at once.
    m_dismissed = true;
    if (kit::Ref<kit::ViewController> contained = m_containedViewController.lock()) {
        contained->willMoveToParentViewController(nullptr);
        // viewIfLoaded() avoids loading a view just to remove it, and the ancestor test leaves
        // alone a panel that has since moved to another parent.
        if (QWidget *panel = contained->viewIfLoaded(); panel && isAncestorOf(panel))
            kit::view::removeFromSuperview(panel);
        contained->removeFromParentViewController();
        contained->didMoveToParentViewController(nullptr);
    }
    m_containedViewController.reset();
    kit::view::removeFromSuperview(this);
    // Nothing else holds the overlay once it is out of the window.
    deleteLater();
}
