/*
 * Plays a finger by sending mouse events straight to the widgets of the main screen, stamped from
 * a clock of its own instead of real time. A press picks the target widget, the moves and the
 * release go to that same widget, and each step first advances the clock.
 */
#include "UiTestSupport.h"

#include "platform/kit/Screen.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>

namespace uitest {

quint64 &Finger::clock()
{
    // Shared by all fingers and only ever advanced, so a later stroke never carries an earlier
    // time.
    static quint64 time = 50'000'000;
    return time;
}

void Finger::send(int type, const QPoint &screenPoint, bool pressed)
{
    QWidget *screen = kit::Screen::main().widget();
    // The target stays fixed until the release, even when the finger leaves it, as with Qt's own
    // mouse grab.
    if (type == QEvent::MouseButtonPress || !m_target) {
        m_target = screen->childAt(screenPoint);
        if (!m_target)
            m_target = screen;
    }
    const QPointF local = m_target->mapFrom(screen, screenPoint);
    const QPointF global = screen->mapToGlobal(screenPoint);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(QEvent::Type(type), local, local, global, button, pressed ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    event.setTimestamp(clock());
    QApplication::sendEvent(m_target, &event);
    m_position = screenPoint;
    if (type == QEvent::MouseButtonRelease)
        m_target = nullptr;
}

void Finger::press(const QPoint &screenPoint)
{
    clock() += 100;
    send(QEvent::MouseButtonPress, screenPoint, true);
}

void Finger::moveTo(const QPoint &screenPoint, int steps, int milliseconds)
{
    const QPoint from = m_position;
    for (int i = 1; i <= steps; ++i) {
        clock() += quint64(milliseconds);
        // Multiplying before dividing makes the last step land exactly on `screenPoint`.
        send(QEvent::MouseMove, from + (screenPoint - from) * i / steps, true);
    }
}

void Finger::releaseAt(const QPoint &screenPoint, int milliseconds)
{
    clock() += quint64(milliseconds);
    send(QEvent::MouseButtonRelease, screenPoint, false);
}

void dragHorizontally(const QPoint &from, int distance, int finalStep)
{
    Finger finger;
    finger.press(from);
    finger.moveTo(from + QPoint(distance - finalStep, 0));
    // Without a final step the finger rests before it lets go: a release soon after the moves
    // keeps their speed, as a mouse let go where it stopped does.
    finger.releaseAt(from + QPoint(distance, 0), finalStep == 0 ? 150 : 10);
}

} // namespace uitest
