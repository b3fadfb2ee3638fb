#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The form's Signature picker: the base's top bar only; it reports nothing but a cancel.
class FormSignaturePickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormSignaturePickerViewController");

};
