/*
 * Keeps an outline view stretched over the widget and gives it a new closed path when a different
 * corner list is set.
 */
#include "ui/ZLShapeView.h"

#include "platform/kit/KeyedAnimation.h"

ZLShapeView::ZLShapeView(QWidget *parent) : QWidget(parent), m_outline(new kit::ShapeView(this))
{
    m_outline->setLineWidth(LineWidth);
    m_outline->setFillColor(Qt::transparent);
    m_outline->setGeometry(rect());
    // The outline covers the whole widget and would otherwise take its mouse events.
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZLShapeView::setStrokeColor(const QColor &color)
{
    m_outline->setStrokeColor(color);
}

void ZLShapeView::setCorners(Corners corners)
{
    if (corners == m_corners)
        return;
    m_corners = std::move(corners);
    // A null list is drawn like an empty one.
    m_outline->setPath(createPathFromPoints(m_corners ? *m_corners : QList<QPointF>()));
}

QPainterPath ZLShapeView::createPathFromPoints(const QList<QPointF> &points)
{
    // Type 0 would animate a value the outline does not have, which shows nothing: only the
    // stroke animation is played.
    if (m_animationType != 0)
        kit::addAnimation(m_outline, ChangeAnimationKey, kit::KeyedAnimation::strokeEnd(0.0, 1.0, ChangeDuration));
    // The path returns to this point at the end: (0, 0), (10, 0), (10, 10) gives three lines, the
    // last back to (0, 0).
    const QPointF first = points.isEmpty() ? QPointF(0, 0) : points.first();
    QPainterPath path;
    path.moveTo(first);
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    path.lineTo(first);
    return path;
}

void ZLShapeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the outline, so it is resized by hand.
    m_outline->setGeometry(rect());
}
