/*
 * Draws a two-half minus/plus control and turns left-button releases into bounded value changes.
 * The half under the pointer picks decrement() or increment(), and both go through stepBy(), which
 * alone runs the value-changed action. The setters for the value and its limits clamp and repaint
 * without it, so an action may call them without being run again.
 */
#include "platform/kit/Stepper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kit {

Stepper::Stepper(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void Stepper::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    update();
}

void Stepper::setMinimumValue(double minimum)
{
    m_minimum = minimum;
    // Drags the maximum along, because std::clamp is undefined when its low bound is above its
    // high one. With a range of 0 to 100, a minimum of 150 gives 150 to 150 and the value becomes
    // 150.
    m_maximum = std::max(m_maximum, m_minimum);
    setValue(m_value);
}

void Stepper::setMaximumValue(double maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, m_maximum);
    setValue(m_value);
}

void Stepper::setStepValue(double step)
{
    // A zero or negative step is ignored and the previous one stays, so plus can't move the value
    // down.
    if (step > 0)
        m_step = step;
}

void Stepper::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void Stepper::decrement()
{
    stepBy(-m_step);
}

void Stepper::increment()
{
    stepBy(m_step);
}

void Stepper::stepBy(double delta)
{
    // With value 99.5, step 1 and maximum 100, the first tap gives 100 and runs the action; the
    // next gives 100 again and returns early.
    const double next = std::clamp(m_value + delta, m_minimum, m_maximum);
    if (next == m_value)
        return;
    m_value = next;
    update();
    if (m_valueChanged)
        m_valueChanged(*this);
}

void Stepper::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !rect().contains(at))
        return;
    if (at.x() < width() / 2)
        decrement();
    else
        increment();
}

void Stepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    const double middle = frame.center().x();
    painter.drawLine(QPointF(middle, frame.top()), QPointF(middle, frame.bottom()));
    const double arm = 6;
    const QPointF left(frame.left() + frame.width() / 4, frame.center().y());
    const QPointF right(frame.left() + 3 * frame.width() / 4, frame.center().y());
    const QColor faded = QColor(m_tint.red(), m_tint.green(), m_tint.blue(), 90);
    // A sign fades when the value is at its limit.
    painter.setPen(QPen(m_value > m_minimum ? m_tint : faded, 1.5));
    painter.drawLine(left - QPointF(arm, 0), left + QPointF(arm, 0));
    painter.setPen(QPen(m_value < m_maximum ? m_tint : faded, 1.5));
    painter.drawLine(right - QPointF(arm, 0), right + QPointF(arm, 0));
    painter.drawLine(right - QPointF(0, arm), right + QPointF(0, arm));
}

} // namespace kit
