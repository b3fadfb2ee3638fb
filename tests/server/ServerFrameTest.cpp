// The server client's frame: values it derives anew on every read, its sessions and their
// cancellation, its errors.

#include "tests/server/ServerTestSupport.h"

#include <QCoreApplication>
#include <QThread>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::net::URLError;

// The tests share the one default manager, so they compare against a session they read themselves
// rather than assume a fresh one.
class ServerFrame : public ServerTest
{
protected:
    static ServerManager &client() { return ServerManager::defaultManager(); }

    // Written on the main queue and read by tests on the main thread, so the fields need no lock.
    // Status 0 means that no response came.
    struct Sent
    {
        int calls = 0;
        platform::Error error;
        int status = 0;
    };

    // Posts an applications request on `session`, tagged `callbackID`.
    std::shared_ptr<Sent> send(const platform::net::SessionRef &session, const QString &callbackID = QString())
    {
        auto request = client().dataRequestToUrl(client().urlForPurpose(ServerPurpose::ApplicationsList),
                                                 QByteArrayLiteral("{\"OS\":\"IOS\"}"));
        // Carries the request's own ID as a header as well.
        request->setValue(request->requestID(), QStringLiteral("RequestID"));
        request->setCallbackID(callbackID);
        auto sent = std::make_shared<Sent>();
        session->dataTask(request, [sent](const QByteArray &, const std::optional<platform::net::Response> &response,
                                          const platform::Error &error) {
                   // The session answers on its own queue, so the result moves to the main queue
                   // first. Captures are copies, which keeps them valid however late the answer
                   // is.
                   dispatch::Queue::main()->async([sent, error, response] {
                       ++sent->calls;
                       sent->error = error;
                       sent->status = response ? response->statusCode : 0;
                   });
               })
            ->resume();
        return sent;
    }
};

// The setting is compared as whole text without regard to case: "zl qa" matches, "ZL QA2" does
// not. A number or a missing setting falls back to the organization's address.
TEST_F(ServerFrame, BaseUrl_ServerSetting_ChoosesTheQaAddressOnlyForZlQa)
{
    const struct
    {
        QVariant server;
        bool qa;
    } cases[] = {
        {QStringLiteral("ZL QA"), true},       {QStringLiteral("zl qa"), true},
        {QStringLiteral("Zl Qa"), true},       {QStringLiteral("OrganizationServer"), false},
        {QStringLiteral("ZL QA2"), false},     {QVariant(), false},
        {QVariant(7), false},
    };
    for (const auto &c : cases) {
        QVariantMap settings;
        // An invalid variant stands for a missing key, which is a different case from a key with
        // an unusable value.
        if (c.server.isValid())
            settings.insert(PlistHandler::ServerKey, c.server);
        setSettings(settings);
        EXPECT_EQ(client().baseUrl(), c.qa ? QStringLiteral("http://qa.invalid/api/") : publisherAddress() + QLatin1Char('/'))
            << c.server.toString().toStdString();
    }
}

TEST_F(ServerFrame, BaseUrl_AlwaysEndsWithOneSlash_AndIsReadAnewEachTime)
{
    setSettings({{PlistHandler::ServerKey, QStringLiteral("ZL QA")}});
    applySkin({{QStringLiteral("QAUrl"), QStringLiteral("http://qa.invalid/api/")}});
    EXPECT_EQ(client().baseUrl(), QLatin1String("http://qa.invalid/api/"));
    // The QA setting has to go first, since it would otherwise still decide the address over the
    // one stored next.
    setSettings({});
    // changeOrgUrl returns an error, so false means that it worked. The three trailing slashes
    // must come out as one.
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("http://other.invalid:81/zen///")));
    EXPECT_EQ(client().baseUrl(), QLatin1String("http://other.invalid:81/zen/"));
}

TEST_F(ServerFrame, HostUrl_IsTheHostAlone_AndEmptyForAnAddressWithoutOne)
{
    // Scheme, port 8443 and path are dropped, which leaves the bare host name.
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("https://pub.example.com:8443/zen/api")));
    EXPECT_EQ(client().hostUrl(), QLatin1String("pub.example.com"));
    EXPECT_TRUE(client().isHostValid());
    // The change itself is accepted; the missing host shows up just in hostUrl(), which is empty,
    // and in isHostValid().
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("not an address")));
    EXPECT_EQ(client().hostUrl(), QLatin1String(""));
    EXPECT_FALSE(client().isHostValid());
}

