// Draws the app's own artwork for the built-in images that screens name: the directory's
// avatars, the placeholders, the list rows' icons, the spinner's cloud, the picker's check
// mark, the slicer value rows' marks, the tile picker's placeholder airplane, the solid square that bars are drawn from, the survey's
// patch and welcome covers, the map's pins and the directions car, the collapsible headers' sort
// arrows, the map row's empty state, the flag and customer-category icons, the directory's swipe
// buttons, the items compositor's trash buttons, the activity log's details mark and the main screen's pending-actions bulb; and the sample publisher's customer logos and portraits of people. Run by hand when
// the artwork changes; the build uses the committed PNGs:
//
//     cmake --build build --target zenlark-draw-images
//     QT_QPA_PLATFORM=offscreen build/tools/images/zenlark-draw-images resources/images samples/publisher/images
//
// The drawing is deterministic: the same program gives the same pixels.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <vector>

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

// A signature row without a signature: a pen stroke over the line it is signed on.
QImage signaturePlaceholder()
{
    const int points = 44;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    const QColor ink(0x8A, 0x92, 0x9C);
    p.setPen(QPen(ink, s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.1, s * 0.78), QPointF(s * 0.9, s * 0.78));
    p.drawLine(QPointF(s * 0.12, s * 0.58), QPointF(s * 0.22, s * 0.68));
    p.drawLine(QPointF(s * 0.22, s * 0.58), QPointF(s * 0.12, s * 0.68));
    QPainterPath stroke(QPointF(s * 0.3, s * 0.64));
    stroke.cubicTo(QPointF(s * 0.36, s * 0.2), QPointF(s * 0.44, s * 0.2), QPointF(s * 0.45, s * 0.6));
    stroke.cubicTo(QPointF(s * 0.46, s * 0.75), QPointF(s * 0.55, s * 0.3), QPointF(s * 0.62, s * 0.45));
    stroke.cubicTo(QPointF(s * 0.68, s * 0.58), QPointF(s * 0.74, s * 0.4), QPointF(s * 0.86, s * 0.42));
    p.setPen(QPen(ink, s * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    return image;
}

// The list rows' type icons: dark shapes on transparent, which the rows recolour.
QImage rowIcon(const std::function<void(QPainter &, qreal)> &draw, int points = 24)
{
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x33, 0x33, 0x33);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    draw(p, points * kScale);
    return image;
}

// The activity log's details mark: a ring around a lower-case "i", in one colour that the row
// recolours by its state.
QImage infoIcon()
{
    QImage image = canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = 24 * kScale;
    const QColor ink(0x33, 0x33, 0x33);
    p.setPen(QPen(ink, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QRectF(s * 0.44, s * 0.24, s * 0.12, s * 0.12));
    p.drawRoundedRect(QRectF(s * 0.445, s * 0.42, s * 0.11, s * 0.34), s * 0.03, s * 0.03);
    return image;
}

// The main screen's pending-actions button: a light bulb, recoloured to the bar's colour.
QImage pendingActionBulb()
{
    QImage image = canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = 24 * kScale;
    const QColor ink(0x33, 0x33, 0x33);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath glass;
    glass.addEllipse(QRectF(s * 0.22, s * 0.06, s * 0.56, s * 0.56));
    QPainterPath neck;
    neck.moveTo(s * 0.30, s * 0.50);
    neck.lineTo(s * 0.70, s * 0.50);
    neck.lineTo(s * 0.63, s * 0.70);
    neck.lineTo(s * 0.37, s * 0.70);
    neck.closeSubpath();
    p.drawPath(glass.united(neck));
    p.drawRoundedRect(QRectF(s * 0.37, s * 0.74, s * 0.26, s * 0.07), s * 0.02, s * 0.02);
    p.drawRoundedRect(QRectF(s * 0.40, s * 0.84, s * 0.20, s * 0.07), s * 0.02, s * 0.02);
    // The filament's glint, left transparent.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::transparent, s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.32, s * 0.16, s * 0.36, s * 0.36), 100 * 16, 70 * 16);
    return image;
}

// The sort arrows of collapsible headers: a solid triangle pointing up or down.
void triangleUp(QPainter &p, qreal s)
{
    const QPointF points[] = {{s * 0.5, s * 0.28}, {s * 0.84, s * 0.72}, {s * 0.16, s * 0.72}};
    p.drawPolygon(points, 3);
}

void triangleDown(QPainter &p, qreal s)
{
    const QPointF points[] = {{s * 0.16, s * 0.28}, {s * 0.84, s * 0.28}, {s * 0.5, s * 0.72}};
    p.drawPolygon(points, 3);
}

QPen strokePen(qreal width)
{
    QPen pen(QColor(0x33, 0x33, 0x33), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void addressPin(QPainter &p, qreal s)
{
    QPainterPath pin;
    pin.moveTo(s * 0.5, s * 0.95);
    pin.cubicTo(s * 0.18, s * 0.58, s * 0.16, s * 0.42, s * 0.16, s * 0.38);
    pin.arcTo(QRectF(s * 0.16, s * 0.04, s * 0.68, s * 0.68), 180, -180);
    pin.cubicTo(s * 0.84, s * 0.42, s * 0.82, s * 0.58, s * 0.5, s * 0.95);
    QPainterPath hole;
    hole.addEllipse(QPointF(s * 0.5, s * 0.38), s * 0.13, s * 0.13);
    p.drawPath(pin.subtracted(hole));
}

void folder(QPainter &p, qreal s)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(s * 0.06, s * 0.3, s * 0.88, s * 0.56), s * 0.06, s * 0.06);
    path.addRoundedRect(QRectF(s * 0.06, s * 0.18, s * 0.38, s * 0.2), s * 0.05, s * 0.05);
    p.drawPath(path.simplified());
}

void envelope(QPainter &p, qreal s)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.06, s * 0.2, s * 0.88, s * 0.6), s * 0.06, s * 0.06);
    QPainterPath flap;
    flap.moveTo(s * 0.1, s * 0.26);
    flap.lineTo(s * 0.5, s * 0.56);
    flap.lineTo(s * 0.9, s * 0.26);
    QPainterPathStroker stroker;
    stroker.setWidth(s * 0.07);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.drawPath(body.subtracted(stroker.createStroke(flap)));
}

