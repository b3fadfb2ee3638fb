/*
 * Shows a pannable, zoomable map of tiles with annotation images on top, and handles taps, drags
 * and the wheel. The region is the lasting state; centre and zoom are worked out from it through
 * shownView, which an animation overrides with its current step. Region changes go through
 * setRegion, which refreshes the annotation views and then tells the delegate. Views exist only
 * for annotations near the widget or selected, and pass through pools by identifier. Painting
 * copies cached blocks of tiles and pins while the map is not animating, and otherwise draws tiles
 * and pins directly.
 */
#include "platform/maps/MapView.h"

#include "platform/maps/TileCache.h"

#include "platform/kit/AnimationClock.h"
#include "platform/location/LocationManager.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace platform::maps {

namespace {

// Bounds the zoom in viewFor and, cast to int, the tile level in tileLevel, so it has to stay a
// whole number.
constexpr double MaximumZoom = 19.0;
// Views are kept for annotations this far outside the widget, so a pan does not make and drop
// them at the edge on every frame. It reaches past the blocks on screen (BlockPoints) by a pin's
// height: a block at the edge is drawn with every pin that touches it, not again for each place
// that comes.
constexpr int ViewMargin = 192;
// Counts views per reuse identifier, not over all pools; recycle destroys what comes beyond it.
constexpr int ReusePoolLimit = 64;
// Widget points the pointer may wander from the press and still count as a tap.
constexpr double TapSlop = 6.0;
// Each region change restarts this wait, so it runs from the last change of a pan, not the first.
constexpr int SettleMilliseconds = 250;

// Painted once, on the first call. Copies of a QImage share one cache key, so the caches keyed on
// it in pinAtRatio and pinsOn see a single picture however many pins use it. The tip is at the
// bottom centre, which makeView's offset relies on.
QImage defaultPin()
{
    static const QImage pin = [] {
        QImage image(22, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.moveTo(11, 31);
        path.cubicTo(3, 20, 1, 15, 1, 11);
        // A negative sweep runs clockwise in Qt: from the left end of the circle (1, 11) over the
        // top to the right end (21, 11), where the second curve goes back down to the tip.
        path.arcTo(QRectF(1, 1, 20, 20), 180, -180);
        path.cubicTo(21, 15, 19, 20, 11, 31);
        painter.fillPath(path, QColor(0xd3, 0x2f, 0x2f));
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(11, 11), 4, 4);
        return image;
    }();
    return pin;
}

// Shared like the pin, but the dot is concentric with its image, so it needs no centre offset to
// stand on its coordinate.
QImage userDot()
{
    static const QImage dot = [] {
        QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 122, 255, 60));
        painter.drawEllipse(QRectF(0, 0, 22, 22));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(4, 4, 14, 14));
        painter.setBrush(QColor(0, 122, 255));
        painter.drawEllipse(QRectF(6, 6, 10, 10));
        return image;
    }();
    return dot;
}

// Makes any input usable: a longitude of 190 wraps to -170, a span that is zero, negative or not
// finite becomes 1 degree, and one too large is cut to the whole world. setRegion stores only what
// comes out of here.
Region clampRegion(Region region)
{
    // Has to come first: a NaN passes through std::clamp unchanged, and the remainder of an
    // infinity is NaN. One bad coordinate resets both.
    if (!std::isfinite(region.center.latitude) || !std::isfinite(region.center.longitude))
        region.center = {};
    region.center.latitude = std::clamp(region.center.latitude, -MaximumLatitude, MaximumLatitude);
    region.center.longitude = std::remainder(region.center.longitude, 360.0);
    const auto spanOf = [](double value, double maximum) {
        return std::isfinite(value) && value > 0 ? std::min(value, maximum) : 1.0;
    };
    region.span.latitudeDelta = spanOf(region.span.latitudeDelta, 180.0);
    region.span.longitudeDelta = spanOf(region.span.longitudeDelta, 360.0);
    return region;
}

} // namespace

MapView::MapView(QWidget *parent) : QWidget(parent), m_userLocation(std::make_shared<UserLocation>())
{
    // Qt no longer clears the background before painting, so render must cover the whole widget
    // itself; water colour is laid under the tiles for that reason.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMilliseconds);
    // The flag is used up by the next renderBlocks, which then draws again the blocks whose scale
    // is slightly off.
    QObject::connect(m_settle, &QTimer::timeout, this, [this] {
        m_settling = true;
        update();
    });
    m_userLocation->setTitle(QStringLiteral("My Location"));
    // The shared cache holds this callback, so it captures a guarded pointer that turns null with
    // the widget rather than a bare this.
    QPointer<MapView> self(this);
    m_tileListener = TileCache::shared().addListener([self] {
        if (self)
            self->update();
    });
}

// Takes back what this view registered with shared objects. setShowsUserLocation returns at once
// if the position is already off, so the location manager gets one stop for each start.
MapView::~MapView()
{
    if (m_animation)
        m_animation->stop(false);
    TileCache::shared().removeListener(m_tileListener);
    setShowsUserLocation(false);
}

// --- Region ---

MapView::View MapView::viewFor(const Region &region) const
{
    // At least one point, so a widget not yet laid out gives a finite zoom. At zoom 0 the world is
    // one TileSize wide: on a widget two tiles wide, a longitude span of 90 degrees covers a
    // quarter tile, which gives log2(2 / 0.25) = 3.
    const double width = std::max(1, this->width());
    const double height = std::max(1, this->height());
    View view;
    view.centerWorld = worldPoint(region.center);
    const double lonPixels = region.span.longitudeDelta / 360.0 * TileSize;
    // Both edges are held inside the projection's range, so a span near a pole is measured only as
    // far as the map reaches.
    const double north = std::min(MaximumLatitude, region.center.latitude + region.span.latitudeDelta / 2);
    const double south = std::max(-MaximumLatitude, region.center.latitude - region.span.latitudeDelta / 2);
    // World y grows southwards, hence south minus north. The lower bound keeps the division below
    // from meeting zero.
    const double latPixels = std::max(1e-9, worldPoint({south, 0}).y() - worldPoint({north, 0}).y());
    // The smaller of the two zooms is taken, so the whole requested region fits and the other
    // direction shows more than was asked.
    const double zoom = std::min(std::log2(width / std::max(1e-9, lonPixels)), std::log2(height / latPixels));
    view.zoom = std::clamp(zoom, 0.0, MaximumZoom);
    return view;
}

