#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

// The row of a parameter whose value is a text (and of the kinds without a row of their own): its name and the text.
class FormTextCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormTextCell");

    explicit FormTextCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    kit::Label *subtitleLabel() const { return valueLabel(); }
    void setSubtitleLabel(kit::Label *label) { setValueLabel(label); }
};
