#pragma once

#include "templates/base/CancelToken.h"
#include "templates/base/PageCache.h"
#include "templates/base/PageWorkQueue.h"

#include <QString>

class CellViewModel;

// The rendering resources of one report page: its image and map work queues (made on first
// use), its picture cache and the two cancel tokens that its models share. The page owns it and
// lets it go when it goes: that cancels everything still queued, and the models' weak references
// to the queues and the cache read as absent from then on. Main thread only.
class PageWork
{
public:
    // Queues labelled `label` followed by ".image" and ".map".
    explicit PageWork(QString label);
    // Queues labelled as given (empty: no label).
    PageWork(QString imageLabel, QString mapLabel);
    ~PageWork();
    PageWork(const PageWork &) = delete;
    PageWork &operator=(const PageWork &) = delete;

    const PageWorkQueueRef &imageTaskQ();
    const PageWorkQueueRef &mapTaskQ();
    const PageCacheRef &sharedCache() const { return m_sharedCache; }
    const CancelToken &imageTaskQCancelled() const { return m_imageCancelled; }
    const CancelToken &mapTaskQCancelled() const { return m_mapCancelled; }

    // Sets both tokens: no queued job starts and no result is applied any more.
    void cancel();

    // Gives the model the page's cache, queues and tokens.
    void fill(CellViewModel &model);

private:
    QString m_imageLabel;
    QString m_mapLabel;
    PageWorkQueueRef m_imageTaskQ;
    PageWorkQueueRef m_mapTaskQ;
    PageCacheRef m_sharedCache;
    CancelToken m_imageCancelled;
    CancelToken m_mapCancelled;
};
