/*
 * Runs the Salesforce token renewal and the sign-in pop-up against a local test publisher, then
 * checks the status handed to the callback and what is left in Coffer. The code under test takes
 * its address, client ID and redirect from Coffer keys, so a test that needs other values writes
 * them before it calls renew() or open(). Replies are shaped with injectFault, and sent requests
 * are read back from the journal. The pop-up tests load real pages, so they run the main loop
 * until a flag, a title or a log line shows that a step is over.
 */
#include "tests/server/ServerTestSupport.h"
#include "tests/support/RefusedPort.h"

#include "server/salesforce/SFHandler.h"
#include "server/salesforce/signin/SalesForcePopUp.h"

#include "platform/foundation/Log.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Nib.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

namespace {

// The web engine reads these when it starts: no sandbox (tests may run as root), no GPU.
const bool g_webEngineSettings = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    // Qt expects this attribute before the application object exists, so it is set during static
    // initialisation; a fixture's SetUp would be too late.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

using namespace servertest;
using platform::dispatch::runMainFor;
using platform::dispatch::runMainUntil;
using Keys = ZLCredentialHelper;

// The colon and slashes have to be escaped inside a query, so the authorization address carries
// this as zenlark-sf%3A%2F%2Foauth%2Fdone.
const QString kRedirect = QStringLiteral("zenlark-sf://oauth/done");

// Base for the renewal and pop-up tests: it points the Salesforce settings at the publisher before
// a test and clears the stored credentials after it.
class SalesforceTest : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // With the publisher as the sign-in service, the journal sees the requests and injected
        // faults can replace the answers.
        ASSERT_TRUE(Coffer::setString(publisherAddress(), Keys::kSFAuthUrlKey));
        ASSERT_TRUE(Coffer::setString(QStringLiteral("sample-consumer"), Keys::kSFClientIDKey));
        ASSERT_TRUE(Coffer::setString(kRedirect, Keys::kSFRedirectUrlKey));
    }
    void TearDown() override
    {
        // The list also covers the three keys that the code under test writes. A refresh token
        // left behind would make the test without one send a request. Results are ignored because
        // a test need not have set every key.
        for (const QString &key : {Keys::kSFAuthUrlKey, Keys::kSFClientIDKey, Keys::kSFRedirectUrlKey, Keys::kSFTokenKey,
                                   Keys::kSFRefreshTokenKey, Keys::kSFInstanceUrlKey})
            (void)Coffer::removeValueForKey(key);
        ServerTest::TearDown();
    }

    // Shared between the test and the callback, so an answer that arrives after the test gave up
    // waiting still writes to live memory. Counting the calls shows whether the callback ran
    // before or after renew() returned.
    struct Renewal
    {
        int calls = 0;
        int status = 0;
        QString message;
    };
    // Starts a renewal and returns without waiting. With no refresh token stored the result is
    // already filled in on return; otherwise the caller has to run finish() before reading it.
    std::shared_ptr<Renewal> renew()
    {
        auto renewal = std::make_shared<Renewal>();
        SFHandler::defaultHandler().revalidateTokenWithCompletion([renewal](int status, const QString &message) {
            ++renewal->calls;
            renewal->status = status;
            renewal->message = message;
        });
        return renewal;
    }
    // Gives the answer 20 seconds and returns false if none came, so callers assert on it before
    // they look at the status.
    static bool finish(const std::shared_ptr<Renewal> &renewal)
    {
        return runMainUntil([&] { return renewal->calls > 0; }, 20000);
    }
    // Makes the token address answer with this HTTP status and body. The assertion leaves just
    // this helper, so after a failed injection the calling test still goes on.
    void replyWith(int httpStatus, const char *body)
    {
        ASSERT_TRUE(publisher.injectFault({{"path", "services/oauth2/token"}, {"fault", "error"}, {"httpStatus", httpStatus},
                                           {"body", QLatin1String(body)}}));
    }
};

