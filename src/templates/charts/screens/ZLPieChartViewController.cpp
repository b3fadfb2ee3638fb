/*
 * Runs a chart page that splits one measure over the categories of the x-axis column, shown as a
 * donut with a legend, a measure strip and a panel for the selected slice. Filtering reads the
 * rows, sums them by category and sorts the categories; drawing then hands points and colours to
 * the donut. The sorted keys, their colours and the selected index are shared by donut, legend and
 * panel, so one index means the same slice in all three. A selection made in the donut or the
 * legend is stored before the other is told, which stops the two from calling each other
 * endlessly.
 */
#include "templates/charts/screens/ZLPieChartViewController.h"

#include "templates/charts/screens/ChartEmbedding.h"
#include "templates/charts/screens/ChartRows.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"

#include "platform/kit/Contrast.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using platform::store::Ref;

namespace {

// By type, then name, both ascending: the order the selected-measure list keeps.
QList<Ref<ZLChartMeasure>> sortedByTypeThenName(QList<Ref<ZLChartMeasure>> measures)
{
    // The entries are dereferenced unchecked, so the list must hold no null. Measures equal in
    // type and name keep the order they came in.
    std::stable_sort(measures.begin(), measures.end(), [](const Ref<ZLChartMeasure> &a, const Ref<ZLChartMeasure> &b) {
        const int byType = QString::compare(a->measureType(), b->measureType());
        return byType != 0 ? byType < 0 : QString::compare(a->name(), b->name()) < 0;
    });
    return measures;
}

} // namespace

kit::Ref<ZLPieChartViewController> ZLPieChartViewController::initWithModelObject(const Ref<ZLChart> &modelObject)
{
    // A null model or a scene that can't be made gives a null reference, so callers have to check
    // the result.
    if (!modelObject)
        return {};
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLPieChartViewController> screen = board ? board->instantiate<ZLPieChartViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    screen->m_chartManagedObject = modelObject;
    const Measures all = modelObject->measuresArray();
    // The list starts with the first measure alone, since the page shows one measure at a time.
    // For a chart without measures the list stays empty and the selected measure is null, which
    // filtering handles by making no slices.
    if (!all.isEmpty())
        screen->setMeassuresArray({all.first()});
    screen->m_selectedSliceIdx = 0;
    screen->m_selectedMeasure = all.value(0);
    return screen;
}

void ZLPieChartViewController::setMeassuresArray(const Measures &measures)
{
    // An empty list is ignored and the former one kept, so a measure once chosen can't be lost
    // this way.
    if (measures.isEmpty())
        return;
    m_meassuresArray = sortedByTypeThenName(measures);
}

ZLPieChartViewController::Measures ZLPieChartViewController::modelsAllMesures() const
{
    return m_chartManagedObject ? m_chartManagedObject->measuresArray() : Measures();
}

void ZLPieChartViewController::setPanelLabels(kit::Label *name, kit::Label *value, kit::Label *percentage, kit::Label *navigation)
{
    m_selectedSliceNameLabel = name;
    m_selectedSliceValueLabel = value;
    m_selectedSlicePercentageLabel = percentage;
    m_navLabel = navigation;
}

ZLPieChartView *ZLPieChartViewController::chart()
{
    // Made on first use, so code that draws needn't care whether the page has been set up. The
    // page owns the chart until a container takes it.
    if (!m_chart) {
        m_ownedChart = std::make_unique<ZLPieChartView>();
        m_chart = m_ownedChart.get();
        kit::view::setAccessibilityIdentifier(m_chart, QStringLiteral("pie.chart"));
        embedInContainer(m_ownedChart, m_graphContainerView);
    }
    return m_chart;
}

// ---- Slices and donut ----

void ZLPieChartViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    const SkinManager &skin = SkinManager::defaultManager();
    view()->setAutoFillBackground(true);
    kit::view::setBackgroundColor(view(), skin.colors().containerBackgroundColor());
    configureChart();
    const QColor text = skin.colors().generalTextColor();
    if (kit::CollectionView *strip = m_measuresBarCollection) {
        strip->registerNib(PieMeasureCollectionViewCell::NibName, CellIdentifier);
        strip->setDataSource(this);
        strip->setCollectionDelegate(this);
        // Cell sizes come from this page only when the strip uses a flow layout; another layout is
        // left as it is.
        if (auto *flow = dynamic_cast<kit::FlowLayout *>(strip->collectionViewLayout())) {
            flow->setDelegate(this);
            flow->setMinimumInteritemSpacing(0);
            flow->setMinimumLineSpacing(0);
        }
        kit::view::setBackgroundColor(strip, Qt::white);
        strip->reloadData();
    }
    // The recognisers' callbacks hold the page weakly: they are attached to labels of the page,
    // and a strong reference would keep the page alive through its own labels.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    if (kit::Label *name = m_selectedSliceNameLabel) {
        name->setTextColor(text);
        name->setFont(skin.fonts().chartText().value_or(QFont()));
        name->setProperty("borderColor", text);
        kit::addGestureRecognizer(name, std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &) {
            if (auto page = std::static_pointer_cast<ZLPieChartViewController>(weak.lock()))
                page->didTouchSliceNameLabel();
        }));
    }
    if (kit::Label *nav = m_navLabel) {
        nav->setFont(zlSymbolNavFont());
        nav->setText(QString());
        nav->setTextColor(text);
        kit::view::setAccessibilityIdentifier(nav, NavigationAccessibilityIdentifier);
        // The glyph lies over the end of the name: a click on it is a click on the name.
        nav->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (kit::Label *value = m_selectedSliceValueLabel) {
        value->setFont(skin.fonts().chartSelectedValue().value_or(QFont()));
        kit::addGestureRecognizer(value, std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &) {
            if (auto page = std::static_pointer_cast<ZLPieChartViewController>(weak.lock()))
                page->didTouchSliceValueLabel();
        }));
    }
    if (kit::Label *percentage = m_selectedSlicePercentageLabel)
        percentage->setFont(skin.fonts().chartSelectedPrecentageValue().value_or(QFont()));
    if (LegendCollectionView *legend = m_legendCollView)
        legend->setLegendDelegate(static_cast<LegendCollectionViewDelegate *>(this));
}

