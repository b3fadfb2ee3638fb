#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

class DetailedTableView;

class DetailedTableViewDelegate
{
public:
    virtual ~DetailedTableViewDelegate() = default;
    virtual void detailedTableViewDidSelectEmprySpace(DetailedTableView *table) = 0;
};

// The place popup's table: it tells its delegate of a touch on its empty space (no row, header
// or other view under the finger) and still takes that touch itself.
class DetailedTableView : public kit::TableView
{
public:
    explicit DetailedTableView(QWidget *parent = nullptr);

    DetailedTableViewDelegate *detailedDelegate() const { return m_detailedDelegate.get(); }
    void setDetailedDelegate(DetailedTableViewDelegate *delegate) { m_detailedDelegate.set(delegate); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    kit::DelegateRef<DetailedTableViewDelegate> m_detailedDelegate;
};
