/*
 * Shows one thumbnail of the strip as two stacked children, the photo below and a border view
 * above it. build() creates both and hands them to the setters, resizeEvent() lays them out, and
 * setCellSelected() switches the border between the skin's colour and transparent. The border's
 * colour is the one record of whether the cell looks selected, and showsHighlight() reads it back
 * from there.
 */
#include "pickers/ZLPhotoPickerCollectionViewCell.h"

#include "pickers/ZLScaledImageView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>

ZLPhotoPickerCollectionViewCell::HighlightView::HighlightView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZLPhotoPickerCollectionViewCell::HighlightView::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void ZLPhotoPickerCollectionViewCell::HighlightView::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void ZLPhotoPickerCollectionViewCell::HighlightView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void ZLPhotoPickerCollectionViewCell::HighlightView::paintEvent(QPaintEvent *)
{
    // A new view has width 0 and a transparent colour, so nothing is painted until both have been
    // set.
    if (m_borderWidth <= 0 || !m_borderColor.isValid() || m_borderColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the bounds, as a layer draws it.
    const double inset = m_borderWidth / 2;
    // Qt centres a pen on its path, so the path moves in by half the width and its radius shrinks
    // by as much. With width 2 and radius 3 the path is inset by 1 with radius 2, and the stroke's
    // outer edge meets the bounds.
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(m_borderColor, m_borderWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, std::max(0.0, m_cornerRadius - inset), std::max(0.0, m_cornerRadius - inset));
}

ZLPhotoPickerCollectionViewCell::ZLPhotoPickerCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

void ZLPhotoPickerCollectionViewCell::setImageHighlightView(HighlightView *view)
{
    m_imageHighlightView = view;
    if (!view)
        return;
    view->setAutoFillBackground(false);
    view->setClipsToBounds(true);
    view->setCornerRadius(FrameCornerRadius);
    view->setBorderColor(Qt::transparent);
    view->setBorderWidth(FrameWidth);
}

void ZLPhotoPickerCollectionViewCell::setCellSelected(bool selected, bool animated)
{
    if (!m_imageHighlightView)
        return;
    const double duration = animated ? FadeDuration : 0;
    // The block holds the cell weakly and looks the frame up again, so it does nothing if either
    // has gone by the time it runs.
    QPointer<ZLPhotoPickerCollectionViewCell> weak(this);
    kit::transition(m_imageHighlightView, duration, kit::AnimationOptionTransitionCrossDissolve, [weak, selected] {
        if (!weak || !weak->m_imageHighlightView)
            return;
        weak->m_imageHighlightView->setBorderColor(selected ? SkinManager::defaultManager().colors().cellSelectedColor()
                                                            : QColor(Qt::transparent));
    });
}

bool ZLPhotoPickerCollectionViewCell::showsHighlight() const
{
    return m_imageHighlightView && m_imageHighlightView->borderColor().alpha() > 0;
}

// Clears the photo alone; the frame keeps its colour until the strip configures the cell again
// through setCellSelected().
void ZLPhotoPickerCollectionViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    if (m_cellImageView)
        m_cellImageView->setImage(QImage());
}

ZLPhotoPickerCollectionViewCell *ZLPhotoPickerCollectionViewCell::build()
{
    auto *cell = new ZLPhotoPickerCollectionViewCell;
    cell->setReuseIdentifier(ReuseIdentifier);
    // Qt stacks later siblings on top, so the photo has to be created before the frame.
    auto *image = new ZLScaledImageView(cell->contentView());
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    kit::view::setAccessibilityIdentifier(image, QStringLiteral("cellImageView"));
    auto *frame = new HighlightView(cell->contentView());
    kit::view::setAccessibilityIdentifier(frame, QStringLiteral("imageHighlightView"));
    cell->setCellImageView(image);
    cell->setImageHighlightView(frame);
    return cell;
}

void ZLPhotoPickerCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    const QRect bounds(QPoint(), size());
    // The photo stays clear of the 2-pixel border: an 80 by 80 cell gives it 76 by 76 at (2, 2),
    // while the frame takes the full 80 by 80.
    if (m_cellImageView)
        m_cellImageView->setGeometry(bounds.adjusted(2, 2, -2, -2));
    if (m_imageHighlightView)
        m_imageHighlightView->setGeometry(bounds);
}
