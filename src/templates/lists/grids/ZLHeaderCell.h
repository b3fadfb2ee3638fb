#pragma once

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/ImageView.h"

#include <QPointer>
#include <QRect>

// The header of a grid column: a two-line title and, to its right, the sort arrow.
class ZLHeaderCell : public kit::FrozenGridViewCell
{
public:
    static constexpr double TitleX = 5.0;
    static constexpr double SortIconWidth = 16.0;

    // `titleLength` is the title's width, limited by the column's; `isFrozen` (this header ends
    // the frozen section) is kept for subclasses.
    ZLHeaderCell(const QString &reuseIdentifier, const QRect &frame, double titleLength, bool isFrozen);

    QRect cellFrame() const { return m_cellFrame; }
    kit::ImageView *sortIcon() const { return m_sortIcon; }
    bool endsFrozenSection() const { return m_isFrozen; }
    // Places the title and the arrow again for a new frame and title length, as at creation.
    void layoutForFrame(const QRect &frame, double titleLength);

    // A title length rounded up to a whole point after conversion to single precision; never
    // below 0.
    static int titleWidth(double titleLength);

private:
    QRect m_cellFrame;
    QPointer<kit::ImageView> m_sortIcon;
    bool m_isFrozen = false;
};
