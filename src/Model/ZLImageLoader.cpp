#include "Model/ZLImageLoader.h"

#include "platform/foundation/Dispatch.h"

namespace {

ZLImageLoader *&registeredImageLoader()
{
    static ZLImageLoader *loader = nullptr;
    return loader;
}

} // namespace

ZLImageLoader *ZLImageLoader::registeredLoader()
{
    return registeredImageLoader();
}

void ZLImageLoader::registerLoader(ZLImageLoader *loader)
{
    registeredImageLoader() = loader;
}

void ZLImageLoader::load(const QString &url, Completion completion)
{
    if (ZLImageLoader *loader = registeredLoader()) {
        loader->loadImageFromUrl(url, std::move(completion));
        return;
    }
    platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
        if (completion)
            completion(QImage());
    });
}
