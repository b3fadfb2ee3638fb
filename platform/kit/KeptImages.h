#pragma once

#include <QCache>
#include <QImage>

#include <algorithm>

namespace kit {

// The image `cache` keeps for `key`; when it keeps none, the one `make` makes, kept weighed by
// its kilobytes. One too large to keep is left in `made`, for the caller to draw.
template <class Key, class Make>
const QImage &keptImage(QCache<Key, QImage> &cache, const Key &key, QImage &made, Make &&make)
{
    if (const QImage *kept = cache.object(key))
        return *kept;
    made = make();
    const qsizetype cost = std::max<qsizetype>(1, (made.sizeInBytes() + 1023) / 1024);
    if (cache.insert(key, new QImage(made), cost))
        return *cache.object(key);
    return made;
}

} // namespace kit
