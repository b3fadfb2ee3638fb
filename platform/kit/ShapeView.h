#pragma once

#include "platform/kit/KeyedAnimation.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace kit {

// A drawn path with a stroke that can be shown in part (stroke end 0..1), which keyed
// animations move: progress rings and check marks.
class ShapeView : public QWidget, public StrokeEndTarget
{
public:
    explicit ShapeView(QWidget *parent = nullptr);
    void setPath(const QPainterPath &path);
    QPainterPath path() const { return m_path; }
    void setStrokeColor(const QColor &color);
    void setFillColor(const QColor &color);
    void setLineWidth(double width);
    double strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(double end);
    // What is shown now, part way through a keyed animation.
    double presentedStrokeEnd() const { return m_presented >= 0 ? m_presented : m_strokeEnd; }
    void setPresentedStrokeEnd(double end) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath m_path;
    QColor m_stroke = Qt::black;
    QColor m_fill = Qt::transparent;
    double m_lineWidth = 1;
    double m_strokeEnd = 1;
    double m_presented = -1;
};

} // namespace kit
