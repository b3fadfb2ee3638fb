#pragma once

#include "templates/lists/ListActionTableViewCellDelegate.h"
#include "templates/lists/ZLListCellSelectable.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QStringList>

class ZLDIRow;

// Holds the action-bar row's place in a list card until the action bar itself exists: it keeps
// what the list gives it (titles, row, owner), draws the card's surface and logs, once, that
// the bar is not available yet.
class ListActionBarStandIn : public kit::TableViewCell, public ZLListCellSelectable, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ListActionTableViewCell");

    explicit ListActionBarStandIn(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    const QStringList &actionNames() const { return m_actionNames; }
    void setActionNames(const QStringList &names);
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    ListActionTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ListActionTableViewCellDelegate *delegate) { m_delegate.set(delegate); }

    bool isPresentingSelection() const override { return m_isPresentingSelection; }
    void setIsPresentingSelection(bool presenting) override { m_isPresentingSelection = presenting; }
    void selectCell(bool selected, bool animated) override;
    void awakeFromNib() override;

    void setCardView(QWidget *view) { m_cardView = view; }

protected:
    void layoutSubviews() override;

private:
    QStringList m_actionNames;
    platform::store::Ref<ZLDIRow> m_row;
    kit::DelegateRef<ListActionTableViewCellDelegate> m_delegate;
    bool m_isPresentingSelection = false;
    QPointer<QWidget> m_cardView;
};
