/*
 * Lays out and styles a table row with a mark, a value and a count. The setters take labels and
 * constraints and apply the skin as each arrives, so the skin is read then and not at layout. The
 * two constraints serve only as stores for the gaps above and below the content: heightForWidth
 * adds them up and layoutSubviews places the parts by them. Each part may be missing, and the
 * others then take its room.
 */
#include "parameters/FilterDetailedTableViewCell.h"

#include "parameters/LabelItalicText.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The height of the row's content, centred by equal spaces above and below it.
constexpr double kFilterValueContentHeight = 21.0;
constexpr int kFilterValueMarkSize = 22;
constexpr int kFilterValueSideMargin = 15;
constexpr int kFilterValueGap = 10;
// Room for seven digits, so a row need not lay out again when its count changes.
constexpr int kFilterValueCountWidth = 80;

// Half of what the content leaves of the standard row height. For a height of 44 this is (44 - 21)
// / 2 = 11.5, and two such gaps plus the content give 44 again.
double filterValueRowSpacing()
{
    return (SkinManager::defaultManager().dimensions().standardRowHeight() - kFilterValueContentHeight) / 2.0;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    // Works on a copy of the palette, so the label's other colours survive; WindowText is the role
    // a QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

FilterDetailedTableViewCell::FilterDetailedTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

void FilterDetailedTableViewCell::setTop(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_top = constraint;
    if (m_top)
        m_top->setConstant(filterValueRowSpacing());
}

void FilterDetailedTableViewCell::setBottom(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_bottom = constraint;
    if (m_bottom)
        m_bottom->setConstant(filterValueRowSpacing());
}

void FilterDetailedTableViewCell::setCountLabel(QLabel *label)
{
    m_countLabel = label;
    if (!label)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    label->setTextFormat(Qt::PlainText);
    setLabelColor(label, skin.colors().cellGeneralTitleColor());
    // Without a skin font the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
        label->setFont(*font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void FilterDetailedTableViewCell::setValueLabel(QLabel *label)
{
    m_valueLabel = label;
    if (!label)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    // Plain text, so a value containing something like "<b>" is shown literally and not read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    setLabelColor(label, skin.colors().cellGeneralTextColor());
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
}

void FilterDetailedTableViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void FilterDetailedTableViewCell::prepareForReuse()
{
    // Mark, value and count go back to neutral contents, so a recycled row does not show those of
    // its previous value.
    kit::TableViewCell::prepareForReuse();
    const SkinManager &skin = SkinManager::defaultManager();
    if (m_valueLabel) {
        clearItalicText(m_valueLabel);
        m_valueLabel->setText(QString());
    }
    if (m_countLabel)
        m_countLabel->setText(QStringLiteral("0"));
    if (m_selectionImageView)
        m_selectionImageView->setImage(
            ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("empty_circle")), skin.colors().generalTextColor()));
    if (m_valueLabel)
        setLabelColor(m_valueLabel, skin.colors().generalTextColor());
}

int FilterDetailedTableViewCell::heightForWidth(int) const
{
    const double top = m_top ? m_top->constant() : 0.0;
    const double bottom = m_bottom ? m_bottom->constant() : 0.0;
    // Rounded once, after adding: 11.5 + 21 + 11.5 gives 44. Without constraints the height is 21.
    return int(std::lround(top + kFilterValueContentHeight + bottom));
}

// The mark on the left, the count right-aligned on the right, the value between.
void FilterDetailedTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    QWidget *content = contentView();
    // Each gap is rounded alone here, so 11.5 becomes 12 and a 44 high row leaves a line of 20.
    const int top = int(std::lround(m_top ? m_top->constant() : 0.0));
    const int bottom = int(std::lround(m_bottom ? m_bottom->constant() : 0.0));
    const int lineHeight = std::max(1, content->height() - top - bottom);
    int left = kFilterValueSideMargin;
    if (m_selectionImageView) {
        // The mark may be taller than the line: with 20 against 22 the offset is -1, which keeps
        // it centred.
        m_selectionImageView->setGeometry(left, top + (lineHeight - kFilterValueMarkSize) / 2, kFilterValueMarkSize,
                                          kFilterValueMarkSize);
        left += kFilterValueMarkSize + kFilterValueGap;
    }
    int right = content->width() - kFilterValueSideMargin;
    if (m_countLabel) {
        // The count takes at most half the free width. In a row 320 wide, 47 to 305 is free, so it
        // gets its full 80 and the value 168; at 160 wide it gets 49 and the value 39.
        const int countWidth = std::min(kFilterValueCountWidth, std::max(0, right - left) / 2);
        m_countLabel->setGeometry(right - countWidth, top, countWidth, lineHeight);
        right -= countWidth + kFilterValueGap;
    }
    if (m_valueLabel)
        m_valueLabel->setGeometry(left, top, std::max(0, right - left), lineHeight);
}
