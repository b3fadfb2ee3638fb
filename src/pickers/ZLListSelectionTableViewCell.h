#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

// Every table cell's edges to zero: the separator runs from edge to edge and the cell keeps no
// layout margins, nor takes over its table's.
void zeroEdges(kit::TableViewCell *cell);

// The base of the survey list picker's selectable rows: one selection mark in the symbol font,
// from the single- or the multiple-selection pair by mode, coloured for the chosen and the
// unchosen state, switched with an optional short cross-dissolve. The row keeps no choice of its
// own; its owner sets the state each time it configures it.
class ZLListSelectionTableViewCell : public kit::TableViewCell
{
public:
    static constexpr double SelectionDuration = 0.15;
    static constexpr int SelectionPointSize = 29;

    explicit ZLListSelectionTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    bool isSingleSelect() const { return m_isSingleSelect; }
    // Picks the glyph pair for the next setCellSelected; the mark on screen stays as it is.
    void setIsSingleSelect(bool isSingleSelect);

    QLabel *selectionLabel() const { return m_selectionLabel; }
    void setSelectionLabel(QLabel *label);

    virtual void setCellSelected(bool selected, bool animated, std::function<void(bool)> completion = {});
    void prepareForReuse() override;

    QString selectedUnicodeString() const { return m_selectedUnicodeString; }
    QString unSelectedUnicodeString() const { return m_unSelectedUnicodeString; }

    // The shared marks and colours, each made once.
    static const QString &singleSelectionSelectedUnicodeString();
    static const QString &singleSelectionUnselectedUnicodeString();
    static const QString &multipleSelectionSelectedUnicodeString();
    static const QString &multipleSelectionUnselectedUnicodeString();
    static const std::optional<QColor> &selectedMaskColor();
    static const std::optional<QColor> &unselectedMaskColor();

private:
    QString m_selectedUnicodeString;
    QString m_unSelectedUnicodeString;
    std::optional<QColor> m_selectedColor;
    std::optional<QColor> m_unSelectedColor;
    bool m_isSingleSelect = false;
    QPointer<QLabel> m_selectionLabel;
};
