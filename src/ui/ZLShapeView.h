#pragma once

#include "platform/kit/ShapeView.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

// Outlines a closed polygon given by its corners and plays a change animation each time the
// corners change: with animationType other than 0 the outline is drawn from the first corner
// around. The corners are held as one shared list: a change is a different list.
class ZLShapeView : public QWidget
{
public:
    using Corners = std::shared_ptr<const QList<QPointF>>;
    static constexpr double LineWidth = 3.0;
    static constexpr double ChangeDuration = 0.5;
    static inline const QString ChangeAnimationKey = QStringLiteral("shapeChange");

    explicit ZLShapeView(QWidget *parent = nullptr);

    kit::ShapeView *outline() const { return m_outline; }
    void setStrokeColor(const QColor &color);
    const Corners &corners() const { return m_corners; }
    // The same list again changes nothing; another list, even with the same points, redraws.
    void setCorners(Corners corners);
    unsigned animationType() const { return m_animationType; }
    void setAnimationType(unsigned type) { m_animationType = type; }

    // The closed path through the points (the single point (0, 0) for none); also starts the
    // change animation.
    QPainterPath createPathFromPoints(const QList<QPointF> &points);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::ShapeView> m_outline;
    Corners m_corners;
    unsigned m_animationType = 0;
};