// Text such as "30" is not taken for a number, and 12.5 is not rounded. Zero, negative and missing
// values also give 60.
TEST_F(ServerFrame, TimeOut_WholePositiveNumberOrSixty)
{
    const struct
    {
        QVariant value;
        double expected;
    } cases[] = {
        {30, 30.0}, {QVariant(), 60.0}, {QStringLiteral("30"), 60.0}, {0, 60.0}, {-5, 60.0}, {12.5, 60.0},
    };
    for (const auto &c : cases) {
        QVariantMap settings;
        if (c.value.isValid())
            settings.insert(PlistHandler::TimeOutKey, c.value);
        setSettings(settings);
        EXPECT_EQ(client().timeOut(), c.expected) << c.value.toString().toStdString();
    }
}

// Parts after the first are padded to three digits: 2.5.1 becomes 2, 005, 001 and so 2005001,
// while 10.0 becomes 10000. A missing third part is not filled in, so results of different lengths
// do not compare as versions.
TEST_F(ServerFrame, AppVersion_IsTheFixedWidthFormOfTheBundleVersion)
{
    const struct
    {
        QVariant version;
        const char *expected;
    } cases[] = {{QStringLiteral("2.5.1"), "2005001"}, {QStringLiteral("10.0"), "10000"}, {QVariant(), ""}, {3, ""}};
    for (const auto &c : cases) {
        QVariantMap info;
        if (c.version.isValid())
            info.insert(QStringLiteral("CFBundleShortVersionString"), c.version);
        writeInfo(info);
        EXPECT_EQ(client().appVersion(), QLatin1String(c.expected));
    }
}

// A managed flag is enough by itself. Without it, the skin's support and the user's switch must
// both be on, which the two mixed rows check from either side.
TEST_F(ServerFrame, UseGateway_ManagedFlagWins_ElseSkinSupportAndUserSwitchTogether)
{
    const struct
    {
        bool managed;
        bool skinSupports;
        bool userSwitch;
        bool expected;
    } cases[] = {
        {true, false, false, true}, {false, false, true, false}, {false, true, false, false},
        {false, true, true, true},
    };
    for (const auto &c : cases) {
        // The managed configuration of the first row would still be stored for the later rows, so
        // they remove it.
        if (c.managed)
            installManaged({{QStringLiteral("UseManualServerConfigs"), true}});
        else
            platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
        ZLMDMManager::defaultManager().setUseAuth(c.managed);
        applySkin({{QStringLiteral("GatewaySupported"), c.skinSupports}});
        setUseGateway(c.userSwitch);
        EXPECT_EQ(client().useGateway(), c.expected) << c.managed << c.skinSupports << c.userSwitch;
    }
}

TEST_F(ServerFrame, Password_SampleAccountAlwaysHasItsOwn_OthersTheStoredText)
{
    bool done = false;
    // Setting the user finishes through a callback, so the name and password are read only after
    // the wait below.
    ZLCoreData::setUserWithUsername(ServerManager::sampleAccountUserName(), QString(), [&](bool) { done = true; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return done; }));
    // A different stored text for the sample account, which password() must ignore.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("something else"), ServerManager::sampleAccountUserName()));
    EXPECT_EQ(client().userName(), ServerManager::sampleAccountUserName());
    EXPECT_EQ(client().password(), ServerManager::sampleAccountPassword());
    EXPECT_EQ(ServerManager::sampleAccountPassword().size(), 10);

    // Reset for the second user, or the next wait would end at once with the sample account still
    // set.
    done = false;
    ZLCoreData::setUserWithUsername(QStringLiteral("field.agent@zenlark.example"), QString(), [&](bool) { done = true; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return done; }));
    // No stored text yet for this user, which gives an empty password.
    EXPECT_EQ(client().password(), QLatin1String(""));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("Field4Lark2"), QStringLiteral("field.agent@zenlark.example")));
    EXPECT_EQ(client().password(), QLatin1String("Field4Lark2"));
    (void)Coffer::removeValueForKey(QStringLiteral("field.agent@zenlark.example"));
    (void)Coffer::removeValueForKey(ServerManager::sampleAccountUserName());
}

