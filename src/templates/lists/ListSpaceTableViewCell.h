#pragma once

#include "templates/lists/RoundCornerView.h"
#include "templates/lists/ZLListCellSelectable.h"

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>


// The spacer row of the sectioned list: the gap before each data row's card and, on a screen
// regular in both directions, the card's top edge with both corners curved. No data, no text.
class ListSpaceTableViewCell : public kit::TableViewCell, public ZLListCellSelectable, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ListSpaceTableViewCell");
    // Of the row's height, the part above the card.
    static constexpr int GapHeight = 8;

    explicit ListSpaceTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    bool isPresentingSelection() const override { return m_isPresentingSelection; }
    void setIsPresentingSelection(bool presenting) override { m_isPresentingSelection = presenting; }
    // Nothing when `selected` is the state shown already. The first change also gives
    // selectedView the container colour, which it keeps from then on.
    void selectCell(bool selected, bool animated) override;
    void awakeFromNib() override;

    // Outlets: each setter styles its view as it is connected.
    RoundCornerView *leftCornerView() const { return m_leftCornerView; }
    void setLeftCornerView(RoundCornerView *view);
    RoundCornerView *rightConerView() const { return m_rightConerView; }
    void setRightConerView(RoundCornerView *view);
    // The gap above the card, which never takes the highlight.
    QWidget *selectedView() const { return m_selectedView; }
    void setSelectedView(QWidget *view);
    // Part of the interface file, not an outlet: the card's top, shown where the corners are.
    void setCardView(QWidget *view);
    QWidget *cardView() const { return m_cardView; }
    // False for the spacer after a section's last card: no card follows it, so it draws no card
    // top (no empty lip under the last card), only the gap. Set by the list at each use.
    void setOpensCard(bool opens);
    bool opensCard() const { return m_opensCard; }

protected:
    void layoutSubviews() override;

private:
    bool m_isPresentingSelection = false;
    QPointer<RoundCornerView> m_leftCornerView;
    QPointer<RoundCornerView> m_rightConerView;
    QPointer<QWidget> m_selectedView;
    QPointer<QWidget> m_cardView;
    bool m_opensCard = true;
};
