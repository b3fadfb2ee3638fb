#pragma once

#include "templates/lists/RoundCornerView.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/ZLListCellSelectable.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <memory>


// The "See All" text with its three attributes over its whole length.
struct SeeAllAttributedString
{
    QString string;
    QFont font;
    QColor foregroundColor;
    int underlineStyle = 0;
};

// The see-all row of the sectioned list: the bottom of a data row's card, with an underlined
// "See All" and a hairline; on a screen regular in both directions its two corner views curve
// the card's bottom corners. It carries no data; the list highlights it with the rest of its
// card.
class ListSeeAllTableViewCell : public kit::TableViewCell, public ZLListCellSelectable, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ListSeeAllTableViewCell");

    explicit ListSeeAllTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    bool isPresentingSelection() const override { return m_isPresentingSelection; }
    void setIsPresentingSelection(bool presenting) override { m_isPresentingSelection = presenting; }
    // Nothing when `selected` is the state shown already.
    void selectCell(bool selected, bool animated) override;
    void awakeFromNib() override;

    // Outlets: each setter styles its view as it is connected.
    RoundCornerView *leftCornerView() const { return m_leftCornerView; }
    void setLeftCornerView(RoundCornerView *view);
    RoundCornerView *rightConerView() const { return m_rightConerView; }
    void setRightConerView(RoundCornerView *view);
    kit::LayoutConstraint *seeAllLeft() const { return m_seeAllLeft.lock().get(); }
    void setSeeAllLeft(const kit::Ref<kit::LayoutConstraint> &constraint);
    kit::LayoutConstraint *separatorLeft() const { return m_separatorLeft.lock().get(); }
    void setSeparatorLeft(const kit::Ref<kit::LayoutConstraint> &constraint);
    kit::LayoutConstraint *separatorRight() const { return m_separatorRight.lock().get(); }
    void setSeparatorRight(const kit::Ref<kit::LayoutConstraint> &constraint);
    QLabel *seeAllLabel() const { return m_seeAllLabel; }
    void setSeeAllLabel(QLabel *label);
    kit::LayoutConstraint *separatorHeight() const { return m_separatorHeight.lock().get(); }
    void setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &constraint) { m_separatorHeight = constraint; }
    // Needs separatorHeight connected first: its styling writes that constraint.
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    // Part of the interface file, not an outlet: the card surface the corners curve.
    void setCardView(QWidget *view) { m_cardView = view; }
    QWidget *cardView() const { return m_cardView; }
    void setFrameRoot(RowFrameRootView *root);

    const SeeAllAttributedString &attributedString() const { return m_attributedString; }

protected:
    void layoutSubviews() override;

private:
    void layOut(const QSize &size);

    bool m_isPresentingSelection = false;
    QPointer<RoundCornerView> m_leftCornerView;
    QPointer<RoundCornerView> m_rightConerView;
    std::weak_ptr<kit::LayoutConstraint> m_seeAllLeft;
    std::weak_ptr<kit::LayoutConstraint> m_separatorLeft;
    std::weak_ptr<kit::LayoutConstraint> m_separatorRight;
    QPointer<QLabel> m_seeAllLabel;
    std::weak_ptr<kit::LayoutConstraint> m_separatorHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<QWidget> m_cardView;
    QPointer<RowFrameRootView> m_frameRoot;
    SeeAllAttributedString m_attributedString;
};
