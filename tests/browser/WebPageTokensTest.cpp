// The views that show web pages, with the web engine itself, against a publisher whose every page
// but the privacy policy wants a token and whose tokens last two seconds: each view shows a page
// where the user may read it, the token goes only to the publisher's origin (never to another
// port or another host, never in a cookie), and a refusal never shows as the server's words.

#include "tests/server/ServerTestSupport.h"

#include "browser/BrowserRegistration.h"
#include "browser/ZLSafariVC.h"
#include "browser/ZLWebBrowserViewController.h"
#include "templates/url/ZLUrlTemplateViewController.h"

#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace webpagetokenstest {
namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// The web engine reads these when its module first loads: no sandbox (tests may run as root),
// no GPU.
const bool g_webEngineSettings = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

constexpr int kWait = 30000;
const QStringList kPages{QStringLiteral("privacy.html"), QStringLiteral("handbook.html"), QStringLiteral("handbook-2.html")};

// What a test sees of one of the views that show web pages.
struct Shown
{
    std::function<platform::web::WebView *()> webView;
    // No navigation under way, and the view's controls are back.
    std::function<bool()> idle;
    // The app's own words stand where a refused page would be.
    std::function<bool()> refusalShown;
    // The user's reload.
    std::function<void()> reload;
};

enum class Kind { SystemBrowser, InAppBrowser, WebPageTab };

struct View
{
    const char *name;
    Kind kind;
};

