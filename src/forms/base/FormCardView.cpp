#include "forms/base/FormCardView.h"

#include <QGraphicsDropShadowEffect>
#include <QEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The card's face: the rounded rectangle filled, then its border stroked.
void paintFace(QPainter &painter, const QSizeF &size, double borderWidth, const QColor &border, double radius, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth / 2;
    const QRectF face = QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(face, radius, radius);
    painter.fillPath(path, fill);
    if (borderWidth > 0) {
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(path);
    }
}

// What the face's look depends on.
struct FaceLook
{
    double borderWidth;
    QColor border;
    double radius;
    QColor fill;
};

// A card and what surrounds it drawn once at a small size: its corners as they are, and along
// each side a line of pixels that a longer side repeats. A scrolling survey paints every card on
// screen in every frame, and the antialiased outline of a card a screen tall took more of the
// frame than all its text; a side of the card is the same pixels all along, so only the corners
// need the outline drawn.
struct Patch
{
    QImage image;
    // Points the picture reaches past the card on each side (the shadow's spread; none for the
    // face), and the corner's size inside the card: the picture is a card of 2 * corner + 1
    // points with `outside` points round it.
    int outside = 0;
    int corner = 0;
    // A point more of the picture's card across and down: a blurred shadow's far side depends on
    // whether the card is an odd or an even number of points wide (tall), and the picture is made
    // for the card's.
    int extraAcross = 0;
    int extraDown = 0;
    // The side strips, the picture's middle line repeated: drawn one piece after another
    // along a side, at the picture's own scale (a stretched picture costs far more per pixel),
    // and no piece hands the painter so many lines that it splits the blend over its threads
    // and waits for them.
    QImage left;
    QImage right;
    QImage top;
    QImage bottom;
};

// Points of a side strip's piece: down the left and right sides, along the top and bottom.
constexpr int Chunk = 32;
constexpr int Run = 256;

int cornerFor(const FaceLook &look)
{
    return int(std::ceil(look.radius + look.borderWidth)) + 1;
}

// The device pixels a point where the fast drawing lands on the same device pixels as the
// outline would: a whole number of them, and nothing but a move of whole device pixels between
// the painter and its device (the device painted on, which a widget's painter only redirects
// to). None elsewhere.
qreal wholePixelRatio(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device)
        return 0;
    const qreal ratio = device->devicePixelRatio();
    if (ratio < 1 || std::abs(ratio - std::round(ratio)) > 1e-9)
        return 0;
    const QTransform toDevice = painter.deviceTransform();
    const bool scaled = toDevice.m11() == ratio && toDevice.m22() == ratio;
    const bool unscaled = toDevice.m11() == 1 && toDevice.m22() == 1;
    if (toDevice.type() > QTransform::TxScale || !(scaled || unscaled))
        return 0;
    if (toDevice.dx() != std::round(toDevice.dx()) || toDevice.dy() != std::round(toDevice.dy()))
        return 0;
    return ratio;
}

void finishPatch(Patch &patch)
{
    const qreal ratio = patch.image.devicePixelRatio();
    const int side = patch.outside + patch.corner;
    const auto device = [ratio](int points) { return int(std::lround(points * ratio)); };
    // The middle point's first device line or column: a straight side's pixels are the same in
    // each of them.
    const int middle = device(side);
    const int far = device(side + 1);
    const int leftWidth = device(side), rightWidth = device(side + patch.extraAcross);
    const int topHeight = device(side), bottomHeight = device(side + patch.extraDown);
    const int rows = device(Chunk);
    const int columns = device(Run);
    patch.left = QImage(leftWidth, rows, QImage::Format_ARGB32_Premultiplied);
    patch.right = QImage(rightWidth, rows, QImage::Format_ARGB32_Premultiplied);
    const auto *line = reinterpret_cast<const QRgb *>(patch.image.constScanLine(middle));
    for (int y = 0; y < rows; ++y) {
        std::copy(line, line + leftWidth, reinterpret_cast<QRgb *>(patch.left.scanLine(y)));
        std::copy(line + far, line + far + rightWidth, reinterpret_cast<QRgb *>(patch.right.scanLine(y)));
    }
    patch.top = QImage(columns, topHeight, QImage::Format_ARGB32_Premultiplied);
    patch.bottom = QImage(columns, bottomHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < topHeight; ++y) {
        auto *top = reinterpret_cast<QRgb *>(patch.top.scanLine(y));
        std::fill(top, top + columns, reinterpret_cast<const QRgb *>(patch.image.constScanLine(y))[middle]);
    }
    for (int y = 0; y < bottomHeight; ++y) {
        auto *bottom = reinterpret_cast<QRgb *>(patch.bottom.scanLine(y));
        std::fill(bottom, bottom + columns, reinterpret_cast<const QRgb *>(patch.image.constScanLine(far + y))[middle]);
    }
    for (QImage *strip : {&patch.left, &patch.right, &patch.top, &patch.bottom})
        strip->setDevicePixelRatio(ratio);
}

