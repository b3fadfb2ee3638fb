#include "templates/lists/DetailedListHeaderView.h"

#include "platform/kit/View.h"

DetailedListHeaderView::DetailedListHeaderView(QWidget *parent) : QWidget(parent) {}

void DetailedListHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button takes the strip's right end, a square as high as the strip.
    if (m_selectionButton)
        kit::view::setFrame(m_selectionButton, QRect(width() - height() - 8, 0, height(), height()));
}
