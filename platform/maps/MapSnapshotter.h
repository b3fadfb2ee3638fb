#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/maps/MapTypes.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace platform::maps {

struct SnapshotOptions
{
    Region region;
    QSizeF size;        // points
    double scale = 1;   // pixels per point
    MapType mapType = MapType::Standard;
};

// A picture of a map region: size times scale pixels (its device pixel ratio the scale), with
// where a position falls on it.
class Snapshot
{
public:
    QImage image() const { return m_image; }
    // In points from the picture's top left corner; outside the picture for a position off it.
    QPointF pointForCoordinate(const Coordinate &coordinate) const;

private:
    friend class MapSnapshotter;
    QImage m_image;
    QPointF m_centerWorld; // zoom 0
    double m_pointZoom = 0;
    QSizeF m_size;
};

// Draws a snapshot of the map's tiles: the tiles come through the map view's cache (its network
// thread and disk cache) on the main queue, and are composed into the picture on a work queue.
// It fails only when tiles fail (no tile server, a tile that could not be had). Any thread.
class MapSnapshotter
{
public:
    static inline const QString ErrorDomain = QStringLiteral("MapSnapshotterErrorDomain");
    enum Code { TilesFailed = 1, Cancelled = 2, BadOptions = 3 };

    explicit MapSnapshotter(const SnapshotOptions &options);
    ~MapSnapshotter();

    using Completion = std::function<void(const std::optional<Snapshot> &snapshot, const platform::Error &error)>;
    // The completion runs once, on `queue` (the global queue when none).
    void start(Completion completion, dispatch::QueueRef queue = nullptr);
    // The completion then runs with Cancelled unless it ran already.
    void cancel();

    // The tile zoom a snapshot of these options draws with.
    static int tileZoom(const SnapshotOptions &options);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A separable Gaussian blur of `radius` pixels (sigma radius / 2); a null image for a null one.
QImage gaussianBlur(const QImage &image, int radius = 3);

} // namespace platform::maps
