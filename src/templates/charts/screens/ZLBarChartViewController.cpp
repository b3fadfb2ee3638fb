/*
 * Turns a chart's rows into summed values per measure and category and sets up the bar chart that
 * shows them. filter() is the centre: it loads the measures once, fetches the rows, sums them,
 * then redraws the chart, header and strip from that shared result. The chart calls back for
 * palettes and axis labels, using each series' tag as an index into the sorted measure list. The
 * page also fits the zoom to the width class and takes the parent's pan while a zoomed chart is
 * being dragged, giving it back on each way out.
 */
#include "templates/charts/screens/ZLBarChartViewController.h"

#include "templates/charts/screens/ChartEmbedding.h"
#include "templates/charts/screens/ChartRows.h"
#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/charts/small/ChartHelper.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using platform::store::Ref;

namespace {

// Accepts ASCII digits only. QChar::isDigit() also takes digits of other scripts, which would not
// survive the later conversion to Latin-1.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Builds the page from its storyboard and loads its header. Gives null for a null model or when
// the storyboard or screen cannot be made, so callers must check the result. The view need not be
// loaded yet; the header waits in m_ownedHeader until viewDidLoad() places it.
kit::Ref<ZLBarChartViewController> ZLBarChartViewController::initWithModelObject(const Ref<ZLChart> &modelObject)
{
    if (!modelObject)
        return {};
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLBarChartViewController> screen = board ? board->instantiate<ZLBarChartViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->m_chartManagedObject = modelObject;
    screen->m_ownedHeader.reset(kit::Nib::loadFirst<ChartHeaderView>(ChartHeaderView::NibName));
    screen->m_measuresBarCollectionHeader = screen->m_ownedHeader.get();
    if (ChartHeaderView *header = screen->m_measuresBarCollectionHeader; header && header->TextButton()) {
        // The click handler holds the page weakly, so the button does not keep it alive and a
        // click after its end does nothing. With the button as context, the connection ends with
        // the button.
        std::weak_ptr<kit::ViewController> weak = screen->weak_from_this();
        QPushButton *button = header->TextButton();
        QObject::connect(button, &QPushButton::clicked, button, [weak, button] {
            if (auto page = std::static_pointer_cast<ZLBarChartViewController>(weak.lock()))
                page->didTouchOnChartHeaderButton(button);
        });
    }
    return screen;
}

ZLBarChartViewController::ZLBarChartViewController()
{
    // Locale and separators are fixed, so values look the same whatever the device's settings:
    // 1234567.891 reads 1,234,567.89.
    m_valueFormatter.setLocale(QStringLiteral("en"));
    m_valueFormatter.setPositiveFormat(QStringLiteral("#,##0.##"));
    m_valueFormatter.setMaximumFractionDigits(2);
    m_valueFormatter.setUsesGroupingSeparator(true);
    m_valueFormatter.setGroupingSeparator(QStringLiteral(","));
    m_valueFormatter.setDecimalSeparator(QStringLiteral("."));
}

ZLBarChartViewController::~ZLBarChartViewController()
{
    // A page destroyed in the middle of a pan must not leave the parent's pan switched off.
    restoreParentPan();
}

// Creates the chart on first use, which may come from filter() before configureChart() has run.
// m_chart is the plain pointer used everywhere else; m_ownedChart holds ownership only until a
// parent widget takes over.
ZLVXCahrt *ZLBarChartViewController::chart()
{
    if (!m_chart) {
        m_ownedChart = std::make_unique<ZLVXCahrt>();
        m_chart = m_ownedChart.get();
        m_chart->setDelegate(this);
        kit::view::setAccessibilityIdentifier(m_chart, QStringLiteral("chart.view"));
        embedInContainer(m_ownedChart, m_graphContainerView);
    }
    return m_chart;
}

// ---- View ----

void ZLBarChartViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    if (ChartHeaderView *header = m_measuresBarCollectionHeader; header && m_headerContainerView) {
        // Once the header has a Qt parent, that parent deletes it, so the unique pointer must let
        // go or the header would be deleted twice. Without a container the page keeps owning it.
        header->setParent(m_headerContainerView);
        m_ownedHeader.release();
        header->setGeometry(m_headerContainerView->rect());
        header->show();
    }
    configureChart();
    if (kit::CollectionView *strip = m_measuresBarCollection) {
        // The cell must be registered before the reload at the end, because
        // cellForItemAtIndexPath() dequeues by this identifier.
        strip->registerNib(MeasuresCollectionViewCell::NibName, kChartCollectionCellIdentifier);
        strip->setDataSource(this);
        strip->setCollectionDelegate(this);
        if (auto *flow = dynamic_cast<kit::FlowLayout *>(strip->collectionViewLayout()))
            flow->setDelegate(this);
        kit::view::setBackgroundColor(strip, SkinManager::defaultManager().colors().containerBackgroundColor());
        strip->reloadData();
    }
}

void ZLBarChartViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    // The chart and the header fill their containers (laid out here rather than by resizing
    // masks, which would add the containers' first growth to sizes set after it).
    if (m_chart && m_graphContainerView && m_chart->parentWidget() == m_graphContainerView)
        m_chart->setGeometry(m_graphContainerView->rect());
    if (ChartHeaderView *header = m_measuresBarCollectionHeader; header && m_headerContainerView && header->parentWidget() == m_headerContainerView)
        header->setGeometry(m_headerContainerView->rect());
    // The items follow a new width.
    if (m_measuresBarCollection)
        m_measuresBarCollection->collectionViewLayout()->invalidateLayout();
}

void ZLBarChartViewController::viewWillAppear(bool animated)
{
    TabContainerViewController::viewWillAppear(animated);
    // Filtered before it was on screen, the page chose its zoom without a width class.
    if (m_chart && m_zoomSizeClass != traitCollection().horizontalSizeClass)
        resizeZoom(m_measuresValuesDictionary.uniqueValuesArray);
}

void ZLBarChartViewController::viewWillDisappear(bool animated)
{
    TabContainerViewController::viewWillDisappear(animated);
    // The test uses m_chart and not chart(), which would create a chart just to cancel its pan.
    if (m_chart)
        m_chart->cancelPan();
    // Called in addition to the cancel, so the parent's pan returns whether or not the chart
    // reports an end; a second call does nothing.
    restoreParentPan();
}

// Puts the chart in its container and sets its fixed looks and behaviour. The series are not added
// here but in drawAllMeasures().
void ZLBarChartViewController::configureChart()
{
    ZLVXCahrt *c = chart();
    if (m_graphContainerView) {
        // A chart made before the container existed is moved in now. As with the header, ownership
        // passes to the Qt parent and the unique pointer is released.
        if (c->parentWidget() != m_graphContainerView) {
            c->setParent(m_graphContainerView);
            m_ownedChart.release();
            c->show();
        }
        c->setGeometry(m_graphContainerView->rect());
    }
    c->setBorder(SkinManager::defaultManager().colors().cellSeparatorColor(), 0.5);
    c->setDelegate(this);
    c->setSelectionMode(0);
    c->setDoubleTapEnabled(true);
    configureAxes();
    c->setLegendHidden(true);
    c->setAnimationsEnabled(true);
    c->setEnabled(true);
    c->reloadData();
    configureAxes();
}

// ---- Data ----

void ZLBarChartViewController::initData()
{
    // Runs once per page. filter() calls this on each reload, and a second run would select the
    // measures the user has switched off.
    if (m_measuresInitialised)
        return;
    m_measuresInitialised = true;
    m_allMeasuresArray = m_chartManagedObject ? m_chartManagedObject->measuresArray() : Measures();
    // Copied before the sort, so the strip keeps the order of measuresArray() while the chart uses
    // the list sorted by type.
    m_allMeasuresArrayByOrdinal = m_allMeasuresArray;
    // Columns before lines ("Column" < "Line"), each by ordinal.
    std::stable_sort(m_allMeasuresArray.begin(), m_allMeasuresArray.end(), [](const Ref<ZLChartMeasure> &a, const Ref<ZLChartMeasure> &b) {
        const int byType = QString::compare(a->measureType(), b->measureType());
        // A Line with ordinal 1 and a Column with ordinal 2 come out as Column, Line: the ordinal
        // decides only within one type.
        return byType != 0 ? byType < 0 : a->ordinal() < b->ordinal();
    });
    for (const Ref<ZLChartMeasure> &measure : std::as_const(m_allMeasuresArray))
        m_selectedMeasuresIds.insert(measure->measureID());
}

ZLSlicerValuesDict ZLBarChartViewController::getDISlicersDict() const
{
    return chartrows::slicerValues(m_chartManagedObject.get(), slicersDict());
}

