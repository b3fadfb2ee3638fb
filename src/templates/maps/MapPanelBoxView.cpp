/*
 * Paints a filled box with an optional border, and rebuilds its rounded mask whenever the radius
 * or the size changes, since the mask depends on both.
 */
#include "templates/maps/MapPanelBoxView.h"

#include "platform/kit/View.h"

#include <QPainter>

MapPanelBoxView::MapPanelBoxView(QWidget *parent) : QWidget(parent) {}

void MapPanelBoxView::setCornerRadius(double radius)
{
    // A negative radius counts as 0, so the mask and the painting receive the same non-negative
    // value.
    m_cornerRadius = std::max(0.0, radius);
    updateMask();
    update();
}

void MapPanelBoxView::setBorderColor(const QColor &colour)
{
    m_borderColor = colour;
    update();
}

void MapPanelBoxView::setBorderWidth(double width)
{
    m_borderWidth = std::max(0.0, width);
    update();
}

void MapPanelBoxView::setFillColor(const QColor &colour)
{
    m_fillColor = colour;
    update();
}

void MapPanelBoxView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

// The corners clip the children too, as a layer that masks to its bounds does.
void MapPanelBoxView::updateMask()
{
    kit::view::maskToRoundedBounds(this, m_cornerRadius);
}

void MapPanelBoxView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the border's rectangle moves in by half the width. With a
    // width of 2 each edge moves in by 1 and the stroke covers 0 to 2, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    if (m_fillColor.isValid() && m_fillColor.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fillColor);
        painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    }
    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, m_cornerRadius, m_cornerRadius);
    }
}