void ZLPieChartViewController::configureChart()
{
    ZLPieChartView *c = chart();
    // The container may have been missing when the chart was made. Once it is the parent, Qt
    // deletes the chart with it, so the page's ownership is released to avoid a second delete. A
    // widget is hidden by a change of parent and has to be shown again.
    if (m_graphContainerView && c->parentWidget() != m_graphContainerView) {
        c->setParent(m_graphContainerView);
        m_ownedChart.release();
        c->show();
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Called for taps and for selections made in code alike, which is how a selection set by a
    // draw also reaches the panel.
    c->onPointSelected = [weak](int index) {
        if (auto page = std::static_pointer_cast<ZLPieChartViewController>(weak.lock()))
            page->chartDidSelectPoint(index);
    };
    if (!m_meassuresArray.isEmpty())
        m_selectedMeasure = m_meassuresArray.first();
    c->setAnimationsEnabled(true);
    c->setAnimationDuration(AnimationDuration);
    if (m_graphContainerView)
        c->setGeometry(m_graphContainerView->rect());
}

ZLSlicerValuesDict ZLPieChartViewController::getDISlicersDict() const
{
    return chartrows::slicerValues(m_chartManagedObject.get(), slicersDict());
}

bool ZLPieChartViewController::anyNegativeValue(const QString &columnID) const
{
    for (const Ref<ZLDIRow> &row : m_rowsArray) {
        const Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(columnID) : nullptr;
        if (!cell)
            continue;
        bool ok = false;
        // Cells missing or not readable as a number are passed over, so a text such as "n/a" does
        // not count as negative.
        const double value = cell->value().toDouble(&ok);
        if (ok && value < 0)
            return true;
    }
    return false;
}

// Rebuilds everything from the rows, in a fixed order: rows, sums, sorted keys, then the negative
// check, the check for no rows, and last the drawing. The negative check comes first because it
// clears the keys that the later steps rely on. The page calls this again after a change of
// measure.
void ZLPieChartViewController::filter()
{
    if (!m_chartManagedObject)
        return;
    // The view (and with it the chart view) exists before anything is drawn.
    QWidget *root = view();
    const Ref<ZLDataItem> item = m_chartManagedObject->dataItem();
    const Ref<ZLChartXAxis> xAxis = m_chartManagedObject->xAxis();
    m_rowsArray = chartrows::rows(*m_chartManagedObject, getDISlicersDict(), filterDict());
    const QString measureColumn = m_selectedMeasure ? m_selectedMeasure->dataItemColumnID() : QString();
    // Without a data item, an x-axis or a measure there is nothing to sum, and the empty result
    // leads to a donut without slices and a panel with the no-data text.
    m_slicesValuesDictionary = item && xAxis && m_selectedMeasure
                                   ? item->distictValuesForRows(m_rowsArray, xAxis->dataItemColumnID(), measureColumn)
                                   : QHash<QString, double>();
    QStringList keys = m_slicesValuesDictionary.keys();
    // Code-unit order: "10" before "9", "B" before "a".
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    m_slicesKeysArray = keys;
    double minimum = 0;
    bool first = true;
    for (double value : std::as_const(m_slicesValuesDictionary)) {
        // The first value replaces the starting 0. With no values the 0 remains, so an empty
        // result is not taken for a negative one.
        minimum = first ? value : std::min(minimum, value);
        first = false;
    }
    // The store's sum stops at a category's first negative row and may hide it; any negative
    // row of the measure puts the page in the negative state.
    if (minimum < 0 || (!measureColumn.isEmpty() && anyNegativeValue(measureColumn))) {
        nullifyAll();
        return;
    }
    // Cleared before the check for rows, so that a page coming out of the negative state has left
    // it even when no rows remain.
    m_negative = false;
    if (m_rowsArray.isEmpty()) {
        showNoDataLabelWithFrame(root->rect());
        updateSelectionView();
        return;
    }
    removeNoDataLabel();
    // The selection is a position, not a category. If the fifth slice was selected (index 4) and
    // three are left, it falls back to 0; an index still in range is kept, even if it now stands
    // for another category.
    if (m_selectedSliceIdx < 0 || m_selectedSliceIdx >= m_slicesKeysArray.size()) {
        m_selectedSliceIdx = 0;
        // Without slices there is no entry to select.
        if (m_legendCollView && !m_slicesKeysArray.isEmpty())
            m_legendCollView->selectIndex(0);
    }
    drawChartMeasure(m_selectedMeasure);
    updateSelectionView();
    if (m_legendCollView)
        m_legendCollView->reloadData();
}

// The angle where the selected slice comes to rest: the top for a view taller than wide, the left
// side (9 o'clock) otherwise. A square view, or one not loaded yet, counts as wide.
double ZLPieChartViewController::selectionAngle() const
{
    // The view is read only once loaded, so that asking for the angle doesn't load it. The cast is
    // needed because this method is const and the accessor is not.
    const QRect frame = isViewLoaded() ? const_cast<ZLPieChartViewController *>(this)->view()->geometry() : QRect();
    return frame.width() < frame.height() ? -std::numbers::pi / 2 : std::numbers::pi;
}

// Draws from the stored keys and sums; the measure passed in is not read. The colours are worked
// out first because the selection at the end refreshes the panel, which takes its text colour from
// them.
void ZLPieChartViewController::drawChartMeasure(const Ref<ZLChartMeasure> &)
{
    m_slicesColorsArray = GeneralHelpers::colorsForPieChart({}, int(m_slicesKeysArray.size()));
    QList<ZLPieChartView::DataPoint> points;
    points.reserve(m_slicesKeysArray.size());
    for (const QString &key : std::as_const(m_slicesKeysArray))
        points.append({key, m_slicesValuesDictionary.value(key)});
    ZLPieChartView *c = chart();
    // The order matters from here on: removing the series also clears the palette, and setting the
    // points drops the selection. So the palette follows the removal and the selection comes last.
    c->removeAllSeries();
    c->setSelectionAngle(selectionAngle());
    c->setExpandFactor(ExpandFactor);
    c->setInnerRadius(InnerRadius);
    c->setDataPoints(points);
    c->setPalette(m_slicesColorsArray);
    if (m_legendCollView)
        m_legendCollView->reloadData();
    // A draw's own selection stands at once; the user's turn the donut.
    c->setAnimationsEnabled(false);
    // This comes back through the chart's callback with the index already stored, so the panel is
    // refreshed and the legend is not told again.
    if (!m_slicesKeysArray.isEmpty())
        c->selectDataPoint(int(m_selectedSliceIdx));
    c->setAnimationsEnabled(true);
}

// Puts the page in the state for negative values, which a donut can't show as shares. Clearing the
// keys empties the legend and disables navigation from the name label. The rows are kept, so the
// end of a rotation doesn't mistake this state for one without data.
void ZLPieChartViewController::nullifyAll()
{
    m_negative = true;
    m_slicesKeysArray.clear();
    showNoDataLabelWithFrame(view()->rect());
    if (m_selectedSliceNameLabel)
        m_selectedSliceNameLabel->setText(NegativeValuesText);
    for (kit::Label *label : {m_selectedSliceValueLabel.data(), m_selectedSlicePercentageLabel.data(), m_navLabel.data()})
        if (label)
            label->setText(QString());
    chart()->removeAllSeries();
    // Reloaded after the keys are cleared, so the legend asks for its count and gets 0.
    if (m_legendCollView)
        m_legendCollView->reloadData();
}

void ZLPieChartViewController::loadAllMeasures()
{
    // The list is what decides: callers put the wanted measure there first, and the selected one
    // is taken from its head before the data is rebuilt.
    if (!m_meassuresArray.isEmpty())
        m_selectedMeasure = m_meassuresArray.first();
    filter();
}

// ---- Panel ----

QFont ZLPieChartViewController::zlSymbolNavFont()
{
    return SkinFonts::fontWithName(SkinManager::defaultManager().fonts().ZLSymbols().fontName(), 20.0).value_or(QFont());
}

// The share in percent with two decimals: 1 of 3 is "33.33%". A total of 0 makes the division
// infinite or not a number, and the text is then "0.00%".
QString ZLPieChartViewController::percentageText(double value, double total)
{
    const double share = double(float(value) / float(total)) * 100.0;
    if (!std::isfinite(share))
        return QStringLiteral("0.00%");
    return QString::asprintf("%.2f%%", share);
}

// Gives the slice's colour as a text colour that can be read on the background. A colour with
// enough contrast, or an invalid one, comes back unchanged. Otherwise hue and saturation stay and
// the lightness moves away from the background until the contrast is reached, so the text still
// resembles its slice.
QColor ZLPieChartViewController::readableTextColor(const QColor &slice, const QColor &background)
{
    constexpr double legible = 4.5;
    if (!slice.isValid() || !background.isValid() || kit::contrastRatio(slice, background) >= legible)
        return slice;
    // If contrast is measured as in WCAG, black and white both reach about 4.6 on a background of
    // luminance 0.18. Above it black does better and below it white, so the chosen direction can
    // always get to 4.5.
    const bool darken = kit::relativeLuminance(background) > 0.18;
    QColor hsl = slice.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    float lightness = hsl.lightnessF();
    // Steps of 1 % of lightness reach black or white at the latest, which always suffice.
    for (int step = 0; step < 100; ++step) {
        lightness = std::clamp(lightness + (darken ? -0.01f : 0.01f), 0.0f, 1.0f);
        // Taken through 8-bit RGB, so the colour tested is exactly the colour returned. This also
        // makes it opaque.
        const QColor candidate(QColor::fromHslF(hue, saturation, lightness).rgb());
        if (kit::contrastRatio(candidate, background) >= legible)
            return candidate;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

void ZLPieChartViewController::updateSelectionView()
{
    QString name, value, percentage, navigation;
    kit::Label *nameLabel = m_selectedSliceNameLabel;
    kit::Label *valueLabel = m_selectedSliceValueLabel;
    kit::Label *percentageLabel = m_selectedSlicePercentageLabel;
    // No slice to describe: the labels left over from an earlier slice are cleared too, or an old
    // value would stand beside the no-data text.
    if (m_slicesKeysArray.isEmpty() || m_rowsArray.isEmpty() || m_selectedSliceIdx < 0
        || m_selectedSliceIdx >= m_slicesKeysArray.size()) {
        name = NoDataText;
        if (nameLabel)
            nameLabel->setText(name);
        if (valueLabel)
            valueLabel->setText(QString());
        if (percentageLabel)
            percentageLabel->setText(QString());
        if (m_navLabel) {
            m_navLabel->setFont(zlSymbolNavFont());
            m_navLabel->setText(QString());
        }
        return;
    }
    const QString key = m_slicesKeysArray.at(m_selectedSliceIdx);
    const double amount = m_slicesValuesDictionary.value(key);
    name = QStringLiteral("   %1   ").arg(key);
    // The formatter is shared, so each setting this text depends on is set again here, whatever
    // another user left behind. 1234.5 gets its comma and point in any system language.
    ZLNumberFormatter &formatter = ZLFormats::defaultNumberFormatter();
    formatter.setLocale(QStringLiteral("en"));
    formatter.setNumberStyle(ZLNumberFormatter::Style::Decimal);
    formatter.setUsesGroupingSeparator(true);
    formatter.setGroupingSeparator(QStringLiteral(","));
    formatter.setDecimalSeparator(QStringLiteral("."));
    value = formatter.stringFromNumber(amount);
    double total = 0;
    // The sum runs over all categories. None is negative here, because the negative state has no
    // keys and returned above, so the parts add up to 100 percent apart from rounding.
    for (double each : std::as_const(m_slicesValuesDictionary))
        total += each;
    percentage = percentageText(amount, total);
    const QColor color = readableTextColor(m_slicesColorsArray.value(m_selectedSliceIdx),
                                           SkinManager::defaultManager().colors().containerBackgroundColor());
    if (m_chartManagedObject && m_chartManagedObject->navigation()) {
        // The extra spaces widen the name, so the navigation glyph lying over its end doesn't
        // cover letters.
        name = QStringLiteral("%1      ").arg(name);
        navigation = QStringLiteral(" %1 ").arg(SkinManager::defaultManager().fonts().ZLSymbols().goToSquare());
    }
    if (nameLabel)
        nameLabel->setText(name);
    if (valueLabel) {
        valueLabel->setText(value);
        valueLabel->setTextColor(color);
    }
    if (percentageLabel) {
        percentageLabel->setText(percentage);
        percentageLabel->setTextColor(color);
    }
    if (m_navLabel) {
        m_navLabel->setFont(zlSymbolNavFont());
        m_navLabel->setText(navigation);
    }
}

// Takes the donut's report of a selection. The same index comes from a redraw, from the legend or
// from a repeated tap, and needs just the panel refreshed. A new one is stored before the legend
// is told, so a report back from the legend finds nothing changed and ends there.
void ZLPieChartViewController::chartDidSelectPoint(qint64 index)
{
    if (index == m_selectedSliceIdx) {
        updateSelectionView();
    } else if (index >= 0 && index < m_slicesKeysArray.size()) {
        m_selectedSliceIdx = index;
        if (m_legendCollView)
            m_legendCollView->selectIndex(int(index));
        updateSelectionView();
    }
}

void ZLPieChartViewController::didTouchSliceNameLabel()
{
    const Ref<ZLNavigation> navigation = m_chartManagedObject ? m_chartManagedObject->navigation() : nullptr;
    // Without a slice or a navigation target the tap does nothing. The index is checked as well,
    // since it can outlast the keys it was chosen from.
    if (m_slicesKeysArray.isEmpty() || !navigation || m_selectedSliceIdx < 0 || m_selectedSliceIdx >= m_slicesKeysArray.size())
        return;
    // The bare category is passed on, not the label's text, which is padded with spaces.
    const QString value = m_slicesKeysArray.at(m_selectedSliceIdx);
    QVariantMap prefilled;
    for (const Ref<ZLReportParameterMapping> &mapping : navigation->ParametersMappingsArray()) {
        if (!mapping || mapping->parameterID().isEmpty())
            continue;
        // Every mapped parameter gets the same category. If two mappings name one parameter, the
        // later one replaces the earlier.
        prefilled.insert(mapping->parameterID(), QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("isID"), mapping->isByID()}});
    }
    const QVariantMap slicers = setSlicerDictFromNavigationMappings(navigation->navigationMappingsArray(), value);
    QVariantMap request;
    // An identifier goes into the request only if it isn't null, so the receiver can tell an
    // absent target from one that is present but empty.
    if (!navigation->openReportID().isNull())
        request.insert(QStringLiteral("openReportID"), navigation->openReportID());
    if (!navigation->openTemplateID().isNull())
        request.insert(QStringLiteral("openTemplateID"), navigation->openTemplateID());
    request.insert(QStringLiteral("slicersDict"), slicers);
    request.insert(QStringLiteral("prefilledParameters"), prefilled);
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::DidSelectNavigationItem))
        delegate->didSelectNavigationItem(request);
}

