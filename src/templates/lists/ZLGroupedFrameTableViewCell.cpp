/*
 * Reports the subclass's rowHeight() as the cell's height, whatever width is asked about.
 */
#include "templates/lists/ZLGroupedFrameTableViewCell.h"

ZLGroupedFrameTableViewCell::ZLGroupedFrameTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedRowTableViewCell(reuseIdentifier, parent)
{
}

int ZLGroupedFrameTableViewCell::heightForWidth(int) const
{
    return rowHeight();
}
