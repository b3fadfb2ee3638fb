// The Box content client against the sample publisher's Box fake: the sign-in through the page,
// the tokens kept and renewed, uploads with their progress, a name clash, cancel and refusals.

#include "tests/platform/box/BoxTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "platform/foundation/Dispatch.h"
#include "platform/secure/SecureStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace boxclienttest {

using platform::box::BoxClient;
using platform::box::BoxFile;
using platform::box::BoxUser;
namespace dispatch = platform::dispatch;

// Runs the shared BoxClient against a publisher process that SetUp starts anew for each test.
// SetUp points the client at the process, at a token store in a temporary folder and at a sign-in
// prompt that allows access; TearDown takes the prompt and the store away again. signIn() and
// upload() turn the client's callbacks into plain results: they start the call, run the main loop
// until the callback comes, then run it a little longer so that a second callback would be
// counted. Tests then compare the result with the store and with the files under the publisher's
// data folder.
class BoxClientTest : public ::testing::Test
{
protected:
    tests::PublisherProcess publisher;
    QTemporaryDir storeFolder;
    // The client gets only the raw pointer from store.get(), so this member has to stay alive
    // until TearDown has set the client's store to null.
    std::unique_ptr<platform::secure::SecureStore> store;
    BoxClient &client = BoxClient::defaultClient();

    // A failed ASSERT leaves SetUp early, and gtest then skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        ASSERT_TRUE(storeFolder.isValid());
        // The store lives in this test's own temporary folder, so tokens kept by one test are not
        // found by the next.
        store = platform::secure::SecureStore::fileStore(storeFolder.path());
        client.setSecureStore(store.get());
        client.setAddresses(platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/"))));
        client.setSignInPrompt(boxtest::formPrompt(true));
        client.setClientID(QStringLiteral("box-client"), QStringLiteral("box-secret"));
    }

    void TearDown() override
    {
        // Signing out comes first, while the store is still attached. The store is detached last,
        // before the fixture's members are destroyed.
        client.signOut();
        client.setSignInPrompt(nullptr);
        client.setSecureStore(nullptr);
    }

    // What one authenticate() call delivered. calls counts the callbacks: 0 means none came within
    // the limit, and more than 1 means the client answered twice.
    struct SignIn
    {
        int calls = 0;
        std::optional<BoxUser> user;
        platform::Error error;
    };
    SignIn signIn()
    {
        SignIn result;
        client.authenticate([&](const std::optional<BoxUser> &user, const platform::Error &error) {
            ++result.calls;
            result.user = user;
            result.error = error;
        });
        // The loop has to run here because the answer arrives through it. If the limit passes
        // first, calls stays 0 and user stays empty, which the callers' checks report.
        dispatch::runMainUntil([&] { return result.calls > 0; }, 10000);
        // Without this extra run, a second callback still waiting in the loop would be missed and
        // calls == 1 would prove little.
        dispatch::runMainFor(50);
        return result;
    }

    struct Upload
    {
        int calls = 0;
        std::optional<BoxFile> file;
        platform::Error error;
        // Pairs of bytes sent and bytes expected, in the order in which the client reported them.
        std::vector<std::pair<qint64, qint64>> progress;
    };
    Upload upload(const QString &folder, const QByteArray &data, const QString &name,
                  const std::function<void(const platform::box::BoxFileUploadRequestRef &)> &afterPerform = {})
    {
        Upload result;
        // The local variable keeps the request alive until the loop below has seen its end.
        auto request = client.fileUploadRequestToFolder(folder, data, name);
        client.perform(
            request, [&](qint64 sent, qint64 expected) { result.progress.emplace_back(sent, expected); },
            [&](const std::optional<BoxFile> &file, const platform::Error &error) {
                ++result.calls;
                result.file = file;
                result.error = error;
            });
        if (afterPerform)
            afterPerform(request);
        dispatch::runMainUntil([&] { return result.calls > 0; }, 10000);
        dispatch::runMainFor(100);
        return result;
    }

    QString stored(const QString &folder, const QString &name) const
    {
        // The two-argument arg() fills both places in one pass, so a "%1" inside a name is not
        // replaced in turn. For folder "7" and name "photo.png" the path ends in
        // uploads/box/7/photo.png.
        return QDir(publisher.dataFolder()).filePath(QStringLiteral("uploads/box/%1/%2").arg(folder, name));
    }
};

