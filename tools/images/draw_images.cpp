// Draws the app's own artwork for the built-in images that screens name: the directory's
// avatars and the placeholders. Run by hand when the artwork changes; the build uses the
// committed PNGs:
//
//     cmake --build build --target zenlark-draw-images
//     QT_QPA_PLATFORM=offscreen build/tools/images/zenlark-draw-images resources/images
//
// The drawing is deterministic: the same program gives the same pixels.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int kScale = 2;

QImage canvas(int points)
{
    QImage image(points * kScale, points * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A person's head and shoulders in white on a round badge of `badge`.
QImage avatar(const QColor &badge, const std::function<void(QPainter &, qreal)> &hair)
{
    const int points = 60;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawEllipse(QRectF(0, 0, s, s));

    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, s, s));
    p.setClipPath(clip);
    // Hair behind the head, so the face stays clear.
    if (hair)
        hair(p, s);
    p.setBrush(QColor(0xF7, 0xF3, 0xF0));
    // Shoulders.
    p.drawEllipse(QRectF(s * 0.16, s * 0.62, s * 0.68, s * 0.62));
    // Head.
    p.drawEllipse(QRectF(s * 0.33, s * 0.22, s * 0.34, s * 0.38));
    return image;
}

QImage placeholder()
{
    const int points = 60;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE6, 0xE8, 0xEB));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.08, s * 0.08);
    p.setBrush(QColor(0xB4, 0xBA, 0xC2));
    QPainterPath hills;
    hills.moveTo(s * 0.12, s * 0.8);
    hills.lineTo(s * 0.38, s * 0.45);
    hills.lineTo(s * 0.55, s * 0.66);
    hills.lineTo(s * 0.68, s * 0.54);
    hills.lineTo(s * 0.88, s * 0.8);
    hills.closeSubpath();
    p.drawPath(hills);
    p.drawEllipse(QRectF(s * 0.62, s * 0.18, s * 0.16, s * 0.16));
    return image;
}

QImage camera()
{
    const int points = 44;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    const QColor ink(0x8A, 0x92, 0x9C);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.56), s * 0.08, s * 0.08);
    p.drawRoundedRect(QRectF(s * 0.34, s * 0.18, s * 0.32, s * 0.14), s * 0.04, s * 0.04);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.17, s * 0.17);
    p.setBrush(ink);
    p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.11, s * 0.11);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QColor hairColour(0x4A, 0x3B, 0x2F);

    const auto shortHair = [hairColour](QPainter &p, qreal s) {
        p.setBrush(hairColour);
        p.drawEllipse(QRectF(s * 0.31, s * 0.16, s * 0.38, s * 0.3));
    };
    const auto longHair = [hairColour](QPainter &p, qreal s) {
        p.setBrush(hairColour);
        p.drawRoundedRect(QRectF(s * 0.26, s * 0.15, s * 0.48, s * 0.58), s * 0.22, s * 0.22);
    };

    const struct
    {
        const char *name;
        QImage image;
    } images[] = {
        {"employee_male@2x.png", avatar(QColor(0x3D, 0x7E, 0xC9), shortHair)},
        {"employee_female@2x.png", avatar(QColor(0xC9, 0x4F, 0x7C), longHair)},
        {"employee_other@2x.png", avatar(QColor(0x8A, 0x92, 0x9C), {})},
        {"image_placeholder@2x.png", placeholder()},
        {"picker_camera@2x.png", camera()},
    };
    for (const auto &entry : images) {
        const QString path = out.filePath(QString::fromLatin1(entry.name));
        if (!entry.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
