/*
 * Drives map views through regions, annotations, mouse events and painting, and checks what they
 * report, which delegate calls they make and which pixels they draw. The fixture's tests use a map
 * of 400 by 400 points with a recording delegate that hands out pins and counts them. The tile
 * tests make their own maps, swap the shared cache's templates for the length of the test, preload
 * plain tiles, and render into images. Since the cache, the animation clock and the location
 * manager are process-wide, tests that change templates or the location put them back before they
 * end.
 */
#include "platform/maps/MapView.h"

#include "platform/maps/TileCache.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AnimationClock.h"
#include "platform/location/LocationManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::maps;

namespace {

// Sends one mouse event straight to the widget. sendEvent returns after the widget has handled it,
// so a test can check the effect on its next line.
void mouse(QWidget &widget, QEvent::Type type, const QPoint &point)
{
    // Qt tells the buttons held after the event from the one that caused it. A release leaves none
    // held but names the left one; a move has the left one held but is caused by none.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget.mapToGlobal(QPointF(point)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void click(QWidget &widget, const QPoint &point)
{
    mouse(widget, QEvent::MouseButtonPress, point);
    mouse(widget, QEvent::MouseButtonRelease, point);
}

// Covers the whole distance in a single move, so the drag has no steps in between.
void drag(QWidget &widget, const QPoint &from, const QPoint &to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// Hands out red pins and records what the map asks and reports. `made` counts the pins returned,
// reused ones included; `reused` counts those that came out of the map's own store.
class Recorder : public MapViewDelegate
{
public:
    std::unique_ptr<AnnotationView> viewForAnnotation(MapView &map, const AnnotationRef &annotation) override
    {
        // The user's own position gets no pin, so it never enters the counts.
        if (annotation == map.userLocation())
            return nullptr;
        std::unique_ptr<AnnotationView> view = map.dequeueReusableAnnotationView(QStringLiteral("pin"));
        if (view)
            ++reused;
        else
            view = std::make_unique<AnnotationView>(annotation, QStringLiteral("pin"));
        // The pin stays 20 by 30 points whatever the ratio: at ratio 2 the image has 40 by 60
        // pixels, and the ratio set on it brings that back to points.
        QImage image(int(20 * imageRatio), int(30 * imageRatio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        image.setDevicePixelRatio(imageRatio);
        view->setImage(image);
        // Lifts the view by half its height, so the middle of the pin's lower edge, not its
        // centre, stands on the place.
        view->setCenterOffset({0, -15});
        ++made;
        return view;
    }
    void didSelectAnnotationView(MapView &, AnnotationView &view) override { selected.push_back(view.annotation()); }
    void didDeselectAnnotationView(MapView &, AnnotationView &view) override { deselected.push_back(view.annotation()); }
    void didUpdateUserLocation(MapView &, UserLocation &) override { ++userUpdates; }

    qreal imageRatio = 1;
    int made = 0;
    int reused = 0;
    int userUpdates = 0;
    std::vector<AnnotationRef> selected;
    std::vector<AnnotationRef> deselected;
};

AnnotationRef place(double latitude, double longitude)
{
    auto annotation = std::make_shared<Annotation>();
    annotation->setCoordinate({latitude, longitude});
    return annotation;
}

// The recorder is declared before the map, so it is destroyed after it. The delegate is taken off
// in TearDown all the same, before either goes.
class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mode is set on the shared clock, not on this map, and is not set back by TearDown.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        map.resize(400, 400);
        map.setDelegate(&recorder);
        map.show();
    }
    void TearDown() override { map.setDelegate(nullptr); }

    Recorder recorder;
    MapView map;
};

} // namespace

// The world is a square 256 units wide with longitude 0 at x = 128, and y grows southwards. A y of
// -50 lies above its top edge and comes back as the highest latitude; 89.9 degrees lands on that
// same edge.
TEST(MapProjection, RoundTripsAndClampsLatitudeAt85)
{
    const Coordinate seattle{47.6062, -122.3321};
    const Coordinate back = coordinateOfWorldPoint(worldPoint(seattle));
    EXPECT_NEAR(back.latitude, seattle.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, seattle.longitude, 1e-9);
    EXPECT_NEAR(worldPoint({89.9, 0}).y(), worldPoint({MaximumLatitude, 0}).y(), 1e-9);
    EXPECT_NEAR(coordinateOfWorldPoint({128, -50}).latitude, MaximumLatitude, 1e-9);
    EXPECT_DOUBLE_EQ(worldPoint({0, 0}).x(), 128);
}

TEST_F(MapViewTest, ShowAnnotations_FitsAll_AMinimumSpanForOne_NoChangeForNone)
{
    // An empty list must leave the region exactly as it was, so the old one is kept for
    // comparison.
    const Region before = map.region();
    map.showAnnotations({}, false);
    EXPECT_EQ(map.region(), before);

    map.showAnnotations({place(47.6, -122.3)}, false);
    EXPECT_DOUBLE_EQ(map.region().center.latitude, 47.6);
    // A single place has no extent of its own. Without a minimum the span would be zero.
    EXPECT_DOUBLE_EQ(map.region().span.latitudeDelta, MapView::MinimumSpanDegrees);
    EXPECT_DOUBLE_EQ(map.region().span.longitudeDelta, MapView::MinimumSpanDegrees);

    // Latitudes from 47.2 to 48.0 give the centre 47.6 and a spread of 0.8; longitudes from -122.5
    // to -122.1 give -122.3 and 0.4. The span may come out larger, as the region has to take the
    // shape of the widget.
    const std::vector<AnnotationRef> all{place(47.2, -122.5), place(48.0, -122.1), place(47.6, -122.3)};
    map.showAnnotations(all, true);
    // This call was animated, so the final region is read once the clock has nothing left to run.
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return kit::AnimationClock::shared().isIdle(); }, 20000));
    const Region fitted = map.region();
    EXPECT_NEAR(fitted.center.latitude, 47.6, 1e-9);
    EXPECT_NEAR(fitted.center.longitude, -122.3, 1e-9);
    EXPECT_GE(fitted.span.latitudeDelta, 0.8);
    EXPECT_GE(fitted.span.longitudeDelta, 0.4);
    for (const AnnotationRef &annotation : all) {
        const QPointF point = map.pointForCoordinate(annotation->coordinate());
        EXPECT_TRUE(QRectF(map.rect()).contains(point)) << point.x() << "," << point.y();
    }
}

