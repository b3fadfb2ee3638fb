/*
 * Reduces a cell's text to a sign and points a needle at one of three fixed bands. draw() clears
 * the gauge, adds the bands, sets the needle's fraction and only then redraws and animates. The
 * text passes through wholeNumber() and needleFractionForText(), which are static and need no
 * tile. Bands and needle share a scale from 0 to 1, so the size of the number never moves the
 * needle.
 */
#include "templates/dashboard/tiles/DashboardKPIGaugeCollectionViewCell.h"

#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <limits>

DashboardKPIGaugeCollectionViewCell::DashboardKPIGaugeCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent) {}

// Checks the characters first and converts second: "-42" gives start 1, magnitude 42 and the
// result -42, while "1.5", " 7" and "+-5" fail in the loop.
std::optional<qint64> DashboardKPIGaugeCollectionViewCell::wholeNumber(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')))
        start = 1;
    // Catches both an empty text and a lone sign, and guarantees that text.at(0) exists further
    // down.
    if (start >= text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // toLongLong refuses a leading "+", so the sign is read here.
    const qint64 magnitude = text.mid(start).toLongLong(&ok);
    // The magnitude is at most the largest qint64, so negating it cannot overflow.
    if (ok)
        return text.at(0) == QLatin1Char('-') ? -magnitude : magnitude;
    // The one value whose magnitude does not fit as a positive number.
    if (text == QStringLiteral("-9223372036854775808"))
        return std::numeric_limits<qint64>::min();
    // Digits that do not fit 64 bits end here and count as no number.
    return std::nullopt;
}

double DashboardKPIGaugeCollectionViewCell::needleFractionForText(const QString &text)
{
    const std::optional<qint64> n = wholeNumber(text);
    if (!n)
        return NegativeFraction;
    // Each fraction is the middle of its band: 5/6 lies halfway between 2/3 and 1, as 1/2 and 1/6
    // do in the other two.
    if (*n > 0)
        return PositiveFraction;
    if (*n < 0)
        return NegativeFraction;
    return ZeroFraction;
}

// Adds to whatever the gauge already holds, so the caller must clear it first, as draw() does.
void DashboardKPIGaugeCollectionViewCell::addKPIRanges()
{
    if (!m_gaugeView)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    m_gaugeView->addRangeFromStartValue(0, 1.0 / 3.0, colors.kpiRed(), false);
    m_gaugeView->addRangeFromStartValue(1.0 / 3.0, 2.0 / 3.0, colors.kpiYellow(), false);
    m_gaugeView->addRangeFromStartValue(2.0 / 3.0, 1, colors.kpiGreen(), false);
}

void DashboardKPIGaugeCollectionViewCell::draw()
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    // The gauge view is required here, so without one even the title is left untouched.
    if (!column || !cell || !m_gaugeView)
        return;
    if (titleLabel())
        titleLabel()->setText(column->columnFriendlyName());
    model->setColumnType(column->columnType());
    // Drawn again without a reuse, the tile keeps one set of bands.
    m_gaugeView->removeAll();
    addKPIRanges();
    m_gaugeView->setValue(needleFractionForText(cell->value()));
    m_gaugeView->reDraw();
    if (shouldAnimate())
        m_gaugeView->animate();
}

// The needle's value stays as draw() set it; the cell is not read again.
void DashboardKPIGaugeCollectionViewCell::animateGauge()
{
    if (m_gaugeView)
        m_gaugeView->animate();
}

void DashboardKPIGaugeCollectionViewCell::prepareForReuse()
{
    DashboardBaseCollectionViewCell::prepareForReuse();
    if (m_gaugeView)
        m_gaugeView->removeAll();
}

void DashboardKPIGaugeCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    if (m_gaugeView) {
        m_gaugeView->setGeometry(dashboardtile::bodyRect(contentView()->rect()));
        // The gauge is drawn again once it has its new size.
        m_gaugeView->reDraw();
    }
}
