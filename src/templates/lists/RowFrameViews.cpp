/*
 * Supplies the views a row card is built from: a layer view that clips itself to a rounded shape,
 * and a root view that hands each layout pass to a callback. The layer's mask depends on radius,
 * clip flag and size, so a change to any of them recomputes it.
 */
#include "templates/lists/RowFrameViews.h"

#include "templates/lists/RoundView.h"

#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

RowLayerView::RowLayerView(QWidget *parent) : QWidget(parent)
{
}

void RowLayerView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    updateMask();
}

void RowLayerView::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateMask();
}

void RowLayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void RowLayerView::updateMask()
{
    // Children are clipped to the bounds anyway; the rounded shape needs a mask.
    if (!m_clipsToBounds || m_cornerRadius <= 0 || width() <= 0 || height() <= 0) {
        // Dropping the mask matters when clipping is turned off or the size collapses, or the
        // previous shape would go on clipping.
        clearMask();
        return;
    }
    const QPainterPath path = RoundView::pathFor(QRectF(rect()), RoundView::AllCorners, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

RowFrameRootView::RowFrameRootView(QWidget *parent) : kit::LayoutView(parent)
{
}

void RowFrameRootView::layoutSubviews()
{
    ++m_passes;
    if (m_layout)
        m_layout(size());
}