TEST_F(MapViewTest, RegionsStayInsideTheWorld)
{
    // Latitude is clamped but longitude wraps: 200 - 360 = -160. The spans are cut from 500 to 180
    // and from 900 to 360.
    map.setRegion({{89, 200}, {500, 900}});
    EXPECT_DOUBLE_EQ(map.region().center.latitude, MaximumLatitude);
    EXPECT_DOUBLE_EQ(map.region().center.longitude, -160);
    EXPECT_DOUBLE_EQ(map.region().span.latitudeDelta, 180);
    EXPECT_DOUBLE_EQ(map.region().span.longitudeDelta, 360);
    // NaN compares false with everything, so a plain clamp could let it through. The centre must
    // become 0, and the negative span must become a positive one.
    map.setRegion({{NAN, 0}, {-1, 0}});
    EXPECT_DOUBLE_EQ(map.region().center.latitude, 0);
    EXPECT_GT(map.region().span.latitudeDelta, 0);
}

// Fifty places lie 0.1 degrees apart from 47.0 to 51.9, while a region of 0.2 degrees shows a
// handful. The second region has no place in common with the first, so views left over from the
// first can serve it.
TEST_F(MapViewTest, ViewsExistOnlyOnScreen_AndAreReusedByIdentifier)
{
    std::vector<AnnotationRef> places;
    for (int i = 0; i < 50; ++i)
        places.push_back(place(47.0 + i * 0.1, -122.3));
    map.setRegion({{47.05, -122.3}, {0.2, 0.2}});
    map.addAnnotations(places);
    // The upper bound of 10 leaves room for pins whose place is just off the screen, and is still
    // far from the 50 that one view per place would need.
    const int first = map.liveAnnotationViewCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 10);
    map.setRegion({{50.0, -122.3}, {0.2, 0.2}});
    EXPECT_GT(recorder.reused, 0) << "views of places that left the screen serve the new ones";
    EXPECT_LT(map.liveAnnotationViewCount(), 10);
    map.removeAnnotations(places);
    EXPECT_EQ(map.liveAnnotationViewCount(), 0);
}

