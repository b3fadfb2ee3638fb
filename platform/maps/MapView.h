#pragma once

#include "platform/maps/MapTypes.h"

#include "platform/kit/Ref.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;
class QTimer;

namespace kit {
class Animation;
}

namespace platform::maps {

class MapView;

// What a map asks of its owner; every operation is optional.
class MapViewDelegate
{
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation (take one from dequeueReusableAnnotationView first); none
    // makes the map draw its own (a pin, or the dot of the user's position).
    virtual std::unique_ptr<AnnotationView> viewForAnnotation(MapView &, const AnnotationRef &) { return nullptr; }
    virtual void didSelectAnnotationView(MapView &, AnnotationView &) {}
    virtual void didDeselectAnnotationView(MapView &, AnnotationView &) {}
    virtual void didUpdateUserLocation(MapView &, UserLocation &) {}
    virtual void regionDidChange(MapView &, bool /*animated*/) {}
};

// A slippy map of Web Mercator tiles. The region is what was asked for (centre and span); the map
// shows at least that much at the widget's shape. Annotations are drawn by their views, which
// exist only while their annotation is on screen and are reused by identifier. A map without a
// tile template draws plain ground with a graticule.
class MapView : public QWidget
{
public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // Held weakly, like every delegate here.
    void setDelegate(MapViewDelegate *delegate) { m_delegate = delegate; }
    MapViewDelegate *delegate() const { return m_delegate; }

    Region region() const { return m_region; }
    // The span is kept inside the world (180 by 360 degrees) and the centre inside the
    // latitudes the projection draws. Animated moves ease the picture; region() is the target
    // at once.
    void setRegion(const Region &region, bool animated = false);
    Coordinate centerCoordinate() const { return m_region.center; }
    void setCenterCoordinate(const Coordinate &center, bool animated = false);
    // The fractional zoom level the picture is drawn at.
    double zoomLevel() const;

