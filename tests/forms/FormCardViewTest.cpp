// The question card's face and shadow, drawn from pictures made once, against the outline and
// the stock drop shadow drawn as such, at one and two device pixels a point.

#include "tests/support/PixelDifference.h"
#include "forms/base/FormCardView.h"

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Look
{
    QSize size;
    double borderWidth;
    double radius;
    QColor fill;
    double shadowOpacity;
};

// The outline as a card is meant to look: the rounded face filled, its border stroked.
class Outline : public QWidget
{
public:
    Outline(const Look &look, const QColor &border, QWidget *parent) : QWidget(parent), m_look(look), m_border(border) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = m_look.borderWidth / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_look.radius, m_look.radius);
        painter.fillPath(path, m_look.fill);
        if (m_look.borderWidth > 0) {
            painter.setPen(QPen(m_border, m_look.borderWidth));
            painter.drawPath(path);
        }
    }

private:
    Look m_look;
    QColor m_border;
};

const QColor Border(205, 210, 216);
const QColor Ground(230, 240, 250);

std::unique_ptr<QWidget> ground()
{
    auto widget = std::make_unique<QWidget>();
    widget->resize(420, 260);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Ground);
    widget->setPalette(palette);
    return widget;
}

QImage render(QWidget &widget, qreal ratio)
{
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

// The largest difference of a colour channel between two drawings, and where.
std::string largestDifference(const QImage &a, const QImage &b, int *largest)
{
    *largest = 0;
    std::string where;
    if (a.size() != b.size()) {
        *largest = 255;
        return "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = tests::channelDifference(p, q);
            if (d > *largest) {
                *largest = d;
                where = std::to_string(x) + "," + std::to_string(y) + " " + QColor(p).name(QColor::HexArgb).toStdString() + " for "
                        + QColor(q).name(QColor::HexArgb).toStdString();
            }
        }
    return where;
}

TEST(FormCardViewTest, DrawsAsTheOutlineAndTheStockShadow)
{
    const Look looks[] = {
        {{360, 180}, 1, 2, Qt::white, 0},
        {{360, 180}, 1, 2, Qt::white, 0.1},
        {{300, 64}, 1, 2, Qt::white, 0.4},
        {{200, 120}, 2, 6, QColor(250, 250, 240), 0.3},
        {{240, 100}, 1, 2, QColor(255, 255, 255, 128), 0.5},
        {{120, 90}, 0, 3, QColor(90, 140, 200), 0},
        // Too small for the pictures: drawn as such.
        {{12, 10}, 1, 2, Qt::white, 0.2},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Look &look : looks) {
            std::unique_ptr<QWidget> drawn = ground();
            auto *card = new FormCardView(drawn.get());
            card->setGeometry(QRect(QPoint(24, 30), look.size));
            card->setBorderWidth(look.borderWidth);
            card->setBorderColor(Border);
            card->setCornerRadius(look.radius);
            card->setFillColor(look.fill);
            card->setShadowOffset(QPointF(0, 1.5));
            card->setShadowRadius(2);
            card->setShadowOpacity(look.shadowOpacity);

            std::unique_ptr<QWidget> meant = ground();
            auto *outline = new Outline(look, Border, meant.get());
            outline->setGeometry(card->geometry());
            if (look.shadowOpacity > 0) {
                auto *stock = new QGraphicsDropShadowEffect;
                stock->setOffset(0, 1.5);
                stock->setBlurRadius(4);
                QColor shade(Qt::black);
                shade.setAlphaF(float(look.shadowOpacity));
                stock->setColor(shade);
                outline->setGraphicsEffect(stock);
            }
            // Twice: the second paint draws from the pictures the first one made.
            for (int pass = 0; pass < 2; ++pass) {
                int largest = 0;
                const std::string where = largestDifference(render(*drawn, ratio), render(*meant, ratio), &largest);
                // At two pixels a point the stock shadow's corners round a few levels apart
                // from one card to another; elsewhere the drawings agree to rounding.
                EXPECT_LE(largest, ratio == 1 || look.shadowOpacity == 0 ? 2 : 6) << "at " << where << ", " << look.size.width() << "x" << look.size.height() << " shadow "
                                      << look.shadowOpacity << " ratio " << ratio;
            }
            // The shadow shows past the card's top and sides, the face's inside is its fill.
            if (look.shadowOpacity > 0 && look.fill.alpha() == 255 && look.size.width() > 40) {
                const QImage image = render(*drawn, ratio);
                const QPoint side = QPointF(QPointF(card->geometry().left() - 1, card->geometry().center().y()) * ratio).toPoint();
                EXPECT_LT(qGreen(image.pixel(side)), Ground.green()) << "no shadow left of the card";
                const QPoint inside = QPointF(QPointF(card->geometry().center()) * ratio).toPoint();
                EXPECT_EQ(QColor(image.pixel(inside)), look.fill);
            }
        }
    }
}

} // namespace
