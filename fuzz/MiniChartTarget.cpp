/*
 * Feeds one text to two mini-chart readers, a card's and a dashboard tile's, and paints what
 * either accepts. A chart that was read first has its sizes checked, then goes through the chart
 * module's factory and a render into an off-screen image. A broken rule prints its reason and
 * traps, so a return of 0 means that the checks held.
 */
#include "fuzz/FuzzTargets.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/small/ZLVXColumnChart.h"
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace fuzz {

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "mini chart: %s\n", what);
    __builtin_trap();
}

// The limit on values holds for all series together, so two series that each fit can still fail as
// a pair.
void checkRead(const CardMiniChart &chart)
{
    qsizetype values = 0;
    for (const QList<double> &series : chart.series)
        values += series.size();
    if (values > CardMiniChart::MaximumValues || chart.labels.size() > CardMiniChart::MaximumValues
        || chart.colors.size() > CardMiniChart::MaximumValues)
        broken("more values, labels or colours than a chart holds");
}

// The view the chart module makes for it, painted once as a tile or card shows it.
void buildAndPaint(const CardMiniChart &chart, const QSize &size)
{
    const std::unique_ptr<QWidget> view(CardChartFactory::chartView(chart, size));
    if (!view)
        broken("no view for a chart");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->render(&painter);
    painter.end();
    // A view of another class makes the cast null and skips this check. At a width of 200, 200
    // drawn labels pass and 201 fail.
    if (const auto *columns = dynamic_cast<const ZLVXColumnChart *>(view.get()))
        if (columns->drawnLabelCount() > size.width())
            broken("more labels drawn than the chart is pixels wide");
}

} // namespace

int readMiniChart(const uint8_t *data, size_t size)
{
    // The static initialiser runs once per process, before the first view is asked for; later
    // inputs reuse the registration.
    static const bool registered = [] {
        registerMiniCharts();
        return true;
    }();
    (void)registered;
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A card's chart and a dashboard tile's of the size.
    if (const std::optional<CardMiniChart> chart = CardMiniChart::fromValue(value)) {
        checkRead(*chart);
        buildAndPaint(*chart, QSize(300, 150));
    }
    const DashboardChartCollectionViewCell::Reading reading = DashboardChartCollectionViewCell::readValue(value);
    if ((reading.outcome == DashboardChartCollectionViewCell::Reading::Outcome::Chart) != bool(reading.chart))
        broken("a tile's reading without its chart, or a chart it does not show");
    if (reading.chart) {
        checkRead(*reading.chart);
        buildAndPaint(*reading.chart, QSize(200, 400));
    }
    return 0;
}

} // namespace fuzz
