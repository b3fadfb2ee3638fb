/*
 * Lets gauge tests read the views' private layers and check the pixels they paint. The accessors
 * return references to the very layers and caches a view holds, so whatever a setter or reDraw()
 * changes shows up at the next read. For pixels, paintWithMargin draws a view's containers into an
 * enlarged image and onlyInside scans the border of that image; both need the same margin. near
 * compares laid out points coordinate by coordinate.
 */
#pragma once

#include "templates/charts/gauges/GaugeLayer.h"
#include "templates/charts/gauges/ZLCaptionLayer.h"
#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLGaugeArcShapeLayer.h"
#include "templates/charts/gauges/ZLGaugeCenterLayer.h"
#include "templates/charts/gauges/ZLGaugeCircleShapeLayer.h"
#include "templates/charts/gauges/ZLGaugeNeedleLayer.h"
#include "templates/charts/gauges/ZLGaugePointLayer.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"
#include "templates/charts/gauges/ZLTickLineLayer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

inline constexpr double pi = std::numbers::pi;
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// Read access to the gauges' private layers, so tests check what is laid out and drawn.
struct ZLGaugeTestAccess
{
    static ZLGaugeArcShapeLayer &background(ZLRadialGaugeView &v) { return *v.m_backgroundLayer; }
    static ZLGaugeNeedleLayer &needle(ZLRadialGaugeView &v) { return *v.m_needleLayer; }
    static ZLGaugeCenterLayer &hub(ZLRadialGaugeView &v) { return *v.m_centerLayer; }
    static ZLCaptionLayer &minCaption(ZLRadialGaugeView &v) { return *v.m_minCaption; }
    static ZLCaptionLayer &maxCaption(ZLRadialGaugeView &v) { return *v.m_maxCaption; }
    static const std::vector<std::shared_ptr<ZLGaugeArcShapeLayer>> &bands(ZLRadialGaugeView &v) { return v.m_rangeShapeLayers; }
    static const std::vector<std::shared_ptr<ZLTickLineLayer>> &ticks(ZLRadialGaugeView &v) { return v.m_tickLineShapeLayers; }
    static double valueToAngleDelta(const ZLRadialGaugeView &v, double f) { return v.valueToAngleDelta(f); }
    // The containers bottom to top, as painted.
    static std::vector<const GaugeLayerGroup *> containers(ZLRadialGaugeView &v)
    {
        // The order matters twice: paintWithMargin paints in it, so a later group covers an
        // earlier one, and tests pick groups by their position here.
        return {&v.m_rangesView, &v.m_tickLinesView, &v.m_captionsView, &v.m_needleView};
    }

    static ZLGaugeCircleShapeLayer &track(ZLCircleGaugeView &v) { return *v.m_backgroundLayer; }
    static ZLGaugeCircleShapeLayer &valueArc(ZLCircleGaugeView &v) { return *v.m_foregroundLayer; }
    static ZLGaugePointLayer &point(ZLCircleGaugeView &v) { return *v.m_pointLayer; }
    static std::vector<const GaugeLayerGroup *> containers(ZLCircleGaugeView &v) { return {&v.m_layers, &v.m_pointView}; }
    static const GaugeLayerCache &cache(ZLRadialGaugeView &v) { return v.m_paintCache; }
    static const GaugeLayerCache &cache(ZLCircleGaugeView &v) { return v.m_paintCache; }

    // Paints the containers into an image with `margin` around the view, so a test can see
    // whether anything lands outside it.
    template <class View>
    static QImage paintWithMargin(View &v, int margin)
    {
        // A view of 300 by 100 with a margin of 30 gives an image of 360 by 160.
        QImage image(v.width() + 2 * margin, v.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the view's origin to pixel (margin, margin), so anything drawn at negative
        // coordinates still lands in the image.
        painter.translate(margin, margin);
        // Painting the groups directly bypasses the clipping a widget applies to its own painting,
        // which would hide whatever sticks out.
        for (const GaugeLayerGroup *group : containers(v))
            group->paint(painter);
        return image;
    }
};

inline ::testing::AssertionResult near(const QPointF &actual, const QPointF &expected, double tolerance = 1e-6)
{
    // Each axis has its own tolerance. A NaN coordinate makes the comparison false, so it counts
    // as a failure and does not slip through.
    if (std::abs(actual.x() - expected.x()) <= tolerance && std::abs(actual.y() - expected.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") is not (" << expected.x() << ", "
                                         << expected.y() << ")";
}

using A = ZLGaugeTestAccess;

// Whether nothing was painted in the `margin` round the image's middle.
inline bool onlyInside(const QImage &image, int margin)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // With a width of 360 and a margin of 30, the columns 30 to 329 are inside.
            const bool inside = x >= margin && y >= margin && x < image.width() - margin && y < image.height() - margin;
            // Even the faintest antialiased edge counts, as the image starts fully transparent.
            if (!inside && qAlpha(image.pixel(x, y)) != 0) {
                // Reports the first stray pixel in the view's own coordinates, so a negative
                // number means left of or above the view.
                ADD_FAILURE() << "painted at " << x - margin << ", " << y - margin;
                return false;
            }
        }
    return true;
}