// Pairs are split at & and = before percent-decoding. In x=a%26b the value becomes a&b; decoding
// first would have cut it into two pairs.
TEST(SalesforceParameters, SplitFirstThenDecode)
{
    using Dict = QMap<QString, QString>;
    struct Case
    {
        QString text;
        Dict expected;
    };
    // An empty name gets a generated key and an empty value becomes nilValue. In x=1=2&y neither
    // part has exactly one equals sign, so both are dropped and the result is empty. A null query
    // gives a single status entry instead of an empty map.
    const QList<Case> cases = {
        {QStringLiteral("a=1&=2&b="), {{"a", "1"}, {"generatedKey1", "2"}, {"b", "nilValue"}}},
        {QStringLiteral("refresh_token=R%2B1%3D%3D&x=a%26b"), {{"refresh_token", "R+1=="}, {"x", "a&b"}}},
        {QStringLiteral("instance_url=https%3A%2F%2Fna1.example"), {{"instance_url", "https://na1.example"}}},
        {QStringLiteral("x=1=2&y"), {}},
        {QString(), {{"status", "QueryIsNil"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SalesForcePopUp::queryDivtionaryFromQueryString(c.text), c.expected) << c.text.toStdString();
}

TEST_F(SalesforceTest, WithoutARefreshTokenTheUserSignsInAgainAndNothingIsSent)
{
    const auto renewal = renew();
    // Read before the main loop runs, so the callback must have been called inside the renewal
    // call itself.
    EXPECT_EQ(renewal->calls, 1);
    EXPECT_EQ(renewal->status, 2);
    EXPECT_EQ(renewal->message, QStringLiteral(""));
    // Leaves time for a request that was queued by mistake to reach the journal.
    runMainFor(100);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SalesforceTest, ARenewalSendsTheTokensFormEncodedAndStoresTheAnswer)
{
    // Plus, ampersand and equals all have a meaning in a form body. Sent unescaped, this would be
    // read as the value "R 1" followed by a second field named x.
    const QString refresh = QStringLiteral("R+1&x==");
    ASSERT_TRUE(Coffer::setString(refresh, Keys::kSFRefreshTokenKey));
    // An old value, so the check further down proves that the answer's instance address replaced
    // it.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://old.example"), Keys::kSFInstanceUrlKey));
    const auto renewal = renew();
    // With a refresh token the result comes later, through the main loop, unlike the case without
    // one.
    EXPECT_EQ(renewal->calls, 0);
    ASSERT_TRUE(finish(renewal));
    EXPECT_EQ(renewal->status, 1);
    // The publisher builds the access token from the refresh token it decoded, so this equality
    // shows that the special characters survived the trip.
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFTokenKey), QStringLiteral("A-for-") + refresh);
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFInstanceUrlKey), QStringLiteral("https://instance.sample.example"));
    // The renewal leaves the refresh token in place, ready for the next one.
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFRefreshTokenKey), refresh);

    const QJsonArray sent = journal();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject entry = sent.at(0).toObject();
    EXPECT_EQ(entry.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QStringLiteral("/services/oauth2/token"));
    const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
    EXPECT_EQ(headers.value(QLatin1String("Content-Type")).toString(), QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_EQ(headers.value(QLatin1String("Accept")).toString(), QStringLiteral("application/json"));
    EXPECT_EQ(entry.value(QLatin1String("form")).toObject().value(QLatin1String("client_id")).toString(),
              QStringLiteral("sample-consumer"));
}