TEST_F(MapViewTest, TapSelectsThePin_TapOnBareMapDeselects)
{
    const AnnotationRef a = place(47.6, -122.3);
    map.setRegion({{47.6, -122.3}, {0.1, 0.1}});
    map.addAnnotation(a);
    // Aims at the middle of the pin, which is drawn 15 points above its place.
    const QPoint pin = (map.pointForCoordinate(a->coordinate()) + QPointF(0, -15)).toPoint();
    click(map, pin);
    ASSERT_EQ(recorder.selected.size(), 1u);
    EXPECT_EQ(recorder.selected[0], a);
    EXPECT_EQ(map.selectedAnnotations(), std::vector<AnnotationRef>{a});
    EXPECT_TRUE(map.viewForAnnotation(a)->isSelected());
    // The place is at the centre of the map, so a corner is well clear of its pin.
    click(map, QPoint(10, 390));
    ASSERT_EQ(recorder.deselected.size(), 1u);
    EXPECT_TRUE(map.selectedAnnotations().empty());
}

TEST_F(MapViewTest, DragPansWithoutSelecting_InteractionOffIgnoresTouches)
{
    map.setRegion({{47.6, -122.3}, {0.1, 0.1}});
    const Region before = map.region();
    // Moves 60 points to the right. The ground follows the pointer, so the centre goes west and
    // its longitude falls; the zoom must not change with it.
    drag(map, QPoint(200, 200), QPoint(260, 200));
    EXPECT_LT(map.region().center.longitude, before.center.longitude) << "dragging east shows what lies west";
    EXPECT_DOUBLE_EQ(map.region().span.longitudeDelta, before.span.longitudeDelta);

    map.setUserInteractionEnabled(false);
    const Region still = map.region();
    drag(map, QPoint(200, 200), QPoint(300, 300));
    EXPECT_EQ(map.region(), still);
}

// The order matters: the source is switched off and the position cleared before the map starts to
// listen, so the one update counted later can come from nothing but this test's setLocation.
TEST_F(MapViewTest, UserLocationFollowsTheLocationManagerWhileShown)
{
    platform::location::LocationManager &manager = platform::location::LocationManager::shared();
    manager.setSource(platform::location::LocationManager::Source::None);
    manager.setLocation(std::nullopt);
    map.setShowsUserLocation(true);
    EXPECT_TRUE(manager.isUpdating());
    EXPECT_EQ(map.annotations().size(), 0u) << "no position yet";
    manager.setLocation(platform::location::Coordinate{47.61, -122.33});
    EXPECT_EQ(recorder.userUpdates, 1);
    // The user's location is listed among the annotations, but not before it has a position.
    ASSERT_EQ(map.annotations().size(), 1u);
    EXPECT_EQ(map.annotations()[0], map.userLocation());
    EXPECT_DOUBLE_EQ(map.userLocation()->coordinate().latitude, 47.61);
    map.setShowsUserLocation(false);
    EXPECT_FALSE(manager.isUpdating());
    // A position set after the map has stopped listening must leave the count at 1.
    manager.setLocation(platform::location::Coordinate{1, 1});
    EXPECT_EQ(recorder.userUpdates, 1);
    // The manager is shared, so the position is cleared for the tests that follow.
    manager.setLocation(std::nullopt);
}

// Setting a camera does two things: the whole camera can be read back as it was given, and its
// centre becomes the centre of the region.
TEST_F(MapViewTest, CameraIsStored_AndCentresTheMap)
{
    Camera camera;
    camera.centerCoordinate = {47.57, -122.35};
    camera.pitch = 45;
    camera.altitude = 500;
    map.setCamera(camera);
    EXPECT_EQ(map.camera(), camera);
    EXPECT_DOUBLE_EQ(map.region().center.latitude, 47.57);
}

