/*
 * Styles the strip's views as they are connected and places them by hand on each resize. The
 * separator depends on two outlets, the view and its height constraint, which may come in either
 * order, so both setters end in applySeparatorHeight(). Views are held by QPointer and the
 * constraint weakly, so a destroyed one reads as null and is skipped. Skin values are read at
 * connection and not again during layout.
 */
#include "templates/lists/DetailedListHeaderView.h"

#include "templates/lists/ListCardLook.h"
#include "templates/lists/RowFrameViews.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPalette>

#include <cmath>

DetailedListHeaderView::DetailedListHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void DetailedListHeaderView::awakeFromNib()
{
    m_masksToBounds = true;
}

void DetailedListHeaderView::setGlyphLabel(QLabel *label)
{
    m_glyphLabel = label;
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setFont(SkinFonts::systemFontOfSize(20.0, QFont::DemiBold));
    label->setText(QStringLiteral("X"));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellGeneralActionColor());
    label->setPalette(palette);
}

void DetailedListHeaderView::setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_separatorHeight = constraint;
    applySeparatorHeight();
}

void DetailedListHeaderView::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (!view)
        return;
    const QColor color = SkinManager::defaultManager().colors().listSelectedCell();
    // A HairlineView gets the colour through its own setter; any other widget takes it as its
    // background.
    if (auto *hairline = dynamic_cast<HairlineView *>(view))
        hairline->setColor(color);
    else
        kit::view::setBackgroundColor(view, color);
    applySeparatorHeight();
}

void DetailedListHeaderView::applySeparatorHeight()
{
    const kit::Ref<kit::LayoutConstraint> height = m_separatorHeight.lock();
    // The outlet connected first ends here, and the call made for the second does the work.
    if (!height || !m_separatorView)
        return;
    height->setConstant(listCardHairline());
    // Read back from the constraint, so the drawn line and the constraint share one value.
    if (auto *hairline = dynamic_cast<HairlineView *>(m_separatorView.data()))
        hairline->setThickness(height->constant());
}

void DetailedListHeaderView::setRoundedView(QWidget *view)
{
    m_roundedView = view;
    if (!view)
        return;
    m_cornerRadius = SkinManager::defaultManager().dimensions().listCornerRadius();
    m_borderWidth = listCardHairline();
    m_borderColor = SkinManager::defaultManager().colors().listSelectedCell();
    kit::view::setBackgroundColor(view, m_borderColor);
    // Other kinds of view get the background alone; the radius is then merely recorded for the
    // getter.
    if (auto *layer = dynamic_cast<RowLayerView *>(view)) {
        layer->setCornerRadius(m_cornerRadius);
        layer->setClipsToBounds(true);
    }
}

void DetailedListHeaderView::setBackView(QWidget *view)
{
    m_backView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
}

void DetailedListHeaderView::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, since layOut() measures the content view.
    kit::TableViewHeaderFooterView::resizeEvent(event);
    layOut();
}

// The back view fills the strip; the panel lies 8 points in at the top and sides, reaching the
// bottom, with the close mark and its button at its right end and the hairline along its
// bottom.
void DetailedListHeaderView::layOut()
{
    const QRect bounds = contentView()->rect();
    if (m_backView)
        kit::view::setFrame(m_backView, bounds);
    const QRect panel = bounds.adjusted(0, 8, 0, 0);
    if (m_roundedView)
        kit::view::setFrame(m_roundedView, panel);
    // The mark is a square as high as the panel.
    const int side = panel.height();
    // QRect::right() is the last column inside, hence the + 1. For a panel 320 wide and 40 high,
    // 319 + 1 - 40 - 4 gives x = 276, and the square ends 4 pixels short of the panel's right
    // edge.
    const QRect mark(panel.right() + 1 - side - 4, panel.top(), side, side);
    if (m_glyphLabel)
        kit::view::setFrame(m_glyphLabel, mark);
    if (m_selectionButton) {
        kit::view::setFrame(m_selectionButton, mark);
        // The button has the very frame of the mark, so it must lie on top to receive the clicks.
        m_selectionButton->raise();
    }
    if (m_separatorView) {
        // Without a constraint the line is 1 thick. Fractions round up and the result is at least
        // 1, so a constant of 0.5 still gives a visible row of one pixel.
        const double thickness = m_separatorHeight.lock() ? m_separatorHeight.lock()->constant() : 1.0;
        kit::view::setFrame(m_separatorView, QRect(panel.left(), panel.bottom(), panel.width(),
                                                   std::max(1, int(std::ceil(thickness)))));
        // Raised last, so the line stays visible above the panel and the button.
        m_separatorView->raise();
    }
}