// The body is judged first: a usable token gives 1 even with HTTP 500, an expired grant gives 2,
// and the rest give 3 with the connection error text, even with HTTP 200.
TEST_F(SalesforceTest, TheAnswerDecidesTheStatusNotTheHttpCode)
{
    struct Case
    {
        const char *name;
        int httpStatus;
        const char *body;
        int status;
        QString message;
    };
    // An empty access_token counts as no token. Of the two HTTP 400 rows, the expired grant ends
    // with an empty message and status 2, while the other error code ends with 3.
    const QList<Case> cases = {
        {"error status with a token", 500, R"({"access_token":"T5","instance_url":"https://i5.example"})", 1, ""},
        {"expired", 400, R"({"error":"invalid_grant","error_description":"expired access/refresh token"})", 2, ""},
        {"another error", 400, R"({"error":"invalid_client","error_description":"no"})", 3, SFHandler::kConnectionError},
        {"empty token", 200, R"({"access_token":""})", 3, SFHandler::kConnectionError},
        {"not JSON", 200, "<html>", 3, SFHandler::kConnectionError},
        {"no body", 200, "", 3, SFHandler::kConnectionError},
    };
    // Stored once for the whole table, so it has to outlive the expired row. If that row removed
    // it, the next renewal would end at once with 2 instead of the expected 3.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("R1"), Keys::kSFRefreshTokenKey));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        replyWith(c.httpStatus, c.body);
        const auto renewal = renew();
        ASSERT_TRUE(finish(renewal));
        EXPECT_EQ(renewal->status, c.status);
        EXPECT_EQ(renewal->message, c.message);
    }
}

TEST_F(SalesforceTest, AnAnswerWithoutAnInstanceKeepsTheStoredOne)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("R1"), Keys::kSFRefreshTokenKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://kept.example"), Keys::kSFInstanceUrlKey));
    // This answer has a token but no instance_url, so the token is replaced while the stored
    // instance address stays as it was.
    replyWith(200, R"({"access_token":"T2"})");
    const auto renewal = renew();
    ASSERT_TRUE(finish(renewal));
    EXPECT_EQ(renewal->status, 1);
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFTokenKey), QStringLiteral("T2"));
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFInstanceUrlKey), QStringLiteral("https://kept.example"));
}

// The sign-in page of the sample Salesforce in a real web view.
class SalesforcePopUpTest : public SalesforceTest
{
protected:
    void TearDown() override
    {
        // The pop-up is a child of this widget and goes with it, while the fixture members its
        // callbacks write to still exist. Deleting null is harmless when a test never called
        // open().
        delete m_screen;
        SalesforceTest::TearDown();
    }

    // Shows a pop-up inside a fresh screen widget and records its results in the fixture. Call it
    // once per test, since TearDown deletes just the last screen, and after the Coffer keys have
    // their final values.
    SalesForcePopUp *open()
    {
        m_screen = new QWidget;
        m_screen->resize(400, 600);
        SalesForcePopUp *popUp = SalesForcePopUp::initPopUpWithCompletionBlock([this](int status) {
            m_statuses.append(status);
        });
        // Parented before the screen is shown, so the pop-up becomes visible together with it.
        popUp->setParent(m_screen);
        popUp->setGeometry(m_screen->rect());
        m_screen->show();
        QObject::connect(popUp, &SalesForcePopUp::closed, popUp, [this] { m_closed = true; });
        m_loaded = false;
        // Holds the outcome of the latest load. A test that loads again must set m_loaded back to
        // false first, or waitForPage would accept the earlier load.
        QObject::connect(popUp->SalesWebView(), &QWebEngineView::loadFinished, popUp, [this](bool ok) { m_loaded = ok; });
        return popUp;
    }

    // Needs both signs: a finished load alone could belong to another page, and the title alone
    // may still be that of the page before a reload.
    bool waitForPage(SalesForcePopUp *popUp)
    {
        return runMainUntil([&] { return m_loaded && popUp->SalesWebView()->title() == QLatin1String("Sample Salesforce"); },
                            30000);
    }

    // Returns before the script has run and passes on no result, so callers wait for its effect.
    static void run(SalesForcePopUp *popUp, const QString &script) { popUp->SalesWebView()->page()->runJavaScript(script); }

    QWidget *m_screen = nullptr;
    // A list rather than a single value, so that a second report from the pop-up would show.
    QList<int> m_statuses;
    bool m_closed = false;
    bool m_loaded = false;
};

