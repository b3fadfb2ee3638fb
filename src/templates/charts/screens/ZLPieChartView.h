#pragma once

#include "platform/kit/Ref.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kit {
class Animation;
}

// Where slices sit on a donut. Angles of the pie's settings are radians from 3 o'clock, growing
// clockwise on screen; the drawing works in degrees clockwise from 12 o'clock.
namespace piegeometry {

// Radians from 3 o'clock to degrees from 12 o'clock, both clockwise: −π/2 is 0, π is 270.
double degreesFromTwelve(double radiansFromThree);
// The start angle (degrees from 12 o'clock) that puts the middle of slice `index` at
// `selectionAngle` (radians from 3 o'clock). Values below 0 or no number count as 0; without a
// positive total, or for an index outside the values, the target itself.
double startAngleForSlice(const QList<double> &values, int index, double selectionAngle);
// The slice under the angle `degrees` (clockwise from 12 o'clock) for a donut starting at
// `startAngle`, or none when no slice has a share.
std::optional<int> sliceAtAngle(const QList<double> &values, double startAngle, double degrees);

} // namespace piegeometry

// A donut of named values in a palette of solid fills, with one selected slice at most: the
// selected slice is drawn out by the expand factor and turned so its middle sits at the selection
// angle. A tap on a slice selects it and reports it; selecting from code reports it too. With
// animations on, a new selection turns the donut and draws the slice out over the animation's
// duration; otherwise it stands at once.
class ZLPieChartView : public QWidget
{
public:
    struct DataPoint
    {
        QString name;
        double value = 0;
    };

    explicit ZLPieChartView(QWidget *parent = nullptr);
    ~ZLPieChartView() override;

    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
    bool animationsEnabled() const { return m_animationsEnabled; }
    // In seconds.
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    double animationDuration() const { return m_animationDuration; }
    bool isAnimatingSelection() const;

    void setDataPoints(const QList<DataPoint> &points);
    const QList<DataPoint> &dataPoints() const { return m_points; }
    void setPalette(const QList<QColor> &colors);
    const QList<QColor> &paletteColors() const { return m_colors; }
    // Radians from 3 o'clock, clockwise.
    void setSelectionAngle(double radians);
    double selectionAngle() const { return m_selectionAngle; }
    void setExpandFactor(double factor) { m_expandFactor = factor; update(); }
    double expandFactor() const { return m_expandFactor; }
    void setInnerRadius(double share) { m_innerRadius = share; update(); }
    double innerRadius() const { return m_innerRadius; }

    bool hasSeries() const { return m_hasSeries; }
    // Drops the series: nothing is drawn and nothing is selected.
    void removeAllSeries();

    // Selects slice `index` (outside the slices: nothing) and turns it to the selection angle,
    // then reports it; a slice already selected stays selected.
    void selectDataPoint(int index);
    std::optional<int> selectedIndex() const { return m_selected; }
    // Degrees clockwise from 12 o'clock where the first slice begins, as drawn now.
    double startAngle() const { return m_startAngle; }

    std::function<void(int index)> onPointSelected;

    // The slice under a point of the view, if any.
    std::optional<int> sliceAt(const QPointF &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<double> shares() const;
    double outerRadius() const;
    void turnToSelection();
    // Ends a turn under way where it stands.
    void stopTurn();
    // How far slice `index` is drawn out: 1 for the whole expand factor, 0 for none.
    double drawnOut(int index) const;

    QList<DataPoint> m_points;
    QList<QColor> m_colors;
    double m_selectionAngle = -1.5707963267948966;
    double m_expandFactor = 1.1;
    double m_innerRadius = 0.65;
    double m_startAngle = 0;
    bool m_hasSeries = false;
    std::optional<int> m_selected;
    bool m_animationsEnabled = false;
    double m_animationDuration = 0.3;
    kit::Ref<kit::Animation> m_turn;
    quint64 m_turnGeneration = 0;
    // While a turn runs: the slice going back in, and how far the turn has come.
    std::optional<int> m_previous;
    double m_turnProgress = 1;
};