// During an animation m_region already holds the target while the screen shows a step on the way.
// Code that turns points into coordinates or back must use this view, or taps and pins would be
// off until the animation ends.
MapView::View MapView::shownView() const
{
    return m_animatedView ? *m_animatedView : viewFor(m_region);
}

double MapView::zoomLevel() const
{
    return shownView().zoom;
}

// The target is stored at once and only the shown view moves gradually. The delegate is therefore
// told when the move begins, not when it ends.
void MapView::setRegion(const Region &requested, bool animated)
{
    // Read before the running animation is stopped, so a new move starts from what is on screen
    // even when it interrupts another.
    const View from = shownView();
    if (m_animation) {
        // Moved out of the member first, so m_animation is already empty should stopping it call
        // back into this view.
        kit::Ref<kit::Animation> running = std::move(m_animation);
        running->stop(false);
    }
    m_region = clampRegion(requested);
    const View to = viewFor(m_region);
    if (animated && isVisible()) {
        QPointer<MapView> self(this);
        // Set before the first step arrives; a paint in between would otherwise show the target
        // for a moment.
        m_animatedView = from;
        m_animation = std::make_shared<kit::Animation>(
            0.3, 0.0, kit::TimingCurve::easeInOut(),
            [self, from, to](double progress) {
                if (!self)
                    return;
                View step;
                // Zoom is a logarithm, so equal steps multiply the scale evenly: halfway from 10
                // to 12 is 11, twice the starting scale.
                step.zoom = from.zoom + (to.zoom - from.zoom) * progress;
                step.centerWorld = from.centerWorld + (to.centerWorld - from.centerWorld) * progress;
                self->m_animatedView = step;
                self->updateAnnotationViews();
                self->update();
            },
            [self](bool) {
                if (!self)
                    return;
                // Dropping the step is what ends the animated state, as shownView and render test
                // m_animatedView and not m_animation. From here the view follows m_region and
                // blocks are used again.
                self->m_animatedView.reset();
                self->updateAnnotationViews();
                self->update();
            });
        kit::AnimationClock::shared().add(m_animation);
    } else {
        m_animatedView.reset();
    }
    regionChanged(animated);
}

void MapView::setCenterCoordinate(const Coordinate &center, bool animated)
{
    // Keeps the span as it was requested, not the one on screen, so repeated moves do not let it
    // creep.
    setRegion({center, m_region.span}, animated);
}

void MapView::regionChanged(bool animated)
{
    // Without blocks there is nothing to redraw at an exact scale. Starting a running timer
    // restarts it, so it fires only after the region has been still for the whole interval.
    if (!m_blocks.empty())
        m_settle->start();
    updateAnnotationViews();
    update();
    // Told last, once the views match the new region, so the delegate can look up views or set
    // another region from its callback.
    if (m_delegate)
        m_delegate->regionDidChange(*this, animated);
}

void MapView::setMapType(MapType type)
{
    m_mapType = type;
    // A repaint is enough: the type is part of the block setting, so renderBlocks drops the blocks
    // of the former type by itself.
    update();
}

void MapView::setUserInteractionEnabled(bool enabled)
{
    // The attribute lets mouse events pass to the widget underneath; the flag is what the press
    // and wheel handlers test themselves.
    m_interaction = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void MapView::setCamera(const Camera &camera, bool animated)
{
    // The camera is stored whole, but only its centre moves the map; the span stays as it is.
    m_camera = camera;
    setCenterCoordinate(camera.centerCoordinate, animated);
}

// --- Geometry ---

QPointF MapView::pointForCoordinate(const Coordinate &coordinate) const
{
    return pointIn(shownView(), coordinate);
}

QPointF MapView::pointIn(const View &view, const Coordinate &coordinate) const
{
    // World units become points by a factor of two to the zoom: at zoom 3 a place 10 units right
    // of the centre lands 80 points right of the widget's middle.
    const double scale = std::exp2(view.zoom);
    return (worldPoint(coordinate) - view.centerWorld) * scale + QPointF(width() / 2.0, height() / 2.0);
}

Coordinate MapView::coordinateForPoint(const QPointF &point) const
{
    // The exact inverse of pointIn for the same view; a change to one needs the same change to the
    // other.
    const View view = shownView();
    const double scale = std::exp2(view.zoom);
    return coordinateOfWorldPoint(view.centerWorld + (point - QPointF(width() / 2.0, height() / 2.0)) / scale);
}

// --- Annotations ---

void MapView::addAnnotation(const AnnotationRef &annotation)
{
    addAnnotations({annotation});
}

void MapView::addAnnotations(const std::vector<AnnotationRef> &annotations)
{
    // A thousand places at once: one look-up each, not a walk over the ones already there.
    std::unordered_set<const Annotation *> present;
    // Identity is the address, so two separate annotations at one place both stay. Null entries
    // are skipped, and an annotation given twice in one call is added once because its second
    // insert fails.
    present.reserve(m_annotations.size() + annotations.size());
    for (const AnnotationRef &annotation : m_annotations)
        present.insert(annotation.get());
    for (const AnnotationRef &annotation : annotations)
        if (annotation && present.insert(annotation.get()).second)
            m_annotations.push_back(annotation);
    updateAnnotationViews();
    update();
}

void MapView::removeAnnotation(const AnnotationRef &annotation)
{
    removeAnnotations({annotation});
}

// Takes annotations out of the list, the selection and the view map together, so no bare pointer
// to a removed one stays in m_selected. The user's position is left alone here; it goes only
// through setShowsUserLocation. The delegate gets no deselect call for a removed annotation.
void MapView::removeAnnotations(const std::vector<AnnotationRef> &annotations)
{
    std::unordered_set<const Annotation *> gone;
    for (const AnnotationRef &annotation : annotations)
        if (annotation && annotation != m_userLocation)
            gone.insert(annotation.get());
    if (gone.empty())
        return;
    std::erase_if(m_annotations, [&gone](const AnnotationRef &annotation) { return gone.contains(annotation.get()); });
    std::erase_if(m_selected, [&gone](const Annotation *annotation) { return gone.contains(annotation); });
    for (const AnnotationRef &annotation : annotations) {
        if (!annotation || annotation == m_userLocation)
            continue;
        if (auto found = m_views.find(annotation.get()); found != m_views.end()) {
            // Taken out of the map before recycling, so the view is no longer reachable through
            // viewForAnnotation while it is being reset.
            std::unique_ptr<AnnotationView> view = std::move(found->second);
            m_views.erase(found);
            recycle(std::move(view));
        }
    }
    update();
}

// Returns a copy with the user's position last, and only once there is a fix; before that it has
// no place to be drawn.
std::vector<AnnotationRef> MapView::annotations() const
{
    std::vector<AnnotationRef> all = m_annotations;
    if (m_showsUserLocation && m_userLocation->hasLocation())
        all.push_back(m_userLocation);
    return all;
}

void MapView::showAnnotations(const std::vector<AnnotationRef> &annotations, bool animated)
{
    // Starts with the extremes swapped, so the first valid place sets all four edges.
    double north = -90, south = 90, west = 180, east = -180;
    bool any = false;
    for (const AnnotationRef &annotation : annotations) {
        if (!annotation)
            continue;
        const Coordinate c = annotation->coordinate();
        if (!location::isValidCoordinate(c.latitude, c.longitude))
            continue;
        any = true;
        north = std::max(north, c.latitude);
        south = std::min(south, c.latitude);
        east = std::max(east, c.longitude);
        west = std::min(west, c.longitude);
    }
    if (!any)
        return;
    // A little room around the outermost places, so their pins stand inside the map.
    const double latitudeDelta = std::max(MinimumSpanDegrees, (north - south) * 1.2);
    // A fifth is added in total: latitudes 10 and 20 give a span of 12 centred on 15, one degree
    // spare on each side. A single place has no extent and gets the minimum span.
    const double longitudeDelta = std::max(MinimumSpanDegrees, (east - west) * 1.2);
    setRegion({{(north + south) / 2, (east + west) / 2}, {latitudeDelta, longitudeDelta}}, animated);
}

// Hands over ownership of the view pooled last, or null if there is none. It still carries its
// former annotation; makeView replaces that when a delegate returns it.
std::unique_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const QString &identifier)
{
    auto found = m_reuse.find(identifier);
    if (found == m_reuse.end() || found->second.empty())
        return nullptr;
    std::unique_ptr<AnnotationView> view = std::move(found->second.back());
    found->second.pop_back();
    return view;
}

