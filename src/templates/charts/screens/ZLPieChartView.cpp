/*
 * Draws values as a donut and turns the selected slice to a fixed angle. Two functions do the
 * angle arithmetic: one finds the start angle that centres a slice, the other finds the slice at
 * an angle, and both count bad values as 0 just as painting does. A release of the mouse goes
 * through the hit test to the selection, which sets the new start angle, may start an animation
 * towards it and then calls the callback. Painting reads the start angle and the turn's progress,
 * so an animation step merely changes these two and asks for a repaint.
 */
#include "templates/charts/screens/ZLPieChartView.h"

#include "platform/kit/AnimationClock.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace piegeometry {

namespace {

double share(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

double normalized(double degrees)
{
    // fmod keeps the sign of its input, so −90 stays −90 and needs the added turn to become 270.
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0 ? turned + 360.0 : turned;
}

} // namespace

double degreesFromTwelve(double radiansFromThree)
{
    return normalized(radiansFromThree * 180.0 / std::numbers::pi + 90.0);
}

double startAngleForSlice(const QList<double> &values, int index, double selectionAngle)
{
    const double target = degreesFromTwelve(selectionAngle);
    double total = 0;
    for (double value : values)
        total += share(value);
    if (!(total > 0) || index < 0 || index >= values.size())
        return target;
    double before = 0;
    for (int i = 0; i < index; ++i)
        before += share(values.at(i));
    // Goes back from the target by everything up to the slice's middle. For values 1 and 3, index
    // 1 and a target of 0 the middle lies at 2.5 of 4, or 225 degrees, so the donut starts at 135.
    return normalized(target - (before + share(values.at(index)) / 2) / total * 360.0);
}

std::optional<int> sliceAtAngle(const QList<double> &values, double startAngle, double degrees)
{
    double total = 0;
    for (double value : values)
        total += share(value);
    if (!(total > 0))
        return std::nullopt;
    // Turns the angle into a distance along the summed values. With values 1 and 3, a start of 135
    // and an angle of 0 it is 225 / 360 * 4 = 2.5, past the first slice's end at 1 and so in the
    // second.
    const double along = normalized(degrees - startAngle) / 360.0 * total;
    double end = 0;
    for (int i = 0; i < values.size(); ++i) {
        end += share(values.at(i));
        if (share(values.at(i)) > 0 && along < end)
            return i;
    }
    // Rounding at the very end of the last slice.
    for (int i = int(values.size()) - 1; i >= 0; --i)
        if (share(values.at(i)) > 0)
            return i;
    return std::nullopt;
}

} // namespace piegeometry

ZLPieChartView::ZLPieChartView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ZLPieChartView::~ZLPieChartView()
{
    stopTurn();
}

bool ZLPieChartView::isAnimatingSelection() const
{
    return m_turn && m_turn->state() != kit::Animation::State::Finished;
}

void ZLPieChartView::stopTurn()
{
    // The new generation comes before the stop, so a callback of the old animation finds a
    // different number and leaves the angle and progress alone. The start angle is not touched
    // here: callers set it next or turn on from it.
    ++m_turnGeneration;
    m_previous.reset();
    m_turnProgress = 1;
    if (kit::Ref<kit::Animation> running = std::exchange(m_turn, nullptr);
        running && running->state() != kit::Animation::State::Finished)
        running->stop(false);
}

double ZLPieChartView::drawnOut(int index) const
{
    if (m_selected == index)
        return m_turnProgress;
    if (m_previous == index)
        return 1 - m_turnProgress;
    return 0;
}

void ZLPieChartView::setDataPoints(const QList<DataPoint> &points)
{
    stopTurn();
    m_points = points;
    m_hasSeries = true;
    m_selected.reset();
    // With no slice selected the first slice begins at the selection angle itself. Colours stay as
    // they are, but the selection is gone and has to be made again.
    m_startAngle = piegeometry::degreesFromTwelve(m_selectionAngle);
    update();
}

