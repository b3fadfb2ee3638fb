// Pictures, the reachability probe and document probes take the path of every publisher request
// against a publisher that requires tokens: the token renewed before it expires, renewed once
// after a 401 and the request sent once more, the credential prompt when the renewal is refused,
// and the token only on the publisher's origin.

#include "tests/server/ServerTestSupport.h"

#include "Model/ZLImageLoader.h"

#include <QDateTime>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// The order matters: SetUp passes everything after the first name to the publisher as extra sample
// files, while loadAll asks for the first one as well.
const QStringList kPictures{QStringLiteral("logo.png"),          QStringLiteral("logo-contoso.png"),
                            QStringLiteral("logo-fabrikam.png"), QStringLiteral("logo-northwind.png"),
                            QStringLiteral("logo-coho.png"),     QStringLiteral("logo-tailspin.png")};

// Counts callbacks and real images separately, since a failed load also calls back, with a null
// image. The callbacks share ownership, so one that comes after a timed-out wait still writes to
// live counters.
struct Pictures
{
    int calls = 0;
    int shown = 0;
};

class CredentialedTransfer : public ServerTest
{
protected:
    void SetUp() override
    {
        // The anonymous user and the sample files are set on the publisher before the base SetUp
        // runs; the image loader and the gateway setting follow it.
        ASSERT_TRUE(setAnonymousUser(QString()));
        QStringList samples;
        for (const QString &name : kPictures.mid(1))
            samples << QStringLiteral("images/") + name;
        ASSERT_TRUE(publisher.useSampleFiles(samples));
        ServerTest::SetUp();
        ServerManager::registerImageLoader();
        setUseGateway(true);
    }

    void TearDown() override
    {
        // The prompt is process-wide and the tests' lambdas capture their locals by reference, so
        // it must not outlive the test, even one that stopped at a failed assertion.
        ServerManager::setCredentialPrompt(nullptr);
        ServerTest::TearDown();
    }

    static ServerManager &client() { return ServerManager::defaultManager(); }

    // Signs in through the gateway and runs the main queue until the answer is there. A failed
    // ASSERT leaves only this helper, so the calling test carries on and reports its own failures.
    static void signIn()
    {
        SignInOutcome outcome;
        client().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    }

    // Every picture at once, as a list page asks for its rows' pictures.
    std::shared_ptr<Pictures> loadAll()
    {
        auto pictures = std::make_shared<Pictures>();
        for (const QString &name : kPictures) {
            // No load waits for the one before it, so all six requests can meet the same expired
            // or refused token together.
            ZLImageLoader::load(publisher.url(QStringLiteral("images/") + name).toString(), [pictures](const QImage &image) {
                ++pictures->calls;
                if (!image.isNull())
                    ++pictures->shown;
            });
        }
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. The short
        // run afterwards gives a surplus callback time to arrive, which would push the shown count
        // past the number of pictures.
        EXPECT_TRUE(dispatch::runMainUntil([&] { return pictures->calls == kPictures.size(); }, 20000));
        dispatch::runMainFor(50);
        return pictures;
    }

    // The requests for `path`: (HTTP status, carried a bearer token), oldest first.
    QList<QPair<int, bool>> requestsFor(const QString &path)
    {
        // Paths are compared whole, so logo.png does not pick up its longer namesakes. Only the
        // presence of the header is noted, not which token it carried.
        QList<QPair<int, bool>> seen;
        for (const QJsonValue &entry : journal()) {
            const QJsonObject request = entry.toObject();
            if (request.value(QLatin1String("path")).toString() == path)
                seen.append({request.value(QLatin1String("status")).toInt(),
                              request.value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"))});
        }
        return seen;
    }
};

TEST_F(CredentialedTransfer, PicturesAfterTheTokenExpired_AllShow_EachRenewedFirstOrOnceAfterARefusal)
{
    ASSERT_TRUE(publisher.setTokenLifetime(2));
    signIn();
    // Only the first token is short: a renewed one lasts the folder's lifetime, so a busy machine
    // that is slow to send the pictures cannot outrun it too.
    ASSERT_TRUE(publisher.setTokenLifetime(0));
    bool ok = false;
    // The stored expiry is in seconds and the clock in milliseconds, hence the factor 1000. An
    // expiry of 1700000000 is waited for until the clock passes 1700000000300, which leaves 300 ms
    // of margin.
    const double expiry = Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey).toDouble(&ok);
    ASSERT_TRUE(ok);
    // The list opens once the token has run out.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return double(QDateTime::currentMSecsSinceEpoch()) > expiry * 1000.0 + 300.0; },
                                       10000));
    // Forgets the sign-in's traffic, so a token request found at the end belongs to a renewal.
    publisher.clearRecordedRequests();

    const auto pictures = loadAll();
    EXPECT_EQ(pictures->shown, kPictures.size());
    for (const QString &name : kPictures) {
        const QList<QPair<int, bool>> requests = requestsFor(QStringLiteral("/images/") + name);
        SCOPED_TRACE(name.toStdString());
        // Renewed before it went, or refused once and sent once more with the new token.
        ASSERT_FALSE(requests.isEmpty());
        // The allowed histories are a single 200 or one refusal followed by a 200. A third request
        // would mean the client kept retrying.
        EXPECT_LE(requests.size(), 2);
        EXPECT_EQ(requests.last(), (QPair<int, bool>{200, true}));
    }
    EXPECT_FALSE(requestsFor(QStringLiteral("/token")).isEmpty());
}

