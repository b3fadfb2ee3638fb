#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QStringList>

class ZLSimpleTableViewController;

class ZLSimpleTableViewControllerDelegate
{
public:
    virtual ~ZLSimpleTableViewControllerDelegate() = default;
    virtual void simpleTableViewControllerDidSelectIndex(ZLSimpleTableViewController *list, int index) = 0;
};

// A short list of names in a popover, the chosen one ticked; the choice goes to the delegate,
// which closes the list.
class ZLSimpleTableViewController : public kit::ViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate
{
public:
    static constexpr int RowHeight = 44;
    static kit::Ref<ZLSimpleTableViewController> createFromStroyboard();

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    const QStringList &dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &names) { m_dataArray = names; }
    // Held weakly.
    void setDelegate(ZLSimpleTableViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    kit::TableView *tableView() const { return m_table; }

    void loadView() override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

private:
    int m_selectedIndex = -1;
    QStringList m_dataArray;
    kit::DelegateRef<ZLSimpleTableViewControllerDelegate> m_delegate;
    QPointer<kit::TableView> m_table;
};