TEST_F(MapViewTest, APanKeepsTheViewsOfPlacesThatStayOnScreen)
{
    // The places run from 47.55 to 47.645 and from -122.35 to -122.255. The region starts at 47.6,
    // -122.3 and ends at 47.61, -122.31 with 0.15 degrees to each side, so all twenty stay inside
    // it throughout the pan.
    std::vector<AnnotationRef> places;
    for (int i = 0; i < 20; ++i)
        places.push_back(place(47.55 + i * 0.005, -122.35 + i * 0.005));
    map.setRegion({{47.6, -122.3}, {0.3, 0.3}});
    map.addAnnotations(places);
    ASSERT_EQ(map.liveAnnotationViewCount(), 20);
    // Keeps the addresses of the views: comparing them later shows that the same objects are still
    // in place, not equal ones made anew.
    std::vector<AnnotationView *> before;
    for (const AnnotationRef &annotation : places)
        before.push_back(map.viewForAnnotation(annotation));
    const int made = recorder.made;
    for (int step = 1; step <= 10; ++step)
        map.setRegion({{47.6 + step * 0.001, -122.3 - step * 0.001}, {0.3, 0.3}});
    EXPECT_EQ(recorder.made, made) << "no view is asked for again while its place stays on screen";
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(map.viewForAnnotation(places[i]), before[i]) << i;

    // One place leaves, and its view serves the one that comes.
    const AnnotationRef far = place(10, 10);
    // A place off the screen is an annotation without a view; it gets one when the region moves to
    // it.
    map.addAnnotation(far);
    EXPECT_EQ(map.viewForAnnotation(far), nullptr);
    map.setRegion({{10, 10}, {0.3, 0.3}});
    ASSERT_NE(map.viewForAnnotation(far), nullptr);
    EXPECT_EQ(map.liveAnnotationViewCount(), 1);
    EXPECT_EQ(map.viewForAnnotation(places[0]), nullptr);
}

