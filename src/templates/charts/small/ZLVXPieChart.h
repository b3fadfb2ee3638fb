#pragma once

#include "templates/charts/small/MiniChartGrowth.h"

#include "platform/kit/Carousel.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// One row of the mini pie's legend: a colour swatch and the label.
class SmallLegendItemView : public QWidget
{
public:
    explicit SmallLegendItemView(QWidget *parent = nullptr);
    QWidget *colorView() const { return m_colorView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    void setColor(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_colorView;
    QLabel *m_titleLabel;
};

// The small ring chart of cards and dashboard tiles: one slice per value from the skin's pie
// palette, the first beginning at 12 o'clock, beside a vertical, wrapping legend of every label.
// Built completely by its constructor, drawn with QPainter on the main thread; the ring takes no
// touches, the legend scrolls. Values below 0 or no number count as 0; without a positive total
// the ring is an empty track.
class ZLVXPieChart : public QWidget, public kit::CarouselDataSource, public kit::CarouselDelegate
{
public:
    static constexpr double InnerRadius = 0.9;

    // The donut flag and the start colour change nothing: the ring is always the same.
    static ZLVXPieChart *initWithSize(const QSize &size, const QStringList &labelsArray, const QList<double> &dataArray,
                                      const QString &startColorHex, bool isDounat, bool animates);

    const QList<double> &dataArray() const { return m_dataArray; }
    const QStringList &labelsArray() const { return m_labelsArray; }
    const QString &startColor() const { return m_startColor; }
    const QList<QColor> &colors() const { return m_colors; }
    kit::Carousel *legendView() const { return m_legendView; }
    QWidget *chart() const { return m_chart; }
    // The share of each slice as drawn.
    static QList<double> drawnValues(const QList<double> &values);
    // The share of the full turn the ring shows: it sweeps in from the first show when the chart
    // animates.
    double growth() const { return m_growth.value(); }

    int numberOfItemsInCarousel(kit::Carousel *carousel) override;
    QWidget *viewForItemAtIndex(kit::Carousel *carousel, int index, QWidget *reusingView) override;
    std::optional<double> carouselItemWidth(kit::Carousel *carousel) override;
    double valueForOption(kit::Carousel *carousel, kit::CarouselOption option, double value) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    explicit ZLVXPieChart(bool animates);
    void layoutParts();

    QList<double> m_dataArray;
    QStringList m_labelsArray;
    QString m_startColor;
    QList<QColor> m_colors;
    QPointer<kit::Carousel> m_legendView;
    QWidget *m_chart = nullptr;
    MiniChartGrowth m_growth;
};
