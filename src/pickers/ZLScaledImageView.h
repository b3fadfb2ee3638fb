#pragma once

#include "platform/kit/ImageView.h"

#include <QImage>
#include <QSize>

// An image view that keeps the image it is given and draws a copy of it scaled once to the
// pixels it covers, so a camera-sized photo costs one scaling per size and not one per frame.
class ZLScaledImageView : public kit::ImageView
{
public:
    explicit ZLScaledImageView(QWidget *parent = nullptr);

    // The copy drawn for the view's current size (made on first need); null without an image.
    QImage scaledCopy() const;
    // Scalings made so far (benchmarks and tests).
    int scalingCount() const { return m_scalings; }

    // A copy of `image` fitting `pixels` as the content mode asks: a fast halving pass down to
    // about twice the size, then a smooth pass.
    static QImage scaledImage(const QImage &image, const QSize &pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QImage m_copy;
    mutable qint64 m_copyKey = 0;
    mutable QSize m_copyPixels;
    mutable int m_scalings = 0;
};