TEST_F(CredentialedTransfer, ARefusedRenewal_BringsTheCredentialPrompt_NeverASilentPlaceholder)
{
    struct Case
    {
        const char *name;
        bool signsInAgain;
    };
    // The case is copied into the loop variable and again into the prompt, so the prompt holds its
    // own copy, while the prompt counter is shared by reference. Each pass signs in afresh because
    // the one before it ended with refused tokens.
    for (const Case c : {Case{"signs in again", true}, Case{"gives up", false}}) {
        SCOPED_TRACE(c.name);
        signIn();
        // The publisher refuses the token and its refresh token alike.
        ASSERT_TRUE(publisher.expireTokens(true));
        int prompts = 0;
        ServerManager::setCredentialPrompt([&prompts, c](const QString &, std::function<void()> cancel,
                                                         std::function<void()> completion) {
            // The prompt answers through one of its two callbacks: cancel ends the waiting
            // requests with an error, completion lets them go on. A sign-in that fails is turned
            // into cancel, so the pictures are not left waiting.
            ++prompts;
            if (!c.signsInAgain) {
                cancel();
                return;
            }
            ServerManager::defaultManager().authenticateGatewayUsername(
                kDemoUser, kDemoPassword, [completion, cancel](const platform::Error &error) { error ? cancel() : completion(); });
        });
        const auto pictures = loadAll();
        // The pictures that meet the refusal together share one prompt; none ends as a quiet
        // placeholder without one.
        EXPECT_GE(prompts, 1);
        // Every picture calls back in both cases, which loadAll has already checked. What differs
        // is the image: all six are real after a new sign-in, and all are null after giving up.
        EXPECT_EQ(pictures->shown, c.signsInAgain ? kPictures.size() : 0);
        ServerManager::setCredentialPrompt(nullptr);
    }
}

TEST_F(CredentialedTransfer, TheProbe_RenewsARefusedToken_AndAsksOnceMore)
{
    signIn();
    // The fault applies to one request only, so the expected run is a 401 on the base address, one
    // token request, then the base address again with a 200.
    ASSERT_TRUE(publisher.injectFault({{"path", "/"}, {"fault", "error"}, {"httpStatus", 401}, {"count", 1}}));
    publisher.clearRecordedRequests();
    std::optional<bool> online;
    client().isConnectedToPublisher([&](bool connected) { online = connected; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return online.has_value(); }));
    EXPECT_TRUE(*online);
    EXPECT_EQ(requestsFor(QStringLiteral("/token")).size(), 1) << "renewed once";
    EXPECT_EQ(requestsFor(QStringLiteral("/")).last(), (QPair<int, bool>{200, true}));
}

