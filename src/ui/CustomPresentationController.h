#pragma once

#include "platform/kit/PresentationController.h"

#include <QPointer>

// The presentation of a dimmed panel: a dimming view under the panel, which gets the whole
// container.
class CustomPresentationController : public kit::PresentationController
{
public:
    // `dimming` is how black the dimming is, 0 to 1.
    CustomPresentationController(kit::ViewController *presented, kit::ViewController *presenting, double dimming = 0.3);
    ~CustomPresentationController() override;

    // Made on first read with the container's bounds at that moment, fully transparent; kept for
    // the controller's lifetime.
    kit::DimmingView *dimmingView();
    void setDimmingView(kit::DimmingView *view);

    void presentationTransitionWillBegin() override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;
    QRect frameOfPresentedViewInContainerView() const override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

private:
    const double m_dimming;
    QPointer<kit::DimmingView> m_dimmingView;
};
