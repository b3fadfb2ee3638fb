#include "templates/base/PageCache.h"

#include "Model/CoreData/ZLDICell.h"

#include <QCryptographicHash>

QString PageCacheKey::nameFor(const QString &prefix, qint64 rowID, const QString &columnID)
{
    return prefix + QString::number(rowID) + QLatin1Char('-') + columnID;
}

QByteArray PageCacheKey::stampFor(const QList<const ZLDICell *> &cells)
{
    // Lengths go in before texts so that no two lists of values give the same bytes.
    QCryptographicHash hash(QCryptographicHash::Sha1);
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

PageCache::PageCache(int limitInKilobytes) : m_entries(std::max(1, limitInKilobytes))
{
}

std::optional<QImage> PageCache::object(const PageCacheKey &key)
{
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
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

int PageCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.count());
}
