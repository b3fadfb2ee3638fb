#pragma once

#include "templates/base/CancelToken.h"
#include "templates/base/PageCache.h"
#include "templates/base/PageWorkQueue.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"

#include "platform/store/Ref.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ZLXibView;

// Receives the taps of a card's elements as the element's tag.
class ZLXibViewDelegate
{
public:
    virtual ~ZLXibViewDelegate() = default;
    virtual void xibViewDidselectTagForSubView(ZLXibView *xibView, quint64 tag, QWidget *subView) = 0;
};

// The chart views of a screen's cards by cache key. A view lives as long as the screen keeps
// this store: it is never dropped to make room (a card may be showing it), only moved between
// containers. Main thread only.
class CardChartViews
{
public:
    QWidget *object(const QString &key) const { return m_views.value(key); }
    // Takes ownership; a view kept under the key before is deleted.
    void setObject(const QString &key, QWidget *view);
    int count() const { return int(m_views.size()); }
    ~CardChartViews();

private:
    QHash<QString, QPointer<QWidget>> m_views;
};

// What a screen shares with its cards: rendered pictures and chart views.
struct CardSharedCache
{
    PageCache images;
    CardChartViews charts;
};
using CardSharedCacheRef = std::shared_ptr<CardSharedCache>;

// One row of a card template as the host hands it to a card view. The host's queues and cache
// are held weakly; the cancel tokens are the host's own.
struct ZLXibViewModel
{
    platform::store::Ref<ZLGrid> modelManagedObject;
    platform::store::Ref<ZLDIRow> row;
    QString xibID;
    std::weak_ptr<PageWorkQueue> imageTaskQ;
    std::weak_ptr<PageWorkQueue> mapTaskQ;
    std::weak_ptr<CardSharedCache> sharedCache;
    CancelToken mapTaskQCancelled;
    CancelToken imageTaskQCancelled;
    std::weak_ptr<ZLXibViewDelegate> delegate;
};
using ZLXibViewModelRef = std::shared_ptr<ZLXibViewModel>;
