#pragma once

#include "templates/lists/ZLGroupedRowTableViewCell.h"

// What the icon, image, map and spark-chart rows share: a fixed height of their own. The rows
// differ only in what they add inside the card's container view.
class ZLGroupedFrameTableViewCell : public ZLGroupedRowTableViewCell
{
public:
    explicit ZLGroupedFrameTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // The row's fixed height: the tables give these rows theirs.
    int heightForWidth(int width) const override;

    static constexpr int TextInset = 16;

protected:
    // The row's own height in the tables.
    virtual int rowHeight() const = 0;
};
