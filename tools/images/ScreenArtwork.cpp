// The screens' larger pictures (survey covers, map pins and empty states, flags, category icons,
// share icons) and the sample publisher's logos.

#include "Artwork.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <vector>

namespace artwork {

// The mandatory patch in a survey card's top-right corner: a red corner triangle with a white
// asterisk.
QImage mandatoryPatch()
{
    return drawing(24, [](QPainter &p, qreal s) {
        const QPainterPath corner = closedPath({{0, 0}, {s, 0}, {s, s}});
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
    });
}

// The survey welcome cover of the default appearance: a clipboard with a ticked checklist.
QImage surveyWelcome()
{
    return picture(280, 200, [](QPainter &p) {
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
    });
}

// The survey's thank-you picture: a sent envelope with a tick on a soft disc, in the accent.
QImage thankYou(const QColor &accent, const QColor &disc)
{
    return picture(220, 180, [&](QPainter &p) {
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
    });
}

// The survey welcome cover of the second appearance: rolling hills along the bottom edge.
QImage vornSurveyWelcome()
{
    return picture(384, 130, [](QPainter &p) {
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
    });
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
    return picture(40, 40, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0, 0, 40, 40));
        p.setBrush(Qt::white);
        const QPainterPath body = closedPath({{9, 25}, {9, 20}, {13, 13}, {27, 13}, {31, 20}, {31, 25}});
        p.drawPath(body);
        p.setBrush(colour);
        p.drawRect(QRectF(14.5, 15, 11, 4.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(11, 23, 6, 6));
        p.drawEllipse(QRectF(23, 23, 6, 6));
        p.setBrush(colour);
        p.drawEllipse(QRectF(12.8, 24.8, 2.4, 2.4));
        p.drawEllipse(QRectF(24.8, 24.8, 2.4, 2.4));
    });
}

// The map row's picture for an address that has no place: a faded street grid with a pin
// struck through, in the appearance's colour.
QImage mapEmptyState(const QColor &accent)
{
    const int w = 375, h = 145;
    return picture(w, h, [&](QPainter &p) {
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
    }, QColor(0xF5, 0xF5, 0xF5));
}

// A flag icon in its own colours: bands across or down, and a disc on the middle.
QImage flag(const std::vector<QColor> &bands, bool vertical, const QColor &disc)
{
    return drawing(24, [&](QPainter &p, qreal s) {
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
    });
}

// A customer category's icon: a coloured badge with a white mark, shown in its own colours.
QImage categoryIcon(const QColor &badge, const std::function<void(QPainter &, qreal)> &mark)
{
    return drawing(24, [&](QPainter &p, qreal s) {
        p.setPen(Qt::NoPen);
        p.setBrush(badge);
        p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.22, s * 0.22);
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        mark(p, s);
    });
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
    return drawing(60, [&](QPainter &p, qreal s) {
        const QPainterPath page = closedPath({{s * 0.22, s * 0.08}, {s * 0.62, s * 0.08}, {s * 0.80, s * 0.26},
                                              {s * 0.80, s * 0.92}, {s * 0.22, s * 0.92}});
        p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setBrush(QColor(0xE3, 0xE6, 0xE9));
        const QPainterPath fold = closedPath({{s * 0.62, s * 0.08}, {s * 0.62, s * 0.26}, {s * 0.80, s * 0.26}});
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
    });
}

// The open-link entry's compass.
QImage safariIcon()
{
    return drawing(60, [](QPainter &p, qreal s) {
        p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
        p.setBrush(QColor(0x1E, 0x88, 0xE5));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        p.setPen(Qt::NoPen);
        const QPainterPath north = closedPath({{s * 0.70, s * 0.30}, {s * 0.44, s * 0.44}, {s * 0.56, s * 0.56}});
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawPath(north);
        const QPainterPath south = closedPath({{s * 0.30, s * 0.70}, {s * 0.44, s * 0.44}, {s * 0.56, s * 0.56}});
        p.setBrush(Qt::white);
        p.drawPath(south);
    });
}

// The save-image entry: a landscape picture with an arrow down into the album.
QImage saveImageIcon()
{
    return drawing(60, [](QPainter &p, qreal s) {
        p.setPen(QPen(QColor(0x9E, 0xA4, 0xAB), s * 0.02));
        p.setBrush(QColor(0xE3, 0xF2, 0xFD));
        p.drawRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.6), s * 0.06, s * 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x43, 0xA0, 0x47));
        const QPainterPath hill = closedPath({{s * 0.14, s * 0.68}, {s * 0.40, s * 0.36}, {s * 0.58, s * 0.56},
                                              {s * 0.68, s * 0.46}, {s * 0.86, s * 0.68}});
        p.drawPath(hill);
        p.setBrush(QColor(0xFB, 0xC0, 0x2D));
        p.drawEllipse(QRectF(s * 0.64, s * 0.20, s * 0.12, s * 0.12));
        p.setBrush(QColor(0x1E, 0x88, 0xE5));
        const QPainterPath arrow = closedPath({{s * 0.44, s * 0.70}, {s * 0.56, s * 0.70}, {s * 0.56, s * 0.80},
                                               {s * 0.66, s * 0.80}, {s * 0.50, s * 0.96}, {s * 0.34, s * 0.80},
                                               {s * 0.44, s * 0.80}});
        p.drawPath(arrow);
    });
}

} // namespace artwork
