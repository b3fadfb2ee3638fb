#pragma once

#include "templates/charts/small/ChartPaletteItem.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class ZLVXCahrt;

// One category's value of a series: the category's label and its number.
struct ChartDataPoint
{
    QString x;
    double y = 0;
};

// A column or line series as the chart draws it.
struct ChartSeries
{
    enum class Kind { Column, Line };
    // How a tap selects: 0 nothing, 1 the whole series, 2 one data point.
    enum SelectionMode { SelectionNone = 0, SelectionSeries = 1, SelectionPoint = 2 };

    Kind kind = Kind::Column;
    int tag = 0;
    QList<ChartDataPoint> points;
    int selectionMode = SelectionPoint;
    // Columns: the narrowest a column is drawn, in points (still inside its category).
    double minimumColumnWidth = 0;
    // Lines: how far from a dot a tap still selects it, in points.
    double hitMargin = 0;
    // Lines: the dots' size, and 1 to draw one at every point.
    QSizeF pointSize = QSizeF(10, 10);
    int pointShapeMode = 1;
};

// The chart's two axes and its grid: what the screen styles.
struct ChartAxisStyle
{
    bool lineShown = true;
    QPen lineStroke = QPen(QColor(0xc8, 0xc7, 0xcc), 0.5);
    QFont labelFont;
    QColor labelColor = Qt::darkGray;
    // 0: labels stay as they are (their own line breaks only).
    int labelFitMode = 0;
    QPointF labelOffset;
    bool majorTicksShown = true;
    bool minorTicksShown = false;
    QPen majorTickStroke = QPen(QColor(0xc8, 0xc7, 0xcc), 0.5);
    double majorTickLength = 5;
    double majorTickOffset = 0;
    // At the axis' two ends: 0 keeps a tick on the plot's edge, 1 hides it.
    int tickClippingAtMinimum = 0;
    int tickClippingAtMaximum = 0;
    bool zoomEnabled = false;
};

struct ChartGridStyle
{
    bool horizontalLinesShown = false;
    QPen horizontalStroke = QPen(QColor(0xc8, 0xc7, 0xcc), 0.5);
    bool verticalLinesShown = false;
    // Below the series (0) or above them.
    int zPosition = 0;
};

// Asked by the chart for what it paints and told what the user did.
class ZLVXCahrtDelegate
{
public:
    enum class Axis { X, Y };
    struct PointStyle
    {
        ChartPaletteItem palette;
        QSizeF size = QSizeF(10, 10);
    };

    virtual ~ZLVXCahrtDelegate() = default;
    // A column series per column (its point index), a line series once (index -1).
    virtual ChartPaletteItem chartPaletteItemForSeries(ZLVXCahrt *chart, const ChartSeries &series, int index) = 0;
    virtual PointStyle chartPaletteItemForPoint(ZLVXCahrt *chart, const ChartSeries &series, int index) = 0;
    // The x axis asks with the category's index as value and index.
    virtual QString chartTextForAxisLabel(ZLVXCahrt *chart, Axis axis, double value, int index) = 0;
    virtual void chartDidSelectPoint(ZLVXCahrt * /*chart*/, const ChartSeries & /*series*/, int /*index*/) {}
    virtual void chartWillBeginPan(ZLVXCahrt * /*chart*/) {}
    virtual void chartDidEndPan(ZLVXCahrt * /*chart*/) {}
};

// The bar and line chart view: column series side by side per category and line series above
// them over one value axis, a category axis that shows a window of the categories (its zoom)
// moved by a drag, and selection of one point at a time by a tap. Drawn with QPainter; only the
// categories in the window are laid out and painted, so ten thousand categories cost what seven do.
// Every category keeps its own axis entry, also when two labels read the same.
class ZLVXCahrt : public QWidget, private kit::GestureRecognizerDelegate
{
public:
    // Never more ticks than this on the value axis, whatever range and interval it is given.
    static constexpr int MaximumTicks = 50;
    static constexpr int FallbackTickIntervals = 4;

    explicit ZLVXCahrt(QWidget *parent = nullptr);
    ~ZLVXCahrt() override;

    void setDelegate(ZLVXCahrtDelegate *delegate) { m_delegate.set(delegate); }
    ZLVXCahrtDelegate *delegate() const { return m_delegate.get(); }

    // ---- Series ----
    void removeAllSeries();
    void addSeries(const ChartSeries &series);
    const QList<ChartSeries> &allSeries() const { return m_series; }
    // The number of categories: the most points a series has.
    int categoryCount() const { return m_categoryCount; }

