#pragma once

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/ZLVXCahrt.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/ZLNumberFormatter.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Traits.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class ZLChart;
class ZLChartMeasure;
class ZLDIRow;

// The reuse identifier of the measure strip's cells.
inline const QString kChartCollectionCellIdentifier = QStringLiteral("Cell");

// The page of a "Chart" tab: the chart's measures over the categories of its x-axis column, one
// column or line series per shown measure with the sum of the measure over each category's rows,
// on one value axis. Above it a header names the selected category (a tap navigates, or shows a
// cut-off name in full) and a strip shows each measure's value there (a tap hides or shows the
// measure). The data is computed from the store on the main thread, also before the view loads.
class ZLBarChartViewController : public TabContainerViewController,
                                 public kit::CollectionViewDataSource,
                                 public kit::CollectionViewDelegate,
                                 public kit::FlowLayoutDelegate,
                                 public ZLVXCahrtDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("BarChartViewController");
    static inline const QString UniqueValuesKey = QStringLiteral("uniqueValuesArray");
    static inline const QString NoDataTitle = QStringLiteral("No Data");

    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    using Measures = QList<platform::store::Ref<ZLChartMeasure>>;

    // The categories ("uniqueValuesArray") and, per measure identifier, each category's sum.
    struct MeasuresValues
    {
        QStringList uniqueValuesArray;
        QHash<QString, QHash<QString, double>> values;
        // The keys a dictionary of them would have: the category list and one per measure.
        int keyCount() const { return 1 + int(values.size()); }
    };

    static kit::Ref<ZLBarChartViewController> initWithModelObject(const platform::store::Ref<ZLChart> &modelObject);
    ZLBarChartViewController();
    ~ZLBarChartViewController() override;

    // --- State ---
    const platform::store::Ref<ZLChart> &chartManagedObject() const { return m_chartManagedObject; }
    const Measures &allMeasuresArray() const { return m_allMeasuresArray; }
    const Measures &allMeasuresArrayByOrdinal() const { return m_allMeasuresArrayByOrdinal; }
    const Rows &rowsArray() const { return m_rowsArray; }
    const MeasuresValues &measuresValuesDictionary() const { return m_measuresValuesDictionary; }
    quint64 selectedIndex() const { return m_selectedIndex; }
    QSet<QString> &selectedMeasuresIds() { return m_selectedMeasuresIds; }
    bool measureChange() const { return m_measureChange; }
    // The chart view, made on first read.
    ZLVXCahrt *chart();
    bool hasChart() const { return bool(m_chart); }
    ChartHeaderView *measuresBarCollectionHeader() const { return m_measuresBarCollectionHeader; }

    // --- Outlets (the scene sets them) ---
    void setHeaderContainerView(QWidget *view) { m_headerContainerView = view; }
    QWidget *headerContainerView() const { return m_headerContainerView; }
    void setMeasuresBarCollection(kit::CollectionView *view) { m_measuresBarCollection = view; }
    kit::CollectionView *measuresBarCollection() const { return m_measuresBarCollection; }
    void setGraphContainerView(QWidget *view) { m_graphContainerView = view; }
    QWidget *graphContainerView() const { return m_graphContainerView; }

    // --- Data and series ---
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void traitCollectionDidChange(const kit::TraitCollection &previous) override;
    void configureChart();
    void filter() override;
    void initData();
    ZLSlicerValuesDict getDISlicersDict() const;
    MeasuresValues getXAxisArrayWithUniqueValuesSortedBy(const QString &columnID) const;
    void drawAllMeasures();
    // The extremes of the shown measures' values, never above or below 0.
    double getMeasureMaxValue() const;
    double getMeasureMinValue() const;
    // The value axis: the chart's own bounds where set, else 1.1 times the data's; the lower one
    // first, whichever way round the chart's bounds come.
    double getYminimum() const;
    double getYmaximum() const;
    // A quarter of the unscaled range; a quarter of the axis when that gives no ticks or too many.
    double getInterval() const;
    // The label of a category: its first three words, one a line, "..." after the third of more.
    static QString shortString(const QString &text);
    // The leading decimal number of a cell text ("12 kg" is 12, "1,234.5" is 1, "n/a" 0).
    static double leadingNumber(const QString &text);
    void loadAllMeasures();
    ChartPaletteItem paletteItemForClass(ChartSeries::Kind kind, const QString &hex, bool isSelected) const;

    // --- Axes, zoom and pan ---
    void configureAxes();
    void resizeZoom(const QStringList &categories);

    // --- Header, strip, selection and navigation ---
    void drawCollectionHeader();
    void didTouchOnChartHeaderButton(QPushButton *button);
    // The strip's value text of a measure at the selected category.
    QString valueTextForMeasure(const ZLChartMeasure &measure) const;

    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;

    // --- The chart view's delegate ---
    ChartPaletteItem chartPaletteItemForSeries(ZLVXCahrt *chart, const ChartSeries &series, int index) override;
    PointStyle chartPaletteItemForPoint(ZLVXCahrt *chart, const ChartSeries &series, int index) override;
    QString chartTextForAxisLabel(ZLVXCahrt *chart, Axis axis, double value, int index) override;
    void chartDidSelectPoint(ZLVXCahrt *chart, const ChartSeries &series, int index) override;
    void chartWillBeginPan(ZLVXCahrt *chart) override;
    void chartDidEndPan(ZLVXCahrt *chart) override;

protected:
    // Shows the full title of the header in the long-text popup, from `button`.
    virtual void presentLongTextFromHeader(const QString &text, QPushButton *button);

private:
    // The category at the selected index, or a null text.
    QString selectedCategory() const;
    // Page swiping back on after a pan of the chart, however it ended.
    void restoreParentPan();

    platform::store::Ref<ZLChart> m_chartManagedObject;
    Measures m_allMeasuresArray;
    Measures m_allMeasuresArrayByOrdinal;
    bool m_measuresInitialised = false;
    Rows m_rowsArray;
    MeasuresValues m_measuresValuesDictionary;
    quint64 m_selectedIndex = 0;
    QSet<QString> m_selectedMeasuresIds;
    bool m_measureChange = false;
    std::unique_ptr<ZLVXCahrt> m_ownedChart;
    QPointer<ZLVXCahrt> m_chart;
    QPointer<ChartHeaderView> m_measuresBarCollectionHeader;
    std::unique_ptr<ChartHeaderView> m_ownedHeader;
    QPointer<QWidget> m_headerContainerView;
    QPointer<kit::CollectionView> m_measuresBarCollection;
    QPointer<QWidget> m_graphContainerView;
    // The strip's own formatter: "#,##0.##" in English, whatever the shared one was left with.
    ZLNumberFormatter m_valueFormatter;
    bool m_parentPanTakenByChart = false;
    // The palettes of the drawn series by tag and look, made once per rebuild: a frame of a
    // zoomed-out chart asks for thousands.
    QHash<int, ChartPaletteItem> m_paletteCache;
    ChartPaletteItem cachedPalette(int tag, int look, const std::function<ChartPaletteItem()> &make);
    // The width class the zoom was last chosen for.
    std::optional<kit::SizeClass> m_zoomSizeClass;
};