void ZLPieChartViewController::didTouchSliceValueLabel()
{
    kit::Label *label = m_selectedSliceValueLabel;
    // A short value fits its label, so the popup is kept for texts of at least the set length.
    if (!label || label->text().size() < LongValueLength)
        return;
    const QRect bounds = label->rect();
    // A strip one pixel wide down the middle of the label: for a width of 200 it stands at x 100.
    // The popup is given this instead of the whole label.
    presentLongValue(label->text(), label, QRect(bounds.width() / 2, bounds.y(), 1, bounds.height()));
}

void ZLPieChartViewController::presentLongValue(const QString &text, QWidget *view, const QRect &rect)
{
    presentLongText(text, view, rect);
}

bool ZLPieChartViewController::isPad() const
{
    return kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad;
}

// Works out the distances of the wide layout on a pad and stores them; it moves no view itself. A
// view at least as tall as wide gets the default values back, which undoes what an earlier wide
// layout stored.
void ZLPieChartViewController::adjustConstarints()
{
    if (!isPad() || !isViewLoaded())
        return;
    const QRect frame = view()->geometry();
    const double W = frame.width();
    const double H = frame.height();
    if (H >= W) {
        m_constraints = Constraints{};
        return;
    }
    const double hV = m_selectedSliceValueLabel ? m_selectedSliceValueLabel->height() : 0;
    const double yN = m_selectedSliceNameLabel ? m_selectedSliceNameLabel->y() : 0;
    const double hN = m_selectedSliceNameLabel ? m_selectedSliceNameLabel->height() : 0;
    // A window narrower than the fixed left pane would turn these negative: none go below 0.
    const double between = (H - hV) / 2 - (yN + hN);
    m_constraints.valueTopNameBottom = std::max(0.0, between);
    m_constraints.chartTopValueBottom = std::max(0.0, 15 - 1.8 * hV - between);
    // Held to the view's width: 1024 keeps the 524, while a window 400 wide gets 400. The centre
    // offset below is then 256 and 0.
    m_constraints.chartLeft = std::clamp(524.0, 0.0, std::max(0.0, W));
    m_constraints.nameRight = std::clamp(524.0, 0.0, std::max(0.0, W));
    m_constraints.valueCenter = std::max(0.0, (W - 512) / 2);
}

void ZLPieChartViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    // The chart is resized by hand, and only while it sits in the container, as the size would
    // mean nothing under another parent.
    if (m_chart && m_graphContainerView && m_chart->parentWidget() == m_graphContainerView)
        m_chart->setGeometry(m_graphContainerView->rect());
    // The strip's cell widths are derived from the page's width, so the sizes computed before are
    // stale after a layout.
    if (m_measuresBarCollection)
        m_measuresBarCollection->collectionViewLayout()->invalidateLayout();
    adjustConstarints();
}

void ZLPieChartViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Both callbacks run later, when the page may be gone, so they look it up again. The strip is
    // reloaded during the change of size; the no-data label and the donut wait for the end, when
    // the view has its final shape.
    coordinator.animateAlongsideTransition(
        [weak](kit::TransitionContext &) {
            if (auto page = std::static_pointer_cast<ZLPieChartViewController>(weak.lock()); page && page->m_measuresBarCollection)
                page->m_measuresBarCollection->reloadData();
        },
        [weak](kit::TransitionContext &) {
            auto page = std::static_pointer_cast<ZLPieChartViewController>(weak.lock());
            if (!page)
                return;
            if (page->m_rowsArray.isEmpty()) {
                page->showNoDataLabelWithFrame(page->view()->rect());
                return;
            }
            // In the negative state the label has to stay, although there are rows.
            if (!page->m_negative)
                page->removeNoDataLabel();
            // The angle for the new shape, then the selection once: it turns the slice there
            // and refreshes the panel.
            if (page->m_chart && page->m_chart->hasSeries()) {
                page->m_chart->setSelectionAngle(page->selectionAngle());
                // The angle was set without animation just before, so the slice already stands
                // right and this call turns nothing. It is made for its report, which refreshes
                // the panel.
                page->m_chart->selectDataPoint(int(page->m_selectedSliceIdx));
            }
        });
}

