// The one conversion from the gauges' angles (radians, clockwise on screen) to QPainterPath arcs.

#include "GaugesTestSupport.h"

#include "templates/charts/gauges/GaugeArc.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include <functional>
#include <limits>

namespace {


struct SweepCase
{
    double start, end, sweep;
};

TEST(GaugeArc, SweepRunsClockwiseWrapsThroughTwoPiAndKeepsAFullRing)
{
    const SweepCase cases[] = {
        {pi, 2 * pi, pi},              // the needle gauge's upper half
        {pi, 0, pi},                   // the circle gauge's defaults: wraps through 2π
        {3 * pi / 2, 7 * pi / 2, 2 * pi}, // exactly 2π past the start: a full ring, not 0
        {0, 2 * pi, 2 * pi},
        {0, 5 * pi, 2 * pi},
        {3 * pi / 2, pi / 2, pi},
        {0, 0, 0},
        {0, -2 * pi, 0},
        {pi, pi / 2, 3 * pi / 2},
    };
    for (const SweepCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end);
        EXPECT_NEAR((GaugeArc{{}, 1, c.start, c.end}.sweep()), c.sweep, 1e-12);
    }
}

struct PathCase
{
    GaugeArc arc;
    double fraction;
    QPointF first, middle, last;
};

TEST(GaugeArc, PathStartsAtTheStartAngleAndTurnsClockwiseOnScreen)
{
    const PathCase cases[] = {
        // From 9 o'clock over 12 to 3 o'clock.
        {{{150, 95}, 45, pi, 2 * pi}, 1, {105, 95}, {150, 50}, {195, 95}},
        // Half a stroke of it ends at 12 o'clock.
        {{{150, 95}, 45, pi, 2 * pi}, 0.5, {105, 95}, {118.180195, 63.180195}, {150, 50}},
        // A full ring from 12 o'clock: 3 o'clock at half way round, back at the top.
        {{{100, 100}, 97, 3 * pi / 2, 7 * pi / 2}, 1, {100, 3}, {100, 197}, {100, 3}},
        {{{100, 100}, 97, 3 * pi / 2, 7 * pi / 2}, 0.25, {100, 3}, {168.589, 31.411}, {197, 100}},
        // Through angle 0: from 12 o'clock on to 6 o'clock.
        {{{0, 0}, 10, 3 * pi / 2, pi / 2}, 1, {0, -10}, {10, 0}, {0, 10}},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.arc.startAngle << " to " << c.arc.endAngle << " x " << c.fraction);
        const QPainterPath path = c.arc.path(c.fraction);
        EXPECT_TRUE(near(path.pointAtPercent(0), c.first, 1e-3));
        EXPECT_TRUE(near(path.pointAtPercent(0.5), c.middle, 0.1));
        EXPECT_TRUE(near(path.pointAtPercent(1), c.last, 1e-3));
    }
}

TEST(GaugeArc, InputsThatAreNotFiniteOrANegativeRadiusGiveNoPath)
{
    const GaugeArc arcs[] = {
        {{0, 0}, 10, kNaN, pi},
        {{0, 0}, 10, 0, kNaN},
        {{0, 0}, 10, -kInf, kInf},
        {{0, 0}, kNaN, 0, pi},
        {{0, 0}, kInf, 0, pi},
        {{kNaN, 0}, 10, 0, pi},
        {{0, 0}, -3, 0, pi},
    };
    for (const GaugeArc &arc : arcs)
        EXPECT_TRUE(arc.path().isEmpty());
    EXPECT_TRUE((GaugeArc{{0, 0}, 10, 0, pi}.path(kNaN).isEmpty()));
    // Huge angles still give the arc's own sweep.
    const QPainterPath huge = GaugeArc{{0, 0}, 10, 1e12, 1e12 + pi / 2}.path();
    EXPECT_FALSE(huge.isEmpty());
    EXPECT_LE(huge.boundingRect().width(), 20.01);
}

