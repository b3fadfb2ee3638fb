/*
 * Draws a row's selection mark as a glyph in a label, with one glyph and colour for chosen and
 * another for unchosen. setIsSingleSelect only swaps the stored glyph pair, so call it before
 * setCellSelected, which writes text and colour to the label. The label arrives through
 * setSelectionLabel, which gives it the symbol font, and may be missing at any time. Reuse puts
 * the mark back to unchosen.
 */
#include "pickers/ZLListSelectionTableViewCell.h"

#include "pickers/SkinHalper.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>

void zeroEdges(kit::TableViewCell *cell)
{
    if (!cell)
        return;
    cell->setSeparatorInset(QMargins());
    // Otherwise the superview's margins could still widen the zero margins set next.
    cell->setPreservesSuperviewLayoutMargins(false);
    cell->setLayoutMargins(QMargins());
}

const QString &ZLListSelectionTableViewCell::singleSelectionSelectedUnicodeString()
{
    return SkinHalper::Fonts::ZLSymbolsFont::U_CheckMarkFullCircle();
}

const QString &ZLListSelectionTableViewCell::singleSelectionUnselectedUnicodeString()
{
    return SkinHalper::Fonts::ZLSymbolsFont::U_EmptyCircle();
}

const QString &ZLListSelectionTableViewCell::multipleSelectionSelectedUnicodeString()
{
    return SkinHalper::Fonts::ZLSymbolsFont::U_CheckMarkFullSquare();
}

const QString &ZLListSelectionTableViewCell::multipleSelectionUnselectedUnicodeString()
{
    return SkinHalper::Fonts::ZLSymbolsFont::U_EmptySquare();
}

const std::optional<QColor> &ZLListSelectionTableViewCell::selectedMaskColor()
{
    // Read from the skin on the first call and kept until the program ends; a later change of the
    // skin's colours doesn't reach it.
    static const std::optional<QColor> color = SkinManager::defaultManager().colors().cellSelectedValueColor();
    return color;
}

const std::optional<QColor> &ZLListSelectionTableViewCell::unselectedMaskColor()
{
    static const std::optional<QColor> color = SkinManager::defaultManager().colors().formPickerTextColor();
    return color;
}

ZLListSelectionTableViewCell::ZLListSelectionTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(Style::Default, reuseIdentifier, parent),
      m_selectedUnicodeString(singleSelectionSelectedUnicodeString()),
      m_unSelectedUnicodeString(singleSelectionUnselectedUnicodeString()),
      m_selectedColor(selectedMaskColor()),
      m_unSelectedColor(unselectedMaskColor())
{
    // Turns off the table's own highlight, leaving the mark to show the choice.
    setSelectionStyle(SelectionStyle::None);
}

// After setIsSingleSelect(false), setCellSelected(true, false) shows the full square; after
// setIsSingleSelect(true) it shows the full circle.
void ZLListSelectionTableViewCell::setIsSingleSelect(bool isSingleSelect)
{
    m_isSingleSelect = isSingleSelect;
    m_selectedUnicodeString = isSingleSelect ? singleSelectionSelectedUnicodeString() : multipleSelectionSelectedUnicodeString();
    m_unSelectedUnicodeString = isSingleSelect ? singleSelectionUnselectedUnicodeString() : multipleSelectionUnselectedUnicodeString();
}

// Writes no glyph: the label gets its mark at the next setCellSelected. Null detaches the label.
void ZLListSelectionTableViewCell::setSelectionLabel(QLabel *label)
{
    m_selectionLabel = label;
    if (!label)
        return;
    // Keeps Qt from guessing whether the text is rich text.
    label->setTextFormat(Qt::PlainText);
    // If the symbol font can't be found, the label keeps the font it had.
    if (const std::optional<QFont> font =
            SkinFonts::fontWithName(SkinHalper::Fonts::ZLSymbolsFont::ZLSymbolsFontName, SelectionPointSize))
        label->setFont(*font);
}

void ZLListSelectionTableViewCell::setCellSelected(bool selected, bool animated, std::function<void(bool)> completion)
{
    const double duration = animated ? SelectionDuration : 0;
    // The block may run after the cell is gone, so it holds a guarded pointer instead of this.
    QPointer<ZLListSelectionTableViewCell> weak(this);
    kit::transition(
        m_selectionLabel, duration, kit::AnimationOptionTransitionCrossDissolve,
        [weak, selected] {
            if (!weak || !weak->m_selectionLabel)
                return;
            // The state is captured at the call, but colours and glyphs are read when the block
            // runs, so a mode change in between takes effect.
            const std::optional<QColor> &color = selected ? weak->m_selectedColor : weak->m_unSelectedColor;
            QPalette palette = weak->m_selectionLabel->palette();
            // A skin without this colour gives black.
            palette.setColor(QPalette::WindowText, color.value_or(QColor(Qt::black)));
            weak->m_selectionLabel->setPalette(palette);
            weak->m_selectionLabel->setText(selected ? weak->m_selectedUnicodeString : weak->m_unSelectedUnicodeString);
        },
        std::move(completion));
}

void ZLListSelectionTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    // Virtual, so a subclass's override runs too. The duration is 0, so the old mark doesn't fade
    // out on the row's next use; the glyph pair stays as last set.
    setCellSelected(false, false);
}
