/*
 * Draws columns and lines over a shared category axis, and turns taps and drags into selections,
 * zoom changes and delegate calls. The series and value axis are stored here, while label texts
 * and palettes are asked of a weakly held delegate during measuring and painting. Positions are
 * counted in categories: category i spans i to i + 1, and the window starts at `m_rangeStart` and
 * is the category count divided by the zoom wide. Geometry goes through `plotArea`, which measures
 * the margins from the labels on demand, so a change that can alter a label or the window must
 * clear `m_marginsValid`. Painting and hit testing share this geometry, so that a tap lands on
 * what is drawn.
 */
#include "templates/charts/screens/ZLVXCahrt.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Must stay above the 10 pixels by which `paintEvent` lets dots stand out of the plot, or the top
// dots would be cut by the widget's edge.
constexpr double kTopMargin = 14;
constexpr double kRightMargin = 14;
// Two taps this close in time and place are a double tap.
constexpr qint64 kDoubleTapMilliseconds = 350;
constexpr double kDoubleTapDistance = 30;
// How far a finger may move between press and release for the release to count as a tap.
constexpr double kTapSlop = 10;
// The x labels keep at least this far apart; in between categories go unlabelled.
constexpr double kMinimumLabelSpacing = 36;
// Columns take this share of their category; the rest parts the groups.
constexpr double kGroupShare = 0.8;
// An x label shows at most this many lines.
constexpr int kMaximumLabelLines = 4;

} // namespace

ZLVXCahrt::ZLVXCahrt(QWidget *parent) : QWidget(parent)
{
    // Promises Qt that each paint covers the whole widget, which is why `paintEvent` first fills
    // its rectangle with white. Without that fill, old pixels would show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pan = std::make_shared<kit::PanGestureRecognizer>([this](kit::GestureRecognizer &r) { panned(r); });
    m_pan->setDelegate(static_cast<kit::GestureRecognizerDelegate *>(this));
    kit::addGestureRecognizer(this, m_pan);
}

ZLVXCahrt::~ZLVXCahrt() = default;

// ---- Series ----

void ZLVXCahrt::removeAllSeries()
{
    // Zoom and range start are kept, so refilling with the same number of categories can show the
    // same window. Nothing is repainted until `addSeries` or `reloadData` asks for it.
    m_series.clear();
    m_columnSlot.clear();
    m_columnCount = 0;
    m_categoryCount = 0;
    m_selected.reset();
    m_marginsValid = false;
}

void ZLVXCahrt::addSeries(const ChartSeries &series)
{
    m_series.append(series);
    // Runs parallel to `m_series`: a column series gets its place within the group, a line gets
    // -1. Adding column, line, column gives 0, -1, 1 and a column count of 2.
    m_columnSlot.append(series.kind == ChartSeries::Kind::Column ? m_columnCount++ : -1);
    // The longest series sets the number of categories; a shorter one just has no points in the
    // last ones.
    m_categoryCount = std::max(m_categoryCount, int(series.points.size()));
    // Clamps the kept start to the new category count and requests the repaint.
    setRangeStart(m_rangeStart);
    m_marginsValid = false;
}

void ZLVXCahrt::reloadData()
{
    // A selection survives a reload as long as its series and point still exist by index, even if
    // the values behind them have changed.
    if (m_selected && (m_selected->series >= m_series.size() || m_selected->index >= m_series.at(m_selected->series).points.size()))
        m_selected.reset();
    m_marginsValid = false;
    update();
}

// ---- Axes ----

void ZLVXCahrt::setValueAxis(double minimum, double maximum, double interval)
{
    // The checks up to the interval turn any input into a finite range with a positive span, which
    // `valueToY` and the tick loop build on. A NaN minimum with a maximum of 10 becomes 0 to 10.
    if (!std::isfinite(minimum))
        minimum = 0;
    if (!std::isfinite(maximum))
        maximum = minimum + 1;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // A flat or overflowing range is widened by a tenth of the minimum on both sides: 50 to 50
    // becomes 45 to 55. Zero has no tenth to add, so 0 to 0 becomes 0 to 1.
    if (!(maximum - minimum > 0) || !std::isfinite(maximum - minimum)) {
        if (minimum == 0) {
            maximum = 1;
        } else {
            const double d = std::abs(minimum) * 0.1;
            minimum -= d;
            maximum += d;
        }
        // The widening can itself overflow: -1e308 to 1e308 becomes about -1.1e308 to 1.1e308,
        // whose span is still infinite, so 0 to 1 is used.
        if (!std::isfinite(maximum - minimum)) {
            minimum = 0;
            maximum = 1;
        }
    }
    const double span = maximum - minimum;
    // Bounds the number of ticks, since each one costs a delegate call and a label. A tiny
    // interval whose quotient overflows to infinity is caught by the same comparison.
    if (!std::isfinite(interval) || interval <= 0 || span / interval > MaximumTicks)
        interval = span / FallbackTickIntervals;
    m_yMin = minimum;
    m_yMax = maximum;
    m_yInterval = interval;
    m_marginsValid = false;
    update();
}

