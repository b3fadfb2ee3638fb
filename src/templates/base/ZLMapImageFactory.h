#pragma once

#include "platform/foundation/Error.h"
#include "platform/location/Coordinate.h"
#include "platform/location/Geocoder.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

// Still map pictures, drawn off the main thread. An address's picture for list rows, cover-flow
// items and cards: the address is geocoded by the app's geocoder, a place found gets a snapshot
// of the 0.01-degree region around it with the marker on the place (plain ground with the pin
// where no tile server is set), an address without a place or a failed snapshot the
// appearance's empty-state picture. The completion runs once, later, on a background queue, in
// every case: also when the geocoder reports neither a place nor an error, so that no row waits
// for ever. And a blurred map of a fixed area, built once for the sign-in screen and kept for the
// process.
class ZLMapImageFactory
{
public:
    // (picture, whether it is a map): a map, or the empty state.
    using Completion = std::function<void(const QImage &picture, bool isMap)>;
    // Draws the region around `place` into an opaque picture of `size` points, with the pin
    // when `drawPin`. Called on a background queue.
    using Snapshotter = std::function<QImage(const platform::location::Coordinate &place, const QSizeF &size, bool drawPin)>;
    // What mapImageWithAddress does instead of geocoding (tests); an empty one restores it.
    using Maker = std::function<void(const QString &address, bool drawPin, const QSizeF &size, Completion completion)>;

    // Any thread; returns at once.
    static void mapImageWithAddress(const QString &address, bool drawPin, const QSizeF &size, Completion completion);

    static void setSnapshotter(Snapshotter snapshotter);
    static void setMaker(Maker maker);

    // What mapImageWithAddress does with the geocoder's answer: the empty state for an error or
    // no place (neither is an address without a place as well), else the snapshot of the first
    // place. The completion runs later on a background queue. Any thread.
    // `scale` is the screen's, in pixels per point.
    static void answerGeocoding(const std::vector<platform::location::Placemark> &placemarks, const platform::Error &error,
                                bool drawPin, const QSizeF &size, Completion completion, double scale = 2);

    // The snapshot of `place` cropped to `size` points: the snapshot behind it is 4 points wider
    // and higher, drawn 2 points up and to the left; the marker's bottom centre stands on the
    // place in the picture. Any thread.
    static QImage composeSnapshot(const QImage &snapshot, const QPointF &placeInSnapshot, const QSizeF &size, bool drawPin);
    // The marker drawn on pictures: the single pin in the skin's marker colour. Any thread.
    static QImage markerPin();

    // --- The blurred map ---
    // The key of the user default that holds the blurred map's centre, "latitude,longitude".
    static inline const QString BlurredMapCenterKey = QStringLiteral("BlurredMapCenter");
    static platform::location::Coordinate blurredMapCenter();
    // The unblurred snapshot of the fixed area (0.07 degrees each way) at `size` points; the
    // flag is always false, and the picture null when the tiles failed. Any thread; the
    // completion runs on a background queue.
    static void BluredMapImageSize(const QSizeF &size, Completion completion);
    // Builds the blurred map `width` points wide and 200 high and keeps it, replacing the last.
    static void createBluredMapImageWidth(double width);
    // The last blurred map built; null before the first build has finished. Any thread.
    static QImage getBluredMapImage();
    // A blur of radius 3 of `image`, its centre at one pixel per point; "icon_photo" when the
    // blur gives nothing.
    static QImage blurImage(const QImage &image);
    // Tests: forgets the kept blurred map.
    static void resetBluredMapImageForTesting();
    // Tests: how many blurred maps were kept.
    static int bluredMapBuildCount();

    // "map_empty_state" in the default appearance, "vorn_map_empty_state" in the second.
    static QImage emptyStatePicture();
    // Plain ground with the pin in the middle: the picture of a place where no tile server is set.
    static QImage plainGroundPicture(const QSizeF &size, bool drawPin);
};
