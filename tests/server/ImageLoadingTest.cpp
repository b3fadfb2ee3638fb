// Image loads through the server client: the image on the main queue, the gateway headers only
// for the publisher's and the gateway's origins, failures as a null image, cancels as nothing.

#include "tests/server/ServerTestSupport.h"

#include "Model/ZLImageLoader.h"

#include <QDir>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// What a load's callback has seen so far. calls tells a callback that never ran from one that ran
// with a null image, since image is null in both cases.
struct Loaded
{
    int calls = 0;
    QImage image;
    bool onMainThread = false;
};

class ImageLoading : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // As start-up does, before any screen asks for an image.
        ServerManager::registerImageLoader();
    }

    static ServerManager &client() { return ServerManager::defaultManager(); }

    // The callback shares ownership of the result, so one that runs late, even after the test has
    // let go of its pointer, still writes to live memory.
    static std::shared_ptr<Loaded> load(const QString &url)
    {
        auto loaded = std::make_shared<Loaded>();
        ZLImageLoader::load(url, [loaded](const QImage &image) {
            ++loaded->calls;
            loaded->image = image;
            loaded->onMainThread = dispatch::Queue::main()->isCurrent();
        });
        return loaded;
    }

    // Only for loads that are expected to answer; a cancelled load would run into the time-out.
    // The extra wait after the first call lets an unwanted second one be counted.
    static void settle(const std::shared_ptr<Loaded> &loaded)
    {
        EXPECT_TRUE(dispatch::runMainUntil([&] { return loaded->calls > 0; }));
        dispatch::runMainFor(50);
    }

    // Looks at the last recorded request only and also returns false when there is none. A test
    // that expects false therefore checks first that exactly one request arrived.
    static bool sentAuthorization(tests::PublisherProcess &server)
    {
        const QJsonArray entries = server.recordedRequests();
        return !entries.isEmpty()
            && entries.last().toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"));
    }
};

TEST_F(ImageLoading, TheClientIsTheRegisteredLoader)
{
    // SetUp has already registered a loader, so it is cleared first; what is found afterwards can
    // only come from the registration in this test.
    ZLImageLoader::registerLoader(nullptr);
    (void)client();
    ServerManager::registerImageLoader();
    EXPECT_NE(ZLImageLoader::registeredLoader(), nullptr);
}

TEST_F(ImageLoading, Image_ArrivesOnTheMainQueueWithTheTokenFromThePublisher)
{
    setUseGateway(true);
    // The publisher's pictures are for a token it issued.
    SignInOutcome signedIn;
    client().authenticateGatewayUsername(kDemoUser, kDemoPassword, signedIn.completion());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return signedIn.calls > 0; }));
    ASSERT_FALSE(signedIn.error);
    // Drops the sign-in's token request, so the journal read below is about the picture alone.
    publisher.clearRecordedRequests();
    const auto loaded = load(publisher.url(QStringLiteral("images/logo.png")).toString());
    settle(loaded);
    EXPECT_EQ(loaded->calls, 1);
    EXPECT_TRUE(loaded->onMainThread);
    EXPECT_FALSE(loaded->image.isNull());
    EXPECT_TRUE(sentAuthorization(publisher));
    const QJsonObject headers = journal().last().toObject().value(QLatin1String("headers")).toObject();
    // The request for a picture has no body, so it must not announce a type for one.
    EXPECT_FALSE(headers.contains(QLatin1String("Content-Type")));
}

TEST_F(ImageLoading, AnotherHost_GetsNoCredentials)
{
    // A second publisher has an origin of its own: it can serve the picture but is neither the
    // configured publisher nor the gateway.
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    setUseGateway(true);
    // There have to be credentials that could be sent; without a stored token, a missing
    // Authorization header would prove nothing.
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("token"), QStringLiteral("refresh"));
    const auto loaded = load(elsewhere.url(QStringLiteral("images/logo.png")).toString());
    settle(loaded);
    EXPECT_FALSE(loaded->image.isNull());
    ASSERT_EQ(elsewhere.recordedRequests().size(), 1);
    EXPECT_FALSE(sentAuthorization(elsewhere));
}

// A directory's portrait kept by another server: fetched, with no credentials of ours.
TEST_F(ImageLoading, PortraitOnAnotherHost_ComesWithoutCredentials)
{
    tests::PublisherProcess elsewhere;
    QImage face(24, 24, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir().mkpath(elsewhere.dataFolder() + QStringLiteral("/images/people")));
    ASSERT_TRUE(face.save(elsewhere.dataFolder() + QStringLiteral("/images/people/p01.png"), "PNG"));
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    setUseGateway(true);
    ZLCredentialHelper::saveGatewayCreds(QStringLiteral("token"), QStringLiteral("refresh"));
    const auto loaded = load(elsewhere.url(QStringLiteral("images/people/p01.png")).toString());
    settle(loaded);
    ASSERT_FALSE(loaded->image.isNull());
    // The size shows that this is the portrait saved above and not some other picture.
    EXPECT_EQ(loaded->image.size(), QSize(24, 24));
    ASSERT_EQ(elsewhere.recordedRequests().size(), 1);
    EXPECT_FALSE(sentAuthorization(elsewhere));
    // Nothing outside the portraits' folder is served through it.
    const auto outside = load(elsewhere.url(QStringLiteral("images/people/..%2Fpeople%2Fp01.png")).toString());
    // The encoded name decodes to ../people/p01.png, which leads back to the portrait that was
    // just loaded. A null image therefore means that the address was refused, not that the file is
    // missing.
    settle(outside);
    EXPECT_TRUE(outside->image.isNull());
}

// Separates two kinds of ending. A transfer that fails, or whose bytes can't be used, answers once
// on the main queue with a null image. A cancelled load, or one whose address is unusable, never
// calls back.
TEST_F(ImageLoading, Failures_GiveANullImageAndCancelsNothing)
{
    const struct
    {
        const char *name;
        QJsonObject fault;
    } cases[] = {
        {"bytes that are no image", {{"fault", "error"}, {"httpStatus", 200}, {"body", "hello"}}},
        {"an error page", {{"fault", "error"}, {"httpStatus", 404}, {"body", "<html>gone</html>"}}},
        {"connection lost", {{"fault", "close"}}},
        // A header that claims more pixels than a picture from server data may take: refused
        // before anything is allocated for them.
        {"a picture claiming 12000 x 12000 pixels",
         {{"fault", "error"}, {"httpStatus", 200}, {"contentType", "image/x-portable-graymap"}, {"body", "P5\n12000 12000\n255\n0123456789"}}},
    };
    const QString address = publisher.url(QStringLiteral("images/logo.png")).toString();
    for (const auto &c : cases) {
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("path"), QStringLiteral("images/logo.png"));
        ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        const auto loaded = load(address);
        settle(loaded);
        EXPECT_EQ(loaded->calls, 1) << c.name;
        EXPECT_TRUE(loaded->onMainThread) << c.name;
        EXPECT_TRUE(loaded->image.isNull()) << c.name;
    }

    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    const auto cancelled = load(address);
    // The cancel has to meet a request that is already with the server.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    client().cancelImagesTasks();
    dispatch::runMainFor(200);
    // The answer is released after the cancel, and the wait that follows gives it time to reach
    // the callback if anything still listened.
    ASSERT_TRUE(publisher.releaseHeld());
    dispatch::runMainFor(200);
    EXPECT_EQ(cancelled->calls, 0);

    const auto unusable = load(QStringLiteral("not a url at all %%"));
    dispatch::runMainFor(100);
    EXPECT_EQ(unusable->calls, 0);
}

} // namespace
