#include "templates/cards/CardShadowEffect.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <list>
#include <optional>

namespace {

// A few outlines cover a screen: every card of a layout has one size; cards cut by the window's
// edge have others while they scroll in.
constexpr size_t KeptShadowLimit = 12;

int blurs = 0;

struct KeptShadow
{
    QSize size;
    QRect card; // where the card lies in the padded picture
    qreal ratio = 1; // device pixels a point
    qreal radius = 0;
    QPointF offset;
    QRgb color = 0;
    QByteArray coverage; // one byte per pixel of the padded picture: 0 or 255
    // The shadow as the stock effect draws it under the card, with the covered pixels black:
    // the card covers those wholly, so they never show.
    QImage shadow;
};

std::list<KeptShadow> &keptShadows()
{
    static std::list<KeptShadow> kept;
    return kept;
}

// The coverage of every pixel when each is wholly covered or wholly clear, and nothing is
// covered outside `card`; empty otherwise.
QByteArray binaryCoverage(const QImage &image, const QRect &card)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return {};
    const int width = image.width();
    // The columns of the card, within the picture; rows outside the card have none.
    const int cardFrom = std::clamp(card.left(), 0, width);
    const int cardTo = std::clamp(card.right() + 1, cardFrom, width);
    QByteArray coverage(qsizetype(width) * image.height(), Qt::Uninitialized);
    char *out = coverage.data();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const bool cardRow = y >= card.top() && y <= card.bottom();
        const int from = cardRow ? cardFrom : width;
        const int to = cardRow ? cardTo : width;
        for (int x = 0; x < from; ++x) {
            if (qAlpha(line[x]) != 0)
                return {};
            out[x] = 0;
        }
        for (int x = from; x < to; ++x) {
            const uint alpha = uint(qAlpha(line[x]));
            if (alpha - 1u < 254u) // neither clear nor wholly covered
                return {};
            out[x] = char(alpha);
        }
        for (int x = to; x < width; ++x) {
            if (qAlpha(line[x]) != 0)
                return {};
            out[x] = 0;
        }
        out += width;
    }
    return coverage;
}

// The stock effect, telling which picture of its source it drew from.
class ProbedShadow : public QGraphicsDropShadowEffect
{
public:
    QSize drawnSize;
    QPoint drawnAt;

protected:
    void draw(QPainter *painter) override
    {
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &drawnAt, QGraphicsEffect::PadToEffectiveBoundingRect);
        drawnSize = source.size();
        QGraphicsDropShadowEffect::draw(painter);
    }
};

// Paints an outline as opaque black: what the stock effect blurs.
class OutlineWidget : public QWidget
{
public:
    OutlineWidget(QImage outline, QWidget *parent) : QWidget(parent), m_outline(std::move(outline)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_outline);
    }

private:
    QImage m_outline;
};

// Runs the stock effect over a card of the outline alone, placed as the card is in its padded
// picture, so the effect blurs the same picture the card's own would; nothing when it did not.
std::optional<QImage> blurredShadow(const QByteArray &coverage, const QSize &size, const QRect &card, const QRect &cardPoints,
                                    qreal ratio, const QGraphicsDropShadowEffect &like)
{
    // The ground is laid out in points: at a scaled display it must come to whole points for the
    // picture to be the card's own.
    const QSizeF groundPoints = QSizeF(size) / ratio;
    if (QSizeF(groundPoints.toSize()) != groundPoints)
        return std::nullopt;
    QImage outline(card.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < card.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(outline.scanLine(y));
        const char *in = coverage.constData() + qsizetype(y + card.y()) * size.width() + card.x();
        for (int x = 0; x < card.width(); ++x)
            line[x] = in[x] ? qRgba(0, 0, 0, 255) : 0;
    }
    outline.setDevicePixelRatio(ratio);
    // The ground gives the shadow room around the card, as the card's parent does.
    QWidget ground;
    ground.setAttribute(Qt::WA_DontShowOnScreen);
    ground.resize(groundPoints.toSize());
    auto *widget = new OutlineWidget(outline, &ground);
    widget->setGeometry(cardPoints);
    auto *effect = new ProbedShadow;
    effect->setBlurRadius(like.blurRadius());
    effect->setOffset(like.offset());
    effect->setColor(like.color());
    widget->setGraphicsEffect(effect);
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(ratio);
    shadow.fill(0);
    ground.render(&shadow, QPoint(), QRegion(), QWidget::DrawChildren);
    ++blurs;
    if (effect->drawnSize != size || !effect->drawnAt.isNull())
        return std::nullopt;
    return shadow;
}

} // namespace

CardShadowEffect::CardShadowEffect(QObject *parent) : QGraphicsDropShadowEffect(parent) {}

int CardShadowEffect::blurCount()
{
    return blurs;
}

void CardShadowEffect::clearKeptShadows()
{
    keptShadows().clear();
}

void CardShadowEffect::draw(QPainter *painter)
{
    if (blurRadius() <= 0 && offset().isNull()) {
        drawSource(painter);
        return;
    }
    QPoint at;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &at, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    // Where the card lies in its padded picture, in points and in the picture's pixels; a card not
    // on whole pixels draws as it always did.
    const qreal ratio = source.devicePixelRatio();
    const QRectF bounds = sourceBoundingRect(Qt::DeviceCoordinates).translated(-at);
    const QRectF boundsPixels(bounds.topLeft() * ratio, bounds.size() * ratio);
    const QRect cardPoints = bounds.toRect();
    const QRect card = boundsPixels.toRect();
    const QImage image = source.toImage();
    const QByteArray coverage = QRectF(cardPoints) == bounds && QRectF(card) == boundsPixels && !card.isEmpty()
                                    ? binaryCoverage(image, card)
                                    : QByteArray();
    if (coverage.isEmpty()) {
        QGraphicsDropShadowEffect::draw(painter);
        return;
    }
    std::list<KeptShadow> &kept = keptShadows();
    const QRgb rgba = color().rgba();
    auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptShadow &k) {
        return k.size == image.size() && k.card == card && k.ratio == ratio && k.radius == blurRadius() &&
               k.offset == offset() && k.color == rgba && k.coverage == coverage;
    });
    if (found == kept.end()) {
        std::optional<QImage> shadow = blurredShadow(coverage, image.size(), card, cardPoints, ratio, *this);
        if (!shadow) {
            QGraphicsDropShadowEffect::draw(painter);
            return;
        }
        kept.push_front(
            KeptShadow{image.size(), card, ratio, blurRadius(), offset(), rgba, coverage, std::move(*shadow)});
        if (kept.size() > KeptShadowLimit)
            kept.pop_back();
        found = kept.begin();
    } else if (found != kept.begin()) {
        kept.splice(kept.begin(), kept, found);
        found = kept.begin();
    }
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(at, found->shadow);
    painter->drawPixmap(at, source);
    painter->setWorldTransform(restore);
}
