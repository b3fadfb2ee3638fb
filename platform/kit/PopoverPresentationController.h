#pragma once

#include "platform/kit/PresentationController.h"

#include <QColor>

namespace kit {

class BarButtonItem;
class PopoverPresentationController;

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1,
    PopoverArrowDirectionDown = 2,
    PopoverArrowDirectionLeft = 4,
    PopoverArrowDirectionRight = 8,
    PopoverArrowDirectionAny = 15,
    PopoverArrowDirectionUnknown = ~0u,
};

class PopoverPresentationControllerDelegate : public AdaptivePresentationControllerDelegate
{
public:
    virtual void prepareForPopoverPresentation(PopoverPresentationController * /*controller*/) {}
    virtual bool popoverPresentationControllerShouldDismissPopover(PopoverPresentationController * /*controller*/)
    {
        return true;
    }
    virtual void popoverPresentationControllerDidDismissPopover(PopoverPresentationController * /*controller*/) {}
    // The container changed its size (a rotation, a resized window) while the popover is on
    // screen, so the popover is placed again at its anchor. Told on a later turn of the main
    // queue, while the popover is still shown.
    virtual void popoverPresentationControllerWillRepositionPopover(PopoverPresentationController * /*controller*/) {}
};

// A presented controller shown as a floating panel that points at a view, a rectangle in a
// view, or a bar button item. On compact widths it becomes a full-screen presentation unless
// the delegate answers ModalPresentationStyle::None.
class PopoverPresentationController : public PresentationController
{
public:
    using PresentationController::PresentationController;
    ~PopoverPresentationController() override;

    QWidget *sourceView() const { return m_sourceView; }
    void setSourceView(QWidget *view) { m_sourceView = view; }
    // In the source view's coordinates; empty means the whole source view.
    QRect sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRect &rect) { m_sourceRect = rect; }
    Ref<BarButtonItem> barButtonItem() const { return m_barButtonItem.lock(); }
    void setBarButtonItem(const Ref<BarButtonItem> &item) { m_barButtonItem = item; }
    unsigned permittedArrowDirections() const { return m_permittedArrows; }
    void setPermittedArrowDirections(unsigned directions) { m_permittedArrows = directions; }
    // The side the arrow is on once laid out; Unknown before.
    unsigned arrowDirection() const { return m_arrow; }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &colour) { m_background = colour; }

    // Held weakly (see DelegateRef); it is also the adaptive delegate.
    void setPopoverDelegate(const Ref<PopoverPresentationControllerDelegate> &delegate);
    void setPopoverDelegate(PopoverPresentationControllerDelegate *delegate);
    PopoverPresentationControllerDelegate *popoverDelegate() const;

    // The anchor in the container's coordinates.
    QRect anchorRect() const;

    QRect frameOfPresentedViewInContainerView() const override;
    void presentationTransitionWillBegin() override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;
    void containerViewDidLayoutSubviews() override;
    ModalPresentationStyle adaptivePresentationStyle(const TraitCollection &traits) const override;

private:
    void outsideTapped();
    void layoutChrome();

    QPointer<QWidget> m_sourceView;
    QRect m_sourceRect;
    WeakRef<BarButtonItem> m_barButtonItem;
    unsigned m_permittedArrows = PopoverArrowDirectionAny;
    mutable unsigned m_arrow = PopoverArrowDirectionUnknown;
    QColor m_background = Qt::white;
    QPointer<QWidget> m_catcher;
    QPointer<QWidget> m_chrome;
    bool m_dismissing = false;
    // The container's size when the popover was last placed; a change is a reposition.
    QSize m_placedInSize;
    bool m_repositionPending = false;
    DelegateRef<PopoverPresentationControllerDelegate> m_popoverDelegate;
};

} // namespace kit
