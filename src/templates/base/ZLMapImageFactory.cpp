#include "templates/base/ZLMapImageFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"

#include <QMutex>
#include <QMutexLocker>

namespace mapimages {

QMutex g_mutex;
// The empty state as the main thread last read it from the skin: work queues never read the
// skin themselves.
QImage g_lastEmptyState;

ZLMapImageFactory::Renderer &renderer()
{
    static ZLMapImageFactory::Renderer installed;
    return installed;
}

} // namespace mapimages

using namespace mapimages;

void ZLMapImageFactory::setRenderer(Renderer renderer)
{
    QMutexLocker lock(&g_mutex);
    ::renderer() = std::move(renderer);
}

QImage ZLMapImageFactory::emptyStateImage()
{
    if (!platform::dispatch::Queue::main()->isCurrent()) {
        QMutexLocker lock(&g_mutex);
        return g_lastEmptyState;
    }
    const bool isDefault = SkinManager::defaultManager().colors().isDefaultAppearance();
    const QImage image =
        ZLFormats::imageNamed(isDefault ? QStringLiteral("map_empty_state") : QStringLiteral("vorn_map_empty_state"));
    QMutexLocker lock(&g_mutex);
    g_lastEmptyState = image;
    return image;
}

void ZLMapImageFactory::mapImageWithAddress(const QString &address, bool drawPin, const QSizeF &size, Completion completion)
{
    if (!completion)
        return;
    Renderer installed;
    {
        QMutexLocker lock(&g_mutex);
        installed = ::renderer();
    }
    if (installed) {
        installed(address, drawPin, size, std::move(completion));
        return;
    }
    const QImage empty = emptyStateImage();
    platform::dispatch::Queue::global()->async([empty, completion = std::move(completion)] { completion(empty, false); });
}
