#include "platform/maps/TileCache.h"

#include "platform/maps/MapTypes.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/net/Request.h"
#include "platform/net/Session.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPointer>

namespace platform::maps {

namespace {

constexpr int MaximumInFlight = 6;
// Tiles of two screens at the largest window, decoded.
constexpr int MemoryTiles = 400;

QString keyOf(const QString &urlTemplate, int zoom, int x, int y)
{
    return QStringLiteral("%1|%2/%3/%4").arg(urlTemplate).arg(zoom).arg(x).arg(y);
}

} // namespace

TileCache &TileCache::shared()
{
    static TileCache *cache = [] {
        auto *made = new TileCache;
        made->setTemplates(qEnvironmentVariable("ZENLARK_MAP_TILES"), qEnvironmentVariable("ZENLARK_MAP_FLYOVER_TILES"));
        return made;
    }();
    return *cache;
}

TileCache::TileCache() : m_memory(MemoryTiles) {}

net::Session &TileCache::session()
{
    // Made at the first tile asked for: the start of the app (which sets the templates before
    // the first screen shows) starts nothing of the network layer.
    if (!m_session) {
        // Its own cookies and credentials, of which it keeps none: a tile server never sees any.
        net::SessionConfiguration configuration = net::SessionConfiguration::ephemeralSessionConfiguration();
        configuration.setHTTPShouldSetCookies(false);
        configuration.setDiskCache(QDir(FileLocations::cachesFolder()).filePath(QStringLiteral("MapTiles")), 100 * 1024 * 1024);
        m_session = net::Session::create(configuration);
    }
    return *m_session;
}

TileCache::~TileCache()
{
    // The tasks still running complete cancelled, and find this cache gone.
    if (m_session)
        m_session->invalidateAndCancel();
}

void TileCache::setTemplates(const QString &standard, const QString &flyover)
{
    m_standard = tileURL(standard, 0, 0, 0).isValid() ? standard : QString();
    m_flyover = tileURL(flyover, 0, 0, 0).isValid() ? flyover : QString();
    ++m_generation;
}

QUrl TileCache::tileURL(const QString &urlTemplate, int zoom, int x, int y)
{
    if (urlTemplate.isEmpty() || !urlTemplate.contains(QLatin1String("{z}")) || !urlTemplate.contains(QLatin1String("{x}"))
        || !urlTemplate.contains(QLatin1String("{y}")))
        return {};
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(zoom));
    text.replace(QLatin1String("{x}"), QString::number(x));
    text.replace(QLatin1String("{y}"), QString::number(y));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty())
        return {};
    // A tile server never gets credentials, also not ones written into its template.
    url.setUserInfo(QString());
    return url;
}

bool TileCache::acceptTile(const QByteArray &body, QImage *image)
{
    if (body.isEmpty() || body.size() > MaximumTileBytes || !body.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // The header is read before any pixel, so a huge picture is refused before it is decoded.
    if (reader.size() != QSize(TileSize, TileSize))
        return false;
    QImage decoded;
    if (!reader.read(&decoded) || decoded.size() != QSize(TileSize, TileSize))
        return false;
    if (image)
        *image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

QImage TileCache::tile(const QString &urlTemplate, int zoom, int x, int y, State *state)
{
    const QString key = keyOf(urlTemplate, zoom, x, y);
    if (const QImage *found = m_memory.object(key)) {
        *state = State::Ready;
        return *found;
    }
    if (m_failed.contains(key)) {
        *state = State::Failed;
        return {};
    }
    *state = State::Loading;
    if (!m_loading.contains(key)) {
        const QUrl url = tileURL(urlTemplate, zoom, x, y);
        if (!url.isValid()) {
            m_failed.insert(key);
            *state = State::Failed;
            return {};
        }
        m_loading.insert(key);
        m_queue.emplace_back(key, url);
        pump();
    }
    return {};
}

QImage TileCache::tileInMemory(const QString &urlTemplate, int zoom, int x, int y, State *state) const
{
    const QString key = keyOf(urlTemplate, zoom, x, y);
    if (const QImage *found = m_memory.object(key)) {
        *state = State::Ready;
        return *found;
    }
    *state = m_failed.contains(key) || !tileURL(urlTemplate, zoom, x, y).isValid() ? State::Failed : State::Loading;
    return {};
}

void TileCache::pump()
{
    while (!m_queue.empty() && m_inFlight < MaximumInFlight) {
        // The newest asks first: they are what the map shows now.
        const auto [key, url] = m_queue.back();
        m_queue.pop_back();
        auto request = std::make_shared<net::Request>(url, net::CachePolicy::ReturnCacheDataElseLoad, 15);
        // Tile servers send their tiles from another host now and then; never to plain http.
        request->setRedirectPolicy(net::RedirectPolicy::NoLessSafe);
        request->setMaximumBodyBytes(MaximumTileBytes);
        request->setValue(QStringLiteral("Zenlark"), QStringLiteral("User-Agent"));
        ++m_inFlight;
        ++m_sent;
        QPointer<TileCache> self(this);
        session()
            .dataTask(request, dispatch::Queue::main(),
                      [self, key = key](const QByteArray &data, const std::optional<net::Response> &response, const Error &error) {
                          if (!self)
                              return;
                          --self->m_inFlight;
                          self->m_loading.remove(key);
                          // A body past the limit fails the task (-1103), as any transport failure.
                          QImage image;
                          if (!error && response && response->statusCode == 200 && acceptTile(data, &image))
                              self->m_memory.insert(key, new QImage(image));
                          else
                              self->m_failed.insert(key);
                          ++self->m_generation;
                          self->notify();
                          self->pump();
                      })
            ->resume();
    }
}

void TileCache::notify()
{
    if (m_notifyScheduled)
        return;
    m_notifyScheduled = true;
    // Tiles arriving together repaint the map once.
    dispatch::Queue::main()->async([self = QPointer<TileCache>(this)] {
        if (!self)
            return;
        self->m_notifyScheduled = false;
        const auto listeners = self->m_listeners;
        for (const auto &[key, listener] : listeners)
            if (listener)
                listener();
    });
}

int TileCache::addListener(std::function<void()> listener)
{
    const int key = m_nextListener++;
    m_listeners.emplace_back(key, std::move(listener));
    return key;
}

void TileCache::removeListener(int key)
{
    std::erase_if(m_listeners, [key](const auto &entry) { return entry.first == key; });
}

void TileCache::preload(const QString &urlTemplate, int zoom, int x, int y, const QImage &image)
{
    if (image.size() == QSize(TileSize, TileSize))
        m_memory.insert(keyOf(urlTemplate, zoom, x, y), new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    ++m_generation;
}

void TileCache::clearMemory()
{
    m_memory.clear();
    m_failed.clear();
    ++m_generation;
}

} // namespace platform::maps
