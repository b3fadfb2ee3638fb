/*
 * Draws a scaled gauge with bands, a target tick and a needle, and a counting caption beneath it.
 * draw() resolves the gauge's values once, derives the properties from them, and passes both to
 * addRangesToGauge(), a virtual step that a subclass can replace to colour the arc differently.
 * Bands and tick are placed as fractions of the scale, while the scale's ends and the needle are
 * set separately before one redraw. animateGauge() replays the needle and the count on what draw()
 * left in the gauge. The gauge view and the label may each be absent, and the rest still works.
 */
#include "templates/dashboard/tiles/DashboardRadialGaugeCollectionViewCell.h"

#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "templates/charts/gauges/UIColor.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLNumberFormatter.h"

#include <algorithm>

namespace {

// Height of the strip that layoutTile() cuts from the bottom of the body for the value's caption.
constexpr int LabelHeight = 24;
constexpr int CaptionMarginX = 14;
constexpr int CaptionMarginBottom = 20;

} // namespace

DashboardRadialGaugeCollectionViewCell::DashboardRadialGaugeCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent)
{
}

void DashboardRadialGaugeCollectionViewCell::setGaugeView(ZLRadialGaugeView *view)
{
    m_gaugeView = view;
    if (!view)
        return;
    view->setBackgroundRadiusColor(SkinManager::defaultManager().colors().dashboardPlaceholderColor());
    view->setNeedsButification(true);
    // Room for the end captions, which sit 20 points below the arc's ends and half their width
    // beyond its sides: a phone's wide tile bounds the arc by its height, a tablet's by its width.
    view->setContentsMargins(CaptionMarginX, 0, CaptionMarginX, CaptionMarginBottom);
}

// The text colour set here lasts until the first full draw(), which replaces it with LabelColor;
// the font and alignment stay.
void DashboardRadialGaugeCollectionViewCell::setSubTitleLabel(AnimatedLabel *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().dashboardMiniChart())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
    label->setTextAlignment(Qt::AlignCenter);
}

void DashboardRadialGaugeCollectionViewCell::draw()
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
    // One resolution of the four values serves the caption, the needle and the bands.
    const GaugeValues values = allValuesForGauge(gauge, column);
    // Built from the values just resolved, where animateGauge() starts from the gauge itself
    // because it has no such values at hand.
    const GaugeProperties p = propertiesForValues(gauge, values);
    const double caption = captionNumber(p.textValue);
    const ConvertedResult r = convertedResultForFormatter(cellNumberFormatter(), column, caption, true, true, p.forcePercentage);
    // Shows the final text at once, so a tile that does not animate already reads correctly.
    if (m_subTitleLabel)
        m_subTitleLabel->setText(r.numberString);
    navigationConfigurations(column, cell);
    if (m_gaugeView) {
        // Drawn again without a reuse, the gauge keeps one set of bands and one tick.
        m_gaugeView->removeAll();
        addRangesToGauge(gauge, column, values, p);
        m_gaugeView->setFormatter(cellNumberFormatter());
        // The target is optional, and a gauge without one gets no tick.
        if (p.targetValue) {
            // The maximum comes before the minimum in this call, the reverse of the order in which
            // the scale's ends are set below; swapping two floats would compile unnoticed.
            const float fraction = relativeValueFromMax(float(p.maxValue), float(p.minValue), p.targetValue);
            m_gaugeView->addTickLineAtValue(fraction, UIColor::rgba(TargetColor), textForFloat(*p.targetValue));
        }
    }
    if (m_subTitleLabel)
        m_subTitleLabel->setTextColor(UIColor::rgba(LabelColor));
    // The scale and needle are set after the bands and tick, and the redraw comes last so that it
    // shows them all together.
    if (m_gaugeView) {
        m_gaugeView->setMinValue(p.minValue);
        m_gaugeView->setMaxValue(p.maxValue);
        m_gaugeView->setValue(p.gaugeValue);
        m_gaugeView->reDraw();
    }
    if (!shouldAnimate())
        return;
    if (m_subTitleLabel) {
        // The count uses the same caption and percentage flag as the text set above, and ends at
        // the converted number, not at the raw caption.
        m_subTitleLabel->setNumberFormatter(countFormatter(column, caption, p.forcePercentage));
        m_subTitleLabel->setFrameInterval(1);
        m_subTitleLabel->animateWithDurationToValue(CountDuration, r.number);
    }
    if (m_gaugeView)
        m_gaugeView->animate();
}

