#pragma once

// What the list screens and the items table both ask of a column when they choose its row and
// measure it.

#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include <cmath>

namespace listcolumns {

inline bool isMapAddress(const ZLGridColumn *column)
{
    return column && column->columnType() == QLatin1String("Address") && column->showMapIfAddress();
}

inline bool hasAction(const ZLGridColumn *column)
{
    return column && !column->actionID().isNull();
}

inline int generalRowHeight()
{
    return int(std::lround(SkinManager::defaultManager().dimensions().generalRowHeight()));
}

} // namespace listcolumns