void ZLPieChartView::setPalette(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

void ZLPieChartView::setSelectionAngle(double radians)
{
    m_selectionAngle = radians;
    // A running turn heads for the old angle, so it ends first; the donut then jumps to the new
    // one without animation.
    stopTurn();
    turnToSelection();
    update();
}

void ZLPieChartView::removeAllSeries()
{
    stopTurn();
    m_points.clear();
    m_colors.clear();
    m_hasSeries = false;
    m_selected.reset();
    update();
}

QList<double> ZLPieChartView::shares() const
{
    QList<double> values;
    values.reserve(m_points.size());
    for (const DataPoint &point : m_points)
        values.append(point.value);
    return values;
}

void ZLPieChartView::turnToSelection()
{
    m_startAngle = m_selected ? piegeometry::startAngleForSlice(shares(), *m_selected, m_selectionAngle)
                              : piegeometry::degreesFromTwelve(m_selectionAngle);
}

void ZLPieChartView::selectDataPoint(int index)
{
    if (!m_hasSeries || index < 0 || index >= m_points.size())
        return;
    const std::optional<int> previous = m_selected;
    // Read before the stop and the new selection, so that a turn interrupted halfway goes on from
    // the angle on screen.
    const double from = m_startAngle;
    stopTurn();
    m_selected = index;
    turnToSelection();
    const double to = m_startAngle;
    // The short way round.
    double delta = std::remainder(to - from, 360.0);
    if (delta <= -180)
        delta += 360;
    const bool changes = previous != index || std::abs(delta) > 1e-9;
    if (m_animationsEnabled && m_animationDuration > 0 && changes && std::isfinite(delta)) {
        // Choosing the same slice again leaves no other slice to draw back in.
        m_previous = previous == index ? std::nullopt : previous;
        m_turnProgress = 0;
        m_startAngle = from;
        const quint64 generation = m_turnGeneration;
        QPointer<ZLPieChartView> self(this);
        m_turn = std::make_shared<kit::Animation>(
            m_animationDuration, 0.0, kit::TimingCurve::easeInOut(),
            [self, generation, from, delta](double progress) {
                // The pointer covers a view deleted during the turn, the generation a turn that
                // was replaced.
                if (!self || self->m_turnGeneration != generation)
                    return;
                self->m_startAngle = from + delta * progress;
                self->m_turnProgress = progress;
                self->update();
            },
            [self, generation, to](bool) {
                // A later selection or new slices took over: the end is no longer this turn's.
                if (!self || self->m_turnGeneration != generation)
                    return;
                self->m_startAngle = to;
                self->m_turnProgress = 1;
                self->m_previous.reset();
                self->update();
            });
        kit::AnimationClock::shared().add(m_turn);
    }
    update();
    // Reported at once, not at the end of the turn, and also when the slice was already selected.
    if (onPointSelected)
        onPointSelected(index);
}

double ZLPieChartView::outerRadius() const
{
    // Room for the selected slice drawn out.
    return std::max(0.0, std::min(width(), height()) / 2.0 / std::max(1.0, m_expandFactor) - 2);
}

std::optional<int> ZLPieChartView::sliceAt(const QPointF &point) const
{
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = point - centre;
    const double distance = std::hypot(d.x(), d.y());
    const double outer = outerRadius();
    // The ring accepted reaches to the drawn-out radius for every slice, so the selected one can
    // be hit on its outer edge too. The hole and the corners belong to no slice.
    if (distance < outer * m_innerRadius || distance > outer * std::max(1.0, m_expandFactor))
        return std::nullopt;
    // Degrees clockwise from 12 o'clock (y grows downwards).
    const double degrees = std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi;
    return piegeometry::sliceAtAngle(shares(), m_startAngle, degrees);
}

void ZLPieChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (const std::optional<int> slice = sliceAt(event->position()))
        selectDataPoint(*slice);
    QWidget::mouseReleaseEvent(event);
}

void ZLPieChartView::paintEvent(QPaintEvent *)
{
    if (!m_hasSeries)
        return;
    const QList<double> values = shares();
    double total = 0;
    for (double value : values)
        total += std::isfinite(value) && value > 0 ? value : 0;
    if (!(total > 0))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const double outer = outerRadius();
    double begin = m_startAngle;
    for (int i = 0; i < values.size(); ++i) {
        const double value = std::isfinite(values.at(i)) && values.at(i) > 0 ? values.at(i) : 0;
        const double span = value / total * 360.0;
        // A slice without a share is skipped but keeps its index, so the colours of later slices
        // don't shift.
        if (span <= 0)
            continue;
        const double radius = outer * (1 + (m_expandFactor - 1) * drawnOut(i));
        const double inner = outer * m_innerRadius;
        // QPainter's angles run counter-clockwise from 3 o'clock.
        const double from = 90.0 - begin;
        QPainterPath path;
        const QRectF outerRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const QRectF innerRect(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
        path.arcMoveTo(outerRect, from);
        // The outer arc runs clockwise, hence the negative span, and the inner arc runs back the
        // other way; closing the path joins the two ends into a ring segment.
        path.arcTo(outerRect, from, -span);
        path.arcTo(innerRect, from - span, span);
        path.closeSubpath();
        painter.setBrush(m_colors.isEmpty() ? QColor(Qt::gray) : m_colors.at(i % m_colors.size()));
        painter.drawPath(path);
        begin += span;
    }
}
