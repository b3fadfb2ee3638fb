#include "platform/kit/ImageView.h"

#include "platform/kit/AnimationClock.h"

#include <QPainter>
#include <QPointer>

namespace kit {

ImageView::ImageView(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image)
{
}

ImageView::~ImageView()
{
    stopAnimating();
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void ImageView::startAnimating()
{
    if (m_ticking || m_frames.empty())
        return;
    m_elapsed = 0;
    QPointer<ImageView> guard(this);
    m_ticking = AnimationClock::shared().addFrameCallback([guard](double seconds) {
        if (!guard)
            return;
        guard->m_elapsed += seconds;
        const double pass = guard->m_duration > 0 ? guard->m_duration : double(guard->m_frames.size()) / 30.0;
        if (guard->m_repeat > 0 && guard->m_elapsed >= pass * guard->m_repeat)
            guard->stopAnimating();
        guard->update();
    });
}

void ImageView::stopAnimating()
{
    if (m_ticking)
        AnimationClock::shared().removeFrameCallback(m_ticking);
    m_ticking = 0;
    update();
}

QImage ImageView::displayedImage() const
{
    if (!m_ticking || m_frames.empty())
        return m_image;
    const double pass = m_duration > 0 ? m_duration : double(m_frames.size()) / 30.0;
    const double position = std::fmod(m_elapsed, pass) / pass;
    const size_t index = std::min(m_frames.size() - 1, size_t(position * double(m_frames.size())));
    return m_frames[index];
}

QRectF ImageView::imageRect() const
{
    const QImage image = displayedImage();
    if (image.isNull())
        return {};
    const QSizeF size = image.deviceIndependentSize();
    const QRectF bounds = rect();
    QSizeF drawn = size;
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    default:
        break;
    }
    QRectF r(QPointF(), drawn);
    r.moveCenter(bounds.center());
    if (m_mode == ContentMode::Top)
        r.moveTop(0);
    else if (m_mode == ContentMode::Bottom)
        r.moveBottom(bounds.bottom());
    else if (m_mode == ContentMode::Left)
        r.moveLeft(0);
    else if (m_mode == ContentMode::Right)
        r.moveRight(bounds.right());
    return r;
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize() : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QImage image = displayedImage();
    if (image.isNull())
        return;
    if (m_tint.isValid()) {
        // Template rendering: keep the shape, take the colour.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), m_tint);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(imageRect(), image);
}

} // namespace kit
