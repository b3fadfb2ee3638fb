#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The form's picker for a parameterized search: the base's top bar only; it reports nothing but
// a cancel.
class FormSearchPickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormSearchPickerViewController");
};
