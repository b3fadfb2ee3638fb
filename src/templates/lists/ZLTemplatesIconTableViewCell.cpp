/*
 * Fills and places a list row with a title on the left, an image and an arrow on the right. draw()
 * reads the cell model, writes the title, picks one of two image views by the column's type and
 * asks for a layout, which layOutContainer() carries out. It leaves alone the views it has no
 * picture for, so a recycled row relies on prepareForReuse() having emptied them.
 */
#include "templates/lists/ZLTemplatesIconTableViewCell.h"

#include "templates/lists/ListColumnKinds_p.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/GridFormatting/NSStringFormats.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <algorithm>

ZLTemplatesIconTableViewCell::ZLTemplatesIconTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedFrameTableViewCell(reuseIdentifier, parent)
{
}

QImage ZLTemplatesIconTableViewCell::iconForValue(const QString &value)
{
    if (value.isEmpty() || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')))
        return {};
    return NSStringFormats::imageNamed(value);
}

void ZLTemplatesIconTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef &model = cellModel();
    if (!model)
        return;
    const ZLDICell *cell = model->diCell().get();
    const QString value = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    const QString type = column ? column->columnType() : QString();
    // The type must match exactly, case included; with another type neither image view is written.
    if (type == QLatin1String("Icon")) {
        if (m_iconImageView)
            m_iconImageView->setImage(iconForValue(value));
    } else if (type == QLatin1String("KPI")) {
        if (m_kpiImageView)
            m_kpiImageView->setImage(NSStringFormats::kpiImage(value));
    }
    if (column && column->navigation() && m_navImageView) {
        // "True" counts like "true" here. With that content an empty value gets a null image and
        // so no arrow; with other content the arrow is set whatever the value.
        const bool onlyWithValue = column->content().toLower() == QLatin1String("true");
        m_navImageView->setImage(onlyWithValue && value.isEmpty() ? QImage() : maskedImage(QStringLiteral("navigation_icon_arrow"), false));
    }
    setNeedsContentLayout();
}

void ZLTemplatesIconTableViewCell::prepareForReuse()
{
    ZLGroupedFrameTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    // Otherwise a row that showed a trend image and is next drawn as an "Icon" row would keep it
    // in the rectangle the icon uses.
    for (kit::ImageView *view : {m_iconImageView.data(), m_kpiImageView.data(), m_navImageView.data()})
        if (view)
            view->setImage(QImage());
}

int ZLTemplatesIconTableViewCell::rowHeight() const
{
    return listcolumns::generalRowHeight();
}

void ZLTemplatesIconTableViewCell::layOutContainer(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int arrowX = w - TextInset - ArrowSize;
    if (m_navImageView)
        kit::view::setFrame(m_navImageView, QRect(arrowX, (h - ArrowSize) / 2, ArrowSize, ArrowSize));
    // The two image views share one place: a row shows one of them.
    const QRect image(arrowX - 8 - ImageSize, (h - ImageSize) / 2, ImageSize, ImageSize);
    if (m_kpiImageView)
        kit::view::setFrame(m_kpiImageView, image);
    if (m_iconImageView)
        kit::view::setFrame(m_iconImageView, image);
    // In a container 300 wide the arrow starts at 286 - TextInset, the image at 254 - TextInset,
    // and the title is 246 - 2 * TextInset wide, but at least 1.
    if (kit::Label *title = titleLabel())
        kit::view::setFrame(title, QRect(TextInset, 0, std::max(1, image.x() - 8 - TextInset), h));
}