void mobilePhone(QPainter &p, qreal s)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(s * 0.26, s * 0.04, s * 0.48, s * 0.92), s * 0.08, s * 0.08);
    QPainterPath screen;
    screen.addRect(QRectF(s * 0.32, s * 0.14, s * 0.36, s * 0.64));
    QPainterPath button;
    button.addEllipse(QPointF(s * 0.5, s * 0.87), s * 0.04, s * 0.04);
    p.drawPath(body.subtracted(screen).subtracted(button));
}

void handset(QPainter &p, qreal s)
{
    QPainterPath path;
    path.moveTo(s * 0.22, s * 0.08);
    path.lineTo(s * 0.38, s * 0.08);
    path.lineTo(s * 0.46, s * 0.3);
    path.lineTo(s * 0.36, s * 0.4);
    path.cubicTo(s * 0.42, s * 0.54, s * 0.48, s * 0.6, s * 0.6, s * 0.66);
    path.lineTo(s * 0.7, s * 0.56);
    path.lineTo(s * 0.92, s * 0.64);
    path.lineTo(s * 0.92, s * 0.8);
    path.cubicTo(s * 0.92, s * 0.88, s * 0.86, s * 0.94, s * 0.78, s * 0.94);
    path.cubicTo(s * 0.4, s * 0.9, s * 0.1, s * 0.6, s * 0.06, s * 0.22);
    path.cubicTo(s * 0.06, s * 0.14, s * 0.12, s * 0.08, s * 0.22, s * 0.08);
    p.drawPath(path);
}

void linkRings(QPainter &p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(s * 0.1));
    p.save();
    p.translate(s * 0.5, s * 0.5);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-s * 0.42, -s * 0.14, s * 0.46, s * 0.28), s * 0.14, s * 0.14);
    p.drawRoundedRect(QRectF(-s * 0.04, -s * 0.14, s * 0.46, s * 0.28), s * 0.14, s * 0.14);
    p.restore();
}

void chevron(QPainter &p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(s * 0.14));
    p.drawPolyline(QPolygonF({QPointF(s * 0.34, s * 0.14), QPointF(s * 0.7, s * 0.5), QPointF(s * 0.34, s * 0.86)}));
}

// A cloud badge in its own colours; the row does not recolour it.
// The directory's swipe buttons: dark shapes on transparent, recoloured by the app.
QImage swipeIcon(const std::function<void(QPainter &, qreal)> &draw)
{
    return rowIcon(draw, 30);
}

void speechBubble(QPainter &p, qreal s)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(s * 0.12, s * 0.18, s * 0.76, s * 0.5), s * 0.18, s * 0.18);
    QPainterPath tail;
    tail.moveTo(s * 0.3, s * 0.6);
    tail.lineTo(s * 0.22, s * 0.84);
    tail.lineTo(s * 0.48, s * 0.64);
    tail.closeSubpath();
    p.drawPath(bubble.united(tail));
}

