#include "platform/maps/MapView.h"

#include "platform/maps/TileCache.h"

#include "platform/kit/AnimationClock.h"
#include "platform/location/LocationManager.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace platform::maps {

namespace {

constexpr double MaximumZoom = 19.0;
// Views are kept for annotations this far outside the widget, so a pan does not make and drop
// them at the edge on every frame.
constexpr int ViewMargin = 64;
constexpr int ReusePoolLimit = 64;
constexpr double TapSlop = 6.0;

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

Region clampRegion(Region region)
{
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_userLocation->setTitle(QStringLiteral("My Location"));
    QPointer<MapView> self(this);
    m_tileListener = TileCache::shared().addListener([self] {
        if (self)
            self->update();
    });
}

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
    const double width = std::max(1, this->width());
    const double height = std::max(1, this->height());
    View view;
    view.centerWorld = worldPoint(region.center);
    const double lonPixels = region.span.longitudeDelta / 360.0 * TileSize;
    const double north = std::min(MaximumLatitude, region.center.latitude + region.span.latitudeDelta / 2);
    const double south = std::max(-MaximumLatitude, region.center.latitude - region.span.latitudeDelta / 2);
    const double latPixels = std::max(1e-9, worldPoint({south, 0}).y() - worldPoint({north, 0}).y());
    const double zoom = std::min(std::log2(width / std::max(1e-9, lonPixels)), std::log2(height / latPixels));
    view.zoom = std::clamp(zoom, 0.0, MaximumZoom);
    return view;
}

MapView::View MapView::shownView() const
{
    return m_animatedView ? *m_animatedView : viewFor(m_region);
}

double MapView::zoomLevel() const
{
    return shownView().zoom;
}

void MapView::setRegion(const Region &requested, bool animated)
{
    const View from = shownView();
    if (m_animation) {
        kit::Ref<kit::Animation> running = std::move(m_animation);
        running->stop(false);
    }
    m_region = clampRegion(requested);
    const View to = viewFor(m_region);
    if (animated && isVisible()) {
        QPointer<MapView> self(this);
        m_animatedView = from;
        m_animation = std::make_shared<kit::Animation>(
            0.3, 0.0, kit::TimingCurve::easeInOut(),
            [self, from, to](double progress) {
                if (!self)
                    return;
                View step;
                step.zoom = from.zoom + (to.zoom - from.zoom) * progress;
                step.centerWorld = from.centerWorld + (to.centerWorld - from.centerWorld) * progress;
                self->m_animatedView = step;
                self->updateAnnotationViews();
                self->update();
            },
            [self](bool) {
                if (!self)
                    return;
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
    setRegion({center, m_region.span}, animated);
}

void MapView::regionChanged(bool animated)
{
    updateAnnotationViews();
    update();
    if (m_delegate)
        m_delegate->regionDidChange(*this, animated);
}

void MapView::setMapType(MapType type)
{
    m_mapType = type;
    update();
}

void MapView::setUserInteractionEnabled(bool enabled)
{
    m_interaction = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void MapView::setCamera(const Camera &camera, bool animated)
{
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
    const double scale = std::exp2(view.zoom);
    return (worldPoint(coordinate) - view.centerWorld) * scale + QPointF(width() / 2.0, height() / 2.0);
}

Coordinate MapView::coordinateForPoint(const QPointF &point) const
{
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
            std::unique_ptr<AnnotationView> view = std::move(found->second);
            m_views.erase(found);
            recycle(std::move(view));
        }
    }
    update();
}

std::vector<AnnotationRef> MapView::annotations() const
{
    std::vector<AnnotationRef> all = m_annotations;
    if (m_showsUserLocation && m_userLocation->hasLocation())
        all.push_back(m_userLocation);
    return all;
}

void MapView::showAnnotations(const std::vector<AnnotationRef> &annotations, bool animated)
{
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
    const double longitudeDelta = std::max(MinimumSpanDegrees, (east - west) * 1.2);
    setRegion({{(north + south) / 2, (east + west) / 2}, {latitudeDelta, longitudeDelta}}, animated);
}

std::unique_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const QString &identifier)
{
    auto found = m_reuse.find(identifier);
    if (found == m_reuse.end() || found->second.empty())
        return nullptr;
    std::unique_ptr<AnnotationView> view = std::move(found->second.back());
    found->second.pop_back();
    return view;
}

AnnotationView *MapView::viewForAnnotation(const AnnotationRef &annotation) const
{
    const auto found = m_views.find(annotation.get());
    return found == m_views.end() ? nullptr : found->second.get();
}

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
            view->setCenterOffset({0, -16});
        }
    }
    if (view->annotation() != annotation)
        view->setAnnotation(annotation);
    return view;
}

