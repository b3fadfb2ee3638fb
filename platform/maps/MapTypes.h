#pragma once

#include "platform/location/Coordinate.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

namespace platform::maps {

using location::Coordinate;

// Web Mercator stops short of the poles here.
constexpr double MaximumLatitude = 85.0511;
// Side of one tile in pixels.
constexpr int TileSize = 256;

struct Span
{
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    friend bool operator==(const Span &, const Span &) = default;
};

struct Region
{
    Coordinate center;
    Span span;
    friend bool operator==(const Region &, const Region &) = default;
};

// A region centred on `center`, `latitudinalMeters` north to south and `longitudinalMeters` east
// to west.
Region regionWithDistance(const Coordinate &center, double latitudinalMeters, double longitudinalMeters);

// Where a position lies on the world map at zoom 0 (256 by 256 pixels), and back.
QPointF worldPoint(const Coordinate &coordinate);
Coordinate coordinateOfWorldPoint(const QPointF &point);

// The camera a flyover looks from.
struct Camera
{
    Coordinate centerCoordinate;
    double pitch = 0;
    double altitude = 0;
    double heading = 0;
    friend bool operator==(const Camera &, const Camera &) = default;
};

enum class MapType { Standard = 0, Satellite = 1, Hybrid = 2, SatelliteFlyover = 3 };

// A place on the map.
class Annotation
{
public:
    virtual ~Annotation();
    Coordinate coordinate() const { return m_coordinate; }
    void setCoordinate(const Coordinate &coordinate)
    {
        m_coordinate = coordinate;
        m_world.reset();
    }
    // Where it lies on the world map at zoom 0; kept, as a map asks on every frame.
    QPointF worldPosition() const
    {
        if (!m_world)
            m_world = worldPoint(m_coordinate);
        return *m_world;
    }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle) { m_subtitle = subtitle; }

private:
    Coordinate m_coordinate;
    mutable std::optional<QPointF> m_world;
    QString m_title;
    QString m_subtitle;
};
using AnnotationRef = std::shared_ptr<Annotation>;

// The device's own position on a map that shows it.
class UserLocation : public Annotation
{
public:
    bool isUpdating() const { return m_updating; }
    void setUpdating(bool updating) { m_updating = updating; }
    bool hasLocation() const { return m_hasLocation; }
    void setHasLocation(bool has) { m_hasLocation = has; }

private:
    bool m_updating = false;
    bool m_hasLocation = false;
};

// How an annotation is drawn: an image whose centre stands `centerOffset` pixels from the
// annotation's point. The map owns its views and reuses them by identifier.
class AnnotationView
{
public:
    AnnotationView(AnnotationRef annotation, QString reuseIdentifier);
    virtual ~AnnotationView();

    const AnnotationRef &annotation() const { return m_annotation; }
    virtual void setAnnotation(AnnotationRef annotation) { m_annotation = std::move(annotation); }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPointF &offset) { m_centerOffset = offset; }
    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    virtual void prepareForReuse() {}

private:
    AnnotationRef m_annotation;
    QString m_reuseIdentifier;
    QImage m_image;
    QPointF m_centerOffset;
    bool m_canShowCallout = true;
    bool m_selected = false;
};

} // namespace platform::maps
