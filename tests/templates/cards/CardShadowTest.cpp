/*
 * Compares CardShadowEffect with Qt's stock drop shadow on one card, pixel by pixel, and counts
 * how often it really blurs. A scene paints a card on a coloured ground into an image at a chosen
 * pixel ratio. The test draws the stock version first and holds the first frame, a repeated frame
 * and a second card of the same outline against it.
 */
#include "templates/cards/CardShadowEffect.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

// A card on a coloured ground, with room around it for its shadow to show.
struct Scene
{
    QWidget ground;
    // Owned by the ground as its child widget, so it is deleted together with the scene.
    QLabel *card;

    Scene(bool opaque, const QPoint &at)
    {
        ground.resize(240, 160);
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, QColor(230, 240, 250));
        ground.setPalette(palette);
        card = new QLabel(QStringLiteral("Replace filter unit"), &ground);
        card->setGeometry(QRect(at, QSize(150, 90)));
        // An opaque card casts the shadow of its rectangle; without a background just the text
        // casts one.
        card->setAutoFillBackground(opaque);
        QPalette cardPalette = card->palette();
        cardPalette.setColor(QPalette::Window, Qt::white);
        card->setPalette(cardPalette);
    }

    // Gives both kinds of effect the same settings, so a difference in the picture can come from
    // the drawing alone. The card takes ownership of the effect.
    QImage draw(QGraphicsDropShadowEffect *effect, qreal ratio)
    {
        effect->setBlurRadius(8);
        effect->setOffset(3, 4);
        effect->setColor(QColor(0, 0, 0, 120));
        card->setGraphicsEffect(effect);
        return render(ratio);
    }

    // The ground at `ratio` device pixels a point, as a scaled display shows it.
    QImage render(qreal ratio)
    {
        // The image is sized in device pixels: 240 by 160 points at a ratio of 1.5 make 360 by
        // 240. Setting the ratio on the image then lets the ground paint in points.
        QImage image((QSizeF(ground.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        ground.render(&image);
        return image;
    }
};

// The pixels two drawings differ in, with the first of them; empty when they are the same.
std::string differences(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    // Counts every differing pixel, but the text is made just for the first, since count++ == 0
    // holds once.
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral(" first at %1,%2: %3 against %4").arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return count ? QStringLiteral("%1 pixels differ;").arg(count).toStdString() + first.toStdString() : std::string();
}

struct ShadowCase
{
    const char *name;
    bool opaque;
    QPoint at;
    qreal ratio;
    // True where the effect is expected to blur once and reuse the result. Where it is false the
    // counter must not move at all, yet the picture must still match the stock one.
    bool kept;
};

TEST(CardShadow, DrawsWhatTheStockDropShadowDraws)
{
    // The cases with a negative position put the card partly outside the ground, so its shadow is
    // drawn with the top left cut off. At a ratio of 1.5 even an opaque card is expected not to be
    // kept.
    const ShadowCase cases[] = {
        {"an opaque card", true, QPoint(40, 30), 1, true},
        {"an opaque card cut by the edge", true, QPoint(-20, -15), 1, true},
        {"a card without a background", false, QPoint(40, 30), 1, false},
        {"an opaque card at two pixels a point", true, QPoint(40, 30), 2, true},
        {"an opaque card cut by the edge at two pixels a point", true, QPoint(-20, -15), 2, true},
        {"an opaque card at a pixel and a half a point", true, QPoint(40, 30), 1.5, false},
    };
    for (const ShadowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept shadows outlive a scene. Without this a shadow from an earlier case could serve
        // this one, and the counter would rise by 0 instead of 1.
        CardShadowEffect::clearKeptShadows();
        Scene stock(c.opaque, c.at);
        const QImage expected = stock.draw(new QGraphicsDropShadowEffect, c.ratio);
        Scene kept(c.opaque, c.at);
        // The counter runs on across cases, so the difference from this value is what gets
        // checked.
        const int before = CardShadowEffect::blurCount();
        const QImage first = kept.draw(new CardShadowEffect, c.ratio);
        EXPECT_EQ(CardShadowEffect::blurCount() - before, c.kept ? 1 : 0);
        EXPECT_EQ(differences(first, expected), "");
        // The next frame, and another card of the same outline, reuse the shadow.
        const QImage again = kept.render(c.ratio);
        Scene other(c.opaque, c.at);
        EXPECT_EQ(differences(other.draw(new CardShadowEffect, c.ratio), expected), "");
        EXPECT_EQ(differences(again, expected), "");
        // Still one blur after three drawings on two cards, so the shadow is shared between
        // effects and not tied to the one that made it.
        EXPECT_EQ(CardShadowEffect::blurCount() - before, c.kept ? 1 : 0);
        if (c.opaque) {
            // Guards against two equal pictures without a shadow. The point lies 2 past the card's
            // lower right corner: for a card at 40,30 it is 192,122, which is outside the card but
            // within the shadow's offset of 3,4. At two pixels a point it becomes pixel 384,244.
            EXPECT_NE(expected.pixel(QPointF((c.at + QPoint(150 + 2, 90 + 2)) * c.ratio).toPoint()), QColor(230, 240, 250).rgb())
                << "the shadow shows";
        }
    }
}

} // namespace
