// A session in gateway mode against a publisher that requires tokens, as the packaged
// configuration runs: every publisher request (catalogue, probe, image, photo upload) arrives
// with the signed-in user's bearer token, and a request to another host carries none.

#include "tests/server/ServerTestSupport.h"

#include "Model/ZLImageLoader.h"
#include "server/ZLImageAsset.h"

#include <QColor>
#include <QImage>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// Signs in through the gateway once in SetUp(), then starts a catalogue request, a connection
// probe, two image loads and a photo upload together. When all have finished, the journals of two
// sample publishers are compared: the configured one must have seen the bearer on every request,
// the second one, standing in for another host, must have seen no authorization header. The
// publisher's settings have to be changed before the base SetUp() starts it.
class TokenJournal : public ServerTest
{
protected:
    void SetUp() override
    {
        // The null name removes the anonymous user, so a request that lost its token is no longer
        // served as the demo user's.
        ASSERT_TRUE(setAnonymousUser(QString()));
        ServerTest::SetUp();
        ServerManager::registerImageLoader();
        // The base SetUp() removes the stored gateway choice, so the gateway is switched on after
        // it and before the sign-in.
        setUseGateway(true);
        SignInOutcome outcome;
        client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    }

    static ServerManager &client() { return ServerManager::defaultManager(); }

    // An entry without headers gives an empty object, so looking up a header there yields an empty
    // text.
    static QJsonObject headersOf(const QJsonValue &entry)
    {
        return entry.toObject().value(QLatin1String("headers")).toObject();
    }
};

TEST_F(TokenJournal, EveryPublisherRequestCarriesTheBearer_AnotherHostNone)
{
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    // Drops what the sign-in in SetUp() left behind; the path list below must hold this test's
    // requests alone.
    publisher.clearRecordedRequests();

    int catalogueCalls = 0;
    std::optional<QJsonObject> catalogue;
    client().requestForPurpose(ServerPurpose::ApplicationsList, QJsonObject(),
                               [&](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                                   const platform::Error &) {
                                   ++catalogueCalls;
                                   catalogue = reply;
                               });
    // Empty until the probe answers, so the wait below can tell "no answer yet" from "not
    // connected".
    std::optional<bool> online;
    client().isConnectedToPublisher([&](bool connected) { online = connected; });
    int images = 0;
    QImage own;
    QImage foreign;
    ZLImageLoader::load(publisher.url(QStringLiteral("images/logo.png")).toString(), [&](const QImage &image) {
        ++images;
        own = image;
    });
    ZLImageLoader::load(elsewhere.url(QStringLiteral("images/logo.png")).toString(), [&](const QImage &image) {
        ++images;
        foreign = image;
    });
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(QColor(200, 80, 20));
    int uploads = 0;
    // Starts with an empty list, not without a value: only the completion can clear it, and no
    // value is how the upload reports that every photo arrived.
    std::optional<QList<ZLImageAsset>> failed{QList<ZLImageAsset>()};
    client().uploadImagesAssets({ZLImageAsset(picture, QStringLiteral("site"), QString(), QStringLiteral("site"))},
                                [](qint64, qint64) {}, [&](const std::optional<QList<ZLImageAsset>> &notArrived) {
                                    ++uploads;
                                    failed = notArrived;
                                });
    // The completions write to this test's locals by reference, so all five have to be in before
    // the results are read. Testing online here asks whether there is an answer, not what it was.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return catalogueCalls && online && images == 2 && uploads; }, 20000));

    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->value(QLatin1String("Applications")).toArray().size(), 2);
    EXPECT_TRUE(*online);
    EXPECT_FALSE(own.isNull());
    EXPECT_FALSE(foreign.isNull());
    EXPECT_FALSE(failed) << "the photo arrived";

    QStringList paths;
    for (const QJsonValue &entry : journal()) {
        const QString path = entry.toObject().value(QLatin1String("path")).toString();
        paths << path;
        // The journal masks the token itself, so this proves that a bearer was sent, not which
        // one.
        EXPECT_EQ(headersOf(entry).value(QLatin1String("Authorization")).toString(), QStringLiteral("Bearer [masked]"))
            << path.toStdString();
        EXPECT_LT(entry.toObject().value(QLatin1String("status")).toInt(), 400) << path.toStdString();
    }
    // The requests overlap and may arrive in any order, so the paths are sorted before the
    // comparison.
    paths.sort();
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/"), QStringLiteral("/Application"), QStringLiteral("/File/Upload"),
                                  QStringLiteral("/images/logo.png")}));

    const QJsonArray foreignRequests = elsewhere.recordedRequests();
    // Exactly one entry shows that the foreign image was really fetched from the second publisher,
    // so the header check below looks at a real request.
    ASSERT_EQ(foreignRequests.size(), 1);
    EXPECT_FALSE(headersOf(foreignRequests.at(0)).contains(QLatin1String("Authorization")));
}

} // namespace