void MapView::recycle(std::unique_ptr<AnnotationView> view)
{
    if (!view)
        return;
    view->setSelected(false);
    view->prepareForReuse();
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
    m_updatingViews = true;
    // Runs on every pan frame: the views that stay on screen stay where they are, only the
    // ones that left or came are touched.
    const View view = shownView();
    const QRectF area = QRectF(rect()).adjusted(-ViewMargin, -ViewMargin, ViewMargin, ViewMargin);
    const bool withUser = m_showsUserLocation && m_userLocation->hasLocation();
    const auto isSelected = [this](const Annotation *annotation) {
        return std::find(m_selected.begin(), m_selected.end(), annotation) != m_selected.end();
    };
    const auto isWanted = [&](const AnnotationRef &annotation) {
        return isSelected(annotation.get()) || area.contains(pointIn(view, annotation->coordinate()));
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
        std::sort(shown.begin(), shown.end());
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (std::binary_search(shown.begin(), shown.end(), it->first)) {
                ++it;
                continue;
            }
            std::unique_ptr<AnnotationView> gone = std::move(it->second);
            it = m_views.erase(it);
            recycle(std::move(gone));
        }
    }
    for (const AnnotationRef &annotation : wanted) {
        std::unique_ptr<AnnotationView> made = makeView(annotation);
        made->setSelected(isSelected(annotation.get()));
        m_views.insert_or_assign(annotation.get(), std::move(made));
    }
    m_updatingViews = false;
}

std::vector<AnnotationRef> MapView::selectedAnnotations() const
{
    std::vector<AnnotationRef> selected;
    for (const AnnotationRef &annotation : annotations())
        if (std::find(m_selected.begin(), m_selected.end(), annotation.get()) != m_selected.end())
            selected.push_back(annotation);
    return selected;
}

void MapView::selectAnnotation(const AnnotationRef &annotation, bool animated)
{
    const std::vector<AnnotationRef> all = annotations();
    if (!annotation || std::find(all.begin(), all.end(), annotation) == all.end())
        return;
    if (std::find(m_selected.begin(), m_selected.end(), annotation.get()) != m_selected.end())
        return;
    for (const AnnotationRef &previous : selectedAnnotations())
        deselectAnnotation(previous, animated);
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
    updateAnnotationViews();
    update();
}

AnnotationView *MapView::annotationViewAtPoint(const QPointF &point) const
{
    // Drawn south to north, so the southern pin is on top; hit in the reverse order.
    std::vector<AnnotationView *> views;
    for (const auto &[annotation, view] : m_views)
        views.push_back(view.get());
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
        if (const std::optional<Coordinate> fix = manager.location(); fix && !m_userLocation->hasLocation())
            userLocationChanged(*fix);
    } else {
        manager.removeObserver(m_locationObserver);
        m_locationObserver = 0;
        m_userLocation->setUpdating(false);
        manager.stopUpdatingLocation();
        std::erase(m_selected, m_userLocation.get());
        if (auto found = m_views.find(m_userLocation.get()); found != m_views.end())
            m_views.erase(found);
        update();
    }
}

void MapView::userLocationChanged(const Coordinate &fix)
{
    m_userLocation->setCoordinate(fix);
    m_userLocation->setHasLocation(true);
    updateAnnotationViews();
    update();
    if (m_delegate)
        m_delegate->didUpdateUserLocation(*this, *m_userLocation);
}

// --- Drawing ---

void MapView::drawGround(QPainter &painter, const QRectF &rect, int zoom, int x, int y)
{
    const bool dark = m_mapType != MapType::Standard;
    painter.fillRect(rect, dark ? QColor(0x2f, 0x3b, 0x33) : QColor(0xec, 0xe8, 0xe0));
    painter.setPen(QPen(dark ? QColor(0x45, 0x55, 0x4a) : QColor(0xd6, 0xd0, 0xc4), 1));
    painter.drawRect(rect);
    Q_UNUSED(zoom);
    Q_UNUSED(x);
    Q_UNUSED(y);
}