TEST(GaugeArc, StrokedAreaCoversWhatTheFlatEndedStrokeCovers)
{
    // The needle gauge's background: radius 45 stroked 90 wide, a sector from the centre.
    const GaugeArc band{{150, 95}, 45, pi, 2 * pi};
    const QPainterPath area = band.strokedArea(90);
    QPainterPathStroker stroker;
    stroker.setWidth(90);
    stroker.setCapStyle(Qt::FlatCap);
    const QRectF stroked = stroker.createStroke(band.path()).boundingRect();
    EXPECT_NEAR(area.boundingRect().left(), stroked.left(), 0.5);
    EXPECT_NEAR(area.boundingRect().right(), stroked.right(), 0.5);
    EXPECT_NEAR(area.boundingRect().top(), stroked.top(), 0.5);
    EXPECT_NEAR(area.boundingRect().bottom(), 95, 0.5);
    for (const QPointF &inside : {QPointF(150, 50), QPointF(70, 90), QPointF(230, 90), QPointF(150, 8)})
        EXPECT_TRUE(area.contains(inside));
    for (const QPointF &outside : {QPointF(150, 100), QPointF(150, 3), QPointF(55, 90)})
        EXPECT_FALSE(area.contains(outside));
    // Half of it, and a ring (the circle gauge's track) with its hole.
    const QPainterPath half = band.strokedArea(90, 0.5);
    EXPECT_TRUE(half.contains(QPointF(100, 60)));
    EXPECT_FALSE(half.contains(QPointF(200, 60)));
    const QPainterPath ring = GaugeArc{{100, 100}, 97, 3 * pi / 2, 7 * pi / 2}.strokedArea(3);
    EXPECT_TRUE(ring.contains(QPointF(197, 100)));
    EXPECT_TRUE(ring.contains(QPointF(100, 3.5)));
    EXPECT_FALSE(ring.contains(QPointF(100, 100)));
    // A stroke wider than twice the radius crosses the centre: no area, the stroke is drawn.
    EXPECT_TRUE((GaugeArc{{0, 0}, 10, 0, pi}.strokedArea(30).isEmpty()));
    EXPECT_TRUE((GaugeArc{{0, 0}, 10, kNaN, pi}.strokedArea(3).isEmpty()));
}

// A repaint of a few rectangles fills only the pieces of an area near them: within each
// rectangle, pixel for pixel what the whole area paints, at each scale and wherever the
// rectangle lies, also where it cuts the area's pieces in two.
struct PiecesCase
{
    const char *name;
    GaugeArc arc;
    double width;
    bool roundEnds;
    double fraction;
};

