/*
 * Places, styles and highlights the spacer row that opens a card. The outlet setters read the
 * screen's size class as the views are connected: where the card look applies the corner and card
 * views get their colours, elsewhere they are hidden. After that setOpensCard() only toggles their
 * visibility, selectCell() only recolours, and layoutSubviews() recomputes the frames from the
 * content view's size. The highlight goes on the content view, behind the gap and the card.
 */
#include "templates/lists/ListSpaceTableViewCell.h"

#include "templates/lists/ListCardLook.h"
#include "templates/lists/RoundCornerView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

namespace {

void styleSpacerCorner(RoundCornerView *view, RoundViewCorner corner)
{
    // A null view is accepted, so an outlet can be disconnected through the same setter.
    if (!view)
        return;
    if (listCardScreenIsRegularSize()) {
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
        view->setCorner(corner);
    } else {
        view->hide();
    }
}

} // namespace

ListSpaceTableViewCell::ListSpaceTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

void ListSpaceTableViewCell::awakeFromNib()
{
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void ListSpaceTableViewCell::selectCell(bool selected, bool animated)
{
    // The test is against the stored flag, not the colours on screen: after
    // setIsPresentingSelection(true), a selectCell(true, ...) returns here and paints nothing.
    if (selected == m_isPresentingSelection)
        return;
    m_isPresentingSelection = selected;
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor target = selected ? colors.listSelectedCell() : QColor(Qt::transparent);
    const QColor container = colors.containerBackgroundColor();
    QWidget *content = contentView();
    // Copied into the block as a QPointer, so the null test below is made when the block runs and
    // a gap view deleted by then is skipped.
    QPointer<QWidget> selectedView = m_selectedView;
    kit::animate(animated ? 0.3 : 0.0, 0, kit::AnimationOptionBeginFromCurrentState, [=] {
        kit::view::setBackgroundColor(content, target);
        // The gap lies over the content view, so it needs a colour of its own to keep the
        // highlight from showing through it.
        if (selectedView)
            kit::view::setBackgroundColor(selectedView, container);
    });
}

void ListSpaceTableViewCell::setLeftCornerView(RoundCornerView *view)
{
    m_leftCornerView = view;
    styleSpacerCorner(view, RoundViewCorner::topLeft);
}

void ListSpaceTableViewCell::setRightConerView(RoundCornerView *view)
{
    m_rightConerView = view;
    styleSpacerCorner(view, RoundViewCorner::topRight);
}

void ListSpaceTableViewCell::setSelectedView(QWidget *view)
{
    m_selectedView = view;
    if (view)
        kit::view::setBackgroundColor(view, Qt::transparent);
}

void ListSpaceTableViewCell::setCardView(QWidget *view)
{
    m_cardView = view;
    if (!view)
        return;
    // Without curved corners the row is a plain gap.
    if (listCardScreenIsRegularSize())
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
    else
        view->hide();
}

void ListSpaceTableViewCell::setOpensCard(bool opens)
{
    m_opensCard = opens;
    // Only where the card look applies at all; elsewhere the parts stay hidden as styled.
    if (!listCardScreenIsRegularSize())
        return;
    // Parts not connected are skipped, and their visibility is not caught up later, so the list
    // has to call this once the outlets are in place.
    for (QWidget *part : {static_cast<QWidget *>(m_cardView.data()), static_cast<QWidget *>(m_leftCornerView.data()),
                          static_cast<QWidget *>(m_rightConerView.data())})
        if (part)
            part->setVisible(opens);
}

// The gap spans the row's top, the card its bottom, 8 points in from the sides, with a corner
// view at each of its top corners.
void ListSpaceTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    constexpr int gap = 8;
    constexpr int cornerSize = 6;
    const QSize size = contentView()->size();
    if (m_selectedView)
        kit::view::setFrame(m_selectedView, QRect(0, 0, size.width(), GapHeight));
    // A content view 375 wide and 14 high gives a card at (8, 8), 359 wide and 6 high. The lower
    // bound of 0 covers rows narrower than 16 or shorter than 8.
    const QRect card(gap, GapHeight, std::max(0, size.width() - 2 * gap), std::max(0, size.height() - GapHeight));
    if (m_cardView)
        kit::view::setFrame(m_cardView, card);
    if (m_leftCornerView) {
        kit::view::setFrame(m_leftCornerView, QRect(card.left(), card.top(), cornerSize, cornerSize));
        // Card and corners are siblings, so the corner must be on top to cover the card's square
        // corner.
        m_leftCornerView->raise();
    }
    if (m_rightConerView) {
        // QRect::right() is left + width - 1, hence the + 1. For a card at 8 and 359 wide, right()
        // is 366 and the corner starts at 361, covering columns 361 to 366, flush with the card's
        // edge.
        kit::view::setFrame(m_rightConerView, QRect(card.right() + 1 - cornerSize, card.top(), cornerSize, cornerSize));
        m_rightConerView->raise();
    }
}
