#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

// The picker named for table-compose parameters; nothing opens it, since a compose row opens no
// picker.
class FormComposePickerViewController : public BaseFormPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("FormComposePickerViewController");
};