QList<double> ZLVXCahrt::valueAxisTicks() const
{
    QList<double> ticks;
    // Keeps the top tick despite rounding: from 0 to 0.3 in steps of 0.1, 3 * 0.1 comes out
    // slightly above 0.3 and would otherwise be dropped.
    const double tolerance = m_yInterval * 1e-9;
    for (int k = 0; k <= MaximumTicks; ++k) {
        // Multiplied rather than summed up, so rounding errors don't grow from tick to tick. If
        // the interval doesn't divide the span, the last tick stays below the maximum: 0 to 10 by
        // 3 gives 0, 3, 6, 9.
        const double v = m_yMin + k * m_yInterval;
        if (v > m_yMax + tolerance)
            break;
        ticks.append(v);
    }
    return ticks;
}

// ---- Zoom and pan ----

double ZLVXCahrt::visibleCategoryCount() const
{
    // Counts as one category when there are none, so the result is positive and can be divided by.
    // 12 categories at zoom 4 show 3; 2 categories at zoom 4 show half of one.
    return std::max(1, m_categoryCount) / m_zoom;
}

double ZLVXCahrt::maximumStart() const
{
    // The start at which the window's end meets the last category: 12 categories with 3 visible
    // give 9. It is 0 when everything fits, so it can serve as the upper bound of a clamp from 0.
    return std::max(0.0, double(m_categoryCount) - visibleCategoryCount());
}

void ZLVXCahrt::setZoom(double zoom)
{
    // Zoom is at least 1, with NaN and infinity also falling back to 1, so the window is not wider
    // than the data.
    m_zoom = (std::isfinite(zoom) && zoom > 1) ? zoom : 1.0;
    // Zooming out lowers `maximumStart`, so the old start may now lie too far right and has to be
    // clamped again.
    setRangeStart(m_rangeStart);
    m_marginsValid = false;
    update();
}

void ZLVXCahrt::setRangeStart(double start)
{
    if (!std::isfinite(start))
        start = 0;
    m_rangeStart = std::clamp(start, 0.0, maximumStart());
    m_marginsValid = false;
    update();
}

// Switches between the full view and the last zoom left this way. Does nothing on an unzoomed
// chart when no zoom above 1 is remembered.
void ZLVXCahrt::toggleZoom(const QPointF &around)
{
    if (!m_xStyle.zoomEnabled)
        return;
    if (m_zoom > 1) {
        m_zoomBeforeToggle = m_zoom;
        setZoom(1);
        return;
    }
    if (m_zoomBeforeToggle <= 1)
        return;
    // Zoom back in on the category under the finger.
    const QRectF plot = plotArea();
    // At zoom 1 the window starts at 0 and spans all categories, so the share of the plot's width
    // maps straight to a category. With 12 categories, a tap halfway gives 6.
    const double category = plot.width() > 0 ? (around.x() - plot.left()) / plot.width() * m_categoryCount : 0;
    // The zoom must be set before the start, because both the visible count and the clamp in
    // `setRangeStart` depend on it. For category 6 at zoom 4 the window is 3 wide and starts at
    // 4.5.
    setZoom(m_zoomBeforeToggle);
    setRangeStart(category - visibleCategoryCount() / 2);
}

bool ZLVXCahrt::gestureRecognizerShouldBegin(kit::GestureRecognizer *)
{
    // The delegate is told before the answer is known, so this call also comes for a drag that is
    // then refused. `chartDidEndPan` follows only a pan that really began.
    if (auto delegate = m_delegate.lock())
        delegate->chartWillBeginPan(this);
    // Not zoomed, there is nothing to scroll: the drag stays the page's.
    return m_xStyle.zoomEnabled && m_zoom > 1;
}

