/*
 * Dresses a row of the actions page from the current skin and keeps its label and arrow in place.
 * awakeFromNib sets the colours, the font and the enabled arrow. Reuse empties the text and goes
 * back to the enabled arrow, so whoever fills a reused row has to call setButtonDisable again for
 * an action that needs the grey one. The label and the image view may be missing, and the code
 * tests them before use.
 */
#include "actions/form/ActionCollectionScreenViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QLabel>

namespace {

// The row's inner margins and the arrow's box, in points.
constexpr int kTextInset = 16;
constexpr int kArrowBox = 30;

QImage arrowImage()
{
    return ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow"));
}

} // namespace

ActionCollectionScreenViewCell::ActionCollectionScreenViewCell(QWidget *parent) : kit::CollectionViewCell(parent)
{
}

void ActionCollectionScreenViewCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(contentView(), skin.colors().cellBackgroundColor());
    if (m_textLabel) {
        m_textLabel->setTextFormat(Qt::PlainText);
        m_textLabel->setFont(skin.fonts().generalCellTitle().value_or(m_textLabel->font()));
        QPalette palette = m_textLabel->palette();
        palette.setColor(QPalette::WindowText, skin.colors().generalTextColor());
        m_textLabel->setPalette(palette);
    }
    showEnabledArrow();
}

void ActionCollectionScreenViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    if (m_textLabel)
        m_textLabel->setText(QStringLiteral(""));
    showEnabledArrow();
}

void ActionCollectionScreenViewCell::showEnabledArrow()
{
    // The flag is set even without an image view, so isShowingDisabledArrow tells which arrow was
    // asked for last.
    m_disabledArrow = false;
    if (m_iconImageView)
        m_iconImageView->setImage(ZLFormats::maskedIcon(arrowImage(), SkinManager::defaultManager().colors().cellSelectedColor()));
}

void ActionCollectionScreenViewCell::setButtonDisable()
{
    m_disabledArrow = true;
    if (m_iconImageView)
        m_iconImageView->setImage(ZLFormats::maskedEmptyIcon(arrowImage()));
}

void ActionCollectionScreenViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    const QRect bounds = contentView()->rect();
    // In a row 320 wide and 50 high the arrow starts at x 274 (320 - 16 - 30) and y 10.
    if (m_iconImageView)
        kit::view::setFrame(m_iconImageView, QRect(bounds.width() - kTextInset - kArrowBox, (bounds.height() - kArrowBox) / 2,
                                                   kArrowBox, kArrowBox));
    // Three insets are taken off: left of the text, between text and arrow, and right of the
    // arrow. At width 320 the text gets 242 and ends at 258, 16 before the arrow. A very narrow
    // row gives width 0 rather than a negative one.
    if (m_textLabel)
        kit::view::setFrame(m_textLabel, QRect(kTextInset, 0, std::max(0, bounds.width() - 3 * kTextInset - kArrowBox), bounds.height()));
}
