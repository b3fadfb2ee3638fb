/*
 * Flips a stored on/off state when the mouse is released inside the widget, and paints it as a
 * track with a knob at one end. The state is stored before the action runs, so isOn() already
 * agrees with the action's argument.
 */
#include "platform/kit/Switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kit {

Switch::Switch(QWidget *parent) : QWidget(parent)
{
    resize(sizeHint());
}

// The animation flag is ignored.
void Switch::setOn(bool on, bool)
{
    m_on = on;
    update();
}

void Switch::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from passing to the parent, so the matching release comes here.
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isEnabled() || !rect().contains(event->position().toPoint()))
        return;
    m_on = !m_on;
    update();
    if (m_action)
        m_action(m_on);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(path, m_on ? m_onTint : QColor(229, 229, 234));
    if (!m_on && m_tint.isValid())
        painter.strokePath(path, QPen(m_tint, 1));
    const double knob = track.height() - 4;
    // At 51 by 31 the track runs from x 1 to 50 and the knob is 25 wide, so it starts at 23 when
    // on and 3 when off.
    const double x = m_on ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace kit
