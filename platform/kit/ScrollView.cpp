/*
 * Scrolls by placing a content widget at the negated offset inside the view; drags, the wheel,
 * animations and size changes all end in applyOffset. A drag runs through panned, which stretches
 * past the limits at a reduced rate, and then settle, which coasts, bounces back or rests on a
 * page. m_scrollAnimation holds the one animation that may be moving the offset, and it is stopped
 * before another starts. The refresh control sits above the content and stays visible while
 * refreshing by enlarging the top inset, which moves the scroll limits. The F5 key starts the same
 * refresh without a pull.
 */
#include "platform/kit/ScrollView.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double FlickVelocity = 250.0;   // points per second below which a release just stops
constexpr double DecelerationTime = 0.35; // seconds a flick coasts
constexpr double BounceBackTime = 0.3;

// An excess of 80 shows as 40 and one of -80 as -40, so the sign carries the direction.
int rubberBand(int excess)
{
    // The further it is pulled, the less it follows, as a stretched sheet would.
    return int(std::lround(excess * 0.5));
}

constexpr double PageSettleTime = 0.3;

} // namespace

// The scroll view's own pan, which asks the view whether a drag is its to take.
class detail::ScrollPan : public PanGestureRecognizer
{
public:
    ScrollPan(ScrollView *owner, Action action) : PanGestureRecognizer(std::move(action)), m_owner(owner) {}

protected:
    // Asked with the movement so far; a refusal keeps the scroll view from taking the drag.
    bool acceptsMotion(const QPointF &translation) const override { return m_owner->shouldBeginPan(translation); }

private:
    ScrollView *m_owner;
};

ScrollView::ScrollView(QWidget *parent) : QWidget(parent), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("kit.scroll.content"));
    m_content->setGeometry(0, 0, width(), height());
    m_pan = std::make_shared<detail::ScrollPan>(this, [this](GestureRecognizer &) { panned(); });
    addGestureRecognizer(this, m_pan);
}

ScrollView::~ScrollView()
{
    stopScrollAnimation();
}

// Insets push the resting point below zero: with a top inset of 64 the smallest y is -64, which
// shows the content's top 64 points down.
QPoint ScrollView::minimumOffset() const
{
    return QPoint(-m_inset.left(), -m_inset.top());
}

QPoint ScrollView::maximumOffset() const
{
    const QPoint minimum = minimumOffset();
    // A content height of 1000, a bottom inset of 20 and a view height of 600 give 420. Content
    // shorter than the view would give less than the minimum, so the minimum is used, which also
    // keeps the low bound at or below the high one as std::clamp requires.
    return QPoint(std::max(minimum.x(), m_contentSize.width() + m_inset.right() - width()),
                  std::max(minimum.y(), m_contentSize.height() + m_inset.bottom() - height()));
}

QPoint ScrollView::clamped(const QPoint &offset) const
{
    const QPoint low = minimumOffset(), high = maximumOffset();
    return QPoint(std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y()));
}

// Does not clamp: a drag past the edge and its way back need offsets outside the limits, so
// callers clamp where they want it.
void ScrollView::applyOffset(const QPoint &offset)
{
    const bool moved = offset != m_offset;
    m_offset = offset;
    // Never smaller than the view, so short content still covers it. Set even for an unchanged
    // offset, because the content size or the view's size may have changed.
    m_content->setGeometry(-offset.x(), -offset.y(), std::max(m_contentSize.width(), width()),
                           std::max(m_contentSize.height(), height()));
    // Rides directly above the content's top: at an offset of -Height it lies exactly at the top
    // of the view.
    if (m_refresh)
        m_refresh->setGeometry(0, -offset.y() - RefreshControl::Height, width(),
                               RefreshControl::Height);
    contentOffsetChanged();
    // The delegate hears only of real movement, and after everything is in place.
    if (moved)
        if (auto delegate = m_delegate.lock())
            delegate->scrollViewDidScroll(this);
}

void ScrollView::stopScrollAnimation()
{
    // Moved out of the member first, so code set off by the stop finds no current animation.
    if (Ref<Animation> animation = std::move(m_scrollAnimation))
        animation->stop(false);
}