// The pointer stays owned by m_views and is null for an annotation without a view, such as one far
// off screen. It must not be kept, since a later pan may recycle the view.
AnnotationView *MapView::viewForAnnotation(const AnnotationRef &annotation) const
{
    const auto found = m_views.find(annotation.get());
    return found == m_views.end() ? nullptr : found->second.get();
}

// The delegate is asked first, and a null answer means the standard look. This also runs for the
// user's position, so a delegate can replace the dot.
std::unique_ptr<AnnotationView> MapView::makeView(const AnnotationRef &annotation)
{
    std::unique_ptr<AnnotationView> view;
    if (m_delegate)
        view = m_delegate->viewForAnnotation(*this, annotation);
    if (!view) {
        view = std::make_unique<AnnotationView>(annotation, QString());
        if (annotation == m_userLocation) {
            view->setImage(userDot());
        } else {
            view->setImage(defaultPin());
            // Lifts the 32-point-high image by half its height, which puts its bottom edge, and so
            // the tip, on the coordinate.
            view->setCenterOffset({0, -16});
        }
    }
    // A dequeued view may still point at the place it showed before; left so, it would be drawn
    // there.
    if (view->annotation() != annotation)
        view->setAnnotation(annotation);
    return view;
}

// Takes ownership. The view is deselected and reset before it is pooled, so the next annotation
// does not inherit its state; if the pool is full it is destroyed on return.
void MapView::recycle(std::unique_ptr<AnnotationView> view)
{
    if (!view)
        return;
    view->setSelected(false);
    view->prepareForReuse();
    // Pools are looked up by identifier, so a view without one could not be asked for sensibly and
    // is let go.
    if (view->reuseIdentifier().isEmpty())
        return;
    auto &pool = m_reuse[view->reuseIdentifier()];
    if (int(pool.size()) < ReusePoolLimit)
        pool.push_back(std::move(view));
}

void MapView::updateAnnotationViews()
{
    // A delegate that adds or removes annotations while giving a view must not re-enter this.
    if (m_updatingViews)
        return;
    // Changes the delegate makes during this pass are stored in m_annotations but get their views
    // only on a later call.
    m_updatingViews = true;
    // Runs on every pan frame: the views that stay on screen stay where they are, only the
    // ones that left or came are touched.
    const View view = shownView();
    // On a widget 800 points wide, places from x = -192 to 992 keep their views.
    const QRectF area = QRectF(rect()).adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    const bool withUser = m_showsUserLocation && m_userLocation->hasLocation();
    const auto isSelected = [this](const Annotation *annotation) {
        return std::find(m_selected.begin(), m_selected.end(), annotation) != m_selected.end();
    };
    const double scale = std::exp2(view.zoom);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const auto isWanted = [&](const AnnotationRef &annotation) {
        // A selected annotation counts as wanted wherever it is, so panning it off screen does not
        // recycle its view. Positions are computed with the scale and centre taken once above, not
        // through pointIn for each annotation.
        return isSelected(annotation.get()) || area.contains((annotation->worldPosition() - view.centerWorld) * scale + centre);
    };
    // Copies: a delegate may add or remove annotations while it gives a view.
    std::vector<AnnotationRef> wanted;
    std::vector<const Annotation *> shown;
    const auto consider = [&](const AnnotationRef &annotation) {
        if (!isWanted(annotation))
            return;
        shown.push_back(annotation.get());
        if (m_views.find(annotation.get()) == m_views.end())
            wanted.push_back(annotation);
    };
    for (const AnnotationRef &annotation : m_annotations)
        consider(annotation);
    if (withUser)
        consider(m_userLocation);
    // Views of annotations that left the screen go back to their pools first, so the ones that
    // came into it take them.
    if (shown.size() - wanted.size() != m_views.size()) {
        // The difference counts the wanted annotations that already have a view; if it equals the
        // map's size, none has left and this sweep is skipped. With 10 views, 12 shown and 3 of
        // those new, 9 still stand, so one has to go. The binary search below needs this sort.
        std::sort(shown.begin(), shown.end());
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (std::binary_search(shown.begin(), shown.end(), it->first)) {
                ++it;
                continue;
            }
            std::unique_ptr<AnnotationView> gone = std::move(it->second);
            // The view is moved out first, as erase destroys the entry; the returned iterator
            // keeps the walk valid.
            it = m_views.erase(it);
            recycle(std::move(gone));
        }
    }
    for (const AnnotationRef &annotation : wanted) {
        std::unique_ptr<AnnotationView> made = makeView(annotation);
        // A fresh or recycled view knows nothing of the selection, which lives in m_selected.
        made->setSelected(isSelected(annotation.get()));
        m_views.insert_or_assign(annotation.get(), std::move(made));
    }
    m_updatingViews = false;
}

