/*
 * Draws a row of page dots and turns a tap into a step of one page. The current page stays within
 * 0 to m_pages - 1, or at 0 without pages. Painting, hit testing and the size hint each work out
 * the row's width from the same two constants, so a change to the layout must be made in all
 * three.
 */
#include "platform/kit/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace kit {

namespace {
constexpr int DotSize = 7;
constexpr int DotSpacing = 9;
} // namespace

PageControl::PageControl(QWidget *parent) : QWidget(parent)
{
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // Going from 5 pages to 3 while on page 4 lands on page 2. The inner max keeps the upper bound
    // at 0 without pages, as std::clamp needs bounds in order.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    if (m_hidesForSinglePage)
        setVisible(m_pages > 1);
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    update();
}

QSize PageControl::sizeHint() const
{
    return QSize(m_pages * DotSize + std::max(0, m_pages - 1) * DotSpacing + 16, 37);
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would pass to the parent, and the release with it.
    event->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pages < 2)
        return;
    const int dotsWidth = m_pages * DotSize + (m_pages - 1) * DotSpacing;
    const int left = (width() - dotsWidth) / 2;
    // In a width of 100 with 3 pages on page 1, the row is 39 wide, starts at 30 and has this
    // centre at 49: a tap at 48 goes to page 0, one at 49 to page 2.
    const int currentCentre = left + m_current * (DotSize + DotSpacing) + DotSize / 2;
    const int next = event->position().x() < currentCentre ? m_current - 1 : m_current + 1;
    if (next < 0 || next >= m_pages)
        return;
    m_current = next;
    update();
    if (m_action)
        m_action(m_current);
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int dotsWidth = m_pages * DotSize + std::max(0, m_pages - 1) * DotSpacing;
    int x = (width() - dotsWidth) / 2;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(QRect(x, (height() - DotSize) / 2, DotSize, DotSize));
        x += DotSize + DotSpacing;
    }
}

} // namespace kit