// The items compositor's trash buttons: a red rounded panel as tall as the card of one, two or
// three parameters, with a white bin in its middle; 50 points wide, the button's width.
QImage trashButton(int cardHeight)
{
    constexpr int width = 50;
    QImage image(width * kScale, cardHeight * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawRoundedRect(QRectF(4, 6, width - 8, cardHeight - 12), 4, 4);
    const QPointF centre(width / 2.0, cardHeight / 2.0);
    p.setBrush(Qt::white);
    // Lid with its handle, then the bin with three slots.
    p.drawRoundedRect(QRectF(centre.x() - 9, centre.y() - 10, 18, 3), 1, 1);
    p.drawRect(QRectF(centre.x() - 3, centre.y() - 12.5, 6, 2.5));
    QPainterPath bin;
    bin.moveTo(centre.x() - 7.5, centre.y() - 6);
    bin.lineTo(centre.x() + 7.5, centre.y() - 6);
    bin.lineTo(centre.x() + 6, centre.y() + 11);
    bin.lineTo(centre.x() - 6, centre.y() + 11);
    bin.closeSubpath();
    p.drawPath(bin);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    for (const qreal x : {-3.5, 0.0, 3.5})
        p.drawRoundedRect(QRectF(centre.x() + x - 0.9, centre.y() - 3, 1.8, 11), 0.9, 0.9);
    return image;
}

// A portrait for the sample publisher: a person in front of a coloured background, square.
QImage portrait(const QColor &background, const QColor &shirt, const QColor &skin, const QColor &hair, bool longHair)
{
    const int pixels = 240;
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal s = pixels;
    if (longHair) {
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(s * 0.27, s * 0.16, s * 0.46, s * 0.56), s * 0.2, s * 0.2);
    }
    p.setBrush(shirt);
    p.drawEllipse(QRectF(s * 0.14, s * 0.66, s * 0.72, s * 0.7));
    p.setBrush(skin);
    p.drawRect(QRectF(s * 0.44, s * 0.56, s * 0.12, s * 0.14));
    p.drawEllipse(QRectF(s * 0.33, s * 0.24, s * 0.34, s * 0.4));
    if (!longHair) {
        p.setBrush(hair);
        QPainterPath top;
        top.addEllipse(QRectF(s * 0.32, s * 0.18, s * 0.36, s * 0.24));
        QPainterPath face;
        face.addEllipse(QRectF(s * 0.35, s * 0.3, s * 0.3, s * 0.36));
        p.drawPath(top.subtracted(face));
    }
    return image;
}

QImage cloudBadge()
{
    const int points = 44;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    QPainterPath cloud;
    cloud.addEllipse(QRectF(s * 0.08, s * 0.36, s * 0.34, s * 0.34));
    cloud.addEllipse(QRectF(s * 0.24, s * 0.2, s * 0.36, s * 0.4));
    cloud.addEllipse(QRectF(s * 0.46, s * 0.26, s * 0.32, s * 0.34));
    cloud.addEllipse(QRectF(s * 0.6, s * 0.38, s * 0.32, s * 0.32));
    cloud.addRect(QRectF(s * 0.25, s * 0.5, s * 0.5, s * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xA1, 0xE0));
    p.drawPath(cloud.simplified());
    return image;
}

// The spinner's cloud, one colour: the spinner tints its shape.
QImage spinnerCloud()
{
    const int points = 40;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    QPainterPath cloud;
    cloud.addEllipse(QRectF(s * 0.06, s * 0.42, s * 0.3, s * 0.3));
    cloud.addEllipse(QRectF(s * 0.22, s * 0.24, s * 0.36, s * 0.4));
    cloud.addEllipse(QRectF(s * 0.46, s * 0.3, s * 0.3, s * 0.32));
    cloud.addEllipse(QRectF(s * 0.62, s * 0.44, s * 0.3, s * 0.28));
    cloud.addRoundedRect(QRectF(s * 0.2, s * 0.52, s * 0.6, s * 0.2), s * 0.08, s * 0.08);
    // The overlaps belong to the cloud, not holes in it.
    cloud.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(cloud.simplified());
    return image;
}

// The picker row's check mark, one colour: the row tints it.
QImage checkMark()
{
    const int points = 32;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(s * 0.24, s * 0.52), QPointF(s * 0.42, s * 0.7), QPointF(s * 0.76, s * 0.3)}));
    return image;
}

// A solid square; screens recolour it into bar backgrounds and lines, so only its opaque area
// matters.
QImage blankSolid()
{
    QImage image = canvas(4);
    image.fill(Qt::black);
    return image;
}

// The unselected mark of a slicer value row: a ring, one colour (the row tints it).
QImage emptyCircle()
{
    const int points = 22;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, s * 0.08));
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    return image;
}

// The selected mark of a slicer value row: a disc with the check mark cut out, one colour.
// The write-back status badges, in their own colours: a disc with a mark cut out of it.
enum class StatusMark { Check, Cross, Clock, Plane };

QImage actionStatusIcon(const QColor &colour, StatusMark mark)
{
    const int points = 22;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (mark) {
    case StatusMark::Check:
        p.drawPolyline(QPolygonF({QPointF(s * 0.28, s * 0.52), QPointF(s * 0.44, s * 0.68), QPointF(s * 0.72, s * 0.34)}));
        break;
    case StatusMark::Cross:
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
        break;
    case StatusMark::Clock:
        p.drawPolyline(QPolygonF({QPointF(s * 0.5, s * 0.26), QPointF(s * 0.5, s * 0.52), QPointF(s * 0.68, s * 0.62)}));
        break;
    case StatusMark::Plane:
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(s * 0.24, s * 0.5), QPointF(s * 0.76, s * 0.28), QPointF(s * 0.56, s * 0.76),
                                 QPointF(s * 0.48, s * 0.56)}));
        break;
    }
    return image;
}