// Reloads the page from its model and slicers. The order matters: measures first, then rows, then
// sums built from both, and only then the views that read the sums. Without a model it does
// nothing.
void ZLBarChartViewController::filter()
{
    if (!m_chartManagedObject)
        return;
    initData();
    // A reload under a finger ends that pan.
    if (m_chart)
        m_chart->cancelPan();
    restoreParentPan();
    // A new filter starts at the first category. When loadAllMeasures() is the caller, the index
    // is kept, because only the shown measures changed.
    if (!m_measureChange)
        m_selectedIndex = 0;
    const Ref<ZLDataItem> item = m_chartManagedObject->dataItem();
    const Ref<ZLChartXAxis> xAxis = m_chartManagedObject->xAxis();
    m_rowsArray = chartrows::rows(*m_chartManagedObject, getDISlicersDict(), filterDict());
    m_measuresValuesDictionary = getXAxisArrayWithUniqueValuesSortedBy(xAxis ? xAxis->orderByDataItemColumnID() : QString());
    // A kept index may lie past a list that has become shorter; it falls back to the first
    // category.
    if (m_selectedIndex >= quint64(m_measuresValuesDictionary.uniqueValuesArray.size()))
        m_selectedIndex = 0;
    // Chart, header and strip read m_measuresValuesDictionary and m_selectedIndex, so they are
    // refreshed only after both are final.
    drawAllMeasures();
    drawCollectionHeader();
    if (m_measuresBarCollection)
        m_measuresBarCollection->reloadData();
    if (m_rowsArray.isEmpty() || m_measuresValuesDictionary.keyCount() == 1 || m_measuresValuesDictionary.uniqueValuesArray.isEmpty())
        showNoDataLabelWithFrame(view()->rect());
    else
        removeNoDataLabel();
    chart()->xAxis().zoomEnabled = m_measuresValuesDictionary.uniqueValuesArray.size() >= 2;
}

ZLBarChartViewController::MeasuresValues ZLBarChartViewController::getXAxisArrayWithUniqueValuesSortedBy(const QString &) const
{
    MeasuresValues result;
    const Ref<ZLDataItem> item = m_chartManagedObject ? m_chartManagedObject->dataItem() : nullptr;
    const Ref<ZLChartXAxis> xAxis = m_chartManagedObject ? m_chartManagedObject->xAxis() : nullptr;
    if (!item || !xAxis || m_rowsArray.isEmpty())
        return result;
    const QString xColumn = xAxis->dataItemColumnID();
    // Each measure's identifier and column read once, not once per row.
    struct Source
    {
        QHash<QString, double> *sums;
        Ref<ZLDIColumn> column;
    };
    std::vector<Source> sources;
    sources.reserve(size_t(m_allMeasuresArray.size()));
    // Hidden measures are summed too, since the strip shows their values as well.
    for (const Ref<ZLChartMeasure> &measure : m_allMeasuresArray)
        sources.push_back({&result.values[measure->measureID()], item->DIcolumnWithID(measure->dataItemColumnID())});
    QSet<QString> seen;
    for (const Ref<ZLDIRow> &row : m_rowsArray) {
        const Ref<ZLDICell> xCell = row->DIcellForDIcolumnID(xColumn);
        // A row without a category has nowhere to go.
        if (!xCell || xCell->value().isNull())
            continue;
        // Only a null value was skipped above; an empty text is a category of its own.
        const QString x = xCell->value();
        // The set answers whether a category is known without searching the growing list for each
        // row.
        if (!seen.contains(x)) {
            seen.insert(x);
            result.uniqueValuesArray.append(x);
        }
        for (const Source &source : sources) {
            // A missing column or cell adds 0, so each measure still gets an entry for this
            // category.
            const Ref<ZLDICell> cell = source.column ? row->cellForColumn(source.column.get()) : nullptr;
            // Sums in double: a million and its cents stay exact.
            (*source.sums)[x] += cell ? leadingNumber(cell->value()) : 0.0;
        }
    }
    return result;
}