// ---- Measure strip ----

qsizetype ZLPieChartViewController::indexOfSelectedMeasure(const Measures &all) const
{
    // Compares the objects themselves, not their names, so two measures with equal names are told
    // apart. With no match the result is −1.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all.at(i).get() == m_selectedMeasure.get())
            return i;
    return -1;
}

int ZLPieChartViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(modelsAllMesures().size());
}

kit::CollectionViewCell *ZLPieChartViewController::cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = collection->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<PieMeasureCollectionViewCell *>(dequeued);
    const Measures all = modelsAllMesures();
    if (!cell || indexPath.row < 0 || indexPath.row >= all.size())
        return dequeued;
    // A reused cell still shows the state of the measure it had before, so the unselected look is
    // set explicitly as well.
    if (indexPath.row == indexOfSelectedMeasure(all))
        cell->showSelectionAnimated(false);
    else
        cell->hideSelectionAnimated(false);
    // Separators stand between measures, so the last cell has none.
    if (QWidget *separator = cell->separatorBar())
        separator->setVisible(indexPath.row != all.size() - 1);
    if (kit::Label *label = cell->measureNameLabel())
        label->setText(all.at(indexPath.row)->name());
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("pie.measure.%1").arg(indexPath.row));
    return cell;
}

QSize ZLPieChartViewController::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *, const kit::IndexPath &)
{
    const int count = int(modelsAllMesures().size());
    const int viewWidth = isViewLoaded() ? view()->width() : 0;
    // Up to three measures share the width and further ones keep a third each: at 390 wide, two
    // get 195 and five get 130. No measures means the whole width, which also avoids dividing by
    // 0.
    const int width = count == 0 ? viewWidth : viewWidth / std::min(count, 3);
    return QSize(std::max(1, width), std::max(1, collection ? collection->height() : 1));
}