TEST_F(BoxClientTest, SignIn_ThroughThePage_KeepsTheTokensForTheNextOne)
{
    int shown = 0;
    // Replaces the prompt from SetUp with one that also counts in shown how often the page was
    // needed.
    client.setSignInPrompt(boxtest::formPrompt(true, &shown));
    const SignIn first = signIn();
    EXPECT_EQ(first.calls, 1);
    ASSERT_TRUE(first.user) << first.error.localizedDescription().toStdString();
    EXPECT_EQ(first.user->login, QStringLiteral("field.agent@zenlark.example"));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(store->string(BoxClient::kAccessTokenKey).isEmpty());
    EXPECT_FALSE(store->string(BoxClient::kRefreshTokenKey).isEmpty());

    // Signed in already: no page.
    const SignIn second = signIn();
    ASSERT_TRUE(second.user);
    // The count stays at 1 because the second sign-in is answered from the stored tokens.
    EXPECT_EQ(shown, 1);

    // An ended access token is renewed once with the refresh token, still without the page.
    ASSERT_EQ(publisher.url(QStringLiteral("box/_control/expire")).isValid(), true);
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.post(QNetworkRequest(publisher.url(QStringLiteral("box/_control/expire"))), QByteArray());
        // The request has to finish before the next sign-in, or that sign-in could still meet a
        // valid access token and renew nothing.
        dispatch::runMainUntil([&] { return reply->isFinished(); }, 20000);
        // The reply goes before the network manager, which is destroyed at the end of this block.
        delete reply;
    }
    const SignIn third = signIn();
    ASSERT_TRUE(third.user) << third.error.localizedDescription().toStdString();
    EXPECT_EQ(shown, 1);

    // Another client identity does not use this one's tokens.
    client.setClientID(QStringLiteral("other-client"), QStringLiteral("other-secret"));
    // The tokens are gone as soon as the identity changes, before any new sign-in begins.
    EXPECT_TRUE(store->string(BoxClient::kAccessTokenKey).isEmpty());
    const SignIn other = signIn();
    ASSERT_TRUE(other.user);
    // With no tokens for the new identity, the page is needed again, so the count goes from 1 to
    // 2.
    EXPECT_EQ(shown, 2);
}

TEST_F(BoxClientTest, RefusedSignIns_AnswerOnceWithAnError)
{
    // Two ways to the same error: the user says no while the secret is good, or the user says yes
    // and the service turns the secret down.
    const struct Case
    {
        const char *what;
        bool allow;
        const char *secret;
    } cases[] = {
        {"the user denies", false, "box-secret"},
        {"the service refuses the client", true, "refused"},
    };
    for (const Case &c : cases) {
        // Each round has to start signed out, since a client with stored tokens signs in without
        // the page and would never meet the refusal.
        client.signOut();
        client.setClientID(QStringLiteral("box-client"), QLatin1String(c.secret));
        client.setSignInPrompt(boxtest::formPrompt(c.allow));
        const SignIn result = signIn();
        EXPECT_EQ(result.calls, 1) << c.what;
        EXPECT_FALSE(result.user) << c.what;
        EXPECT_EQ(result.error.domain(), BoxClient::ErrorDomain) << c.what;
        EXPECT_EQ(result.error.code(), BoxClient::SignInRefused) << c.what;
        // A refused sign-in must leave no access token behind, or the next sign-in would take the
        // user for signed in.
        EXPECT_TRUE(store->string(BoxClient::kAccessTokenKey).isEmpty()) << c.what;
    }
}

TEST_F(BoxClientTest, UnsafeAddresses_AreRefusedBeforeAnythingIsSent)
{
    // Starts from the working addresses and changes only the token address, so that address alone
    // can be the cause of the refusal.
    platform::box::BoxAddresses addresses = platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/")));
    addresses.tokenUrl = QUrl(QStringLiteral("file:///etc/passwd"));
    client.setAddresses(addresses);
    const SignIn result = signIn();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.error.code(), BoxClient::UnsafeAddress);
}

