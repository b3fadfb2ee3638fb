#include "pickers/ZLDrawView.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ZLDrawView::ZLDrawView(QWidget *parent) : QWidget(parent), m_drawingImageView(new kit::ImageView(QImage(), this))
{
    setup();
}

ZLDrawView::~ZLDrawView() = default;

void ZLDrawView::setup()
{
    m_drawingImageView->setGeometry(rect());
    kit::view::setAutoresizingMask(m_drawingImageView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_drawingImageView->setContentMode(kit::ImageView::ContentMode::ScaleToFill);
    m_drawingImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_drawingImageView->raise();
}

QImage ZLDrawView::drawImage() const
{
    return m_drawingImageView ? m_drawingImageView->image() : QImage();
}

void ZLDrawView::setDrawImage(const QImage &image)
{
    if (m_drawingImageView)
        m_drawingImageView->setImage(image);
}

void ZLDrawView::clearDraw()
{
    setDrawImage(QImage());
}

void ZLDrawView::drawLineFormPoint(const QPointF &from, const QPointF &toPoint)
{
    if (!m_drawingImageView || width() <= 0 || height() <= 0)
        return;
    const double scale = kit::Screen::main().scale();
    const QSize pixels(qRound(width() * scale), qRound(height() * scale));
    if (pixels.isEmpty())
        return;

    // The segment touches only the pixels around it: it is drawn into a transparent piece of
    // those pixels, aligned to the drawing's pixel grid, which gives the same pixels as drawing it
    // into a transparent image of the whole size. Laying it over the drawing at 0.8 then changes
    // nothing outside that piece.
    const double reach = LineWidth / 2 + 1;
    const QRectF around = QRectF(from, toPoint).normalized().adjusted(-reach, -reach, reach, reach);
    const QRect piece = QRectF(around.x() * scale, around.y() * scale, around.width() * scale, around.height() * scale)
                            .toAlignedRect()
                            .intersected(QRect(QPoint(), pixels));
    QImage segment;
    if (!piece.isEmpty()) {
        segment = QImage(piece.size(), QImage::Format_ARGB32_Premultiplied);
        segment.fill(Qt::transparent);
        QPainter painter(&segment);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-piece.topLeft());
        painter.scale(scale, scale);
        painter.setPen(QPen(Qt::black, LineWidth, Qt::SolidLine, Qt::RoundCap));
        if (from == toPoint) {
            // A path of no length strokes nothing here: a tap is the pen's round dot.
            painter.drawPoint(from);
        } else {
            QPainterPath path(from);
            path.lineTo(toPoint);
            painter.drawPath(path);
        }
    }

    QImage drawing = m_drawingImageView->image();
    const bool sameGrid = !drawing.isNull() && drawing.size() == pixels && drawing.format() == QImage::Format_ARGB32_Premultiplied
                          && qFuzzyCompare(drawing.devicePixelRatio(), scale);
    if (!sameGrid) {
        // Another size or scale (a written image, a resize): stretched into a new drawing.
        QImage stretched(pixels, QImage::Format_ARGB32_Premultiplied);
        stretched.fill(Qt::transparent);
        if (!drawing.isNull()) {
            QPainter painter(&stretched);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(), pixels), drawing);
        }
        drawing = stretched;
    }
    // The image view lets go of the drawing while it is painted, so it is painted in place
    // instead of copied (the whole image at the screen's scale, for every segment).
    m_drawingImageView->setImage(QImage());
    drawing.setDevicePixelRatio(1);
    if (!segment.isNull()) {
        QPainter painter(&drawing);
        painter.setOpacity(SegmentOpacity);
        painter.drawImage(piece.topLeft(), segment);
    }
    drawing.setDevicePixelRatio(scale);
    m_drawingImageView->setImage(drawing);
}

void ZLDrawView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    m_previousPoint = event->position();
}

void ZLDrawView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF point = event->position();
    drawLineFormPoint(m_previousPoint.value_or(point), point);
    m_previousPoint = point;
}

void ZLDrawView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const QPointF point = event->position();
    drawLineFormPoint(m_previousPoint.value_or(point), point);
    m_previousPoint.reset();
}
