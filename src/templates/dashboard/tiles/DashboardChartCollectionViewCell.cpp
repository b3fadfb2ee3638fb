/*
 * Draws a small column or pie chart from a cell's text, whose fields are separated by semicolons.
 * readValue() picks a parser by the first field and yields a chart, a no-data outcome or a default
 * reading. draw() first looks in the page cache for a view built earlier and parses the text only
 * when there is none, then puts the view into the container. prepareForReuse() hands the views
 * back to that cache, which it must fetch before the base class resets the model.
 */
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/dashboard/tiles/DashboardNumbers.h"
#include "templates/dashboard/tiles/DashboardTileGeometry.h"
#include "templates/dashboard/tiles/EmptyDashboardDataView.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QMap>

#include <algorithm>
#include <numeric>

namespace {

using Reading = DashboardChartCollectionViewCell::Reading;

Reading noData()
{
    return Reading{Reading::Outcome::NoData, std::nullopt};
}

double numberOrZero(const QString &item)
{
    // An unreadable item counts as 0 instead of being dropped, so the values after it keep their
    // positions.
    return dashboardnumbers::wholeDouble(item).value_or(0.0);
}

// Labels that all read as numbers stand in ascending order, each series' values following their
// labels. A series pairs its k-th value with the k-th label; a repeated label keeps the value of
// its last position, and a series shorter than the labels keeps only its own values.
void orderNumericLabels(CardMiniChart &chart)
{
    // One label that is not numeric leaves the whole chart in its given order.
    if (!std::all_of(chart.labels.cbegin(), chart.labels.cend(), [](const QString &label) { return ZLFormats::isNumeric(label); }))
        return;
    // Optional, because a label that passes isNumeric() may still fail to read as a double.
    std::vector<std::optional<double>> keys;
    keys.reserve(size_t(chart.labels.size()));
    for (const QString &label : std::as_const(chart.labels))
        keys.push_back(dashboardnumbers::wholeDouble(label));
    // Sorts positions instead of labels, so the original pairing of labels and values is still
    // there for the loop below. Labels 3, 1, 2 give the order 1, 2, 0.
    std::vector<qsizetype> order(size_t(chart.labels.size()));
    std::iota(order.begin(), order.end(), 0);
    // A label that does not read sorts first; equal ones keep their order.
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)] < keys[size_t(b)]; });
    QStringList labels;
    labels.reserve(chart.labels.size());
    for (qsizetype k : order)
        labels.append(chart.labels.at(k));
    // Labels 3, 1, 2 with the values 30, 10, 20 become 1, 2, 3 with 10, 20, 30.
    for (QList<double> &series : chart.series) {
        QHash<QString, double> byLabel;
        for (qsizetype k = 0; k < std::min(series.size(), chart.labels.size()); ++k)
            byLabel.insert(chart.labels.at(k), series.at(k));
        QList<double> sorted;
        sorted.reserve(series.size());
        for (const QString &label : std::as_const(labels))
            if (const auto found = byLabel.constFind(label); found != byLabel.constEnd()) {
                sorted.append(*found);
                // Each value is used once, so a repeated label shortens the series: labels 2, 1, 2
                // with 20, 10, 25 give the values 10, 25.
                byLabel.erase(found);
            }
        series = sorted;
    }
    // Replaced last, because every series above is matched against the old label order.
    chart.labels = labels;
}

Reading readColumns(const QStringList &fields)
{
    // Five fields are needed: the kind, colours separated by commas, values separated by commas,
    // labels separated by "|", and the top of the y axis.
    if (fields.size() < 5)
        return noData();
    const std::optional<float> yMax = dashboardnumbers::wholeFloat(fields.at(4));
    if (!yMax)
        return noData();
    // Counted before anything is split: a text of 150,000 labels is refused at once.
    if (fields.at(3).count(QLatin1Char('|')) >= CardMiniChart::MaximumValues
        || fields.at(2).count(QLatin1Char(',')) >= CardMiniChart::MaximumValues)
        return noData();
    CardMiniChart chart;
    chart.kind = CardMiniChart::Kind::Bars;
    chart.labels = fields.at(3).split(QLatin1Char('|'));
    for (const QString &code : fields.at(1).split(QLatin1Char(',')))
        chart.colors.append(QLatin1Char('#') + code);
    const QStringList values = fields.at(2).split(QLatin1Char(','));
    if (values.size() > CardMiniChart::MaximumValues || chart.colors.size() > CardMiniChart::MaximumValues
        || chart.labels.size() > CardMiniChart::MaximumValues)
        return noData();
    // The number of colours sets the number of series. It is at least 1, since split() returns one
    // item even for an empty field, so the division below is safe from zero.
    const qsizetype series = chart.colors.size();
    // A remainder is dropped: 7 values in 2 colours make 3 per series, and the seventh is not
    // used.
    const qsizetype perSeries = values.size() / series;
    // Every value of a series stands at a label of its own.
    if (perSeries > chart.labels.size())
        return noData();
    // Values stand series after series: with 6 values and 2 colours, the first series takes items
    // 0 to 2 and the second items 3 to 5.
    for (qsizetype i = 0; i < series; ++i) {
        QList<double> numbers;
        numbers.reserve(perSeries);
        for (qsizetype j = 0; j < perSeries; ++j)
            numbers.append(numberOrZero(values.at(i * perSeries + j)));
        chart.series.append(numbers);
    }
    chart.yMax = *yMax;
    // Runs once all series are in the chart, since it has to move their values along with the
    // labels.
    orderNumericLabels(chart);
    return Reading{Reading::Outcome::Chart, chart};
}

