#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <vector>

namespace kit {
class ImageView;
}

// Pictures from web addresses for image views, over the app's image loader (which keeps the
// user's credentials to the publisher's and the gateway's origins), with a cache bounded in
// bytes. A view shows its placeholder at once and the picture when it arrives; giving the view
// another address, or none, drops what it waited for. Only http and https addresses load; one
// fetch serves every view that waits for the same address. Main thread only.
class RemoteImageLoader
{
public:
    static constexpr qint64 DefaultCostLimit = 48 * 1024 * 1024;
    // Larger pictures are kept scaled down to this side.
    static constexpr int MaximumSide = 512;
    // A fetch that has reported nothing for this long (a cancelled one never does) is started
    // again for the next view that asks.
    static constexpr qint64 StaleFetchMilliseconds = 30000;

    static RemoteImageLoader &shared();

    void setImage(kit::ImageView *view, const QUrl &url, const QImage &placeholder);
    // Forgets what the view waits for; its image stays as it is.
    void cancel(kit::ImageView *view);

    // The cached picture, or a null image.
    QImage cachedImage(const QUrl &url) const;
    void storeImage(const QImage &image, const QUrl &url);
    void removeAllImages();
    void setCostLimit(qint64 bytes);
    qint64 costLimit() const { return m_cache.maxCost(); }
    qint64 totalCost() const { return m_cache.totalCost(); }
    // Fetches started since the loader was made (tests).
    int fetchCount() const { return m_fetches; }
    bool isLoadable(const QUrl &url) const;
    // A fetch of the address has started and not reported yet.
    bool isFetching(const QUrl &url) const { return m_pending.contains(url.toString(QUrl::FullyEncoded)); }

private:
    RemoteImageLoader();
    struct Waiter
    {
        QPointer<kit::ImageView> view;
        quint64 ticket;
    };
    struct Fetch
    {
        qint64 startedAt = 0;
        std::vector<Waiter> waiters;
    };
    void finished(const QString &key, const QImage &image);

    QCache<QString, QImage> m_cache;
    QHash<QString, Fetch> m_pending;
    quint64 m_nextTicket = 1;
    int m_fetches = 0;
};
