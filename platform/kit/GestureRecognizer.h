#pragma once

#include "platform/kit/Ref.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>

class QMouseEvent;

namespace kit {

class GestureRecognizer;

class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer * /*recognizer*/) { return true; }
    // Once one recognizer of a touch has begun, the others of that touch fail unless a delegate
    // of either lets them run together.
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer * /*recognizer*/, GestureRecognizer * /*other*/)
    {
        return false;
    }
};

// Recognises a gesture from the pointer events of a view and its subviews, seen before the
// subviews get them, and reports it to its action.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer>
{
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer &)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    void setAction(Action action) { m_action = std::move(action); }
    State state() const { return m_state; }
    QWidget *view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    // Disabling a running gesture cancels it.
    void setEnabled(bool enabled);
    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<GestureRecognizerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(GestureRecognizerDelegate *delegate) { m_delegate.set(delegate); }
    GestureRecognizerDelegate *delegate() const { return m_delegate.get(); }
    // Where the pointer is, in `view`'s coordinates (the recognizer's view when null).
    QPointF locationInView(const QWidget *view = nullptr) const;

    // The kit's: pointer events for the attached view; true eats the event.
    virtual bool press(const QPointF &global, qint64 milliseconds);
    virtual bool move(const QPointF &global, qint64 milliseconds);
    virtual bool release(const QPointF &global, qint64 milliseconds);
    void attach(QWidget *view) { m_view = view; }
    // The kit's: whether this one's delegate lets it run together with `other`.
    bool delegateAllowsSimultaneousRecognition(GestureRecognizer *other);
    // The kit's: another recognizer of this touch has begun; this one stops tracking it.
    virtual void excludeFromTouch();
    bool isActive() const { return m_state == State::Began || m_state == State::Changed; }

protected:
    void setState(State state);
    bool shouldBegin();
    void reset();

    QPointF m_global;

private:
    Action m_action;
    State m_state = State::Possible;
    QPointer<QWidget> m_view;
    bool m_enabled = true;
    DelegateRef<GestureRecognizerDelegate> m_delegate;
};

class TapGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return m_tapsRequired; }
    // Taps follow each other within a third of a second, close to the first.
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps < 1 ? 1 : taps; }
    bool press(const QPointF &global, qint64 milliseconds) override;
    bool move(const QPointF &global, qint64 milliseconds) override;
    bool release(const QPointF &global, qint64 milliseconds) override;
    void excludeFromTouch() override;

private:
    QPointF m_start;
    bool m_tracking = false;
    int m_tapsRequired = 1;
    int m_taps = 0;
    qint64 m_lastRelease = 0;
};

// A press held still for a while; Began once it has been held, Changed as it moves, Ended at
// release. The wait runs on the kit clock.
class LongPressGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration() const { return m_minimumDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumDuration = seconds; }
    bool press(const QPointF &global, qint64 milliseconds) override;
    bool move(const QPointF &global, qint64 milliseconds) override;
    bool release(const QPointF &global, qint64 milliseconds) override;
    void excludeFromTouch() override;

private:
    void stopWaiting();
    double m_minimumDuration = 0.5;
    double m_held = 0;
    int m_waiting = 0;
    QPointF m_start;
};

class PanGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;
    // Since the gesture began, in `view`'s coordinates (the recognizer's view when null).
    QPointF translationInView(const QWidget *view = nullptr) const;
    void setTranslation(const QPointF &translation);
    // Points per second.
    QPointF velocityInView(const QWidget *view = nullptr) const;

    bool press(const QPointF &global, qint64 milliseconds) override;
    bool move(const QPointF &global, qint64 milliseconds) override;
    bool release(const QPointF &global, qint64 milliseconds) override;
    void excludeFromTouch() override { m_tracking = false; }

protected:
    virtual bool acceptsStart(const QPointF &global) const;
    // Asked once the pointer has moved far enough to begin: whether a pan that far (screen
    // points since the press) is this recognizer's at all. Refused, it leaves the touch alone.
    virtual bool acceptsMotion(const QPointF & /*translation*/) const { return true; }

private:
    QPointF m_start;
    QPointF m_previous;
    qint64 m_previousTime = 0;
    QPointF m_velocity;
    bool m_tracking = false;
};

enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8 };

// A pan that starts only at an edge of its view.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer
{
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    unsigned edges() const { return m_edges; }
    void setEdges(unsigned edges) { m_edges = edges; }

protected:
    bool acceptsStart(const QPointF &global) const override;

private:
    unsigned m_edges = RectEdgeNone;
};

enum SwipeDirection : unsigned { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };

// A quick stroke in one of its directions: Ended once, at release.
class SwipeGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }
    // The longest a swipe may take, in milliseconds (half a second); 0: any time, for a drag
    // with a mouse at a person's pace.
    qint64 maximumDuration() const { return m_maximumDuration; }
    void setMaximumDuration(qint64 milliseconds) { m_maximumDuration = std::max<qint64>(0, milliseconds); }
    bool press(const QPointF &global, qint64 milliseconds) override;
    bool move(const QPointF &global, qint64 milliseconds) override;
    bool release(const QPointF &global, qint64 milliseconds) override;
    void excludeFromTouch() override { m_tracking = false; }

private:
    unsigned m_direction = SwipeRight;
    qint64 m_maximumDuration = 500;
    QPointF m_start;
    qint64 m_startTime = 0;
    bool m_tracking = false;
};

// Attaches `recognizer` to `view`; the view keeps it as long as both live.
void addGestureRecognizer(QWidget *view, const Ref<GestureRecognizer> &recognizer);
void removeGestureRecognizer(QWidget *view, GestureRecognizer *recognizer);
std::vector<Ref<GestureRecognizer>> gestureRecognizers(const QWidget *view);

} // namespace kit
