#pragma once

#include "platform/foundation/Error.h"
#include "platform/location/Coordinate.h"
#include "platform/location/Geocoder.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

// Static map pictures of addresses for list rows. The address is geocoded by the app's
// geocoder; a place found gets a snapshot of the region around it (the map module installs
// the snapshot maker; until then the picture is plain ground with the pin), an address without
// a place gets the appearance's empty-state picture. The completion runs once, later, on a
// background queue, in every case: also when the geocoder reports neither a place nor an error,
// so that no row waits for ever.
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
    static void answerGeocoding(const std::vector<platform::location::Placemark> &placemarks, const platform::Error &error,
                                bool drawPin, const QSizeF &size, Completion completion);

    // "map_empty_state" in the default appearance, "vorn_map_empty_state" in the second.
    static QImage emptyStatePicture();
    // Plain ground with the pin in the middle: the picture of a place without a map module.
    static QImage plainGroundPicture(const QSizeF &size, bool drawPin);
};
