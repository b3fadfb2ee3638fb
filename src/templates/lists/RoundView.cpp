/*
 * Clips a widget to a rectangle with some corners curved. Assigning corners switches masking on
 * for good, and from then on each resize rebuilds the path from the current bounds and the skin's
 * radius. The path builder is static and keeps no state, so RowLayerView shares it.
 */
#include "templates/lists/RoundView.h"

#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include <QRegion>
#include <QResizeEvent>

RoundView::RoundView(QWidget *parent) : QWidget(parent)
{
}

void RoundView::setCorners(Corners corners)
{
    m_corners = corners;
    m_masked = true;
    installMask();
}

QPainterPath RoundView::pathFor(const QRectF &bounds, Corners corners, double radius)
{
    // Half the shorter side caps the radius so that two curves on one side cannot overlap: radius
    // 10 in 30 by 12 becomes 6.
    const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
    QPainterPath path;
    const QPointF tl = bounds.topLeft(), tr = bounds.topRight(), bl = bounds.bottomLeft(), br = bounds.bottomRight();
    // The outline runs clockwise from just after the top-left curve. Each curve is a quadratic one
    // with the corner itself as control point.
    path.moveTo(tl + QPointF(corners & TopLeft ? r : 0, 0));
    if (corners & TopRight) {
        path.lineTo(tr - QPointF(r, 0));
        path.quadTo(tr, tr + QPointF(0, r));
    } else {
        path.lineTo(tr);
    }
    if (corners & BottomRight) {
        path.lineTo(br - QPointF(0, r));
        path.quadTo(br, br - QPointF(r, 0));
    } else {
        path.lineTo(br);
    }
    if (corners & BottomLeft) {
        path.lineTo(bl + QPointF(r, 0));
        path.quadTo(bl, bl - QPointF(0, r));
    } else {
        path.lineTo(bl);
    }
    if (corners & TopLeft) {
        path.lineTo(tl + QPointF(0, r));
        path.quadTo(tl, tl + QPointF(r, 0));
    } else {
        path.lineTo(tl);
    }
    path.closeSubpath();
    return path;
}

void RoundView::installMask()
{
    m_maskPath = pathFor(QRectF(rect()), m_corners, SkinManager::defaultManager().dimensions().listCornerRadius());
    setMask(QRegion(m_maskPath.toFillPolygon().toPolygon()));
}

void RoundView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The new shape is shown at once; the phone's eased reshaping of the mask has no stand-in.
    if (m_masked)
        installMask();
}
