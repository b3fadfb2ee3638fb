#pragma once

#include "pickers/ZLListSelectionTableViewCell.h"

// The survey list picker's option row: the selection mark beside the option's text, which takes
// the chosen or the unchosen colour with the mark. Loaded from the interface file of its name.
class ZLListPickerTableViewCell : public ZLListSelectionTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLListPickerTableViewCell");

    explicit ZLListPickerTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *listValueLabel() const { return m_listValueLabel; }
    void setListValueLabel(QLabel *label);

    void setCellSelected(bool selected, bool animated, std::function<void(bool)> completion = {}) override;
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    static ZLListPickerTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_listValueLabel;
};

// Lays out a selection row: the mark at the leading edge, the text beside it, an optional glyph
// at the trailing edge.
void layoutSelectionRow(kit::TableViewCell &cell, QLabel *mark, QLabel *text, QLabel *trailing);
int selectionRowHeight(const QLabel *text, int width);
