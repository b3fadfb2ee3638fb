/*
 * Turns left-button mouse events into taps, long presses, swipes and pans. One filter on the
 * application gathers, at a press, the recognizers of the widget under the pointer and of its
 * parents up to the window, then feeds them the moves and the release of that touch. Each
 * recognizer keeps its own state and reports a change through setState, which runs its action; a
 * handler that returns true keeps the event from the widget. Once one has begun, the rest of the
 * touch is taken from the others unless a delegate lets them run together. A view's holder owns
 * its recognizers, while the filter refers to them weakly, so they may go in the middle of a
 * touch.
 */
#include "platform/kit/GestureRecognizer.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Animation_p.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

namespace kit {

namespace {

// The tests differ at the limit: travel of exactly 10 is still a tap (more than TapSlop fails) but
// already enough for a pan (less than PanThreshold waits).
constexpr double TapSlop = 10.0;
constexpr double PanThreshold = 10.0;
constexpr double EdgeWidth = 20.0;
// Milliseconds after the last move within which a release keeps the pan's speed.
constexpr qint64 ReleaseVelocityWindow = 100;

// Holds a view's recognizers; a child object, so it goes with the view.
class RecognizerHolder : public QObject
{
public:
    explicit RecognizerHolder(QWidget *view) : QObject(view) { setObjectName(QStringLiteral("kit.gestures")); }
    std::vector<Ref<GestureRecognizer>> recognizers;
};

// Looks through the direct children only, by dynamic_cast, since the holder has no Q_OBJECT for
// qobject_cast to go by. A null view gives null even when `create` is set.
RecognizerHolder *holderOf(const QWidget *view, bool create)
{
    if (!view)
        return nullptr;
    for (QObject *child : view->children())
        if (auto *holder = dynamic_cast<RecognizerHolder *>(child))
            return holder;
    return create ? new RecognizerHolder(const_cast<QWidget *>(view)) : nullptr;
}

// Sees every pointer event first and hands it to the recognizers of the receiver and its
// parents, as touches reach recognizers before views.
class GestureRouter : public QObject
{
public:
    static void install()
    {
        static GestureRouter *router = nullptr;
        // Without an application there is nothing to filter yet; the pointer stays null, so a
        // later call tries again.
        if (!router && qApp) {
            router = new GestureRouter;
            qApp->installEventFilter(router);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button is a finger: a right-click asks for a context menu, and read as a
        // tap as well it would close at its release what the menu opened at its press.
        if (type == QEvent::MouseMove ? (mouse->buttons() != Qt::NoButton && !(mouse->buttons() & Qt::LeftButton))
                                      : mouse->button() != Qt::LeftButton)
            return false;
        // An event a child ignored comes again for each parent: route it once.
        if (type == m_lastType && mouse->timestamp() == m_lastTimestamp && mouse->globalPosition() == m_lastGlobal)
            return false;
        // Type, time and place together identify an event, so a release at the very spot and time
        // of its press still gets through.
        m_lastGlobal = mouse->globalPosition();
        m_lastType = type;
        m_lastTimestamp = mouse->timestamp();
        const QPointF global = mouse->globalPosition();
        const qint64 time = qint64(mouse->timestamp());
        // A refused press takes its whole touch with it: the flag stays up until the release, so
        // no widget sees a move or release without its press.
        if (type == QEvent::MouseButtonPress && !view::isTakingTouches(widget)) {
            m_swallowing = true;
            m_active.clear();
            return true;
        }
        if (m_swallowing) {
            if (type == QEvent::MouseButtonRelease)
                m_swallowing = false;
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            // Qt gives focus only for presses from the window system; a tap the kit delivers
            // focuses a field as a finger would.
            if (!event->spontaneous() && (widget->focusPolicy() & Qt::ClickFocus) && widget->isEnabled())
                widget->setFocus(Qt::MouseFocusReason);
            // Drops whatever is left of a touch whose release did not come through here.
            m_active.clear();
            // Observers first, so what they change (a recognizer turned off) holds for this press.
            QPointer<QWidget> hit = widget;
            for (QWidget *w = widget; w && hit; w = w->parentWidget()) {
                if (auto *observer = dynamic_cast<TouchObserver *>(w))
                    observer->touchWillBegin(widget);
                if (w->isWindow())
                    break;
            }
            // An observer destroyed the receiver, so nothing is left to deliver the press to. It
            // is eaten, and no recognizer joins this touch.
            if (!hit)
                return true;
            // The innermost view comes first, and within a view the order of adding. This order
            // decides ties: of two that could begin on the same move, the earlier one does and can
            // shut out the later.
            for (QWidget *w = widget; w; w = w->parentWidget()) {
                if (RecognizerHolder *holder = holderOf(w, false))
                    for (const auto &recognizer : holder->recognizers)
                        m_active.push_back(recognizer);
                if (w->isWindow())
                    break;
            }
        }
        bool eat = false;
        // Iterates over a copy, because excludeOthers erases from m_active inside the loop. The
        // copy gives the order; m_active tells who is still in.
        const auto active = m_active;
        for (const auto &weak : active) {
            // The strong reference keeps the recognizer alive through its handler, whose action
            // may take it off its view.
            Ref<GestureRecognizer> recognizer = weak.lock();
            if (!recognizer || !recognizer->isEnabled())
                continue;
            // One that began before it in this event may have taken the touch from it.
            if (std::none_of(m_active.begin(), m_active.end(),
                             [&recognizer](const WeakRef<GestureRecognizer> &w) { return w.lock() == recognizer; }))
                continue;
            if (type == QEvent::MouseButtonPress)
                eat |= recognizer->press(global, time);
            else if (type == QEvent::MouseMove)
                eat |= recognizer->move(global, time);
            else
                eat |= recognizer->release(global, time);
            // Done after each recognizer rather than after the loop, so those further down are
            // shut out before they see the event that began this one.
            excludeOthers();
        }
        if (type == QEvent::MouseButtonRelease)
            m_active.clear();
        return eat;
    }

private:
    // The first recognizer to begin takes the touch from those that may not run beside it.
    void excludeOthers()
    {
        // A long press begins on a clock tick, between events, so it is found here at the next
        // pointer event, once the first enabled recognizer in the list has handled it.
        Ref<GestureRecognizer> winner;
        for (const auto &weak : m_active)
            if (Ref<GestureRecognizer> r = weak.lock(); r && (r->isActive() || r->state() == GestureRecognizer::State::Ended)) {
                winner = r;
                break;
            }
        if (!winner)
            return;
        std::erase_if(m_active, [&winner](const WeakRef<GestureRecognizer> &weak) {
            Ref<GestureRecognizer> other = weak.lock();
            if (!other)
                return true;
            // One already running is left to run, even without a delegate's leave.
            if (other == winner || other->isActive())
                return false;
            // Leave from either side is enough; the two delegates need not agree.
            if (winner->delegateAllowsSimultaneousRecognition(other.get())
                || other->delegateAllowsSimultaneousRecognition(winner.get()))
                return false;
            // Leaving the list stops pointer events but not a long press's clock callback, which
            // could still begin the gesture. This call ends that too.
            other->excludeFromTouch();
            return true;
        });
    }

    bool m_swallowing = false;
    std::vector<WeakRef<GestureRecognizer>> m_active;
    QPointF m_lastGlobal;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
};

} // namespace

void detail::installTouchRouter()
{
    GestureRouter::install();
    installTouchTargetFilter();
}

GestureRecognizer::GestureRecognizer(Action action) : m_action(std::move(action))
{
    GestureRouter::install();
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed)) {
        // The rest of this touch is not this recognizer's, even if it is enabled again at once.
        excludeFromTouch();
        // The action must still read Cancelled, so the return to Possible comes after it.
        setState(State::Cancelled);
        reset();
    }
}

