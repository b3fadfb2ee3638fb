#pragma once

#include <QImage>
#include <QWidget>

namespace platform::imagepicker {

// The confirm-and-crop step: the picture fitted into the view with a square frame over it that
// the user drags into place; outside the frame the picture is dimmed.
class ImageCropView : public QWidget
{
public:
    explicit ImageCropView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // The frame in the picture's pixels: a square of the shorter side, centred until dragged.
    QRect cropRect() const { return m_crop; }
    void setCropRect(const QRect &crop);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF imageRectInView() const;

    QImage m_image;
    QRect m_crop;
    QPointF m_dragStart;
    QPoint m_cropStart;
};

} // namespace platform::imagepicker
