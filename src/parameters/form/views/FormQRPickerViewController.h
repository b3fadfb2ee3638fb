#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The form's QR picker: the base's top bar only; it reports nothing but a cancel.
class FormQRPickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormQRPickerViewController");

};
