#pragma once

#include "templates/charts/small/MiniChartGrowth.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// The small grouped column chart of cards and dashboard tiles: one series per measure, one colour
// text per series, over a value axis from 0 to a maximum with "K"/"M" labels and grid lines.
// Built completely by its constructor, drawn with QPainter on the main thread; takes no touches.
class ZLVXColumnChart : public QWidget
{
public:
    using Series = QList<QList<double>>;

    // `padRegular`: the place shows in a tablet's regular width (four value steps, else two).
    ZLVXColumnChart(const QSize &size, const QStringList &xAxisLabelsArray, const Series &measuresDataArray,
                    const QStringList &measureColorsArray, double yMax, bool animates, bool padRegular,
                    QWidget *parent = nullptr);

    const Series &dataArray() const { return m_dataArray; }
    const QStringList &labelsArray() const { return m_labelsArray; }
    const QStringList &measuresColors() const { return m_measuresColors; }
    double axisMaximum() const { return m_axisMaximum; }
    double majorTickInterval() const { return m_tickInterval; }
    // Where the value axis stands: the widest value or tick text plus 10 points.
    double lineLocation() const { return m_lineLocation; }

    // The top of the value axis: the maximum when it is a positive number, else the largest value,
    // else 1 (an axis of length 0 or less has no steps).
    static double axisMaximumFor(double yMax, const Series &series);
    // A value as an axis or column text: cut to a 32-bit whole number (saturating) and shortened.
    static QString valueText(double value);
    // A tick's text on the value axis: as a value's, but a tick between whole numbers keeps one
    // fraction digit (7.5, not 7).
    static QString tickText(double value);
    // The value axis's steps from 0 to the maximum, at most a few.
    int stepCount() const;
    // The widest of the series' value texts in `font`.
    static double widestValueText(const QFont &font, const Series &series);
    // The category label at a tick index; the empty text past the labels.
    QString categoryLabel(int index) const;
    // How many category labels the last paint drew: those whose category is a pixel wide or
    // more, shortened to its width (none that nothing of is left).
    qsizetype drawnLabelCount() const { return m_drawnLabels; }
    // How many value-axis labels the last paint drew: those that do not run into another.
    qsizetype drawnTickLabelCount() const { return m_drawnTickLabels; }
    // The share of their height the columns stand at: they grow in from the first show when the
    // chart animates.
    double growth() const { return m_growth.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRectF plotRect() const;

    Series m_dataArray;
    QStringList m_labelsArray;
    QStringList m_measuresColors;
    double m_axisMaximum = 1;
    double m_tickInterval = 0.5;
    double m_lineLocation = 10;
    qsizetype m_drawnLabels = 0;
    qsizetype m_drawnTickLabels = 0;
    MiniChartGrowth m_growth;
};