TEST_F(SalesforcePopUpTest, AllowingStoresTheTokensOfTheFragment)
{
    // Must be replaced by the refresh token that comes with the redirect.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("stale"), Keys::kSFRefreshTokenKey));
    SalesForcePopUp *popUp = open();
    const QString address = popUp->authorizationUrl().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(address.contains(QStringLiteral("redirect_uri=zenlark-sf%3A%2F%2Foauth%2Fdone"))) << address.toStdString();
    EXPECT_TRUE(address.contains(QStringLiteral("&state="))) << address.toStdString();
    ASSERT_TRUE(waitForPage(popUp));
    // A finished load does not mean a painted page, so the view gets a moment before the picture
    // is taken.
    runMainFor(300);
    EXPECT_TRUE(tests::saveGrab(m_screen->grab().toImage(), QStringLiteral("salesforce-sign-in")));

    // Submits the page's own form, after which the tokens arrive in the fragment of the redirect
    // address.
    run(popUp, QStringLiteral("document.getElementById('allow').submit()"));
    ASSERT_TRUE(runMainUntil([&] { return m_closed; }, 30000));
    EXPECT_EQ(m_statuses, QList<int>{1});
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFTokenKey), QStringLiteral("A!sample.1"));
    // The plus sign must stay a plus sign: decoding it as a space, as form data would, changes the
    // token.
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFRefreshTokenKey), QStringLiteral("R+sample/1=="));
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFInstanceUrlKey), QStringLiteral("https://instance.sample.example"));
}

TEST_F(SalesforcePopUpTest, ARedirectWithoutARefreshTokenRemovesTheStoredOne)
{
    // This client ID makes the publisher leave the refresh token out of its redirect. It has to be
    // stored before open(), which builds the request.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sample-consumer-norefresh"), Keys::kSFClientIDKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("stale"), Keys::kSFRefreshTokenKey));
    SalesForcePopUp *popUp = open();
    ASSERT_TRUE(waitForPage(popUp));

    run(popUp, QStringLiteral("document.getElementById('allow').submit()"));
    ASSERT_TRUE(runMainUntil([&] { return m_closed; }, 30000));
    EXPECT_EQ(m_statuses, QList<int>{1});
    EXPECT_EQ(Coffer::loadStringForKey(Keys::kSFTokenKey), QStringLiteral("A!sample.1"));
    // Signing in still counts as a success with status 1, but a refresh token from an earlier
    // sign-in must not stay beside the new access token.
    EXPECT_FALSE(Coffer::containsKey(Keys::kSFRefreshTokenKey));
}

TEST_F(SalesforcePopUpTest, DenyingRemovesTheStoredTokens)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("T0"), Keys::kSFTokenKey));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("R0"), Keys::kSFRefreshTokenKey));
    SalesForcePopUp *popUp = open();
    ASSERT_TRUE(waitForPage(popUp));

    run(popUp, QStringLiteral("document.getElementById('deny').submit()"));
    ASSERT_TRUE(runMainUntil([&] { return m_closed; }, 30000));
    // Refusing ends with 2 and clears both tokens, so an earlier sign-in does not survive a denied
    // one.
    EXPECT_EQ(m_statuses, QList<int>{2});
    EXPECT_FALSE(Coffer::containsKey(Keys::kSFTokenKey));
    EXPECT_FALSE(Coffer::containsKey(Keys::kSFRefreshTokenKey));
}

TEST_F(SalesforcePopUpTest, APageCannotInjectTokens)
{
    SalesForcePopUp *popUp = open();
    ASSERT_TRUE(waitForPage(popUp));
    // Without this request's state, and at an address that merely holds the redirect address.
    run(popUp, QStringLiteral("location.href = '%1#access_token=evil&state=forged'").arg(kRedirect));
    // Nothing is expected to happen, so there is no condition to wait for and a fixed time has to
    // do.
    runMainFor(500);
    // Here the redirect address is just text in the query of a publisher page. Searching for it
    // anywhere in the address would wrongly match; the address has to be the redirect itself.
    run(popUp, QStringLiteral("location.href = '%1nothing?%2#access_token=evil'").arg(publisher.baseUrl().toString(), kRedirect));
    runMainFor(1000);
    EXPECT_TRUE(m_statuses.isEmpty());
    EXPECT_FALSE(m_closed);
    EXPECT_FALSE(Coffer::containsKey(Keys::kSFTokenKey));
}

