#pragma once

#include "platform/store/Ref.h"

class QWidget;
class ZLDIRow;

// What a list's action bar row reports to its owner: a tapped action, or its overflow button
// with the index of the first action that had no room.
class ListActionTableViewCellDelegate
{
public:
    virtual ~ListActionTableViewCellDelegate() = default;
    virtual void listCellDidSelectActionIndex(QWidget *cell, int index, const platform::store::Ref<ZLDIRow> &row) = 0;
    virtual void listCellDidSelectMoreActionsWithStartIndex(QWidget *cell, int startIndex, QWidget *sourceView,
                                                            const platform::store::Ref<ZLDIRow> &row) = 0;
};
