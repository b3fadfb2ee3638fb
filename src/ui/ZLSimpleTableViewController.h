#pragma once

#include "platform/kit/PopoverPresentationController.h"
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

// A short list of names in a popover with the current one marked; a tap goes to the delegate,
// which decides whether the list closes.
class ZLSimpleTableViewController : public kit::ViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLSimpleTableViewController");
    static inline const QString CellIdentifier = QStringLiteral("cell");

    // The scene of the shared storyboard, set up to show as a popover that is its own delegate.
    static kit::Ref<ZLSimpleTableViewController> createFromStroyboard();

    ZLSimpleTableViewControllerDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly.
    void setDelegate(ZLSimpleTableViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<ZLSimpleTableViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    // Moving the mark waits for the table's next reload.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Sizes the popover to the rows; the rows on screen wait for the table's next reload.
    const QStringList &dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &names);
    kit::TableView *valuesTableView() const { return m_valuesTableView; }
    // The scene's outlet.
    void setValuesTableView(kit::TableView *table);

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller) override;
    // Stays a popover in compact width too, rather than covering the screen.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;

private:
    kit::DelegateRef<ZLSimpleTableViewControllerDelegate> m_delegate;
    int m_selectedIndex = 0;
    QStringList m_dataArray;
    QPointer<kit::TableView> m_valuesTableView;
};
