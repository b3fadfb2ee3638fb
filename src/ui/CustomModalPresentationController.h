#pragma once

#include "platform/kit/PresentationController.h"

#include <QPointer>

// The sheet's presentation: a half-black dimming over the whole container, with no recognizer
// (the sheet closes only from its own content), and the whole container for the sheet.
class CustomModalPresentationController : public kit::PresentationController
{
public:
    CustomModalPresentationController(kit::ViewController *presented, kit::ViewController *presenting);
    ~CustomModalPresentationController() override;

    // Made on first read with the container's bounds at that moment, black at 50 %, fully
    // transparent.
    kit::DimmingView *dimmingView();
    void setDimmingView(kit::DimmingView *view);

    void presentationTransitionWillBegin() override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;
    QRect frameOfPresentedViewInContainerView() const override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

private:
    kit::TransitionCoordinator *presentingCoordinator() const;

    QPointer<kit::DimmingView> m_dimmingView;
};
