#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

// Map pictures of addresses for cells: geocodes an address and draws the map around the first
// place found, with a pin when asked. The maps module installs the renderer; until then every
// address gets the appearance's empty-state picture and the flag false, as an address the
// geocoder cannot place does. The completion runs on a background queue, never on the main one.
class ZLMapImageFactory
{
public:
    ZLMapImageFactory() = delete;

    using Completion = std::function<void(const QImage &image, bool succeeded)>;
    using Renderer = std::function<void(const QString &address, bool drawPin, const QSizeF &size, Completion completion)>;

    // Callable from any queue.
    static void mapImageWithAddress(const QString &address, bool drawPin, const QSizeF &size, Completion completion);
    // "map_empty_state", or "vorn_map_empty_state" for the second appearance.
    static QImage emptyStateImage();
    // Replaces the renderer (none: the empty state); main thread, before pages render.
    static void setRenderer(Renderer renderer);
};