QPointF GestureRecognizer::locationInView(const QWidget *view) const
{
    const QWidget *reference = view ? view : m_view.data();
    // The position is rounded to whole points before mapping. With no view given and none
    // attached, the unrounded global position is returned.
    return reference ? QPointF(reference->mapFromGlobal(m_global.toPoint())) : m_global;
}

bool GestureRecognizer::press(const QPointF &global, qint64)
{
    // The base handlers just note the position and eat nothing; an override has to set m_global
    // itself for locationInView to stay right.
    m_global = global;
    return false;
}

bool GestureRecognizer::move(const QPointF &global, qint64)
{
    m_global = global;
    return false;
}

bool GestureRecognizer::release(const QPointF &global, qint64)
{
    m_global = global;
    return false;
}

void GestureRecognizer::excludeFromTouch()
{
}

void GestureRecognizer::setState(State state)
{
    // Set before the action runs, which reads it through state().
    m_state = state;
    // Keeps this object alive while the action runs, as the action may drop the last other
    // reference. It requires the recognizer to be owned by a shared pointer, even when there is no
    // action.
    auto self = shared_from_this();
    if (m_action && state != State::Possible && state != State::Failed) {
        const detail::ScreensHeldForCall screens(m_view);
        m_action(*this);
    }
}

bool GestureRecognizer::delegateAllowsSimultaneousRecognition(GestureRecognizer *other)
{
    const auto delegate = m_delegate.lock();
    // The two questions default in opposite ways: without a delegate a recognizer may begin, but
    // may not run beside another.
    return delegate && delegate->shouldRecognizeSimultaneously(this, other);
}

