#include "templates/charts/small/ZLVXColumnChart.h"

#include "templates/charts/small/ChartHelper.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr double kGapLength = 0.6;
constexpr double kCategoryLabelHeight = 16;
// A value axis never draws more steps than this, however odd the maximum.
constexpr int kMaximumSteps = 8;

QFont miniChartFont()
{
    return SkinManager::defaultManager().fonts().dashboardMiniChart().value_or(QFont());
}

} // namespace

ZLVXColumnChart::ZLVXColumnChart(const QSize &size, const QStringList &xAxisLabelsArray, const Series &measuresDataArray,
                                 const QStringList &measureColorsArray, double yMax, bool, bool padRegular, QWidget *parent)
    : QWidget(parent)
    , m_dataArray(measuresDataArray)
    , m_labelsArray(xAxisLabelsArray)
    , m_measuresColors(measureColorsArray)
{
    setGeometry(0, 0, size.width(), size.height());
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_axisMaximum = axisMaximumFor(yMax, measuresDataArray);
    m_tickInterval = float(m_axisMaximum) / (padRegular ? 4.0f : 2.0f);
    // The widest value text, measured with the axis font; the earlier one stays on equal width.
    const QFontMetricsF metrics(miniChartFont());
    double widest = 0;
    for (const QList<double> &series : measuresDataArray)
        for (double value : series)
            widest = std::max(widest, metrics.horizontalAdvance(valueText(value)));
    // The axis shows the ticks' texts, not the values': a maximum of 10 over values below 10
    // left its top label no room, and it was cut at the chart's left edge.
    for (int i = 0, steps = stepCount(); i <= steps; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(tickText(i * m_tickInterval)));
    m_lineLocation = widest + 10;
}

int ZLVXColumnChart::stepCount() const
{
    return m_tickInterval > 0 ? std::min(kMaximumSteps, int(std::round(m_axisMaximum / m_tickInterval))) : 0;
}

QString ZLVXColumnChart::tickText(double value)
{
    // A quarter of a maximum such as 10 falls between whole numbers: it reads 2.5, not 2, so
    // the axis does not say 0, 2, 5, 7, 10 for evenly spaced ticks.
    if (std::isfinite(value) && std::abs(value) < 1000 && std::abs(value - std::round(value)) > 1e-9) {
        const double tenths = std::round(value * 10) / 10;
        if (std::abs(tenths - std::round(tenths)) > 1e-9)
            return QString::number(tenths, 'f', 1);
    }
    return valueText(value);
}

double ZLVXColumnChart::axisMaximumFor(double yMax, const Series &series)
{
    if (std::isfinite(yMax) && float(yMax) > 0)
        return yMax;
    double largest = 0;
    for (const QList<double> &values : series)
        for (double value : values)
            if (std::isfinite(value))
                largest = std::max(largest, value);
    return largest > 0 ? largest : 1;
}

