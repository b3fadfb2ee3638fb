/*
 * Dresses a grid header in the map's skin colours and draws its bottom line as a child widget. A
 * gap isn't cut out of the line: a short piece in the cell background colour is laid over its end.
 * Pieces are made on first request, then hidden and shown again as the header is reused. Resizing
 * or asking for a gap ends in placeLines(), which works from the current size.
 */
#include "templates/maps/ZLMApHeaderCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"

namespace {

// The slot of the bottom line and its gaps: one point, in which they draw one device pixel
// along the bottom.
constexpr int kLine = 1;

} // namespace

ZLMApHeaderCell::ZLMApHeaderCell(const QString &reuseIdentifier, const QRect &frame, double titleLength, bool isFrozen)
    : ZLHeaderCell(reuseIdentifier, frame, titleLength, isFrozen)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    m_bottomBorder = new kit::HairlineView(this, kit::HairlineView::Edge::Bottom);
    m_bottomBorder->setColor(colors.cellSeparatorColor());
    // Lowest among the children, so the gap pieces can cover it.
    m_bottomBorder->lower();
    m_bottomBorder->show();
    const QColor background = colors.mapGridHeaderBackgroundColor();
    setBackgroundColors(background);
    if (kit::Label *label = textLabel())
        label->setTextColor(colors.mapHeaderTextColor());
    placeLines();
}

void ZLMApHeaderCell::setBackgroundColors(const QColor &colour)
{
    // Plain, selected and normal share one colour, so the background stays the same when the
    // header is selected.
    setPlainBackgroundColor(colour);
    setSelectedBackgroundColor(colour);
    setNormalBackgroundColor(colour);
}

kit::HairlineView *ZLMApHeaderCell::makeGap()
{
    auto *gap = new kit::HairlineView(this, kit::HairlineView::Edge::Bottom);
    gap->setColor(SkinManager::defaultManager().colors().cellBackgroundColor());
    gap->show();
    return gap;
}

void ZLMApHeaderCell::gapLeft()
{
    if (!m_gapLeft)
        m_gapLeft = makeGap();
    m_gapLeft->show();
    m_gapLeft->raise();
    placeLines();
}

void ZLMApHeaderCell::gapRight()
{
    if (!m_gapRight)
        m_gapRight = makeGap();
    m_gapRight->show();
    m_gapRight->raise();
    placeLines();
}

void ZLMApHeaderCell::removeGaps()
{
    if (m_gapLeft)
        m_gapLeft->hide();
    if (m_gapRight)
        m_gapRight->hide();
}

bool ZLMApHeaderCell::hasGapLeft() const
{
    // isHidden() reads the piece's own flag, so the answer holds while the header itself is off
    // screen, where isVisible() would be false.
    return m_gapLeft && !m_gapLeft->isHidden();
}

bool ZLMApHeaderCell::hasGapRight() const
{
    return m_gapRight && !m_gapRight->isHidden();
}

void ZLMApHeaderCell::resizeEvent(QResizeEvent *event)
{
    ZLHeaderCell::resizeEvent(event);
    placeLines();
}

// The line keeps its width and its distance to the bottom; the left gap its left end, the
// right gap its right end.
void ZLMApHeaderCell::placeLines()
{
    // In a header 200 wide and 30 high the line sits at y 29, and the right gap runs from x 190 to
    // the edge.
    const int y = height() - kLine;
    if (m_bottomBorder)
        m_bottomBorder->setGeometry(0, y, width(), kLine);
    if (m_gapLeft)
        m_gapLeft->setGeometry(0, y, GapWidth, kLine);
    if (m_gapRight)
        m_gapRight->setGeometry(width() - GapWidth, y, GapWidth, kLine);
}