QImage actionIconGreen()
{
    return actionStatusIcon(QColor(0x3C, 0xB3, 0x4A), StatusMark::Check);
}

// The out-of-grid actions mark: three dots in a row.
void threeDots(QPainter &p, qreal s)
{
    for (const qreal x : {0.22, 0.5, 0.78})
        p.drawEllipse(QPointF(s * x, s * 0.5), s * 0.09, s * 0.09);
}

// Nothing: the map layer's picture before a snapshot arrives.
QImage blankIcon()
{
    return canvas(4);
}

// The tile picker's placeholder while a tile's picture loads, or when none comes: a grey airplane
// seen from above.
QImage iconAirplane()
{
    const int points = 64;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9A, 0xA3, 0xAD));
    // Fuselage.
    p.drawRoundedRect(QRectF(s * 0.45, s * 0.08, s * 0.1, s * 0.8), s * 0.05, s * 0.05);
    // Wings.
    p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.34), QPointF(s * 0.94, s * 0.56), QPointF(s * 0.94, s * 0.62),
                             QPointF(s * 0.5, s * 0.5), QPointF(s * 0.06, s * 0.62), QPointF(s * 0.06, s * 0.56)}));
    // Tail.
    p.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.74), QPointF(s * 0.7, s * 0.86), QPointF(s * 0.7, s * 0.9),
                             QPointF(s * 0.5, s * 0.84), QPointF(s * 0.3, s * 0.9), QPointF(s * 0.3, s * 0.86)}));
    return image;
}

} // namespace

// The mandatory patch in a survey card's top-right corner: a red corner triangle with a white
// asterisk.
QImage mandatoryPatch()
{
    const int points = 24;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(s, 0);
    corner.lineTo(s, s);
    corner.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPath(corner);
    p.setPen(QPen(Qt::white, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(s * 0.7, s * 0.3);
    const qreal arm = s * 0.13;
    for (int i = 0; i < 3; ++i) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(60.0 * i);
        p.drawLine(t.map(QPointF(0, -arm)), t.map(QPointF(0, arm)));
    }
    return image;
}

// The survey welcome cover of the default appearance: a clipboard with a ticked checklist.
QImage surveyWelcome()
{
    QImage image(280 * kScale, 200 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDD, 0xE6, 0xF0));
    p.drawEllipse(QRectF(40, 20, 200, 170));
    p.setBrush(QColor(0x5B, 0x7A, 0x99));
    p.drawRoundedRect(QRectF(90, 22, 100, 150), 8, 8);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(98, 34, 84, 130), 4, 4);
    p.setBrush(QColor(0x3E, 0x55, 0x6B));
    p.drawRoundedRect(QRectF(118, 14, 44, 18), 5, 5);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 52 + i * 28;
        p.setPen(QPen(QColor(0x43, 0xA0, 0x47), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(106, y + 6);
        tick.lineTo(111, y + 11);
        tick.lineTo(120, y);
        p.drawPath(tick);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB0, 0xBE, 0xCC));
        p.drawRoundedRect(QRectF(128, y + 2, i % 2 ? 34 : 46, 7), 3.5, 3.5);
    }
    return image;
}

// The survey's thank-you picture: a sent envelope with a tick on a soft disc, in the accent.
QImage thankYou(const QColor &accent, const QColor &disc)
{
    QImage image(220 * kScale, 180 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(30, 10, 160, 160));
    // The envelope.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(56, 56, 108, 72), 6, 6);
    p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(56, 56, 108, 72), 6, 6);
    QPainterPath flap;
    flap.moveTo(58, 60);
    flap.lineTo(110, 98);
    flap.lineTo(162, 60);
    p.drawPath(flap);
    // The tick badge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    p.drawEllipse(QRectF(138, 102, 40, 40));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(148, 122);
    tick.lineTo(155, 129);
    tick.lineTo(168, 114);
    p.drawPath(tick);
    return image;
}

// The survey welcome cover of the second appearance: rolling hills along the bottom edge.
QImage vornSurveyWelcome()
{
    QImage image(384 * kScale, 130 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    const struct
    {
        QColor colour;
        qreal top, swing;
    } hills[] = {{QColor(0xC8, 0xD8, 0xE4), 40, 26}, {QColor(0x9F, 0xBB, 0xD0), 70, 20}, {QColor(0x6F, 0x93, 0xB0), 98, 14}};
    for (const auto &hill : hills) {
        QPainterPath path;
        path.moveTo(0, 130);
        path.lineTo(0, hill.top + hill.swing);
        path.cubicTo(96, hill.top - hill.swing, 192, hill.top + 2 * hill.swing, 288, hill.top);
        path.quadTo(340, hill.top - hill.swing / 2, 384, hill.top + hill.swing / 2);
        path.lineTo(384, 130);
        path.closeSubpath();
        p.setBrush(hill.colour);
        p.drawPath(path);
    }
    return image;
}

// A map pin in white with grey shading, so that tinting it by multiplication gives the pin in
// the tint with a darker eye; its tip is the bottom centre of the image.
void pinShape(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &body, const QColor &eye)
{
    QPainterPath path;
    const qreal r = w / 2;
    path.moveTo(x + r, y + h);
    path.cubicTo(x + r * 0.35, y + h * 0.62, x, y + r * 1.45, x, y + r);
    path.arcTo(QRectF(x, y, w, w), 180, -180);
    path.cubicTo(x + w, y + r * 1.45, x + r * 1.65, y + h * 0.62, x + r, y + h);
    path.closeSubpath();
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), kScale * 0.75));
    p.setBrush(body);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(eye);
    p.drawEllipse(QPointF(x + r, y + r), r * 0.38, r * 0.38);
}