// Test lines name a case by its name.
void PrintTo(const View &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// One step: where the view goes, on which server, and whether a token may go there.
enum class Where { Publisher, OtherPort, OtherHost };
struct Step
{
    const char *name;
    Where where;
    QString page;
    // The view goes there after its token expired (at the server and by the stored expiry).
    bool afterExpiry;
    bool reload;
};

bool carriedToken(const QJsonObject &entry)
{
    return entry.value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"))
           || entry.value(QLatin1String("query")).toObject().contains(QLatin1String("token"));
}

bool carriedCookie(const QJsonObject &entry)
{
    const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class WebPageTokens : public ServerTest, public ::testing::WithParamInterface<View>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerBrowserInterfaceFiles();
        registerUrlInterfaceFiles();
    }

    void SetUp() override
    {
        // Every page wants a token but the privacy policy, here and at the other port.
        for (tests::PublisherProcess *server : {&publisher, &otherPort}) {
            ASSERT_TRUE(server->editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
                QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
                gateway.remove(QStringLiteral("AnonymousUser"));
                settings.insert(QStringLiteral("Gateway"), gateway);
                settings.insert(QStringLiteral("PublicPages"), QJsonArray{QStringLiteral("privacy.html"), QStringLiteral("embeds.html")});
            }));
            ASSERT_TRUE(QDir().mkpath(server->dataFolder() + QStringLiteral("/pages")));
            for (const QString &name : kPages)
                ASSERT_TRUE(QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/pages/") + name,
                                        server->dataFolder() + QStringLiteral("/pages/") + name));
        }
        ServerTest::SetUp();
        // A page of another site that shows the publisher's picture and sends its form there.
        QFile embeds(otherPort.dataFolder() + QStringLiteral("/pages/embeds.html"));
        ASSERT_TRUE(embeds.open(QIODevice::WriteOnly));
        const QString logo = publisher.url(QStringLiteral("images/logo.png")).toString();
        embeds.write(QStringLiteral("<!doctype html><html><body><p>Elsewhere</p><img src=\"%1\"></body></html>").arg(logo).toUtf8());
        embeds.close();
        QString error;
        ASSERT_TRUE(otherPort.start(&error)) << error.toStdString();
        setUseGateway(true);
        // The grabs show the product's colours.
        useProductColours();
        harness.setRootViewController(root);
        harness.flush();
    }

    void TearDown() override
    {
        if (root->presentedViewController())
            root->dismiss(false);
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        ServerManager::setCredentialPrompt(nullptr);
        ServerTest::TearDown();
    }

    static void signIn()
    {
        SignInOutcome outcome;
        ServerManager::defaultManager().authenticateGatewayUsername(kDemoUser, kDemoPassword, outcome.completion());
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }, kWait));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    }

    // The app holds a token of two seconds that has run out, at the server and by its stored
    // expiry; the next renewal brings one of the folder's lifetime, so a busy machine that is
    // slow to load a page cannot outrun it too.
    void letTheTokenExpire()
    {
        ASSERT_TRUE(publisher.setTokenLifetime(2));
        bool renewed = false;
        platform::Error error;
        ServerManager::defaultManager().refreshGatewayToken([&](const platform::Error &e) {
            error = e;
            renewed = true;
        }, false);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return renewed; }, kWait));
        ASSERT_FALSE(error) << error.localizedDescription().toStdString();
        ASSERT_TRUE(publisher.setTokenLifetime(0));
        bool ok = false;
        const double expiry = Coffer::loadStringForKey(ZLCredentialHelper::kTokenExpirationKey).toDouble(&ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return double(QDateTime::currentMSecsSinceEpoch()) > expiry * 1000.0 + 300.0; },
                                           10000));
    }

    QUrl address(Where where, const QString &page)
    {
        switch (where) {
        case Where::Publisher:
            return publisher.url(QStringLiteral("pages/") + page);
        case Where::OtherPort:
            return otherPort.url(QStringLiteral("pages/") + page);
        case Where::OtherHost: {
            // The same server by another name: another origin, though the same machine.
            QUrl url = publisher.url(QStringLiteral("pages/") + page);
            url.setHost(QStringLiteral("localhost"));
            return url;
        }
        }
        return QUrl();
    }

    // The requests for `path` that reached the server of `where`, oldest first.
    QList<QJsonObject> requestsFor(Where where, const QString &path)
    {
        QList<QJsonObject> found;
        tests::PublisherProcess &server = where == Where::OtherPort ? otherPort : publisher;
        for (const QJsonValue &value : server.recordedRequests()) {
            const QJsonObject entry = value.toObject();
            const QString host = entry.value(QLatin1String("headers")).toObject().value(QLatin1String("Host")).toString();
            if (entry.value(QLatin1String("path")).toString() != path)
                continue;
            if ((where == Where::OtherHost) != host.startsWith(QLatin1String("localhost")))
                continue;
            found << entry;
        }
        return found;
    }

    // Opens the view as the app does, on its first page.
    Shown open(Kind kind, const QUrl &first)
    {
        Shown shown;
        if (kind == Kind::SystemBrowser) {
            auto safari = std::dynamic_pointer_cast<ZLSafariVC>(ZLWebBrowserViewController::webViewControllerInitUrl(first.toString(), true));
            EXPECT_TRUE(safari) << "the system browser at the default system version";
            if (!safari)
                return shown;
            root->present(safari, true);
            std::weak_ptr<ZLSafariVC> weak = safari;
            shown.webView = [weak] { return weak.lock() ? weak.lock()->webView() : nullptr; };
            shown.idle = [weak] { return weak.lock() && !weak.lock()->isLoading(); };
            shown.refusalShown = [weak] {
                auto view = weak.lock();
                return view && view->isShowingRefusal() && view->refusedLabel()->isVisibleTo(view->view())
                       && view->refusedLabel()->text() == QStringLiteral("Page is unavailable");
            };
            shown.reload = [weak] {
                if (auto view = weak.lock())
                    view->webView()->reload();
            };
        } else if (kind == Kind::InAppBrowser) {
            kit::DeviceProfile profile = kit::Screen::main().profile();
            profile.systemVersion = QStringLiteral("8.4");
            harness.setProfile(profile);
            auto navigation =
                std::dynamic_pointer_cast<kit::NavigationController>(ZLWebBrowserViewController::webViewControllerInitUrl(first.toString(), true));
            EXPECT_TRUE(navigation) << "the in-app browser below system version 9.0";
            if (!navigation)
                return shown;
            auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
            root->present(navigation, true);
            std::weak_ptr<ZLWebBrowserViewController> weak = browser;
            shown.webView = [weak] { return weak.lock() ? weak.lock()->displayWebView() : nullptr; };
            shown.idle = [weak] {
                auto view = weak.lock();
                return view && view->refreshButton()->isEnabled() && view->activityView()->isHidden();
            };
            shown.refusalShown = [weak] {
                auto view = weak.lock();
                return view && view->refusedLabel() && view->refusedLabel()->isVisibleTo(view->view())
                       && view->refusedLabel()->text() == QStringLiteral("Page is unavailable");
            };
            shown.reload = [weak] {
                if (auto view = weak.lock())
                    view->refreshButton()->click();
            };
        } else {
            platform::store::Ref<ZLUrlTemplate> tab = main()->insert<ZLUrlTemplate>();
            tab->setTemplateID(QStringLiteral("T_HANDBOOK"));
            tab->setUrlSourceType(QStringLiteral("Constant"));
            tab->setUrlSourceValue(first.toString());
            tab->setSendAccessToken(true);
            save();
            kit::Ref<ZLUrlTemplateViewController> screen = ZLUrlTemplateViewController::initWithModelObject(tab);
            EXPECT_TRUE(screen);
            if (!screen)
                return shown;
            harness.setRootViewController(screen);
            std::weak_ptr<ZLUrlTemplateViewController> weak = screen;
            m_keep = screen;
            shown.webView = [weak] { return weak.lock() ? weak.lock()->urlWebView() : nullptr; };
            shown.idle = [weak] { return weak.lock() && weak.lock()->refreshButton()->isEnabled(); };
            shown.refusalShown = [weak] {
                auto view = weak.lock();
                return view && !view->isShowingPage() && view->emptyStateView()
                       && view->emptyStateView()->isVisibleTo(view->view());
            };
            shown.reload = [weak] {
                if (auto view = weak.lock())
                    view->refreshButton()->click();
            };
        }
        harness.flush();
        return shown;
    }

    tests::PublisherProcess otherPort;
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    kit::Ref<kit::ViewController> m_keep;
};

} // namespace

