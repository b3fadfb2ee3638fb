// The sign-in rules against the sample publisher: the password expiry and the version rules,
// each branch with its outcome, message and error.

#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreIdle.h"

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using platform::net::URLError;

// Runs ServerManager::validateRules() against the sample publisher and checks both what its
// completion reports and which requests went out. validate() returns at once with a shared
// RulesOutcome that the completion fills in later, so a test runs the main queue until calls rises
// above zero before it reads the rest. Injected faults choose the publisher's answers, and the
// journal shows which of the two checks ran. The last test needs no publisher: it checks how raw
// numbers map to ZLAuthStatus.
struct RulesOutcome
{
    int calls = 0;
    // Starts at a value that many cases expect, so it means something only once calls is above
    // zero.
    ZLAuthStatus status = ZLAuthStatus::Failed;
    // No value means the completion gave no message, which the tests keep apart from an empty
    // text.
    std::optional<QString> message;
    platform::Error error;
    bool onMainThread = true;
};

class SignInRules : public ServerTest
{
protected:
    void TearDown() override
    {
        drainStoreWork();
        ServerTest::TearDown();
    }

    // Performance records are written on the store's background queue after the reply; they
    // must be in before the store goes.
    static void drainStoreWork()
    {
        tests::runMainUntilStoreIdle();
    }
    static ServerManager &client() { return ServerManager::defaultManager(); }

    std::shared_ptr<RulesOutcome> validate()
    {
        // Shared with the completion, so a late or second call still writes to a live object after
        // the test has let go of its own reference.
        auto outcome = std::make_shared<RulesOutcome>();
        client().validateRules([outcome](ZLAuthStatus status, const std::optional<QString> &message,
                                         const platform::Error &error) {
            ++outcome->calls;
            outcome->status = status;
            outcome->message = message;
            outcome->error = error;
            outcome->onMainThread = dispatch::Queue::main()->isCurrent();
        });
        return outcome;
    }

    // Keeps the journal's order, so comparing with a list checks the sequence of the requests as
    // well as their number.
    QStringList paths()
    {
        QStringList seen;
        for (const QJsonValue &entry : journal())
            seen << entry.toObject().value(QLatin1String("path")).toString();
        return seen;
    }
};

const QString kPassword = QStringLiteral("/Security/PasswordExpirationStatus");
const QString kVersion = QStringLiteral("/ValidationRules");

// A fault rule that answers `body` with `httpStatus`; the empty object for "no fault".
QJsonObject answer(int purpose, int httpStatus, const char *body)
{
    // The body travels as text inside the rule, which lets a case answer with something that is
    // not JSON, such as "<html></html>".
    return {{"purpose", purpose}, {"fault", "error"}, {"httpStatus", httpStatus}, {"body", body}};
}