void ScrollView::setContentOffset(const QPoint &offset, bool animated)
{
    stopScrollAnimation();
    // An offset equal to the present one needs no animation, but is applied all the same. The
    // offset is taken as given, not clamped.
    if (!animated || offset == m_offset) {
        applyOffset(offset);
        return;
    }
    const QPoint from = m_offset;
    // The animation can outlast the view, so its callbacks check this pointer instead of relying
    // on the view.
    QPointer<ScrollView> guard(this);
    auto animation = std::make_shared<Animation>(
        0.3, 0, TimingCurve::easeInOut(),
        [guard, from, offset](double p) {
            if (guard)
                guard->applyOffset(from + (offset - from) * p);
        },
        [guard](bool finished) {
            // An animation cut short by another scroll or a drag is not reported as ended.
            if (guard && finished)
                if (auto delegate = guard->m_delegate.lock())
                    delegate->scrollViewDidEndScrollingAnimation(guard);
        });
    m_scrollAnimation = animation;
    detail::startAnimation(animation);
}

void ScrollView::setContentSize(const QSize &size)
{
    m_contentSize = size;
    // During a drag the offset may be stretched past the edge; clamping would snap it back under
    // the finger. settle brings it inside on release.
    applyOffset(m_dragging ? m_offset : clamped(m_offset));
}

void ScrollView::setContentInset(const QMargins &inset)
{
    // Compared with the old inset, so this has to come before the assignment. Content resting at
    // its top stays there: when the top inset grows from 0 to 64, the offset goes from 0 to -64,
    // where clamping alone would leave it at 0.
    const bool atTop = m_offset.y() == minimumOffset().y();
    m_inset = inset;
    QPoint offset = m_offset;
    if (atTop && !m_dragging)
        offset.setY(minimumOffset().y());
    applyOffset(m_dragging ? offset : clamped(offset));
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // Stops drags only; the wheel checks m_scrollEnabled itself, and setContentOffset still works.
    m_pan->setEnabled(enabled);
}

void ScrollView::scrollToTop()
{
    if (!m_scrollsToTop)
        return;
    if (auto delegate = m_delegate.lock(); delegate && !delegate->scrollViewShouldScrollToTop(this))
        return;
    setContentOffset(QPoint(m_offset.x(), minimumOffset().y()), true);
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScrollToTop(this);
}

// Moves by the least amount that shows the rectangle. With a view height of 600, no insets and an
// offset of 0, a rectangle at y 700 with height 50 gives an offset of 150. The + 1 is there
// because QRect's bottom and right are the last points inside it.
void ScrollView::scrollRectToVisible(const QRect &rect, bool animated)
{
    QPoint offset = m_offset;
    if (rect.top() < offset.y() + m_inset.top())
        offset.setY(rect.top() - m_inset.top());
    else if (rect.bottom() + 1 > offset.y() + height() - m_inset.bottom())
        offset.setY(rect.bottom() + 1 - height() + m_inset.bottom());
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    else if (rect.right() + 1 > offset.x() + width())
        offset.setX(rect.right() + 1 - width());
    setContentOffset(clamped(offset), animated);
}

void ScrollView::setRefreshControl(RefreshControl *control)
{
    // Without this test, setting the same control again would delete it just before using it.
    if (m_refresh == control)
        return;
    // The view owns its control, so the earlier one goes; null just removes it.
    delete m_refresh;
    m_refresh = control;
    if (control)
        control->attach(this);
    applyOffset(m_offset);
}

void ScrollView::resizeEvent(QResizeEvent *)
{
    // A new view size moves the largest offset, so the present one may now lie beyond it.
    applyOffset(m_dragging ? m_offset : clamped(m_offset));
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled)
        return;
    // Touchpads report pixels; a plain wheel reports angles only, and a usual notch of 120 becomes
    // 60 points. The result is clamped, so the wheel does not bounce.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    applyOffset(clamped(m_offset - delta));
    event->accept();
}

bool ScrollView::canScrollHorizontally() const
{
    return m_contentSize.width() > width() - m_inset.left() - m_inset.right();
}

bool ScrollView::canScrollVertically() const
{
    // With bouncing on, even content that fits can be pulled vertically, which the refresh control
    // relies on. Horizontally the content has to be wider than the visible part.
    return m_alwaysBounceVertical || m_bounces || m_contentSize.height() > height() - m_inset.top() - m_inset.bottom();
}

bool ScrollView::shouldBeginPan(const QPointF &translation) const
{
    // The longer axis decides, and a tie counts as vertical. A sideways drag over content that
    // only scrolls vertically is refused as a whole.
    if (std::abs(translation.x()) > std::abs(translation.y()))
        return canScrollHorizontally();
    return canScrollVertically();
}