// Reads the number at the start of a text and ignores what follows: " 12.5 kg" gives 12.5, "1,234"
// gives 1 and "abc" gives 0. The scan first finds how far the number reaches, then only that part
// is converted.
double ZLBarChartViewController::leadingNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        digits = true;
    }
    // Digits may stand on either side of the point, so "5." and ".5" both count, while a lone "."
    // is caught by the digits test below.
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent belongs to the number only if a digit follows it: "2e3x" reads as 2000, but
    // "5em" stays 5 because i is not moved past the 5.
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const qsizetype exponent = j;
        while (j < n && isDigit(text.at(j)))
            ++j;
        if (j > exponent)
            i = j;
    }
    // The part kept holds only ASCII signs, digits, point and exponent letter, so the conversion
    // to Latin-1 loses nothing.
    QByteArray number = text.mid(start, i - start).toLatin1();
    // std::from_chars accepts a leading minus but not a leading plus.
    if (number.startsWith('+'))
        number.remove(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.constData(), number.constData() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large for a double reads as an infinity (too small as 0), as a C reader gives.
        const bool negative = number.startsWith('-');
        const qsizetype e = std::max(number.indexOf('e'), number.indexOf('E'));
        // Reading the character after the exponent letter stays in bounds, because the scan keeps
        // that letter only with a digit behind it. "1e999" becomes infinity and "1e-999" becomes
        // 0.
        const bool hugeExponent = e >= 0 && number.at(e + 1) != '-';
        if (!hugeExponent)
            return 0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return error == std::errc() ? value : 0.0;
}

// Puts each word of a label on its own line and keeps three at most: "New York City Area" becomes
// New, York and City... on three lines, while "New York" stays whole on two.
QString ZLBarChartViewController::shortString(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("");
    // Words part at spaces and tabs (every space separator), not at line breaks; two separators
    // in a row give an empty word.
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c.category() == QChar::Separator_Space) {
            words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    // The last word has no separator after it, so it is added here.
    words.append(word);
    // Empty words count towards the three as well, so doubled spaces use up lines.
    if (words.size() <= 3)
        return words.join(QLatin1Char('\n'));
    return words.mid(0, 3).join(QLatin1Char('\n')) + QStringLiteral("...");
}

// Rebuilds the series from the summed values, one per selected measure that is a column or a line.
// Labels are shortened once and shared by the series.
void ZLBarChartViewController::drawAllMeasures()
{
    ZLVXCahrt *c = chart();
    c->removeAllSeries();
    // Palettes are cached by tag and look, so those made for the previous drawing are dropped with
    // its series.
    m_paletteCache.clear();
    const QStringList &categories = m_measuresValuesDictionary.uniqueValuesArray;
    QStringList labels;
    labels.reserve(categories.size());
    for (const QString &category : categories)
        labels.append(shortString(category));
    const double viewWidth = isViewLoaded() ? view()->width() : c->width();
    for (int i = 0; i < m_allMeasuresArray.size(); ++i) {
        const ZLChartMeasure &measure = *m_allMeasuresArray.at(i);
        const QString measureID = measure.measureID();
        if (!m_selectedMeasuresIds.contains(measureID))
            continue;
        const QString type = measure.measureType();
        ChartSeries series;
        if (type == QLatin1String("Column")) {
            series.kind = ChartSeries::Kind::Column;
            // With a single category the columns get a minimum width: a view 600 wide with three
            // measures gives 200. The divisor counts the hidden measures and the lines too, and
            // cannot be 0 inside this loop.
            if (categories.size() == 1)
                series.minimumColumnWidth = viewWidth / m_allMeasuresArray.size();
        } else if (type == QLatin1String("Line")) {
            series.kind = ChartSeries::Kind::Line;
            series.hitMargin = 30;
            series.pointSize = QSizeF(10, 10);
            series.pointShapeMode = 1;
        } else {
            // Listed and toggled in the strip, counted in the range, but not drawn.
            continue;
        }
        series.selectionMode = ChartSeries::SelectionPoint;
        // The tag is the place in m_allMeasuresArray, not among the drawn series: with the second
        // of three measures hidden, the tags are 0 and 2. The palette callbacks look the measure
        // up by it.
        series.tag = i;
        const QHash<QString, double> values = m_measuresValuesDictionary.values.value(measureID);
        series.points.reserve(categories.size());
        // Each series gets one point per category, in list order, so a point's index is also the
        // category's index; chartDidSelectPoint() relies on that.
        for (int k = 0; k < categories.size(); ++k)
            series.points.append({labels.at(k), values.value(categories.at(k), 0.0)});
        c->addSeries(series);
    }
    // The range follows the selected measures, so it is set anew whenever one is switched on or
    // off.
    c->setValueAxis(getYminimum(), getYmaximum(), getInterval());
    c->reloadData();
    configureAxes();
}

