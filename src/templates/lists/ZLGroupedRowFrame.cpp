/*
 * Styles and places the layered views of a grouped list row. The setters take the outlets and
 * apply skin styling, configurePosition writes the constants for the row's place in its card, and
 * layOut turns those constants into frames. The two measuring methods at the end apply the same
 * arithmetic to sizes, so they must change together with layOut. Outlets are held weakly, and one
 * that is gone is skipped or counts as 0.
 */
#include "templates/lists/ZLGroupedRowFrame.h"

#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <cmath>

namespace {

// Leaves an equal constant unwritten, and accepts the null that an expired outlet gives.
void setIfDifferent(kit::LayoutConstraint *constraint, double value)
{
    if (constraint && constraint->constant() != value)
        constraint->setConstant(value);
}

int points(double value)
{
    return int(std::lround(value));
}

} // namespace

ZLGroupedRowFrame::Geometry ZLGroupedRowFrame::geometryFor(Position position)
{
    // An edge pushed 8 points out hides its corners (radius 2) past the master container's edge;
    // the inner constraint takes the 8 points back so the surface stays level with the row.
    // A card's bottom row ends 2 points above the row's bottom edge.
    switch (position) {
    // In a row 44 high the back view runs from 0 to 52, and the inner 8 brings the container back
    // to 44.
    case Position::First:
        return {0, -8, 0, 8};
    // The back view is 60 high from -8, and the container again covers exactly the row's 44.
    case Position::Middle:
        return {-8, -8, 8, 8};
    // The back view is 50 high from -8 and ends at 42; the container starts 8 inside it and is 42
    // high.
    case Position::Last:
        return {-8, 2, 8, 0};
    case Position::Single:
        return {0, 2, 0, 0};
    }
    // Reached only by a value outside the enum, which is treated as a middle row.
    return {-8, -8, 8, 8};
}

void ZLGroupedRowFrame::setSeperatorView(HairlineView *view)
{
    m_seperatorView = view;
    if (!view)
        return;
    view->setColor(SkinManager::defaultManager().colors().cellSeparatorColor());
    // The constant is written before the thickness is read back from it; without an active
    // constraint the thickness is 0.
    if (kit::LayoutConstraint *height = separatorHeight())
        height->setConstant(kit::Screen::main().onePixel());
    view->setThickness(constantOf(m_separatorHeight));
    view->hide();
}

void ZLGroupedRowFrame::setContainerView(QWidget *view)
{
    m_containerView = view;
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
}

void ZLGroupedRowFrame::setTitleLabel(kit::Label *label, const QColor &titleTextColor)
{
    m_titleLabel = label;
    if (!label)
        return;
    // Without a skin font the label keeps the font it has.
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().templatesCellTitle())
        label->setFont(*font);
    label->setTextColor(titleTextColor);
}

void ZLGroupedRowFrame::configureForList(ZLTemplatesBaseTableViewCell &cell, ListLook look)
{
    const double scale = kit::Screen::main().scale();
    kit::view::setBackgroundColor(&cell, Qt::transparent);
    kit::view::setBackgroundColor(cell.contentView(), Qt::transparent);
    if (m_masterContainer) {
        // The look's flags only switch settings on: a false flag leaves the master container as it
        // was.
        if (look.clipsMasterContainer)
            m_masterContainer->setClipsToBounds(true);
        if (look.rasterizesMasterContainer) {
            m_masterContainer->setShouldRasterize(true);
            m_masterContainer->setRasterizationScale(scale);
        }
    }
    kit::view::setBackgroundColor(m_containerView, SkinManager::defaultManager().colors().cellBackgroundColor());
    if (m_backView) {
        // The radius has a visible effect only together with clipping, since the layer view builds
        // its mask from both.
        m_backView->setCornerRadius(SkinManager::defaultManager().dimensions().listCornerRadius());
        m_backView->setClipsToBounds(true);
        m_backView->setShouldRasterize(true);
        m_backView->setRasterizationScale(scale);
    }
    adjustGaps(cell);
}