    // ---- Axes ----
    // The value axis; an inverted range is taken the right way round, and a range or interval
    // that would give no ticks or too many gets FallbackTickIntervals ticks.
    void setValueAxis(double minimum, double maximum, double interval);
    double valueAxisMinimum() const { return m_yMin; }
    double valueAxisMaximum() const { return m_yMax; }
    double valueAxisInterval() const { return m_yInterval; }
    // The tick values the axis draws, bottom up.
    QList<double> valueAxisTicks() const;
    ChartAxisStyle &xAxis() { return m_xStyle; }
    ChartAxisStyle &yAxis() { return m_yStyle; }
    const ChartAxisStyle &xAxis() const { return m_xStyle; }
    const ChartAxisStyle &yAxis() const { return m_yStyle; }
    ChartGridStyle &grid() { return m_grid; }

    // ---- Zoom and pan of the category axis ----
    // The zoom: the categories in view are their number divided by it (1 shows every one).
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The first category in view (fractional while panned).
    double rangeStart() const { return m_rangeStart; }
    void setRangeStart(double start);
    double visibleCategoryCount() const;
    // The double tap's toggle: zoomed out to 1, or back in to the zoom before.
    void toggleZoom(const QPointF &around);
    bool isPanning() const { return m_panning; }
    // Ends a pan under way (a reload or the page going), telling the delegate.
    void cancelPan();

    // ---- Selection ----
    struct Selection
    {
        int series = -1;
        int index = -1;
    };
    // Mode 0: one point at a time.
    void setSelectionMode(int mode) { m_selectionMode = mode; }
    std::optional<Selection> selectedPoint() const { return m_selected; }
    // What a tap at `point` (view coordinates) selects: lines first, within their margin, then columns.
    std::optional<Selection> hitTest(const QPointF &point) const;
    // Selects as a tap there would, telling the delegate; false when nothing is hit.
    bool tapAt(const QPointF &point);
    // The centre of a column's top or of a line's dot, in view coordinates; none when the point is
    // out of view or does not exist.
    std::optional<QPointF> mapToPosition(int seriesIndex, int pointIndex) const;

    // ---- Look ----
    void setLegendHidden(bool hidden) { m_legendHidden = hidden; }
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
    void setDoubleTapEnabled(bool enabled) { m_doubleTapEnabled = enabled; }
    bool isDoubleTapEnabled() const { return m_doubleTapEnabled; }
    void setBorder(const QColor &color, double width);
    // Re-reads series and palettes on the next paint.
    void reloadData();
    void redrawChart() { update(); }
    // The plot area inside the axes, in view coordinates.
    QRectF plotArea() const;
    // The x-axis texts of the categories in view, by index, as last painted.
    QList<QPair<int, QString>> visibleCategoryLabels() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer *recognizer) override;
    void panned(kit::GestureRecognizer &recognizer);
    void endPan();
    double slotWidth() const;
    double categoryCentre(int index) const;
    double valueToY(double value) const;
    QRectF columnRect(int seriesIndex, int pointIndex) const;
    // The window of categories to lay out, with one more on each side for lines that leave it.
    std::pair<int, int> visibleRange() const;
    double maximumStart() const;
    void measureMargins() const;
    QString xLabel(int index) const;

    kit::DelegateRef<ZLVXCahrtDelegate> m_delegate;
    QList<ChartSeries> m_series;
    // Column series' positions among the columns of a category.
    QList<int> m_columnSlot;
    int m_columnCount = 0;
    int m_categoryCount = 0;
    double m_yMin = 0;
    double m_yMax = 1;
    double m_yInterval = 0.25;
    ChartAxisStyle m_xStyle;
    ChartAxisStyle m_yStyle;
    ChartGridStyle m_grid;
    double m_zoom = 1;
    double m_zoomBeforeToggle = 1;
    double m_rangeStart = 0;
    int m_selectionMode = 0;
    std::optional<Selection> m_selected;
    bool m_legendHidden = true;
    bool m_animationsEnabled = true;
    bool m_doubleTapEnabled = true;
    QColor m_borderColor;
    double m_borderWidth = 0;
    kit::Ref<kit::PanGestureRecognizer> m_pan;
    bool m_panning = false;
    double m_panStart = 0;
    QPointF m_pressPoint;
    qint64 m_lastTapTime = -1000;
    QPointF m_lastTapPoint;
    // Laid out on demand: the left and bottom margins the labels need.
    mutable bool m_marginsValid = false;
    mutable double m_leftMargin = 40;
    mutable double m_bottomMargin = 30;
    mutable QList<QPair<int, QString>> m_paintedLabels;
};
