/*
 * Fills a ring and a caption from one set of gauge properties. draw() resolves the column's gauge
 * into those properties, then takes the ring's colour from the actual value, its fill from the
 * gauge value and the caption from the text value. The finished state is written first and the
 * animation, when due, runs on top of it. animateGauge() works the caption's number out again from
 * the column, so it relies on nothing kept from draw(). Both views are optional guarded pointers,
 * so each use checks them, and prepareForReuse() empties them before the tile serves another cell.
 */
#include "templates/dashboard/tiles/DashboardCircleGaugeCollectionViewCell.h"

#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "templates/charts/gauges/ZLCircleGaugeView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLNumberFormatter.h"

#include <cmath>

namespace {

// The colour of the range that holds the value; a range without a colour of its own, like no
// range at all, takes the skin's selected colour.
QColor ringColor(const ZLGauge *gauge, double actual)
{
    // Without a gauge this is a default QColor, which is invalid, so both missing cases meet in
    // the single test below.
    const QColor color = gauge ? gauge->colorForValue(actual) : QColor();
    return color.isValid() ? color : SkinManager::defaultManager().colors().cellSelectedColor();
}

} // namespace

DashboardCircleGaugeCollectionViewCell::DashboardCircleGaugeCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent)
{
}

// A null label just detaches the caption; the other methods then skip it.
void DashboardCircleGaugeCollectionViewCell::setSubTitleLabel(AnimatedLabel *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().dashboardCellValue())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
    label->setMinimumScaleFactor(CaptionMinimumScaleFactor);
    label->setTextAlignment(Qt::AlignCenter);
}

void DashboardCircleGaugeCollectionViewCell::setGaugeView(ZLCircleGaugeView *view)
{
    m_gaugeView = view;
    if (!view)
        return;
    // Angles are in radians: from 1.5π to 3.5π is exactly one full turn, so a full gauge closes
    // the ring where it began.
    view->setStartAngle(1.5 * M_PI);
    view->setEndAngle(1.5 * M_PI + 2 * M_PI);
    view->setBackgroundCircleColor(SkinManager::defaultManager().colors().dashboardPlaceholderColor());
}

void DashboardCircleGaugeCollectionViewCell::draw()
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    if (!column || !cell)
        return;
    if (titleLabel())
        titleLabel()->setText(column->columnFriendlyName().isNull() ? QStringLiteral("") : column->columnFriendlyName());
    model->setColumnType(column->columnType());
    const ZLGauge *gauge = column->gauge().get();
    const GaugeProperties p = propertiesForGauge(gauge, column);
    const QColor color = ringColor(gauge, p.actualValue);
    // The caption's number comes from the text value, not from the gauge value that fills the
    // ring, so the two can differ.
    const double caption = captionNumber(p.textValue);
    const ConvertedResult r = convertedResultForFormatter(cellNumberFormatter(), column, caption, true, true, p.forcePercentage);
    if (m_subTitleLabel)
        m_subTitleLabel->setText(r.numberString);
    navigationConfigurations(column, cell);
    if (m_gaugeView) {
        m_gaugeView->setForegroundCircleColor(color);
        m_gaugeView->setValue(p.gaugeValue);
    }
    // The text, colour and fill are already final here, so a tile that does not animate is still
    // complete.
    if (!shouldAnimate())
        return;
    if (m_subTitleLabel) {
        // The formatter is set before the count starts and is built from the same caption and
        // percentage flag as the text above.
        m_subTitleLabel->setNumberFormatter(countFormatter(column, caption, p.forcePercentage));
        m_subTitleLabel->setFrameInterval(1);
        m_subTitleLabel->animateWithDurationToValue(CountDuration, r.number);
    }
    if (m_gaugeView)
        m_gaugeView->animate();
}

// Replays the ring and the count without setting the title, colour or fill again, so it expects an
// earlier draw().
void DashboardCircleGaugeCollectionViewCell::animateGauge()
{
    if (m_gaugeView)
        m_gaugeView->animate();
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    // A non-null column implies a non-null model, which makes the second test's dereference valid.
    if (!column || !model->diCell())
        return;
    const GaugeProperties p = propertiesForGauge(column->gauge().get(), column);
    const double caption = captionNumber(p.textValue);
    const ConvertedResult r = convertedResultForFormatter(cellNumberFormatter(), column, caption, true, true, p.forcePercentage);
    if (!m_subTitleLabel)
        return;
    m_subTitleLabel->setNumberFormatter(countFormatter(column, caption, p.forcePercentage));
    m_subTitleLabel->setFrameInterval(1);
    m_subTitleLabel->animateWithDurationToValue(CountDuration, r.number);
}

void DashboardCircleGaugeCollectionViewCell::prepareForReuse()
{
    DashboardBaseCollectionViewCell::prepareForReuse();
    if (m_subTitleLabel)
        m_subTitleLabel->setText(QStringLiteral(""));
    // Value and colour are both cleared, because draw() returns early without a column or cell and
    // would otherwise leave the last cell's ring showing.
    if (m_gaugeView) {
        m_gaugeView->setValue(0);
        m_gaugeView->setForegroundCircleColor(Qt::transparent);
    }
}

void DashboardCircleGaugeCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    const QRect body = dashboardtile::bodyRect(contentView()->rect());
    // The ring as large as the body allows, centred; the caption inside it.
    const int side = qMax(0, qMin(body.width(), body.height()));
    // In a body 200 wide and 120 high the side is 120, so the ring fills the height and is centred
    // across the width.
    const QRect ring(body.center().x() - side / 2, body.top() + (body.height() - side) / 2, side, side);
    if (m_gaugeView)
        m_gaugeView->setGeometry(ring);
    // With a side of 120 the insets are 20 left and right and 30 above and below, leaving the
    // caption 80 by 60 inside the ring.
    if (m_subTitleLabel)
        m_subTitleLabel->setGeometry(ring.adjusted(side / 6, side / 4, -side / 6, -side / 4));
}
