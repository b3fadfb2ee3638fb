/*
 * Builds a row with a number column and two stacked lines of text. build creates and connects the
 * labels but leaves awakeFromNib to its caller; that call must come after the labels are
 * connected, because styling skips null ones. Styling ends with a fresh layout, since the line
 * heights used by layoutSubviews come from the fonts just set.
 */
#include "ui/NumberTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <algorithm>

#include <optional>

namespace {

// Overwrites the label's text as well as its look, so texts must be filled in after styling.
// Without a font the label keeps its present one, as the number label does.
void numberCellStyle(kit::Label *label, const QColor &color, const std::optional<QFont> &font)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    if (font)
        label->setFont(*font);
    label->setText(QStringLiteral(""));
}

// The number spans 8 to 48, and the text starts at 56 after a gap of 8.
constexpr int NumberLeft = 8;
constexpr int NumberWidth = 40;
constexpr int TextLeft = 56;
constexpr int TextRightMargin = 8;

kit::Label *numberCellLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new kit::Label(QString(), parent);
    label->setTextAlignment(alignment);
    return label;
}

// A label's height for one line of its font, whatever its text.
int lineHeight(const kit::Label *label)
{
    return label->fontMetrics().height() + label->textInsets().top() + label->textInsets().bottom()
           + label->contentsMargins().top() + label->contentsMargins().bottom();
}

} // namespace

NumberTableViewCell::NumberTableViewCell(QWidget *parent) : kit::TableViewCell(Style::Default, CellIdentifier, parent)
{
    // The three labels of this class take the place of the base cell's own text label.
    textLabel()->hide();
}

NumberTableViewCell *NumberTableViewCell::build()
{
    // Made without a parent, so the caller owns the cell; the labels belong to its content view.
    auto *cell = new NumberTableViewCell;
    QWidget *content = cell->contentView();
    cell->setNumberLabel(numberCellLabel(content, Qt::AlignCenter));
    cell->setMainLabel(numberCellLabel(content, Qt::AlignLeft | Qt::AlignVCenter));
    cell->setSecondaryLabel(numberCellLabel(content, Qt::AlignLeft | Qt::AlignVCenter));
    cell->resize(320, 44);
    return cell;
}

// The number fills the height at the left; the main and secondary labels are each one line of
// their own font high, stacked and centred in the row, so a row of any height shows both whole.
void NumberTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const QWidget *content = contentView();
    const int height = content->height();
    if (m_numberLabel)
        m_numberLabel->setGeometry(NumberLeft, 0, NumberWidth, height);
    // A content width of 320 leaves 320 - 56 - 8 = 256; anything under 64 gives 0, not a negative
    // width.
    const int width = std::max(0, content->width() - TextLeft - TextRightMargin);
    // A missing label counts as zero height, so the other one is centred alone.
    const int mainHeight = m_mainLabel ? lineHeight(m_mainLabel) : 0;
    const int secondaryHeight = m_secondaryLabel ? lineHeight(m_secondaryLabel) : 0;
    // In a row 44 high with lines of 16 and 18, top is (44 - 34) / 2 = 5: the main label spans 5
    // to 21 and the secondary 21 to 39. If the lines are taller than the row, top stays at 0 so
    // the main label does not start above it.
    const int top = std::max(0, (height - mainHeight - secondaryHeight) / 2);
    if (m_mainLabel)
        m_mainLabel->setGeometry(TextLeft, top, width, mainHeight);
    if (m_secondaryLabel)
        m_secondaryLabel->setGeometry(TextLeft, top + mainHeight, width, secondaryHeight);
}

void NumberTableViewCell::awakeFromNib()
{
    const SkinManager &skin = SkinManager::defaultManager();
    numberCellStyle(m_numberLabel, skin.colors().containerBackgroundColor(), std::nullopt);
    numberCellStyle(m_mainLabel, skin.colors().cellTitleColor(), skin.fonts().cellSmall());
    numberCellStyle(m_secondaryLabel, skin.colors().cellSubTitleColor(), skin.fonts().cellMedium());
    kit::view::setBackgroundColor(this, skin.colors().cellBackgroundColor());
    setSelectionStyle(SelectionStyle::None);
    // The fonts set the labels' heights.
    layoutSubviews();
}
