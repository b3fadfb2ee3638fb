#include "ui/PopupViewController.h"

#include "platform/kit/View.h"

PopupViewController::PopupViewController() = default;

PopupViewController::~PopupViewController() = default;

void PopupViewController::animateChangeToRect(const QRect &rect, double duration)
{
    QPointer<QWidget> target = view();
    kit::animate(duration, 0, kit::AnimationOptionBeginFromCurrentState, [target, rect] {
        if (target)
            kit::view::setFrame(target, rect);
    });
}

QRect PopupViewController::originalRectForView()
{
    PopupViewControllerDelegate *popupDelegate = delegate();
    if (!popupDelegate)
        return {};
    return popupDelegate->frameForPopupViewController(this, traitCollection()).value_or(QRect());
}

QSize PopupViewController::sizeForTraitCollection(const kit::TraitCollection &) const
{
    return {};
}
