#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>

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

    explicit PageCache(int limitInKilobytes = DefaultLimitInKilobytes);

    // The picture kept under the key's name when it was made from the same data; nothing when
    // there is none or it is stale (a stale one is dropped).
    std::optional<QImage> object(const PageCacheKey &key);
    void setObject(const PageCacheKey &key, const QImage &image);
    void removeObject(const QString &name);
    void removeAllObjects();
    int count() const;

private:
    struct Entry
    {
        QByteArray stamp;
        QImage image;
    };
    mutable QMutex m_mutex;
    QCache<QString, Entry> m_entries;
};

using PageCacheRef = std::shared_ptr<PageCache>;
