#pragma once

#include <QPoint>
#include <QString>

#include <vector>

class QWidget;

namespace uitest {

// A finger on the screen with its own clock, so a drag can end at a chosen speed: the kit
// reads a pan's velocity from the last step before the release.
class Finger
{
public:
    void press(const QPoint &screenPoint);
    // Moves in `steps` even steps of `milliseconds` each.
    void moveTo(const QPoint &screenPoint, int steps = 8, int milliseconds = 16);
    // Lifts after a last step of `milliseconds` to `screenPoint`.
    void releaseAt(const QPoint &screenPoint, int milliseconds = 10);
    QPoint position() const { return m_position; }

private:
    void send(int type, const QPoint &screenPoint, bool pressed);
    static quint64 &clock();
    QPoint m_position;
    QWidget *m_target = nullptr;
};

// A drag from `from` whose release, `finalStep` points after the last move and 10 ms later,
// gives a horizontal speed of finalStep × 100 points per second.
void dragHorizontally(const QPoint &from, int distance, int finalStep);


} // namespace uitest