void ZLVXCahrt::panned(kit::GestureRecognizer &recognizer)
{
    switch (recognizer.state()) {
    case kit::GestureRecognizer::State::Began:
        m_panning = true;
        // Each change is applied to the start as it was when the pan began, not to the last
        // position, since the translation counts from there. With slots of 50 pixels, a drag of
        // 100 pixels to the left moves the window 2 categories on.
        m_panStart = m_rangeStart;
        break;
    case kit::GestureRecognizer::State::Changed:
        if (m_panning) {
            const double slot = slotWidth();
            if (slot > 0)
                setRangeStart(m_panStart - m_pan->translationInView(this).x() / slot);
        }
        break;
    case kit::GestureRecognizer::State::Ended:
    case kit::GestureRecognizer::State::Cancelled:
    case kit::GestureRecognizer::State::Failed:
        endPan();
        break;
    case kit::GestureRecognizer::State::Possible:
        break;
    }
}

// Can be reached twice for one pan, from `panned` and from `cancelPan`; the flag lets only the
// first call reach the delegate. It is cleared before the delegate is called, so a `cancelPan`
// from within that call returns at once.
void ZLVXCahrt::endPan()
{
    if (!m_panning)
        return;
    m_panning = false;
    if (auto delegate = m_delegate.lock())
        delegate->chartDidEndPan(this);
}

void ZLVXCahrt::cancelPan()
{
    if (!m_panning)
        return;
    // Disabling a running recognizer cancels it, which ends the pan through panned().
    m_pan->setEnabled(false);
    // Enabled again straight away, so the next drag is recognized.
    m_pan->setEnabled(true);
    endPan();
}

// ---- Geometry ----

QString ZLVXCahrt::xLabel(int index) const
{
    auto delegate = m_delegate.lock();
    // On the x axis the category's index is passed both as the value and as the label's position.
    // Without a delegate the labels are empty.
    return delegate ? delegate->chartTextForAxisLabel(const_cast<ZLVXCahrt *>(this), ZLVXCahrtDelegate::Axis::X, index, index)
                    : QString();
}

// Fills the cached margins and the list of x labels. The order matters: the left margin fixes the
// plot's width, which gives the slot width, which decides the labels in view and so the bottom
// margin. It works out the width itself because `plotArea` calls this method.
void ZLVXCahrt::measureMargins() const
{
    if (m_marginsValid)
        return;
    // Set before the delegate is asked for texts: if it queries the chart's geometry from there,
    // it gets the margins as they stand instead of starting an endless recursion.
    m_marginsValid = true;
    auto delegate = m_delegate.lock();
    // Left: the widest value label.
    const QFontMetricsF yMetrics(m_yStyle.labelFont);
    double widest = 0;
    if (delegate) {
        const QList<double> ticks = valueAxisTicks();
        for (int i = 0; i < ticks.size(); ++i)
            widest = std::max(widest, yMetrics.horizontalAdvance(delegate->chartTextForAxisLabel(
                                          const_cast<ZLVXCahrt *>(this), ZLVXCahrtDelegate::Axis::Y, ticks.at(i), i)));
    }
    // `paintEvent` ends the label box a tick length and 4 pixels left of the plot, so 6 of these
    // 10 pixels remain before the widget's edge.
    m_leftMargin = std::ceil(widest + m_yStyle.majorTickLength + 10);
    // Bottom: the tallest x label in view, once the width is known.
    m_paintedLabels.clear();
    const double plotWidth = std::max(1.0, width() - m_leftMargin - kRightMargin);
    const double slot = plotWidth / std::max(visibleCategoryCount(), 1e-9);
    // Label every so many categories: slots of 10 pixels give 36 / 10, rounded up to 4.
    const int stride = std::max(1, int(std::ceil(kMinimumLabelSpacing / std::max(slot, 1e-9))));
    int lines = 1;
    if (m_categoryCount > 0) {
        const auto [first, last] = visibleRange();
        const double windowEnd = m_rangeStart + visibleCategoryCount();
        for (int i = first; i <= last; ++i) {
            // Counted from category 0, not from the first visible one, so that panning doesn't
            // make the labels jump to other categories.
            if (i % stride != 0)
                continue;
            // Only categories whose centre is in the window are labelled: the edge keeps a label
            // of a column mostly out of view from standing on its neighbour's.
            if (i + 0.5 < m_rangeStart - 1e-9 || i + 0.5 > windowEnd + 1e-9)
                continue;
            const QString text = xLabel(i);
            // The texts are kept so that painting draws the ones measured here, without asking the
            // delegate again.
            m_paintedLabels.append({i, text});
            lines = std::max(lines, std::min<int>(kMaximumLabelLines, int(text.count(QLatin1Char('\n'))) + 1));
        }
    }
    const QFontMetricsF xMetrics(m_xStyle.labelFont);
    const double tick = m_xStyle.majorTicksShown ? m_xStyle.majorTickOffset + m_xStyle.majorTickLength : 0;
    // The labels start below the larger of tick and offset, and `paintEvent` has to place them by
    // the same rule, or they would outgrow this margin.
    m_bottomMargin = std::ceil(std::max(tick, m_xStyle.labelOffset.y()) + lines * xMetrics.lineSpacing() + 8);
}

