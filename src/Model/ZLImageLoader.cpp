/*
 * Keeps one process-wide pointer to the loader in use and passes loads on to it.
 */
#include "Model/ZLImageLoader.h"

#include "platform/foundation/Dispatch.h"

#include <atomic>

namespace {

// Read from whichever thread asks for a row image.
std::atomic<ZLImageLoader *> &registeredImageLoader()
{
    static std::atomic<ZLImageLoader *> loader {nullptr};
    return loader;
}

} // namespace

ZLImageLoader *ZLImageLoader::registeredLoader()
{
    return registeredImageLoader().load();
}

void ZLImageLoader::registerLoader(ZLImageLoader *loader)
{
    registeredImageLoader().store(loader);
}

void ZLImageLoader::load(const QString &url, Completion completion)
{
    // The pointer is read once, so a loader unregistered meanwhile cannot turn the call into one
    // on null.
    if (ZLImageLoader *loader = registeredLoader()) {
        loader->loadImageFromUrl(url, std::move(completion));
        return;
    }
    // Posted, so the completion never runs inside the caller's own call.
    platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
        if (completion)
            completion(QImage());
    });
}
