/*
 * Paints a label in layers: the background colour, a faint shade, then the base class's own
 * painting on top. layoutSubviews works out the corner radius, and paintEvent only reads it.
 */
#include "ui/ZLShapeLabel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ZLShapeLabel::ZLShapeLabel(const QRect &archivedFrame, QWidget *parent) : kit::Label({}, parent)
{
    // With no frame given the geometry stays as it is, and the empty gradient frame means no shade
    // is drawn.
    if (!archivedFrame.isNull())
        setGeometry(archivedFrame);
    setTextAlignment(Qt::AlignCenter);
    setNumberOfLines(1);
    m_gradientFrame = QRectF(QPointF(0, 0), QSizeF(archivedFrame.size()));
    // Qt holds back a hidden widget's resize event until it is shown, so the first radius is
    // computed here.
    layoutSubviews();
}

void ZLShapeLabel::setShape(int shape)
{
    if (shape == int(Shape::circle))
        m_shape = Shape::circle;
    else if (shape == int(Shape::roundedRect))
        m_shape = Shape::roundedRect;
}

void ZLShapeLabel::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void ZLShapeLabel::layoutSubviews()
{
    const double side = std::min(width(), height());
    // A 60 by 40 label gets radius 20 as a circle and 4 as a rounded rectangle.
    m_cornerRadius = m_shape == Shape::circle ? side / 2 : side / 10;
    update();
}

void ZLShapeLabel::resizeEvent(QResizeEvent *event)
{
    kit::Label::resizeEvent(event);
    layoutSubviews();
}

void ZLShapeLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, as a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Everything inside the shape only, as a layer masked to its rounded bounds.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(shape);
        if (m_backgroundColor.isValid())
            painter.fillRect(rect(), m_backgroundColor);
        if (!m_gradientFrame.isEmpty()) {
            QLinearGradient shade(m_gradientFrame.topLeft(), m_gradientFrame.bottomLeft());
            shade.setColorAt(0, Qt::transparent);
            shade.setColorAt(1, Qt::black);
            painter.setOpacity(ShadeOpacity);
            painter.fillRect(m_gradientFrame, shade);
        }
    }
    kit::Label::paintEvent(event);
}
