/*
 * Shows a presented view as a floating panel that points at an anchor. When a presentation begins
 * it builds a full-size tap catcher and a painted panel in the container, then raises the
 * presented view above them. The frame calculation also picks the arrow side and stores it, so
 * layoutChrome asks for the frame first and then reads that side to place the tip, the panel and
 * the view's rounded mask. Each container layout pass repeats this. A tap on the catcher asks the
 * delegate and then starts the dismissal, whose completed end deletes both helper widgets.
 */
#include "platform/kit/PopoverPresentationController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

namespace kit {

namespace {

// Used three ways: the gap between anchor and panel, the arrow's height in that gap, and half the
// width of its base. The base is therefore 26 wide.
constexpr int ArrowSize = 13;
constexpr int Margin = 10;
constexpr int CornerRadius = 13;

// Catches taps outside the popover.
class OutsideCatcher : public QWidget
{
public:
    OutsideCatcher(std::function<void()> tapped, QWidget *parent) : QWidget(parent), m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("kit.popover.outside"));
    }

protected:
    // Accepting the press stops it from travelling on to the container, and makes this widget
    // receive the matching release, which is what counts as the tap.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

// The popover's rounded panel with its arrow, drawn behind the presented view.
class PopoverChrome : public QWidget
{
public:
    explicit PopoverChrome(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("kit.popover.chrome"));
        // Clicks on the panel's surround or arrow go to the widget underneath, which is the
        // catcher, so they count as outside taps.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Takes the panel and tip in container coordinates and keeps them in the widget's own. The
    // widget must cover both plus a border of ArrowSize. Example: panel at (100,100) sized 320x480
    // with tip (260,87) gives a widget at (86,74), the panel at (14,26) in it and the tip at
    // (174,13).
    void configure(const QRect &panel, unsigned arrow, const QPoint &arrowTip, const QColor &colour)
    {
        m_arrow = arrow;
        m_colour = colour;
        QRect bounds = panel.adjusted(-1, -1, 1, 1);
        bounds = bounds.united(QRect(arrowTip, QSize(1, 1)));
        bounds = bounds.adjusted(-ArrowSize, -ArrowSize, ArrowSize, ArrowSize);
        setGeometry(bounds);
        m_panel = panel.translated(-bounds.topLeft());
        m_tip = arrowTip - bounds.topLeft();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_panel), CornerRadius, CornerRadius);
        QPolygonF triangle;
        const QPointF tip = m_tip;
        switch (m_arrow) {
        case PopoverArrowDirectionUp:
            // The triangle's base lies one pixel inside the panel, so uniting the two paths gives
            // a single outline with no line across the foot of the arrow. In the Down and Right
            // cases bottom() and right() are already that pixel, since QRect's far edges are one
            // less than position plus size.
            triangle << tip << QPointF(tip.x() - ArrowSize, m_panel.top() + 1) << QPointF(tip.x() + ArrowSize, m_panel.top() + 1);
            break;
        case PopoverArrowDirectionDown:
            triangle << tip << QPointF(tip.x() - ArrowSize, m_panel.bottom()) << QPointF(tip.x() + ArrowSize, m_panel.bottom());
            break;
        case PopoverArrowDirectionLeft:
            triangle << tip << QPointF(m_panel.left() + 1, tip.y() - ArrowSize) << QPointF(m_panel.left() + 1, tip.y() + ArrowSize);
            break;
        case PopoverArrowDirectionRight:
            triangle << tip << QPointF(m_panel.right(), tip.y() - ArrowSize) << QPointF(m_panel.right(), tip.y() + ArrowSize);
            break;
        // With an unknown direction the triangle stays empty and just the panel is drawn.
        default:
            break;
        }
        QPainterPath arrowPath;
        arrowPath.addPolygon(triangle);
        path = path.united(arrowPath);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(m_colour);
        painter.drawPath(path);
    }

private:
    QRect m_panel;
    QPoint m_tip;
    unsigned m_arrow = PopoverArrowDirectionUnknown;
    QColor m_colour = Qt::white;
};

} // namespace

PopoverPresentationController::~PopoverPresentationController()
{
    // Both widgets are children of the container, which may have been deleted first. The QPointers
    // are then null and these deletes do nothing.
    delete m_catcher.data();
    delete m_chrome.data();
}

