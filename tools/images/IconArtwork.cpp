// The app's icons, row marks and badges.

#include "Artwork.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace artwork {

// A person's head and shoulders in white on a round badge of `badge`.
QImage avatar(const QColor &badge, const std::function<void(QPainter &, qreal)> &hair)
{
    return drawing(60, [&](QPainter &p, qreal s) {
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
    });
}

QImage placeholder()
{
    return drawing(60, [](QPainter &p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE6, 0xE8, 0xEB));
        p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.08, s * 0.08);
        p.setBrush(QColor(0xB4, 0xBA, 0xC2));
        const QPainterPath hills = closedPath({{s * 0.12, s * 0.8}, {s * 0.38, s * 0.45}, {s * 0.55, s * 0.66},
                                               {s * 0.68, s * 0.54}, {s * 0.88, s * 0.8}});
        p.drawPath(hills);
        p.drawEllipse(QRectF(s * 0.62, s * 0.18, s * 0.16, s * 0.16));
    });
}

QImage camera()
{
    return drawing(44, [](QPainter &p, qreal s) {
        const QColor ink(0x8A, 0x92, 0x9C);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.56), s * 0.08, s * 0.08);
        p.drawRoundedRect(QRectF(s * 0.34, s * 0.18, s * 0.32, s * 0.14), s * 0.04, s * 0.04);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.17, s * 0.17);
        p.setBrush(ink);
        p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.11, s * 0.11);
    });
}

// A signature row without a signature: a pen stroke over the line it is signed on.
QImage signaturePlaceholder()
{
    return drawing(44, [](QPainter &p, qreal s) {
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
    });
}

// The list rows' type icons: dark shapes on transparent, which the rows recolour.
QImage rowIcon(const std::function<void(QPainter &, qreal)> &draw, int points)
{
    return drawing(points, [&](QPainter &p, qreal s) {
        const QColor ink(0x33, 0x33, 0x33);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        draw(p, s);
    });
}

// The activity log's details mark: a ring around a lower-case "i", in one colour that the row
// recolours by its state.
QImage infoIcon()
{
    return drawing(24, [](QPainter &p, qreal s) {
        const QColor ink(0x33, 0x33, 0x33);
        p.setPen(QPen(ink, s * 0.08));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(s * 0.44, s * 0.24, s * 0.12, s * 0.12));
        p.drawRoundedRect(QRectF(s * 0.445, s * 0.42, s * 0.11, s * 0.34), s * 0.03, s * 0.03);
    });
}

// The main screen's pending-actions button: a light bulb, recoloured to the bar's colour.
QImage pendingActionBulb()
{
    return drawing(24, [](QPainter &p, qreal s) {
        const QColor ink(0x33, 0x33, 0x33);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath glass;
        glass.addEllipse(QRectF(s * 0.22, s * 0.06, s * 0.56, s * 0.56));
        const QPainterPath neck = closedPath({{s * 0.30, s * 0.50}, {s * 0.70, s * 0.50}, {s * 0.63, s * 0.70},
                                              {s * 0.37, s * 0.70}});
        p.drawPath(glass.united(neck));
        p.drawRoundedRect(QRectF(s * 0.37, s * 0.74, s * 0.26, s * 0.07), s * 0.02, s * 0.02);
        p.drawRoundedRect(QRectF(s * 0.40, s * 0.84, s * 0.20, s * 0.07), s * 0.02, s * 0.02);
        // The filament's glint, left transparent.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::transparent, s * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(s * 0.32, s * 0.16, s * 0.36, s * 0.36), 100 * 16, 70 * 16);
    });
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

// The directory's swipe buttons: dark shapes on transparent, recoloured by the app.
QImage swipeIcon(const std::function<void(QPainter &, qreal)> &draw)
{
    return rowIcon(draw, 30);
}

void speechBubble(QPainter &p, qreal s)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(s * 0.12, s * 0.18, s * 0.76, s * 0.5), s * 0.18, s * 0.18);
    const QPainterPath tail = closedPath({{s * 0.3, s * 0.6}, {s * 0.22, s * 0.84}, {s * 0.48, s * 0.64}});
    p.drawPath(bubble.united(tail));
}

// The items compositor's trash buttons: a red rounded panel as tall as the card of one, two or
// three parameters, with a white bin in its middle; 50 points wide, the button's width.
QImage trashButton(int cardHeight)
{
    constexpr int width = 50;
    return picture(width, cardHeight, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawRoundedRect(QRectF(4, 6, width - 8, cardHeight - 12), 4, 4);
        const QPointF centre(width / 2.0, cardHeight / 2.0);
        p.setBrush(Qt::white);
        // Lid with its handle, then the bin with three slots.
        p.drawRoundedRect(QRectF(centre.x() - 9, centre.y() - 10, 18, 3), 1, 1);
        p.drawRect(QRectF(centre.x() - 3, centre.y() - 12.5, 6, 2.5));
        const QPainterPath bin = closedPath({{centre.x() - 7.5, centre.y() - 6}, {centre.x() + 7.5, centre.y() - 6},
                                             {centre.x() + 6, centre.y() + 11}, {centre.x() - 6, centre.y() + 11}});
        p.drawPath(bin);
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        for (const qreal x : {-3.5, 0.0, 3.5})
            p.drawRoundedRect(QRectF(centre.x() + x - 0.9, centre.y() - 3, 1.8, 11), 0.9, 0.9);
    });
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

// A cloud badge in its own colours; the row does not recolour it.
QImage cloudBadge()
{
    return drawing(44, [](QPainter &p, qreal s) {
        QPainterPath cloud;
        cloud.addEllipse(QRectF(s * 0.08, s * 0.36, s * 0.34, s * 0.34));
        cloud.addEllipse(QRectF(s * 0.24, s * 0.2, s * 0.36, s * 0.4));
        cloud.addEllipse(QRectF(s * 0.46, s * 0.26, s * 0.32, s * 0.34));
        cloud.addEllipse(QRectF(s * 0.6, s * 0.38, s * 0.32, s * 0.32));
        cloud.addRect(QRectF(s * 0.25, s * 0.5, s * 0.5, s * 0.2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0xA1, 0xE0));
        p.drawPath(cloud.simplified());
    });
}

// The spinner's cloud, one colour: the spinner tints its shape.
QImage spinnerCloud()
{
    return drawing(40, [](QPainter &p, qreal s) {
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
    });
}

// The picker row's check mark, one colour: the row tints it.
QImage checkMark()
{
    return drawing(32, [](QPainter &p, qreal s) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(s * 0.24, s * 0.52), QPointF(s * 0.42, s * 0.7), QPointF(s * 0.76, s * 0.3)}));
    });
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
    return drawing(22, [](QPainter &p, qreal s) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, s * 0.08));
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    });
}

// The write-back status badges, in their own colours: a disc with a mark cut out of it.
QImage actionStatusIcon(const QColor &colour, StatusMark mark)
{
    return drawing(22, [&](QPainter &p, qreal s) {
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
    });
}

// The selected mark of a slicer value row: a disc with the check mark cut out, one colour.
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
    return drawing(64, [](QPainter &p, qreal s) {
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
    });
}

} // namespace artwork
