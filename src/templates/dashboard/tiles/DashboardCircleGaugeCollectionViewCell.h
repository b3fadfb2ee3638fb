#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "Model/Face/AnimatedLabel.h"

#include <QPointer>

class ZLCircleGaugeView;

// The tile of a "Full" gauge: the column's name, a ring from the top filled clockwise to where
// the actual value stands on the gauge's scale, in the colour of the range that holds the value,
// and the value as a caption that counts up on first display and on a tap.
class DashboardCircleGaugeCollectionViewCell : public DashboardBaseCollectionViewCell, public GaugeAnimate
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("circleCell");
    static constexpr double CountDuration = 0.4;
    static constexpr double CaptionMinimumScaleFactor = 0.3;

    explicit DashboardCircleGaugeCollectionViewCell(QWidget *parent = nullptr);

    AnimatedLabel *subTitleLabel() const { return m_subTitleLabel; }
    // Takes the skin's value font and text colour, shrinking to fit.
    void setSubTitleLabel(AnimatedLabel *label);
    ZLCircleGaugeView *gaugeView() const { return m_gaugeView; }
    // A whole ring from the top on the skin's placeholder colour.
    void setGaugeView(ZLCircleGaugeView *view);

    void draw() override;
    void animateGauge() override;
    void prepareForReuse() override;

protected:
    void layoutTile() override;

private:
    QPointer<AnimatedLabel> m_subTitleLabel;
    QPointer<ZLCircleGaugeView> m_gaugeView;
};
