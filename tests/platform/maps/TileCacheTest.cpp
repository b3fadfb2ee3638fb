/*
 * Checks which bytes the tile cache accepts, how it builds addresses, and what it sends over the
 * network. The tests that fetch run against a sample publisher or a small HTTP server in this
 * process, and ask for a tile again and again until it is ready or failed. Requests are counted in
 * the cache and, with the small server, at the receiving end too, so a tile answered without the
 * network can be told from one fetched again. The publisher test uses the shared cache and resets
 * it; the other fetching tests make caches of their own.
 */
#include "platform/maps/TileCache.h"

#include "platform/foundation/Dispatch.h"

#include "tests/tools/sample-publisher/PublisherProcess.h"
#include "tests/support/HttpPeer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <gtest/gtest.h>

using platform::maps::TileCache;

namespace {

// Encodes a plain picture in memory, so that size is the one thing that differs between the tiles
// of a test.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A tile server on this machine: "/tiles/..." answers a tile that may be cached for a day and
// sets a cookie, "/big/..." a PNG longer than any tile, "/moved/..." a redirect to `elsewhere`
// with the same path under "/tiles". Counts what it was sent.
class TilePeer : public tests::HttpPeer
{
public:
    // The base is built before the counters below it, so the handler must not run during
    // construction; requests come once a test has called start().
    TilePeer() : HttpPeer([this](QTcpSocket *socket, const QByteArray &head) { answer(socket, head); }) {}
    QString base() const { return QString::fromLatin1(HttpPeer::base()); }

    QString elsewhere;
    int withCookie = 0;
    int withAuthorization = 0;
    int withOurAgent = 0;

private:
    void answer(QTcpSocket *socket, const QByteArray &head)
    {
        withCookie += hasHeader(head, "cookie") ? 1 : 0;
        withAuthorization += hasHeader(head, "authorization") ? 1 : 0;
        // The line breaks on both sides make this match the whole header line, so a longer agent
        // string that merely contains the name does not count.
        withOurAgent += head.contains("\r\nUser-Agent: Zenlark\r\n") ? 1 : 0;
        const QByteArray path = pathOf(head);
        if (path.startsWith("/tiles/")) {
            const QByteArray body = png(256, 256);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                          "Set-Cookie: visitor=42; Path=/\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        } else if (path.startsWith("/big/")) {
            // Starts with a good tile and goes on with zeros, which puts it over the cap by the
            // length of the PNG. Its beginning gives no reason to refuse it; its length does.
            const QByteArray body = png(256, 256) + QByteArray(int(TileCache::MaximumTileBytes), '\0');
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\n\r\n" + body);
        } else if (path.startsWith("/moved/")) {
            // Drops the seven characters of "/moved/": "/moved/3/2/1.png" is sent on to
            // "/tiles/3/2/1.png".
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.toLatin1() + "/tiles/" + path.mid(7)
                          + "\r\nContent-Length: 0\r\n\r\n");
        } else {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }
};

// Asks for a tile until it is ready or failed.
TileCache::State settle(TileCache &cache, const QString &urlTemplate, int zoom, int x, int y)
{
    // If the time runs out, the state is still Loading, so the caller's comparison fails instead
    // of the test hanging.
    TileCache::State state = TileCache::State::Loading;
    platform::dispatch::runMainUntil([&] {
        cache.tile(urlTemplate, zoom, x, y, &state);
        return state != TileCache::State::Loading;
    }, 10000);
    return state;
}

} // namespace

TEST(TileCache, AcceptsOnlyPngTilesOf256By256)
{
    QByteArray huge = png(4096, 4096);
    // The refused bodies fail for different reasons. The 40 bytes of the last one hold the PNG
    // signature and the complete header chunk (33 bytes), so the size reads as right while the
    // picture data is missing.
    const struct
    {
        const char *name;
        QByteArray body;
        bool accepted;
    } cases[] = {
        {"tile", png(256, 256), true},
        {"not PNG", QByteArrayLiteral("<html>not found</html>"), false},
        {"empty", QByteArray(), false},
        {"too small", png(128, 128), false},
        {"too wide", png(512, 256), false},
        {"huge", huge, false},
        {"PNG header only", png(256, 256).left(40), false},
    };
    for (const auto &c : cases) {
        QImage image;
        EXPECT_EQ(TileCache::acceptTile(c.body, &image), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(image.size(), QSize(256, 256));
        }
    }
}

TEST(TileCache, TemplatesNeedAllThreePlaceholdersAndAWebAddress_AndLoseCredentials)
{
    EXPECT_EQ(TileCache::tileURL(QStringLiteral("http://tiles.example/{z}/{x}/{y}.png"), 3, 4, 5).toString(),
              QStringLiteral("http://tiles.example/3/4/5.png"));
    // User name and password in a template must not reach the address that is asked for.
    EXPECT_EQ(TileCache::tileURL(QStringLiteral("https://user:pw@tiles.example/{z}/{x}/{y}.png"), 1, 0, 1).toString(),
              QStringLiteral("https://tiles.example/1/0/1.png"));
    EXPECT_FALSE(TileCache::tileURL(QStringLiteral("http://tiles.example/{z}/{x}.png"), 1, 0, 0).isValid());
    EXPECT_FALSE(TileCache::tileURL(QStringLiteral("file:///tmp/{z}/{x}/{y}.png"), 1, 0, 0).isValid());
    EXPECT_FALSE(TileCache::tileURL(QString(), 1, 0, 0).isValid());
}