// Pins whose images are drawn for another screen density stand on their place at their size in
// points, at the painter's density.
TEST_F(MapViewTest, PinsAreDrawnAtTheirSizeInPointsAtEveryDensity)
{
    // The pairs have the image coarser than, equal to and finer than the device. A mistake in
    // either ratio would change the pin's size: a double-density image taken as 40 by 60 points
    // would cover the probes 12 points to the side.
    const struct
    {
        qreal imageRatio;
        qreal deviceRatio;
    } cases[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {3, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.imageRatio << ", device " << c.deviceRatio);
        MapView fresh;
        Recorder delegate;
        delegate.imageRatio = c.imageRatio;
        fresh.resize(200, 200);
        fresh.setDelegate(&delegate);
        fresh.setRegion({{47.6, -122.3}, {0.1, 0.1}});
        const AnnotationRef a = place(47.6, -122.3);
        fresh.addAnnotation(a);
        QImage frame(int(200 * c.deviceRatio), int(200 * c.deviceRatio), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(c.deviceRatio);
        // Drawn twice, so that a second pass that builds on something kept from the first has to
        // give the same pin.
        for (int pass = 0; pass < 2; ++pass) {
            frame.fill(Qt::black);
            QPainter painter(&frame);
            fresh.render(painter);
            painter.end();
            // 20 by 30 points, its centre 15 points above the place.
            const QPointF point = fresh.pointForCoordinate(a->coordinate());
            // Takes a position in points to a pixel of the frame: (100, 85) at device ratio 2
            // reads pixel (200, 170).
            const auto at = [&](double x, double y) { return frame.pixelColor(int(x * c.deviceRatio), int(y * c.deviceRatio)); };
            // The pin covers 10 points to either side of the place and 30 above it. Three probes
            // lie inside, two of them a point from opposite corners; the other four lie 2 or 3
            // points beyond its edges.
            EXPECT_EQ(at(point.x(), point.y() - 15), QColor(Qt::red));
            EXPECT_EQ(at(point.x() - 9, point.y() - 29), QColor(Qt::red));
            EXPECT_EQ(at(point.x() + 9, point.y() - 1), QColor(Qt::red));
            EXPECT_NE(at(point.x() - 12, point.y() - 15), QColor(Qt::red));
            EXPECT_NE(at(point.x() + 12, point.y() - 15), QColor(Qt::red));
            EXPECT_NE(at(point.x(), point.y() - 33), QColor(Qt::red));
            EXPECT_NE(at(point.x(), point.y() + 3), QColor(Qt::red));
        }
        // The delegate was declared after the map and is destroyed before it, so the map has to
        // let go of it here.
        fresh.setDelegate(nullptr);
    }
}

// Tiles at a zoom between two levels are scaled once and then copied on whole pixels: they still
// cover the map edge to edge, also after a pan and at a second density.
TEST(MapViewTiles, ScaledTilesCoverTheMapWithoutSeams)
{
    const QString tiles = QStringLiteral("http://tiles.test.invalid/{z}/{x}/{y}.png");
    TileCache &cache = TileCache::shared();
    // The cache is shared, so its templates are kept here and put back at the end.
    const QString standard = cache.standardTemplate();
    const QString flyover = cache.flyoverTemplate();
    cache.setTemplates(tiles, QString());
    const QColor ground(0x12, 0x34, 0x56);
    QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(ground);
    // The spans are chosen to fall between two zoom levels, where tiles must be scaled, and the
    // ratios include 1.5, where a point is not a whole number of pixels.
    const struct
    {
        double span;
        qreal ratio;
    } cases[] = {{0.3, 1}, {0.37, 1}, {0.5, 2}, {0.9, 1.5}, {1.3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "span " << c.span << ", ratio " << c.ratio);
        MapView map;
        // Odd sizes keep the edges of the map from falling neatly on tile edges.
        map.resize(333, 407);
        for (int step = 0; step < 3; ++step) {
            // Each step shifts the centre by a small share of the span, 1.3% north and 2.1% west,
            // so the tile edges fall at new fractions of a pixel.
            map.setRegion({{47.6 + step * c.span * 0.013, -122.3 - step * c.span * 0.021}, {c.span, c.span}});
            // The tiny addition keeps a level that was computed a hair under a whole number from
            // being rounded down: 8.9999999999 counts as 9.
            const int zoom = int(std::floor(map.zoomLevel() + 1e-9));
            ASSERT_GT(std::fabs(map.zoomLevel() - zoom), 0.01) << "a zoom between levels";
            // Corners of the map counted in tiles: the whole part is the column or row, the
            // fraction the position inside that tile.
            const QPointF first = worldPoint(map.coordinateForPoint(QPointF(0, 0))) * std::exp2(zoom) / TileSize;
            const QPointF last = worldPoint(map.coordinateForPoint(QPointF(map.width(), map.height()))) * std::exp2(zoom) / TileSize;
            // Goes one tile past the screen on each side, so a tile needed at the border through
            // rounding is in memory too.
            for (int x = int(first.x()) - 1; x <= int(last.x()) + 1; ++x)
                for (int y = int(first.y()) - 1; y <= int(last.y()) + 1; ++y)
                    cache.preload(tiles, zoom, x, y, tile);
            // Rounded up so the last part of a point gets a pixel: 333 points at ratio 1.5 are
            // 499.5 pixels, hence 500.
            QImage frame(int(std::ceil(map.width() * c.ratio)), int(std::ceil(map.height() * c.ratio)), QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(c.ratio);
            // White stands out from the ground colour: the three channels differ by 237 + 203 +
            // 169 = 609. With a limit of 6, a seam that lets through about 1% of white is already
            // counted.
            frame.fill(Qt::white);
            QPainter painter(&frame);
            map.render(painter);
            painter.end();
            int off = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const QColor pixel = frame.pixelColor(x, y);
                    // The comparison is made before the addition, so `off` grows by one for a
                    // wrong pixel, not by the size of its error.
                    off += std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green())
                            + std::abs(pixel.blue() - ground.blue())
                        > 6;
                }
            EXPECT_EQ(off, 0) << "step " << step;
        }
    }
    cache.clearMemory();
    cache.setTemplates(standard, flyover);
}

