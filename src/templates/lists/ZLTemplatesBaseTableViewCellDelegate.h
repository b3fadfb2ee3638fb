#pragma once

#include "templates/base/CellViewModel.h"

#include "ui/KOVPanItemType.h"

class ZLTemplatesBaseTableViewCell;

// The owner of list row cells (a table or a screen). Both operations are optional: an owner
// that does not take one leaves it as it is here.
class ZLTemplatesBaseTableViewCellDelegate
{
public:
    virtual ~ZLTemplatesBaseTableViewCellDelegate() = default;
    // The rest of a cell's text was asked for.
    virtual void ZLTemplateCelldidPressMore(ZLTemplatesBaseTableViewCell *, const CellViewModelRef &) {}
    // An item of the row's swipe panel was tapped.
    virtual void ZLTemplateCell(ZLTemplatesBaseTableViewCell *, const CellViewModelRef &, KOVPanItemType) {}
};