QImage mapMarker(bool stacked)
{
    QImage image(30 * kScale, 42 * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = kScale;
    if (stacked) {
        // Two pins behind the front one tell a stack of rows from a single row.
        pinShape(p, 9 * s, 1 * s, 20 * s, 30 * s, QColor(0xC8, 0xC8, 0xC8), QColor(0xF4, 0xF4, 0xF4));
        pinShape(p, 5 * s, 4 * s, 20 * s, 31 * s, QColor(0xE2, 0xE2, 0xE2), QColor(0xF4, 0xF4, 0xF4));
        pinShape(p, 1 * s, 7 * s, 21 * s, 34.5 * s, Qt::white, QColor(0x9A, 0x9A, 0x9A));
    } else {
        pinShape(p, 4 * s, 1 * s, 22 * s, 40.5 * s, Qt::white, QColor(0x9A, 0x9A, 0x9A));
    }
    return image;
}

// The car beside the popup's directions button, in the appearance's colour.
QImage directionsCar(const QColor &colour)
{
    QImage image = canvas(40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, 0, 40, 40));
    p.setBrush(Qt::white);
    QPainterPath body;
    body.moveTo(9, 25);
    body.lineTo(9, 20);
    body.lineTo(13, 13);
    body.lineTo(27, 13);
    body.lineTo(31, 20);
    body.lineTo(31, 25);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(colour);
    p.drawRect(QRectF(14.5, 15, 11, 4.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(11, 23, 6, 6));
    p.drawEllipse(QRectF(23, 23, 6, 6));
    p.setBrush(colour);
    p.drawEllipse(QRectF(12.8, 24.8, 2.4, 2.4));
    p.drawEllipse(QRectF(24.8, 24.8, 2.4, 2.4));
    return image;
}

// The map row's picture for an address that has no place: a faded street grid with a pin
// struck through, in the appearance's colour.
QImage mapEmptyState(const QColor &accent)
{
    const int w = 375, h = 145;
    QImage image(w * kScale, h * kScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xF5, 0xF5, 0xF5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    p.setPen(QPen(QColor(0xE3, 0xE3, 0xE3), 6));
    for (int x = -40; x < w + 40; x += 62)
        p.drawLine(QPointF(x, 0), QPointF(x + 30, h));
    for (int y = 18; y < h; y += 44)
        p.drawLine(QPointF(0, y), QPointF(w, y - 10));
    p.translate(w / 2.0 - 14, h / 2.0 - 22);
    QColor faded = accent;
    faded.setAlpha(150);
    p.setPen(Qt::NoPen);
    p.setBrush(faded);
    addressPin(p, 28);
    p.setPen(QPen(faded, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-4, 30), QPointF(32, -2));
    return image;
}

// A flag icon in its own colours: bands across or down, and a disc on the middle.
QImage flag(const std::vector<QColor> &bands, bool vertical, const QColor &disc = QColor())
{
    QImage image = canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = 24 * kScale;
    const QRectF field(s * 0.04, s * 0.2, s * 0.92, s * 0.6);
    QPainterPath clip;
    clip.addRoundedRect(field, s * 0.06, s * 0.06);
    p.setClipPath(clip);
    const int n = int(bands.size());
    for (int i = 0; i < n; ++i) {
        const QRectF band = vertical
            ? QRectF(field.x() + field.width() * i / n, field.y(), field.width() / n + 1, field.height())
            : QRectF(field.x(), field.y() + field.height() * i / n, field.width(), field.height() / n + 1);
        p.fillRect(band, bands[size_t(i)]);
    }
    if (disc.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(field.center(), field.height() * 0.28, field.height() * 0.28);
    }
    return image;
}

// A customer category's icon: a coloured badge with a white mark, shown in its own colours.
QImage categoryIcon(const QColor &badge, const std::function<void(QPainter &, qreal)> &mark)
{
    QImage image = canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = 24 * kScale;
    p.setPen(Qt::NoPen);
    p.setBrush(badge);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.22, s * 0.22);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    mark(p, s);
    return image;
}

void bagMark(QPainter &p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(s * 0.26, s * 0.4, s * 0.48, s * 0.36));
    p.setPen(QPen(Qt::white, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.36, s * 0.22, s * 0.28, s * 0.34), 0, 180 * 16);
}