// Test lines name a case by its name.
void PrintTo(const PiecesCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

const PiecesCase kPiecesCases[] = {
    {"sector from the centre", {{150, 110}, 50, pi, 2 * pi}, 100, false, 1},
    {"sector partly shown", {{150, 110}, 50, pi + 0.3, pi + 1.9}, 100, false, 0.37},
    {"flat ring", {{120, 120}, 97, 3 * pi / 2, 7 * pi / 2}, 3, false, 1},
    {"round-ended arc", {{120, 120}, 72, 3 * pi / 2, 3 * pi / 2 + 5.1}, 3, true, 0.81},
    {"round-ended full ring", {{120, 120}, 72, 3 * pi / 2, 7 * pi / 2}, 6, true, 1},
};

class GaugeArcPieces : public ::testing::TestWithParam<PiecesCase>
{
};

TEST_P(GaugeArcPieces, AreaNearTheRepaintedRectanglesPaintsWhatTheWholeAreaPaints)
{
    const PiecesCase &c = GetParam();
    auto area = [&c](const QList<QRectF> *needed, double margin) {
        return c.roundEnds ? c.arc.roundEndedArea(c.width, c.fraction, needed, margin)
                           : c.arc.strokedArea(c.width, c.fraction, needed, margin);
    };
    const QPainterPath whole = area(nullptr, 0);
    ASSERT_FALSE(whole.isEmpty());
    const QRectF bounds = whole.boundingRect();
    // Everything needed gives the whole outline.
    const QList<QRectF> everything{bounds.adjusted(-5, -5, 5, 5)};
    EXPECT_EQ(area(&everything, 1).boundingRect(), bounds);
    // Nothing near: nothing to fill.
    const QList<QRectF> away{QRectF(bounds.right() + 20, bounds.bottom() + 20, 10, 10)};
    EXPECT_TRUE(area(&away, 1).isEmpty());

    for (const double scale : {1.0, 2.0, 1.5}) {
        const QSize size(int(std::ceil((bounds.right() + 10) * scale)), int(std::ceil((bounds.bottom() + 10) * scale)));
        // Rectangles in whole device pixels, as a repaint's are: over an end, across the
        // middle, a corner of the outline, two at once.
        const QList<QList<QRectF>> repaints = {
            {QRectF(bounds.center(), QSizeF(9, 7))},
            {QRectF(bounds.left() - 2, bounds.center().y() - 3, 13, 6)},
            {QRectF(bounds.right() - 8, bounds.top() - 1, 10, 12)},
            {QRectF(bounds.left() + 1, bounds.top() + 1, 6, 30), QRectF(bounds.center().x() - 3, bounds.top() - 2, 30, 8)},
        };
        for (const QList<QRectF> &rects : repaints) {
            QList<QRectF> needed;
            QRegion clip;
            for (const QRectF &r : rects) {
                const QRect pixels = QRectF(r.topLeft() * scale, r.size() * scale).toAlignedRect();
                clip += pixels;
                needed.append(QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale));
            }
            const QPainterPath pieces = area(&needed, 2 / scale);
            EXPECT_TRUE(pieces.isEmpty() || bounds.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(pieces.boundingRect()));
            auto paint = [&](const QPainterPath &path) {
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setClipRegion(clip);
                painter.scale(scale, scale);
                painter.fillPath(path, QColor(0xd9, 0x53, 0x4f));
                return image;
            };
            const QImage expected = paint(whole);
            const QImage actual = paint(pieces);
            int differing = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    differing += expected.pixel(x, y) != actual.pixel(x, y);
            EXPECT_EQ(differing, 0) << "scale " << scale << ", first rectangle at " << rects.front().x() << ", "
                                    << rects.front().y();
        }
    }
}

// A repaint that holds all of the area, with the margin round it, gives the very outline the
// whole area has, point for point; one that leaves a corner of it out still fills what it shows
// as the whole area does (above).
TEST_P(GaugeArcPieces, ARepaintHoldingTheWholeAreaGivesItsWholeOutline)
{
    const PiecesCase &c = GetParam();
    auto area = [&c](const QList<QRectF> *needed, double margin) {
        return c.roundEnds ? c.arc.roundEndedArea(c.width, c.fraction, needed, margin)
                           : c.arc.strokedArea(c.width, c.fraction, needed, margin);
    };
    const QPainterPath whole = area(nullptr, 0);
    ASSERT_FALSE(whole.isEmpty());
    const QRectF bounds = whole.boundingRect();
    const QList<QList<QRectF>> holding = {
        {bounds.adjusted(-1.5, -1.5, 1.5, 1.5)},
        {QRectF(bounds.right() + 40, bounds.top(), 5, 5), bounds.adjusted(-3, -2, 2, 3)},
    };
    for (const QList<QRectF> &needed : holding) {
        const QPainterPath given = area(&needed, 1);
        ASSERT_EQ(given.elementCount(), whole.elementCount());
        for (int i = 0; i < whole.elementCount(); ++i) {
            EXPECT_EQ(given.elementAt(i).type, whole.elementAt(i).type) << "element " << i;
            EXPECT_EQ(QPointF(given.elementAt(i)), QPointF(whole.elementAt(i))) << "element " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, GaugeArcPieces, ::testing::ValuesIn(kPiecesCases), [](const ::testing::TestParamInfo<PiecesCase> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

} // namespace