void PopoverPresentationController::setPopoverDelegate(const Ref<PopoverPresentationControllerDelegate> &delegate)
{
    // The same object is stored twice: here for the popover questions, and in the base class for
    // the adaptive ones. A later call to setDelegate alone replaces just the second.
    m_popoverDelegate.set(delegate);
    setDelegate(Ref<AdaptivePresentationControllerDelegate>(delegate));
}

void PopoverPresentationController::setPopoverDelegate(PopoverPresentationControllerDelegate *delegate)
{
    m_popoverDelegate.set(delegate);
    setDelegate(static_cast<AdaptivePresentationControllerDelegate *>(delegate));
}

PopoverPresentationControllerDelegate *PopoverPresentationController::popoverDelegate() const
{
    return m_popoverDelegate.get();
}

QRect PopoverPresentationController::anchorRect() const
{
    QWidget *container = containerView();
    if (!container)
        return {};
    QWidget *anchorView = nullptr;
    QRect rect;
    // A bar button item with a view wins over the source view. With neither, or with an anchor in
    // another window, the result is a single point at the container's centre, so callers still get
    // a rectangle to aim at.
    if (Ref<BarButtonItem> item = barButtonItem(); item && item->view()) {
        anchorView = item->view();
        rect = anchorView->rect();
    } else if (m_sourceView) {
        anchorView = m_sourceView;
        rect = m_sourceRect.isNull() ? m_sourceView->rect() : m_sourceRect;
    }
    if (!anchorView || !anchorView->window() || anchorView->window() != container->window())
        return QRect(container->rect().center(), QSize(1, 1));
    // The anchor need not be inside the container, so the point goes up to the shared window and
    // down again. mapTo and mapFrom need an ancestor, which is why the windows were compared
    // first.
    const QPoint topLeft = anchorView->mapTo(container->window(), rect.topLeft());
    return QRect(container->mapFrom(container->window(), topLeft), rect.size());
}