// Follows the order of annotations(), not of selection, and includes the user's position only
// while that list does.
std::vector<AnnotationRef> MapView::selectedAnnotations() const
{
    std::vector<AnnotationRef> selected;
    for (const AnnotationRef &annotation : annotations())
        if (std::find(m_selected.begin(), m_selected.end(), annotation.get()) != m_selected.end())
            selected.push_back(annotation);
    return selected;
}

// Selecting through here leaves one annotation selected. Null, unknown or already selected
// annotations are ignored, so the delegate hears of a selection once.
void MapView::selectAnnotation(const AnnotationRef &annotation, bool animated)
{
    const std::vector<AnnotationRef> all = annotations();
    if (!annotation || std::find(all.begin(), all.end(), annotation) == all.end())
        return;
    if (std::find(m_selected.begin(), m_selected.end(), annotation.get()) != m_selected.end())
        return;
    // Walks a copy, because deselectAnnotation erases from m_selected.
    for (const AnnotationRef &previous : selectedAnnotations())
        deselectAnnotation(previous, animated);
    // Must come before the update: being selected is what gives an annotation outside the area a
    // view, and the delegate call below needs one.
    m_selected.push_back(annotation.get());
    updateAnnotationViews();
    if (AnnotationView *view = viewForAnnotation(annotation)) {
        view->setSelected(true);
        if (m_delegate)
            m_delegate->didSelectAnnotationView(*this, *view);
    }
    update();
}

void MapView::deselectAnnotation(const AnnotationRef &annotation, bool)
{
    if (!annotation)
        return;
    const auto found = std::find(m_selected.begin(), m_selected.end(), annotation.get());
    if (found == m_selected.end())
        return;
    m_selected.erase(found);
    if (AnnotationView *view = viewForAnnotation(annotation)) {
        view->setSelected(false);
        if (m_delegate)
            m_delegate->didDeselectAnnotationView(*this, *view);
    }
    // Runs after the delegate call, since an off-screen view loses its claim once deselected and
    // may be recycled here.
    updateAnnotationViews();
    update();
}

AnnotationView *MapView::annotationViewAtPoint(const QPointF &point) const
{
    // Drawn south to north, so the southern pin is on top; hit in the reverse order.
    std::vector<AnnotationView *> views;
    for (const auto &[annotation, view] : m_views)
        views.push_back(view.get());
    // Sorted from south to north, the first hit is the southernmost of overlapping pins. The test
    // uses the image's whole rectangle, transparent corners included.
    std::sort(views.begin(), views.end(), [](const AnnotationView *a, const AnnotationView *b) {
        return a->annotation()->coordinate().latitude < b->annotation()->coordinate().latitude;
    });
    for (AnnotationView *view : views) {
        const QSizeF size = view->image().deviceIndependentSize();
        const QPointF centre = pointForCoordinate(view->annotation()->coordinate()) + view->centerOffset();
        if (QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).contains(point))
            return view;
    }
    return nullptr;
}

// --- The user's position ---

void MapView::setShowsUserLocation(bool shows)
{
    // Keeps registrations in pairs: turning it on twice does not add a second observer.
    if (shows == m_showsUserLocation)
        return;
    m_showsUserLocation = shows;
    location::LocationManager &manager = location::LocationManager::shared();
    if (shows) {
        QPointer<MapView> self(this);
        m_locationObserver = manager.addObserver([self](const Coordinate &fix) {
            if (self)
                self->userLocationChanged(fix);
        });
        m_userLocation->setUpdating(true);
        manager.startUpdatingLocation();
        // The manager may already have a position from earlier use. It is reported only if the
        // observer has not delivered one meanwhile, so the delegate is not told twice.
        if (const std::optional<Coordinate> fix = manager.location(); fix && !m_userLocation->hasLocation())
            userLocationChanged(*fix);
    } else {
        manager.removeObserver(m_locationObserver);
        m_locationObserver = 0;
        m_userLocation->setUpdating(false);
        manager.stopUpdatingLocation();
        std::erase(m_selected, m_userLocation.get());
        // The view is destroyed, not pooled, and the selection is cleared just before, so nothing
        // still refers to the hidden dot.
        if (auto found = m_views.find(m_userLocation.get()); found != m_views.end())
            m_views.erase(found);
        update();
    }
}

void MapView::userLocationChanged(const Coordinate &fix)
{
    m_userLocation->setCoordinate(fix);
    // Coordinate and flag are set before the views are updated, since that pass skips the user's
    // position without a fix and places it by its coordinate.
    m_userLocation->setHasLocation(true);
    updateAnnotationViews();
    update();
    if (m_delegate)
        m_delegate->didUpdateUserLocation(*this, *m_userLocation);
}

// --- Drawing ---

void MapView::drawGround(QPainter &painter, const QRectF &rect)
{
    // Stands in for a tile with no image; the outline makes the missing tiles show as a grid.
    const bool dark = m_mapType != MapType::Standard;
    painter.fillRect(rect, dark ? QColor(0x2f, 0x3b, 0x33) : QColor(0xec, 0xe8, 0xe0));
    painter.setPen(QPen(dark ? QColor(0x45, 0x55, 0x4a) : QColor(0xd6, 0xd0, 0xc4), 1));
    painter.drawRect(rect);
}

MapView::TileLevel MapView::tileLevel(const View &view) const
{
    TileLevel level;
    // The tiny addition keeps a zoom that rounding left just under a whole number, such as
    // 2.9999999999, from falling to the level below.
    level.zoom = std::clamp(int(std::floor(view.zoom + 1e-9)), 0, int(MaximumZoom));
    // Tiles exist at whole zooms and are stretched in between: zoom 3.5 uses level 3, 8 tiles
    // across, each about 1.41 times TileSize.
    level.side = TileSize * std::exp2(view.zoom - level.zoom);
    level.count = 1 << level.zoom;
    level.flyover = m_mapType != MapType::Standard;
    const TileCache &cache = TileCache::shared();
    // Without a flyover source the standard tiles serve instead, and are darkened afterwards to
    // suit the dark look. With neither source, nothing is darkened and only ground is drawn.
    level.urlTemplate = level.flyover && !cache.flyoverTemplate().isEmpty() ? cache.flyoverTemplate() : cache.standardTemplate();
    level.darken = level.flyover && cache.flyoverTemplate().isEmpty() && !level.urlTemplate.isEmpty();
    level.scaled = std::fabs(level.side - TileSize) > 0.5;
    level.water = level.flyover ? QColor(0x1d, 0x26, 0x21) : QColor(0xaa, 0xd3, 0xdf);
    return level;
}