TEST_P(WebPageTokens, EachPageShowsWhereTheUserMayReadIt_TheTokenGoesOnlyToThePublishersOrigin)
{
    const Kind kind = GetParam().kind;
    signIn();
    // The system browser is not the app's: it never has the token, so the policy is its page.
    const QString firstPage = kind == Kind::WebPageTab ? QStringLiteral("handbook.html") : QStringLiteral("privacy.html");
    const QString linkedPage = kind == Kind::WebPageTab ? QStringLiteral("handbook-2.html") : QStringLiteral("handbook.html");
    const std::vector<Step> steps{
        {"first load", Where::Publisher, firstPage, true, false},
        {"linked page", Where::Publisher, linkedPage, true, false},
        {"reload after expiry", Where::Publisher, linkedPage, true, true},
        {"another port, open page", Where::OtherPort, QStringLiteral("privacy.html"), false, false},
        {"another port, page behind a token", Where::OtherPort, QStringLiteral("handbook.html"), false, false},
        {"another host, open page", Where::OtherHost, QStringLiteral("privacy.html"), false, false},
        {"another host, page behind a token", Where::OtherHost, QStringLiteral("handbook.html"), false, false},
        {"another port's page with the publisher's picture", Where::OtherPort, QStringLiteral("embeds.html"), false, false},
    };
    Shown shown;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.afterExpiry)
            letTheTokenExpire();
        publisher.clearRecordedRequests();
        otherPort.clearRecordedRequests();
        const QUrl target = address(step.where, step.page);
        if (!shown.webView) {
            shown = open(kind, target);
            ASSERT_TRUE(shown.webView && shown.webView()) << "the web engine module";
        } else if (step.reload) {
            shown.reload();
        } else {
            // As a link of the page goes there.
            shown.webView()->load(target);
        }
        const bool mayGetToken = step.where == Where::Publisher && kind != Kind::SystemBrowser;
        const bool readable = step.page == QLatin1String("privacy.html") || step.page == QLatin1String("embeds.html") || mayGetToken;
        const QString path = QStringLiteral("/pages/") + step.page;
        // The last answer for the page is its final one: the page, or a refusal that stays.
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            QList<QJsonObject> requests = requestsFor(step.where, path);
            requests.removeIf([](const QJsonObject &request) { return request.value(QLatin1String("method")).toString() != QLatin1String("GET"); });
            if (requests.isEmpty() || !shown.idle())
                return false;
            const int status = requests.last().value(QLatin1String("status")).toInt();
            return readable ? status == 200 && shown.webView()->widget()->isVisible() && !shown.refusalShown()
                            : status == 401 && shown.refusalShown();
        }, kWait)) << "the page or the app's own refusal, for " << target.toString().toStdString();
        harness.flush();

        const QList<QJsonObject> requests = requestsFor(step.where, path);
        for (const QJsonObject &request : requests) {
            EXPECT_FALSE(carriedCookie(request)) << "no cookie goes anywhere";
            // Only the web-page tab's first address names the token, and only at the publisher.
            if (request.value(QLatin1String("query")).toObject().contains(QLatin1String("token"))) {
                EXPECT_EQ(kind, Kind::WebPageTab);
                EXPECT_TRUE(step.where == Where::Publisher && step.page == firstPage);
            }
            if (!mayGetToken) {
                EXPECT_FALSE(carriedToken(request)) << "the token never goes to " << target.toString().toStdString();
            }
        }
        if (mayGetToken) {
            // The page went with the current token, renewed first or once after a refusal (the
            // in-app browser's probes of the link's type, HEAD requests, aside).
            EXPECT_TRUE(carriedToken(requests.last()));
            QList<QJsonObject> loads;
            for (const QJsonObject &request : requests)
                if (request.value(QLatin1String("method")).toString() == QLatin1String("GET"))
                    loads << request;
            EXPECT_LE(loads.size(), 2);
            EXPECT_TRUE(requests.last().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
        }
        // A refusal stays out of sight: the web view that would show it is hidden.
        if (!readable) {
            EXPECT_FALSE(shown.webView()->widget()->isVisible());
        }
        // What a page of another site asks of the publisher goes without the token.
        if (step.page == QLatin1String("embeds.html")) {
            EXPECT_TRUE(dispatch::runMainUntil([&] { return !requestsFor(Where::Publisher, QStringLiteral("/images/logo.png")).isEmpty(); }, kWait));
            for (const QJsonObject &request : requestsFor(Where::Publisher, QStringLiteral("/images/logo.png")))
                EXPECT_FALSE(carriedToken(request)) << "a picture another site's page shows";
        }
        // Nothing renews for a page elsewhere.
        if (step.where != Where::Publisher) {
            EXPECT_TRUE(requestsFor(Where::Publisher, QStringLiteral("/token")).isEmpty());
        }
    }
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("web_tokens_%1").arg(QLatin1String(GetParam().name))));
}