TEST(TileCache, FetchesTilesOfTheSamplePublisher_AndMarksMissingAndBrokenOnesFailed)
{
    tests::PublisherProcess publisher(tests::PublisherProcess::sampleDataFolder());
    QString error;
    ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
    TileCache &cache = TileCache::shared();
    // Joined without a slash, so the base address has to end in one.
    const QString urlTemplate = publisher.baseUrl().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png");
    cache.setTemplates(urlTemplate, QString());
    cache.clearMemory();
    int heard = 0;
    const int key = cache.addListener([&] { ++heard; });
    EXPECT_EQ(settle(cache, urlTemplate, 10, 163, 357), TileCache::State::Ready);
    // Zoom 3 has the columns 0 to 7, so column 9 does not exist.
    EXPECT_EQ(settle(cache, urlTemplate, 3, 9, 0), TileCache::State::Failed) << "404: outside the world at zoom 3";
    // The fault is set for a single request. Were the tile asked for a second time, a good answer
    // could come back, so the second Failed below has to come from the cache's memory of the
    // first.
    ASSERT_TRUE(publisher.injectFault({{"path", "tiles/4/2/5.png"}, {"fault", "malformed"}, {"body", "garbage"}, {"count", 1}}));
    EXPECT_EQ(settle(cache, urlTemplate, 4, 2, 5), TileCache::State::Failed);
    const int sent = cache.requestsSent();
    EXPECT_EQ(settle(cache, urlTemplate, 4, 2, 5), TileCache::State::Failed);
    EXPECT_EQ(cache.requestsSent(), sent) << "a failed tile is not asked for again in the session";
    EXPECT_GT(heard, 0);
    // The listener refers to a local counter and the cache outlives this test, so it is taken off
    // before the counter goes.
    cache.removeListener(key);
    cache.setTemplates(QString(), QString());
    cache.clearMemory();
}

TEST(TileCacheFetching, ATileLongerThanTheCapFailsAndIsNotAskedForAgain)
{
    TilePeer peer;
    ASSERT_TRUE(peer.start());
    TileCache cache;
    const QString urlTemplate = peer.base() + QStringLiteral("/big/{z}/{x}/{y}.png");
    EXPECT_EQ(settle(cache, urlTemplate, 2, 1, 1), TileCache::State::Failed);
    const int sent = cache.requestsSent();
    // Counted on the server's side as well, so a request the cache did not count would still be
    // noticed.
    const int received = peer.requests;
    EXPECT_EQ(settle(cache, urlTemplate, 2, 1, 1), TileCache::State::Failed);
    EXPECT_EQ(cache.requestsSent(), sent);
    EXPECT_EQ(peer.requests, received);
}

TEST(TileCacheFetching, ARedirectToAnotherOriginIsFollowed_AndNoCookieOrCredentialIsEverSent)
{
    TilePeer first;
    TilePeer other;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(other.start());
    // The two servers listen at different addresses, which makes the redirect lead to another
    // origin.
    first.elsewhere = other.base();
    TileCache cache;
    QString moved = first.base() + QStringLiteral("/moved/{z}/{x}/{y}.png");
    // Puts a user name and password into the template, so there is a credential that could leak to
    // either server.
    moved.replace(QStringLiteral("http://"), QStringLiteral("http://user:secret@"));
    EXPECT_EQ(settle(cache, moved, 3, 2, 1), TileCache::State::Ready);
    EXPECT_GE(other.requests, 1);
    // The other server set a cookie with its tile; the next tiles still go without one.
    const QString direct = other.base() + QStringLiteral("/tiles/{z}/{x}/{y}.png");
    EXPECT_EQ(settle(cache, direct, 3, 2, 2), TileCache::State::Ready);
    // Tiles not asked for before are used here, so the other server gets at least three requests,
    // two of them after it has set its cookie.
    EXPECT_EQ(settle(cache, moved, 3, 3, 3), TileCache::State::Ready);
    EXPECT_GE(other.requests, 3);
    for (const TilePeer *peer : {&first, &other}) {
        EXPECT_EQ(peer->withCookie, 0);
        EXPECT_EQ(peer->withAuthorization, 0);
        // Compared with the number of requests, so the redirected ones must carry the agent too.
        EXPECT_EQ(peer->withOurAgent, peer->requests);
    }
}

TEST(TileCacheFetching, ATileFetchedOnceIsServedFromTheDiskCacheToASecondCache)
{
    TilePeer peer;
    ASSERT_TRUE(peer.start());
    const QString urlTemplate = peer.base() + QStringLiteral("/tiles/{z}/{x}/{y}.png");
    {
        // This cache ends with the block and takes its memory with it. What the second one finds
        // without a request must have been kept outside the object.
        TileCache first;
        ASSERT_EQ(settle(first, urlTemplate, 5, 10, 12), TileCache::State::Ready);
    }
    const int received = peer.requests;
    ASSERT_GE(received, 1);
    TileCache second;
    EXPECT_EQ(settle(second, urlTemplate, 5, 10, 12), TileCache::State::Ready);
    EXPECT_EQ(peer.requests, received) << "read back from the caches folder";
    // A tile not fetched before still goes to the network.
    EXPECT_EQ(settle(second, urlTemplate, 5, 10, 13), TileCache::State::Ready);
    EXPECT_GT(peer.requests, received);
}
