/*
 * Serves pictures to image views from a byte-bounded cache or from a fetch, both keyed by the
 * fully encoded address. setImage answers from the cache, or shows the placeholder, gives the view
 * a fresh ticket and joins or starts a fetch. When the fetch reports, finished removes the pending
 * entry, scales and caches the picture, and hands it to the waiters whose view still carries the
 * ticket they were queued with. Cancelling only resets that ticket, so the fetch runs on and its
 * picture still reaches the cache.
 */
#include "pickers/RemoteImageLoader.h"

#include "Model/ZLImageLoader.h"

#include "platform/kit/ImageView.h"

#include <QDateTime>
#include <QVariant>

namespace {

// The ticket of the load a view waits for; 0 or none: it waits for nothing.
constexpr char kTicketProperty[] = "zlRemoteImageTicket";

quint64 ticketOf(const kit::ImageView *view)
{
    return view ? view->property(kTicketProperty).toULongLong() : 0;
}

qint64 costOf(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes());
}

} // namespace

RemoteImageLoader &RemoteImageLoader::shared()
{
    static RemoteImageLoader loader;
    return loader;
}

RemoteImageLoader::RemoteImageLoader()
{
    m_cache.setMaxCost(DefaultCostLimit);
}

bool RemoteImageLoader::isLoadable(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void RemoteImageLoader::setImage(kit::ImageView *view, const QUrl &url, const QImage &placeholder)
{
    if (!view)
        return;
    // Dropping the old ticket first keeps a picture still on its way for an earlier address from
    // replacing what is set below, on the early returns too.
    cancel(view);
    const QString key = url.toString(QUrl::FullyEncoded);
    if (const QImage *cached = isLoadable(url) ? m_cache.object(key) : nullptr) {
        view->setImage(*cached);
        return;
    }
    view->setImage(placeholder);
    if (!isLoadable(url))
        return;
    const quint64 ticket = m_nextTicket++;
    view->setProperty(kTicketProperty, QVariant::fromValue<qulonglong>(ticket));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto found = m_pending.find(key);
    // With a limit of 30000, a fetch started at 1000 takes further waiters up to 30999; a view
    // asking at 31000 starts a new load.
    if (found != m_pending.end() && now - found->startedAt < StaleFetchMilliseconds) {
        found->waiters.push_back({view, ticket});
        return;
    }
    // For a stale entry this is the existing Fetch, so its earlier waiters stay queued and are
    // served by whichever load reports first.
    Fetch &fetch = m_pending[key];
    fetch.startedAt = now;
    fetch.waiters.push_back({view, ticket});
    ++m_fetches;
    ZLImageLoader::load(key, [key](const QImage &image) { RemoteImageLoader::shared().finished(key, image); });
}

void RemoteImageLoader::cancel(kit::ImageView *view)
{
    if (view)
        view->setProperty(kTicketProperty, QVariant::fromValue<qulonglong>(0));
}

void RemoteImageLoader::finished(const QString &key, const QImage &received)
{
    const auto found = m_pending.find(key);
    if (found == m_pending.end())
        return;
    // The entry goes before the null test, so a failed address is fetched again on the next
    // request, and a second report for the same key finds nothing and returns above.
    const std::vector<Waiter> waiters = std::move(found->waiters);
    m_pending.erase(found);
    // A missing or undecodable picture leaves the placeholder.
    if (received.isNull())
        return;
    QImage image = received;
    if (image.width() > MaximumSide || image.height() > MaximumSide)
        image = image.scaled(MaximumSide, MaximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    storeImage(image, QUrl(key));
    for (const Waiter &waiter : waiters)
        if (waiter.view && ticketOf(waiter.view) == waiter.ticket) {
            waiter.view->setImage(image);
            cancel(waiter.view);
        }
}

QImage RemoteImageLoader::cachedImage(const QUrl &url) const
{
    const QImage *cached = m_cache.object(url.toString(QUrl::FullyEncoded));
    return cached ? *cached : QImage();
}

void RemoteImageLoader::storeImage(const QImage &image, const QUrl &url)
{
    if (image.isNull() || !isLoadable(url))
        return;
    // The cache takes ownership of the copy and deletes it on eviction. A 512 by 512 picture at
    // four bytes a pixel costs 1048576, so 48 of them fill the default limit.
    m_cache.insert(url.toString(QUrl::FullyEncoded), new QImage(image), costOf(image));
}

void RemoteImageLoader::removeAllImages()
{
    m_cache.clear();
}

void RemoteImageLoader::setCostLimit(qint64 bytes)
{
    m_cache.setMaxCost(std::max<qint64>(0, bytes));
}
