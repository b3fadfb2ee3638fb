/*
 * Fades the background to a translucent black on a press and back to the remembered colour on
 * release or hide. `m_isShaded` pairs a press with one return, so a release that follows a hide
 * does not restore a second time.
 */
#include "actions/PressButton.h"

#include "platform/kit/View.h"

#include <QMouseEvent>

PressButton::PressButton(QWidget *parent) : QPushButton(parent)
{
}

void PressButton::pressed()
{
    m_isShaded = true;
    m_lastBackgroundColor = kit::view::backgroundColor(this);
    kit::animate(0.1, 0, kit::AnimationOptionCurveEaseOut, [this] { kit::view::setBackgroundColor(this, pressedColor); });
}

void PressButton::released()
{
    m_isShaded = false;
    const QColor back = m_lastBackgroundColor;
    kit::animate(0.1, 0, kit::AnimationOptionCurveEaseOut, [this, back] { kit::view::setBackgroundColor(this, back); });
}

void PressButton::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    pressed();
}

void PressButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    // The base handler may emit clicked() first, and a slot that hides the button has then already
    // restored the colour through hideEvent().
    if (m_isShaded)
        released();
}

void PressButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    if (m_isShaded)
        released();
}