// The current address survives when the saved list holds it exactly, with or without a final
// slash. A longer address that starts with it does not count, nor does one in other letter case.
TEST_F(ServerFrame, ResetProdUrl_KeepsOnlyASavedAddress)
{
    const QString production = publisherAddress();
    const QString current = QStringLiteral("http://mine.invalid/zen");
    const struct
    {
        const char *name;
        std::optional<QStringList> saved;
        bool keeps;
    } cases[] = {
        {"nothing saved", std::nullopt, false},
        {"empty list", QStringList{}, false},
        {"saved without slash", QStringList{QStringLiteral("http://a.invalid"), current}, true},
        {"saved with slash", QStringList{current + QLatin1Char('/')}, true},
        {"longer addresses only", QStringList{current + QStringLiteral("/more"), current + QStringLiteral("x")}, false},
        {"other case", QStringList{QStringLiteral("http://MINE.invalid/zen")}, false},
    };
    for (const auto &c : cases) {
        // Set again for each row, because a row that does not keep the address leaves the
        // production one in place.
        ASSERT_FALSE(ZLCoreData::changeOrgUrl(current));
        // A missing key and an empty list are separate cases: the first removes the entry, the
        // second stores a list with nothing in it.
        if (c.saved)
            ASSERT_TRUE(Coffer::setArray(QVariantList(c.saved->begin(), c.saved->end()), QStringLiteral("savedUrls")));
        else
            (void)Coffer::removeValueForKey(QStringLiteral("savedUrls"));
        ServerManager::resetProdUrl();
        EXPECT_EQ(ZLCoreData::organizationUrl(), (c.keeps ? current : production) + QLatin1Char('/')) << c.name;
    }
}

TEST_F(ServerFrame, ResetProdUrl_DropsTheProductionAddressFromTheSavedList)
{
    const QString production = publisherAddress();
    // The production address is in the list twice, and both copies must go while the other two
    // keep their order.
    ASSERT_TRUE(Coffer::setArray({production, QStringLiteral("http://a.invalid"), production, QStringLiteral("http://b.invalid")},
                                 QStringLiteral("savedUrls")));
    // This address is in the saved list, so the reset cleans the list without switching back to
    // production.
    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("http://b.invalid")));
    ServerManager::resetProdUrl();
    EXPECT_EQ(ZLCoreData::organizationUrl(), QLatin1String("http://b.invalid/"));
    EXPECT_EQ(Coffer::loadArrayForKey(QStringLiteral("savedUrls")),
              QVariantList({QStringLiteral("http://a.invalid"), QStringLiteral("http://b.invalid")}));
}

TEST_F(ServerFrame, Errors_CarryTheDomainTheCodeAndTheText)
{
    const platform::Error error = ServerManager::errorWithDescription(QStringLiteral("abc"));
    EXPECT_EQ(error.domain(), QLatin1String("Zenlark"));
    EXPECT_EQ(error.code(), 555);
    EXPECT_EQ(error.localizedDescription(), QLatin1String("abc"));
    // The description is the sole entry, so nothing else travels with the error.
    EXPECT_EQ(error.userInfo().size(), 1);
    EXPECT_EQ(ServerManager::generalError().localizedDescription(), QLatin1String("Error receiving data"));
    EXPECT_EQ(ServerManager::generalError().code(), 555);
}

TEST_F(ServerFrame, Sessions_FieldsAreKept_AndEachReadOfTheMakersIsNew)
{
    // Two reads must give the same session, since cancelling works on the session that is kept in
    // the field.
    EXPECT_EQ(client().serverDataSession(), client().serverDataSession());
    EXPECT_EQ(client().serverParametersSession(), client().serverParametersSession());
    EXPECT_NE(client().serverDataSession(), client().serverParametersSession());
    EXPECT_NE(client().serverSession(), client().serverSession());
    EXPECT_NE(client().newUploadSession(), client().newUploadSession());
    // An ephemeral configuration keeps cookies and cached answers out of persistent storage.
    EXPECT_TRUE(client().sessionConfiguration().isEphemeral());
    // Sessions answer on queues of their own, never on the main thread.
    EXPECT_NE(client().serverDataSession()->delegateQueue(), dispatch::Queue::main());
    EXPECT_EQ(ServerManager::maxPollingCount, 20);
    EXPECT_EQ(ServerManager::pollingInterval, 2.0);
    EXPECT_EQ(ServerManager::kServerManagerParametersActive, QLatin1String("isQActive"));
}