// Draws `patch` round a card of `size` at the painter's origin. With `middle`, the inside of the
// card as well (one fill of the colour of the picture's middle), unless it is clear.
void drawPatch(QPainter &painter, const Patch &patch, const QSize &size, bool middle)
{
    const qreal ratio = patch.image.devicePixelRatio();
    const int out = patch.outside;
    const int c = patch.corner;
    const int side = out + c;
    const int rightSide = side + patch.extraAcross;
    const int bottomSide = side + patch.extraDown;
    const int w = size.width();
    const int h = size.height();
    // Where the right and bottom parts begin on the card.
    const int right = w - c - patch.extraAcross;
    const int bottom = h - c - patch.extraDown;
    const auto source = [ratio](qreal x, qreal y, qreal width, qreal height) {
        return QRectF(x * ratio, y * ratio, width * ratio, height * ratio);
    };
    const int far = side + 1;
    // Corners.
    painter.drawImage(QRectF(-out, -out, side, side), patch.image, source(0, 0, side, side));
    painter.drawImage(QRectF(right, -out, rightSide, side), patch.image, source(far, 0, rightSide, side));
    painter.drawImage(QRectF(-out, bottom, side, bottomSide), patch.image, source(0, far, side, bottomSide));
    painter.drawImage(QRectF(right, bottom, rightSide, bottomSide), patch.image, source(far, far, rightSide, bottomSide));
    // Top and bottom, then left and right, piece by piece.
    for (int x = c; x < right; x += Run) {
        const int columns = std::min(Run, right - x);
        painter.drawImage(QRectF(x, -out, columns, side), patch.top, QRectF(0, 0, columns * ratio, patch.top.height()));
        painter.drawImage(QRectF(x, bottom, columns, bottomSide), patch.bottom, QRectF(0, 0, columns * ratio, patch.bottom.height()));
    }
    for (int y = c; y < bottom; y += Chunk) {
        const int rows = std::min(Chunk, bottom - y);
        painter.drawImage(QRectF(-out, y, side, rows), patch.left, QRectF(0, 0, patch.left.width(), rows * ratio));
        painter.drawImage(QRectF(right, y, rightSide, rows), patch.right, QRectF(0, 0, patch.right.width(), rows * ratio));
    }
    if (!middle || right <= c || bottom <= c)
        return;
    const QRgb inside = patch.image.pixel(int(side * ratio), int(side * ratio));
    if (qAlpha(inside) == 0)
        return;
    const QColor colour = QColor::fromRgba(qUnpremultiply(inside));
    for (int y = c; y < bottom; y += Chunk)
        painter.fillRect(QRect(c, y, right - c, std::min(Chunk, bottom - y)), colour);
}

QString faceKey(const FaceLook &look, qreal ratio)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(look.borderWidth)
        .arg(look.border.rgba64().toArgb32())
        .arg(look.radius)
        .arg(look.fill.rgba64().toArgb32())
        .arg(ratio);
}

// Main thread only, as painting is.
const Patch &facePatch(const FaceLook &look, qreal ratio)
{
    static QHash<QString, Patch> patches;
    const QString key = faceKey(look, ratio);
    if (const auto found = patches.constFind(key); found != patches.constEnd())
        return found.value();
    if (patches.size() >= 32)
        patches.clear();
    Patch patch;
    patch.corner = cornerFor(look);
    const int points = 2 * patch.corner + 1;
    patch.image = QImage(QSize(points, points) * ratio, QImage::Format_ARGB32_Premultiplied);
    patch.image.setDevicePixelRatio(ratio);
    patch.image.fill(Qt::transparent);
    {
        QPainter painter(&patch.image);
        paintFace(painter, QSizeF(points, points), look.borderWidth, look.border, look.radius, look.fill);
    }
    finishPatch(patch);
    return patches.insert(key, std::move(patch)).value();
}

