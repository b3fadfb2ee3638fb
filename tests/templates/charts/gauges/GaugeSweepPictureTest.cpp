// A flat-ended arc part of the way through its stroke-end animation, composed from one picture of
// its whole area: it shows what filling the partial area paints, but for a little of the cover
// along the moving end; a picture kept from frame to frame shows what a fresh one does; it paints
// only within the painter's system clip, and leaves to the caller what it cannot compose.

#include "tests/support/PixelDifference.h"
#include "GaugesTestSupport.h"

#include "templates/charts/gauges/GaugeSweepPicture.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

struct Placement
{
    double scale;
    QPointF offset; // in device pixels, the part of a pixel it leaves over included
};

void place(QPainter &painter, const Placement &p)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(QTransform::fromScale(p.scale, p.scale) * QTransform::fromTranslate(p.offset.x(), p.offset.y()));
}

QImage filled(const GaugeArc &arc, double width, double fraction, const QColor &color, const Placement &p, const QSize &size)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    place(painter, p);
    painter.fillPath(arc.strokedArea(width, fraction), color);
    return image;
}

QImage cut(GaugeSweepPicture &sweep, const GaugeArc &arc, double width, double fraction, const QColor &color,
           const Placement &p, const QSize &size, bool *painted = nullptr)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    place(painter, p);
    const bool done = sweep.paint(painter, arc, width, fraction, color, 1);
    if (painted)
        *painted = done;
    return image;
}

using tests::channelDifference;

// The largest difference of any channel of any pixel, and how many pixels differ at all.
std::pair<int, int> difference(const QImage &a, const QImage &b)
{
    int largest = 0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int d = channelDifference(a.pixel(x, y), b.pixel(x, y));
            largest = std::max(largest, d);
            differing += d > 0;
        }
    return {largest, differing};
}

struct ArcCase
{
    const char *name;
    GaugeArc arc;
    double width;
};

// The needle gauge's bands are sectors from the centre (as wide as twice their radius); other
// arcs are rings.
const ArcCase kArcs[] = {
    {"first band", {{130, 120}, 54, pi, 1.2 * pi}, 108},
    {"middle band", {{130, 120}, 54, 1.4 * pi, 1.6 * pi}, 108},
    {"last band", {{130, 120}, 54, 1.8 * pi, 2 * pi}, 108},
    {"half ring", {{130, 120}, 80, pi, 2 * pi}, 24},
    {"ring through 0", {{130, 120}, 70, 1.7 * pi, 2.4 * pi}, 30},
    {"thin ring", {{130, 120}, 90, 0.2 * pi, 0.9 * pi}, 3},
};

const Placement kPlacements[] = {{1, {0, 0}}, {2, {0, 0}}, {1.5, {0.3, 0.7}}, {3, {0.5, 0.25}}};

const double kFractions[] = {0.02, 0.25, 0.5, 0.77, 0.99};

TEST(GaugeSweepPicture, ShowsWhatFillingThePartialAreaPaintsSaveALittleCoverAlongTheEnd)
{
    const QColor color(0xd9, 0x53, 0x4f);
    for (const ArcCase &c : kArcs)
        for (const Placement &p : kPlacements)
            for (const double fraction : kFractions) {
                SCOPED_TRACE(::testing::Message() << c.name << " at scale " << p.scale << ", fraction " << fraction);
                const QSize size(int(260 * p.scale) + 2, int(240 * p.scale) + 2);
                GaugeSweepPicture sweep;
                bool painted = false;
                const QImage shown = cut(sweep, c.arc, c.width, fraction, color, p, size, &painted);
                ASSERT_TRUE(painted);
                const QImage expected = filled(c.arc, c.width, fraction, color, p, size);
                // Away from the end's line every pixel is the partial area's own.
                const double end = c.arc.startAngle + c.arc.sweep() * fraction;
                const QPointF after(-std::sin(end), std::cos(end));
                const QPointF center = c.arc.center * p.scale + p.offset;
                int alongTheEnd = 0;
                int largest = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const int d = channelDifference(shown.pixel(x, y), expected.pixel(x, y));
                        if (d == 0)
                            continue;
                        // The pixel's centre across the end's line, and from the end's outer corner:
                        // the partial area's outline leaves the whole one's at the last point of its
                        // outer edge before the end, up to one step of the arc back.
                        const QPointF centre(x + 0.5, y + 0.5);
                        const double distance = (centre.x() - center.x()) * after.x() + (centre.y() - center.y()) * after.y();
                        const double outer = (c.arc.radius + c.width / 2) * p.scale;
                        const double inner = std::max(c.arc.radius - c.width / 2, 0.0) * p.scale;
                        const QPointF along(std::cos(end), std::sin(end));
                        const double fromCorner = std::min(std::hypot(centre.x() - (center + along * outer).x(), centre.y() - (center + along * outer).y()),
                                                           std::hypot(centre.x() - (center + along * inner).x(), centre.y() - (center + along * inner).y()));
                        ASSERT_TRUE(std::abs(distance) < 1.5 || fromCorner < outer * GaugeArc::step + 2)
                            << "at " << x << ", " << y << ": " << distance << " across the end, " << fromCorner << " from a corner";
                        ++alongTheEnd;
                        largest = std::max(largest, d);
                    }
                // Along the end, a few levels of cover where only the end crosses a pixel; up to a
                // sixth of the colour at the corners, where an arc's edge crosses it too (the
                // pixel takes the whole area's cover times the part of it before the end).
                EXPECT_LE(alongTheEnd, int(3 * (c.width / 2 + c.arc.radius) * p.scale + 8));
                EXPECT_LE(largest, 64);
            }
}

