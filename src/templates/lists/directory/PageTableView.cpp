/*
 * Sorts a touch into on a row cell or off it and tells the weakly held delegate, if it still
 * exists.
 */
#include "templates/lists/directory/PageTableView.h"

PageTableView::PageTableView(Style style, QWidget *parent) : kit::TableView(style, parent) {}

void PageTableView::touchWillBegin(QWidget *hitView)
{
    auto delegate = m_touchDeleagte.lock();
    if (!delegate)
        return;
    if (cellContainingView(hitView))
        delegate->pageTableWantsToSwipeCell(this);
    else
        delegate->pageTableDontWantToSwipeCell(this);
}