void ZLPieChartViewController::didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    const Measures all = modelsAllMesures();
    // Looked up before the reload below changes the selected measure; afterwards the old cell
    // could no longer be found.
    const qsizetype previous = indexOfSelectedMeasure(all);
    const int i = indexPath.row;
    if (i == previous || i < 0 || i >= all.size())
        return;
    // A list of one, because the reload takes the first entry as the selected measure.
    setMeassuresArray({all.at(i)});
    // The cell may not be there, for instance when nothing was selected before. The cast gives
    // null for a missing cell or one of another type, and the animation is skipped.
    if (previous >= 0)
        if (auto *cell = dynamic_cast<PieMeasureCollectionViewCell *>(collection->cellForItemAtIndexPath({0, int(previous)})))
            cell->hideSelectionAnimated(true);
    loadAllMeasures();
    if (auto *cell = dynamic_cast<PieMeasureCollectionViewCell *>(collection->cellForItemAtIndexPath({0, i})))
        cell->showSelectionAnimated(true);
}

// ---- Legend ----

int ZLPieChartViewController::legendCollectionViewNumberOfItems()
{
    return int(m_slicesKeysArray.size());
}

QString ZLPieChartViewController::legendCollectionViewTitleForIndex(int index)
{
    // An index outside the keys gives an empty title, and in the colour method below an invalid
    // colour, so a legend asking with an old index does no harm.
    return m_slicesKeysArray.value(index);
}

QColor ZLPieChartViewController::legendCollectionViewColorForIndex(int index)
{
    return m_slicesColorsArray.value(index);
}

// A vertical legend has full-width rows 50 high. A horizontal one divides the page's width by the
// number of slices, at most 5 in a regular width and 3 otherwise: at 390 wide in a compact width,
// two slices get 195 each and eight get 130.
QSize ZLPieChartViewController::legendCollectionViewSizeForItem(bool isVertical)
{
    const int legendWidth = m_legendCollView ? m_legendCollView->width() : 0;
    const int legendHeight = m_legendCollView ? m_legendCollView->height() : 0;
    if (isVertical)
        return QSize(std::max(1, legendWidth), 50);
    const int n = traitCollection().horizontalSizeClass == kit::SizeClass::Regular ? 5 : 3;
    // At least 1, so a legend without slices doesn't divide by 0.
    const int slices = std::max<int>(1, std::min<int>(int(m_slicesKeysArray.size()), n));
    const int viewWidth = isViewLoaded() ? view()->width() : 0;
    return QSize(std::max(1, viewWidth / slices), std::max(1, legendHeight));
}

void ZLPieChartViewController::legendCollectionViewDidSelectIndex(LegendCollectionView *, int index)
{
    if (index == m_selectedSliceIdx || index < 0 || index >= m_slicesKeysArray.size())
        return;
    // Stored before the donut is told. The donut reports the selection back, finds the index
    // unchanged and so refreshes the panel without calling the legend again.
    m_selectedSliceIdx = index;
    if (m_chart)
        m_chart->selectDataPoint(index);
}