void MapView::drawTiles(QPainter &painter, const View &view)
{
    const TileLevel level = tileLevel(view);
    const double scale = std::exp2(view.zoom);
    // The top left of the world at this zoom, in widget points.
    const QPointF origin = QPointF(width() / 2.0, height() / 2.0) - view.centerWorld * scale;
    // Columns may be negative or exceed the count because the world repeats sideways; rows are cut
    // at the map's top and bottom, where the water fill shows.
    const int firstX = int(std::floor(-origin.x() / level.side));
    const int lastX = int(std::floor((width() - origin.x()) / level.side));
    const int firstY = std::max(0, int(std::floor(-origin.y() / level.side)));
    const int lastY = std::min(level.count - 1, int(std::floor((height() - origin.y()) / level.side)));
    painter.fillRect(rect(), level.water);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, level.scaled);
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QRectF target(origin.x() + tx * level.side, origin.y() + ty * level.side, level.side, level.side);
            // The remainder of a negative number is negative in C++: with 8 tiles, column -1 gives
            // -1, then 7 after the addition. The second remainder brings positive columns back
            // into range.
            const int wrappedX = ((tx % level.count) + level.count) % level.count;
            TileCache::State state = TileCache::State::Failed;
            const QImage image =
                level.urlTemplate.isEmpty() ? QImage() : TileCache::shared().tile(level.urlTemplate, level.zoom, wrappedX, ty, &state);
            if (image.isNull())
                drawGround(painter, target);
            else
                painter.drawImage(target, image);
        }
    }
    if (level.darken)
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