TEST_F(BoxClientTest, Upload_ReportsProgress_AndKeepsTheFileInItsFolder)
{
    ASSERT_TRUE(signIn().user);
    // 300 * 1024 is 307200 bytes, a body far larger than those of the other uploads here, which
    // gives progress something to report.
    const QByteArray data(300 * 1024, 'x');
    // The name holds spaces, colons and a plus sign; it has to come back in the reply and appear
    // on disk unchanged.
    const Upload result = upload(QStringLiteral("12345"), data, QStringLiteral("2017-03-05 14:07:09 +0000.png"));
    EXPECT_EQ(result.calls, 1);
    ASSERT_TRUE(result.file) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(result.file->name, QStringLiteral("2017-03-05 14:07:09 +0000.png"));
    EXPECT_EQ(result.file->size, data.size());
    QFile file(stored(QStringLiteral("12345"), QStringLiteral("2017-03-05 14:07:09 +0000.png")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data);
    ASSERT_FALSE(result.progress.empty());
    qint64 last = 0;
    for (const auto &[sent, expected] : result.progress) {
        // Equal neighbours are allowed, but a report may not fall behind the one before it or go
        // past its own total.
        EXPECT_GE(sent, last);
        EXPECT_LE(sent, expected);
        last = sent;
    }
    // Compared with the reported total and not with data.size(), because the total covers the
    // whole form around the bytes; BoxRedirectTest checks that size exactly.
    EXPECT_EQ(result.progress.back().first, result.progress.back().second);
}

TEST_F(BoxClientTest, Upload_Refusals_SayWhy)
{
    ASSERT_TRUE(signIn().user);
    // This upload puts photo.png in folder 7, which the first case below then clashes with.
    ASSERT_TRUE(upload(QStringLiteral("7"), "first", QStringLiteral("photo.png")).file);
    const struct Case
    {
        const char *what;
        QString folder;
        QString name;
        BoxClient::ErrorCode code;
        // The exact text expected in the error's description, so a general message put in its
        // place would fail the test.
        const char *message;
    } cases[] = {
        {"a name already there", QStringLiteral("7"), QStringLiteral("photo.png"), BoxClient::NameInUse,
         "Item with the same name already exists"},
        {"a folder that is no identifier", QStringLiteral("../../etc"), QStringLiteral("x.png"), BoxClient::NotFound, "Not Found"},
        {"a name that would leave the folder", QStringLiteral("7"), QStringLiteral("../x.png"), BoxClient::ServiceError,
         "Item name invalid"},
    };
    for (const Case &c : cases) {
        const Upload result = upload(c.folder, "second", c.name);
        EXPECT_EQ(result.calls, 1) << c.what;
        EXPECT_FALSE(result.file) << c.what;
        EXPECT_EQ(result.error.code(), c.code) << c.what;
        EXPECT_EQ(result.error.localizedDescription(), QLatin1String(c.message)) << c.what;
    }
    // Read after all the refused uploads: the file still holds "first", so the clash neither
    // replaced nor cut short what was there.
    QFile kept(stored(QStringLiteral("7"), QStringLiteral("photo.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("first"));
    EXPECT_FALSE(QFile::exists(QDir(publisher.dataFolder()).filePath(QStringLiteral("uploads/x.png"))));
}

TEST_F(BoxClientTest, Upload_WithAnEndedToken_IsRenewedOnce)
{
    ASSERT_TRUE(signIn().user);
    QNetworkAccessManager network;
    QNetworkReply *reply = network.post(QNetworkRequest(publisher.url(QStringLiteral("box/_control/expire"))), QByteArray());
    // The upload must not start before the publisher has ended the token, or it would succeed
    // without a renewal.
    dispatch::runMainUntil([&] { return reply->isFinished(); }, 20000);
    delete reply;
    // upload() asks for no new sign-in, so a stored file here means the client renewed the token
    // and sent the upload by itself.
    const Upload result = upload(QStringLiteral("8"), "data", QStringLiteral("renewed.png"));
    ASSERT_TRUE(result.file) << result.error.localizedDescription().toStdString();

    // Refresh token gone too: one renewal that fails, then the error.
    client.signOut();
    // Tokens the publisher never gave out. They are written after signOut(), which would otherwise
    // clear them.
    ASSERT_TRUE(store->setString(BoxClient::kAccessTokenKey, QStringLiteral("BA-unknown")).isNull());
    ASSERT_TRUE(store->setString(BoxClient::kRefreshTokenKey, QStringLiteral("BR-unknown")).isNull());
    // The same ID that SetUp gave the client, so the planted tokens count as its own and are
    // really tried.
    ASSERT_TRUE(store->setString(BoxClient::kTokenClientKey, QStringLiteral("box-client")).isNull());
    const Upload refused = upload(QStringLiteral("8"), "data", QStringLiteral("refused.png"));
    // The failed renewal and the refused upload together give a single callback.
    EXPECT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.error.code(), BoxClient::Unauthorized);
}

TEST_F(BoxClientTest, Cancel_EndsTheUploadOnceAtTheTap)
{
    ASSERT_TRUE(signIn().user);
    // The publisher holds the upload without answering until releaseHeld(), so the cancel below
    // surely meets a request that is still running.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")},
                                       {QStringLiteral("fault"), QStringLiteral("hold")}}));
    Upload result;
    auto request = client.fileUploadRequestToFolder(QStringLiteral("9"), "data", QStringLiteral("cancelled.png"));
    client.perform(request, {}, [&](const std::optional<BoxFile> &file, const platform::Error &error) {
        ++result.calls;
        result.file = file;
        result.error = error;
    });
    dispatch::runMainFor(300);
    // Shows that the hold works: had the upload already ended, the cancel would test nothing.
    EXPECT_EQ(result.calls, 0);
    client.cancel(request);
    // A second cancel of the same request has to be harmless and bring no second callback.
    client.cancel(request);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return result.calls > 0; }, 20000));
    dispatch::runMainFor(50);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.error.code(), BoxClient::Cancelled);
    // The late answer is let go only now. The client has already reported the cancel, so the count
    // must stay at 1 after the wait.
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    EXPECT_EQ(result.calls, 1);

    // A request cancelled before it is performed ends at once too.
    auto early = client.fileUploadRequestToFolder(QStringLiteral("9"), "data", QStringLiteral("early.png"));
    client.cancel(early);
    // The lambda is called on the spot, which lets the collected result be const. perform() still
    // has to answer for a request cancelled earlier, or its caller would wait for ever.
    const Upload never = [&] {
        Upload r;
        client.perform(early, {}, [&](const std::optional<BoxFile> &file, const platform::Error &error) {
            ++r.calls;
            r.file = file;
            r.error = error;
        });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return r.calls > 0; }, 20000));
        // Once: nothing more comes.
        dispatch::runMainFor(100);
        return r;
    }();
    EXPECT_EQ(never.calls, 1);
    EXPECT_EQ(never.error.code(), BoxClient::Cancelled);
    EXPECT_FALSE(QFile::exists(stored(QStringLiteral("9"), QStringLiteral("early.png"))));
}

} // namespace boxclienttest