QRectF ZLVXCahrt::plotArea() const
{
    measureMargins();
    // At least one pixel each way, so a widget smaller than its margins still gives a size that
    // can be divided by.
    return QRectF(m_leftMargin, kTopMargin, std::max(1.0, width() - m_leftMargin - kRightMargin),
                  std::max(1.0, height() - kTopMargin - m_bottomMargin));
}

double ZLVXCahrt::slotWidth() const
{
    return plotArea().width() / std::max(visibleCategoryCount(), 1e-9);
}

double ZLVXCahrt::categoryCentre(int index) const
{
    // Also valid for categories outside the window, whose centres lie beside the plot. With the
    // plot at 40, slots of 50 and a start of 2, category 3 is at 40 + 1.5 * 50 = 115.
    return plotArea().left() + (index + 0.5 - m_rangeStart) * slotWidth();
}

double ZLVXCahrt::valueToY(double value) const
{
    const QRectF plot = plotArea();
    const double span = m_yMax - m_yMin;
    // Values beyond the axis are drawn on its edge. On an axis from 0 to 200 and a plot 400 high,
    // 50 gives 0.25, which is 100 pixels above the bottom. The clamp doesn't catch NaN, so callers
    // replace non-finite values first.
    const double fraction = span > 0 ? (std::clamp(value, m_yMin, m_yMax) - m_yMin) / span : 0;
    return plot.bottom() - fraction * plot.height();
}

std::pair<int, int> ZLVXCahrt::visibleRange() const
{
    // An empty range whose last index is below its first, so loops over it don't run.
    if (m_categoryCount <= 0)
        return {0, -1};
    // Takes in a neighbour beyond the window where there is one, so lines run on to the plot's
    // edge instead of ending inside it. A window from 4.5 to 7.5 of 12 categories gives 3 to 8.
    const int first = std::max(0, int(std::floor(m_rangeStart)) - 1);
    const int last = std::min(m_categoryCount - 1, int(std::ceil(m_rangeStart + visibleCategoryCount())));
    return {first, last};
}

QRectF ZLVXCahrt::columnRect(int seriesIndex, int pointIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size() || m_columnCount == 0)
        return {};
    const ChartSeries &series = m_series.at(seriesIndex);
    const int position = m_columnSlot.value(seriesIndex, -1);
    if (series.kind != ChartSeries::Kind::Column || position < 0 || pointIndex < 0 || pointIndex >= series.points.size())
        return {};
    const double slot = slotWidth();
    // The series share the group's width: a slot of 50 with two column series gives 20 each. Below
    // 4 pixels per category the space between groups is dropped.
    double columnWidth = slot * (slot >= 4 ? kGroupShare : 1.0) / m_columnCount;
    // A series may ask for wider columns, but gets no more than an equal part of the whole slot,
    // so neighbouring groups don't overlap.
    if (series.minimumColumnWidth > columnWidth)
        columnWidth = std::min(series.minimumColumnWidth, slot / m_columnCount);
    const double left = categoryCentre(pointIndex) - columnWidth * m_columnCount / 2 + position * columnWidth;
    // Columns grow from zero, or from the axis edge nearest to it when zero is out of range: on an
    // axis from 10 to 50 they stand on 10. A negative value hangs below the base, hence the min
    // and max in the returned rectangle.
    const double base = valueToY(std::clamp(0.0, m_yMin, m_yMax));
    const double y = series.points.at(pointIndex).y;
    const double top = valueToY(std::isfinite(y) ? y : 0.0);
    const double gap = columnWidth > 8 ? 1 : 0;
    return QRectF(QPointF(left + gap, std::min(top, base)), QPointF(left + columnWidth - gap, std::max(top, base)));
}