void ScrollView::panned()
{
    const QPointF translation = m_pan->translationInView(this);
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        // A touch catches content that is still coasting.
        stopScrollAnimation();
        m_decelerating = false;
        m_dragging = true;
        dragWillBegin();
        // Read after dragWillBegin, so a change of offset made there becomes the start of the
        // drag.
        m_dragStart = m_offset;
        if (m_keyboardDismissMode != KeyboardDismissMode::None)
            keyboard::endEditing(window());
        if (auto delegate = m_delegate.lock())
            delegate->scrollViewWillBeginDragging(this);
        // The delegate may have turned scrolling off, which ended this drag already.
        if (!m_dragging || !m_pan->isActive())
            return;
        // The movement that started the drag is applied at once.
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        const bool horizontal = canScrollHorizontally();
        const bool vertical = canScrollVertically();
        // Content follows the finger, so the offset goes the opposite way. An axis that cannot
        // scroll stays at its starting offset.
        QPoint wanted = m_dragStart - QPoint(horizontal ? int(std::lround(translation.x())) : 0,
                                             vertical ? int(std::lround(translation.y())) : 0);
        // With a largest y of 400 and a wanted y of 460, the limit is 400, and the excess of 60 is
        // halved to rest at 430.
        const QPoint limit = clamped(wanted);
        if (m_bounces)
            wanted = limit + QPoint(rubberBand(wanted.x() - limit.x()), rubberBand(wanted.y() - limit.y()));
        else
            wanted = limit;
        applyOffset(wanted);
        // The control gets the distance as shown, after halving, so the finger has to travel twice
        // Height to arm it. Without bouncing the distance stays 0.
        if (m_refresh)
            m_refresh->pulled(minimumOffset().y() - wanted.y());
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        // Scrolling may have been turned off during the drag, which has then been finished
        // already.
        if (!m_dragging)
            break;
        m_dragging = false;
        // Comes before settle: starting a refresh enlarges the top inset, so settle finds the
        // lower resting place and leaves the control in view.
        if (m_refresh)
            m_refresh->released();
        // A cancelled drag has no velocity, so it goes to the limits or the nearest page but does
        // not coast.
        const QPointF velocity = m_pan->state() == GestureRecognizer::State::Ended ? m_pan->velocityInView(this) : QPointF();
        settle(velocity.y(), velocity.x());
        break;
    }
    default:
        break;
    }
}

// The page to rest on: the nearest one, or the next one in the direction of a flick.
QPoint ScrollView::pagedTarget(double velocityY, double velocityX) const
{
    // Works on one axis. A negative velocity raises the offset. With pages of 300 and an offset of
    // 330 the position is 1.1: a slow release rests on page 1 at 300, a flick of -400 on page 2 at
    // 600, and one of +400 on page 1.
    auto along = [](int offset, int size, double velocity, int low, int high) {
        // Without a page size there is nothing to divide by, so the offset is only clamped.
        if (size <= 0)
            return std::clamp(offset, low, high);
        const double position = double(offset) / size;
        int page = int(std::lround(position));
        if (velocity < -FlickVelocity)
            page = int(std::floor(position)) + 1;
        else if (velocity > FlickVelocity)
            page = int(std::ceil(position)) - 1;
        return std::clamp(page * size, low, high);
    };
    const QPoint low = minimumOffset(), high = maximumOffset();
    return QPoint(along(m_offset.x(), width(), velocityX, low.x(), high.x()),
                  along(m_offset.y(), height(), velocityY, low.y(), high.y()));
}

