#include "templates/charts/small/ZLVXColumnChart.h"

#include "templates/charts/small/ChartHelper.h"
#include "templates/charts/small/ChartPaletteItem.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTransform>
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

// Columns narrower than a pixel, drawn as whole device pixels in a picture of the plot that is
// shown once. Each of them as a fill of its own would be handed to the painter's worker threads
// (a tall column is many spans), which on a busy machine costs more than the drawing.
class ThinColumns
{
public:
    ThinColumns(QPainter &painter, const QRectF &plot, bool narrow) : m_painter(painter), m_plot(plot)
    {
        const QTransform device = painter.deviceTransform();
        const double scale = device.m11();
        if (!narrow || device.type() > QTransform::TxScale || !(scale > 0) || !qFuzzyCompare(scale, device.m22()))
            return;
        const QSize pixels(int(std::ceil(plot.width() * scale)), int(std::ceil(plot.height() * scale)));
        if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > qint64(4096) * 4096)
            return;
        m_scale = scale;
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer.fill(Qt::transparent);
    }

    // False when the columns must be painted as they are: a picture takes them only when the
    // item paints every column in one colour throughout (which a thin column always is, its
    // outline having no room inside it).
    bool add(const ChartPaletteItem &item, const QList<QRectF> &columns)
    {
        if (m_layer.isNull())
            return false;
        // What the painter would draw of the item in these columns: its fills, and no outline
        // (one that fits inside a column leaves the columns to be painted as they are).
        ChartPaletteItem fills;
        for (const ChartDrawable &d : item.drawables) {
            if (d.kind != ChartDrawable::Kind::Stroke) {
                fills.drawables.append(d);
                continue;
            }
            const bool fits = d.width > 0 && std::any_of(columns.cbegin(), columns.cend(), [&d](const QRectF &column) {
                return !column.isEmpty() && column.width() >= d.width && column.height() >= d.width / 2;
            });
            if (fits)
                return false;
        }
        const std::optional<QColor> colour = flatColour(fills);
        if (!colour)
            return false;
        QPainter into(&m_layer);
        into.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRectF &column : columns) {
            if (column.isEmpty())
                continue;
            const int left = int(std::floor((column.left() - m_plot.left()) * m_scale));
            const int right = std::max(left + 1, int(std::lround((column.right() - m_plot.left()) * m_scale)));
            const int top = int(std::floor((column.top() - m_plot.top()) * m_scale));
            const int bottom = std::max(top + 1, int(std::ceil((column.bottom() - m_plot.top()) * m_scale)));
            into.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), *colour);
        }
        m_used = true;
        return true;
    }

    void paint()
    {
        if (!m_used)
            return;
        m_layer.setDevicePixelRatio(m_scale);
        m_painter.drawImage(m_plot.topLeft(), m_layer);
    }

private:
    // The one colour the fills paint a column with, read from a few pixels painted so; none
    // when they paint more than one (a gradient, rounded corners).
    static std::optional<QColor> flatColour(const ChartPaletteItem &item)
    {
        QImage sample(QSize(3, 3), QImage::Format_ARGB32_Premultiplied);
        sample.fill(Qt::transparent);
        {
            QPainter into(&sample);
            item.paintRects(into, {QRectF(0, 0, 3, 3)});
        }
        const QRgb first = sample.pixel(0, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (sample.pixel(x, y) != first)
                    return std::nullopt;
        return QColor::fromRgba(first);
    }

    QPainter &m_painter;
    QRectF m_plot;
    double m_scale = 0;
    QImage m_layer;
    bool m_used = false;
};

} // namespace

ZLVXColumnChart::ZLVXColumnChart(const QSize &size, const QStringList &xAxisLabelsArray, const Series &measuresDataArray,
                                 const QStringList &measureColorsArray, double yMax, bool animates, bool padRegular,
                                 QWidget *parent)
    : QWidget(parent)
    , m_dataArray(measuresDataArray)
    , m_labelsArray(xAxisLabelsArray)
    , m_measuresColors(measureColorsArray)
    , m_growth(this, animates)
{
    setGeometry(0, 0, size.width(), size.height());
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAutoresizingMask(this, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_axisMaximum = axisMaximumFor(yMax, measuresDataArray);
    m_tickInterval = float(m_axisMaximum) / (padRegular ? 4.0f : 2.0f);
    double widest = widestValueText(miniChartFont(), measuresDataArray);
    // The axis shows the ticks' texts, not the values': a maximum of 10 over values below 10
    // left its top label no room, and it was cut at the chart's left edge.
    const QFontMetricsF metrics(miniChartFont());
    for (int i = 0, steps = stepCount(); i <= steps; ++i)
        widest = std::max(widest, metrics.horizontalAdvance(tickText(i * m_tickInterval)));
    m_lineLocation = widest + 10;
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

void ZLVXColumnChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_growth.shown();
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
    // already drawn there shows, so a pixel is painted once a series at most, not once a value.
    // Each series' tallest column in a pixel (its first, where several are as tall) is found
    // before anything is painted.
    const bool narrow = columnWidth < 1;
    const size_t pixels = narrow ? size_t(std::max(0.0, plot.width())) + 2 : 0;
    std::vector<int> drawnHeight(pixels, 0);
    std::vector<int> tallest(pixels, 0);
    std::vector<qsizetype> tallestAt(pixels, -1);
    std::vector<size_t> touched;
    ThinColumns thin(painter, plot, narrow);
    const double growth = m_growth.value();
    const auto columnRect = [&](qsizetype s, qsizetype j, double value) {
        const double x = plot.left() + slot * double(j) + (slot - group) / 2 + columnWidth * double(s);
        const double top = yOf(std::max(0.0, value) * growth);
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
        if (!thin.add(*item, columns))
            item->paintRects(painter, columns);
    }
    thin.paint();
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
