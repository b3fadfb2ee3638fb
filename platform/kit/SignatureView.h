#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>

namespace kit {

// An area a person signs in with a finger (the mouse or a touch): each drag is a stroke of one
// path; it erases its strokes and renders them as an image.
class SignatureView : public QWidget
{
public:
    explicit SignatureView(QWidget *parent = nullptr);

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &colour);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    // Whether anything has been drawn since the last clear.
    bool hasSignature() const { return !m_path.isEmpty(); }
    const QPainterPath &path() const { return m_path; }
    void clear();
    // The strokes on a transparent background at the screen's scale, cut to the part of the
    // view they cover; a null image when nothing has been drawn.
    QImage signatureImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void begin(const QPointF &point);
    void extend(const QPointF &point);
    void end();

    QPainterPath m_path;
    QColor m_strokeColor = Qt::black;
    double m_lineWidth = 2.0;
    bool m_drawing = false;
};

} // namespace kit