TEST(GaugeSweepPicture, AtItsLastStepShowsWhatFillingTheWholeAreaPaints)
{
    const QColor color(0xa3, 0xd9, 0x77);
    for (const ArcCase &c : kArcs)
        for (const Placement &p : kPlacements) {
            SCOPED_TRACE(::testing::Message() << c.name << " at scale " << p.scale);
            const QSize size(int(260 * p.scale) + 2, int(240 * p.scale) + 2);
            GaugeSweepPicture sweep;
            bool painted = false;
            const QImage shown = cut(sweep, c.arc, c.width, 1, color, p, size, &painted);
            ASSERT_TRUE(painted);
            EXPECT_EQ(difference(shown, filled(c.arc, c.width, 1, color, p, size)).second, 0);
        }
}

TEST(GaugeSweepPicture, APictureKeptFromFrameToFrameShowsWhatAFreshOneShows)
{
    const QColor color(0x5c, 0xb8, 0x5c);
    const Placement p{2, {0, 0}};
    const QSize size(522, 482);
    // Forwards as an animation runs, then back, then on past the end's horizontal (the band
    // starts at 9 o'clock): each step against a cut made for it alone.
    std::vector<double> steps;
    for (int i = 1; i < 30; ++i)
        steps.push_back(i / 30.0);
    for (int i = 28; i > 0; i -= 3)
        steps.push_back(i / 30.0);
    steps.insert(steps.end(), {0.001, 0.0004, 0.003, 0.5});
    for (const ArcCase &c : {kArcs[0], kArcs[1], kArcs[3]}) {
        SCOPED_TRACE(c.name);
        GaugeSweepPicture kept;
        for (const double fraction : steps) {
            SCOPED_TRACE(fraction);
            GaugeSweepPicture fresh;
            const auto [largest, differing] = difference(cut(kept, c.arc, c.width, fraction, color, p, size),
                                                         cut(fresh, c.arc, c.width, fraction, color, p, size));
            ASSERT_EQ(differing, 0);
        }
    }
}

TEST(GaugeSweepPicture, APictureFollowsADeviceMovedByWholePixelsAndIsMadeAgainForAnyOtherMove)
{
    const QColor color(0xf0, 0xad, 0x4e);
    const QSize size(540, 500);
    GaugeSweepPicture kept;
    const Placement moves[] = {{2, {0, 0}}, {2, {3, 5}}, {2, {-7, 2}}, {2, {0.5, 0.25}}, {2, {1.5, 1.25}}, {3, {1.5, 1.25}}};
    for (const Placement &p : moves) {
        SCOPED_TRACE(::testing::Message() << "scale " << p.scale << " at " << p.offset.x() << ", " << p.offset.y());
        GaugeSweepPicture fresh;
        const auto [largest, differing] = difference(cut(kept, kArcs[1].arc, kArcs[1].width, 0.4, color, p, size),
                                                     cut(fresh, kArcs[1].arc, kArcs[1].width, 0.4, color, p, size));
        ASSERT_EQ(differing, 0);
    }
}

