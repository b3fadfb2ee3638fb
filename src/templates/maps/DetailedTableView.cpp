#include "templates/maps/DetailedTableView.h"

#include <QMouseEvent>

DetailedTableView::DetailedTableView(QWidget *parent) : kit::TableView(kit::TableView::Style::Plain, parent)
{
    installEventFilter(this);
    contentView()->installEventFilter(this);
}

bool DetailedTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || (watched != this && watched != contentView()))
        return kit::TableView::eventFilter(watched, event);
    auto *press = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    // A press a cell or another view did not take comes up here too: only one on bare table
    // counts as the empty space.
    const QWidget *hit = widget->childAt(press->position().toPoint());
    // A press that came up from the content view was counted there already.
    if (!hit)
        if (DetailedTableViewDelegate *delegate = m_detailedDelegate.get())
            delegate->detailedTableViewDidSelectEmprySpace(this);
    return kit::TableView::eventFilter(watched, event);
}
