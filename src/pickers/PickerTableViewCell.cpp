/*
 * Shows one row of a picker list: the value's text on the left, a selection mark on the right and
 * a thin line at the bottom. build() creates the child views and passes them to setters, most of
 * which style them from the skin on arrival; layoutSubviews() then places them by hand, using the
 * constants of the top and bottom constraints. prepareForReuse() resets text, colour, font and
 * mark, so that these do not carry over to the cell's next row.
 */
#include "pickers/PickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPickerCellMargin = 15;
constexpr int kPickerCellMarkSize = 20;
constexpr int kPickerCellTextHeight = 21;

// The space above and below the text that centres it in a standard row: a row height of 51 gives
// (51 - 21) / 2 = 15.
double pickerCellInset()
{
    return (SkinManager::defaultManager().dimensions().standardRowHeight() - kPickerCellTextHeight) / 2;
}

void applyPickerCellFont(QLabel *label)
{
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().generalCellTitle())
        label->setFont(*font);
}

} // namespace

// Changes only WindowText, the role a QLabel draws its text with, and keeps the rest of the
// palette.
void setPickerCellTextColor(QLabel *label, const QColor &colour)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

PickerTableViewCell::PickerTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

// Overwrites the constraint's constant with the inset, so the 0 that build() passes in does not
// last.
void PickerTableViewCell::setTop(const std::shared_ptr<kit::LayoutConstraint> &constraint)
{
    m_top = constraint;
    if (constraint)
        constraint->setConstant(pickerCellInset());
}

void PickerTableViewCell::setBottom(const std::shared_ptr<kit::LayoutConstraint> &constraint)
{
    m_bottom = constraint;
    if (constraint)
        constraint->setConstant(pickerCellInset());
}

void PickerTableViewCell::setValueLabel(QLabel *label)
{
    m_valueLabel = label;
    if (!label)
        return;
    // Without this QLabel guesses the format, and a value containing HTML tags would be formatted
    // instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    setPickerCellTextColor(label, SkinManager::defaultManager().colors().cellGeneralTextColor());
    applyPickerCellFont(label);
}

void PickerTableViewCell::setSeperatorView(QWidget *view)
{
    m_seperatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().zenlarkLightGrey());
}

void PickerTableViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

void PickerTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_valueLabel) {
        m_valueLabel->clear();
        setPickerCellTextColor(m_valueLabel, SkinManager::defaultManager().colors().cellGeneralTextColor());
        applyPickerCellFont(m_valueLabel);
    }
    // A null image empties the mark, so whoever fills the row next must set it again for a
    // selected value.
    if (m_selectionImageView)
        m_selectionImageView->setImage(QImage());
}

void PickerTableViewCell::layoutSubviews()
{
    QWidget *content = contentView();
    content->setGeometry(rect());
    const int width = content->width();
    const int height = content->height();
    // Without a constraint the inset is computed afresh. lround() takes halves away from zero, so
    // 14.5 becomes 15.
    const int top = int(std::lround(m_top ? m_top->constant() : pickerCellInset()));
    const int bottom = int(std::lround(m_bottom ? m_bottom->constant() : pickerCellInset()));
    // With insets of 15, a cell 50 high leaves 20, which is raised to the minimum of 21; a cell
    // 100 high gives the label 70.
    const int textHeight = std::max(kPickerCellTextHeight, height - top - bottom);
    // At a width of 320 the mark starts at 320 - 15 - 20 = 285, and the label runs from 15 for 285
    // - 8 - 15 = 262 points, the 8 being the gap between them. Below a width of 58 the label's
    // width would turn negative, hence the max() with 0.
    const int markX = width - kPickerCellMargin - kPickerCellMarkSize;
    if (m_selectionImageView)
        m_selectionImageView->setGeometry(markX, (height - kPickerCellMarkSize) / 2, kPickerCellMarkSize, kPickerCellMarkSize);
    if (m_valueLabel)
        m_valueLabel->setGeometry(kPickerCellMargin, (height - textHeight) / 2, std::max(0, markX - 8 - kPickerCellMargin), textHeight);
    if (m_seperatorView)
        m_seperatorView->setGeometry(kPickerCellMargin, height - 1, std::max(0, width - kPickerCellMargin), 1);
}

// The returned cell has no parent, so the caller owns it until it is given one; the child views
// are deleted with it.
PickerTableViewCell *PickerTableViewCell::build()
{
    auto *cell = new PickerTableViewCell;
    cell->resize(320, 50);
    cell->setSeparatorInset(QMargins(0, 0, 0, 0));
    auto *value = new QLabel(cell->contentView());
    value->setObjectName(QStringLiteral("valueLabel"));
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *mark = new kit::ImageView(QImage(), cell->contentView());
    mark->setObjectName(QStringLiteral("selectionImageView"));
    mark->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *line = new QWidget(cell->contentView());
    line->setObjectName(QStringLiteral("seperatorView"));
    cell->setTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("top"), 0));
    cell->setBottom(std::make_shared<kit::LayoutConstraint>(QStringLiteral("bottom"), 0));
    cell->setSelectionImageView(mark);
    cell->setValueLabel(value);
    cell->setSeperatorView(line);
    // No interface file is loaded here, so the call that colours the content view is made by hand.
    cell->awakeFromNib();
    return cell;
}
