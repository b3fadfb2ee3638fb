/*
 * Keeps two separate stores under the same kind of key: rendered images in a cost-limited QCache
 * guarded by a mutex, and live widgets in a hash with no lock. A lookup with a different stamp
 * drops the entry and reports a miss, so callers draw again and store the result. For widgets, a
 * name-to-entry hash and a widget-to-name hash change together, along with a running cost. The
 * widget's parent decides whether dropping an entry deletes it or only forgets it.
 */
#include "templates/base/PageCache.h"

#include "Model/CoreData/ZLDICell.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>

#include <algorithm>
#include <vector>

// Prefix "map", row 12 and column "c3" give "map12-c3".
QString PageCacheKey::nameFor(const QString &prefix, qint64 rowID, const QString &columnID)
{
    return prefix + QString::number(rowID) + QLatin1Char('-') + columnID;
}

QByteArray PageCacheKey::stampFor(const QList<const ZLDICell *> &cells)
{
    // Lengths go in before texts so that no two lists of values give the same bytes.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // A cell with value "ab" and status 0 adds "2:ab:0;". A null value is written with length -1,
    // so it differs from an empty one with length 0.
    for (const ZLDICell *cell : cells) {
        if (!cell) {
            hash.addData(QByteArrayView("-", 1));
            continue;
        }
        const QString value = cell->value();
        const QByteArray bytes = value.toUtf8();
        hash.addData(QByteArray::number(value.isNull() ? -1 : bytes.size()) + ':');
        hash.addData(bytes);
        hash.addData(QByteArray(":") + QByteArray::number(cell->status()) + ';');
    }
    return hash.result();
}

PageCache::PageCache(int limitInKilobytes, int viewLimitInKilopixels)
    : m_entries(std::max(1, limitInKilobytes)), m_viewLimit(std::max(1, viewLimitInKilopixels))
{
}

PageCache::~PageCache()
{
    // The last owner may let go on a work queue: widgets go on the main thread.
    if (m_holder && QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        m_holder.release()->deleteLater();
}

std::optional<QImage> PageCache::object(const PageCacheKey &key)
{
    // The image is returned as an implicitly shared copy, so it stays valid after the lock is
    // released and the entry evicted.
    QMutexLocker lock(&m_mutex);
    Entry *entry = m_entries.object(key.name);
    if (!entry)
        return std::nullopt;
    if (entry->stamp != key.stamp) {
        m_entries.remove(key.name);
        return std::nullopt;
    }
    return entry->image;
}

void PageCache::setObject(const PageCacheKey &key, const QImage &image)
{
    // At least 1, so that tiny images still count towards the limit: 40000 bytes cost 39, 500
    // bytes cost 1. QCache deletes at once an entry that costs more than the whole limit.
    const qsizetype kilobytes = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    QMutexLocker lock(&m_mutex);
    m_entries.insert(key.name, new Entry{key.stamp, image}, kilobytes);
}

void PageCache::removeObject(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_entries.remove(name);
}

void PageCache::removeAllObjects()
{
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
    }
    // keys() returns a copy, which is needed because dropView() erases from m_views during the
    // loop.
    for (const QString &name : m_views.keys())
        dropView(name);
}

int PageCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.count());
}

// ---------------------------------------------------------------------------------------------

QWidget *PageCache::holder()
{
    if (!m_holder) {
        m_holder = std::make_unique<QWidget>();
        m_holder->setObjectName(QStringLiteral("PageCache.views"));
        m_holder->hide();
    }
    return m_holder.get();
}

QWidget *PageCache::view(const PageCacheKey &key)
{
    const auto found = m_views.find(key.name);
    if (found == m_views.end())
        return nullptr;
    if (!found->view || found->stamp != key.stamp) {
        dropView(key.name);
        return nullptr;
    }
    found->used = ++m_viewClock;
    return found->view;
}

void PageCache::setView(const PageCacheKey &key, QWidget *view)
{
    if (!view)
        return;
    if (const auto found = m_views.constFind(key.name); found != m_views.constEnd() && found->view != view)
        dropView(key.name);
    // The old entry is erased by hand here, because dropView() would delete the very widget being
    // stored if it waits in the holder.
    if (const auto owner = m_viewNames.constFind(view); owner != m_viewNames.constEnd() && *owner != key.name) {
        // One view under one name.
        const QString previous = *owner;
        m_viewCost -= m_views.value(previous).cost;
        m_views.remove(previous);
        m_viewNames.remove(view);
    }
    if (!view->parentWidget()) {
        view->hide();
        view->setParent(holder());
    }
    ViewEntry &entry = m_views[key.name];
    // Storing the same view again replaces its old cost. A new entry has a null view and takes
    // nothing off.
    m_viewCost -= entry.view ? entry.cost : 0;
    entry.stamp = key.stamp;
    entry.view = view;
    // A 300 by 200 view costs 60000 / 1024 = 58. The size is read only here, so a later resize
    // counts once the view is stored again.
    entry.cost = std::max<qint64>(1, qint64(view->width()) * view->height() / 1024);
    entry.used = ++m_viewClock;
    m_viewCost += entry.cost;
    m_viewNames.insert(view, key.name);
    trimViews(key.name);
}

void PageCache::releaseView(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    if (keepsView(view)) {
        view->setParent(holder());
        return;
    }
    // Parked in the holder until then, never a window of its own.
    view->setParent(holder());
    view->deleteLater();
}

bool PageCache::keepsView(const QWidget *view) const
{
    // Looks the pointer up without dereferencing it, then checks that the named entry still holds
    // this widget.
    const auto found = m_viewNames.constFind(view);
    return found != m_viewNames.constEnd() && m_views.value(*found).view == view;
}

int PageCache::viewCount() const
{
    int count = 0;
    for (const ViewEntry &entry : m_views)
        count += entry.view ? 1 : 0;
    return count;
}

// `name` is still read after the erase, so it must not refer to the key stored inside m_views.
void PageCache::dropView(const QString &name)
{
    const auto found = m_views.find(name);
    if (found == m_views.end())
        return;
    QPointer<QWidget> view = found->view;
    m_viewCost -= found->cost;
    m_views.erase(found);
    // A widget already destroyed has left a null QPointer and no address to look up, so its
    // reverse entry is found by name instead.
    if (view)
        m_viewNames.remove(view.data());
    else
        m_viewNames.removeIf([&name](const auto &it) { return it.value() == name; });
    if (view && m_holder && view->parentWidget() == m_holder.get())
        delete view.data();
}

void PageCache::trimViews(const QString &keep)
{
    if (m_viewCost <= m_viewLimit)
        return;
    // Names are collected first because dropView() changes the hash. With limit 100 and costs 60,
    // 50 and 30 from oldest to newest, dropping the oldest leaves 80 and the loop stops. The entry
    // named by `keep` stays even if it exceeds the limit alone.
    std::vector<std::pair<quint64, QString>> order;
    order.reserve(size_t(m_views.size()));
    for (auto it = m_views.cbegin(); it != m_views.cend(); ++it)
        if (it.key() != keep)
            order.emplace_back(it->used, it.key());
    std::sort(order.begin(), order.end());
    for (const auto &[used, name] : order) {
        if (m_viewCost <= m_viewLimit)
            break;
        dropView(name);
    }
}
