#pragma once

#include "platform/kit/Label.h"

#include <QColor>
#include <QRectF>

// A one-line centred label drawn as a circle or a rounded rectangle, with a faint shade toward
// its bottom: the glyph tile of the round image cell. Interface files make it with their frame.
class ZLShapeLabel : public kit::Label
{
public:
    enum class Shape { circle = 0, roundedRect = 1 };
    static constexpr double ShadeOpacity = 0.05;

    // `archivedFrame` is the frame the interface file gives: the shade takes its size.
    explicit ZLShapeLabel(const QRect &archivedFrame = {}, QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    // 0 a circle, 1 a rounded rectangle; other values change nothing. The corners follow at
    // the next layout pass.
    void setShape(int shape);
    double cornerRadius() const { return m_cornerRadius; }
    bool masksToBounds() const { return true; }
    // The shade's frame, fixed at creation.
    QRectF gradientFrame() const { return m_gradientFrame; }

    // The tile's colour, drawn inside the shape.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // The corner radius from the current size and shape.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape = Shape::circle;
    double m_cornerRadius = 0;
    QRectF m_gradientFrame;
    QColor m_backgroundColor;
};
