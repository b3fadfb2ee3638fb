#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace kit {

// A line one device pixel thick (1 / the screen's scale, in points: 0.5 at scale 2) along one
// edge of its bounds, as a view with a height constraint of 1 / scale draws it; a thickness set
// in points overrides it. Drawn where the line falls, so the widget may stand in a whole-point
// slot; never thinner than one pixel of what it is drawn on, so a grab at scale 1 still shows the
// line that a 2x screen draws in one device pixel. It takes no touches.
class HairlineView : public QWidget
{
public:
    enum class Edge { Top, Bottom, Left, Right };

    explicit HairlineView(QWidget *parent = nullptr, Edge edge = Edge::Bottom);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    Edge edge() const { return m_edge; }
    void setEdge(Edge edge);
    // In points: the one set, else one device pixel of the main screen as it is now.
    double thickness() const;
    void setThickness(double thickness);
    // The line's rectangle in the view, in points.
    QRectF lineRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
    Edge m_edge;
    std::optional<double> m_thickness;
};

} // namespace kit
