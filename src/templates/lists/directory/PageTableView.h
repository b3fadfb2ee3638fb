#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

class PageTableView;

// Told at every touch of the table whether it landed on a row, so that its owner can stop the
// report's page swiping while the user swipes a row open.
class PageTableViewTouchDelegate
{
public:
    virtual ~PageTableViewTouchDelegate() = default;
    virtual void pageTableWantsToSwipeCell(PageTableView *table) = 0;
    virtual void pageTableDontWantToSwipeCell(PageTableView *table) = 0;
};

// A table that tells its touch delegate, before each press reaches any gesture, whether the
// press landed inside one of its row cells (the cell or any view in it).
class PageTableView : public kit::TableView
{
public:
    explicit PageTableView(Style style = Style::Plain, QWidget *parent = nullptr);

    // Held weakly (see kit::DelegateRef).
    PageTableViewTouchDelegate *touchDeleagte() const { return m_touchDeleagte.get(); }
    void setTouchDeleagte(PageTableViewTouchDelegate *delegate) { m_touchDeleagte.set(delegate); }

    void touchWillBegin(QWidget *hitView) override;

private:
    kit::DelegateRef<PageTableViewTouchDelegate> m_touchDeleagte;
};