// Largest finite sum among the selected measures, never below 0. Starting from 0 keeps the zero
// line within the range: sums of -5 and -20 give 0 here.
double ZLBarChartViewController::getMeasureMaxValue() const
{
    double result = 0;
    for (auto it = m_measuresValuesDictionary.values.constBegin(); it != m_measuresValuesDictionary.values.constEnd(); ++it) {
        if (!m_selectedMeasuresIds.contains(it.key()))
            continue;
        // An infinity, which leadingNumber() can return, or a NaN would make the axis range
        // unusable, so both are passed over.
        for (double v : it.value())
            if (std::isfinite(v))
                result = std::max(result, v);
    }
    return result;
}

// The counterpart of getMeasureMaxValue(), never above 0: sums of 5 and 20 give 0, sums of -5 and
// 10 give -5.
double ZLBarChartViewController::getMeasureMinValue() const
{
    double result = 0;
    for (auto it = m_measuresValuesDictionary.values.constBegin(); it != m_measuresValuesDictionary.values.constEnd(); ++it) {
        if (!m_selectedMeasuresIds.contains(it.key()))
            continue;
        for (double v : it.value())
            if (std::isfinite(v))
                result = std::min(result, v);
    }
    return result;
}

namespace {

// Reads an optional axis bound from the chart by key. A missing value, an infinity or a NaN gives
// none, and the callers then use the data instead.
std::optional<double> chartBound(const ZLChart *chart, const QString &key)
{
    if (!chart)
        return std::nullopt;
    const QVariant value = chart->valueForKey(key);
    if (!value.isValid())
        return std::nullopt;
    const double v = value.toDouble();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// Lower end of the value axis. A bound from the chart is used as it is, while a data value gets a
// tenth more room: a lowest sum of -50 gives about -55.
double ZLBarChartViewController::getYminimum() const
{
    const std::optional<double> low = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMin"));
    const std::optional<double> high = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMax"));
    const double lo = low ? *low : 1.1 * getMeasureMinValue();
    const double hi = high ? *high : 1.1 * getMeasureMaxValue();
    // The smaller of the two ends, so bounds entered the wrong way round still work: a minimum of
    // 100 and a maximum of 20 give an axis from 20 to 100.
    return std::min(lo, hi);
}

// Upper end of the value axis, worked out from the same two ends as getYminimum() but taking the
// larger, so the two cannot cross.
double ZLBarChartViewController::getYmaximum() const
{
    const std::optional<double> low = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMin"));
    const std::optional<double> high = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMax"));
    const double lo = low ? *low : 1.1 * getMeasureMinValue();
    const double hi = high ? *high : 1.1 * getMeasureMaxValue();
    return std::max(lo, hi);
}

// Distance between ticks: a quarter of the range before the extra tenth is added. Sums from 0 to
// 200 give 50, on an axis that reaches about 220.
double ZLBarChartViewController::getInterval() const
{
    const std::optional<double> low = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMin"));
    const std::optional<double> high = chartBound(m_chartManagedObject.get(), QStringLiteral("yAxisMax"));
    double lo = low ? *low : getMeasureMinValue();
    double hi = high ? *high : getMeasureMaxValue();
    // A minimum bound above the data's top turns the range round. With a bound of 210 and a top of
    // 200, the swap gives 10 / 4 = 2.5 on an axis from 210 to about 220.
    if (lo > hi)
        std::swap(lo, hi);
    const double interval = (hi - lo) / 4;
    // The check uses the padded axis, which can be far longer than the range: a minimum bound of
    // 199.999 with a top of 200 gives an interval of 0.00025 over about 20, some 80,000 steps.
    const double span = getYmaximum() - getYminimum();
    // A bound just below the data's top gives a sliver of an interval over a whole axis: ticks
    // without end. Then, and for an empty range, a quarter of the axis.
    if (!(hi > lo) || !std::isfinite(interval) || interval <= 0 || span / interval > ZLVXCahrt::MaximumTicks)
        return (std::isfinite(span) && span > 0) ? span / ZLVXCahrt::FallbackTickIntervals : 0.0;
    return interval;
}

void ZLBarChartViewController::loadAllMeasures()
{
    // The flag must be up only while filter() runs; left on, the next real filter would keep the
    // old category instead of going to the first.
    m_measureChange = true;
    filter();
    m_measureChange = false;
    // Taken away after filter(), which may just have put the label up, so switching measures does
    // not leave it on the page.
    removeNoDataLabel();
}

ChartPaletteItem ZLBarChartViewController::paletteItemForClass(ChartSeries::Kind kind, const QString &hex, bool isSelected) const
{
    if (kind == ChartSeries::Kind::Line)
        return ChartHelper::paletteLineItemForHex(hex, isSelected);
    return ChartHelper::paletteItemForHex(hex, isSelected);
}

// ---- The chart view's palettes and labels ----

ChartPaletteItem ZLBarChartViewController::cachedPalette(int tag, int look, const std::function<ChartPaletteItem()> &make)
{
    // Eight keys are set aside per tag, and the looks in use run from 0 to 5, so tags cannot
    // collide: tag 2 with look 3 has key 19. The maker runs only when the key is not found.
    const int key = tag * 8 + look;
    auto found = m_paletteCache.constFind(key);
    if (found == m_paletteCache.constEnd())
        found = m_paletteCache.insert(key, make());
    return *found;
}

ChartPaletteItem ZLBarChartViewController::chartPaletteItemForSeries(ZLVXCahrt *, const ChartSeries &series, int index)
{
    // The tag is checked because it indexes the measure list; a series that does not match gets a
    // default palette.
    if (series.tag < 0 || series.tag >= m_allMeasuresArray.size())
        return {};
    // A negative index stands for no point and gets the unselected look. The sign is tested before
    // the cast, which would turn -1 into a huge number.
    const bool selected = index >= 0 && quint64(index) == m_selectedIndex;
    // Looks 0 and 1 are a column unselected and selected, 2 and 3 the same for a line. Selection
    // is part of the key, so a new selected category needs no clearing of the cache.
    const int look = (series.kind == ChartSeries::Kind::Line ? 2 : 0) + (selected ? 1 : 0);
    return cachedPalette(series.tag, look, [&] {
        return paletteItemForClass(series.kind, m_allMeasuresArray.at(series.tag)->hexColor(), selected);
    });
}

ZLVXCahrtDelegate::PointStyle ZLBarChartViewController::chartPaletteItemForPoint(ZLVXCahrt *, const ChartSeries &series, int index)
{
    PointStyle style;
    if (series.tag < 0 || series.tag >= m_allMeasuresArray.size())
        return style;
    const bool selected = index >= 0 && quint64(index) == m_selectedIndex;
    const double side = selected ? 16 : 12;
    // Looks 4 and 5 belong to the points, apart from the series looks of the same tag, because
    // their palettes come from a different helper.
    style.palette = cachedPalette(series.tag, 4 + (selected ? 1 : 0), [&] {
        return ChartHelper::paletteLinePointItemForHex(m_allMeasuresArray.at(series.tag)->hexColor(), selected);
    });
    // Only points that are not on a column are sized, 16 when selected and 12 otherwise; a column
    // keeps the style's default size.
    if (series.kind != ChartSeries::Kind::Column)
        style.size = QSizeF(side, side);
    return style;
}

QString ZLBarChartViewController::chartTextForAxisLabel(ZLVXCahrt *, Axis axis, double value, int index)
{
    if (axis == Axis::X) {
        // On the category axis the index picks the label and the value is not used. An index
        // outside the list gives empty text.
        const QStringList &categories = m_measuresValuesDictionary.uniqueValuesArray;
        return index >= 0 && index < categories.size() ? shortString(categories.at(index)) : QStringLiteral("");
    }
    return ZLFormats::kButtifyNumber(value);
}

// ---- Axes, zoom and pan ----

void ZLBarChartViewController::configureAxes()
{
    // Styles both axes and the grid in place through references. It runs again after each redraw,
    // because the tick and zoom settings depend on the number of categories.
    ZLVXCahrt *c = chart();
    const SkinManager &skin = SkinManager::defaultManager();
    const QPen stroke(skin.colors().cellSeparatorColor(), 1);
    const QFont font = skin.fonts().chartText().value_or(QFont());
    const QColor text = skin.colors().generalTextColor();
    const QStringList &categories = m_measuresValuesDictionary.uniqueValuesArray;

    ChartAxisStyle &x = c->xAxis();
    // Zooming needs two categories to move between.
    x.zoomEnabled = categories.size() >= 2;
    x.lineShown = true;
    x.lineStroke = stroke;
    x.labelFont = font;
    x.labelColor = text;
    x.labelFitMode = 0;
    x.labelOffset = QPointF(0, 5);
    x.minorTicksShown = false;
    if (categories.size() >= 2) {
        x.minorTicksShown = true;
        x.majorTicksShown = true;
        x.majorTickStroke = QPen(skin.colors().cellSeparatorColor(), 0.5);
        x.majorTickLength = 10;
        x.majorTickOffset = 5;
    }
    // Replaces whatever zoom is in place, so a redraw brings the chart back to the zoom that fits
    // its list.
    resizeZoom(categories);

    ChartAxisStyle &y = c->yAxis();
    y.lineShown = true;
    y.lineStroke = stroke;
    y.majorTicksShown = true;
    y.majorTickStroke = QPen(skin.colors().cellSeparatorColor(), 0.5);
    y.majorTickLength = 5;
    y.majorTickOffset = 0;
    y.labelFont = font;
    y.labelColor = text;
    y.tickClippingAtMinimum = 1;
    y.tickClippingAtMaximum = 0;
    // Only the category axis can be zoomed; the value axis keeps the range set in
    // drawAllMeasures().
    y.zoomEnabled = false;

    ChartGridStyle &grid = c->grid();
    grid.horizontalLinesShown = true;
    grid.horizontalStroke = QPen(skin.colors().cellSeparatorColor(), 0.5);
    grid.verticalLinesShown = false;
    grid.zPosition = 0;
    c->reloadData();
}

// Picks a whole zoom factor that leaves at most seven categories in view on a regular width and at
// most four otherwise. On a regular width, 7 categories give 1, 8 give 2 and 15 give 3; otherwise
// 4 give 1, 5 give 2 and 9 give 3.
void ZLBarChartViewController::resizeZoom(const QStringList &categories)
{
    ZLVXCahrt *c = chart();
    // Held as a double, so the divisions below keep their fraction for the rounding up.
    const double n = categories.size();
    const kit::SizeClass sizeClass = traitCollection().horizontalSizeClass;
    // Remembered so that viewWillAppear() and traitCollectionDidChange() redo the zoom only when
    // the width class differs from the one it was chosen for.
    m_zoomSizeClass = sizeClass;
    const bool regular = sizeClass == kit::SizeClass::Regular;
    // At or below the threshold every category shows: a zoom left from a longer list would show
    // a fraction of one.
    if (regular)
        c->setZoom(n > 6 ? std::ceil(n / 7.0) : 1.0);
    else
        c->setZoom(n > 3 ? std::ceil(n / 4.0) : 1.0);
}

void ZLBarChartViewController::traitCollectionDidChange(const kit::TraitCollection &previous)
{
    TabContainerViewController::traitCollectionDidChange(previous);
    // A change that leaves the horizontal class alone keeps the current zoom. Before a chart
    // exists there is nothing to fit, and m_chart is tested so that none is created.
    if (m_chart && traitCollection().horizontalSizeClass != m_zoomSizeClass)
        resizeZoom(m_measuresValuesDictionary.uniqueValuesArray);
}

// A drag on a zoomed chart moves the chart, so the parent's pan is switched off for its duration.
// At zoom 1, or with fewer than two categories, the drag is left to the parent.
void ZLBarChartViewController::chartWillBeginPan(ZLVXCahrt *c)
{
    if (c->xAxis().zoomEnabled && c->zoom() > 1.0) {
        setParentPanEnabled(false);
        // Records that this page switched the pan off, which is what lets restoreParentPan()
        // switch it on again.
        m_parentPanTakenByChart = true;
    } else {
        setParentPanEnabled(true);
    }
}

void ZLBarChartViewController::chartDidEndPan(ZLVXCahrt *)
{
    restoreParentPan();
}

// Gives the parent's pan back if this page took it. It is called at the end of a pan, on reload,
// on disappearing and on destruction, often more than once for one pan; the flag makes the extra
// calls do nothing and keeps the page from enabling a pan it never switched off.
void ZLBarChartViewController::restoreParentPan()
{
    if (!m_parentPanTakenByChart)
        return;
    m_parentPanTakenByChart = false;
    setParentPanEnabled(true);
}
