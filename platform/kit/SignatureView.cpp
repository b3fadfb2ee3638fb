/*
 * Gathers mouse and touch drags as strokes of one path, and draws that path with the same pen on
 * the screen and into an image. Both kinds of input go through begin(), extend() and end(), and
 * m_drawing lets points in only between a begin and its end. Points are kept in the view's
 * coordinates.
 */
#include "platform/kit/SignatureView.h"

#include "platform/kit/Screen.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

#include <cmath>

namespace kit {

SignatureView::SignatureView(QWidget *parent) : QWidget(parent)
{
    // Without this attribute Qt delivers no touch events here and the touch cases in event() would
    // not run.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setObjectName(QStringLiteral("kit.signature"));
}

void SignatureView::setStrokeColor(const QColor &colour)
{
    m_strokeColor = colour;
    update();
}

void SignatureView::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void SignatureView::clear()
{
    m_path = QPainterPath();
    // Clearing in the middle of a drag drops the rest of it: extend() ignores moves until the next
    // press.
    m_drawing = false;
    update();
}

QImage SignatureView::signatureImage() const
{
    if (m_path.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // Cut to the strokes and a small margin: the rows that show a signature fit the image into
    // a small box, where the empty rest of the area would shrink the strokes to nothing.
    const double margin = m_lineWidth * 4;
    // With a line width of 2 the margin is 8, so strokes from (100, 40) to (200, 80) give an area
    // of 116 by 56, or 232 by 112 pixels at scale 2. A drag can run outside the view, hence the
    // cut to its rectangle.
    const QRectF drawn = m_path.boundingRect().adjusted(-margin, -margin, margin, margin).intersected(QRectF(rect()));
    if (drawn.isEmpty())
        return {};
    const double scale = Screen::main().scale();
    QImage image(int(std::ceil(drawn.width() * scale)), int(std::ceil(drawn.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter works in the view's units and the path needs no scaling.
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-drawn.topLeft());
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(m_path);
    return image;
}

void SignatureView::paintEvent(QPaintEvent *)
{
    if (m_path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(m_path);
}

void SignatureView::begin(const QPointF &point)
{
    m_drawing = true;
    // Each stroke starts its own subpath, so no line joins it to the previous one. A path with
    // only a moveTo still counts as empty, so the short line also makes hasSignature() true after
    // a tap.
    m_path.moveTo(point);
    // A tap without a move still leaves a dot.
    m_path.lineTo(point + QPointF(0.01, 0));
    update();
}

void SignatureView::extend(const QPointF &point)
{
    if (!m_drawing)
        return;
    m_path.lineTo(point);
    update();
}

void SignatureView::end()
{
    m_drawing = false;
}

void SignatureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    event->accept();
    begin(event->position());
}

void SignatureView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    extend(event->position());
}

void SignatureView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release point belongs to the stroke, so it is added before end() stops further points.
    extend(event->position());
    end();
}

bool SignatureView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return true;
        // Only the first touch point is followed; further fingers add nothing.
        const QPointF point = touch->points().first().position();
        if (event->type() == QEvent::TouchBegin)
            begin(point);
        else
            extend(point);
        if (event->type() == QEvent::TouchEnd)
            end();
        // An accepted touch is not sent again as mouse events, which would draw the stroke twice.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

} // namespace kit
