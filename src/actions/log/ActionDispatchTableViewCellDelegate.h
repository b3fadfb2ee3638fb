#pragma once

class ActionDispatchTableViewCell;

// What a row of the activity log reports: its three buttons, each with the row's index.
class ActionDispatchTableViewCellDelegate
{
public:
    virtual ~ActionDispatchTableViewCellDelegate() = default;
    virtual void actionCellDidSelectDelete(ActionDispatchTableViewCell *cell, int index) = 0;
    virtual void actionCellDidSelectReSubmit(ActionDispatchTableViewCell *cell, int index) = 0;
    virtual void actionCellDidSelectMoreDetails(ActionDispatchTableViewCell *cell, int index) = 0;
};