class RefusedRenewal : public WebPageTokens
{
};

TEST_P(RefusedRenewal, APageRefusedAfterItsRenewalWasRefused_BringsTheCredentialPrompt_ThenThePageOrTheAppsRefusal)
{
    signIn();
    const QString path = QStringLiteral("/pages/handbook.html");
    Shown shown = open(GetParam().kind, publisher.url(QStringLiteral("pages/handbook.html")));
    ASSERT_TRUE(shown.webView && shown.webView()) << "the web engine module";
    ASSERT_TRUE(dispatch::runMainUntil([&] { return shown.idle() && !shown.refusalShown() && shown.webView()->widget()->isVisible(); }, kWait));
    struct Case
    {
        const char *name;
        bool signsInAgain;
    };
    for (const Case c : {Case{"gives up", false}, Case{"signs in again", true}}) {
        SCOPED_TRACE(c.name);
        // The publisher ends the token and its refresh token alike.
        ASSERT_TRUE(publisher.expireTokens(true));
        publisher.clearRecordedRequests();
        // The user answers the prompt once the page's refusal has come: whatever asked for the
        // renewal meanwhile waits on the same prompt.
        int prompts = 0;
        std::function<void()> answer;
        ServerManager::setCredentialPrompt([&prompts, &answer, c](const QString &, std::function<void()> cancel,
                                                                  std::function<void()> completion) {
            ++prompts;
            answer = [c, cancel, completion] {
                if (!c.signsInAgain) {
                    cancel();
                    return;
                }
                ServerManager::defaultManager().authenticateGatewayUsername(
                    kDemoUser, kDemoPassword, [completion, cancel](const platform::Error &error) { error ? cancel() : completion(); });
            };
        });
        auto loads = [&] {
            QList<QJsonObject> found = requestsFor(Where::Publisher, path);
            found.removeIf([](const QJsonObject &request) { return request.value(QLatin1String("method")).toString() != QLatin1String("GET"); });
            return found;
        };
        shown.reload();
        // The page has met its refusal, which stays out of sight while the prompt is up.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answer && !loads().isEmpty() && !shown.webView()->widget()->isVisible(); },
                                           kWait)) << "the prompt, and the page refused";
        EXPECT_EQ(loads().last().value(QLatin1String("status")).toInt(), 401);
        std::exchange(answer, nullptr)();
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            const QList<QJsonObject> found = loads();
            if (found.isEmpty() || !shown.idle())
                return false;
            const int status = found.last().value(QLatin1String("status")).toInt();
            return c.signsInAgain ? status == 200 && !shown.refusalShown() && shown.webView()->widget()->isVisible()
                                  : status == 401 && shown.refusalShown();
        }, kWait));
        dispatch::runMainFor(200);
        EXPECT_EQ(prompts, 1);
        EXPECT_FALSE(shown.webView()->widget()->isVisible() && !c.signsInAgain) << "the refusal stays out of sight";
        // Refused once, then asked for once more after the new sign-in.
        EXPECT_EQ(loads().size(), c.signsInAgain ? 2 : 1);
        ServerManager::setCredentialPrompt(nullptr);
    }
}

