#include "templates/charts/small/MiniChartGrowth.h"

#include "platform/kit/AnimationClock.h"

#include <memory>

MiniChartGrowth::MiniChartGrowth(QWidget *chart, bool animates)
    : m_chart(chart)
    , m_value(animates ? 0 : 1)
    , m_pending(animates)
{
}

void MiniChartGrowth::shown()
{
    if (!m_pending)
        return;
    m_pending = false;
    // The chart owns this object: a chart gone before the end is seen through the pointer.
    const QPointer<QWidget> chart = m_chart;
    auto apply = [this, chart](double progress) {
        if (!chart)
            return;
        m_value = progress;
        chart->update();
    };
    auto animation = std::make_shared<kit::Animation>(0.6, 0.0, kit::TimingCurve::easeInOut(), apply,
                                                      [apply](bool) { apply(1.0); });
    kit::AnimationClock::shared().add(animation);
}