std::optional<QPointF> ZLVXCahrt::mapToPosition(int seriesIndex, int pointIndex) const
{
    if (seriesIndex < 0 || seriesIndex >= m_series.size())
        return std::nullopt;
    const ChartSeries &series = m_series.at(seriesIndex);
    if (pointIndex < 0 || pointIndex >= series.points.size())
        return std::nullopt;
    QPointF position;
    if (series.kind == ChartSeries::Kind::Column) {
        const QRectF rect = columnRect(seriesIndex, pointIndex);
        // Inside the column, near its far end from the axis, so a tap there hits it.
        position = QPointF(rect.center().x(), rect.height() > 8 ? rect.center().y() : rect.top());
    } else {
        const double y = series.points.at(pointIndex).y;
        position = QPointF(categoryCentre(pointIndex), valueToY(std::isfinite(y) ? y : 0.0));
    }
    // A point that is scrolled out of the window has no position. The extra pixel allows for
    // rounding at the edges.
    if (!plotArea().adjusted(-1, -1, 1, 1).contains(position))
        return std::nullopt;
    return position;
}

std::optional<ZLVXCahrt::Selection> ZLVXCahrt::hitTest(const QPointF &point) const
{
    if (m_categoryCount <= 0 || !plotArea().adjusted(-20, -20, 20, 20).contains(point))
        return std::nullopt;
    const auto [first, last] = visibleRange();
    // Lines lie over the columns: the nearest dot within its line's margin wins.
    std::optional<Selection> best;
    double bestDistance = 0;
    for (int s = 0; s < m_series.size(); ++s) {
        const ChartSeries &series = m_series.at(s);
        if (series.kind != ChartSeries::Kind::Line || series.selectionMode != ChartSeries::SelectionPoint)
            continue;
        const double margin = std::max(series.hitMargin, series.pointSize.width() / 2);
        for (int i = first; i <= std::min(last, int(series.points.size()) - 1); ++i) {
            const double y = series.points.at(i).y;
            const QPointF dot(categoryCentre(i), valueToY(std::isfinite(y) ? y : 0.0));
            const double distance = std::hypot(point.x() - dot.x(), point.y() - dot.y());
            // At equal distance the dot found first stays, so the earlier series wins.
            if (distance <= margin && (!best || distance < bestDistance)) {
                best = Selection{s, i};
                bestDistance = distance;
            }
        }
    }
    if (best)
        return best;
    for (int s = 0; s < m_series.size(); ++s) {
        const ChartSeries &series = m_series.at(s);
        if (series.kind != ChartSeries::Kind::Column || series.selectionMode != ChartSeries::SelectionPoint)
            continue;
        for (int i = first; i <= std::min(last, int(series.points.size()) - 1); ++i) {
            QRectF rect = columnRect(s, i);
            // A short column (or none, at 0) is still a finger's height to hit.
            if (rect.height() < 12)
                rect.setTop(rect.bottom() - 12);
            // Columns, unlike dots, aren't compared by distance: the first one containing the
            // point is taken, in the order the series were added.
            if (rect.contains(point))
                return Selection{s, i};
        }
    }
    return std::nullopt;
}

bool ZLVXCahrt::tapAt(const QPointF &point)
{
    const std::optional<Selection> hit = hitTest(point);
    if (!hit)
        return false;
    // Stored before the delegate is called, so it can already read the new selection or clear it
    // by rebuilding the series. A tap that hits nothing keeps the old selection and isn't
    // reported.
    m_selected = hit;
    update();
    if (auto delegate = m_delegate.lock()) {
        // A copy: the delegate may rebuild the series.
        const ChartSeries series = m_series.at(hit->series);
        delegate->chartDidSelectPoint(this, series, hit->index);
    }
    return true;
}

