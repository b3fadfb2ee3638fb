#include "templates/charts/small/ZLVXColumnChart.h"

#include "templates/charts/small/ChartHelper.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QFontMetricsF>
#include <QHash>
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
    m_lineLocation = widestValueText(miniChartFont(), measuresDataArray) + 10;
}

double ZLVXColumnChart::widestValueText(const QFont &font, const Series &series)
{
    // Shaping a text costs far more than adding up its characters' advances, and a chart may
    // hold 10,000 values: each distinct text is estimated by its characters, and only those
    // that could be the widest (within a pixel of the widest estimate) are measured whole.
    const QFontMetricsF metrics(font);
    QHash<QChar, double> advances;
    QHash<QString, double> estimates;
    double widestEstimate = 0;
    for (const QList<double> &values : series)
        for (double value : values) {
            QString text = valueText(value);
            if (estimates.contains(text))
                continue;
            double estimate = 0;
            for (const QChar c : std::as_const(text)) {
                auto known = advances.constFind(c);
                if (known == advances.constEnd())
                    known = advances.insert(c, metrics.horizontalAdvance(c));
                estimate += *known;
            }
            widestEstimate = std::max(widestEstimate, estimate);
            estimates.insert(std::move(text), estimate);
        }
    std::vector<std::pair<double, QString>> candidates;
    for (auto it = estimates.cbegin(); it != estimates.cend(); ++it)
        if (it.value() >= widestEstimate - 1)
            candidates.emplace_back(it.value(), it.key());
    // Texts of one length and digits of one width all tie: a few of them stand for the rest.
    constexpr size_t kMeasuredWhole = 32;
    if (candidates.size() > kMeasuredWhole) {
        std::partial_sort(candidates.begin(), candidates.begin() + kMeasuredWhole, candidates.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        candidates.resize(kMeasuredWhole);
    }
    double widest = 0;
    for (const auto &[estimate, text] : candidates)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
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
    const int steps = m_tickInterval > 0 ? std::min(kMaximumSteps, int(std::round(m_axisMaximum / m_tickInterval))) : 0;
    for (int i = 0; i <= steps; ++i) {
        const double value = i * m_tickInterval;
        const double y = yOf(value);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (i > 0)
            painter.drawLine(QPointF(plot.left() - 2, y), QPointF(plot.left(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - 10, plot.left() - 4, 20), Qt::AlignRight | Qt::AlignVCenter, valueText(value));
    }
    // Grouped columns: each category leaves 0.6 of its width free between groups.
    const qsizetype categories = std::max<qsizetype>(1, m_labelsArray.size());
    const double slot = plot.width() / double(categories);
    const qsizetype seriesCount = m_dataArray.size();
    const double group = slot * (1 - kGapLength);
    const double columnWidth = seriesCount > 0 ? group / double(seriesCount) : 0;
    // Columns narrower than a pixel share pixels: in each pixel only a column taller than those
    // already drawn there shows, so a pixel is painted once a series at most, not once a value.
    // Each series' tallest column in a pixel (its first, where several are as tall) is found
    // before anything is painted.
    const bool narrow = columnWidth < 1;
    const size_t pixels = narrow ? size_t(std::max(0.0, plot.width())) + 2 : 0;
    std::vector<int> drawnHeight(pixels, 0);
    std::vector<int> tallest(pixels, 0);
    std::vector<qsizetype> tallestAt(pixels, -1);
    std::vector<size_t> touched;
    const auto columnRect = [&](qsizetype s, qsizetype j, double value) {
        const double x = plot.left() + slot * double(j) + (slot - group) / 2 + columnWidth * double(s);
        const double top = yOf(std::max(0.0, value));
        return QRectF(x, top, columnWidth, plot.bottom() - top);
    };
    for (qsizetype s = 0; s < seriesCount; ++s) {
        std::optional<ChartPaletteItem> item;
        const auto paint = [&](const QRectF &column) {
            if (!item)
                item = ChartHelper::paletteItemForHex(m_measuresColors.value(s), true);
            item->paintRect(painter, column);
        };
        const QList<double> &values = m_dataArray.at(s);
        const qsizetype shown = std::min<qsizetype>(values.size(), categories);
        for (qsizetype j = 0; j < shown; ++j) {
            const double value = std::isfinite(values.at(j)) ? values.at(j) : 0;
            const QRectF column = columnRect(s, j, value);
            if (column.height() <= 0)
                continue;
            if (!narrow) {
                paint(column);
                continue;
            }
            const size_t pixel = size_t(std::clamp(column.left() - plot.left(), 0.0, plot.width())) + 1;
            const int height = int(std::ceil(column.height()));
            if (pixel >= pixels || height <= std::max(drawnHeight[pixel], tallest[pixel]))
                continue;
            if (tallestAt[pixel] < 0)
                touched.push_back(pixel);
            tallest[pixel] = height;
            tallestAt[pixel] = j;
        }
        if (touched.empty())
            continue;
        std::sort(touched.begin(), touched.end());
        QList<QRectF> columns;
        columns.reserve(qsizetype(touched.size()));
        for (const size_t pixel : touched) {
            const qsizetype j = tallestAt[pixel];
            columns.append(columnRect(s, j, std::isfinite(values.at(j)) ? values.at(j) : 0));
            drawnHeight[pixel] = tallest[pixel];
            tallest[pixel] = 0;
            tallestAt[pixel] = -1;
        }
        touched.clear();
        if (!item)
            item = ChartHelper::paletteItemForHex(m_measuresColors.value(s), true);
        item->paintRects(painter, columns);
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
