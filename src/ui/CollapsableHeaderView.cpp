#include "ui/CollapsableHeaderView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

namespace {
constexpr int CollapsableArrowSide = 20;
constexpr int CollapsableMargin = 12;
constexpr int CollapsableValueWidth = 90;
} // namespace

CollapsableHeaderView::CollapsableHeaderView(QWidget *parent) : QWidget(parent) {}

CollapsableHeaderView *CollapsableHeaderView::build()
{
    auto *header = new CollapsableHeaderView;
    header->resize(320, 56);
    auto *image = new kit::ImageView({}, header);
    image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *main = new kit::Label(QString(), header);
    auto *secondary = new kit::Label(QString(), header);
    secondary->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *date = new kit::Label(QString(), header);
    date->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->setImage(image);
    header->setMainLabel(main);
    header->setSecondaryLabel(secondary);
    header->setDateLabel(date);
    return header;
}

// The arrow at the left, the title over the date, the second value at the right.
void CollapsableHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int textLeft = CollapsableMargin + CollapsableArrowSide + CollapsableMargin;
    const int valueLeft = std::max(textLeft, width() - CollapsableMargin - CollapsableValueWidth);
    if (m_image)
        m_image->setGeometry(CollapsableMargin, (height() - CollapsableArrowSide) / 2, CollapsableArrowSide, CollapsableArrowSide);
    // Each line as tall as its own font's line, the pair centred: halves of the header are too
    // low for the title's font, so its line ran into the date's.
    const int textWidth = std::max(0, valueLeft - textLeft - 8);
    const int mainHeight = m_mainLabel ? m_mainLabel->fontMetrics().height() : 0;
    const int dateHeight = m_dateLabel ? m_dateLabel->fontMetrics().height() : 0;
    const int top = std::max(0, (height() - mainHeight - dateHeight) / 2);
    if (m_mainLabel)
        m_mainLabel->setGeometry(textLeft, top, textWidth, mainHeight);
    // A pair taller than the header gives up the date's descent (a date has no descenders).
    if (m_dateLabel)
        m_dateLabel->setGeometry(textLeft, top + mainHeight, textWidth,
                                 std::max(0, std::min(dateHeight, height() - top - mainHeight)));
    if (m_secondaryLabel)
        m_secondaryLabel->setGeometry(valueLeft, 0, std::max(0, width() - CollapsableMargin - valueLeft), height());
}
