#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The form's photos picker: the base's top bar only; it reports nothing but a cancel.
class FormPhotoPickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormPhotoPickerViewController");
};
