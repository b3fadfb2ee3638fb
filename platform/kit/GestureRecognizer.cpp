#include "platform/kit/GestureRecognizer.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

#include <cmath>

namespace kit {

namespace {

constexpr double TapSlop = 10.0;
constexpr double PanThreshold = 10.0;
constexpr double EdgeWidth = 20.0;

// Holds a view's recognizers; a child object, so it goes with the view.
class RecognizerHolder : public QObject
{
public:
    explicit RecognizerHolder(QWidget *view) : QObject(view) { setObjectName(QStringLiteral("kit.gestures")); }
    std::vector<Ref<GestureRecognizer>> recognizers;
};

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
        // An event a child ignored comes again for each parent: route it once.
        if (type == m_lastType && mouse->timestamp() == m_lastTimestamp && mouse->globalPosition() == m_lastGlobal)
            return false;
        m_lastGlobal = mouse->globalPosition();
        m_lastType = type;
        m_lastTimestamp = mouse->timestamp();
        const QPointF global = mouse->globalPosition();
        const qint64 time = qint64(mouse->timestamp());
        if (type == QEvent::MouseButtonPress) {
            m_active.clear();
            for (QWidget *w = widget; w; w = w->parentWidget()) {
                if (RecognizerHolder *holder = holderOf(w, false))
                    for (const auto &recognizer : holder->recognizers)
                        m_active.push_back(recognizer);
                if (w->isWindow())
                    break;
            }
        }
        bool eat = false;
        const auto active = m_active;
        for (const auto &weak : active) {
            Ref<GestureRecognizer> recognizer = weak.lock();
            if (!recognizer || !recognizer->isEnabled())
                continue;
            if (type == QEvent::MouseButtonPress)
                eat |= recognizer->press(global, time);
            else if (type == QEvent::MouseMove)
                eat |= recognizer->move(global, time);
            else
                eat |= recognizer->release(global, time);
        }
        if (type == QEvent::MouseButtonRelease)
            m_active.clear();
        return eat;
    }

private:
    std::vector<WeakRef<GestureRecognizer>> m_active;
    QPointF m_lastGlobal;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
};

} // namespace

GestureRecognizer::GestureRecognizer(Action action) : m_action(std::move(action))
{
    GestureRouter::install();
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed)) {
        setState(State::Cancelled);
        reset();
    }
}

QPointF GestureRecognizer::locationInView(const QWidget *view) const
{
    const QWidget *reference = view ? view : m_view.data();
    return reference ? QPointF(reference->mapFromGlobal(m_global.toPoint())) : m_global;
}

bool GestureRecognizer::press(const QPointF &global, qint64)
{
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

void GestureRecognizer::setState(State state)
{
    m_state = state;
    auto self = shared_from_this();
    if (m_action && state != State::Possible && state != State::Failed)
        m_action(*this);
}

bool GestureRecognizer::shouldBegin()
{
    return !m_delegate || m_delegate->gestureRecognizerShouldBegin(this);
}

void GestureRecognizer::reset()
{
    m_state = State::Possible;
}

bool TapGestureRecognizer::press(const QPointF &global, qint64)
{
    m_global = m_start = global;
    m_tracking = true;
    return false;
}

bool TapGestureRecognizer::move(const QPointF &global, qint64)
{
    m_global = global;
    if (m_tracking && QLineF(m_start, global).length() > TapSlop)
        m_tracking = false;
    return false;
}

bool TapGestureRecognizer::release(const QPointF &global, qint64)
{
    m_global = global;
    if (!m_tracking)
        return false;
    m_tracking = false;
    if (QLineF(m_start, global).length() > TapSlop || !shouldBegin())
        return false;
    setState(State::Ended);
    reset();
    return false;
}

QPointF PanGestureRecognizer::translationInView(const QWidget *) const
{
    return m_global - m_start;
}

void PanGestureRecognizer::setTranslation(const QPointF &translation)
{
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
    m_tracking = acceptsStart(global);
    return false;
}

bool PanGestureRecognizer::move(const QPointF &global, qint64 milliseconds)
{
    if (!m_tracking)
        return false;
    m_global = global;
    const qint64 elapsed = milliseconds - m_previousTime;
    if (elapsed > 0)
        m_velocity = (global - m_previous) * (1000.0 / double(elapsed));
    m_previous = global;
    m_previousTime = milliseconds;
    if (state() == State::Possible) {
        if (QLineF(m_start, global).length() < PanThreshold)
            return false;
        if (!shouldBegin()) {
            m_tracking = false;
            return false;
        }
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
    const qint64 elapsed = milliseconds - m_previousTime;
    if (elapsed > 0 && elapsed < 100)
        m_velocity = (global - m_previous) * (1000.0 / double(elapsed));
    else if (elapsed >= 100)
        m_velocity = QPointF();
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
    const QWidget *reference = view();
    if (!reference)
        return false;
    const QPointF local = reference->mapFromGlobal(global.toPoint());
    const double width = reference->width();
    const double height = reference->height();
    return ((edges() & RectEdgeLeft) && local.x() <= EdgeWidth) || ((edges() & RectEdgeRight) && local.x() >= width - EdgeWidth)
           || ((edges() & RectEdgeTop) && local.y() <= EdgeWidth) || ((edges() & RectEdgeBottom) && local.y() >= height - EdgeWidth);
}

void addGestureRecognizer(QWidget *view, const Ref<GestureRecognizer> &recognizer)
{
    if (!view || !recognizer)
        return;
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
    return holder ? holder->recognizers : std::vector<Ref<GestureRecognizer>>();
}

} // namespace kit
