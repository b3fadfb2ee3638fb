/*
 * Clears, copies and names a displayed cell through the references it holds, without changing the
 * entities, queues, cache or tokens behind them.
 */
#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

void CellViewModel::reset()
{
    m_metaDataColumn = {};
    m_diCell = {};
    m_diRow = {};
    m_imageTaskQ.reset();
    m_mapTaskQ.reset();
    m_sharedCache.reset();
    // Drops this model's hold on the page's flags without setting them; the cancelled queries read
    // false afterwards.
    m_mapCancelled.reset();
    m_imageCancelled.reset();
    m_columnType = QString();
}

CellViewModelRef CellViewModel::duplicate() const
{
    CellViewModelRef copy = create();
    copy->m_metaDataColumn = m_metaDataColumn;
    copy->m_diCell = m_diCell;
    copy->m_diRow = m_diRow;
    copy->m_imageTaskQ = m_imageTaskQ;
    copy->m_mapTaskQ = m_mapTaskQ;
    copy->m_sharedCache = m_sharedCache;
    // These are the same flags, not new ones, so a page that cancels reaches the copy too.
    copy->m_mapCancelled = m_mapCancelled;
    copy->m_imageCancelled = m_imageCancelled;
    copy->m_columnType = m_columnType;
    return copy;
}

PageCacheKey CellViewModel::cacheKey(const QString &prefix) const
{
    return cacheKey(prefix, {m_diCell.get()});
}

PageCacheKey CellViewModel::cacheKey(const QString &prefix, const QList<const ZLDICell *> &sourceCells) const
{
    // rowID travels as a 64-bit number, whatever width the store gives it.
    const qint64 rowID = m_diRow ? qint64(m_diRow->rowID()) : 0;
    // For prefix "p", row 42 and column "c7" the name is "p42-c7"; a missing row counts as 0 and a
    // missing column as empty text.
    const QString columnID = m_metaDataColumn ? m_metaDataColumn->columnID() : QString();
    return {PageCacheKey::nameFor(prefix, rowID, columnID), PageCacheKey::stampFor(sourceCells)};
}
