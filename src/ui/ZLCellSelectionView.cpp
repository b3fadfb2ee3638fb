/*
 * Paints a row background from three rectangles that layoutSublayers computes and stores.
 * Construction and each resize run that layout, and painting only fills the stored frames, so a
 * changed inset needs a new layout to show.
 */
#include "ui/ZLCellSelectionView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"

#include <QPainter>

ZLCellSelectionView::ZLCellSelectionView(double separatorInset, QWidget *parent)
    : QWidget(parent), m_separatorInset(separatorInset)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    m_separatorColor = colors.cellSeparatorColor();
    m_barColor = colors.cellSelectedColor();
    // Lets clicks through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutSublayers();
}

QRectF ZLCellSelectionView::topSeparatorFrame() const
{
    // A scale below 1 counts as 1, which rules out dividing by zero; at scale 2 the line is 0.5
    // points high.
    const double scale = std::max(kit::Screen::main().scale(), 1.0);
    return QRectF(m_separatorInset, 0, width() - m_separatorInset, 1.0 / scale);
}

QRectF ZLCellSelectionView::bottomSeparatorFrame() const
{
    const double scale = std::max(kit::Screen::main().scale(), 1.0);
    return QRectF(m_separatorInset, height() - 1, width() - m_separatorInset, 1.0 / scale);
}

QRectF ZLCellSelectionView::barFrame() const
{
    return QRectF(0, 0, 4, height());
}

void ZLCellSelectionView::layoutSublayers()
{
    m_bottomBorder = bottomSeparatorFrame();
    m_topBorder = topSeparatorFrame();
    m_barSquare = barFrame();
    update();
}

void ZLCellSelectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSublayers();
}

void ZLCellSelectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(m_bottomBorder, m_separatorColor);
    painter.fillRect(m_topBorder, m_separatorColor);
    // Filled last, so the bar covers the separators where the inset is under 4.
    painter.fillRect(m_barSquare, m_barColor);
}
