#pragma once

#include "platform/kit/ImageView.h"

#include <QImage>
#include <QSize>

#include <vector>

// An image view that keeps the image it is given and draws a copy of it scaled once to the
// pixels it covers, so a camera-sized photo costs one scaling per size and not one per frame.
class ZLScaledImageView : public kit::ImageView
{
public:
    explicit ZLScaledImageView(QWidget *parent = nullptr);

    // Also makes the copy for the current size at once, so the frames that follow only draw.
    void setImage(const QImage &image);

    // The copy drawn for the view's current size (made on first need); null without an image.
    QImage scaledCopy() const;
    // Scalings made so far (benchmarks and tests).
    int scalingCount() const { return m_scalings; }

    // A copy of `image` scaled to `pixels`: a nearest-pixel pass down to twice that size,
    // then a smooth pass.
    static QImage scaledImage(const QImage &image, const QSize &pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Copy
    {
        qint64 key = 0;
        QSize pixels;
        QImage image;
    };
    // The last few images shown, so going back to a photo of the picker costs no new scaling.
    static constexpr size_t KeptCopies = 4;
    mutable std::vector<Copy> m_copies;
    mutable int m_scalings = 0;
};
