/*
 * Ties a page's queues, cache and cancel tokens to one lifetime. Tokens and cache exist from
 * construction, while each queue is made when first asked for and given its matching token.
 */
#include "templates/base/PageWork.h"

#include "templates/base/CellViewModel.h"

PageWork::PageWork(QString label) : PageWork(label + QStringLiteral(".image"), label + QStringLiteral(".map")) {}

PageWork::PageWork(QString imageLabel, QString mapLabel)
    : m_imageLabel(std::move(imageLabel)),
      m_mapLabel(std::move(mapLabel)),
      m_sharedCache(std::make_shared<PageCache>()),
      m_imageCancelled(makeCancelToken()),
      m_mapCancelled(makeCancelToken())
{
}

PageWork::~PageWork()
{
    // Must come before the members are destroyed: a queue's destructor discards its waiting jobs
    // only if the token is already set.
    cancel();
}

const PageWorkQueueRef &PageWork::imageTaskQ()
{
    if (!m_imageTaskQ)
        m_imageTaskQ = std::make_shared<PageWorkQueue>(m_imageLabel, m_imageCancelled);
    return m_imageTaskQ;
}

const PageWorkQueueRef &PageWork::mapTaskQ()
{
    if (!m_mapTaskQ)
        m_mapTaskQ = std::make_shared<PageWorkQueue>(m_mapLabel, m_mapCancelled);
    return m_mapTaskQ;
}

void PageWork::cancel()
{
    ::cancel(m_imageCancelled);
    ::cancel(m_mapCancelled);
}

void PageWork::fill(CellViewModel &model)
{
    model.setSharedCache(m_sharedCache);
    // The accessor creates the queue if needed.
    model.setImageTaskQ(imageTaskQ());
    model.setMapTaskQ(mapTaskQ());
    model.setImageTaskQCancelled(m_imageCancelled);
    model.setMapTaskQCancelled(m_mapCancelled);
}
