/*
 * Draws a bordered photo tile and fades a selection mark in and out over it. build() creates the
 * two image views, awakeFromNib() sets colours and border width and starts with the mark hidden,
 * and resizeEvent() derives the whole layout from that border width. The border itself is only the
 * part of the cell that its content view leaves uncovered. Both image views are held through
 * QPointer and checked before use, also inside the animation blocks.
 */
#include "ui/GelleryCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int GalleryMarkSide = 26;
constexpr int GalleryMarkMargin = 6;

// The mark the interface file carries: a white tick on a blue disc with a white rim.
QImage gallerySelectionMark()
{
    const qreal scale = 2;
    QImage image(QSize(GalleryMarkSide, GalleryMarkSide) * scale, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that drawing uses logical units: the image has 52 by 52
    // pixels but is painted as 26 by 26.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen width: the 2 wide rim runs along the edge of a 24 wide disc and so
    // ends exactly at 0 and 26, uncut.
    const QRectF disc(1, 1, GalleryMarkSide - 2, GalleryMarkSide - 2);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0, 122, 255));
    painter.drawEllipse(disc);
    QPainterPath tick;
    tick.moveTo(disc.left() + disc.width() * 0.27, disc.top() + disc.height() * 0.52);
    tick.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.68);
    tick.lineTo(disc.left() + disc.width() * 0.74, disc.top() + disc.height() * 0.35);
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    return image;
}

} // namespace

GelleryCollectionViewCell::GelleryCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

GelleryCollectionViewCell *GelleryCollectionViewCell::build()
{
    auto *cell = new GelleryCollectionViewCell;
    cell->resize(100, 100);
    auto *photo = new kit::ImageView({}, cell->contentView());
    photo->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    kit::view::setAccessibilityIdentifier(photo, QStringLiteral("galleryPhoto"));
    auto *mark = new kit::ImageView(gallerySelectionMark(), cell->contentView());
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("gallerySelectionMark"));
    cell->setImageView(photo);
    cell->setSelectionImageView(mark);
    return cell;
}

void GelleryCollectionViewCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(contentView(), skin.colors().cellBackgroundColor());
    m_borderColor = skin.colors().zenlarkLightGrey();
    m_borderWidth = 1.0;
    if (m_selectionImageView)
        m_selectionImageView->setHidden(true);
    // The border width has just changed, so the content view must be inset again even though the
    // cell kept its size. The null event tells resizeEvent() to skip the base class.
    resizeEvent(nullptr);
    update();
}

void GelleryCollectionViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    // A recycled cell must not show the former photo or mark until it is filled again.
    if (m_imageView)
        m_imageView->setImage({});
    if (m_selectionImageView)
        m_selectionImageView->setHidden(true);
}

void GelleryCollectionViewCell::showSelected(bool animated)
{
    const double duration = animated ? FadeDuration : 0;
    QPointer<kit::ImageView> mark = m_selectionImageView;
    if (!mark)
        return;
    // The starting state is applied outside the fade: alpha drops to 0 before the mark is
    // unhidden, so it neither flashes at full strength nor animates towards transparent first.
    kit::performWithoutAnimation([&] {
        kit::view::setAlpha(mark, 0);
        mark->setHidden(false);
    });
    kit::animate(duration, 0, kit::AnimationOptionCurveEaseInOut, [mark] {
        if (mark)
            kit::view::setAlpha(mark, 1);
    });
}

void GelleryCollectionViewCell::showUnSelected(bool animated)
{
    const double duration = animated ? FadeDuration : 0;
    QPointer<kit::ImageView> mark = m_selectionImageView;
    if (!mark)
        return;
    kit::animate(
        duration, 0, kit::AnimationOptionCurveEaseInOut,
        [mark] {
            if (mark)
                kit::view::setAlpha(mark, 0);
        },
        [mark](bool) {
            // Hiding waits for the completion block, because a mark hidden at once would leave no
            // fade to see.
            if (mark)
                mark->setHidden(true);
        });
}

// The content view's border is drawn by the cell around it, as a layer border would be.
void GelleryCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    if (event)
        kit::CollectionViewCell::resizeEvent(event);
    // Rounded up, so a fractional border still gets whole pixels: a width of 0.5 insets the
    // content by 1.
    const int border = int(std::ceil(m_borderWidth));
    contentView()->setGeometry(rect().adjusted(border, border, -border, -border));
    const QRect content = contentView()->rect();
    if (m_imageView)
        kit::view::setFrame(m_imageView, content);
    // QRect::right() is one less than the true edge, hence the + 1. In a 100 wide cell with a
    // border of 1 the content is 98 wide, so the mark starts at 98 - 6 - 26 = 66.
    if (m_selectionImageView)
        kit::view::setFrame(m_selectionImageView, QRect(content.right() + 1 - GalleryMarkMargin - GalleryMarkSide, GalleryMarkMargin,
                                                        GalleryMarkSide, GalleryMarkSide));
}

void GelleryCollectionViewCell::paintEvent(QPaintEvent *event)
{
    kit::CollectionViewCell::paintEvent(event);
    if (m_borderWidth <= 0 || !m_borderColor.isValid())
        return;
    QPainter painter(this);
    // Fills the whole cell; the content view lies on top with its own background, which leaves
    // just the outer ring visible as the border.
    painter.fillRect(rect(), m_borderColor);
}