void ScrollView::settle(double velocityY, double velocityX)
{
    QPoint target = clamped(m_offset);
    const bool outside = target != m_offset;
    // Content already past an edge goes back to it whatever its speed.
    const bool flick = !outside && (std::abs(velocityY) > FlickVelocity || std::abs(velocityX) > FlickVelocity);
    // The coasting distance is that of an even slowdown to rest: at -1000 points per second, 1000
    // x 0.35 / 2 adds 175 points to the offset, within the limits.
    if (m_pagingEnabled)
        target = pagedTarget(velocityY, velocityX);
    else if (flick)
        target = clamped(m_offset - QPoint(int(std::lround(velocityX * DecelerationTime / 2)),
                                           int(std::lround(velocityY * DecelerationTime / 2))));
    const bool moves = target != m_offset;
    // The hook and the delegate learn whether the content will go on moving; if not, no
    // deceleration callbacks follow.
    dragDidEnd(moves);
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDragging(this, moves);
    if (!moves)
        return;
    // Stopped before m_decelerating is set, because the completion of an earlier deceleration
    // clears that flag.
    stopScrollAnimation();
    m_decelerating = true;
    // Read again here, as the callbacks above may have moved the content.
    const QPoint from = m_offset;
    QPointer<ScrollView> guard(this);
    auto animation = std::make_shared<Animation>(
        m_pagingEnabled ? PageSettleTime : outside ? BounceBackTime : DecelerationTime, 0, TimingCurve::easeOut(),
        [guard, from, target](double p) {
            if (guard)
                guard->applyOffset(from + (target - from) * p);
        },
        [guard](bool) {
            if (!guard)
                return;
            // Runs whether the animation finished or was interrupted. The pointer is checked a
            // second time because decelerationDidEnd may destroy the view.
            guard->m_decelerating = false;
            guard->decelerationDidEnd();
            if (!guard)
                return;
            if (auto delegate = guard->m_delegate.lock())
                delegate->scrollViewDidEndDecelerating(guard);
        });
    m_scrollAnimation = animation;
    detail::startAnimation(animation);
}

