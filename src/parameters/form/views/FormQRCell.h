#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

// The row of a parameter read from a QR code: its name and the text read.
class FormQRCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormQRCell");

    explicit FormQRCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    kit::Label *qrValueLabel() const { return valueLabel(); }
    void setQrValueLabel(kit::Label *label) { setValueLabel(label); }
};
