#pragma once

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDIRow.h"

#include "platform/store/Ref.h"

#include <QtGlobal>

// One table row of the sectioned list: a data row flattens into a spacer, one value item per
// primary column, an action bar when the template has out-grid actions and a see-all item.
struct ListMetaDataUnit
{
    enum Kind : quint64 { SeeAll = 0, ActionBar = 1, Spacer = 2, Value = 3 };
    // Where an item sits in its card; only value items draw by it.
    enum Order : quint64 { First = 0, Middle = 1, Last = 2, LastBeforeActionBar = 3, None = 4 };

    // Value items only.
    CellViewModelRef cellModel;
    quint64 metaDatatype = Value;
    quint64 orderType = First;
    // The data row's index in its section's rows (not the table row).
    quint64 rowIndex = 0;
    // The column's index among the primary columns; value items only.
    quint64 columnIndex = 0;
    // Action-bar and see-all items only.
    platform::store::Ref<ZLDIRow> row;
    // See-all items only: how many items of the same data row come before it.
    quint64 selectionCount = 0;
};
