#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "Model/Face/AnimatedLabel.h"

#include <QPointer>

class ZLGauge;
class ZLRadialGaugeView;

// The tile of a "Half" gauge: the column's name, a half ring with a band per colour range, the
// scale's ends as captions, a tick at the target and a needle at the value, and under it the
// value counting up on first display and on a tap. Every draw starts from a bare gauge, so a tile
// drawn twice carries its bands and tick once.
class DashboardRadialGaugeCollectionViewCell : public DashboardBaseCollectionViewCell, public GaugeAnimate
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("radialCell");
    static constexpr double CountDuration = 0.4;
    static inline const QString LabelColor = QStringLiteral("5F5F5F");
    static inline const QString TargetColor = QStringLiteral("b8b8b8");

    explicit DashboardRadialGaugeCollectionViewCell(QWidget *parent = nullptr);

    ZLRadialGaugeView *gaugeView() const { return m_gaugeView; }
    // The skin's placeholder colour behind the arc; scale captions shortened with K or M.
    void setGaugeView(ZLRadialGaugeView *view);
    AnimatedLabel *subTitleLabel() const { return m_subTitleLabel; }
    void setSubTitleLabel(AnimatedLabel *label);

    void draw() override;
    void animateGauge() override;
    void prepareForReuse() override;

protected:
    // One band per range, between its bounds on the widened scale, in the range set's order
    // sorted by bounds (so overlaps stack the same way on every draw).
    virtual void addRangesToGauge(const ZLGauge *gauge, const ZLGridColumn *gridColumn, const GaugeValues &values,
                                  const GaugeProperties &properties);
    void layoutTile() override;

private:
    QPointer<ZLRadialGaugeView> m_gaugeView;
    QPointer<AnimatedLabel> m_subTitleLabel;
};
