#pragma once

#include "forms/base/BaseFormTableViewCell.h"

#include <QWidget>

// The views every question cell's interface file makes for the base: the card with its content
// area, separator and thumbnails, the highlight and the mandatory patch, each connected.
namespace formcells {

// Returns the card's content view, where the question cell puts its own views.
QWidget *buildBaseViews(BaseFormTableViewCell &cell);

} // namespace formcells
