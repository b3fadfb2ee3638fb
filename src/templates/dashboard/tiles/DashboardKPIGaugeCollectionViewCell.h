#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include <QPointer>

#include <optional>

class ZLRadialGaugeView;

// A half-ring gauge of three equal bands, red, yellow and green, whose needle shows the sign of
// a whole number: green above zero, yellow below zero or for no whole number, red at zero.
class DashboardKPIGaugeCollectionViewCell : public DashboardBaseCollectionViewCell, public GaugeAnimate
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("kpiCell");
    static constexpr double PositiveFraction = 5.0 / 6.0;
    static constexpr double NegativeFraction = 1.0 / 2.0;
    static constexpr double ZeroFraction = 1.0 / 6.0;

    explicit DashboardKPIGaugeCollectionViewCell(QWidget *parent = nullptr);

    ZLRadialGaugeView *gaugeView() const { return m_gaugeView; }
    void setGaugeView(ZLRadialGaugeView *view) { m_gaugeView = view; }

    void draw() override;
    void animateGauge() override;
    void prepareForReuse() override;

    // An optional sign and the digits 0 to 9 only, within 64 bits.
    static std::optional<qint64> wholeNumber(const QString &text);
    static double needleFractionForText(const QString &text);

protected:
    void layoutTile() override;

private:
    void addKPIRanges();

    QPointer<ZLRadialGaugeView> m_gaugeView;
};
