#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"
#include "platform/kit/Transition.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace kit {

class PresentationController;

// Lets a presenter change how a presentation adapts to compact widths and learn of a dismissal
// that the user started (a tap outside a popover).
class AdaptivePresentationControllerDelegate
{
public:
    virtual ~AdaptivePresentationControllerDelegate() = default;
    // Nothing: the kit's own rule. ModalPresentationStyle::None keeps the style as it is.
    virtual std::optional<ModalPresentationStyle> adaptivePresentationStyle(PresentationController * /*controller*/,
                                                                           const TraitCollection & /*traits*/)
    {
        return std::nullopt;
    }
    virtual void presentationControllerDidDismiss(PresentationController * /*controller*/) {}
    // Told once, as the presentation begins, of the style it takes: None when it keeps its own
    // (a popover shown as a popover), else the style it adapted to.
    virtual void presentationControllerWillPresentWithAdaptiveStyle(PresentationController * /*controller*/,
                                                                    ModalPresentationStyle /*style*/,
                                                                    TransitionCoordinator * /*coordinator*/)
    {
    }
};

// Manages one presentation: where the presented view goes in the container, and the views
// around it (dimming, chrome). The kit calls the transition hooks in order around the animator.
class PresentationController : public std::enable_shared_from_this<PresentationController>
{
public:
    PresentationController(ViewController *presented, ViewController *presenting);
    virtual ~PresentationController();

    ViewController *presentedViewController() const;
    ViewController *presentingViewController() const;
    QWidget *containerView() const { return m_container; }
    virtual QWidget *presentedView() const;
    ModalPresentationStyle presentationStyle() const { return m_style; }
    TraitCollection traitCollection() const;

    virtual QRect frameOfPresentedViewInContainerView() const;
    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool /*completed*/) {}
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool /*completed*/) {}
    virtual void containerViewWillLayoutSubviews() {}
    virtual void containerViewDidLayoutSubviews() {}
    virtual void viewWillTransitionToSize(const QSize & /*size*/, TransitionCoordinator & /*coordinator*/) {}
    // True hides the presenter's views once presented and sends it disappear and appear callbacks.
    virtual bool shouldRemovePresentersView() const { return false; }
    // The style this presentation takes at `traits` (the delegate may keep it).
    virtual ModalPresentationStyle adaptivePresentationStyle(const TraitCollection &traits) const;

    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<AdaptivePresentationControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(AdaptivePresentationControllerDelegate *delegate) { m_delegate.set(delegate); }
    AdaptivePresentationControllerDelegate *delegate() const;
    // Takes over the delegate of a controller this one replaces.
    void adoptDelegate(const PresentationController &other);

    // The kit's: the container of this presentation, the style it takes and its presenter.
    void attach(QWidget *container, ModalPresentationStyle style, ViewController *presenting);

protected:
    QPointer<QWidget> m_container;

private:
    WeakRef<ViewController> m_presented, m_presenting;
    ModalPresentationStyle m_style = ModalPresentationStyle::Custom;
    DelegateRef<AdaptivePresentationControllerDelegate> m_delegate;
};

// A plain view that fills with a colour; the dimming behind panels and sheets.
class DimmingView : public QWidget
{
public:
    explicit DimmingView(const QColor &colour = QColor(0, 0, 0, 102), QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

} // namespace kit