// A face painted on its own, for drawing its shadow once with the stock effect.
class FaceWidget : public QWidget
{
public:
    FaceWidget(const FaceLook &look, QWidget *parent) : QWidget(parent), m_look(look) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFace(painter, QSizeF(size()), m_look.borderWidth, m_look.border, m_look.radius, m_look.fill);
    }

private:
    FaceLook m_look;
};

struct ShadowLook
{
    QPointF offset;
    double blurRadius;
    QColor color;
};

// Points the shadow reaches past the card on any side.
int shadowReach(const ShadowLook &shadow)
{
    return int(std::ceil(shadow.blurRadius + std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y())))) + 2;
}

// The shadow alone of a card of `points`, `outside` points round it: drawn by the stock effect
// over a clear ground with the card, then the card taken out of it again (where the card covers
// it whole the shadow never shows, so it is left clear).
QImage stockShadow(const FaceLook &look, const ShadowLook &shadow, const QSize &points, int outside, qreal ratio)
{
    const QSize ground = points + QSize(2 * outside, 2 * outside);
    QWidget stage;
    stage.resize(ground);
    auto *face = new FaceWidget(look, &stage);
    face->setGeometry(QRect(QPoint(outside, outside), points));
    const auto render = [&] {
        QImage image((QSizeF(ground) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        stage.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage alone = render();
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setOffset(shadow.offset);
    effect->setBlurRadius(shadow.blurRadius);
    effect->setColor(shadow.color);
    face->setGraphicsEffect(effect);
    QImage shaded = render();
    // shaded = card + (1 - card's alpha) * shadow, in premultiplied colour.
    for (int y = 0; y < shaded.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shaded.scanLine(y));
        const auto *card = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        for (int x = 0; x < shaded.width(); ++x) {
            const int cover = qAlpha(card[x]);
            if (cover == 255) {
                line[x] = 0;
                continue;
            }
            const auto part = [cover](int both, int cardPart) { return std::clamp((both - cardPart) * 255 / (255 - cover), 0, 255); };
            const int alpha = part(qAlpha(line[x]), cover);
            line[x] = qRgba(std::min(alpha, part(qRed(line[x]), qRed(card[x]))), std::min(alpha, part(qGreen(line[x]), qGreen(card[x]))),
                            std::min(alpha, part(qBlue(line[x]), qBlue(card[x]))), alpha);
        }
    }
    shaded.setDevicePixelRatio(ratio);
    return shaded;
}

QString shadowKey(const FaceLook &look, const ShadowLook &shadow, qreal ratio)
{
    return faceKey(look, ratio)
           + QStringLiteral("/%1/%2/%3/%4").arg(shadow.offset.x()).arg(shadow.offset.y()).arg(shadow.blurRadius).arg(shadow.color.rgba64().toArgb32());
}

// Main thread only, as painting is.
const Patch &shadowPatch(const FaceLook &look, const ShadowLook &shadow, qreal ratio, const QSize &card)
{
    static QHash<QString, Patch> patches;
    const int extraAcross = card.width() % 2 == 0 ? 1 : 0;
    const int extraDown = card.height() % 2 == 0 ? 1 : 0;
    const QString key = shadowKey(look, shadow, ratio) + QStringLiteral("/%1%2").arg(extraAcross).arg(extraDown);
    if (const auto found = patches.constFind(key); found != patches.constEnd())
        return found.value();
    if (patches.size() >= 32)
        patches.clear();
    Patch patch;
    patch.outside = shadowReach(shadow);
    patch.corner = cornerFor(look) + patch.outside;
    patch.extraAcross = extraAcross;
    patch.extraDown = extraDown;
    const int points = 2 * patch.corner + 1;
    patch.image = stockShadow(look, shadow, QSize(points + extraAcross, points + extraDown), patch.outside, ratio);
    finishPatch(patch);
    return patches.insert(key, std::move(patch)).value();
}

} // namespace

FormCardView::FormCardView(QWidget *parent) : QWidget(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

FormCardView::~FormCardView() = default;

void FormCardView::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    update();
}

void FormCardView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
    updateShadowArea();
}

void FormCardView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
    updateShadowArea();
}

void FormCardView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
    updateShadowArea();
}

void FormCardView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
    updateShadowArea();
}

void FormCardView::setShadowOffset(const QPointF &offset)
{
    if (offset == m_shadowOffset)
        return;
    updateShadowArea();
    m_shadowOffset = offset;
    prepareShadow();
    updateShadowArea();
}

void FormCardView::setShadowRadius(double radius)
{
    if (radius == m_shadowRadius)
        return;
    updateShadowArea();
    m_shadowRadius = radius;
    prepareShadow();
    updateShadowArea();
}

