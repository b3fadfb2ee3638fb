#pragma once

#include <QFlags>
#include <QPainterPath>
#include <QWidget>

// A view whose chosen corners are rounded, with the skin's list corner radius, by a mask that
// follows its size. Until corners are assigned it has no mask and square corners.
class RoundView : public QWidget
{
public:
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    Q_DECLARE_FLAGS(Corners, Corner)

    explicit RoundView(QWidget *parent = nullptr);

    Corners corners() const { return m_corners; }
    // Every assignment (also of the corners held) installs the mask for the current bounds.
    void setCorners(Corners corners);
    bool hasMask() const { return m_masked; }
    // The shape the mask was last made of.
    const QPainterPath &maskLayer() const { return m_maskPath; }

    static QPainterPath pathFor(const QRectF &bounds, Corners corners, double radius);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void installMask();
    Corners m_corners;
    bool m_masked = false;
    QPainterPath m_maskPath;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RoundView::Corners)