QString ZLVXColumnChart::valueText(double value)
{
    double whole = std::isfinite(value) ? std::trunc(value) : (std::isnan(value) ? 0 : value);
    whole = std::clamp(whole, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return ZLFormats::kButtifyNumber(double(int(whole)));
}

QString ZLVXColumnChart::categoryLabel(int index) const
{
    return index >= 0 && index < m_labelsArray.size() ? m_labelsArray.at(index) : QString();
}

QRectF ZLVXColumnChart::plotRect() const
{
    const QFontMetricsF metrics(miniChartFont());
    const double top = metrics.height() / 2 + 2;
    return QRectF(QPointF(std::min(m_lineLocation, width() / 2.0), top),
                  QPointF(std::max(0.0, width() - 4.0), std::max(top, height() - kCategoryLabelHeight)));
}

void ZLVXColumnChart::paintEvent(QPaintEvent *)
{
    m_drawnLabels = 0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SkinManager &skin = SkinManager::defaultManager();
    const QColor grid = skin.colors().dashboardPlaceholderColor();
    const QColor text = skin.colors().dashboardChartTextColor();
    const QFont font = miniChartFont();
    painter.setFont(font);
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto yOf = [&](double value) {
        return plot.bottom() - std::clamp(value / m_axisMaximum, 0.0, 1.0) * plot.height();
    };
    // Grid lines, tick marks (none at the minimum) and the value labels.
    const int steps = stepCount();
    for (int i = 0; i <= steps; ++i) {
        const double y = yOf(i * m_tickInterval);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (i > 0)
            painter.drawLine(QPointF(plot.left() - 2, y), QPointF(plot.left(), y));
    }
    // On a chart too low for every tick's label (a card's), the labels that would run into one
    // already drawn are left out: 0 and the maximum first, then the steps between.
    const double lineHeight = QFontMetricsF(font).height();
    std::vector<double> labelled;
    std::vector<int> order;
    order.push_back(0);
    if (steps > 0)
        order.push_back(steps);
    for (int i = 1; i < steps; ++i)
        order.push_back(i);
    painter.setPen(text);
    for (int i : order) {
        const double value = i * m_tickInterval;
        const double y = yOf(value);
        if (std::any_of(labelled.begin(), labelled.end(), [&](double other) { return std::abs(other - y) < lineHeight; }))
            continue;
        labelled.push_back(y);
        painter.drawText(QRectF(0, y - lineHeight / 2, plot.left() - 4, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         tickText(value));
    }
    m_drawnTickLabels = qsizetype(labelled.size());
    // Grouped columns: each category leaves 0.6 of its width free between groups.
    const qsizetype categories = std::max<qsizetype>(1, m_labelsArray.size());
    const double slot = plot.width() / double(categories);
    const qsizetype seriesCount = m_dataArray.size();
    const double group = slot * (1 - kGapLength);
    const double columnWidth = seriesCount > 0 ? group / double(seriesCount) : 0;
    // Columns narrower than a pixel share pixels: in each pixel only a column taller than those
    // already drawn there shows, so a pixel is painted a few times at most, not once a value.
    const bool narrow = columnWidth < 1;
    std::vector<int> drawnHeight(narrow ? size_t(std::max(0.0, plot.width())) + 2 : 0, 0);
    for (qsizetype s = 0; s < seriesCount; ++s) {
        std::optional<ChartPaletteItem> item;
        const QList<double> &values = m_dataArray.at(s);
        for (qsizetype j = 0; j < std::min<qsizetype>(values.size(), categories); ++j) {
            const double value = std::isfinite(values.at(j)) ? values.at(j) : 0;
            const double x = plot.left() + slot * double(j) + (slot - group) / 2 + columnWidth * double(s);
            const double top = yOf(std::max(0.0, value));
            if (plot.bottom() - top <= 0)
                continue;
            if (narrow) {
                const size_t pixel = size_t(std::clamp(x - plot.left(), 0.0, plot.width())) + 1;
                const int height = int(std::ceil(plot.bottom() - top));
                if (pixel >= drawnHeight.size() || drawnHeight[pixel] >= height)
                    continue;
                drawnHeight[pixel] = height;
            }
            if (!item)
                item = ChartHelper::paletteItemForHex(m_measuresColors.value(s), true);
            item->paintRect(painter, QRectF(x, top, columnWidth, plot.bottom() - top));
        }
    }
    // A label gets its category's width, shortened to fit; where a category is narrower than a
    // pixel no label is drawn, so however many the server sends, at most one a pixel is measured.
    if (slot < 1)
        return;
    painter.setPen(text);
    const QFontMetricsF metrics(font);
    for (qsizetype j = 0; j < m_labelsArray.size(); ++j) {
        // A category shows about one character a pixel at most: the rest of a longer label is
        // cut before it is measured.
        QString label = m_labelsArray.at(j).left(qsizetype(slot) + 1);
        if (!label.isEmpty() && label.back().isHighSurrogate())
            label.chop(1);
        label = metrics.elidedText(label, Qt::ElideRight, slot, Qt::TextSingleLine);
        if (label.isEmpty())
            continue;
        painter.drawText(QRectF(plot.left() + slot * double(j), plot.bottom() + 1, slot, kCategoryLabelHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, label);
        ++m_drawnLabels;
    }
}
