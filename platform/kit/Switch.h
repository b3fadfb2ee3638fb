#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace kit {

// The on/off switch: a tap flips it and runs its action; setOn() by code runs none.
class Switch : public QWidget
{
public:
    explicit Switch(QWidget *parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor &color);
    QColor onTintColor() const { return m_onTint; }
    // The outline of the off track; none draws no outline.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setAction(std::function<void(bool)> action) { m_action = std::move(action); }
    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(76, 217, 100);
    QColor m_tint;
    std::function<void(bool)> m_action;
};

} // namespace kit
