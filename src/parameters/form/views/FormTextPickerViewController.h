#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The form's Text picker: the base's top bar only; it reports nothing but a cancel.
class FormTextPickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormTextPickerViewController");

    // Kept for the picker's own use; nothing reads it yet.
    const QString &selectedText() const { return m_selectedText; }
    void setSelectedText(const QString &text) { m_selectedText = text; }

private:
    QString m_selectedText = QStringLiteral("");
};
