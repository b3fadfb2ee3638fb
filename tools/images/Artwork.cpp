// The canvases and outlines that the pictures of the artwork share.

#include "Artwork.h"

namespace artwork {

// Makes the pixel buffers that pictures are drawn on. Callbacks run through drawing() measure in
// pixels, those run through picture() in points.
QImage canvas(int points)
{
    QImage image(points * kScale, points * kScale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels until it is filled.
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
    // From here one unit is two pixels, so a 50 by 107 picture fills 100 by 214.
    p.scale(kScale, kScale);
    draw(p);
    return image;
}

QPainterPath closedPath(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    // The list must not be empty, as its first corner is read unconditionally.
    path.moveTo(*corners.begin());
    for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner)
        path.lineTo(*corner);
    path.closeSubpath();
    return path;
}

} // namespace artwork
