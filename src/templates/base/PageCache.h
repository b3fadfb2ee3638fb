#pragma once

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class ZLDICell;

// Where a page's picture of a cell is kept: a name made of a prefix for the kind of picture
// ("map", "spark", none for plain images), the row's rowID in decimal, "-" and the column's
// columnID; and a stamp of the cell data the picture was made from (values and write-back
// statuses). A write-back changes the stamp, so the picture kept under the old one is stale.
struct PageCacheKey
{
    QString name;
    QByteArray stamp;

    static QString nameFor(const QString &prefix, qint64 rowID, const QString &columnID);
    // The stamp of the cells a picture is drawn from, in the order given; a missing cell counts.
    // Read on the main thread, where the cells live, before the work is queued.
    static QByteArray stampFor(const QList<const ZLDICell *> &cells);
};

// A page's cache of rendered pictures, shared by all its cell models. The page owns it; models
// reach it weakly, so it goes with the page. Any thread may use it. Pictures are dropped, the
// least recently used first, once they hold more than the limit.
class PageCache
{
public:
    // About as much as a few screens of map and spark-chart rows.
    static constexpr int DefaultLimitInKilobytes = 48 * 1024;

    // About two screens of dashboard mini charts.
    static constexpr int DefaultViewLimitInKilopixels = 8 * 1024;

    explicit PageCache(int limitInKilobytes = DefaultLimitInKilobytes, int viewLimitInKilopixels = DefaultViewLimitInKilopixels);
    ~PageCache();
    PageCache(const PageCache &) = delete;
    PageCache &operator=(const PageCache &) = delete;

    // The picture kept under the key's name when it was made from the same data; nothing when
    // there is none or it is stale (a stale one is dropped).
    std::optional<QImage> object(const PageCacheKey &key);
    void setObject(const PageCacheKey &key, const QImage &image);
    void removeObject(const QString &name);
    // Pictures and views.
    void removeAllObjects();
    int count() const;

    // Views kept for reuse (the dashboard's mini charts); main thread only. A kept view that no
    // tile shows waits, hidden, in a holder the cache owns; one a tile shows belongs to the
    // tile's container until the tile gives it back through releaseView(). Past the limit (view
    // areas) the least recently used views are dropped: one that waits is deleted, one that is
    // shown is forgotten and deleted when it is given back. A view deleted with its tile is
    // forgotten.
    QWidget *view(const PageCacheKey &key);
    void setView(const PageCacheKey &key, QWidget *view);
    // A view a tile stops showing: back to the holder while kept, else deleted.
    void releaseView(QWidget *view);
    int viewCount() const;
    bool keepsView(const QWidget *view) const;

private:
    struct ViewEntry
    {
        QByteArray stamp;
        QPointer<QWidget> view;
        qint64 cost = 1;
        quint64 used = 0;
    };
    QWidget *holder();
    // Forgets the entry; deletes its view unless a tile shows it.
    void dropView(const QString &name);
    void trimViews(const QString &keep);

    struct Entry
    {
        QByteArray stamp;
        QImage image;
    };
    mutable QMutex m_mutex;
    QCache<QString, Entry> m_entries;
    QHash<QString, ViewEntry> m_views;
    QHash<const QWidget *, QString> m_viewNames;
    std::unique_ptr<QWidget> m_holder;
    qint64 m_viewCost = 0;
    qint64 m_viewLimit;
    quint64 m_viewClock = 0;
};

using PageCacheRef = std::shared_ptr<PageCache>;
