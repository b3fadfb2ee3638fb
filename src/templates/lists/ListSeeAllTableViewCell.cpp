/*
 * Draws the bottom row of a list card: an underlined label, a hairline along the top and, on
 * screens regular in both directions, views at the two lower corners. The constructor prepares the
 * label's text, font and colour, and the outlet setters apply these and the skin's colours as
 * views are connected. Layout takes a detour through the frame root: layoutSubviews sizes it to
 * the content view and makes it lay out, which calls back into layOut to place everything. Insets
 * come from constraints held weakly, whose constants layOut reads each time.
 */
#include "templates/lists/ListSeeAllTableViewCell.h"

#include "templates/lists/ListCardLook.h"
#include "templates/lists/RoundCornerView.h"
#include "templates/lists/RowFrameViews.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPalette>

#include <cmath>

namespace {

// Gives the fallback when the constraint was never connected or has already been destroyed, as the
// weak pointer doesn't keep it alive.
double seeAllConstant(const std::weak_ptr<kit::LayoutConstraint> &constraint, double fallback)
{
    const kit::Ref<kit::LayoutConstraint> c = constraint.lock();
    return c ? c->constant() : fallback;
}

void styleSeeAllCorner(RoundCornerView *view, RoundViewCorner corner)
{
    if (!view)
        return;
    // Decided once, when the view is connected: a corner hidden here isn't shown again by this
    // cell.
    if (listCardScreenIsRegularSize()) {
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
        view->setCorner(corner);
    } else {
        view->hide();
    }
}

} // namespace

ListSeeAllTableViewCell::ListSeeAllTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    SkinManager &skin = SkinManager::defaultManager();
    // Has to be ready before the label is connected, since setSeeAllLabel copies from it just
    // once.
    m_attributedString.string = QStringLiteral("See All");
    // Without a skin font the cell's own font is used, underlined all the same.
    m_attributedString.font = skin.fonts().parametersListSelectBtn().value_or(font());
    m_attributedString.font.setUnderline(true);
    m_attributedString.foregroundColor = skin.colors().cellSelectedColor();
    // setSeeAllLabel doesn't read this value; the line under the label comes from the font's
    // setUnderline.
    m_attributedString.underlineStyle = 1;
}

void ListSeeAllTableViewCell::awakeFromNib()
{
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void ListSeeAllTableViewCell::selectCell(bool selected, bool animated)
{
    if (selected == m_isPresentingSelection)
        return;
    m_isPresentingSelection = selected;
    const QColor target = selected ? SkinManager::defaultManager().colors().listSelectedCell() : QColor(Qt::transparent);
    QWidget *content = contentView();
    // Starting from the current state lets a selection reversed within the 0.3 seconds fade back
    // from the colour on screen instead of jumping.
    kit::animate(animated ? 0.3 : 0.0, 0, kit::AnimationOptionBeginFromCurrentState,
                 [content, target] { kit::view::setBackgroundColor(content, target); });
}

void ListSeeAllTableViewCell::setLeftCornerView(RoundCornerView *view)
{
    m_leftCornerView = view;
    styleSeeAllCorner(view, RoundViewCorner::bottomLeft);
}

void ListSeeAllTableViewCell::setRightConerView(RoundCornerView *view)
{
    m_rightConerView = view;
    styleSeeAllCorner(view, RoundViewCorner::bottomRight);
}

void ListSeeAllTableViewCell::setSeeAllLeft(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_seeAllLeft = constraint;
    // On other screens the constraint keeps the constant it came with. With no constraint at all,
    // layOut uses 12.
    if (constraint && listCardScreenIsRegularSize())
        constraint->setConstant(16);
}

void ListSeeAllTableViewCell::setSeparatorLeft(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_separatorLeft = constraint;
    if (constraint && listCardScreenIsRegularSize())
        constraint->setConstant(8);
}

void ListSeeAllTableViewCell::setSeparatorRight(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_separatorRight = constraint;
    if (constraint && listCardScreenIsRegularSize())
        constraint->setConstant(8);
}

void ListSeeAllTableViewCell::setSeeAllLabel(QLabel *label)
{
    m_seeAllLabel = label;
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(m_attributedString.string);
    label->setFont(m_attributedString.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, m_attributedString.foregroundColor);
    label->setPalette(palette);
}

void ListSeeAllTableViewCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (!view)
        return;
    // The height constraint has to be connected before this view for its constant to be set here.
    // layOut doesn't read it and makes the frame one point high regardless.
    if (const kit::Ref<kit::LayoutConstraint> height = m_separatorHeight.lock())
        height->setConstant(listCardHairline());
    const QColor color = SkinManager::defaultManager().colors().cellSeparatorColor();
    // The frame is a whole point high, so a HairlineView is told the real thickness, one device
    // pixel. Another kind of widget is simply filled with the colour.
    if (auto *hairline = dynamic_cast<HairlineView *>(view)) {
        hairline->setColor(color);
        hairline->setThickness(listCardHairline());
    }
    else
        kit::view::setBackgroundColor(view, color);
}

