/*
 * Builds a cell of two one-line labels stacked about its middle and places them again at each
 * resize.
 */
#include "templates/charts/screens/MeasuresCollectionViewCell.h"

#include "platform/kit/Label.h"

MeasuresCollectionViewCell::MeasuresCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

MeasuresCollectionViewCell *MeasuresCollectionViewCell::build()
{
    auto *cell = new MeasuresCollectionViewCell;
    cell->resize(MeasuresViewHelper::itemSize());
    auto *title = new kit::Label({}, cell->contentView());
    // Bottom alignment here and top alignment below draw both texts towards the middle, so they
    // read as a pair at any cell height.
    title->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    title->setNumberOfLines(1);
    auto *subtitle = new kit::Label({}, cell->contentView());
    subtitle->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle->setNumberOfLines(1);
    cell->setTitleLabel(title);
    cell->setSubtitleLabel(subtitle);
    return cell;
}

void MeasuresCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    // At 100 by 50 the title spans 4 to 25 and the subtitle 27 to 46; widths stop at zero in cells
    // narrower than 16.
    const int w = width();
    const int h = height();
    // Name above the middle, value below it, with a hairline between the cells.
    if (m_titleLabel)
        m_titleLabel->setGeometry(8, 4, std::max(0, w - 16), h / 2 - 4);
    if (m_subtitleLabel)
        m_subtitleLabel->setGeometry(8, h / 2 + 2, std::max(0, w - 16), h / 2 - 6);
}