namespace {

std::vector<QPointer<RefreshControl>> &liveRefreshControls()
{
    static std::vector<QPointer<RefreshControl>> controls;
    return controls;
}

// F5, seen before any widget: a desktop stands in for the pull with the refresh key.
class RefreshKeyFilter : public QObject
{
public:
    static void install()
    {
        static RefreshKeyFilter *filter = nullptr;
        // One filter serves all controls. If there is no application object yet, the next control
        // made tries again.
        if (!filter && qApp) {
            filter = new RefreshKeyFilter;
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // A held key counts once, and the keypad flag is ignored while real modifiers such as
        // Shift rule the key out.
        if (key->key() != Qt::Key_F5 || key->isAutoRepeat()
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        RefreshControl *control = RefreshControl::forRefreshKey();
        // With no control to serve, the key goes on to whatever else wants it. Otherwise it is
        // consumed, even if that control is already refreshing.
        if (!control)
            return false;
        control->refreshFromUser();
        return true;
    }
};

// Whether `view` is shown and what a finger at the centre of its visible part would touch.
bool isOnTopAtItsCentre(QWidget *view)
{
    if (!view || !view->isVisible() || !view::isTakingTouches(view))
        return false;
    QWidget *top = view->window();
    QRect visible = view->rect();
    for (QWidget *ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Each ancestor's area is brought into the view's coordinates and cut away in turn. A view
        // 400 tall at the top of a parent 300 tall keeps its upper 300, and the point tested lies
        // in the middle of those.
        visible = visible.intersected(QRect(view->mapFrom(ancestor, QPoint(0, 0)), ancestor->size()));
        if (ancestor == top)
            break;
    }
    if (visible.isEmpty())
        return false;
    const QPoint centre = view->mapTo(top, visible.center());
    QWidget *hit = top->childAt(centre);
    // childAt returns the deepest child, so a hit on something inside the view counts too; another
    // widget covering that point does not.
    return hit && (hit == view || view->isAncestorOf(hit));
}

} // namespace

RefreshControl::RefreshControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kit.refresh"));
    // Lets a drag that starts over the control reach the scroll view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    RefreshKeyFilter::install();
    auto &live = liveRefreshControls();
    std::erase_if(live, [](const QPointer<RefreshControl> &c) { return !c; });
    live.push_back(this);
}

RefreshControl::~RefreshControl()
{
    std::erase_if(liveRefreshControls(), [this](const QPointer<RefreshControl> &c) { return !c || c == this; });
}

RefreshControl *RefreshControl::forRefreshKey()
{
    std::vector<RefreshControl *> shown;
    for (const QPointer<RefreshControl> &control : liveRefreshControls())
        if (control && control->m_scrollView && control->isEnabled() && isOnTopAtItsCentre(control->m_scrollView))
            shown.push_back(control);
    if (shown.empty())
        return nullptr;
    // With several lists on show, the one holding the keyboard focus wins; otherwise the control
    // created first.
    if (QWidget *focus = QApplication::focusWidget())
        for (RefreshControl *control : shown)
            if (control->m_scrollView->isAncestorOf(focus))
                return control;
    return shown.front();
}

// Returns false when there is nothing to scroll or a refresh is already running, so the action is
// not started twice.
bool RefreshControl::refreshFromUser()
{
    if (m_refreshing || !m_scrollView)
        return false;
    beginRefreshing();
    // The action may destroy this control, so members are read afterwards only if this pointer
    // still holds.
    QPointer<RefreshControl> guard(this);
    if (m_action) {
        auto action = m_action;
        action();
    }
    // Shown as a completed pull leaves it, unless the action has ended the refresh already.
    if (guard && m_refreshing && m_scrollView)
        m_scrollView->setContentOffset(QPoint(m_scrollView->contentOffset().x(), m_scrollView->minimumOffset().y()), true);
    return true;
}

void RefreshControl::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void RefreshControl::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void RefreshControl::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void RefreshControl::attach(ScrollView *scrollView)
{
    m_scrollView = scrollView;
    setParent(scrollView);
    // setParent hides a widget, so it has to be shown again; it is then put below its siblings,
    // the content among them.
    show();
    lower();
}

void RefreshControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void RefreshControl::pulled(int distance)
{
    m_pull = std::max(0, distance);
    // Follows the pull in both directions: going back above Height before letting go disarms it.
    // During a refresh it is left alone.
    if (!m_refreshing)
        m_armed = m_pull >= Height;
    update();
}

void RefreshControl::released()
{
    // Worked out before the pull state is cleared, and cleared before the action runs, so the
    // action finds the control at rest.
    const bool start = m_armed && !m_refreshing;
    m_armed = false;
    m_pull = 0;
    if (!start)
        return;
    beginRefreshing();
    if (m_action) {
        // The action may end the refresh, or take the table away, at once.
        auto action = m_action;
        action();
    }
}

void RefreshControl::beginRefreshing()
{
    if (m_refreshing || !m_scrollView)
        return;
    m_refreshing = true;
    QMargins inset = m_scrollView->contentInset();
    inset.setTop(inset.top() + Height);
    // Written directly, since setContentInset would also move the content at once. The move is
    // left to settle after a pull and to refreshFromUser after the key. Height is now part of the
    // inset, and endRefreshing takes the same amount off again.
    m_scrollView->m_inset = inset;
    update();
}

void RefreshControl::endRefreshing()
{
    if (!m_refreshing || !m_scrollView)
        return;
    m_refreshing = false;
    QMargins inset = m_scrollView->contentInset();
    inset.setTop(inset.top() - Height);
    m_scrollView->m_inset = inset;
    // Anywhere above the content's top (shown below the control, or on its way there), the
    // content goes back up.
    const bool aboveTop = m_scrollView->contentOffset().y() < m_scrollView->minimumOffset().y();
    // Compared with the reduced inset, so the offset that was right during the refresh now counts
    // as above the top. During a drag the content stays with the finger, and settle returns it on
    // release.
    if (aboveTop && !m_scrollView->isDragging())
        m_scrollView->setContentOffset(QPoint(m_scrollView->contentOffset().x(), -inset.top()), true);
    update();
}

void RefreshControl::paintEvent(QPaintEvent *)
{
    if (!m_refreshing && m_pull <= 0)
        return;
    // Spokes that fill in as the pull grows, all of them while refreshing.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool titled = m_refreshing && !m_title.isEmpty();
    // With a title the spokes move up: they reach 12 points from a centre at 20, which ends them
    // just above the text at 34.
    const QPointF centre(width() / 2.0, titled ? 20.0 : height() / 2.0);
    if (titled) {
        painter.setFont(m_titleFont);
        painter.setPen(m_titleColor);
        painter.drawText(QRect(0, 34, width(), height() - 34), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_title);
    }
    const int spokes = 12;
    // Multiplied before dividing, because whole-number division first would give 0 until the full
    // pull. Half of Height shows 6 spokes.
    const int shown = m_refreshing ? spokes : std::min(spokes, m_pull * spokes / Height);
    for (int i = 0; i < shown; ++i) {
        // Starts at the top and goes clockwise in steps of 30 degrees, as y grows downwards.
        const double angle = -M_PI / 2 + i * 2 * M_PI / spokes;
        QColor color = m_tint;
        // Opacity climbs from about 0.36 at the first spoke to 1 at the twelfth.
        color.setAlphaF(float(0.3 + 0.7 * (i + 1) / spokes));
        painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * 6,
                         centre + QPointF(std::cos(angle), std::sin(angle)) * 12);
    }
}

} // namespace kit
