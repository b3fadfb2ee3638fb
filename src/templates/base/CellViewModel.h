#pragma once

#include "templates/base/CancelToken.h"
#include "templates/base/PageCache.h"
#include "templates/base/PageWorkQueue.h"

// The entities are complete here: a model releases its references wherever it is destroyed.
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

#include "platform/store/Ref.h"

#include <QString>

#include <memory>

class CellViewModel;
using CellViewModelRef = std::shared_ptr<CellViewModel>;

// One displayed cell (one column of one data row) with the rendering resources of the page that
// shows it. It refers to the store's entities and copies no data. The page's queues and cache are
// held weakly: once the page has gone they read as absent. Its two cancel tokens are the page's
// own, shared (not copied), so a renderer learns that the page went even after the model was
// filled. Made, filled and read on the main thread.
class CellViewModel
{
public:
    using ColumnRef = platform::store::Ref<ZLGridColumn>;
    using CellRef = platform::store::Ref<ZLDICell>;
    using RowRef = platform::store::Ref<ZLDIRow>;

    static CellViewModelRef create() { return std::make_shared<CellViewModel>(); }

    const ColumnRef &metaDataColumn() const { return m_metaDataColumn; }
    void setMetaDataColumn(ColumnRef column) { m_metaDataColumn = std::move(column); }
    const CellRef &diCell() const { return m_diCell; }
    void setDiCell(CellRef cell) { m_diCell = std::move(cell); }
    const RowRef &diRow() const { return m_diRow; }
    void setDiRow(RowRef row) { m_diRow = std::move(row); }

    PageWorkQueueRef imageTaskQ() const { return m_imageTaskQ.lock(); }
    void setImageTaskQ(const PageWorkQueueRef &queue) { m_imageTaskQ = queue; }
    PageWorkQueueRef mapTaskQ() const { return m_mapTaskQ.lock(); }
    void setMapTaskQ(const PageWorkQueueRef &queue) { m_mapTaskQ = queue; }
    PageCacheRef sharedCache() const { return m_sharedCache.lock(); }
    void setSharedCache(const PageCacheRef &cache) { m_sharedCache = cache; }

    // Whether the page has set its token; false while the model holds none.
    bool mapTaskQCancelled() const { return isCancelled(m_mapCancelled); }
    bool imageTaskQCancelled() const { return isCancelled(m_imageCancelled); }
    const CancelToken &mapCancelToken() const { return m_mapCancelled; }
    const CancelToken &imageCancelToken() const { return m_imageCancelled; }
    void setMapTaskQCancelled(CancelToken token) { m_mapCancelled = std::move(token); }
    void setImageTaskQCancelled(CancelToken token) { m_imageCancelled = std::move(token); }

    // What renderers write for the kind of tap the cell offers; a null text while none is set.
    const QString &columnType() const { return m_columnType; }
    void setColumnType(const QString &columnType) { m_columnType = columnType; }

    double wantedWidth() const { return m_wantedWidth; }
    void setWantedWidth(double width) { m_wantedWidth = width; }
    // Where a grid item's text starts.
    double rightPadding() const { return m_rightPadding; }
    void setRightPadding(double padding) { m_rightPadding = padding; }
    // The cell's column is the last one of its template.
    bool isLast() const { return m_isLast; }
    void setIsLast(bool isLast) { m_isLast = isLast; }

    // Clears the column, cell, row, queues, cache, tokens and column type for reuse; the width,
    // padding and last-column flag stay.
    void reset();
    // A new model on the same entities, queues, cache, tokens and column type; its width,
    // padding and last-column flag are the defaults.
    CellViewModelRef duplicate() const;

    // The grids' text inset: 10 for the first column, 2 for every other.
    static double gridRightPaddingForColumnIndex(int columnIndex) { return columnIndex == 0 ? 10 : 2; }

    // The cache key of this cell's picture: `prefix`, the row's rowID, "-" and the column's
    // columnID, stamped with the cells the picture is drawn from (the model's own cell when
    // none are named). Main thread.
    PageCacheKey cacheKey(const QString &prefix) const;
    PageCacheKey cacheKey(const QString &prefix, const QList<const ZLDICell *> &sourceCells) const;

private:
    ColumnRef m_metaDataColumn;
    CellRef m_diCell;
    RowRef m_diRow;
    std::weak_ptr<PageWorkQueue> m_imageTaskQ;
    std::weak_ptr<PageWorkQueue> m_mapTaskQ;
    std::weak_ptr<PageCache> m_sharedCache;
    CancelToken m_mapCancelled;
    CancelToken m_imageCancelled;
    QString m_columnType;
    double m_wantedWidth = 0;
    double m_rightPadding = 0;
    bool m_isLast = false;
};
