#pragma once

#include <QRect>

// Where a tile's shared views stand inside its content view: the title along the top with the
// navigation arrow at its right, the tile kind's own view below, a separator line at the bottom.
namespace dashboardtile {

constexpr int Margin = 10;
constexpr int TitleHeight = 26;
constexpr int SeparatorHeight = 1;

inline QRect titleRect(const QRect &content, double navWidth)
{
    const int arrow = int(navWidth);
    return QRect(Margin, Margin / 2, qMax(0, content.width() - 2 * Margin - arrow - (arrow ? 4 : 0)), TitleHeight);
}

inline QRect arrowRect(const QRect &content, double navWidth)
{
    const int arrow = int(navWidth);
    return QRect(content.width() - Margin - arrow, Margin / 2 + (TitleHeight - 11) / 2, arrow, 11);
}

inline QRect bodyRect(const QRect &content)
{
    const int top = Margin / 2 + TitleHeight + 2;
    return QRect(Margin, top, qMax(0, content.width() - 2 * Margin), qMax(0, content.height() - top - Margin));
}

inline QRect separatorRect(const QRect &content)
{
    return QRect(0, content.height() - SeparatorHeight, content.width(), SeparatorHeight);
}

} // namespace dashboardtile
