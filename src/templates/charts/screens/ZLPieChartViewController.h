#pragma once

#include "templates/charts/screens/LegendCollectionView.h"
#include "templates/charts/screens/ZLPieChartView.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/CollectionView.h"
#include "platform/store/Ref.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class ZLChart;
class ZLChartMeasure;
class ZLDIRow;

namespace kit {
class Label;
}

// The page of a "PieChart" tab: one measure of the chart at a time as a donut over the distinct
// values of its x-axis column among the tab's rows (after slicers, tab filter and sort), with a
// strip of all the measures (a tap picks one), a legend with one entry per slice and a panel with
// the selected slice's name, value and percentage; a tap on the name navigates to another
// report, one on a long value shows it in full. Computed from the store on the main thread, also
// before the view loads.
class ZLPieChartViewController : public TabContainerViewController,
                                 public kit::CollectionViewDataSource,
                                 public kit::CollectionViewDelegate,
                                 public kit::FlowLayoutDelegate,
                                 public LegendCollectionViewDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("PieChartViewController");
    static inline const QString CellIdentifier = QStringLiteral("Cell");
    static inline const QString NoDataText = QStringLiteral("   No Data   ");
    static inline const QString NegativeValuesText = QStringLiteral("   Negative values not supported   ");
    static inline const QString NavigationAccessibilityIdentifier = QStringLiteral("Icon_PieChart_Navigation");
    // A value text from this many UTF-16 units on opens in full on a tap.
    static constexpr int LongValueLength = 20;
    static constexpr double InnerRadius = 0.65;
    static constexpr double ExpandFactor = 1.1;
    // Seconds a selected slice takes to turn into place.
    static constexpr double AnimationDuration = 0.3;

    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    using Measures = QList<platform::store::Ref<ZLChartMeasure>>;

    // The constants of the panel's layout that `adjustConstarints` sets on a tablet.
    struct Constraints
    {
        double chartTopValueBottom = 0;
        double valueRight = 31;
        double chartLeft = 0;
        double valueCenter = 0;
        double valueTopNameBottom = 28;
        double nameRight = 12;
    };

    static kit::Ref<ZLPieChartViewController> initWithModelObject(const platform::store::Ref<ZLChart> &modelObject);

    // --- State ---
    const platform::store::Ref<ZLChart> &chartManagedObject() const { return m_chartManagedObject; }
    const Rows &rowsArray() const { return m_rowsArray; }
    const QHash<QString, double> &slicesValuesDictionary() const { return m_slicesValuesDictionary; }
    const QStringList &slicesKeysArray() const { return m_slicesKeysArray; }
    const QList<QColor> &slicesColorsArray() const { return m_slicesColorsArray; }
    qint64 selectedSliceIdx() const { return m_selectedSliceIdx; }
    const platform::store::Ref<ZLChartMeasure> &selectedMeasure() const { return m_selectedMeasure; }
    const Measures &meassuresArray() const { return m_meassuresArray; }
    // Ignores an empty list; stores the measures by type, then name.
    void setMeassuresArray(const Measures &measures);
    // Every measure of the chart by ordinal, read anew each time.
    Measures modelsAllMesures() const;
    // Whether the page shows the negative-values state.
    bool showsNegativeValues() const { return m_negative; }
    const Constraints &constraints() const { return m_constraints; }

    // The donut, made on first read.
    ZLPieChartView *chart();

    // --- Outlets (the scene sets them) ---
    void setMeasuresBarCollection(kit::CollectionView *view) { m_measuresBarCollection = view; }
    kit::CollectionView *measuresBarCollection() const { return m_measuresBarCollection; }
    void setGraphContainerView(QWidget *view) { m_graphContainerView = view; }
    QWidget *graphContainerView() const { return m_graphContainerView; }
    void setLegendCollView(LegendCollectionView *view) { m_legendCollView = view; }
    LegendCollectionView *legendCollView() const { return m_legendCollView; }
    void setPanelLabels(kit::Label *name, kit::Label *value, kit::Label *percentage, kit::Label *navigation);
    kit::Label *selectedSliceNameLabel() const { return m_selectedSliceNameLabel; }
    kit::Label *selectedSliceValueLabel() const { return m_selectedSliceValueLabel; }
    kit::Label *selectedSlicePercentageLabel() const { return m_selectedSlicePercentageLabel; }
    kit::Label *navLabel() const { return m_navLabel; }

    // --- Slices and donut ---
    void viewDidLoad() override;
    void configureChart();
    void filter() override;
    ZLSlicerValuesDict getDISlicersDict() const;
    void drawChartMeasure(const platform::store::Ref<ZLChartMeasure> &measure);
    void nullifyAll();
    void loadAllMeasures();
    // −π/2 (the selected slice at the top) in a view narrower than tall, else π (on the left).
    double selectionAngle() const;

    // --- Panel, strip, legend and navigation ---
    void updateSelectionView();
    // The chart view reports a selected slice.
    void chartDidSelectPoint(qint64 index);
    void didTouchSliceNameLabel();
    void didTouchSliceValueLabel();
    void adjustConstarints();
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    static QFont zlSymbolNavFont();
    // "%.2f%%" of value / total in single precision; "0.00%" without a usable total.
    static QString percentageText(double value, double total);
    // The slice colour as the value's text colour: darkened (or lightened on a dark page) in its
    // own hue until it reads at 4.5:1 against the page, so a pale slice still gives a legible value.
    static QColor readableTextColor(const QColor &slice, const QColor &background);

    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;

    QColor legendCollectionViewColorForIndex(int index) override;
    QString legendCollectionViewTitleForIndex(int index) override;
    int legendCollectionViewNumberOfItems() override;
    QSize legendCollectionViewSizeForItem(bool isVertical) override;
    void legendCollectionViewDidSelectIndex(LegendCollectionView *legend, int index) override;

protected:
    // Shows a long value in full; the base's popover by default.
    virtual void presentLongValue(const QString &text, QWidget *view, const QRect &rect);
    // Whether the device is a tablet (the constraints follow the panel only there).
    virtual bool isPad() const;

private:
    qsizetype indexOfSelectedMeasure(const Measures &all) const;
    bool anyNegativeValue(const QString &columnID) const;

    platform::store::Ref<ZLChart> m_chartManagedObject;
    Rows m_rowsArray;
    QHash<QString, double> m_slicesValuesDictionary;
    QStringList m_slicesKeysArray;
    QList<QColor> m_slicesColorsArray;
    qint64 m_selectedSliceIdx = 0;
    platform::store::Ref<ZLChartMeasure> m_selectedMeasure;
    Measures m_meassuresArray;
    bool m_negative = false;
    Constraints m_constraints;
    std::unique_ptr<ZLPieChartView> m_ownedChart;
    QPointer<ZLPieChartView> m_chart;
    QPointer<kit::CollectionView> m_measuresBarCollection;
    QPointer<QWidget> m_graphContainerView;
    QPointer<LegendCollectionView> m_legendCollView;
    QPointer<kit::Label> m_selectedSliceNameLabel;
    QPointer<kit::Label> m_selectedSliceValueLabel;
    QPointer<kit::Label> m_selectedSlicePercentageLabel;
    QPointer<kit::Label> m_navLabel;
};
