/*
 * Builds one grid tile with a picture, a line of bold white text and a check mark in the top right
 * corner. build() creates the three child views and hands them to the setters, and resizeEvent()
 * places them whenever the tile changes size. The mark's image is the only record of selection:
 * the two private methods put it in or take it out, and showsSelection() reads it back. A tile
 * must pass through prepareForReuse() before it shows another value, because its user sets only
 * what the new value has.
 */
#include "pickers/CollectionPickerCell.h"

#include "pickers/RemoteImageLoader.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QLabel>

namespace {

constexpr int kMarkSide = 28;
constexpr int kMarkMargin = 6;
constexpr int kTextHeight = 30;
constexpr int kTextMargin = 8;

} // namespace

CollectionPickerCell::CollectionPickerCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

CollectionPickerCell *CollectionPickerCell::build()
{
    auto *cell = new CollectionPickerCell;
    cell->resize(160, 160);
    // The children hang on the content view, so they are deleted with the tile; the tile itself
    // has no parent yet and belongs to the caller.
    auto *picture = new kit::ImageView({}, cell->contentView());
    picture->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(picture, QStringLiteral("tilePicture"));
    auto *text = new QLabel(cell->contentView());
    text->setAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("tileText"));
    auto *mark = new kit::ImageView({}, cell->contentView());
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAccessibilityIdentifier(mark, QStringLiteral("tileSelectionMark"));
    cell->setImageView(picture);
    cell->setTextLabel(text);
    cell->setSelectionImageView(mark);
    return cell;
}

void CollectionPickerCell::setTextLabel(QLabel *label)
{
    m_textLabel = label;
    if (!label)
        return;
    // Values come from the server.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

void CollectionPickerCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    const QRect area = contentView()->rect();
    // In a 160 by 160 area the picture gets 26 off each side, 20 off the top and 38 off the
    // bottom, so it is 108 by 102 and ends 4 above the text, which starts at 126.
    if (m_imageView)
        m_imageView->setGeometry(area.adjusted(area.width() / 6, area.height() / 8, -area.width() / 6, -kTextHeight - kTextMargin));
    if (m_textLabel)
        m_textLabel->setGeometry(kTextMargin, area.height() - kTextHeight - kTextMargin / 2, std::max(0, area.width() - 2 * kTextMargin),
                                 kTextHeight);
    if (m_selectionImageView)
        m_selectionImageView->setGeometry(area.width() - kMarkSide - kMarkMargin, kMarkMargin, kMarkSide, kMarkSide);
}

void CollectionPickerCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    showUnselectedAnimated(false);
}

void CollectionPickerCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    // The grid sets a colour only for a value that has one, so a colour left here would show
    // behind the next value.
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    if (m_textLabel)
        m_textLabel->setText(QStringLiteral(""));
    if (m_imageView) {
        // The picture this tile waited for belongs to its old value.
        RemoteImageLoader::shared().cancel(m_imageView);
        m_imageView->setImage({});
    }
    // The grid marks chosen tiles and never unmarks the others, so the old mark has to go here.
    showUnselectedAnimated(false);
}

void CollectionPickerCell::showSelection(bool selected, bool animated)
{
    if (selected)
        showSelectedAnimated(animated);
    else
        showUnselectedAnimated(animated);
}

bool CollectionPickerCell::showsSelection() const
{
    return m_selectionImageView && !m_selectionImageView->image().isNull();
}

void CollectionPickerCell::showSelectedAnimated(bool animated)
{
    const double duration = animated ? FadeDuration : 0;
    // Built anew every time; without the image the mark is none, as unselected.
    const QImage mark = ZLFormats::maskedIcon(ZLFormats::imageNamed(MarkImageName), SkinManager::defaultManager().colors().cellSelectedColor());
    // The block holds the tile weakly, as the tile may be deleted before the block runs.
    QPointer<CollectionPickerCell> weak(this);
    kit::transition(m_selectionImageView, duration, kit::AnimationOptionTransitionCrossDissolve, [weak, mark] {
        if (weak && weak->m_selectionImageView)
            weak->m_selectionImageView->setImage(mark);
    });
}

void CollectionPickerCell::showUnselectedAnimated(bool animated)
{
    const double duration = animated ? FadeDuration : 0;
    QPointer<CollectionPickerCell> weak(this);
    kit::transition(m_selectionImageView, duration, kit::AnimationOptionTransitionCrossDissolve, [weak] {
        if (weak && weak->m_selectionImageView)
            weak->m_selectionImageView->setImage({});
    });
}