namespace {

// The pixels of `a` without one of about their colour in `b` at most a pixel away. Pictures that
// differ only by a pixel of rounding (and the resampling of scaled tiles) have a few, at edges.
int pixelsWithoutAMatch(const QImage &a, const QImage &b)
{
    // Brings both to 32 bits a pixel, so that a row can be read as an array of QRgb.
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    const auto near = [](QRgb p, QRgb q) {
        // The limit is on the sum of the three channels: differences of 30, 30 and 20 still match,
        // 30, 30 and 21 do not.
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) <= 80;
    };
    int unmatched = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= second.height())
                    continue;
                const auto *other = reinterpret_cast<const QRgb *>(second.constScanLine(yy));
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int xx = x + dx;
                    // The bounds are tested first, so nothing is read past the ends of the row.
                    found = xx >= 0 && xx < second.width() && near(row[x], other[xx]);
                }
            }
            unmatched += !found;
        }
    }
    return unmatched;
}

} // namespace

// A pan along a meridian (whose scale changes a little on every frame) draws its later frames
// from what it drew before: each still shows what a map opened at that region shows.
TEST(MapViewPan, EveryFrameOfAPanShowsWhatAFreshMapShows)
{
    const QString tiles = QStringLiteral("http://tiles.test.invalid/{z}/{x}/{y}.png");
    TileCache &cache = TileCache::shared();
    const QString standard = cache.standardTemplate();
    const QString flyover = cache.flyoverTemplate();
    cache.setTemplates(tiles, QString());
    std::vector<AnnotationRef> places;
    // A grid of 81 pins with odd rows shifted by 0.012 degrees, so that a block drawn out of place
    // does not easily fall on other pins.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            places.push_back(place(47.45 + i * 0.037, -122.45 + j * 0.031 + (i % 2) * 0.012));
    const Span span{0.3, 0.3};
    // A step moves the centre 0.003 degrees north; thirty steps make 0.09, under a third of the
    // span, so much of one picture can be used for the next.
    const auto regionAt = [&](int step) { return Region{{47.6 + step * 0.003, -122.3}, span}; };
    const auto preload = [&](MapView &map) {
        const int zoom = int(std::floor(map.zoomLevel() + 1e-9));
        const QPointF first = worldPoint(map.coordinateForPoint(QPointF(0, 0))) * std::exp2(zoom) / TileSize;
        const QPointF last = worldPoint(map.coordinateForPoint(QPointF(map.width(), map.height()))) * std::exp2(zoom) / TileSize;
        for (int x = int(first.x()) - 1; x <= int(last.x()) + 1; ++x)
            for (int y = int(first.y()) - 1; y <= int(last.y()) + 1; ++y) {
                QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
                // The hue changes from tile to tile, by 67 degrees per column and 31 per row, so a
                // misplaced tile shows. The bar adds a sharp horizontal edge inside the tile,
                // where a vertical shift would otherwise go unseen.
                tile.fill(QColor::fromHsv((x * 67 + y * 31) % 360, 90, 230));
                QPainter painter(&tile);
                painter.fillRect(QRect(40, 100, 180, 3), Qt::darkGreen);
                painter.end();
                cache.preload(tiles, zoom, x, y, tile);
            }
    };
    const auto draw = [](MapView &map, qreal ratio) {
        QImage frame(int(map.width() * ratio), int(map.height() * ratio), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        map.render(painter);
        return frame;
    };
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        Recorder recorder;
        MapView panned;
        panned.resize(300, 360);
        panned.setDelegate(&recorder);
        // Every tile of the pan in memory first: a tile that comes later starts the picture over.
        panned.setRegion(regionAt(30));
        preload(panned);
        panned.setRegion(regionAt(0));
        preload(panned);
        panned.addAnnotations(places);
        // Every step is drawn, though just 0, 10, 20 and 30 are compared: the frames in between
        // are what the later ones build on, and any drift has to have time to add up.
        for (int step = 0; step <= 30; ++step) {
            panned.setRegion(regionAt(step));
            const QImage frame = draw(panned, ratio);
            if (step % 10 != 0)
                continue;
            // A second map, opened right at this region with nothing drawn before, gives the
            // picture to compare with.
            Recorder freshRecorder;
            MapView fresh;
            fresh.resize(panned.size());
            fresh.setDelegate(&freshRecorder);
            fresh.setRegion(regionAt(step));
            fresh.addAnnotations(places);
            const QImage expected = draw(fresh, ratio);
            // Makes sure that enough pins are on screen for the comparison to say something about
            // them.
            ASSERT_GT(panned.liveAnnotationViewCount(), 30);
            // A block out of place by two pixels leaves some 5% without a match.
            const int allowed = frame.width() * frame.height() / 200;
            EXPECT_LT(pixelsWithoutAMatch(frame, expected), allowed) << "step " << step;
            EXPECT_LT(pixelsWithoutAMatch(expected, frame), allowed) << "step " << step;
            fresh.setDelegate(nullptr);
        }
        // At rest, the map is drawn again at its own scale: just what a fresh map draws.
        Recorder freshRecorder;
        MapView fresh;
        fresh.resize(panned.size());
        fresh.setDelegate(&freshRecorder);
        fresh.setRegion(regionAt(30));
        fresh.addAnnotations(places);
        const QImage expected = draw(fresh, ratio);
        // Equality is exact here, unlike during the pan. The map is drawn anew at each try, as the
        // picture at rest may need the main queue to run first.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return draw(panned, ratio) == expected; }, 20000));
        fresh.setDelegate(nullptr);
        panned.setDelegate(nullptr);
    }
    cache.clearMemory();
    cache.setTemplates(standard, flyover);
}

