// The canvases that every picture of the artwork is drawn on.

#include "Artwork.h"

namespace artwork {

QImage canvas(int points)
{
    QImage image(points * kScale, points * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawing(int points, const std::function<void(QPainter &, qreal)> &draw)
{
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, points * kScale);
    return image;
}

QImage picture(int width, int height, const std::function<void(QPainter &)> &draw, const QColor &background)
{
    QImage image(width * kScale, height * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    draw(p);
    return image;
}

} // namespace artwork