// Used by both ways of painting, so pins overlap alike in each.
std::vector<const AnnotationView *> MapView::viewsInDrawingOrder() const
{
    // Southern pins in front of northern ones; the user's dot above every pin.
    std::vector<std::pair<double, const AnnotationView *>> keyed;
    keyed.reserve(m_views.size());
    for (const auto &[annotation, view] : m_views) {
        const bool user = view->annotation() == m_userLocation;
        // Sorting runs from high to low latitude, so minus infinity puts the user's dot last: pins
        // at 52 and 48 are drawn in that order, then the dot.
        keyed.emplace_back(user ? -std::numeric_limits<double>::infinity() : view->annotation()->coordinate().latitude, view.get());
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<const AnnotationView *> views;
    views.reserve(keyed.size());
    for (const auto &entry : keyed)
        views.push_back(entry.second);
    return views;
}

namespace {

// Depends on the order of the values, so the same pins stacked differently give a different
// signature.
quint64 mixed(quint64 hash, quint64 value)
{
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

// The casts keep the low 32 bits, so a negative column does not spill into the row's half: column
// -1, row 2 gives 0xFFFFFFFF00000002.
quint64 blockKey(qint64 column, qint64 row)
{
    return (quint64(quint32(column)) << 32) | quint64(quint32(row));
}

} // namespace

void MapView::render(QPainter &painter)
{
    const View view = shownView();
    const std::vector<const AnnotationView *> views = viewsInDrawingOrder();
    // Zero means the painter scales, rotates or has no device, in which case nothing is snapped to
    // pixels and blocks are not used.
    const qreal ratio = deviceRatio(painter);
    // Standing at one zoom on whole pixels, the picture is copied from blocks drawn before;
    // a zoom in motion draws everything anew, as each of its frames has a new scale.
    if (ratio > 0 && !m_animatedView && renderBlocks(painter, view, ratio, views))
        return;
    // Reached during an animation, on a painter without a pixel ratio, or when renderBlocks
    // declines because the grid would be too large.
    drawTiles(painter, view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const AnnotationView *annotationView : views) {
        const QImage image = annotationView->image();
        if (image.isNull())
            continue;
        const QSizeF size = image.deviceIndependentSize();
        const QPointF centre = pointIn(view, annotationView->annotation()->coordinate()) + annotationView->centerOffset();
        const QPointF topLeft = centre - QPointF(size.width() / 2, size.height() / 2);
        if (ratio > 0) {
            // A pin at the pixels of the device is copied, not scaled, on every frame.
            painter.drawImage(snapped(topLeft, ratio), pinAtRatio(image, ratio));
        } else {
            painter.drawImage(QRectF(topLeft, size), image);
        }
    }
}

// Paints the map from square images cut on a grid fixed in the world, drawing only those that are
// new, out of date or too far off in scale. Returns false, before painting anything, if render
// should draw directly instead.
bool MapView::renderBlocks(QPainter &painter, const View &view, qreal ratio, const std::vector<const AnnotationView *> &views)
{
    const TileLevel level = tileLevel(view);
    const double scale = std::exp2(view.zoom);
    // A pan along a meridian changes the scale a little on every frame (the span stays, the
    // projection stretches): blocks keep their cell in the world while the scale stays near
    // the one their cells were cut at.
    BlockSetting setting{level.zoom, ratio, m_mapType, TileCache::shared().generation(), m_blockSetting.cell};
    // On screen a cell may range from about 0.82 to 1.22 times BlockPoints before the grid is cut
    // anew. The former cell was copied into the setting above, so small changes of scale leave the
    // comparison below equal.
    if (setting.cell <= 0 || std::fabs(std::log(setting.cell * scale / BlockPoints)) > 0.2)
        setting.cell = BlockPoints / scale;
    // A change of tile level, pixel ratio, map type, cache generation or cell makes the old blocks
    // useless as a whole, and the scaled tiles with them.
    if (!(setting == m_blockSetting)) {
        m_blocks.clear();
        m_scaledTiles.clear();
        m_blockSetting = setting;
    }
    // Device pixels for one world unit; the rest of this method counts in such pixels, measured
    // from the world's top left.
    const double unit = scale * ratio;
    const double cell = setting.cell * unit;
    // The widget's top left in the world's device pixels at this scale.
    const QPointF origin = (view.centerWorld * scale - QPointF(width() / 2.0, height() / 2.0)) * ratio;
    const double right = origin.x() + std::ceil(width() * ratio);
    const double bottom = origin.y() + std::ceil(height() * ratio);
    const qint64 firstColumn = qint64(std::floor(origin.x() / cell));
    // The last pixel is one before the edge. With cells of 100, an origin at 250 and a right edge
    // at 800, the columns are 2 to 7; without the subtraction, column 8 would join with no pixel
    // on screen.
    const qint64 lastColumn = qint64(std::floor((right - 1) / cell));
    const qint64 firstRow = qint64(std::floor(origin.y() / cell));
    const qint64 lastRow = qint64(std::floor((bottom - 1) / cell));
    // Bounds the work and memory when cells are tiny against the painted area. Blocks kept so far
    // are untouched up to here, apart from a change of setting.
    if ((lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > 4096)
        return false;
    if (lastColumn < firstColumn || lastRow < firstRow)
        return true;
    // The blocks on screen and a ring of blocks around them, drawn ahead a few a frame, so a
    // pan that brings a row of blocks in finds most of them drawn.
    const qint64 gridColumn = firstColumn - 1;
    const qint64 gridRow = firstRow - 1;
    // One for the inclusive range and two for the ring: columns 2 to 7 on screen make a grid of 8,
    // from 1 to 8.
    const qint64 columns = lastColumn - firstColumn + 3;
    const qint64 rows = lastRow - firstRow + 3;
    // Each image reaches BlockBleed pixels past its cell on all sides, so neighbours still overlap
    // when rounding or a slight drift moves them apart.
    const int side = int(std::ceil(cell)) + 2 * BlockBleed;
    const QRect screen(0, 0, int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));

    // Each pin, in drawing order, on the blocks it touches.
    std::vector<PlacedPin> pins;
    pins.reserve(views.size());
    std::vector<std::vector<int>> onBlock(size_t(columns * rows));
    for (const AnnotationView *annotationView : views) {
        const QImage source = annotationView->image();
        if (source.isNull())
            continue;
        const QSizeF size = source.deviceIndependentSize();
        PlacedPin pin{pinAtRatio(source, ratio), annotationView->annotation()->worldPosition(),
                      (annotationView->centerOffset() - QPointF(size.width() / 2, size.height() / 2)) * ratio};
        // The offset leads from the place to the image's top left and is in pixels already, so it
        // does not grow with the zoom.
        const QPointF at = pin.world * unit + pin.offset;
        // Widened by the bleed, because a pin just outside a cell still reaches into that block's
        // image. A pin on a border is listed on each block it touches, and one outside the grid is
        // dropped.
        const qint64 fromColumn = std::max(gridColumn, qint64(std::floor((at.x() - BlockBleed) / cell)));
        const qint64 toColumn = std::min(gridColumn + columns - 1, qint64(std::floor((at.x() + pin.image.width() + BlockBleed) / cell)));
        const qint64 fromRow = std::max(gridRow, qint64(std::floor((at.y() - BlockBleed) / cell)));
        const qint64 toRow = std::min(gridRow + rows - 1, qint64(std::floor((at.y() + pin.image.height() + BlockBleed) / cell)));
        if (fromColumn > toColumn || fromRow > toRow)
            continue;
        // Taken before the push, so it is the pin's own position. Pins arrive in drawing order, so
        // each block's list is in that order too.
        const int index = int(pins.size());
        pins.push_back(std::move(pin));
        for (qint64 row = fromRow; row <= toRow; ++row)
            for (qint64 column = fromColumn; column <= toColumn; ++column)
                onBlock[size_t((row - gridRow) * columns + (column - gridColumn))].push_back(index);
    }

    // How far the edge of a block stands from where this scale puts it.
    const auto driftOf = [unit](const Block &block) { return std::fabs(unit / block.unit - 1) * block.image.width(); };
    // The few blocks on screen that drifted furthest are drawn again early, a few a frame, so
    // blocks drawn together do not all come due in one frame.
    std::vector<std::pair<double, quint64>> drifted;
    // Only visible blocks with a noticeable but still tolerated drift are candidates; those past
    // BlockDrift are redrawn anyway. A scale 0.1 percent off on an image 1000 pixels wide is a
    // drift of 1 pixel.
    for (qint64 row = firstRow; row <= lastRow; ++row)
        for (qint64 column = firstColumn; column <= lastColumn; ++column)
            if (const auto found = m_blocks.find(blockKey(column, row)); found != m_blocks.end())
                if (const double drift = driftOf(found->second); drift > BlockDrift / 10 && drift <= BlockDrift)
                    drifted.emplace_back(drift, found->first);
    const size_t early = std::min<size_t>(drifted.size(), 3);
    std::partial_sort(drifted.begin(), drifted.begin() + qsizetype(early), drifted.end(), std::greater<>());
    drifted.resize(early);
    // Ring blocks that may be drawn in this frame; the visible ones are not limited.
    int ahead = 3;
    std::unordered_map<quint64, Block> kept;
    kept.reserve(size_t(columns * rows));
    for (qint64 row = gridRow; row < gridRow + rows; ++row) {
        for (qint64 column = gridColumn; column < gridColumn + columns; ++column) {
            const bool shown = row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
            const std::vector<int> &here = onBlock[size_t((row - gridRow) * columns + (column - gridColumn))];
            const quint64 key = blockKey(column, row);
            Block block;
            bool reused = false;
            if (const auto found = m_blocks.find(key); found != m_blocks.end()) {
                const double drift = driftOf(found->second);
                // While settling, any drift at all rules a block out, so the resting picture is
                // drawn at its exact scale.
                bool fits = drift <= BlockDrift && !(m_settling && drift > 0);
                if (fits && shown && std::any_of(drifted.begin(), drifted.end(), [key](const auto &entry) { return entry.second == key; }))
                    fits = false;
                // The signature is computed at the block's own scale, not the current one.
                // Otherwise each tiny change of scale would shift the rounded pins and discard the
                // block.
                if (fits && pinsOn(found->second, pins, here) == found->second.pins) {
                    block = std::move(found->second);
                    reused = true;
                }
            }
            if (reused && shown && !block.missing.isEmpty()) {
                // Ground drawn for a tile that was off screen: drawn again once it is on screen.
                const QPoint at(int(std::round(block.left * (unit / block.unit) - origin.x())) - BlockBleed,
                                int(std::round(block.top * (unit / block.unit) - origin.y())) - BlockBleed);
                if (block.missing.translated(at).intersects(screen))
                    reused = false;
            }
            // The counter falls only for ring blocks that need drawing: it lets three through at
            // 3, 2 and 1 and skips the rest, which get their turn in later frames.
            if (!reused && !shown && ahead-- <= 0)
                continue;
            bool complete = true;
            if (!reused) {
                const qint64 left = std::llround(column * cell);
                const qint64 top = std::llround(row * cell);
                // The screen in the block's own pixels, which tells drawBlock which tiles are
                // visible. Ring blocks pass an empty rectangle.
                const QRect onScreen = shown ? screen.translated(int(std::llround(origin.x()) - left + BlockBleed),
                                                                 int(std::llround(origin.y()) - top + BlockBleed))
                                             : QRect();
                complete = drawBlock(block, unit, left, top, side, ratio, level, pins, here, onScreen);
            }
            // drawBlock gave up on this ring block before painting it, so there is nothing to
            // keep; a later frame tries again.
            if (!shown && !complete)
                continue;
            if (shown) {
                // A block drawn at a slightly different scale is moved to where its corner belongs
                // now but not resized. Rounding to whole pixels makes the drawing below a plain
                // copy.
                const double x = std::round(block.left * (unit / block.unit) - origin.x()) - BlockBleed;
                const double y = std::round(block.top * (unit / block.unit) - origin.y()) - BlockBleed;
                painter.drawImage(QPointF(x / ratio, y / ratio), block.image);
            }
            // A visible block still waiting for tiles is painted but not kept, so the next frame
            // draws it anew; the tile listener asks for that repaint.
            if (complete)
                kept.emplace(key, std::move(block));
        }
    }
    // Only the blocks of this frame and its ring are kept, so the memory is that of a screen.
    m_blocks = std::move(kept);
    m_settling = false;
    return true;
}

// Sums up which images lie where on a block, relative to its corner, so equal signatures stand for
// equal pins. It reads the block's unit, left and top, which must be set beforehand. Losing the
// last pin also changes the result.
quint64 MapView::pinsOn(const Block &block, const std::vector<PlacedPin> &pins, const std::vector<int> &onBlock)
{
    quint64 signature = 0x243f6a8885a308d3ULL;
    for (const int index : onBlock) {
        const PlacedPin &pin = pins[size_t(index)];
        const QPointF at = pin.world * block.unit + pin.offset;
        signature = mixed(signature, quint64(pin.image.cacheKey()));
        signature = mixed(signature, quint64(std::llround(at.x()) - block.left));
        signature = mixed(signature, quint64(std::llround(at.y()) - block.top));
    }
    return signature;
}

// Paints tiles, darkening and pins into one block. Returns false if a visible tile is still
// loading; for a ring block it then returns before the block is changed.
bool MapView::drawBlock(Block &block, double unit, qint64 left, qint64 top, int side, qreal ratio, const TileLevel &level,
                        const std::vector<PlacedPin> &pins, const std::vector<int> &onBlock, const QRect &shown)
{
    const double tileSide = level.side * ratio;
    const qint64 fromX = left - BlockBleed;
    const qint64 fromY = top - BlockBleed;
    const qint64 firstX = qint64(std::floor(double(fromX) / tileSide));
    const qint64 lastX = qint64(std::floor(double(fromX + side - 1) / tileSide));
    const qint64 firstY = std::max<qint64>(0, qint64(std::floor(double(fromY) / tileSide)));
    const qint64 lastY = std::min<qint64>(level.count - 1, qint64(std::floor(double(fromY + side - 1) / tileSide)));
    // A tile's pixels in the block's image.
    const auto tilePixels = [&](qint64 tx, qint64 ty) {
        const qint64 x = std::llround(tx * tileSide) - fromX;
        const qint64 y = std::llround(ty * tileSide) - fromY;
        // One pixel larger than the rounded-up side, to cover the rounding of the tile's corner.
        return QRect(int(x), int(y), int(std::ceil(tileSide)) + 1, int(std::ceil(tileSide)) + 1);
    };
    const auto tileAt = [&](qint64 tx, qint64 ty, TileCache::State *state) {
        *state = TileCache::State::Failed;
        if (level.urlTemplate.isEmpty())
            return QImage();
        const int wrappedX = int(((tx % level.count) + level.count) % level.count);
        // Tiles in view go through tile(), the others through tileInMemory(). An empty rectangle
        // intersects nothing, so ring blocks use only the second.
        return tilePixels(tx, ty).intersects(shown)
            ? TileCache::shared().tile(level.urlTemplate, level.zoom, wrappedX, int(ty), state)
            : TileCache::shared().tileInMemory(level.urlTemplate, level.zoom, wrappedX, int(ty), state);
    };
    if (shown.isEmpty()) {
        for (qint64 ty = firstY; ty <= lastY; ++ty)
            for (qint64 tx = firstX; tx <= lastX; ++tx) {
                TileCache::State state;
                tileAt(tx, ty, &state);
                if (state == TileCache::State::Loading)
                    return false;
            }
    }
    // Scale and corner first, since pinsOn reads them from the block.
    block.unit = unit;
    block.left = left;
    block.top = top;
    block.missing = QRect();
    block.pins = pinsOn(block, pins, onBlock);
    // Opaque: the window copies it rather than blending it.
    if (block.image.width() != side || block.image.format() != QImage::Format_RGB32)
        block.image = QImage(side, side, QImage::Format_RGB32);
    // Set before the painter opens, so that it works in points. The image may be an old one, as
    // when a block is redrawn for its missing ground, so the fill must cover all of it.
    block.image.setDevicePixelRatio(ratio);
    block.image.fill(level.water);
    QPainter painter(&block.image);
    // The image's own pixels from the world's: its top left stands BlockBleed before the cell's.
    const auto local = [ratio](double pixels) { return pixels / ratio; };
    bool complete = true;
    // Scaled once to whole pixels, rounded up, so neighbours overlap rather than leave a seam.
    const int scaledSide = int(std::ceil(tileSide));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, level.scaled);
    for (qint64 ty = firstY; ty <= lastY; ++ty) {
        for (qint64 tx = firstX; tx <= lastX; ++tx) {
            TileCache::State state;
            const QImage tile = tileAt(tx, ty, &state);
            // A visible tile leaves the block incomplete. One off screen is only noted, as a
            // rectangle around all such tiles, and renderBlocks redraws the block once that area
            // comes into view.
            if (state == TileCache::State::Loading) {
                if (tilePixels(tx, ty).intersects(shown))
                    complete = false;
                else
                    block.missing |= tilePixels(tx, ty);
            }
            const QRectF exact(local(tx * tileSide - double(fromX)), local(ty * tileSide - double(fromY)), level.side, level.side);
            if (tile.isNull()) {
                drawGround(painter, exact);
            } else if (level.scaled) {
                // Placed on whole pixels, as the tile has been scaled to whole pixels already; a
                // fractional position would resample and blur it.
                const QPointF pixel(local(std::round(tx * tileSide) - double(fromX)), local(std::round(ty * tileSide) - double(fromY)));
                painter.drawImage(pixel, scaledTile(tile, scaledSide, ratio));
            } else {
                painter.drawImage(exact, tile);
            }
        }
    }
    // Laid over the tiles but under the pins, which keep their full colour.
    if (level.darken)
        painter.fillRect(QRectF(0, 0, local(side), local(side)), QColor(0, 0, 0, 110));
    for (const int index : onBlock) {
        const PlacedPin &pin = pins[size_t(index)];
        // Rounded just as in pinsOn, so the signature describes what is drawn. The rounding is in
        // world pixels, so the two halves of a pin across a border meet exactly.
        const QPointF at = pin.world * unit + pin.offset;
        painter.drawImage(QPointF(local(double(std::llround(at.x()) - fromX)), local(double(std::llround(at.y()) - fromY))), pin.image);
    }
    return complete;
}

// Keyed by picture and size, so a tile shared by several blocks, or by a repeated world, is scaled
// once.
QImage MapView::scaledTile(const QImage &tile, int side, qreal ratio)
{
    const std::pair<qint64, int> key(tile.cacheKey(), side);
    if (const auto found = m_scaledTiles.find(key); found != m_scaledTiles.end())
        return found->second;
    QImage scaled = tile.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    // About two screens of tiles; a long pan starts over.
    const size_t limit = std::max<size_t>(16, size_t(32 * 1024 * 1024) / (size_t(side) * size_t(side) * 4));
    // The limit is 32 MiB at four bytes a pixel: tiles of side 512 take 1 MiB each, so 32 fit.
    // Very large ones still get 16 entries.
    if (m_scaledTiles.size() >= limit)
        m_scaledTiles.clear();
    m_scaledTiles.emplace(key, scaled);
    return scaled;
}

qreal MapView::deviceRatio(const QPainter &painter)
{
    // Only a painter that draws straight onto pixels can be given whole pixels.
    if (painter.worldTransform().type() > QTransform::TxTranslate || !painter.device())
        return 0;
    return painter.device()->devicePixelRatio();
}

// At a ratio of 2, 10.3 becomes 20.6 pixels, rounds to 21 and returns as 10.5 points.
QPointF MapView::snapped(const QPointF &point, qreal ratio)
{
    return QPointF(std::round(point.x() * ratio) / ratio, std::round(point.y() * ratio) / ratio);
}

// Returning the same cached image also keeps its cache key steady, which pinsOn relies on: a
// freshly scaled copy on each frame would make every block with a pin look changed.
QImage MapView::pinAtRatio(const QImage &image, qreal ratio)
{
    if (qFuzzyCompare(image.devicePixelRatio(), ratio))
        return image;
    // The ratio is not part of the key, so images made for another one have to go first.
    if (ratio != m_pinRatio) {
        m_pinImages.clear();
        m_pinRatio = ratio;
    }
    const qint64 key = image.cacheKey();
    if (const auto found = m_pinImages.find(key); found != m_pinImages.end())
        return found->second;
    const QSizeF size = image.deviceIndependentSize();
    // A 22 by 32 pin at a ratio of 2 becomes 44 by 64 pixels and still measures 22 by 32 points.
    // At least one pixel is kept in each direction.
    const QSize pixels(std::max(1, int(std::lround(size.width() * ratio))), std::max(1, int(std::lround(size.height() * ratio))));
    QImage scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    // Markers come in a handful of colours; a map of views each with its own image starts over.
    if (m_pinImages.size() >= PinImageLimit)
        m_pinImages.clear();
    m_pinImages.emplace(key, scaled);
    return scaled;
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter);
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The region stays, but the zoom derived from it changes with the size, and so does the area
    // in which views are wanted. The delegate is not told.
    updateAnnotationViews();
}

