/*
 * Draws an option row and holds the measuring and placing that the row for a typed value uses too.
 * The height is worked out from the text at a given width, and the layout then spreads mark, text
 * and glyph over that height. The colour of the text follows the selection that the base class
 * keeps.
 */
#include "pickers/ZLListPickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include <QLabel>

namespace {

constexpr int kRowMargin = 15;
constexpr int kMarkWidth = 34;
constexpr int kTrailingWidth = 24;
constexpr int kMinimumRowHeight = 50;
constexpr int kTextVerticalPadding = 12;

void setTextColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// Works inwards from both edges, and the text gets what is left. At width 375 with side margins of
// 15 or less, the mark takes 15 to 49 and the text starts at 57; a glyph takes 336 to 360 and the
// text ends at 328, otherwise at 360.
void layoutSelectionRow(kit::TableViewCell &cell, QLabel *mark, QLabel *text, QLabel *trailing)
{
    QWidget *content = cell.contentView();
    content->setGeometry(cell.rect());
    const QMargins margins = cell.layoutMargins();
    const int left = std::max(kRowMargin, margins.left());
    const int right = std::max(kRowMargin, margins.right());
    const int height = content->height();
    int x = left;
    if (mark) {
        mark->setGeometry(x, 0, kMarkWidth, height);
        x += kMarkWidth + 8;
    }
    int end = content->width() - right;
    if (trailing) {
        trailing->setGeometry(end - kTrailingWidth, 0, kTrailingWidth, height);
        end -= kTrailingWidth + 8;
    }
    // A row too narrow for mark and glyph gives the text no width instead of a negative one.
    if (text)
        text->setGeometry(x, 0, std::max(0, end - x), height);
}

// Room for the glyph is taken off even when the row has none: at width 375 the text is measured at
// 271, while a row without a glyph with the same margins gives it 303. A text 40 high makes a row
// of 64; one 20 high would make 44 and gets the minimum of 50.
int selectionRowHeight(const QLabel *text, int width)
{
    if (!text)
        return kMinimumRowHeight;
    const int textWidth = std::max(1, width - 2 * kRowMargin - kMarkWidth - 8 - kTrailingWidth - 8);
    return std::max(kMinimumRowHeight, text->heightForWidth(textWidth) + 2 * kTextVerticalPadding);
}

ZLListPickerTableViewCell::ZLListPickerTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLListSelectionTableViewCell(reuseIdentifier, parent)
{
}

void ZLListPickerTableViewCell::setListValueLabel(QLabel *label)
{
    m_listValueLabel = label;
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formPickerText())
        label->setFont(*font);
    // Labels start in the unchosen colour; setCellSelected() changes it later.
    setTextColor(label, skin.colors().formPickerTextColor());
}

void ZLListPickerTableViewCell::setCellSelected(bool selected, bool animated, std::function<void(bool)> completion)
{
    ZLListSelectionTableViewCell::setCellSelected(selected, animated, std::move(completion));
    SkinColors &colors = SkinManager::defaultManager().colors();
    setTextColor(m_listValueLabel, selected ? colors.cellSelectedValueColor() : colors.formPickerTextColor());
}

void ZLListPickerTableViewCell::prepareForReuse()
{
    ZLListSelectionTableViewCell::prepareForReuse();
    // The mark and the colour are not touched here; the list picker sets both again for the next
    // option.
    if (m_listValueLabel)
        m_listValueLabel->clear();
}

int ZLListPickerTableViewCell::heightForWidth(int width) const
{
    return selectionRowHeight(m_listValueLabel, width);
}

void ZLListPickerTableViewCell::layoutSubviews()
{
    layoutSelectionRow(*this, selectionLabel(), m_listValueLabel, nullptr);
}

ZLListPickerTableViewCell *ZLListPickerTableViewCell::build()
{
    auto *cell = new ZLListPickerTableViewCell;
    cell->resize(375, 50);
    auto *mark = new QLabel(cell->contentView());
    mark->setObjectName(QStringLiteral("selectionLabel"));
    mark->setAlignment(Qt::AlignCenter);
    cell->setSelectionLabel(mark);
    auto *value = new QLabel(cell->contentView());
    value->setObjectName(QStringLiteral("listValueLabel"));
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setListValueLabel(value);
    return cell;
}