// Besides returning the frame, this sets the mutable m_arrow. Code that reads the arrow side must
// call this first, as layoutChrome does.
QRect PopoverPresentationController::frameOfPresentedViewInContainerView() const
{
    QWidget *container = containerView();
    if (!container)
        return {};
    const QRect bounds = container->rect().adjusted(Margin, Margin, -Margin, -Margin);
    ViewController *presented = presentedViewController();
    QSize size = presented ? presented->preferredContentSize() : QSize();
    // A navigation controller that asks for nothing itself asks for what its top screen asks
    // for, with its bar.
    if (auto *navigation = dynamic_cast<NavigationController *>(presented); navigation && size.isEmpty())
        if (ViewController *top = navigation->topViewController()) {
            const QSize inner = top->preferredContentSize();
            const int bar = navigation->isNavigationBarHidden() ? 0 : NavigationBar::Height;
            // An inner height of 0 stays 0 instead of becoming the bar's height, so the default
            // height below applies and not a panel as tall as the bar.
            size = QSize(inner.width(), inner.height() > 0 ? inner.height() + bar : 0);
        }
    // A side left at 0 takes the default for that side only: a list that asks for its height
    // and leaves the width open keeps its height.
    if (size.width() <= 0)
        size.setWidth(320);
    if (size.height() <= 0)
        size.setHeight(480);
    const QRect anchor = anchorRect();
    struct Option
    {
        unsigned direction;
        int room;
        int needed;
    };
    // An arrow pointing up means a panel below the anchor, and so on round. Example: in a 1024x768
    // container the bounds end at y 757. An anchor at (500,100) sized 40x44 ends at 143, leaving
    // 757 - 143 - 13 = 601 below it, enough for the default 480.
    const Option options[] = {
        {PopoverArrowDirectionUp, bounds.bottom() - anchor.bottom() - ArrowSize, size.height()},
        {PopoverArrowDirectionDown, anchor.top() - bounds.top() - ArrowSize, size.height()},
        {PopoverArrowDirectionLeft, bounds.right() - anchor.right() - ArrowSize, size.width()},
        {PopoverArrowDirectionRight, anchor.left() - bounds.left() - ArrowSize, size.width()},
    };
    const Option *chosen = nullptr;
    // The table's order is the preference: the first permitted side with enough room wins, even if
    // a later one has more.
    for (const Option &option : options)
        if ((m_permittedArrows & option.direction) && option.room >= option.needed) {
            chosen = &option;
            break;
        }
    // When nothing fits, the permitted side with the most room is taken, the earlier one on a tie.
    // A mask with none of the four bits falls through to Up.
    if (!chosen)
        for (const Option &option : options)
            if ((m_permittedArrows & option.direction) && (!chosen || option.room > chosen->room))
                chosen = &option;
    if (!chosen)
        chosen = &options[0];
    m_arrow = chosen->direction;

    const bool vertical = m_arrow == PopoverArrowDirectionUp || m_arrow == PopoverArrowDirectionDown;
    // Just the side along the arrow shrinks to the room found, so the panel does not cover its
    // anchor. The other side is limited by the bounds below.
    if (vertical)
        size.setHeight(std::max(0, std::min(size.height(), chosen->room)));
    else
        size.setWidth(std::max(0, std::min(size.width(), chosen->room)));
    size = size.boundedTo(bounds.size());
    QRect frame(QPoint(), size);
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    if (vertical) {
        // Centres the panel on the anchor and pushes it back inside the margins. Limiting the size
        // to the bounds beforehand keeps the upper limit from falling under the lower one, which
        // std::clamp requires. With the 40x44 anchor above, x is 520 - 160 = 360 and y is 143 + 1
        // + 13 = 157.
        frame.moveLeft(std::clamp(centre.x() - size.width() / 2, bounds.left(), bounds.right() - size.width() + 1));
        frame.moveTop(m_arrow == PopoverArrowDirectionUp ? anchor.bottom() + 1 + ArrowSize
                                                         : anchor.top() - ArrowSize - size.height());
    } else {
        frame.moveTop(std::clamp(centre.y() - size.height() / 2, bounds.top(), bounds.bottom() - size.height() + 1));
        frame.moveLeft(m_arrow == PopoverArrowDirectionLeft ? anchor.right() + 1 + ArrowSize
                                                            : anchor.left() - ArrowSize - size.width());
    }
    return frame;
}

void PopoverPresentationController::presentationTransitionWillBegin()
{
    QWidget *container = containerView();
    if (!container)
        return;
    m_catcher = new OutsideCatcher([this] { outsideTapped(); }, container);
    m_catcher->setGeometry(container->rect());
    view::setAutoresizingMask(m_catcher, view::FlexibleWidth | view::FlexibleHeight);
    m_catcher->show();
    m_chrome = new PopoverChrome(container);
    m_chrome->show();
    // Recorded before any layout pass, so that the first pass is not taken for a change of size.
    m_placedInSize = container->size();
    layoutChrome();
    if (QWidget *presented = presentedView())
        presented->raise();
}

void PopoverPresentationController::dismissalTransitionWillBegin()
{
    if (!m_chrome)
        return;
    if (ViewController *presenting = presentingViewController(); presenting && presenting->transitionCoordinator())
        presenting->transitionCoordinator()->animateAlongsideTransition(
            [chrome = m_chrome](TransitionContext &) { view::setAlpha(chrome, 0); });
    else
        view::setAlpha(m_chrome, 0);
}

void PopoverPresentationController::dismissalTransitionDidEnd(bool completed)
{
    // A dismissal that was undone leaves the catcher and panel in place, as the popover is still
    // up. After a completed one the mask must go: it belongs to this panel's shape, while the view
    // may be shown elsewhere later.
    if (completed) {
        if (QWidget *presented = presentedView())
            presented->clearMask();
        delete m_chrome.data();
        delete m_catcher.data();
    }
}