TEST(GaugeSweepPicture, LeavesToTheCallerWhatItCannotShowExactly)
{
    const GaugeArc band{{130, 120}, 54, pi, 1.2 * pi};
    const QColor color(Qt::red);
    auto paints = [&](const std::function<void(QPainter &)> &set, const GaugeArc &arc, double fraction) {
        QImage image = canvas(QSize(300, 300));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        set(painter);
        GaugeSweepPicture sweep;
        return sweep.paint(painter, arc, 108, fraction, color, 1);
    };
    const auto plain = [](QPainter &) {};
    EXPECT_TRUE(paints(plain, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.rotate(10); }, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.scale(1, 2); }, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.setOpacity(0.5); }, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Plus); }, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.setRenderHint(QPainter::Antialiasing, false); }, band, 0.5));
    EXPECT_FALSE(paints([](QPainter &p) { p.setClipRect(QRect(0, 0, 100, 100)); }, band, 0.5));
    // More than half a turn, a whole ring, the animation's start (its last step, the whole area,
    // it paints).
    EXPECT_FALSE(paints(plain, GaugeArc{{150, 150}, 80, 0, 1.2 * pi}, 0.5));
    EXPECT_FALSE(paints(plain, GaugeArc{{150, 150}, 80, 0, 2 * pi}, 0.5));
    EXPECT_FALSE(paints(plain, band, 0));
    EXPECT_TRUE(paints(plain, band, 1));
    EXPECT_FALSE(paints(plain, band, kNaN));
}

TEST(GaugeSweepPicture, PaintsOnlyImagesOfPixelsItCanWriteAndOnlyWithinTheSystemClip)
{
    const GaugeArc band{{130, 120}, 54, pi, 1.4 * pi};
    const QColor color(0x5c, 0xb8, 0x5c);
    for (const QImage::Format format : {QImage::Format_RGB16, QImage::Format_ARGB32, QImage::Format_RGBA8888}) {
        QImage image(300, 300, format);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        GaugeSweepPicture sweep;
        EXPECT_FALSE(sweep.paint(painter, band, 108, 0.5, color, 1)) << format;
    }

    // The system clip a widget's repaint sets: nothing outside it changes, and inside it the
    // pixels are those of a paint without one.
    const QSize size(300, 300);
    const QRegion clip = QRegion(QRect(20, 30, 90, 60)) + QRegion(QRect(100, 110, 40, 30));
    QImage clipped = canvas(size);
    {
        QPainter painter(&clipped);
        painter.paintEngine()->setSystemClip(clip);
        painter.setRenderHint(QPainter::Antialiasing);
        GaugeSweepPicture sweep;
        ASSERT_TRUE(sweep.paint(painter, band, 108, 0.6, color, 1));
    }
    GaugeSweepPicture whole;
    const QImage expected = cut(whole, band, 108, 0.6, color, Placement{1, {0, 0}}, size);
    const QImage blank = canvas(size);
    int inside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (clip.contains(QPoint(x, y))) {
                ASSERT_EQ(clipped.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
                inside += expected.pixel(x, y) != blank.pixel(x, y);
            } else {
                ASSERT_EQ(clipped.pixel(x, y), blank.pixel(x, y)) << x << ", " << y;
            }
        }
    EXPECT_GT(inside, 1000);
}

// The part of a unit square on the near side of an edge, its centre `distance` beyond the edge:
// known cases, and random ones against counting the part on a fine grid.
TEST(GaugeSweepPicture, ThePartOfAPixelBeforeAnEdgeIsItsArea)
{
    struct Known
    {
        QPointF normal;
        double distance, part;
    };
    const double h = std::sqrt(0.5);
    const Known known[] = {
        {{1, 0}, 0, 0.5},    {{1, 0}, 0.25, 0.25}, {{1, 0}, -0.5, 1},   {{1, 0}, 0.5, 0},   {{0, -1}, -0.1, 0.6},
        {{h, h}, 0, 0.5},    {{h, h}, h / 2, 0.125}, {{h, h}, -h / 2, 0.875}, {{h, h}, h, 0}, {{-h, h}, -h, 1},
    };
    for (const Known &k : known)
        EXPECT_NEAR(GaugeSweepPicture::partBefore(k.distance, k.normal), k.part, 1e-12)
            << k.normal.x() << ", " << k.normal.y() << " at " << k.distance;

    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(0, 2 * pi);
    std::uniform_real_distribution<double> distance(-0.8, 0.8);
    constexpr int kGrid = 200;
    for (int i = 0; i < 60; ++i) {
        const double a = angle(random);
        const QPointF normal(std::cos(a), std::sin(a));
        const double d = distance(random);
        int before = 0;
        for (int y = 0; y < kGrid; ++y)
            for (int x = 0; x < kGrid; ++x) {
                const double px = (x + 0.5) / kGrid - 0.5;
                const double py = (y + 0.5) / kGrid - 0.5;
                before += d + px * normal.x() + py * normal.y() < 0;
            }
        EXPECT_NEAR(GaugeSweepPicture::partBefore(d, normal), double(before) / (kGrid * kGrid), 0.01)
            << "normal at " << a << ", distance " << d;
    }
}

} // namespace
