/*
 * Builds and lays out a menu row: a text between two hairlines, coloured from the current skin.
 * build creates the children, awakeFromNib applies the skin and the default line heights, and
 * prepareForReuse resets what a previous row may have changed. The setters and the resize handler
 * all end in layOutSeparators, the one place that positions the lines.
 */
#include "shell/SolidMenuCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/HairlineView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QtMath>

// Leaves the label and separators null; only build creates them. The other methods therefore check
// each pointer before use.
SolidMenuCell::SolidMenuCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

// The cell has no parent yet, so the caller takes charge of it. The line colour is read from the
// skin here and is not set again on waking or reuse.
SolidMenuCell *SolidMenuCell::build()
{
    auto *cell = new SolidMenuCell();
    cell->m_textLabel = new kit::Label(QString(), cell->contentView());
    cell->m_textLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->m_separator = new kit::HairlineView(cell->contentView(), kit::HairlineView::Edge::Bottom);
    cell->m_upperSeparator = new kit::HairlineView(cell->contentView(), kit::HairlineView::Edge::Top);
    const QColor line = SkinManager::defaultManager().colors().cellSeparatorColor();
    cell->m_separator->setColor(line);
    cell->m_upperSeparator->setColor(line);
    return cell;
}

void SolidMenuCell::setSepHeight(double height)
{
    m_sepHeight = height;
    layOutSeparators();
}

void SolidMenuCell::setUpSepHeight(double height)
{
    m_upSepHeight = height;
    layOutSeparators();
}

void SolidMenuCell::setLeftPadSeparator(int inset)
{
    m_leftPadSeparator = inset;
    layOutSeparators();
}

// Replaces the initial heights of 1 with 0.5 and hides the upper line, so a row that wants it must
// show it afterwards. If the skin has no subtitle font, the label keeps its own.
void SolidMenuCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    if (m_textLabel) {
        if (const std::optional<QFont> font = skin.fonts().cellSubTitle())
            m_textLabel->setFont(*font);
        m_textLabel->setTextColor(skin.colors().cellGeneralTextColor());
    }
    kit::view::setBackgroundColor(contentView(), skin.colors().cellBackgroundColor());
    m_sepHeight = 0.5;
    m_upSepHeight = 0.5;
    if (m_upperSeparator)
        m_upperSeparator->setHidden(true);
    layOutSeparators();
}

// Text, text colour, upper line and left inset are reset here, but the two line heights are not: a
// height set for one row stays until it is set again.
void SolidMenuCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    if (m_textLabel) {
        m_textLabel->setText(QString(""));
        m_textLabel->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
    }
    if (m_upperSeparator)
        m_upperSeparator->setHidden(true);
    setLeftPadSeparator(15);
}

void SolidMenuCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    // Leaves 15 points free on each side. A cell narrower than 30 gives the label width 0 instead
    // of a negative one.
    if (m_textLabel)
        kit::view::setFrame(m_textLabel, QRect(15, 0, qMax(0, width() - 30), height()));
    layOutSeparators();
}

void SolidMenuCell::layOutSeparators()
{
    // Each line is as thick as its height says (half a point: one device pixel at scale 2),
    // drawn at its edge of a slot of whole points.
    const int lower = qMax(1, qCeil(m_sepHeight));
    // The slot is rounded up and never below 1: heights of 0.5 and 0 both get 1, and 1.5 gets 2.
    // The line itself keeps the fractional thickness.
    const int upper = qMax(1, qCeil(m_upSepHeight));
    if (m_separator) {
        m_separator->setThickness(m_sepHeight);
        // In a cell of 320 by 44 with an inset of 15 and a height of 0.5, the slot is at x 15, y
        // 43, 305 wide and 1 high.
        kit::view::setFrame(m_separator, QRect(m_leftPadSeparator, height() - lower, qMax(0, width() - m_leftPadSeparator), lower));
    }
    if (m_upperSeparator) {
        m_upperSeparator->setThickness(m_upSepHeight);
        kit::view::setFrame(m_upperSeparator, QRect(0, 0, width(), upper));
    }
}