TEST_F(SalesforcePopUpTest, APageAnsweredWithAnHttpErrorLogsItsStatusAndNoFailure)
{
    // Created before the pop-up so that its log lines are captured from the first load on.
    platform::log::Capture log;
    SalesForcePopUp *popUp = open();
    ASSERT_TRUE(waitForPage(popUp));
    m_loaded = false;
    bool finished = false;
    // Ignores the success flag, because the test needs just the end of this load, whichever way
    // the engine judges a 404 page.
    QObject::connect(popUp->SalesWebView(), &QWebEngineView::loadFinished, popUp, [&finished] { finished = true; });
    popUp->SalesWebView()->load(QUrl(publisher.baseUrl().toString() + QStringLiteral("nothing-here")));
    ASSERT_TRUE(runMainUntil([&] { return finished; }, 30000));
    EXPECT_TRUE(runMainUntil([&] { return log.contains(QStringLiteral("Response Status 404")); }, 20000))
        << log.lines().join('\n').toStdString();
    // Gives a late error line time to appear before the log is searched for one.
    runMainFor(100);
    EXPECT_TRUE(log.lines(platform::log::Level::Error).filter(QStringLiteral("ERROR: ")).isEmpty());
    EXPECT_FALSE(m_closed);
}

TEST_F(SalesforcePopUpTest, CancelReportsOnceAndCloses)
{
    SalesForcePopUp *popUp = open();
    popUp->cancelButton()->click();
    // The second click comes before the main loop runs again, so the pop-up must remember that it
    // has already reported.
    popUp->cancelButton()->click();
    ASSERT_TRUE(runMainUntil([&] { return m_closed; }, 10000));
    EXPECT_EQ(m_statuses, QList<int>{3});
}

TEST_F(SalesforcePopUpTest, ThePopUpComesFromItsInterfaceFileWithARefreshControl)
{
    SalesForcePopUp *popUp = open();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(kit::Nib::isRegistered(SalesForcePopUp::NibName));
    EXPECT_NE(popUp->containerView(), nullptr);
    EXPECT_NE(popUp->activityIndicator(), nullptr);
    ASSERT_NE(popUp->webScrollView(), nullptr);
    // The page has to lie inside the scroll view for a pull on it to reach the refresh control.
    EXPECT_TRUE(popUp->webScrollView()->isAncestorOf(popUp->SalesWebView()));
    kit::RefreshControl *refresh = popUp->webScrollView()->refreshControl();
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->title(), QStringLiteral("Refreshing..."));
    EXPECT_EQ(refresh->tintColor(), QColor(Qt::white));
    // The file's own instance carries the skin's cancel button and hears nobody yet.
    std::unique_ptr<SalesForcePopUp> bare(kit::Nib::loadFirst<SalesForcePopUp>(SalesForcePopUp::NibName));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->cancelButton()->styleSheet().contains(QStringLiteral("background-color")));
}

TEST_F(SalesforcePopUpTest, F5ReloadsThePageAndTheControlGoesBack)
{
    platform::log::Capture log;
    SalesForcePopUp *popUp = open();
    ASSERT_TRUE(waitForPage(popUp));
    // The status comes with the engine's own report of the load, which need not precede the page's.
    EXPECT_TRUE(runMainUntil([&] { return log.contains(QStringLiteral("Response Status 200")); }, 20000))
        << log.lines().join('\n').toStdString();
    kit::RefreshControl *refresh = popUp->webScrollView()->refreshControl();
    // The lookup behind the refresh key must find this pop-up's control, or F5 would reload
    // something else or nothing.
    EXPECT_EQ(kit::RefreshControl::forRefreshKey(), refresh);

    int starts = 0;
    QObject::connect(popUp->SalesWebView(), &QWebEngineView::loadStarted, popUp, [&starts] { ++starts; });
    m_loaded = false;
    // The web view hands keyboard input to an inner widget once it has one, so the key goes where
    // a real key press would arrive.
    QWidget *target = popUp->SalesWebView()->focusProxy() ? popUp->SalesWebView()->focusProxy() : popUp->SalesWebView();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // sendEvent delivers the key before it returns, so the control must be back at rest at once
    // and not when the page has loaded.
    EXPECT_FALSE(refresh->isRefreshing());
    ASSERT_TRUE(waitForPage(popUp));
    // At least one start is required, not exactly one, which leaves room for further starts
    // reported by the engine.
    EXPECT_GE(starts, 1);
    EXPECT_TRUE(m_statuses.isEmpty());
    EXPECT_FALSE(m_closed);
}

