#pragma once

#include "templates/lists/grids/ZLHeaderCell.h"

#include "platform/kit/HairlineView.h"

#include <QColor>
#include <QPointer>

// The header of the DetailedMap grid: the grid header in the map's colours with a one-pixel
// bottom line, which leaves a 10-point gap at the grid's outer ends.
class ZLMApHeaderCell : public ZLHeaderCell
{
public:
    static constexpr int GapWidth = 10;

    ZLMApHeaderCell(const QString &reuseIdentifier, const QRect &frame, double titleLength, bool isFrozen);

    kit::HairlineView *bottomBorder() const { return m_bottomBorder; }
    // Covers the bottom line's first 10 points (the grid's left end).
    void gapLeft();
    // Covers the bottom line's last 10 points (the grid's right end).
    void gapRight();
    // A reused header starts without gaps; its new place says which it needs.
    void removeGaps();
    bool hasGapLeft() const;
    bool hasGapRight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    kit::HairlineView *makeGap();
    void setBackgroundColors(const QColor &colour);
    void placeLines();

    QPointer<kit::HairlineView> m_bottomBorder;
    QPointer<kit::HairlineView> m_gapLeft;
    QPointer<kit::HairlineView> m_gapRight;
};
