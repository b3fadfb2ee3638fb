#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Static map snapshots of an address for the pages' cells. The map module installs the real
// renderer; until then every address answers the appearance's empty-state image, as a failed
// geocoding does. The completion always runs on a background thread, never on the main queue.
class ZLMapImageFactory
{
public:
    using Completion = std::function<void(const QImage &image, bool success)>;
    using Renderer = std::function<void(const QString &address, bool drawPin, const QSize &size, Completion completion)>;

    static void mapImageWithAddress(const QString &address, bool drawPin, const QSize &size, Completion completion);
    // "map_empty_state", or "vorn_map_empty_state" for the second appearance.
    static QImage emptyStateImage();
    // The module's renderer (or a test's); an empty one restores the empty-state answer. It
    // must call the completion on a thread of its own.
    static void setRenderer(Renderer renderer);
};