// Only the method "zl", in either case, asks for the password status first; other methods go
// straight to the version. An expired password (51090) ends the check there, while 51091 goes on
// to the version rules, whose refusal wins: with "Supported" the outcome is PasswordAboutToExpire
// and "Expires soon", with "Unsupported" it is VersionNotSupported and the message is dropped.
TEST_F(SignInRules, EveryBranch_GivesItsOutcomeMessageAndError)
{
    const struct
    {
        const char *name;
        const char *method;
        QJsonObject passwordFault;
        QJsonObject versionFault;
        ZLAuthStatus status;
        const char *message; // nullptr: none
        // Stays 0 when the publisher answered with readable JSON, even with HTTP 500 or 403: those
        // cases give Failed without an error. Only an unreadable reply or a lost connection sets a
        // code.
        int errorCode;
        // The exact requests expected, in order; a list with kPassword alone proves that the
        // version was not asked for after the password check failed.
        QStringList sent;
    } cases[] = {
        {"valid password, supported version", "zl", {}, {}, ZLAuthStatus::Success, nullptr, 0, {kPassword, kVersion}},
        {"method in capitals", "ZL", {}, {}, ZLAuthStatus::Success, nullptr, 0, {kPassword, kVersion}},
        {"outside gateway: version only", "tag", {}, {}, ZLAuthStatus::Success, nullptr, 0, {kVersion}},
        {"another method: version only", "oauth", {}, {}, ZLAuthStatus::Success, nullptr, 0, {kVersion}},
        {"valid password, not the latest version", "zl", answer(20, 200, R"({"Status":51092,"Msg":"fine"})"),
         answer(0, 200, R"({"Status":1,"VersionSupportedMode":"SupportButNotLatest"})"), ZLAuthStatus::VersionNotLatest,
         nullptr, 0, {kPassword, kVersion}},
        {"about to expire, supported version", "zl", answer(20, 200, R"({"Status":51091,"Msg":"Expires soon"})"), {},
         ZLAuthStatus::PasswordAboutToExpire, "Expires soon", 0, {kPassword, kVersion}},
        {"about to expire, unsupported version", "zl", answer(20, 200, R"({"Status":51091,"Msg":"Expires soon"})"),
         answer(0, 200, R"({"Status":1,"VersionSupportedMode":"Unsupported"})"), ZLAuthStatus::VersionNotSupported,
         nullptr, 0, {kPassword, kVersion}},
        {"expired password", "zl", answer(20, 200, R"({"Status":51090,"Msg":"Expired"})"), {},
         ZLAuthStatus::PasswordExpired, "Expired", 0, {kPassword}},
        {"status as text", "zl", answer(20, 200, R"({"Status":"51090","Msg":"Expired"})"), {}, ZLAuthStatus::Failed,
         "Expired", 0, {kPassword}},
        {"password check answers 500", "zl", answer(20, 500, R"({"Status":51092,"Msg":"Down"})"), {},
         ZLAuthStatus::Failed, "Down", 0, {kPassword}},
        {"password check without a message", "zl", answer(20, 200, R"({"Status":7})"), {}, ZLAuthStatus::Failed,
         nullptr, 0, {kPassword}},
        {"version in capitals", "tag", {}, answer(0, 200, R"({"VersionSupportedMode":"SUPPORTED"})"),
         ZLAuthStatus::Success, nullptr, 0, {kVersion}},
        {"version with a leading blank", "tag", {}, answer(0, 200, R"({"VersionSupportedMode":" supported"})"),
         ZLAuthStatus::Failed, nullptr, 0, {kVersion}},
        {"empty version mode", "tag", {}, answer(0, 200, R"({"VersionSupportedMode":""})"), ZLAuthStatus::Failed,
         nullptr, 0, {kVersion}},
        {"version mode not text", "tag", {}, answer(0, 200, R"({"VersionSupportedMode":1})"), ZLAuthStatus::Failed,
         nullptr, 0, {kVersion}},
        {"version rules answer 403", "tag", {}, answer(0, 403, R"({"VersionSupportedMode":"Supported","Msg":"No"})"),
         ZLAuthStatus::Failed, nullptr, 0, {kVersion}},
        {"password reply not JSON", "zl", answer(20, 200, "<html></html>"), {}, ZLAuthStatus::Failed, nullptr, 555,
         {kPassword}},
        {"password connection lost", "zl", {{"purpose", 20}, {"fault", "close"}}, {}, ZLAuthStatus::Failed, nullptr,
         URLError::NetworkConnectionLost, {kPassword}},
        {"version connection lost", "zl", {}, {{"purpose", 0}, {"fault", "close"}}, ZLAuthStatus::Failed, nullptr,
         URLError::NetworkConnectionLost, {kPassword, kVersion}},
    };
    for (const auto &c : cases) {
        // Rewrites the package's appearance list and drops the cached skin texts, so the method of
        // the previous case does not linger.
        applySkin({{QStringLiteral("GatewayMethod"), QLatin1String(c.method)}});
        // A fault left from the previous case would otherwise answer this one too.
        ASSERT_TRUE(publisher.clearFaults());
        if (!c.passwordFault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(c.passwordFault)) << c.name;
        }
        if (!c.versionFault.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault(c.versionFault)) << c.name;
        }
        // Comes right before validate(), so that paths() sees this case's requests and none from
        // earlier cases.
        publisher.clearRecordedRequests();
        const auto outcome = validate();
        // EXPECT rather than ASSERT lets the remaining cases run when one of them times out.
        EXPECT_TRUE(dispatch::runMainUntil([&] { return outcome->calls > 0; }, 10000)) << c.name;
        // Leaves time for a wrong second completion to arrive before the count is compared with 1.
        dispatch::runMainFor(100);
        EXPECT_EQ(outcome->calls, 1) << c.name;
        EXPECT_TRUE(outcome->onMainThread) << c.name;
        EXPECT_EQ(qint64(outcome->status), qint64(c.status)) << c.name;
        EXPECT_EQ(outcome->message.has_value(), c.message != nullptr) << c.name;
        // Both sides must be present before the optional is read; a mismatch has already been
        // reported by the check above.
        if (c.message && outcome->message) {
            EXPECT_EQ(*outcome->message, QLatin1String(c.message)) << c.name;
        }
        EXPECT_EQ(outcome->error.code(), c.errorCode) << c.name;
        EXPECT_EQ(paths(), c.sent) << c.name;
        EXPECT_FALSE(client().isNetworkActivityIndicatorVisible()) << c.name;
    }
}

