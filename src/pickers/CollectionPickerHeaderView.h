#pragma once

#include "platform/kit/CollectionView.h"

// A section header of the tile picker's grid, with nothing of its own; the picker registers
// none, so the grid shows no header.
class CollectionPickerHeaderView : public kit::CollectionReusableView
{
public:
    explicit CollectionPickerHeaderView(QWidget *parent = nullptr) : kit::CollectionReusableView(parent) {}
};