void crossMark(QPainter &p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(s * 0.42, s * 0.22, s * 0.16, s * 0.56));
    p.drawRect(QRectF(s * 0.22, s * 0.42, s * 0.56, s * 0.16));
}

void gearMark(QPainter &p, qreal s)
{
    p.setPen(Qt::NoPen);
    const QPointF c(s * 0.5, s * 0.5);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 45);
        p.drawRect(QRectF(-s * 0.06, -s * 0.3, s * 0.12, s * 0.14));
        p.restore();
    }
    QPainterPath ring;
    ring.addEllipse(c, s * 0.2, s * 0.2);
    QPainterPath hole;
    hole.addEllipse(c, s * 0.08, s * 0.08);
    p.drawPath(ring.subtracted(hole));
}

void codeMark(QPainter &p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    const QPointF left[] = {{s * 0.38, s * 0.3}, {s * 0.22, s * 0.5}, {s * 0.38, s * 0.7}};
    const QPointF right[] = {{s * 0.62, s * 0.3}, {s * 0.78, s * 0.5}, {s * 0.62, s * 0.7}};
    p.drawPolyline(left, 3);
    p.drawPolyline(right, 3);
}

// A sample customer's company logo, which the sample publisher serves: the initials in white
// on the company's colour, beside a mark of stripes.
QImage companyLogo(const QString &initials, const QColor &colour)
{
    QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 4, 232, 112), 18, 18);
    p.setBrush(colour.lighter(150));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(20 + i * 18, 28, 10, 64), 5, 5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(58);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(86, 4, 146, 112), Qt::AlignCenter, initials);
    return image;
}

// A share-sheet entry's icon: a page with a folded corner and a coloured band with a short label.
QImage shareIcon(const QColor &band, const QString &label)
{
    const int points = 60;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    QPainterPath page;
    page.moveTo(s * 0.22, s * 0.08);
    page.lineTo(s * 0.62, s * 0.08);
    page.lineTo(s * 0.80, s * 0.26);
    page.lineTo(s * 0.80, s * 0.92);
    page.lineTo(s * 0.22, s * 0.92);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(0xE3, 0xE6, 0xE9));
    QPainterPath fold;
    fold.moveTo(s * 0.62, s * 0.08);
    fold.lineTo(s * 0.62, s * 0.26);
    fold.lineTo(s * 0.80, s * 0.26);
    fold.closeSubpath();
    p.drawPath(fold);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.50, s * 0.58, s * 0.26), s * 0.04, s * 0.04);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(s * (label.size() > 3 ? 0.13 : 0.17)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(s * 0.14, s * 0.50, s * 0.58, s * 0.26), Qt::AlignCenter, label);
    return image;
}

// The open-link entry's compass.
QImage safariIcon()
{
    const int points = 60;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    p.setPen(Qt::NoPen);
    QPainterPath north;
    north.moveTo(s * 0.70, s * 0.30);
    north.lineTo(s * 0.44, s * 0.44);
    north.lineTo(s * 0.56, s * 0.56);
    north.closeSubpath();
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPath(north);
    QPainterPath south;
    south.moveTo(s * 0.30, s * 0.70);
    south.lineTo(s * 0.44, s * 0.44);
    south.lineTo(s * 0.56, s * 0.56);
    south.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(south);
    return image;
}