TEST_P(RefusedRenewal, ARenewalRefusedBeforeTheFirstLoad_SendsNothing_AndAReloadAfterSigningInShowsThePage)
{
    signIn();
    letTheTokenExpire();
    ASSERT_TRUE(publisher.expireTokens(true));
    publisher.clearRecordedRequests();
    int prompts = 0;
    bool signsIn = false;
    ServerManager::setCredentialPrompt([&](const QString &, std::function<void()> cancel, std::function<void()> completion) {
        ++prompts;
        if (!signsIn) {
            cancel();
            return;
        }
        ServerManager::defaultManager().authenticateGatewayUsername(
            kDemoUser, kDemoPassword, [completion, cancel](const platform::Error &error) { error ? cancel() : completion(); });
    });
    const QString path = QStringLiteral("/pages/handbook.html");
    Shown shown = open(GetParam().kind, publisher.url(QStringLiteral("pages/handbook.html")));
    ASSERT_TRUE(shown.webView && shown.webView()) << "the web engine module";
    // The expired token is renewed before the page goes; the renewal is refused and the user
    // gives up: the app's refusal, and the page never asked for with a token that had run out.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return prompts == 1 && shown.idle() && shown.refusalShown(); }, kWait));
    EXPECT_TRUE(requestsFor(Where::Publisher, path).isEmpty());
    // Then the user signs in at the next prompt, which the reload brings.
    signsIn = true;
    shown.reload();
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        const QList<QJsonObject> found = requestsFor(Where::Publisher, path);
        return !found.isEmpty() && found.last().value(QLatin1String("status")).toInt() == 200 && shown.idle()
               && !shown.refusalShown() && shown.webView()->widget()->isVisible();
    }, kWait));
    EXPECT_EQ(prompts, 2);
    for (const QJsonObject &request : requestsFor(Where::Publisher, path))
        EXPECT_EQ(request.value(QLatin1String("status")).toInt(), 200) << "only with the new sign-in's token";
}

INSTANTIATE_TEST_SUITE_P(Views, RefusedRenewal,
                         ::testing::Values(View{"in_app_browser", Kind::InAppBrowser}, View{"web_page_tab", Kind::WebPageTab}),
                         [](const ::testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Views, WebPageTokens,
                         ::testing::Values(View{"privacy_policy_system_browser", Kind::SystemBrowser},
                                           View{"privacy_policy_in_app_browser", Kind::InAppBrowser},
                                           View{"web_page_tab", Kind::WebPageTab}),
                         [](const ::testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

} // namespace webpagetokenstest