void FormCardView::setShadowOpacity(double opacity)
{
    if (opacity == m_shadowOpacity)
        return;
    updateShadowArea();
    m_shadowOpacity = opacity;
    prepareShadow();
    updateShadowArea();
}

QRect FormCardView::shadowArea() const
{
    // A layer's shadow radius is its blur's spread; the stock effect's blur radius is about
    // twice it.
    const int reach = shadowReach({m_shadowOffset, m_shadowRadius * 2, Qt::black});
    return geometry().adjusted(-reach, -reach, reach, reach);
}

void FormCardView::prepareShadow()
{
    if (m_shadowOpacity <= 0)
        return;
    const FaceLook look{m_borderWidth, m_borderColor, m_cornerRadius, m_fillColor};
    QColor color(Qt::black);
    color.setAlphaF(float(std::clamp(m_shadowOpacity, 0.0, 1.0)));
    const qreal ratio = devicePixelRatio();
    if (ratio < 1 || std::abs(ratio - std::round(ratio)) > 1e-9)
        return;
    // Every card size's picture, before a paint needs one: making it draws widgets of its own.
    for (const QSize parity : {QSize(1, 1), QSize(1, 2), QSize(2, 1), QSize(2, 2)})
        shadowPatch(look, {m_shadowOffset, m_shadowRadius * 2, color}, ratio, parity);
}

void FormCardView::updateShadowArea()
{
    if (m_shadowOpacity > 0 && parentWidget() && isVisible())
        parentWidget()->update(shadowArea());
}

bool FormCardView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        updateShadowArea();
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        updateShadowArea();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The parent repaints where the card was and is; the shadow reaches past both.
        if (m_shadowOpacity > 0 && parentWidget()) {
            parentWidget()->update(m_shadowDrawnArea);
            updateShadowArea();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FormCardView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == parentWidget() && m_shadowOpacity > 0 && !isHidden())
        paintShadow(static_cast<QPaintEvent *>(event)->rect());
    return QWidget::eventFilter(watched, event);
}

// The shadow is drawn into the parent, under the card and its siblings, before the parent
// paints: the card itself only draws inside its bounds.
void FormCardView::paintShadow(const QRect &dirty)
{
    m_shadowDrawnArea = shadowArea();
    if (!dirty.intersects(m_shadowDrawnArea) || width() <= 0 || height() <= 0)
        return;
    QWidget *parent = parentWidget();
    QPainter painter(parent);
    painter.translate(pos());
    const FaceLook look{m_borderWidth, m_borderColor, m_cornerRadius, m_fillColor};
    QColor color(Qt::black);
    color.setAlphaF(float(std::clamp(m_shadowOpacity, 0.0, 1.0)));
    const ShadowLook shadow{m_shadowOffset, m_shadowRadius * 2, color};
    const qreal ratio = wholePixelRatio(painter);
    const int smallest = 2 * (cornerFor(look) + shadowReach(shadow)) + 2;
    if (ratio != 0 && width() >= smallest && height() >= smallest) {
        drawPatch(painter, shadowPatch(look, shadow, ratio, size()), size(), true);
        return;
    }
    // A card too small for the picture, or off whole pixels: its own shadow, kept for its size.
    const qreal deviceRatio = painter.paintEngine() && painter.paintEngine()->paintDevice()
                                  ? painter.paintEngine()->paintDevice()->devicePixelRatio()
                                  : parent->devicePixelRatio();
    const QString key = shadowKey(look, shadow, deviceRatio) + QStringLiteral("/%1x%2").arg(width()).arg(height());
    if (key != m_ownShadowKey) {
        m_ownShadow = stockShadow(look, shadow, size(), shadowReach(shadow), deviceRatio);
        m_ownShadowKey = key;
    }
    const int reach = shadowReach(shadow);
    painter.drawImage(QPointF(-reach, -reach), m_ownShadow);
}

void FormCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const FaceLook look{m_borderWidth, m_borderColor, m_cornerRadius, m_fillColor};
    const int smallest = 2 * cornerFor(look) + 1;
    const qreal ratio = wholePixelRatio(painter);
    if (ratio != 0 && width() >= smallest && height() >= smallest) {
        drawPatch(painter, facePatch(look, ratio), size(), true);
        return;
    }
    paintFace(painter, QSizeF(size()), m_borderWidth, m_borderColor, m_cornerRadius, m_fillColor);
}
