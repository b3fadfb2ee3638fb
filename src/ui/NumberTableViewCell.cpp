#include "ui/NumberTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>

#include <optional>

namespace {

void numberCellStyle(QLabel *label, const QColor &color, const std::optional<QFont> &font)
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

QLabel *numberCellLabel(QWidget *parent, const QRect &frame, Qt::Alignment alignment, int mask)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame);
    label->setAlignment(alignment);
    kit::view::setAutoresizingMask(label, mask);
    return label;
}

} // namespace

NumberTableViewCell::NumberTableViewCell(QWidget *parent) : kit::TableViewCell(Style::Default, CellIdentifier, parent)
{
    textLabel()->hide();
}

NumberTableViewCell *NumberTableViewCell::build()
{
    auto *cell = new NumberTableViewCell;
    cell->resize(320, 56);
    QWidget *content = cell->contentView();
    content->resize(cell->size());
    using namespace kit::view;
    cell->setNumberLabel(numberCellLabel(content, QRect(8, 0, 40, 56), Qt::AlignCenter, FlexibleHeight | FlexibleRightMargin));
    cell->setMainLabel(numberCellLabel(content, QRect(56, 8, 256, 18), Qt::AlignLeft | Qt::AlignVCenter, FlexibleWidth));
    cell->setSecondaryLabel(numberCellLabel(content, QRect(56, 28, 256, 20), Qt::AlignLeft | Qt::AlignVCenter, FlexibleWidth));
    return cell;
}

void NumberTableViewCell::awakeFromNib()
{
    const SkinManager &skin = SkinManager::defaultManager();
    numberCellStyle(m_numberLabel, skin.colors().containerBackgroundColor(), std::nullopt);
    numberCellStyle(m_mainLabel, skin.colors().cellTitleColor(), skin.fonts().cellSmall());
    numberCellStyle(m_secondaryLabel, skin.colors().cellSubTitleColor(), skin.fonts().cellMedium());
    kit::view::setBackgroundColor(this, skin.colors().cellBackgroundColor());
    setSelectionStyle(SelectionStyle::None);
}
