#include "templates/base/ZLMapImageFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"

#include <QMutex>

namespace {

QMutex rendererMutex;

ZLMapImageFactory::Renderer &renderer()
{
    static ZLMapImageFactory::Renderer instance;
    return instance;
}

} // namespace

void ZLMapImageFactory::mapImageWithAddress(const QString &address, bool drawPin, const QSize &size, Completion completion)
{
    if (!completion)
        return;
    Renderer render;
    {
        QMutexLocker lock(&rendererMutex);
        render = renderer();
    }
    if (render) {
        render(address, drawPin, size, std::move(completion));
        return;
    }
    // The empty-state image is read on the caller's queue (a page's map queue); the answer still
    // comes from a background thread, as a renderer's would.
    const QImage empty = emptyStateImage();
    platform::dispatch::Queue::global()->async([completion = std::move(completion), empty] { completion(empty, false); });
}

QImage ZLMapImageFactory::emptyStateImage()
{
    return ZLFormats::imageNamed(SkinManager::defaultManager().colors().isDefaultAppearance()
                                     ? QStringLiteral("map_empty_state")
                                     : QStringLiteral("vorn_map_empty_state"));
}

void ZLMapImageFactory::setRenderer(Renderer render)
{
    QMutexLocker lock(&rendererMutex);
    renderer() = std::move(render);
}
