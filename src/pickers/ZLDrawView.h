#pragma once

#include "platform/kit/ImageView.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

// The signature picker's drawing surface: one-pointer strokes become black lines on a
// transparent image, which is all it keeps (no strokes, no undo). Each segment is laid over the
// drawing at 80 % opacity, so joints and crossings are darker. The drawing is an image of the
// view's size at the screen's scale; a written image of another size is stretched to the view.
class ZLDrawView : public QWidget
{
public:
    static constexpr double LineWidth = 3.0;
    static constexpr double SegmentOpacity = 0.8;

    explicit ZLDrawView(QWidget *parent = nullptr);
    ~ZLDrawView() override;

    // Null when nothing was drawn or written (or after clearDraw()).
    QImage drawImage() const;
    void setDrawImage(const QImage &image);
    void clearDraw();

    std::optional<QPointF> previousPoint() const { return m_previousPoint; }
    kit::ImageView *drawingImageView() const { return m_drawingImageView; }

    // One segment from `from` to `to`, in the view's points. Without width or height nothing is
    // drawn and the drawing stays.
    void drawLineFormPoint(const QPointF &from, const QPointF &toPoint);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setup();

    std::optional<QPointF> m_previousPoint;
    QPointer<kit::ImageView> m_drawingImageView;
};