bool GestureRecognizer::shouldBegin()
{
    const auto delegate = m_delegate.lock();
    return !delegate || delegate->gestureRecognizerShouldBegin(this);
}

void GestureRecognizer::reset()
{
    m_state = State::Possible;
}

bool TapGestureRecognizer::press(const QPointF &global, qint64 milliseconds)
{
    constexpr qint64 TapInterval = 350;
    // The interval runs from the last release to this press: after a release at 1000 ms, a press
    // at 1300 continues the count and one at 1400 starts anew. m_start stays at the first press of
    // the sequence, so drift from tap to tap does not add up.
    if (m_taps > 0 && (milliseconds - m_lastRelease > TapInterval || QLineF(m_start, global).length() > TapSlop * 3))
        m_taps = 0;
    m_global = global;
    if (m_taps == 0)
        m_start = global;
    m_tracking = true;
    return false;
}

void TapGestureRecognizer::excludeFromTouch()
{
    m_tracking = false;
    // A touch that another recognizer took must not count towards a double tap.
    m_taps = 0;
}

bool TapGestureRecognizer::move(const QPointF &global, qint64)
{
    m_global = global;
    // Once the pointer has strayed the touch is lost as a tap, even if it comes back to its start.
    if (m_tracking && QLineF(m_start, global).length() > TapSlop)
        m_tracking = false;
    return false;
}

bool TapGestureRecognizer::release(const QPointF &global, qint64 milliseconds)
{
    m_global = global;
    if (!m_tracking)
        return false;
    m_tracking = false;
    // Checked again, since the release may be at a place no move reported.
    if (QLineF(m_start, global).length() > TapSlop) {
        m_taps = 0;
        return false;
    }
    m_lastRelease = milliseconds;
    // With two taps required, the first release makes the count 1 and returns; the second makes it
    // 2 and goes on. No path returns true, so the widget below gets its own press and release as
    // well.
    if (++m_taps < m_tapsRequired)
        return false;
    // Cleared before the delegate is asked, so after a refusal the next tap starts a new count.
    m_taps = 0;
    if (!shouldBegin())
        return false;
    setState(State::Ended);
    reset();
    return false;
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    // The clock's callback captures `this`, so it must not outlast the object.
    stopWaiting();
}

void LongPressGestureRecognizer::stopWaiting()
{
    if (m_waiting)
        AnimationClock::shared().removeFrameCallback(m_waiting);
    // Zero means no callback is registered, which makes repeated calls harmless and lets move see
    // whether the wait is still on.
    m_waiting = 0;
}

