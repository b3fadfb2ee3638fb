#pragma once

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

class ListViewController;

class ListViewControllerDelegate
{
public:
    virtual ~ListViewControllerDelegate() = default;
    // The chosen row, counted from the popover's start index.
    virtual void tablePopover(ListViewController * /*popover*/, unsigned /*didSelectIndex*/,
                              const QVariant & /*withCallbackObject*/)
    {
    }
};

// A small popover table of strings that reports the chosen index to its delegate and stays up
// until its owner closes it.
class ListViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static constexpr int MinimumWidth = 100;
    static constexpr int TextPadding = 32;

    // Shown as a popover that is its own popover delegate.
    static kit::Ref<ListViewController> create();

    const QStringList &valuesArray() const { return m_valuesArray; }
    // Sizes the popover: the wider of 100 points and the widest value plus 32, one row each.
    void setValuesArray(const QStringList &values);
    // An empty dictionary until set.
    const QVariant &callBackObject() const { return m_callBackObject; }
    void setCallBackObject(const QVariant &object) { m_callBackObject = object; }
    unsigned startIndex() const { return m_startIndex; }
    void setStartIndex(unsigned index) { m_startIndex = index; }
    ListViewControllerDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly.
    void setDelegate(ListViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    kit::TableView *valuesTableView() const { return m_valuesTableView; }

    // The width the popover takes for a widest text of `widest` points.
    static int preferredWidth(double widest);
    // The widest of the texts in the skin's cellSubTitle font.
    static double widestTextWidth(const QStringList &values);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void close();

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    // Stays a popover in compact widths too.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;
    // A size change or rotation moves the anchor away: the popover goes, without animation.
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

private:
    QStringList m_valuesArray;
    QVariant m_callBackObject = QVariantMap();
    unsigned m_startIndex = 0;
    kit::DelegateRef<ListViewControllerDelegate> m_delegate;
    QPointer<kit::TableView> m_valuesTableView;
};
