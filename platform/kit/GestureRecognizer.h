#pragma once

#include "platform/kit/Ref.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMouseEvent;

namespace kit {

class GestureRecognizer;

class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer * /*recognizer*/) { return true; }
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
    void setDelegate(GestureRecognizerDelegate *delegate) { m_delegate = delegate; }
    GestureRecognizerDelegate *delegate() const { return m_delegate; }
    // Where the pointer is, in `view`'s coordinates (the recognizer's view when null).
    QPointF locationInView(const QWidget *view = nullptr) const;

    // The kit's: pointer events for the attached view; true eats the event.
    virtual bool press(const QPointF &global, qint64 milliseconds);
    virtual bool move(const QPointF &global, qint64 milliseconds);
    virtual bool release(const QPointF &global, qint64 milliseconds);
    void attach(QWidget *view) { m_view = view; }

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
    GestureRecognizerDelegate *m_delegate = nullptr;
};

class TapGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;
    bool press(const QPointF &global, qint64 milliseconds) override;
    bool move(const QPointF &global, qint64 milliseconds) override;
    bool release(const QPointF &global, qint64 milliseconds) override;

private:
    QPointF m_start;
    bool m_tracking = false;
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

protected:
    virtual bool acceptsStart(const QPointF &global) const;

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

// Attaches `recognizer` to `view`; the view keeps it as long as both live.
void addGestureRecognizer(QWidget *view, const Ref<GestureRecognizer> &recognizer);
void removeGestureRecognizer(QWidget *view, GestureRecognizer *recognizer);
std::vector<Ref<GestureRecognizer>> gestureRecognizers(const QWidget *view);

} // namespace kit
