/*
 * Shows popups over the report screen, works out their frames and handles their answers.
 * presentPopup gives the popup a transitioning object with this screen as its delegate, and the
 * same frame calculation serves both the first placement and later requests for a trait
 * collection. Cancelling and selecting both go through dismissPickersViewController, which
 * releases that object; a selection may then turn the page.
 */
#include "report/TemplatesViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

// The report screen presents popups itself as well as through its pages, by the pages' frame
// rules but at once rather than on the next turn.

void TemplatesViewController::presentPopup(const kit::Ref<PopupViewController> &popup)
{
    if (!popup)
        return;
    auto transitioning = std::make_shared<PopupViewControllerTransitioning>();
    transitioning->setPopupDelegate(this);
    transitioning->setDesiredFrame(frameForPopupViewController(popup.get(), traitCollection()).value_or(QRect()));
    // Held by the screen for as long as the popup is shown.
    m_transitioningDelegate = transitioning;
    popup->setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    popup->setTransitioningDelegate(transitioning);
    present(popup, true);
}

void TemplatesViewController::dismissPickersViewController(kit::ViewController *controller)
{
    if (!controller)
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The transitioning object is released only in the completion, once the dismissal that may
    // still use it is over.
    controller->dismiss(true, [weak] {
        if (auto self = std::dynamic_pointer_cast<TemplatesViewController>(weak.lock()))
            self->m_transitioningDelegate.reset();
    });
}

std::optional<QRect> TemplatesViewController::frameForPopupViewController(PopupViewController *popup,
                                                                          const kit::TraitCollection &traits)
{
    TabContainerViewController::PopupPlacement placement;
    placement.originatingViewOffset = 5;
    placement.alongFromScreenEdge = true;
    return TabContainerViewController::popupFrame(view(), popup, traits, placement);
}

void TemplatesViewController::popupViewControllerDidCancel(PopupViewController *popup)
{
    dismissPickersViewController(popup);
}

void TemplatesViewController::popupPlaneTableViewControllerDidSelectResultsArray(PopupViewController *popup,
                                                                                const QList<int> &results)
{
    dismissPickersViewController(popup);
    if (results.isEmpty())
        return;
    const int index = results.first();
    // Only the first result counts. With [2, 5] on page 0 the screen moves to page 2; on page 2 it
    // stays.
    if (index != getCurrentPage() && index >= 0 && index < static_cast<int>(templatesControllersArray().size()))
        moveAnimatedToPage(index);
}

std::optional<QRect> TemplatesViewController::popupViewPresentationControllerRectForPopupForTraitCollection(
    kit::PresentationController *controller, const kit::TraitCollection &traits)
{
    auto *popup = dynamic_cast<PopupViewController *>(controller ? controller->presentedViewController() : nullptr);
    // A controller that is null or presents something else gets a fixed rectangle.
    if (!popup)
        return QRect(0, 0, 100, 100);
    return frameForPopupViewController(popup, traits);
}