TEST_F(ServerFrame, CancelDataTasks_CancelsRunningTasksAndPutsANewSessionInPlace)
{
    ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "hold"}}));
    // Held on to so that the old session can still be examined after the manager has replaced it.
    const auto before = client().serverDataSession();
    const auto sent = send(before);
    // Waits until the publisher holds the request; otherwise the cancel could come before the task
    // is really under way.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    client().cancelDataTasks();
    EXPECT_NE(client().serverDataSession(), before);
    // An invalidated session takes no new tasks, which is why the manager needs a new one in its
    // place.
    EXPECT_TRUE(before->isInvalidated());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return sent->calls > 0; }));
    EXPECT_EQ(sent->error.code(), URLError::Cancelled);

    publisher.releaseHeld();
    // The session is read again here because the earlier one no longer accepts work.
    const auto next = send(client().serverDataSession());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return next->calls > 0; }));
    EXPECT_EQ(next->status, 200);
    // Releasing the held request must not bring a second callback for the task that was already
    // cancelled.
    EXPECT_EQ(sent->calls, 1);
}

TEST_F(ServerFrame, CancelAllTasks_LeavesPollingSearchAndUploadsRunning)
{
    // One hold for each of the five requests, so they are all still open when the cancel comes.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "hold"}, {"count", 5}}));
    const auto data = send(client().serverDataSession());
    const auto parameters = send(client().serverParametersSession());
    const auto polling = send(client().pollingSession());
    const auto search = send(client().serverParametersSearchSession());
    const auto upload = send(client().uploadSession());
    ASSERT_EQ(publisher.waitForHeld(5), 5);

    // Just the data and parameters sessions are affected; the other three tasks must still end
    // with 200 once released.
    client().cancelAllTasks();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return data->calls && parameters->calls; }));
    EXPECT_EQ(data->error.code(), URLError::Cancelled);
    EXPECT_EQ(parameters->error.code(), URLError::Cancelled);
    publisher.releaseHeld();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return polling->calls && search->calls && upload->calls; }));
    for (const auto &kept : {polling, search, upload}) {
        EXPECT_FALSE(kept->error);
        EXPECT_EQ(kept->status, 200);
    }
}

TEST_F(ServerFrame, CancelParameterTaskWithID_CancelsTheFirstTaggedTaskAndCompletesOnce)
{
    int emptyCalls = 0;
    // An empty ID matches no task, so the completion runs inside the call and a plain int is
    // enough to count it.
    client().cancelParameterTaskWithID(QString(), [&] { ++emptyCalls; });
    EXPECT_EQ(emptyCalls, 1); // at once, on the caller's thread

    ASSERT_TRUE(publisher.injectFault({{"purpose", 1}, {"fault", "hold"}, {"count", 3}}));
    const auto session = client().serverParametersSession();
    const auto first = send(session, QStringLiteral("P1"));
    // The first request has to be held before the second is sent, which fixes which of the two P1
    // tasks is the first.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    const auto second = send(session, QStringLiteral("P1"));
    const auto other = send(session, QStringLiteral("P2"));
    ASSERT_EQ(publisher.waitForHeld(3), 3);

    // Atomic because the completion runs on another thread while this one polls.
    std::atomic<int> calls{0};
    std::atomic<bool> offMain{false};
    client().cancelParameterTaskWithID(QStringLiteral("P1"), [&] {
        // Stored before the count goes up, so a reader who sees the count of 1 also sees the right
        // thread flag.
        offMain = QThread::currentThread() != QCoreApplication::instance()->thread();
        ++calls;
    });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return first->calls > 0; }));
    EXPECT_EQ(first->error.code(), URLError::Cancelled);
    // Read without a further wait: the completion must have run by the time the cancelled task's
    // result reaches the main queue.
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(offMain.load());

    std::atomic<int> noMatchCalls{0};
    // Without a matching task the completion still has to come, or a caller waiting for it would
    // hang.
    client().cancelParameterTaskWithID(QStringLiteral("P9"), [&] { ++noMatchCalls; });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return noMatchCalls.load() == 1; }));

    publisher.releaseHeld();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return second->calls && other->calls; }));
    // The second task carries the same tag as the cancelled one and must nevertheless finish
    // without an error.
    EXPECT_FALSE(second->error);
    EXPECT_FALSE(other->error);
    // Time for a repeated completion to show up before the counts are checked again.
    dispatch::runMainFor(100);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(noMatchCalls.load(), 1);
    EXPECT_EQ(first->calls, 1);
}

} // namespace