void ListSeeAllTableViewCell::setFrameRoot(RowFrameRootView *root)
{
    m_frameRoot = root;
    // The callback captures this cell, so it must not run once the cell is gone. Without a root,
    // layoutSubviews places none of the outlets.
    if (root)
        root->setLayout([this](const QSize &size) { layOut(size); });
}

void ListSeeAllTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    if (m_frameRoot) {
        m_frameRoot->setGeometry(contentView()->rect());
        // Marking comes first: if the root's size hasn't changed, layoutIfNeeded could find
        // nothing pending, and changed constants or newly connected views would not be placed.
        m_frameRoot->setNeedsLayout();
        m_frameRoot->layoutIfNeeded();
    }
}

// The card sits 8 points in from the row's sides and fills its height; the corner views sit at
// its bottom corners, the label at its left inset and the hairline along the row's top.
void ListSeeAllTableViewCell::layOut(const QSize &size)
{
    constexpr int gap = 8;
    constexpr int cornerSize = 6;
    // The width stops at 0 for rows narrower than 16 points. A 320 by 44 row gives a card from x
    // 8, 304 wide.
    const QRect card(gap, 0, std::max(0, size.width() - 2 * gap), size.height());
    if (m_cardView)
        kit::view::setFrame(m_cardView, card);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1. For that row both
    // corners start at y 38, the left one at x 8 and the right one at x 306.
    if (m_leftCornerView)
        kit::view::setFrame(m_leftCornerView, QRect(card.left(), card.bottom() + 1 - cornerSize, cornerSize, cornerSize));
    if (m_rightConerView)
        kit::view::setFrame(m_rightConerView,
                            QRect(card.right() + 1 - cornerSize, card.bottom() + 1 - cornerSize, cornerSize, cornerSize));
    const int left = int(std::lround(seeAllConstant(m_seeAllLeft, 12)));
    // The label runs on to the card's right edge: with an inset of 16 it starts at x 24 and is 288
    // wide.
    if (m_seeAllLabel)
        kit::view::setFrame(m_seeAllLabel, QRect(card.left() + left, 0, std::max(0, card.width() - left), size.height()));
    if (m_separatorView) {
        const int sl = int(std::lround(seeAllConstant(m_separatorLeft, 0)));
        const int sr = int(std::lround(seeAllConstant(m_separatorRight, 0)));
        kit::view::setFrame(m_separatorView, QRect(card.left() + sl, 0, std::max(0, card.width() - sl - sr), 1));
    }
    // The corners lie over the card.
    if (m_leftCornerView)
        m_leftCornerView->raise();
    // Raised at each layout, because the card would hide the corners if it were above them in the
    // stacking order.
    if (m_rightConerView)
        m_rightConerView->raise();
}