void ZLGroupedRowFrame::configurePosition(Position position)
{
    const Geometry g = geometryFor(position);
    setIfDifferent(upperRound(), g.upperRound);
    setIfDifferent(lowwerRound(), g.lowwerRound);
    setIfDifferent(innerUper(), g.innerUper);
    setIfDifferent(innerLowwer(), g.innerLowwer);
}

void ZLGroupedRowFrame::adjustGaps(ZLTemplatesBaseTableViewCell &cell)
{
    kit::LayoutConstraint *left = containerLeft();
    kit::LayoutConstraint *right = containerRight();
    // Nothing is written unless both constraints exist, so the margins cannot end up uneven. Equal
    // margins also skip the forced layout, which keeps repeated calls cheap.
    if (!left || !right || (left->constant() == cell.gap() && right->constant() == cell.gap()))
        return;
    left->setConstant(cell.gap());
    right->setConstant(cell.gap());
    kit::layoutIfNeeded(&cell);
}

void ZLGroupedRowFrame::adjustSeparator(const ZLTemplatesBaseTableViewCell &cell)
{
    if (!m_seperatorView)
        return;
    // isHidden reads the separator's own flag, not whether it is on screen, so the test also holds
    // while the cell or a parent is not shown.
    if (cell.needSeparator() && m_seperatorView->isHidden())
        m_seperatorView->show();
    else if (!cell.needSeparator() && !m_seperatorView->isHidden())
        m_seperatorView->hide();
}

double ZLGroupedRowFrame::constantOf(const std::weak_ptr<kit::LayoutConstraint> &c)
{
    const kit::Ref<kit::LayoutConstraint> constraint = c.lock();
    // An inactive constraint counts as 0, just like a missing one.
    return constraint && constraint->isActive() ? constraint->constant() : 0;
}

void ZLGroupedRowFrame::layOut(const QSize &size) const
{
    // Each constant is rounded on its own, and the measuring methods below round the same way, so
    // their results match these frames to the pixel.
    const int left = points(constantOf(m_containerLeft));
    const int right = points(constantOf(m_containerRight));
    const int width = std::max(0, size.width() - left - right);
    const int upper = points(constantOf(m_upperRound));
    const int lower = points(constantOf(m_lowwerRound));
    const int innerTop = points(constantOf(m_innerUper));
    const int innerBottom = points(constantOf(m_innerLowwer));
    if (m_masterContainer)
        kit::view::setFrame(m_masterContainer, QRect(left, 0, width, size.height()));
    const int backHeight = std::max(0, size.height() - upper - lower);
    // Frames are relative to the parent: the back view lies in the master container and the
    // container view in the back view, so only the master container carries the left margin.
    if (m_backView)
        kit::view::setFrame(m_backView, QRect(0, upper, width, backHeight));
    if (m_containerView)
        kit::view::setFrame(m_containerView, QRect(0, innerTop, width, std::max(0, backHeight - innerTop - innerBottom)));
    if (m_seperatorView) {
        m_seperatorView->setThickness(constantOf(m_separatorHeight));
        // The separator is a child of the root, not of the card, so the left margin is added here.
        // With margins of 10 in a row 320 wide it starts at 26 and is 284 wide, ending at the
        // card's right edge.
        kit::view::setFrame(m_seperatorView, QRect(left + SeparatorInset, size.height() - 1, std::max(0, width - SeparatorInset), 1));
        // Raised on each pass so the card, its sibling, cannot cover it.
        m_seperatorView->raise();
    }
}

int ZLGroupedRowFrame::rowHeightForContainerHeight(int containerHeight) const
{
    // Solves layOut's height for the row, using the constants of the position set last, so
    // configurePosition has to come first. A container of 44 needs a row of 44 in the middle of a
    // card but 46 at its end: 44 - 8 + 2 + 8 + 0.
    return containerHeight + points(constantOf(m_upperRound)) + points(constantOf(m_lowwerRound)) +
           points(constantOf(m_innerUper)) + points(constantOf(m_innerLowwer));
}

int ZLGroupedRowFrame::containerWidthForRowWidth(int rowWidth) const
{
    // With both margins at 10, a row 320 wide leaves 300; margins wider than the row give 0.
    return std::max(0, rowWidth - points(constantOf(m_containerLeft)) - points(constantOf(m_containerRight)));
}
