#include "forms/base/FormCardView.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

FormCardView::FormCardView(QWidget *parent) : QWidget(parent) {}

void FormCardView::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    update();
}

void FormCardView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void FormCardView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void FormCardView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void FormCardView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void FormCardView::setShadowOffset(const QPointF &offset)
{
    m_shadowOffset = offset;
    updateShadow();
}

void FormCardView::setShadowRadius(double radius)
{
    m_shadowRadius = radius;
    updateShadow();
}

void FormCardView::setShadowOpacity(double opacity)
{
    m_shadowOpacity = opacity;
    updateShadow();
}

QGraphicsDropShadowEffect *FormCardView::shadowEffect() const
{
    return qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect());
}

void FormCardView::updateShadow()
{
    if (m_shadowOpacity <= 0) {
        if (graphicsEffect())
            setGraphicsEffect(nullptr);
        return;
    }
    QGraphicsDropShadowEffect *effect = shadowEffect();
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOffset(m_shadowOffset);
    // A layer's shadow radius is its blur's spread; the effect's blur radius is about twice it.
    effect->setBlurRadius(m_shadowRadius * 2);
    QColor color(Qt::black);
    color.setAlphaF(float(std::clamp(m_shadowOpacity, 0.0, 1.0)));
    effect->setColor(color);
}

void FormCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = m_borderWidth / 2;
    const QRectF face = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(face, m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, m_fillColor);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(path);
    }
}
