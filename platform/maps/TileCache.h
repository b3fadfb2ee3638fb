#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform::net {
class Session;
}

namespace platform::maps {

// The map tiles of the process: fetched from a `{z}/{x}/{y}` URL template through a session of
// their own with a disk cache under the caches folder, kept decoded in memory, never with
// credentials or cookies. A reply that is not a 256 by 256 PNG (or is larger than any tile)
// counts as a failed tile, which the map draws as plain ground, and is not asked for again in
// this session. Main thread only.
class TileCache : public QObject
{
public:
    static TileCache &shared();
    TileCache();
    ~TileCache() override;

    // ZENLARK_MAP_TILES and ZENLARK_MAP_FLYOVER_TILES, or what the command line set.
    QString standardTemplate() const { return m_standard; }
    QString flyoverTemplate() const { return m_flyover; }
    void setTemplates(const QString &standard, const QString &flyover);

    // The address of one tile; invalid for a template that is not an http(s) address.
    static QUrl tileURL(const QString &urlTemplate, int zoom, int x, int y);
    // The tile as drawn: a PNG of 256 by 256 pixels, at most MaximumTileBytes.
    static constexpr qint64 MaximumTileBytes = 1024 * 1024;
    static bool acceptTile(const QByteArray &body, QImage *image);

    enum class State { Loading, Ready, Failed };
    // The tile when it is in memory; else starts fetching it (unless it failed) and answers
    // Loading. Listeners hear when a tile came or failed.
    QImage tile(const QString &urlTemplate, int zoom, int x, int y, State *state);
    // What tile() would answer, without fetching anything.
    QImage tileInMemory(const QString &urlTemplate, int zoom, int x, int y, State *state) const;
    int addListener(std::function<void()> listener);
    void removeListener(int key);

    // Puts a tile in memory as if it had been fetched (snapshots drawn ahead, benchmarks).
    void preload(const QString &urlTemplate, int zoom, int x, int y, const QImage &image);
    // Tests: forget what is in memory and what failed.
    void clearMemory();
    int requestsSent() const { return m_sent; }
    // Moves on whenever what tile() answers for some tile may have changed (a tile came, failed,
    // was put in memory or forgotten, the templates changed): a picture drawn from tiles at one
    // generation stays true while it does not move.
    quint64 generation() const { return m_generation; }

private:
    void pump();
    void notify();
    net::Session &session();

    QString m_standard;
    QString m_flyover;
    std::shared_ptr<net::Session> m_session;
    QCache<QString, QImage> m_memory;
    QSet<QString> m_failed;
    QSet<QString> m_loading;
    std::deque<std::pair<QString, QUrl>> m_queue;
    int m_inFlight = 0;
    int m_sent = 0;
    quint64 m_generation = 0;
    bool m_notifyScheduled = false;
    int m_nextListener = 1;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
};

} // namespace platform::maps
