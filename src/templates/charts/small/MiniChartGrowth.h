#pragma once

#include <QPointer>
#include <QWidget>

// How far a mini chart has grown in: 1 for a chart that does not animate, else from 0 to 1 in
// 0.6 s (ease in, ease out) from the first time it is shown. The chart repaints at every step.
class MiniChartGrowth
{
public:
    MiniChartGrowth(QWidget *chart, bool animates);

    double value() const { return m_value; }
    // Called from the chart's showEvent: the first show starts the growth.
    void shown();

private:
    QPointer<QWidget> m_chart;
    double m_value = 1;
    bool m_pending = false;
};