    MapType mapType() const { return m_mapType; }
    void setMapType(MapType type);
    bool showsBuildings() const { return m_showsBuildings; }
    void setShowsBuildings(bool shows) { m_showsBuildings = shows; }
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool shows) { m_showsCompass = shows; }
    bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled);
    Camera camera() const { return m_camera; }
    // Stored; the picture is drawn from above, centred on the camera's point.
    void setCamera(const Camera &camera, bool animated = false);

    // --- Annotations ---
    void addAnnotation(const AnnotationRef &annotation);
    void addAnnotations(const std::vector<AnnotationRef> &annotations);
    void removeAnnotation(const AnnotationRef &annotation);
    void removeAnnotations(const std::vector<AnnotationRef> &annotations);
    // The user's position is one of them while it is shown.
    std::vector<AnnotationRef> annotations() const;
    // Fits the region to them: a minimum span around a single one, no change for none.
    void showAnnotations(const std::vector<AnnotationRef> &annotations, bool animated);
    static constexpr double MinimumSpanDegrees = 0.01;

    std::unique_ptr<AnnotationView> dequeueReusableAnnotationView(const QString &identifier);
    // The view of an annotation that is on screen, or none.
    AnnotationView *viewForAnnotation(const AnnotationRef &annotation) const;
    int liveAnnotationViewCount() const { return int(m_views.size()); }

    std::vector<AnnotationRef> selectedAnnotations() const;
    void selectAnnotation(const AnnotationRef &annotation, bool animated);
    void deselectAnnotation(const AnnotationRef &annotation, bool animated);

    // --- The user's position ---
    bool showsUserLocation() const { return m_showsUserLocation; }
    // Shown: the map wants positions from the location manager and shows the last one.
    void setShowsUserLocation(bool shows);
    const std::shared_ptr<UserLocation> &userLocation() const { return m_userLocation; }

    // --- Geometry ---
    // The widget point of a position, and back.
    QPointF pointForCoordinate(const Coordinate &coordinate) const;
    Coordinate coordinateForPoint(const QPointF &point) const;
    // The annotation view under a widget point, topmost first; none over bare map.
    AnnotationView *annotationViewAtPoint(const QPointF &point) const;

    // Paints into `painter` what the widget shows (benchmarks and snapshots).
    void render(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct View
    {
        double zoom = 0;
        QPointF centerWorld; // at zoom 0
    };
    View viewFor(const Region &region) const;
    View shownView() const;
    QPointF pointIn(const View &view, const Coordinate &coordinate) const;
    // The device pixels per point a painter draws at, or 0 when it is scaled or turned.
    static qreal deviceRatio(const QPainter &painter);
    static QPointF snapped(const QPointF &point, qreal ratio);
    // The image at `ratio` pixels per point, scaled once and kept by its cache key.
    QImage pinAtRatio(const QImage &image, qreal ratio);
    static constexpr size_t PinImageLimit = 256;
    void updateAnnotationViews();
    void recycle(std::unique_ptr<AnnotationView> view);
    std::unique_ptr<AnnotationView> makeView(const AnnotationRef &annotation);
    // The tiles a view draws: their zoom level, their side in points, their template.
    struct TileLevel
    {
        int zoom = 0;
        double side = TileSize;
        int count = 1;
        QString urlTemplate;
        bool flyover = false;
        // Without imagery of its own, the flyover darkens the ordinary map.
        bool darken = false;
        bool scaled = false;
        QColor water;
    };
    TileLevel tileLevel(const View &view) const;
    std::vector<const AnnotationView *> viewsInDrawingOrder() const;
    void drawTiles(QPainter &painter, const View &view);
    void drawGround(QPainter &painter, const QRectF &rect);
    // A pin as the frame draws it: its point in the world at zoom 0 and, in device pixels, its
    // image's top left from there.
    struct PlacedPin
    {
        QImage image;
        QPointF world;
        QPointF offset;
    };
    // A square of the picture (tiles and the pins on them) drawn once and then copied while the
    // map stands at about one scale: a pan moves the squares, and only a square whose pins came,
    // went or changed, or whose scale has drifted by half a pixel at its edge, is drawn again.
    struct Block
    {
        quint64 pins = 0;
        QImage image;
        // Device pixels per world point it was drawn at, and its top left there.
        double unit = 0;
        qint64 left = 0;
        qint64 top = 0;
        // Its pixels (if any) where a tile off screen was not in memory, drawn as ground.
        QRect missing;
    };
    struct BlockSetting
    {
        int tileZoom = -1;
        qreal ratio = 0;
        MapType mapType = MapType::Standard;
        quint64 tiles = 0;
        // The side of a block in world points at zoom 0.
        double cell = 0;
        friend bool operator==(const BlockSetting &, const BlockSetting &) = default;
    };
    static constexpr int BlockPoints = 128;
    // Device pixels each block draws past its edges, so blocks drawn at scales a little apart
    // still meet without a seam.
    static constexpr int BlockBleed = 2;
    // Device pixels a block's edge may stand from where the scale of the frame puts it.
    static constexpr double BlockDrift = 0.5;
    // False when the widget is too large for blocks; nothing was drawn then.
    bool renderBlocks(QPainter &painter, const View &view, qreal ratio, const std::vector<const AnnotationView *> &views);
    static quint64 pinsOn(const Block &block, const std::vector<PlacedPin> &pins, const std::vector<int> &onBlock);
    // Draws `block` at `unit` device pixels per world point, its top left at (left, top) there;
    // false when a tile it needs is still loading, so the block is drawn again. Only the tiles
    // under `shown` (the block's pixels on screen) are asked for; a block drawn ahead (none on
    // screen) is drawn only when all its tiles are in memory.
    bool drawBlock(Block &block, double unit, qint64 left, qint64 top, int side, qreal ratio, const TileLevel &level,
                   const std::vector<PlacedPin> &pins, const std::vector<int> &onBlock, const QRect &shown);
    QImage scaledTile(const QImage &tile, int side, qreal ratio);
    void userLocationChanged(const Coordinate &fix);
    void regionChanged(bool animated);

    MapViewDelegate *m_delegate = nullptr;
    Region m_region{{47.6062, -122.3321}, {1.0, 1.0}};
    std::optional<View> m_animatedView;
    kit::Ref<kit::Animation> m_animation;
    MapType m_mapType = MapType::Standard;
    bool m_showsBuildings = false;
    bool m_showsCompass = true;
    bool m_interaction = true;
    Camera m_camera;
    std::vector<AnnotationRef> m_annotations;
    std::map<const Annotation *, std::unique_ptr<AnnotationView>> m_views;
    std::map<QString, std::vector<std::unique_ptr<AnnotationView>>> m_reuse;
    std::vector<const Annotation *> m_selected;
    bool m_showsUserLocation = false;
    std::shared_ptr<UserLocation> m_userLocation;
    int m_locationObserver = 0;
    int m_tileListener = 0;
    std::optional<QPointF> m_pressPoint;
    QPointF m_lastDrag;
    bool m_dragged = false;
    bool m_updatingViews = false;
    // Tiles scaled to the side they are drawn at, by the cache key of their image and the side.
    std::map<std::pair<qint64, int>, QImage> m_scaledTiles;
    // The blocks of the last frame, by their place in the grid of blocks.
    std::unordered_map<quint64, Block> m_blocks;
    BlockSetting m_blockSetting;
    // Blocks drawn at a scale a little off stand a pixel apart at their seams: once the region
    // rests, the map is drawn again at its own scale.
    QTimer *m_settle = nullptr;
    bool m_settling = false;
    std::unordered_map<qint64, QImage> m_pinImages;
    qreal m_pinRatio = 0;
};

} // namespace platform::maps
