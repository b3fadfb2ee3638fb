#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

// The row of a composed table: its name and how many rows it holds ("1 items", "0 items": one form).
class FormTableComposeCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormTableComposeCell");

    explicit FormTableComposeCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    kit::Label *itemsLabel() const { return valueLabel(); }
    void setItemsLabel(kit::Label *label) { setValueLabel(label); }

protected:
    QString valueText(const ParameterViewModel &model) const override;
};
