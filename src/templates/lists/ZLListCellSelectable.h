#pragma once

// A list row that can show itself as part of the chosen data row.
class ZLListCellSelectable
{
public:
    virtual ~ZLListCellSelectable() = default;
    virtual void selectCell(bool select, bool animated) = 0;
    virtual bool isPresentingSelection() const = 0;
    virtual void setIsPresentingSelection(bool presenting) = 0;
};