// Only the tiles the map shows are asked for: what it draws ahead around the screen comes from
// tiles already in memory.
TEST(MapViewPan, OnlyTheTilesOnScreenAreAskedFor)
{
    TileCache &cache = TileCache::shared();
    const QString standard = cache.standardTemplate();
    const QString flyover = cache.flyoverTemplate();
    const QString tiles = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
    cache.setTemplates(tiles, QString());
    // Tiles left by earlier tests would hide a request, so the memory is emptied before anything
    // is counted.
    cache.clearMemory();
    MapView map;
    map.resize(200, 200);
    map.setRegion({{47.6, -122.3}, {0.3, 0.3}});
    const int zoom = int(std::floor(map.zoomLevel() + 1e-9));
    // Centred on a tile, the screen shows that tile alone; its neighbours lie just past the edges.
    const double tileWorld = TileSize / std::exp2(zoom);
    const QPointF centre = worldPoint(map.centerCoordinate()) / tileWorld;
    // Rounding down to the tile's corner and adding a half puts the centre in the middle of the
    // tile.
    map.setRegion({coordinateOfWorldPoint((QPointF(std::floor(centre.x()), std::floor(centre.y())) + QPointF(0.5, 0.5)) * tileWorld),
                   map.region().span});
    // The new latitude changes the scale a little. If that tipped the zoom into another level, the
    // tiles worked out below would be the wrong ones.
    ASSERT_EQ(int(std::floor(map.zoomLevel() + 1e-9)), zoom);
    const QPointF first = worldPoint(map.coordinateForPoint(QPointF(0, 0))) * std::exp2(zoom) / TileSize;
    const QPointF last = worldPoint(map.coordinateForPoint(QPointF(map.width(), map.height()))) * std::exp2(zoom) / TileSize;
    QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::gray);
    // No border is added this time: the neighbours must be missing from memory, so that asking for
    // one would raise the count.
    for (int x = int(first.x()); x <= int(last.x()); ++x)
        for (int y = int(first.y()); y <= int(last.y()); ++y)
            cache.preload(tiles, zoom, x, y, tile);
    QImage frame(200, 200, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        QPainter painter(&frame);
        map.render(painter);
    };
    const int sent = cache.requestsSent();
    // Repeated so that work put off to a later frame would also show up in the count.
    for (int pass = 0; pass < 30; ++pass)
        draw();
    EXPECT_EQ(cache.requestsSent(), sent) << "every tile on screen is in memory";
    // A tile's width further east, new tiles are on screen and asked for.
    map.setRegion({{map.centerCoordinate().latitude, map.centerCoordinate().longitude + 360.0 / std::exp2(zoom)}, map.region().span});
    draw();
    EXPECT_GT(cache.requestsSent(), sent);
    cache.clearMemory();
    cache.setTemplates(standard, flyover);
}