void ZLVXCahrt::setBorder(const QColor &color, double width)
{
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

QList<QPair<int, QString>> ZLVXCahrt::visibleCategoryLabels() const
{
    // The list is a by-product of measuring, so it has to be brought up to date before it is read.
    measureMargins();
    return m_paintedLabels;
}

// ---- Events ----

void ZLVXCahrt::resizeEvent(QResizeEvent *event)
{
    // The width decides the slot width, and with it which categories are labelled and how tall the
    // bottom margin is.
    m_marginsValid = false;
    QWidget::resizeEvent(event);
}

void ZLVXCahrt::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position();
    // Qt sends the release to the widget that accepted the press; an ignored press would go on to
    // the parent and no tap would be seen here.
    event->accept();
}

void ZLVXCahrt::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF point = event->position();
    if (m_panning || std::hypot(point.x() - m_pressPoint.x(), point.y() - m_pressPoint.y()) > kTapSlop)
        return;
    const qint64 time = qint64(event->timestamp());
    // The first tap of a pair has already gone to `tapAt`, as single taps aren't held back to wait
    // for a second.
    if (m_doubleTapEnabled && m_xStyle.zoomEnabled && time - m_lastTapTime <= kDoubleTapMilliseconds
        && std::hypot(point.x() - m_lastTapPoint.x(), point.y() - m_lastTapPoint.y()) <= kDoubleTapDistance) {
        // Moves the last tap out of reach, so a quick third tap counts as a new single tap instead
        // of toggling the zoom again.
        m_lastTapTime = -1000;
        toggleZoom(point);
        return;
    }
    m_lastTapTime = time;
    m_lastTapPoint = point;
    tapAt(point);
}

// ---- Painting ----