Reading readPie(const QStringList &fields)
{
    // A pie has no axis field, so four fields are enough.
    if (fields.size() < 4)
        return noData();
    const QStringList items = fields.at(2).split(QLatin1Char(','));
    // Labels are counted by their separators before they are split. There is one label more than
    // separators, hence ">=" here and ">" for the items.
    if (items.size() > CardMiniChart::MaximumValues || fields.at(3).count(QLatin1Char('|')) >= CardMiniChart::MaximumValues)
        return noData();
    QList<double> values;
    values.reserve(items.size());
    double sum = 0;
    for (const QString &item : items) {
        values.append(numberOrZero(item));
        sum += values.back();
    }
    CardMiniChart chart;
    chart.kind = CardMiniChart::Kind::Pie;
    chart.labels = fields.at(3).split(QLatin1Char('|'));
    // Slices that cancel out draw nothing, and every slice needs its label.
    if (sum == 0 || chart.labels.size() < values.size())
        return noData();
    chart.series.append(values);
    // The pie gets one colour, the first of a list that is separated by "|" here and by commas in
    // a column chart.
    chart.colors.append(QLatin1Char('#') + fields.at(1).split(QLatin1Char('|')).at(0));
    return Reading{Reading::Outcome::Chart, chart};
}

} // namespace

DashboardChartCollectionViewCell::DashboardChartCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent) {}

Reading DashboardChartCollectionViewCell::readValue(const QString &value)
{
    // A text longer than a chart of the most values could be is not split at all.
    if (value.isEmpty() || value.size() > CardMiniChart::MaximumValueCharacters)
        return noData();
    // Yields at least one field, so at(0) below is valid for any text.
    const QStringList fields = value.split(QLatin1Char(';'));
    if (fields.at(0) == QLatin1String("bvg"))
        return readColumns(fields);
    if (fields.at(0) == QLatin1String("p") || fields.at(0) == QLatin1String("p3"))
        return readPie(fields);
    return Reading{};
}

void DashboardChartCollectionViewCell::draw()
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    // The row is only checked for presence. Without a column, cell or row, the tile keeps its
    // title and views as they are.
    if (!column || !cell || !model->diRow())
        return;
    if (titleLabel())
        titleLabel()->setText(column->columnFriendlyName().isNull() ? QStringLiteral("") : column->columnFriendlyName());
    const PageCacheRef cache = model->sharedCache();
    const PageCacheKey key = model->cacheKey(CachePrefix);
    // A kept view is placed as it was built: the cell's text is not parsed again, and
    // shouldAnimate() is not consulted.
    if (QWidget *kept = cache ? cache->view(key) : nullptr) {
        place(kept);
        navigationConfigurations(column, cell);
        return;
    }
    const QRect bounds = m_chartContainerView ? m_chartContainerView->rect() : QRect();
    const Reading reading = readValue(cell->value());
    QWidget *built = nullptr;
    if (reading.outcome == Reading::Outcome::NoData) {
        built = new EmptyDashboardDataView(bounds);
    } else if (reading.outcome == Reading::Outcome::Chart) {
        // Copied because the reading is const, while the animation and size traits still have to
        // be filled in.
        CardMiniChart chart = *reading.chart;
        chart.animates = shouldAnimate();
        // The traits of the window the tile stands in: the screen's.
        const kit::TraitCollection traits = kit::Screen::main().traitCollection();
        chart.padRegular = traits.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad
                           && traits.horizontalSizeClass == kit::SizeClass::Regular;
        built = CardChartFactory::chartView(chart, bounds.size());
    }
    if (built) {
        // The cache learns of the view under the same key that the lookup above uses, so the next
        // draw for this key can find it.
        if (cache)
            cache->setView(key, built);
        place(built);
    }
    // Reached even when no view was built, so the arrow does not depend on the chart.
    navigationConfigurations(column, cell);
}

void DashboardChartCollectionViewCell::place(QWidget *view)
{
    if (!m_chartContainerView || !view)
        return;
    // Qt hides a widget when its parent changes, which is why show() is needed at the end. The
    // geometry is set each time because a kept view may have been laid out for another container
    // size.
    view->setParent(m_chartContainerView);
    view->setGeometry(m_chartContainerView->rect());
    kit::view::setAutoresizingMask(view, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    view->show();
}

void DashboardChartCollectionViewCell::prepareForReuse()
{
    // The base's reset clears the model: the cache the views are kept in is taken first.
    const PageCacheRef cache = cellModel() ? cellModel()->sharedCache() : nullptr;
    DashboardBaseCollectionViewCell::prepareForReuse();
    if (!m_chartContainerView)
        return;
    // Only direct children are the placed chart or no-data views; widgets nested inside them
    // belong to those views and must stay with them.
    const auto children = m_chartContainerView->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (cache) {
            // With a cache the view is released to it and not deleted here, so a later draw can
            // place it again.
            cache->releaseView(child);
        } else {
            // deleteLater() waits for the event loop, so the view is hidden at once to keep the
            // old chart from showing meanwhile.
            child->hide();
            child->deleteLater();
        }
    }
}

void DashboardChartCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    // Only the container is placed here; the chart inside follows through the flexible width and
    // height that place() gives it.
    if (m_chartContainerView)
        m_chartContainerView->setGeometry(dashboardtile::bodyRect(contentView()->rect()));
}