// The save-image entry: a landscape picture with an arrow down into the album.
QImage saveImageIcon()
{
    const int points = 60;
    QImage image = canvas(points);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = points * kScale;
    p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
    p.setBrush(QColor(0xE3, 0xF2, 0xFD));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.6), s * 0.06, s * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    QPainterPath hill;
    hill.moveTo(s * 0.14, s * 0.68);
    hill.lineTo(s * 0.40, s * 0.36);
    hill.lineTo(s * 0.58, s * 0.56);
    hill.lineTo(s * 0.68, s * 0.46);
    hill.lineTo(s * 0.86, s * 0.68);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(QColor(0xFB, 0xC0, 0x2D));
    p.drawEllipse(QRectF(s * 0.64, s * 0.20, s * 0.12, s * 0.12));
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    QPainterPath arrow;
    arrow.moveTo(s * 0.44, s * 0.70);
    arrow.lineTo(s * 0.56, s * 0.70);
    arrow.lineTo(s * 0.56, s * 0.80);
    arrow.lineTo(s * 0.66, s * 0.80);
    arrow.lineTo(s * 0.50, s * 0.96);
    arrow.lineTo(s * 0.34, s * 0.80);
    arrow.lineTo(s * 0.44, s * 0.80);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return image;
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [<sample publisher images folder>]\n", argv[0]);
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
        // The cover-flow card's picture until the row's own arrives.
        {"contacts_icon@2x.png", avatar(QColor(0x4E, 0x8F, 0x9C), {})},
        {"image_placeholder@2x.png", placeholder()},
        // A map picture when none could be drawn.
        {"icon_photo@2x.png", placeholder()},
        {"picker_camera@2x.png", camera()},
        {"picker_sig@2x.png", signaturePlaceholder()},
        {"address_icon@2x.png", rowIcon(addressPin)},
        {"icon_folder@2x.png", rowIcon(folder)},
        {"email_icon@2x.png", rowIcon(envelope)},
        {"phone_icon@2x.png", rowIcon(mobilePhone)},
        {"land_phone_icon@2x.png", rowIcon(handset)},
        {"url_icon@2x.png", rowIcon(linkRings)},
        {"navigation_icon_arrow@2x.png", rowIcon(chevron, 14)},
        {"arrow_icon@2x.png", rowIcon(chevron, 14)},
        {"Salesforce@2x.png", cloudBadge()},
        {"mandatory_patch@2x.png", mandatoryPatch()},
        {"zl_survey_welcome@2x.png", surveyWelcome()},
        {"vorn_survey_welcome@2x.png", vornSurveyWelcome()},
        {"zl_thank_you@2x.png", thankYou(QColor(0x0E, 0x7B, 0xBC), QColor(0xDD, 0xE6, 0xF0))},
        {"vorn_thank_you@2x.png", thankYou(QColor(0x00, 0x79, 0x6B), QColor(0xD5, 0xE8, 0xE4))},
        {"icon_cloud@2x.png", spinnerCloud()},
        {"v_icon@2x.png", checkMark()},
        {"blank_solid@2x.png", blankSolid()},
        {"empty_circle@2x.png", emptyCircle()},
        {"action_icon_green@2x.png", actionIconGreen()},
        {"icon_airplane@2x.png", iconAirplane()},
        {"map_marker_full@2x.png", mapMarker(false)},
        {"map_marker_stacked@2x.png", mapMarker(true)},
        {"map_zl_directions@2x.png", directionsCar(QColor(0x0E, 0x7B, 0xBC))},
        {"map_vorn_directions@2x.png", directionsCar(QColor(0x00, 0x79, 0x6B))},
        {"sort_up_icon@2x.png", rowIcon(triangleUp, 14)},
        {"sort_down_icon@2x.png", rowIcon(triangleDown, 14)},
        {"map_empty_state@2x.png", mapEmptyState(QColor(0x0E, 0x7B, 0xBC))},
        {"vorn_map_empty_state@2x.png", mapEmptyState(QColor(0x00, 0x79, 0x6B))},
        {"icon_canada@2x.png", flag({QColor(0xD5, 0x2B, 0x1E), Qt::white, QColor(0xD5, 0x2B, 0x1E)}, true, QColor(0xD5, 0x2B, 0x1E))},
        {"icon_china@2x.png", flag({QColor(0xDE, 0x29, 0x10)}, false, QColor(0xFF, 0xDE, 0x00))},
        {"icon_france@2x.png", flag({QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}, true)},
        {"icon_germany@2x.png", flag({Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, false)},
        {"icon_israel@2x.png", flag({QColor(0x00, 0x38, 0xB8), Qt::white, Qt::white, Qt::white, QColor(0x00, 0x38, 0xB8)}, false)},
        {"icon_italy@2x.png", flag({QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)}, true)},
        {"icon_japan@2x.png", flag({Qt::white}, false, QColor(0xBC, 0x00, 0x2D))},
        {"icon_russia@2x.png", flag({Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)}, false)},
        {"icon_spain@2x.png", flag({QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)}, false)},
        {"icon_swizerland@2x.png", flag({QColor(0xDA, 0x29, 0x1C)}, false, Qt::white)},
        {"icon_uk@2x.png", flag({QColor(0x01, 0x21, 0x69), QColor(0xC8, 0x10, 0x2E), QColor(0x01, 0x21, 0x69)}, false)},
        {"icon_usa@2x.png", flag({QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34), Qt::white, QColor(0xB2, 0x22, 0x34)}, false)},
        {"category_retail@2x.png", categoryIcon(QColor(0xE6, 0x7E, 0x22), bagMark)},
        {"category_health@2x.png", categoryIcon(QColor(0xC0, 0x39, 0x2B), crossMark)},
        {"category_industry@2x.png", categoryIcon(QColor(0x54, 0x6E, 0x7A), gearMark)},
        {"category_software@2x.png", categoryIcon(QColor(0x3D, 0x7E, 0xC9), codeMark)},
        {"grid_address_icon@2x.png", rowIcon(addressPin, 20)},
        {"grid_url_icon@2x.png", rowIcon(linkRings, 20)},
        {"grid_email_icon@2x.png", rowIcon(envelope, 20)},
        {"grid_phone_icon@2x.png", rowIcon(mobilePhone, 20)},
        {"grid_land_phone_icon@2x.png", rowIcon(handset, 20)},
        {"action_icon@2x.png", rowIcon(threeDots, 20)},
        {"action_icon_orange@2x.png", actionStatusIcon(QColor(0xF2, 0x9B, 0x1D), StatusMark::Clock)},
        {"action_icon_red@2x.png", actionStatusIcon(QColor(0xD9, 0x3A, 0x3A), StatusMark::Cross)},
        {"action_icon_sent@2x.png", actionStatusIcon(QColor(0x2F, 0x80, 0xED), StatusMark::Plane)},
        {"salesforce@2x.png", cloudBadge()},
        {"blank_icon@2x.png", blankIcon()},
        {"phone_swipe@2x.png", swipeIcon(mobilePhone)},
        {"land_phone_swipe@2x.png", swipeIcon(handset)},
        {"text_swipe@2x.png", swipeIcon(speechBubble)},
        {"mail_swipe@2x.png", swipeIcon(envelope)},
        {"trash_icon1@2x.png", trashButton(107)},
        {"trash_icon2@2x.png", trashButton(162)},
        {"trash_icon3@2x.png", trashButton(217)},
        {"icon_info@2x.png", infoIcon()},
        {"pending_action_bulb@2x.png", pendingActionBulb()},
        {"preview_file@2x.png", shareIcon(QColor(0x78, 0x90, 0x9C), QStringLiteral("DOC"))},
        {"preview_image_icon@2x.png", shareIcon(QColor(0x8E, 0x24, 0xAA), QStringLiteral("IMG"))},
        {"preview_pdf_icon@2x.png", shareIcon(QColor(0xD3, 0x2F, 0x2F), QStringLiteral("PDF"))},
        {"preview_word@2x.png", shareIcon(QColor(0x1E, 0x5A, 0xB4), QStringLiteral("W"))},
        {"preview_power_point@2x.png", shareIcon(QColor(0xD2, 0x4A, 0x26), QStringLiteral("P"))},
        {"preview_excel@2x.png", shareIcon(QColor(0x1D, 0x7A, 0x45), QStringLiteral("X"))},
        {"preview_video@2x.png", shareIcon(QColor(0x37, 0x47, 0x4F), QStringLiteral("\u25B6"))},
        {"preview_keynote@2x.png", shareIcon(QColor(0x1E, 0x88, 0xE5), QStringLiteral("KEY"))},
        {"preview_numbers@2x.png", shareIcon(QColor(0x43, 0xA0, 0x47), QStringLiteral("NUM"))},
        {"preview_pages@2x.png", shareIcon(QColor(0xF5, 0x7C, 0x00), QStringLiteral("PAGE"))},
        {"save_image_icon@2x.png", saveImageIcon()},
        {"icon_safari@2x.png", safariIcon()},
    };
    for (const auto &entry : images) {
        const QString path = out.filePath(QString::fromLatin1(entry.name));
        if (!entry.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    if (argc == 3) {
        // The sample customers' logos, for the customers report's image rows.
        const QDir samples(QString::fromLocal8Bit(argv[2]));
        const struct
        {
            const char *slug;
            const char *initials;
            QColor colour;
        } logos[] = {
            {"northwind", "NT", QColor(0x1E, 0x88, 0xE5)}, {"contoso", "CP", QColor(0x43, 0xA0, 0x47)},
            {"fabrikam", "FT", QColor(0xF4, 0x51, 0x1E)},  {"tailspin", "TT", QColor(0x8E, 0x24, 0xAA)},
            {"wingtip", "WO", QColor(0x00, 0x89, 0x7B)},   {"alpine", "AS", QColor(0x39, 0x49, 0xAB)},
            {"coho", "CV", QColor(0xAD, 0x14, 0x57)},      {"lucerne", "LP", QColor(0x6D, 0x4C, 0x41)},
        };
        for (const auto &logo : logos) {
            const QString path = samples.filePath(QStringLiteral("logo-%1.png").arg(QLatin1String(logo.slug)));
            if (!companyLogo(QLatin1String(logo.initials), logo.colour).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        const QDir people(samples.filePath(QStringLiteral("people")));
        const QColor backgrounds[] = {QColor(0xCF, 0xD8, 0xDC), QColor(0xD7, 0xCC, 0xC8), QColor(0xC5, 0xCA, 0xE9),
                                      QColor(0xB2, 0xDF, 0xDB), QColor(0xF8, 0xBB, 0xD0)};
        const QColor shirts[] = {QColor(0x37, 0x47, 0x4F), QColor(0x28, 0x35, 0x93), QColor(0x00, 0x69, 0x5C),
                                 QColor(0x6A, 0x1B, 0x9A), QColor(0xBF, 0x36, 0x0C)};
        const QColor skins[] = {QColor(0xF1, 0xC2, 0x9B), QColor(0xC6, 0x8B, 0x59), QColor(0x8D, 0x55, 0x24),
                                QColor(0xE0, 0xAC, 0x69)};
        const QColor hairs[] = {QColor(0x3B, 0x2A, 0x20), QColor(0x1C, 0x1C, 0x1C), QColor(0xA5, 0x6B, 0x2F),
                                QColor(0x9E, 0x9E, 0x9E)};
        for (int i = 0; i < 10; ++i) {
            const QImage face = portrait(backgrounds[i % 5], shirts[(i * 3) % 5], skins[(i * 7) % 4], hairs[(i * 5) % 4], i % 2 == 0);
            const QString path = people.filePath(QStringLiteral("p%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
            if (!face.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