namespace boxclienttest {

TEST_F(BoxClientTest, Upload_ServiceFailures_EndOnceWithTheirReason)
{
    ASSERT_TRUE(signIn().user);
    const struct Case
    {
        const char *what;
        // Handed to injectFault() as it stands: the path it applies to, the kind of fault and, for
        // an error, the status and body to send.
        QJsonObject fault;
        BoxClient::ErrorCode code;
    } cases[] = {
        {"an error answered before the body is read",
         {{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")}, {QStringLiteral("fault"), QStringLiteral("error")},
          {QStringLiteral("httpStatus"), 503},
          {QStringLiteral("body"), QStringLiteral("{\"type\":\"error\",\"status\":503,\"message\":\"Unavailable\"}")}},
         BoxClient::ServiceError},
        // The reply announces success and breaks off: no file is reported stored.
        {"a connection that breaks",
         {{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")}, {QStringLiteral("fault"), QStringLiteral("close")}},
         BoxClient::NetworkError},
    };
    for (const Case &c : cases) {
        // The fault has to be in place before the upload starts. A failed injection ends the test,
        // since the upload would then simply succeed.
        ASSERT_TRUE(publisher.injectFault(c.fault)) << c.what;
        const Upload result = upload(QStringLiteral("10"), QByteArray(20000, 'p'), QStringLiteral("failed.png"));
        EXPECT_EQ(result.calls, 1) << c.what;
        EXPECT_FALSE(result.file) << c.what;
        // An answer with status 503 counts as ServiceError, a broken connection as NetworkError,
        // so callers can tell the two apart.
        EXPECT_EQ(result.error.code(), c.code) << c.what;
        EXPECT_FALSE(result.error.localizedDescription().isEmpty()) << c.what;
    }
}

} // namespace boxclienttest
