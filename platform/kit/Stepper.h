#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace kit {

// The minus/plus stepper: a tap on a half steps the value by `stepValue` within minimum and
// maximum and runs the value-changed action; setValue() by code clamps and runs none.
class Stepper : public QWidget
{
public:
    explicit Stepper(QWidget *parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    double stepValue() const { return m_step; }
    void setStepValue(double step);
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    void setValueChangedAction(std::function<void(Stepper &)> action) { m_valueChanged = std::move(action); }

    // A user's tap on the minus or plus half.
    void decrement();
    void increment();

    QSize sizeHint() const override { return QSize(94, 29); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void stepBy(double delta);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 1;
    QColor m_tint = QColor(0, 122, 255);
    std::function<void(Stepper &)> m_valueChanged;
};

} // namespace kit
