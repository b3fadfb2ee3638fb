#include "platform/maps/TileCache.h"

#include "platform/foundation/Dispatch.h"

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

using platform::maps::TileCache;

namespace {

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

} // namespace

TEST(TileCache, AcceptsOnlyPngTilesOf256By256)
{
    QByteArray huge = png(4096, 4096);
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
    const QString urlTemplate = publisher.baseUrl().toString() + QStringLiteral("tiles/{z}/{x}/{y}.png");
    cache.setTemplates(urlTemplate, QString());
    cache.clearMemory();
    int heard = 0;
    const int key = cache.addListener([&] { ++heard; });
    const auto settle = [&](int zoom, int x, int y) {
        TileCache::State state = TileCache::State::Loading;
        platform::dispatch::runMainUntil([&] {
            cache.tile(urlTemplate, zoom, x, y, &state);
            return state != TileCache::State::Loading;
        }, 10000);
        return state;
    };
    EXPECT_EQ(settle(10, 163, 357), TileCache::State::Ready);
    EXPECT_EQ(settle(3, 9, 0), TileCache::State::Failed) << "404: outside the world at zoom 3";
    ASSERT_TRUE(publisher.injectFault({{"path", "tiles/4/2/5.png"}, {"fault", "malformed"}, {"body", "garbage"}, {"count", 1}}));
    EXPECT_EQ(settle(4, 2, 5), TileCache::State::Failed);
    const int sent = cache.requestsSent();
    EXPECT_EQ(settle(4, 2, 5), TileCache::State::Failed);
    EXPECT_EQ(cache.requestsSent(), sent) << "a failed tile is not asked for again in the session";
    EXPECT_GT(heard, 0);
    cache.removeListener(key);
    cache.setTemplates(QString(), QString());
    cache.clearMemory();
}
