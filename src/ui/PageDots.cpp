/*
 * Lays out and paints a centred row of page dots. The setters store their value and schedule a
 * repaint; paintEvent then asks dotRect for each dot's square and fills it with a circle or a
 * tinted mask, picking the colour by whether the index equals the current page. Both page setters
 * clamp, so the current index stays inside the row whichever of them runs last.
 */
#include "ui/PageDots.h"

#include "Model/ZLFormats.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double PageDotSpacing = 8;
} // namespace

PageDots::PageDots(QWidget *parent) : QWidget(parent)
{
    // Clicks and drags pass through to whatever lies beneath the dots.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageDots::setNumberOfPages(int pages)
{
    m_numberOfPages = std::max(0, pages);
    // A shorter row pulls the current page back: index 4 of 5 pages becomes 2 when three remain.
    // With no pages the upper bound is held at 0, because std::clamp needs a low bound that is not
    // above the high one.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, m_numberOfPages - 1));
    update();
}

void PageDots::setCurrentPage(int page)
{
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    update();
}

void PageDots::setDotSize(double size)
{
    m_dotSize = std::max(0.0, size);
    update();
}

void PageDots::setDotMask(const QImage &mask)
{
    m_mask = mask;
    update();
}

void PageDots::setDotColor(const QColor &color)
{
    m_dotColor = color;
    update();
}

void PageDots::setSelectedDotColor(const QColor &color)
{
    m_selectedDotColor = color;
    update();
}

void PageDots::setVerticalAlignment(VerticalAlignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize PageDots::sizeThatFits() const
{
    // Gaps lie only between dots: five dots of size 7 give 35 + 4 * 8 = 67. A fractional row is
    // rounded up below so that the last dot is not cut.
    const double row = m_numberOfPages * m_dotSize + std::max(0, m_numberOfPages - 1) * PageDotSpacing;
    return QSize(int(std::ceil(row)), m_fittingHeight);
}

void PageDots::sizeToFit()
{
    resize(sizeThatFits());
}

QRectF PageDots::dotRect(int index) const
{
    const double row = m_numberOfPages * m_dotSize + std::max(0, m_numberOfPages - 1) * PageDotSpacing;
    // In a view 100 wide, that row of 67 starts at 16.5 and dot 1 at 31.5. A row wider than the
    // view gets a negative start and runs over both edges equally.
    const double x = (width() - row) / 2 + index * (m_dotSize + PageDotSpacing);
    double y = (height() - m_dotSize) / 2;
    if (m_alignment == VerticalAlignment::Top)
        y = 0;
    else if (m_alignment == VerticalAlignment::Bottom)
        y = height() - m_dotSize;
    return QRectF(x, y, m_dotSize, m_dotSize);
}

void PageDots::paintEvent(QPaintEvent *)
{
    if (m_numberOfPages <= 0 || m_dotSize <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both tints are made once per paint, before the loop, instead of once per dot.
    const QImage dot = m_mask.isNull() ? QImage() : ZLFormats::maskedIcon(m_mask, m_dotColor);
    const QImage selected = m_mask.isNull() ? QImage() : ZLFormats::maskedIcon(m_mask, m_selectedDotColor);
    for (int i = 0; i < m_numberOfPages; ++i) {
        const QRectF rect = dotRect(i);
        const bool current = i == m_currentPage;
        if (m_mask.isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(current ? m_selectedDotColor : m_dotColor);
            painter.drawEllipse(rect);
        } else {
            painter.drawImage(rect, current ? selected : dot);
        }
    }
}