bool LongPressGestureRecognizer::press(const QPointF &global, qint64)
{
    m_global = m_start = global;
    m_held = 0;
    stopWaiting();
    WeakRef<GestureRecognizer> weak = weak_from_this();
    m_waiting = AnimationClock::shared().addFrameCallback([this, weak](double seconds) {
        // Locking tells whether the recognizer still exists before any member is touched, and
        // keeps it alive through the action below.
        const Ref<GestureRecognizer> self = weak.lock();
        if (!self)
            return;
        m_held += seconds;
        // The held time is a sum of frame steps, so the gesture begins on the first frame that
        // reaches the duration. The small allowance absorbs rounding: thirty steps of 1/60 s may
        // add up to a hair under 0.5.
        if (m_held + 1e-9 < m_minimumDuration)
            return;
        // Stopped before the delegate is asked, so a refusal is final for this press instead of
        // being asked again each frame.
        stopWaiting();
        if (shouldBegin())
            setState(State::Began);
    });
    return false;
}

bool LongPressGestureRecognizer::move(const QPointF &global, qint64)
{
    m_global = global;
    // Once begun, distance no longer matters: each move is reported and eaten.
    if (isActive()) {
        setState(State::Changed);
        return true;
    }
    if (m_waiting && QLineF(m_start, global).length() > TapSlop)
        stopWaiting();
    return false;
}

bool LongPressGestureRecognizer::release(const QPointF &global, qint64)
{
    m_global = global;
    // A release before the time is up ends the wait, and the press passes as an ordinary one.
    stopWaiting();
    if (!isActive())
        return false;
    setState(State::Ended);
    reset();
    return true;
}

void LongPressGestureRecognizer::excludeFromTouch()
{
    stopWaiting();
}

bool SwipeGestureRecognizer::press(const QPointF &global, qint64 milliseconds)
{
    m_global = m_start = global;
    m_startTime = milliseconds;
    m_tracking = true;
    return false;
}

bool SwipeGestureRecognizer::move(const QPointF &global, qint64)
{
    // Nothing is judged on the way: a swipe is decided at release, from the straight line between
    // press and release.
    m_global = global;
    return false;
}

bool SwipeGestureRecognizer::release(const QPointF &global, qint64 milliseconds)
{
    constexpr double SwipeDistance = 50.0;
    m_global = global;
    if (!m_tracking)
        return false;
    m_tracking = false;
    const QPointF d = global - m_start;
    if (m_maximumDuration > 0 && milliseconds - m_startTime > m_maximumDuration)
        return false;
    unsigned seen = 0;
    // One axis must reach the distance and be more than twice the other. (60, 20) is a swipe to
    // the right, as 60 > 40; (60, 40) is none, as 60 is not above 80 and 40 falls short of 50.
    if (std::abs(d.x()) >= SwipeDistance && std::abs(d.x()) > 2 * std::abs(d.y()))
        seen = d.x() > 0 ? SwipeRight : SwipeLeft;
    else if (std::abs(d.y()) >= SwipeDistance && std::abs(d.y()) > 2 * std::abs(d.x()))
        seen = d.y() > 0 ? SwipeDown : SwipeUp;
    // m_direction is a set of bits, so several directions can be accepted at once. A stroke that
    // fits none leaves `seen` at 0 and fails here.
    if (!(seen & m_direction) || !shouldBegin())
        return false;
    setState(State::Ended);
    reset();
    return true;
}

QPointF PanGestureRecognizer::translationInView(const QWidget *) const
{
    // A difference of global positions is the same in any view that is merely offset from the
    // screen, so the argument is not needed.
    return m_global - m_start;
}

void PanGestureRecognizer::setTranslation(const QPointF &translation)
{
    // Moves the origin instead of storing an offset. With the pointer at 150, setting 0 puts the
    // origin at 150, and a move to 160 then reads 10, so an action can take the motion in steps.
    m_start = m_global - translation;
}

QPointF PanGestureRecognizer::velocityInView(const QWidget *) const
{
    return m_velocity;
}

bool PanGestureRecognizer::acceptsStart(const QPointF &) const
{
    return true;
}