void MapView::drawTiles(QPainter &painter, const View &view)
{
    const int tileZoom = std::clamp(int(std::floor(view.zoom + 1e-9)), 0, int(MaximumZoom));
    const double tileScreen = TileSize * std::exp2(view.zoom - tileZoom);
    const int count = 1 << tileZoom;
    const double scale = std::exp2(view.zoom);
    // The top left of the world at this zoom, in widget points.
    const QPointF origin = QPointF(width() / 2.0, height() / 2.0) - view.centerWorld * scale;
    const int firstX = int(std::floor(-origin.x() / tileScreen));
    const int lastX = int(std::floor((width() - origin.x()) / tileScreen));
    const int firstY = std::max(0, int(std::floor(-origin.y() / tileScreen)));
    const int lastY = std::min(count - 1, int(std::floor((height() - origin.y()) / tileScreen)));
    const bool flyover = m_mapType != MapType::Standard;
    const QString urlTemplate = flyover && !TileCache::shared().flyoverTemplate().isEmpty()
        ? TileCache::shared().flyoverTemplate()
        : TileCache::shared().standardTemplate();
    painter.fillRect(rect(), flyover ? QColor(0x1d, 0x26, 0x21) : QColor(0xaa, 0xd3, 0xdf));
    const bool scaledTiles = std::fabs(tileScreen - TileSize) > 0.5;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaledTiles);
    // While the zoom stands still (a pan), each tile is scaled once to the size it is drawn at
    // and then only copied; a zoom in motion draws them scaled, as each frame has a new size.
    const qreal ratio = deviceRatio(painter);
    const bool copyScaled = scaledTiles && !m_animatedView && ratio > 0;
    const int side = copyScaled ? int(std::ceil(tileScreen * ratio)) : 0;
    std::unordered_map<qint64, QImage> scaledNow;
    if (copyScaled && side != m_scaledTileSide) {
        m_scaledTiles.clear();
        m_scaledTileSide = side;
    }
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QRectF target(origin.x() + tx * tileScreen, origin.y() + ty * tileScreen, tileScreen, tileScreen);
            const int wrappedX = ((tx % count) + count) % count;
            TileCache::State state = TileCache::State::Failed;
            const QImage image = urlTemplate.isEmpty() ? QImage()
                                                       : TileCache::shared().tile(urlTemplate, tileZoom, wrappedX, ty, &state);
            if (image.isNull()) {
                drawGround(painter, target, tileZoom, wrappedX, ty);
            } else if (copyScaled) {
                const qint64 key = image.cacheKey();
                QImage scaled;
                if (const auto found = m_scaledTiles.find(key); found != m_scaledTiles.end()) {
                    scaled = found->second;
                } else if (const auto again = scaledNow.find(key); again != scaledNow.end()) {
                    scaled = again->second;
                } else {
                    scaled = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    scaled.setDevicePixelRatio(ratio);
                }
                // Whole device pixels: the scaled side is rounded up, so neighbours overlap
                // rather than leave a seam.
                painter.drawImage(snapped(target.topLeft(), ratio), scaled);
                scaledNow.emplace(key, std::move(scaled));
            } else {
                painter.drawImage(target, image);
            }
        }
    }
    // Only the tiles of the last frame stay scaled, so the memory is that of one screen.
    if (copyScaled)
        m_scaledTiles = std::move(scaledNow);
    // Without imagery of its own, the flyover darkens the ordinary map.
    if (flyover && TileCache::shared().flyoverTemplate().isEmpty() && !urlTemplate.isEmpty())
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void MapView::render(QPainter &painter)
{
    const View view = shownView();
    drawTiles(painter, view);
    std::vector<AnnotationView *> views;
    views.reserve(m_views.size());
    for (const auto &[annotation, view] : m_views)
        views.push_back(view.get());
    // Southern pins in front of northern ones; the user's dot above every pin.
    std::sort(views.begin(), views.end(), [this](const AnnotationView *a, const AnnotationView *b) {
        const bool aUser = a->annotation() == m_userLocation;
        const bool bUser = b->annotation() == m_userLocation;
        if (aUser != bUser)
            return bUser;
        return a->annotation()->coordinate().latitude > b->annotation()->coordinate().latitude;
    });
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = deviceRatio(painter);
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

qreal MapView::deviceRatio(const QPainter &painter)
{
    // Only a painter that draws straight onto pixels can be given whole pixels.
    if (painter.worldTransform().type() > QTransform::TxTranslate || !painter.device())
        return 0;
    return painter.device()->devicePixelRatio();
}

QPointF MapView::snapped(const QPointF &point, qreal ratio)
{
    return QPointF(std::round(point.x() * ratio) / ratio, std::round(point.y() * ratio) / ratio);
}

QImage MapView::pinAtRatio(const QImage &image, qreal ratio)
{
    if (qFuzzyCompare(image.devicePixelRatio(), ratio))
        return image;
    if (ratio != m_pinRatio) {
        m_pinImages.clear();
        m_pinRatio = ratio;
    }
    const qint64 key = image.cacheKey();
    if (const auto found = m_pinImages.find(key); found != m_pinImages.end())
        return found->second;
    const QSizeF size = image.deviceIndependentSize();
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
    updateAnnotationViews();
}

// --- Touches ---

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interaction || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPoint = event->position();
    m_lastDrag = event->position();
    m_dragged = false;
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPoint)
        return;
    if (!m_dragged && QLineF(*m_pressPoint, event->position()).length() < TapSlop)
        return;
    m_dragged = true;
    const QPointF delta = event->position() - m_lastDrag;
    m_lastDrag = event->position();
    const View view = shownView();
    const QPointF centre = view.centerWorld - delta / std::exp2(view.zoom);
    setRegion({coordinateOfWorldPoint(centre), m_region.span}, false);
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressPoint)
        return;
    const bool tap = !m_dragged;
    m_pressPoint.reset();
    if (!tap)
        return;
    if (AnnotationView *view = annotationViewAtPoint(event->position())) {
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
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::exp2(-steps * 0.5);
    const Span span{m_region.span.latitudeDelta * factor, m_region.span.longitudeDelta * factor};
    if (span.latitudeDelta > 180.0 || span.longitudeDelta > 360.0)
        return;
    setRegion({m_region.center, span}, false);
    event->accept();
}

} // namespace platform::maps
