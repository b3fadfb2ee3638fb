#pragma once

#include "GaugeArc.h"
#include "GaugeLayer.h"
#include "GaugeSweepPicture.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

#include <optional>

// A layer that strokes (and may fill) one path, as a shape layer does: stroke colour, width, cap
// and dash pattern, and a stroke end that animations move. A path made from an arc keeps the arc,
// so that part of the stroke shows as a shorter arc.
class GaugeShapeLayer : public GaugeLayer
{
public:
    QPainterPath path() const { return m_path; }
    // The arc the path was made from, when it was.
    std::optional<GaugeArc> arc() const { return m_arc; }
    void setPath(const QPainterPath &path);
    void setArcPath(const GaugeArc &arc);

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    Qt::PenCapStyle lineCap() const { return m_lineCap; }
    void setLineCap(Qt::PenCapStyle cap);
    // Drawn and left-out lengths in points, in turn; empty for a solid line.
    QList<qreal> lineDashPattern() const { return m_lineDashPattern; }
    void setLineDashPattern(const QList<qreal> &pattern);

    // The stroke end shown now (1 when nothing animates it).
    double shownStrokeEnd() const { return presentedStrokeEnd(); }

protected:
    void draw(QPainter &painter) const override;
    void drawVisible(QPainter &painter, const QList<QRectF> &visible) const override;
    QList<QRectF> drawnAreas(double strokeFrom, double strokeTo) const override;
    bool drawsNothing() const override { return m_path.isEmpty(); }

private:
    // Draws all of the layer, or with `visible` only the pieces of an arc's area near it.
    void drawShown(QPainter &painter, const QList<QRectF> *visible) const;
    // What drawnAreas() answers, worked out anew.
    QList<QRectF> areasDrawn(double strokeFrom, double strokeTo) const;

    // The last answer of drawnAreas(): every step of a rotation asks for the same stroke of the
    // same path, whose bounds take a few dozen sines and cosines to find.
    struct DrawnAreas
    {
        bool valid = false;
        quint64 stamp = 0;
        double strokeFrom = 0;
        double strokeTo = 0;
        QList<QRectF> areas;
    };

    QPainterPath m_path;
    std::optional<GaugeArc> m_arc;
    QColor m_strokeColor = Qt::black;
    QColor m_fillColor = Qt::transparent;
    double m_lineWidth = 1;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    QList<qreal> m_lineDashPattern;
    // The picture a stroke-end animation's frames are composed from, kept while the layer stays
    // as it is.
    mutable GaugeSweepPicture m_sweep;
    mutable DrawnAreas m_drawnAreas;
};
