/*
 * Shows the row for a typed value and keeps its label, glyph and colours in step with the skin and
 * the selection. The label setters style whatever label they are given, so build() only has to
 * create the labels and pass them on. Selection, reuse and layout extend the base row, with the
 * measuring and placing shared with the plain option row.
 */
#include "pickers/ZLListOtherTableViewCell.h"

#include "pickers/ZLListPickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include <QLabel>

namespace {

void setOtherTextColor(QLabel *label, const QColor &color)
{
    // The labels are held weakly and may not be set yet, so a missing one is passed over.
    if (!label)
        return;
    // The label's own palette is changed and put back, so its other colours stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

ZLListOtherTableViewCell::ZLListOtherTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLListSelectionTableViewCell(reuseIdentifier, parent), m_emptyStateText(QStringLiteral("Other (Please specify)"))
{
}

void ZLListOtherTableViewCell::setOtherText(const QString &text)
{
    m_otherText = text;
    if (!m_otherLabel)
        return;
    m_otherLabel->setText(text.isEmpty() ? m_emptyStateText : QStringLiteral("Other: ") + text);
}

void ZLListOtherTableViewCell::setOtherLabel(QLabel *label)
{
    m_otherLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setOtherTextColor(label, skin.colors().formPickerTextColor());
    if (const std::optional<QFont> font = skin.fonts().formPickerText())
        label->setFont(*font);
    // A new label starts with the placeholder whatever otherText() holds; setOtherText() has to
    // follow for a typed text to show.
    label->setText(m_emptyStateText);
}

void ZLListOtherTableViewCell::setNavigationIconLabel(QLabel *label)
{
    m_navigationIconLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    label->setTextFormat(Qt::PlainText);
    if (const std::optional<QFont> font = SkinFonts::fontWithName(symbols.fontName(), NavigationIconPointSize))
        label->setFont(*font);
    label->setText(symbols.goToSquare());
    setOtherTextColor(label, skin.colors().formArrowIconColor());
}

void ZLListOtherTableViewCell::setCellSelected(bool selected, bool animated, std::function<void(bool)> completion)
{
    ZLListSelectionTableViewCell::setCellSelected(selected, animated, std::move(completion));
    SkinColors &colors = SkinManager::defaultManager().colors();
    // The text takes its colour at once, animated or not; the completion is handed to the base
    // class alone.
    setOtherTextColor(m_otherLabel, selected ? colors.cellSelectedValueColor() : colors.formPickerTextColor());
}

void ZLListOtherTableViewCell::prepareForReuse()
{
    ZLListSelectionTableViewCell::prepareForReuse();
    // Only the label goes back to the placeholder. otherText() keeps the former text until
    // setOtherText() is called, which the list picker does for each row of this kind it hands out.
    if (m_otherLabel)
        m_otherLabel->setText(m_emptyStateText);
}

int ZLListOtherTableViewCell::heightForWidth(int width) const
{
    return selectionRowHeight(m_otherLabel, width);
}

void ZLListOtherTableViewCell::layoutSubviews()
{
    layoutSelectionRow(*this, selectionLabel(), m_otherLabel, m_navigationIconLabel);
}

ZLListOtherTableViewCell *ZLListOtherTableViewCell::build()
{
    // The cell has no parent, so the caller takes it over; the labels belong to its content view
    // and go with it.
    auto *cell = new ZLListOtherTableViewCell;
    cell->resize(375, 50);
    auto *mark = new QLabel(cell->contentView());
    mark->setObjectName(QStringLiteral("selectionLabel"));
    mark->setAlignment(Qt::AlignCenter);
    cell->setSelectionLabel(mark);
    auto *other = new QLabel(cell->contentView());
    other->setObjectName(QStringLiteral("otherLabel"));
    other->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setOtherLabel(other);
    auto *icon = new QLabel(cell->contentView());
    icon->setObjectName(QStringLiteral("navigationIconLabel"));
    icon->setAlignment(Qt::AlignCenter);
    cell->setNavigationIconLabel(icon);
    return cell;
}