bool PanGestureRecognizer::press(const QPointF &global, qint64 milliseconds)
{
    m_global = m_start = m_previous = global;
    m_previousTime = milliseconds;
    m_velocity = QPointF();
    // Decided once per touch: after a refusal, move and release return at once.
    m_tracking = acceptsStart(global);
    return false;
}

bool PanGestureRecognizer::move(const QPointF &global, qint64 milliseconds)
{
    if (!m_tracking)
        return false;
    m_global = global;
    const qint64 elapsed = milliseconds - m_previousTime;
    // Two moves with the same timestamp would divide by zero; the earlier speed stands instead. 8
    // points in 16 ms give 500 points per second.
    if (elapsed > 0)
        m_velocity = (global - m_previous) * (1000.0 / double(elapsed));
    m_previous = global;
    m_previousTime = milliseconds;
    if (state() == State::Possible) {
        if (QLineF(m_start, global).length() < PanThreshold)
            return false;
        if (!acceptsMotion(global - m_start) || !shouldBegin()) {
            // Gives up the rest of the touch, so neither question is put again on the next move.
            m_tracking = false;
            return false;
        }
        // The origin stays at the press, so the first translation reported already includes the
        // threshold distance.
        setState(State::Began);
        return true;
    }
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return true;
    }
    return false;
}

bool PanGestureRecognizer::release(const QPointF &global, qint64 milliseconds)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    m_global = global;
    // A mouse is usually let go where it last moved: such a release adds no motion, and the
    // speed of the moves before it stands, unless the pointer rested there for a while.
    const qint64 elapsed = milliseconds - m_previousTime;
    // After a last move at 1000 ms, a release at 1040 on the same spot keeps the speed, and one at
    // 1100 clears it wherever it lands. This comes before Ended is reported, so the action reads
    // the final speed.
    if (elapsed >= ReleaseVelocityWindow)
        m_velocity = QPointF();
    else if (elapsed > 0 && global != m_previous)
        m_velocity = (global - m_previous) * (1000.0 / double(elapsed));
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
        reset();
        return true;
    }
    reset();
    return false;
}

bool ScreenEdgePanGestureRecognizer::acceptsStart(const QPointF &global) const
{
    // Null when unattached or when the view has been destroyed; there is no edge to measure from
    // then.
    const QWidget *reference = view();
    if (!reference)
        return false;
    const QPointF local = reference->mapFromGlobal(global.toPoint());
    const double width = reference->width();
    const double height = reference->height();
    // One matching edge is enough. In a view 300 wide the right edge takes a start from x = 280
    // on. With no edge set, which is the default, nothing starts.
    return ((edges() & RectEdgeLeft) && local.x() <= EdgeWidth) || ((edges() & RectEdgeRight) && local.x() >= width - EdgeWidth)
           || ((edges() & RectEdgeTop) && local.y() <= EdgeWidth) || ((edges() & RectEdgeBottom) && local.y() >= height - EdgeWidth);
}

void addGestureRecognizer(QWidget *view, const Ref<GestureRecognizer> &recognizer)
{
    if (!view || !recognizer)
        return;
    // A recognizer sits in one view at a time. Adding it again to the same view moves it to the
    // end rather than listing it twice. This must precede attach, as removal clears the view.
    if (QWidget *old = recognizer->view())
        removeGestureRecognizer(old, recognizer.get());
    holderOf(view, true)->recognizers.push_back(recognizer);
    recognizer->attach(view);
}

void removeGestureRecognizer(QWidget *view, GestureRecognizer *recognizer)
{
    RecognizerHolder *holder = holderOf(view, false);
    if (!holder)
        return;
    std::erase_if(holder->recognizers, [recognizer](const Ref<GestureRecognizer> &r) { return r.get() == recognizer; });
    if (recognizer && recognizer->view() == view)
        recognizer->attach(nullptr);
}

std::vector<Ref<GestureRecognizer>> gestureRecognizers(const QWidget *view)
{
    RecognizerHolder *holder = holderOf(view, false);
    // Returns a copy, so a caller may add or remove recognizers while going through it; the copy
    // also keeps them alive meanwhile.
    return holder ? holder->recognizers : std::vector<Ref<GestureRecognizer>>();
}

} // namespace kit
