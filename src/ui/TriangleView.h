#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// A filled right triangle in the lower-right half of its bounds, its long side on the diagonal:
// the corner marker of grid items. Its owner colours it through setBackgroundColor; the view
// itself stays transparent.
class TriangleView : public QWidget
{
public:
    explicit TriangleView(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Does not redraw.
    void setColor(const QColor &color) { m_color = color; }
    // The triangle's colour; the background stays clear. Redraws.
    void setBackgroundColor(const QColor &color);
    // Bottom-left, top-right, bottom-right, closed.
    QPainterPath trianglePath() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