// Runs inside draw() just after the gauge is cleared, and only adds. This version works from the
// resolved values and leaves the properties unused; they are passed for overrides that colour by
// the value.
void DashboardRadialGaugeCollectionViewCell::addRangesToGauge(const ZLGauge *gauge, const ZLGridColumn *gridColumn,
                                                              const GaugeValues &values, const GaugeProperties &)
{
    if (!gauge || !m_gaugeView)
        return;
    struct Band
    {
        // A bound that cannot be resolved stays empty instead of turning into 0, and is handed on
        // as empty when the band is placed.
        std::optional<float> start, end;
        QColor color;
    };
    std::vector<Band> bands;
    for (const platform::store::Ref<ZLGaugeRange> &range : gauge->ranges()) {
        if (!range)
            continue;
        // A range without a valid colour still becomes a band, but a transparent one.
        bands.push_back({resolvedGaugeValue(range->startValue().get(), gridColumn), resolvedGaugeValue(range->endValue().get(), gridColumn),
                         range->color().isValid() ? range->color() : QColor(Qt::transparent)});
    }
    // The set has no order of its own.
    std::stable_sort(bands.begin(), bands.end(), [](const Band &a, const Band &b) {
        // Orders by start, then by end: bounds (50, 100), (0, 50) and (0, 20) come out as (0, 20),
        // (0, 50), (50, 100). An empty optional compares less than any number, so bands with an
        // unresolved start come first.
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    // Sorting used the column's own units; only here are the bounds turned into positions on the
    // scale from minimum to maximum.
    for (const Band &band : bands)
        m_gaugeView->addRangeFromStartValue(relativeValueFromMax(values.maximumValue, values.minimumValue, band.start),
                                            relativeValueFromMax(values.maximumValue, values.minimumValue, band.end), band.color, false);
}

// Starts the needle before looking at the model, so the gauge moves even when there is no cell to
// count for. Bands, tick and scale are left alone.
void DashboardRadialGaugeCollectionViewCell::animateGauge()
{
    if (m_gaugeView)
        m_gaugeView->animate();
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    if (!column || !cell)
        return;
    // The cell's own text serves as the caption's source when the column has no gauge; a null
    // value is kept apart as no text at all.
    std::optional<QString> text = cell->value().isNull() ? std::nullopt : std::optional<QString>(cell->value());
    bool force = false;
    if (const ZLGauge *gauge = column->gauge().get()) {
        // With a gauge, its text value and percentage flag replace the cell's, which keeps the
        // count in step with the caption that draw() wrote.
        const GaugeProperties p = propertiesForGauge(gauge, column);
        text = p.textValue;
        force = p.forcePercentage;
    }
    const double caption = captionNumber(text);
    const ConvertedResult r = convertedResultForFormatter(cellNumberFormatter(), column, caption, true, true, force);
    if (!m_subTitleLabel)
        return;
    m_subTitleLabel->setNumberFormatter(countFormatter(column, caption, force));
    m_subTitleLabel->setFrameInterval(1);
    m_subTitleLabel->animateWithDurationToValue(CountDuration, r.number);
}

void DashboardRadialGaugeCollectionViewCell::prepareForReuse()
{
    DashboardBaseCollectionViewCell::prepareForReuse();
    // Takes the old bands and tick away at once, since draw() returns before its own clearing when
    // the next cell has no data.
    if (m_gaugeView)
        m_gaugeView->removeAll();
}

void DashboardRadialGaugeCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    const QRect body = dashboardtile::bodyRect(contentView()->rect());
    // A body with top 30 and height 124 leaves the gauge 100 high, from 30 to 129, and the caption
    // takes 130 to 153.
    const QRect gauge = body.adjusted(0, 0, 0, -LabelHeight);
    if (m_gaugeView) {
        m_gaugeView->setGeometry(gauge);
        // The gauge is drawn again after each layout, because its geometry has just been set.
        m_gaugeView->reDraw();
    }
    // QRect's bottom() is the last row inside the rectangle, so the 1 puts the caption directly
    // below the gauge without overlap.
    if (m_subTitleLabel)
        m_subTitleLabel->setGeometry(QRect(body.left(), gauge.bottom() + 1, body.width(), LabelHeight));
}
