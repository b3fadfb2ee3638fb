#pragma once

#include <QPainterPath>
#include <QWidget>

// Which corner a RoundCornerView curves.
enum class RoundViewCorner { topLeft = 0, topRight = 1, bottomLeft = 2, bottomRight = 3 };

// A small view laid over one corner of a list card: it is filled with its background colour
// outside a quarter disc whose centre is its own opposite corner, so the card under it shows
// through the disc and looks rounded. The radius is the view's own size (the smaller side).
class RoundCornerView : public QWidget
{
public:
    explicit RoundCornerView(QWidget *parent = nullptr);

    RoundViewCorner corner() const { return m_corner; }
    // Every assignment rebuilds the mask from the bounds at that moment; the mask does not follow
    // later resizes.
    void setCorner(RoundViewCorner corner);
    bool hasMask() const { return m_masked; }
    // The outline the mask was last built from.
    const QPainterPath &maskPath() const { return m_maskPath; }

    // A new outline on every read, from the current bounds.
    QPainterPath bottomLeftPath() const;
    QPainterPath bottomRightPath() const;
    QPainterPath topRightPath() const;
    QPainterPath topLeftPath() const;

private:
    void draw();

    RoundViewCorner m_corner = RoundViewCorner::bottomLeft;
    bool m_masked = false;
    QPainterPath m_maskPath;
};