// --- Touches ---

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interaction || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Having a press point is what lets the move and release handlers act; other buttons never set
    // it.
    m_pressPoint = event->position();
    m_lastDrag = event->position();
    m_dragged = false;
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPoint)
        return;
    // Once past the slop, the gesture stays a drag even if the pointer returns to where it began.
    if (!m_dragged && QLineF(*m_pressPoint, event->position()).length() < TapSlop)
        return;
    m_dragged = true;
    // m_lastDrag still holds the press point on the first step, so the map catches up the slop and
    // the place under the pointer stays there.
    const QPointF delta = event->position() - m_lastDrag;
    m_lastDrag = event->position();
    const View view = shownView();
    // The centre moves against the pointer so the map follows it: 80 points to the right at zoom 3
    // move the centre 10 world units left. Starting from the shown view lets a drag take over from
    // a running animation without a jump.
    const QPointF centre = view.centerWorld - delta / std::exp2(view.zoom);
    setRegion({coordinateOfWorldPoint(centre), m_region.span}, false);
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressPoint)
        return;
    // A tap selects the view under the pointer, or clears the selection if there is none; a drag
    // does neither.
    const bool tap = !m_dragged;
    m_pressPoint.reset();
    if (!tap)
        return;
    if (AnnotationView *view = annotationViewAtPoint(event->position())) {
        // Holds its own reference, since selecting updates the views and may recycle others.
        const AnnotationRef annotation = view->annotation();
        selectAnnotation(annotation, true);
        return;
    }
    for (const AnnotationRef &selected : selectedAnnotations())
        deselectAnnotation(selected, true);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!m_interaction)
        return;
    // Qt reports 120 for one notch of a common wheel. Each notch scales the span by 2 to the power
    // -0.5, about 0.71, so two notches up halve it, which is one zoom level.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::exp2(-steps * 0.5);
    const Span span{m_region.span.latitudeDelta * factor, m_region.span.longitudeDelta * factor};
    // Refused as a whole rather than cut: limiting one side alone would change the proportions of
    // the region.
    if (span.latitudeDelta > 180.0 || span.longitudeDelta > 360.0)
        return;
    setRegion({m_region.center, span}, false);
    event->accept();
}

} // namespace platform::maps