TEST_F(SalesforcePopUpTest, AFailedLoadIsLoggedWithItsDescriptionAndThePopUpStays)
{
    // A loopback port that refuses connections.
    const tests::RefusedPort refused;
    ASSERT_TRUE(refused.isValid());
    // Replaces the publisher's address before open(), so the first page load is the one that
    // fails.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("http://127.0.0.1:%1").arg(refused.port()), Keys::kSFAuthUrlKey));
    platform::log::Capture log;
    SalesForcePopUp *popUp = open();
    bool failed = false;
    QObject::connect(popUp->SalesWebView(), &QWebEngineView::loadFinished, popUp, [&failed](bool ok) { failed = !ok; });
    ASSERT_TRUE(runMainUntil([&] { return failed; }, 30000));
    // The log line may come later than loadFinished, so it gets a wait of its own.
    ASSERT_TRUE(runMainUntil([&] { return !log.lines(platform::log::Level::Error).filter(QStringLiteral("ERROR: ")).isEmpty(); }, 20000))
        << log.lines().join('\n').toStdString();
    // Logged once: nothing more comes.
    runMainFor(200);
    const QStringList errors = log.lines(platform::log::Level::Error).filter(QStringLiteral("ERROR: "));
    ASSERT_EQ(errors.size(), 1) << log.lines().join('\n').toStdString();
    // Trimming turns a bare "ERROR: " into a line ending in "ERROR:", so this fails when the
    // description is empty.
    EXPECT_FALSE(errors.first().trimmed().endsWith(QStringLiteral("ERROR:")));
    EXPECT_TRUE(popUp->activityIndicator()->isHidden());
    EXPECT_TRUE(m_statuses.isEmpty());
    EXPECT_FALSE(m_closed);
}

TEST_F(SalesforcePopUpTest, PullingThePageDownReloadsIt)
{
    kit::test::Harness harness;
    SalesForcePopUp *popUp = open();
    // Moves the pop-up from the fixture's screen into the harness window, which receives the
    // simulated touches. Changing the parent hides a widget, hence the show() below.
    popUp->setParent(&harness.window());
    popUp->setGeometry(harness.window().rect());
    popUp->show();
    ASSERT_TRUE(waitForPage(popUp));
    int starts = 0;
    QObject::connect(popUp->SalesWebView(), &QWebEngineView::loadStarted, popUp, [&starts] { ++starts; });
    m_loaded = false;

    // Starts in the middle of the page, 40 pixels below its top edge, converted to the window
    // coordinates that the pan uses.
    const QPoint top = popUp->SalesWebView()->mapTo(&harness.window(), QPoint(popUp->SalesWebView()->width() / 2, 40));
    // Pulls down by twice the control's height plus 40 pixels, well past the height of the control
    // itself.
    ASSERT_TRUE(harness.pan(top, top + QPoint(0, 2 * kit::RefreshControl::Height + 40)));
    ASSERT_TRUE(waitForPage(popUp));
    EXPECT_GE(starts, 1);
    EXPECT_FALSE(popUp->webScrollView()->refreshControl()->isRefreshing());
    EXPECT_TRUE(m_statuses.isEmpty());
    // The pop-up no longer belongs to m_screen. It is deleted here, before the counter its
    // connection refers to and the harness window go out of scope.
    delete popUp;
}

} // namespace
