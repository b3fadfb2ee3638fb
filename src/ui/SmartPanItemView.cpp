/*
 * Centres a glyph and its title as one block whenever the item's size changes, shrinking the
 * glyph's line first when the row is low.
 */
#include "ui/SmartPanItemView.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

SmartPanItemView::SmartPanItemView(QWidget *parent) : QWidget(parent)
{
}

void SmartPanItemView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int titleHeight = m_titleLabel ? QFontMetrics(m_titleLabel->font()).height() : 0;
    const int gap = m_titleLabel ? 2 : 0;
    // The glyph's line, as tall as its font wants, but never more than the row leaves.
    const int wantedIcon = m_iconLabel ? QFontMetrics(m_iconLabel->font()).height() : 0;
    // The 4 leaves 2 points above and below. With a title of 16 and a wanted glyph of 30, a row of
    // 40 leaves 40 - 16 - 2 - 4 = 18.
    const int iconHeight = std::max(0, std::min(wantedIcon, h - titleHeight - gap - 4));
    const int top = std::max(0, (h - iconHeight - gap - titleHeight) / 2);
    if (m_iconLabel)
        kit::view::setFrame(m_iconLabel, QRect(0, top, w, iconHeight));
    if (m_titleLabel)
        kit::view::setFrame(m_titleLabel, QRect(0, top + iconHeight + gap, w, titleHeight));
}
