#pragma once

#include <QColor>
#include <QPushButton>

// A button that shades its background while a touch is down and returns to its own background
// once the touch ends or is cancelled.
class PressButton : public QPushButton
{
public:
    explicit PressButton(QWidget *parent = nullptr);

    static inline const QColor pressedColor = QColor::fromRgbF(0, 0, 0, 0.05f);

    QColor lastBackgroundColor() const { return m_lastBackgroundColor; }
    void setLastBackgroundColor(const QColor &color) { m_lastBackgroundColor = color; }

    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A press that is taken away (the button hidden, or the grab lost) counts as cancelled.
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_lastBackgroundColor;
    bool m_isShaded = false;
};
