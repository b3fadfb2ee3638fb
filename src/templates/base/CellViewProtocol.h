#pragma once

#include "templates/base/CellViewModel.h"

// A view that shows one cell model. Setting a model only stores it; the view's own rendering
// call draws it.
class CellViewProtocol
{
public:
    virtual ~CellViewProtocol() = default;
    virtual const CellViewModelRef &cellModel() const = 0;
    virtual void setCellModel(const CellViewModelRef &model) = 0;
};