void PopoverPresentationController::containerViewDidLayoutSubviews()
{
    layoutChrome();
    QWidget *container = containerView();
    if (!container || !m_chrome || m_dismissing || container->size() == m_placedInSize)
        return;
    // Stored before the pending check, so several size changes before the later turn lead to one
    // call to the delegate.
    m_placedInSize = container->size();
    // Not from inside the window's layout pass: the delegate may well dismiss the popover.
    if (m_repositionPending)
        return;
    m_repositionPending = true;
    WeakRef<PopoverPresentationController> weak = std::static_pointer_cast<PopoverPresentationController>(shared_from_this());
    runLater([weak] {
        auto popover = weak.lock();
        if (!popover)
            return;
        popover->m_repositionPending = false;
        // The state is read again because the popover may have been closed or begun closing
        // between the layout pass and this turn.
        if (!popover->m_chrome || popover->m_dismissing || !popover->presentedViewController())
            return;
        if (auto d = popover->m_popoverDelegate.lock())
            d->popoverPresentationControllerWillRepositionPopover(popover.get());
    });
}

ModalPresentationStyle PopoverPresentationController::adaptivePresentationStyle(const TraitCollection &traits) const
{
    // The delegate's answer comes first, with None meaning that it stays a popover. With no
    // delegate or no answer, a compact width gives full screen.
    if (AdaptivePresentationControllerDelegate *d = delegate())
        if (auto answer = d->adaptivePresentationStyle(const_cast<PopoverPresentationController *>(this), traits))
            return *answer == ModalPresentationStyle::None ? ModalPresentationStyle::Popover : *answer;
    return traits.horizontalSizeClass == SizeClass::Compact ? ModalPresentationStyle::FullScreen
                                                            : ModalPresentationStyle::Popover;
}

void PopoverPresentationController::outsideTapped()
{
    // Further taps are ignored while a dismissal started here is still running.
    if (m_dismissing)
        return;
    if (auto d = m_popoverDelegate.lock(); d && !d->popoverPresentationControllerShouldDismissPopover(this))
        return;
    ViewController *presented = presentedViewController();
    if (!presented)
        return;
    m_dismissing = true;
    auto self = std::static_pointer_cast<PopoverPresentationController>(shared_from_this());
    WeakRef<PopoverPresentationController> weak = self;
    presented->dismiss(true, [weak] {
        auto popover = weak.lock();
        if (!popover)
            return;
        popover->m_dismissing = false;
        if (auto d = popover->m_popoverDelegate.lock()) {
            d->popoverPresentationControllerDidDismissPopover(popover.get());
            d->presentationControllerDidDismiss(popover.get());
        }
    });
}

void PopoverPresentationController::layoutChrome()
{
    if (!m_chrome)
        return;
    // Must come before the switch below, since it decides m_arrow.
    const QRect frame = frameOfPresentedViewInContainerView();
    const QRect anchor = anchorRect();
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    QPoint tip;
    switch (m_arrow) {
    case PopoverArrowDirectionUp:
        // Keeps the whole base of the arrow off the rounded corners, 13 + 13 = 26 from each end.
        // Example: a panel from x 10 to 329 with an anchor centred at 20 puts the tip at 36.
        tip = QPoint(std::clamp(centre.x(), frame.left() + CornerRadius + ArrowSize, frame.right() - CornerRadius - ArrowSize), frame.top() - ArrowSize);
        break;
    case PopoverArrowDirectionDown:
        tip = QPoint(std::clamp(centre.x(), frame.left() + CornerRadius + ArrowSize, frame.right() - CornerRadius - ArrowSize), frame.bottom() + ArrowSize);
        break;
    case PopoverArrowDirectionLeft:
        tip = QPoint(frame.left() - ArrowSize, std::clamp(centre.y(), frame.top() + CornerRadius + ArrowSize, frame.bottom() - CornerRadius - ArrowSize));
        break;
    default:
        tip = QPoint(frame.right() + ArrowSize, std::clamp(centre.y(), frame.top() + CornerRadius + ArrowSize, frame.bottom() - CornerRadius - ArrowSize));
        break;
    }
    // The cast holds because m_chrome is assigned nothing but a PopoverChrome.
    static_cast<PopoverChrome *>(m_chrome.data())->configure(frame, m_arrow, tip, m_background);
    m_chrome->stackUnder(presentedView());
    // The content takes the panel's rounded corners.
    if (QWidget *presented = presentedView()) {
        QPainterPath rounded;
        // A widget's mask is in its own coordinates, so the shape starts at (0,0) and takes just
        // the frame's size.
        rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(frame.size())), CornerRadius, CornerRadius);
        presented->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
}

} // namespace kit
