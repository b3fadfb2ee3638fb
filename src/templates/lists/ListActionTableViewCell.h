#pragma once

#include "templates/lists/ListActionTableViewCellDelegate.h"
#include "templates/lists/ZLListCellSelectable.h"

#include "templates/lists/RowFrameViews.h"

#include "actions/ActionsBarView.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QStringList>

class ZLDIRow;

// The action-bar row of a list card: the card's surface holding an actions bar of the grid's
// out-grid actions, styled from the skin; the bar's taps go to the owner with the data row.
class ListActionTableViewCell : public kit::TableViewCell,
                                public ZLListCellSelectable,
                                public ActionsBarViewDelegate,
                                public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ListActionTableViewCell");

    explicit ListActionTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    ListActionTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ListActionTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    bool isPresentingSelection() const override { return m_isPresentingSelection; }
    void setIsPresentingSelection(bool presenting) override { m_isPresentingSelection = presenting; }
    const QStringList &actionNames() const { return m_actionNames; }
    // Hands the titles to the bar, which lays itself out anew (an empty list it ignores).
    void setActionNames(const QStringList &names);

    // Outlets: each setter styles its view as it is connected.
    ActionsBarView *actionsBarView() const { return m_actionsBarView; }
    void setActionsBarView(ActionsBarView *bar);
    RowLayerView *backView() const { return m_backView; }
    void setBackView(RowLayerView *view);
    kit::LayoutConstraint *separatorHeight() const { return m_separatorHeight.get(); }
    void setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &constraint) { m_separatorHeight = constraint; }
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);

    void selectCell(bool selected, bool animated) override;
    void awakeFromNib() override;

    // The bar's delegate.
    bool answers(Operation operation) const override;
    void actionBarDidSelectIndex(ActionsBarView *bar, qint64 index) override;
    void actionBarDidSelectMoreWithStartIndex(ActionsBarView *bar, qint64 startIndex, QWidget *sourceView) override;
    ActionBarConfiguratorRef configuratorForActionBar() override;

protected:
    void layoutSubviews() override;

private:
    kit::DelegateRef<ListActionTableViewCellDelegate> m_delegate;
    platform::store::Ref<ZLDIRow> m_row;
    bool m_isPresentingSelection = false;
    QStringList m_actionNames;
    QPointer<ActionsBarView> m_actionsBarView;
    QPointer<RowLayerView> m_backView;
    kit::Ref<kit::LayoutConstraint> m_separatorHeight;
    QPointer<QWidget> m_separatorView;
};
