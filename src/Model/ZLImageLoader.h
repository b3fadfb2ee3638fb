#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Fetches a remote image for the screens. The server client registers its loader at start-up;
// until then loads answer nothing. The completion runs once on the main queue with the image,
// or a null image for a failed fetch or bytes that are no image; a cancelled fetch reports
// nothing.
class ZLImageLoader
{
public:
    using Completion = std::function<void(const QImage &)>;

    virtual ~ZLImageLoader() = default;

    // Addresses the loader does not accept get no completion, as the server client's own
    // image loads do.
    virtual void loadImageFromUrl(const QString &url, Completion completion) = 0;

    // The registered loader, or nullptr.
    static ZLImageLoader *registeredLoader();
    // The caller keeps the loader alive while it is registered; nullptr unregisters. Register
    // at start-up, before any screen asks for images.
    static void registerLoader(ZLImageLoader *loader);

    // Through the registered loader; without one, the completion gets a null image on a later
    // turn of the main queue.
    static void load(const QString &url, Completion completion);
};