TEST_F(CredentialedTransfer, ADocumentProbe_CarriesTheTokenOnThePublishersOrigin_AnotherOriginNever)
{
    signIn();
    // A second publisher process stands for the foreign origin; its own record shows exactly what
    // reached it.
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    publisher.clearRecordedRequests();
    // An expired token is renewed before the probe goes.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("1000"), ZLCredentialHelper::kTokenExpirationKey));

    struct Probe
    {
        std::atomic<int> calls{0};
        std::optional<QString> url;
        platform::Error error;
    };
    // Probes one address and waits for the answer. The counter is raised last, after the address
    // and error are stored, so both are filled in once the wait sees it move.
    auto probe = [](const QString &address) {
        auto outcome = std::make_shared<Probe>();
        client().correctUrlIfExists(address, [outcome](const std::optional<QString> &url, const platform::Error &error,
                                                       const std::optional<platform::net::Response> &) {
            outcome->url = url;
            outcome->error = error;
            ++outcome->calls;
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return outcome->calls > 0; }));
        return outcome;
    };
    const QString own = publisher.url(QStringLiteral("images/logo.png")).toString();
    EXPECT_EQ(probe(own)->url, own);
    // One entry only: the renewal came first, so the probe never went out with the old token to be
    // refused and repeated.
    EXPECT_EQ(requestsFor(QStringLiteral("/images/logo.png")), (QList<QPair<int, bool>>{{200, true}}));
    EXPECT_EQ(requestsFor(QStringLiteral("/token")).size(), 1);

    const QString foreign = elsewhere.url(QStringLiteral("images/logo.png")).toString();
    EXPECT_EQ(probe(foreign)->url, foreign);
    // Exactly one request has to have arrived, otherwise the header check below would have nothing
    // to look at.
    ASSERT_EQ(elsewhere.recordedRequests().size(), 1);
    EXPECT_FALSE(elsewhere.recordedRequests().at(0).toObject().value(QLatin1String("headers")).toObject().contains(
        QLatin1String("Authorization")));

    // A renewal the gateway refuses, and a user who gives up: the check ends with that error.
    ASSERT_TRUE(publisher.expireTokens(true));
    // With the stored expiry in the past the client tries to renew before probing, and that
    // renewal now fails because the refresh token is refused too.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("1000"), ZLCredentialHelper::kTokenExpirationKey));
    ServerManager::setCredentialPrompt([](const QString &, std::function<void()> cancel, std::function<void()>) { cancel(); });
    const auto refused = probe(own);
    EXPECT_EQ(refused->url, std::nullopt);
    EXPECT_EQ(refused->error.localizedDescription(), QLatin1String("Unauthorized"));
}

TEST_F(CredentialedTransfer, TheProbeAndTheRequestEngine_NeverFollowARedirectToAnotherPortOrHostWithTheToken)
{
    signIn();
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    // The same publisher on the same port under another host name. A request that follows this
    // redirect lands in the publisher's own record, whereas the other target is a different
    // process with its own record.
    QUrl otherHost = publisher.url(QString());
    otherHost.setHost(QStringLiteral("localhost"));
    for (const QUrl &target : {elsewhere.url(QString()), otherHost}) {
        SCOPED_TRACE(target.toString().toStdString());
        publisher.clearRecordedRequests();
        elsewhere.clearRecordedRequests();
        // The probe of the base address, and a JSON request of the catalogue's purpose.
        ASSERT_TRUE(publisher.injectFault({{"path", "/"}, {"fault", "error"}, {"httpStatus", 302}, {"body", ""},
                                           {"location", target.toString()}}));
        // By the HTTP standard a 307 keeps the method and body of the request, so the JSON request
        // is tested with a redirect that would repeat it in full at the new address.
        ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "error"}, {"httpStatus", 307}, {"body", ""},
                                           {"location", target.toString() + QStringLiteral("handed-on")}}));
        std::optional<bool> online;
        client().isConnectedToPublisher([&](bool connected) { online = connected; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return online.has_value(); }));
        int answers = 0;
        client().requestForPurpose(ServerPurpose(1), QJsonObject(), [&](auto &&, auto &&, const platform::Error &) { ++answers; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answers > 0; }));
        // Gives a followed redirect, or a second answer to the same request, time to turn up
        // before the records are read.
        dispatch::runMainFor(200);
        EXPECT_EQ(answers, 1);
        // Passes when nothing arrived as well: not following and following without the token are
        // both acceptable.
        for (const QJsonValue &entry : elsewhere.recordedRequests())
            EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")))
                << "the token went to another port";
        int redirects = 0;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            const QJsonObject headers = request.value(QLatin1String("headers")).toObject();
            const int status = request.value(QLatin1String("status")).toInt();
            if (status == 302 || status == 307)
                ++redirects;
            // The Host header tells which name the request was sent to. It can carry the port
            // after the name, so only the beginning is compared.
            if (headers.value(QLatin1String("Host")).toString().startsWith(QLatin1String("localhost"))) {
                EXPECT_FALSE(headers.contains(QLatin1String("Authorization"))) << "the token went to another host";
            }
        }
        // Shows that both injected redirects were really served; without this the header checks
        // could pass on records that hold no redirect at all.
        EXPECT_EQ(redirects, 2) << "both were sent elsewhere";
    }
}

} // namespace
