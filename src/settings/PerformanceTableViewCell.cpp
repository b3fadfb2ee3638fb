/*
 * Builds a two-line table cell in code and registers build() as the maker of its interface file.
 * build() creates the labels and hands them to the cell, and awakeFromNib() then gives them
 * colours, fonts and empty texts. The wording is left to whoever fills the cell.
 */
#include "settings/PerformanceTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

namespace {

kit::Label *performanceCellLabel(QWidget *parent, const QRect &frame)
{
    auto *label = new kit::Label(QString(), parent);
    label->setGeometry(frame);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth);
    return label;
}

void performanceCellStyle(kit::Label *label, const QColor &color, const std::optional<QFont> &font)
{
    // The labels are held by QPointer, so one that was never set or has been destroyed arrives
    // here as null.
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // With no font from the skin, the label keeps the one it has.
    if (font)
        label->setFont(*font);
    label->setText(QStringLiteral(""));
}

} // namespace

PerformanceTableViewCell::PerformanceTableViewCell(QWidget *parent) : kit::TableViewCell(Style::Default, CellIdentifier, parent)
{
    textLabel()->hide();
}

PerformanceTableViewCell *PerformanceTableViewCell::build()
{
    auto *cell = new PerformanceTableViewCell;
    cell->resize(320, 44);
    QWidget *content = cell->contentView();
    content->resize(cell->size());
    // The frames fit the 320 by 44 cell: 15 + 290 leaves 15 on the right, and the upper label ends
    // at 4 + 16 = 20, where the lower one starts.
    cell->setMainLabel(performanceCellLabel(content, QRect(15, 4, 290, 16)));
    cell->setSecondaryLabel(performanceCellLabel(content, QRect(15, 20, 290, 20)));
    return cell;
}

void PerformanceTableViewCell::registerInterfaceFile()
{
    if (kit::Nib::isRegistered(NibName))
        return;
    kit::Nib::registerNib(NibName, [](const kit::NibOwner &) { return QList<QWidget *>{build()}; });
}

void PerformanceTableViewCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    performanceCellStyle(m_mainLabel, skin.colors().cellSelectedColor(), skin.fonts().cellSmall());
    performanceCellStyle(m_secondaryLabel, skin.colors().cellSubTitleColor(), skin.fonts().cellMedium());
    setSelectionStyle(SelectionStyle::None);
}
