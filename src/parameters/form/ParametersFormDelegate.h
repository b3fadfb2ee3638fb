#pragma once

#include "parameters/form/ParameterViewModel.h"

#include <QList>
#include <QVariant>

class ParametersFormViewController;

// What the parameters form reports: the filled models, or that the user cancelled. The form
// closes itself in neither case; its delegate does.
class ParametersFormDelegate
{
public:
    virtual ~ParametersFormDelegate() = default;

    virtual void formViewController(ParametersFormViewController *form, const QList<ParameterViewModel::Ref> &didFillResults,
                                    const QVariant &callBackObject) = 0;
    virtual void formViewControllerDidCancel(ParametersFormViewController *form) = 0;
};