void ZLVXCahrt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea();
    auto delegate = m_delegate.lock();
    const QList<double> ticks = valueAxisTicks();

    const auto paintGrid = [&] {
        if (!m_grid.horizontalLinesShown)
            return;
        painter.setPen(m_grid.horizontalStroke);
        for (double v : ticks) {
            const double y = valueToY(v);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    };
    // The grid is painted once, either here below the series or after them, depending on its
    // position.
    if (m_grid.zPosition == 0)
        paintGrid();

    const auto [first, last] = visibleRange();
    painter.save();
    // The dots of a line may stand out of the plot by half their size, above and below.
    painter.setClipRect(plot.adjusted(0, -10, 0, 10));
    // Palettes come from the delegate, so without one only the grid, axes, ticks and border
    // appear.
    if (delegate) {
        const double slot = slotWidth();
        // Zoomed far out a category is narrower than a pixel: each pixel column then shows one
        // bar per series, from its lowest to its highest category, and a line its low and high.
        const bool binned = m_columnCount > 0 ? slot * kGroupShare / m_columnCount < 1.0 : slot < 1.0;
        // Where category 0 would begin, left of the plot once scrolled. The loops below work from
        // this value, sparing them a trip through `plotArea` for each point.
        const double left = plot.left() - m_rangeStart * slot;
        const double span = m_yMax - m_yMin;
        const auto yOf = [&](double v) {
            const double value = std::isfinite(v) ? std::clamp(v, m_yMin, m_yMax) : std::clamp(0.0, m_yMin, m_yMax);
            return plot.bottom() - (span > 0 ? (value - m_yMin) / span : 0) * plot.height();
        };
        for (int s = 0; s < m_series.size(); ++s) {
            const ChartSeries &series = m_series.at(s);
            if (series.kind != ChartSeries::Kind::Column)
                continue;
            const int end = std::min(last, int(series.points.size()) - 1);
            // The number of column series counts: one series is binned at a slot of 1.2 pixels,
            // three already at 3.6, as both leave 0.96 pixels per column.
            if (!binned) {
                for (int i = first; i <= end; ++i)
                    delegate->chartPaletteItemForSeries(this, series, i).paintRect(painter, columnRect(s, i));
                continue;
            }
            // Marks that no pixel column has been started, so the first flush paints nothing.
            int pixel = std::numeric_limits<int>::min();
            int firstInPixel = first;
            double high = 0;
            double low = 0;
            const auto flush = [&] {
                if (pixel == std::numeric_limits<int>::min())
                    return;
                // The bar is stretched to include zero, as columns stand on it: values from 3 to 8
                // give a bar from 0 to 8, values from -2 to 5 one from -2 to 5.
                const QRectF bar(QPointF(pixel, yOf(std::max(high, 0.0))), QPointF(pixel + 1, yOf(std::min(low, 0.0))));
                delegate->chartPaletteItemForSeries(this, series, firstInPixel).paintRect(painter, bar);
            };
            for (int i = first; i <= end; ++i) {
                const int at = int(std::floor(left + (i + 0.5) * slot));
                const double y = std::isfinite(series.points.at(i).y) ? series.points.at(i).y : 0.0;
                // Categories run from left to right, so a new pixel means the one before is
                // complete and can be painted.
                if (at != pixel) {
                    flush();
                    pixel = at;
                    firstInPixel = i;
                    high = low = y;
                } else {
                    high = std::max(high, y);
                    low = std::min(low, y);
                }
            }
            // The last pixel column has no successor to trigger its painting.
            flush();
        }
        for (int s = 0; s < m_series.size(); ++s) {
            const ChartSeries &series = m_series.at(s);
            if (series.kind != ChartSeries::Kind::Line)
                continue;
            const int end = std::min(last, int(series.points.size()) - 1);
            QPolygonF line;
            line.reserve(std::max(0, end - first + 1));
            if (!binned) {
                for (int i = first; i <= end; ++i)
                    line.append(QPointF(left + (i + 0.5) * slot, yOf(series.points.at(i).y)));
            } else {
                // A band a pen wide per pixel column from the column's lowest to its highest
                // value, reaching the last value of the column before: the line's trace without
                // stroking thousands of overlapping segments.
                const ChartPaletteItem palette = delegate->chartPaletteItemForSeries(this, series, -1);
                const ChartDrawable *stroke = palette.stroke();
                const double pen = stroke ? std::max(1.0, stroke->width) : 1.0;
                // A palette without a stroke still gives a visible line, one pixel wide in its
                // fill colour.
                const QColor color = stroke ? stroke->color : palette.fillColor();
                int pixel = std::numeric_limits<int>::min();
                double high = 0;
                double low = 0;
                double previous = std::numeric_limits<double>::quiet_NaN();
                const auto flush = [&] {
                    if (pixel == std::numeric_limits<int>::min())
                        return;
                    double top = yOf(high);
                    double bottom = yOf(low);
                    // Closes the vertical gap to the pixel column before: if that ended at y 100
                    // and this one covers 40 to 60, the band is drawn from 40 to 100.
                    if (!std::isnan(previous)) {
                        top = std::min(top, previous);
                        bottom = std::max(bottom, previous);
                    }
                    painter.fillRect(QRectF(pixel + 0.5 - pen / 2, top - pen / 2, pen, bottom - top + pen), color);
                };
                // Hides the visible range's `last` within this block; the loop is bounded by
                // `end`, which was worked out before.
                double last = 0;
                for (int i = first; i <= end; ++i) {
                    const int at = int(std::floor(left + (i + 0.5) * slot));
                    const double y = std::isfinite(series.points.at(i).y) ? series.points.at(i).y : 0.0;
                    if (at != pixel) {
                        flush();
                        // Set only after the flush, which still needs the end of the column before
                        // the one it paints.
                        if (pixel != std::numeric_limits<int>::min())
                            previous = yOf(last);
                        pixel = at;
                        high = low = y;
                    } else {
                        high = std::max(high, y);
                        low = std::min(low, y);
                    }
                    last = y;
                }
                flush();
                // Dots less than a pixel apart would only blot the line.
                continue;
            }
            delegate->chartPaletteItemForSeries(this, series, -1).paintPolyline(painter, line);
            if (series.pointShapeMode != 1)
                continue;
            for (int i = first; i <= end; ++i) {
                const ZLVXCahrtDelegate::PointStyle style = delegate->chartPaletteItemForPoint(this, series, i);
                // The polyline begins at `first`, not at category 0, so the index has to be
                // shifted.
                const QPointF centre = line.at(i - first);
                style.palette.paintEllipse(painter, QRectF(centre.x() - style.size.width() / 2, centre.y() - style.size.height() / 2,
                                                           style.size.width(), style.size.height()));
            }
        }
    }
    // Lifts the series' clip, which would otherwise cut off the axes and labels outside the plot.
    painter.restore();
    if (m_grid.zPosition != 0)
        paintGrid();

    // Axes.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_xStyle.lineShown) {
        painter.setPen(m_xStyle.lineStroke);
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    }
    if (m_yStyle.lineShown) {
        painter.setPen(m_yStyle.lineStroke);
        painter.drawLine(plot.topLeft(), plot.bottomLeft());
    }
    // Value ticks and labels.
    painter.setFont(m_yStyle.labelFont);
    const QFontMetricsF yMetrics(m_yStyle.labelFont);
    for (int i = 0; i < ticks.size(); ++i) {
        const double v = ticks.at(i);
        const bool atMinimum = std::abs(v - m_yMin) <= m_yInterval * 1e-9;
        const bool atMaximum = std::abs(v - m_yMax) <= m_yInterval * 1e-9;
        // Drops both tick and label at that end of the axis; the grid line for the value is still
        // drawn.
        if ((atMinimum && m_yStyle.tickClippingAtMinimum == 1) || (atMaximum && m_yStyle.tickClippingAtMaximum == 1))
            continue;
        const double y = valueToY(v);
        if (m_yStyle.majorTicksShown) {
            painter.setPen(m_yStyle.majorTickStroke);
            const double x = plot.left() - m_yStyle.majorTickOffset;
            painter.drawLine(QPointF(x - m_yStyle.majorTickLength, y), QPointF(x, y));
        }
        if (delegate) {
            painter.setPen(m_yStyle.labelColor);
            const QString text = delegate->chartTextForAxisLabel(this, ZLVXCahrtDelegate::Axis::Y, v, i);
            const QRectF box(0, y - yMetrics.height() / 2, plot.left() - m_yStyle.majorTickLength - 4, yMetrics.height());
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    // Category ticks and labels, the window's only.
    if (m_categoryCount > 0) {
        const double slot = slotWidth();
        painter.save();
        // Widened by half a slot on each side, so ticks and labels near the plot's edges aren't
        // cut at its border.
        painter.setClipRect(QRectF(plot.left() - slot / 2, 0, plot.width() + slot, height()));
        if (m_xStyle.majorTicksShown && slot >= 4) {
            painter.setPen(m_xStyle.majorTickStroke);
            const double y = plot.bottom() + m_xStyle.majorTickOffset;
            for (int i = first; i <= last; ++i) {
                const double x = categoryCentre(i);
                painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, y + m_xStyle.majorTickLength / 2));
            }
        }
        if (m_xStyle.minorTicksShown && slot >= 4) {
            painter.setPen(m_xStyle.majorTickStroke);
            // These ticks stand on the borders between categories, one more than there are
            // categories, so the loop runs one further to close the last.
            for (int i = first; i <= last + 1; ++i) {
                const double x = categoryCentre(i) - slot / 2;
                painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            }
        }
        painter.setFont(m_xStyle.labelFont);
        painter.setPen(m_xStyle.labelColor);
        const QFontMetricsF xMetrics(m_xStyle.labelFont);
        // Narrower than the distance between labelled categories, so texts don't touch: slots of
        // 10 pixels give 32 pixels of text every 40.
        const double labelWidth = std::max(slot, kMinimumLabelSpacing) - 4;
        const double top = plot.bottom() + std::max(m_xStyle.majorTicksShown ? m_xStyle.majorTickOffset + m_xStyle.majorTickLength : 0,
                                                    m_xStyle.labelOffset.y());
        for (const auto &[index, text] : visibleCategoryLabels()) {
            // Kept inside the view, so the label of a category at an edge is not cut in half.
            const double x = std::clamp(categoryCentre(index) + m_xStyle.labelOffset.x(), labelWidth / 2,
                                        std::max(labelWidth / 2, width() - labelWidth / 2));
            // Plain text: a label that reads like markup is drawn as it reads.
            const QStringList lines = text.split(QLatin1Char('\n'));
            double y = top;
            for (int l = 0; l < std::min<int>(int(lines.size()), kMaximumLabelLines); ++l) {
                // Each line is shortened by itself, so one long line doesn't affect the others.
                const QString line = xMetrics.elidedText(lines.at(l), Qt::ElideRight, labelWidth);
                painter.drawText(QRectF(x - labelWidth / 2, y, labelWidth, xMetrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
                y += xMetrics.lineSpacing();
            }
        }
        painter.restore();
    }
    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on the outline, so insetting by half its width keeps the whole stroke
        // inside the widget: a border of 2 is inset by 1.
        painter.drawRect(QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2));
    }
}