TEST_F(SignInRules, VersionBody_CarriesDeviceOSAndTheFormattedVersion)
{
    applySkin({{QStringLiteral("GatewayMethod"), QStringLiteral("zl")}});
    const auto outcome = validate();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome->calls > 0; }));
    const QJsonArray entries = journal();
    // The password check is entry 0 and the version check entry 1; the indexes below rely on both
    // having been sent.
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject password = entries.at(0).toObject().value(QLatin1String("json")).toObject();
    // The whole key list is compared, so the password request must carry these two fields and no
    // version.
    EXPECT_EQ(password.keys(), QStringList({QStringLiteral("Device"), QStringLiteral("OS")}));
    const QJsonObject version = entries.at(1).toObject().value(QLatin1String("json")).toObject();
    // SetUp() writes version 2.5.1 to Info.plist. The minor and patch parts appear padded to three
    // digits: 2, 005, 001 gives "2005001".
    EXPECT_EQ(version.value(QLatin1String("Version")).toString(), QLatin1String("2005001"));
    EXPECT_EQ(version.value(QLatin1String("OS")).toString(), QLatin1String("IOS"));
    EXPECT_TRUE(version.value(QLatin1String("Device")).isString());
}

TEST_F(SignInRules, CancelledRequest_AnswersOnceWithTheCancelledOutcome)
{
    // With "tag" the version check is the only request, so the single held request is the one to
    // cancel.
    applySkin({{QStringLiteral("GatewayMethod"), QStringLiteral("tag")}});
    ASSERT_TRUE(publisher.injectFault({{"purpose", 0}, {"fault", "hold"}}));
    const auto outcome = validate();
    // Waiting until the publisher holds the request makes sure the cancel hits one that is in
    // flight, not one still to be sent.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    client().cancelDataTasks();
    // Gives the cancellation time to be delivered before the publisher lets its reply go; that
    // late reply must not cause a second completion.
    dispatch::runMainFor(300);
    ASSERT_TRUE(publisher.releaseHeld());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome->calls > 0; }));
    dispatch::runMainFor(200);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_EQ(qint64(outcome->status), qint64(ZLAuthStatus::Failed));
    // Failed is also the outcome of ordinary failures, so the error is what tells a cancel apart.
    EXPECT_TRUE(ServerManager::isCancelled(outcome->error)) << outcome->error.code();
    EXPECT_FALSE(client().isNetworkActivityIndicatorVisible());
}

TEST(AuthStatus, AcceptsExactlyTheSixCodes)
{
    // A code that is refused falls back to -1, which is not in this list, so the comparison fails
    // and prints the code.
    for (const qint64 code : {0, 1, 51090, 51091, 51018, 51017})
        EXPECT_EQ(qint64(zlAuthStatusWithRawValue(code).value_or(ZLAuthStatus(-1))), code);
    // 51092 is what the password check answers for a valid password in the table above, yet it is
    // no ZLAuthStatus; 2 and 51019 lie right beside accepted codes.
    for (const qint64 code : {2, 51092, -1, 51019})
        EXPECT_FALSE(zlAuthStatusWithRawValue(code)) << code;
}

} // namespace
