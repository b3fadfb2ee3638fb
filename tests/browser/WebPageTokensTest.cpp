// The views that show web pages, with the web engine itself, against a publisher whose every page
// but the privacy policy wants a token and whose tokens last two seconds: each view shows a page
// where the user may read it, the token goes only to the publisher's origin (never to another
// port or another host, never in a cookie), and a refusal never shows as the server's words.

#include "tests/server/ServerTestSupport.h"

#include "browser/BrowserRegistration.h"
#include "browser/ZLSafariVC.h"
#include "browser/ZLWebBrowserViewController.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/url/ZLUrlTemplateViewController.h"

#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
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
            // An address of the publisher's opens in the app's own browser: the system browser
            // starts elsewhere, and its page's link leads there.
            const QUrl elsewhere = otherPort.url(QStringLiteral("pages/privacy.html"));
            auto safari = std::dynamic_pointer_cast<ZLSafariVC>(ZLWebBrowserViewController::webViewControllerInitUrl(elsewhere.toString(), true));
            EXPECT_TRUE(safari) << "the system browser at the default system version";
            if (!safari)
                return shown;
            root->present(safari, true);
            if (first != elsewhere && safari->webView())
                safari->webView()->load(first);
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

// A picture of the publisher's, the same picture at the other port and on another host by the
// publisher's redirect, a page that shows it late.
const QString kPicturesPage = QStringLiteral("pictures.html");
const QString kRedirectedPicturesPage = QStringLiteral("redirected-pictures.html");
const QString kLatePicturePage = QStringLiteral("late-picture.html");

class Redirects : public WebPageTokens
{
protected:
    void SetUp() override
    {
        WebPageTokens::SetUp();
        if (HasFatalFailure())
            return;
        QUrl otherHost = publisher.url(QStringLiteral("images/logo.png"));
        otherHost.setHost(QStringLiteral("localhost"));
        const QString away = redirect(otherPort.url(QStringLiteral("images/logo.png")));
        const QString awayHost = redirect(otherHost);
        writePage(kPicturesPage, QStringLiteral("<p>Pictures</p><img src=\"/images/logo.png\">"));
        writePage(kRedirectedPicturesPage,
                  QStringLiteral("<p>Redirected</p><img src=\"%1\"><img src=\"%2\">").arg(away.toHtmlEscaped(), awayHost.toHtmlEscaped()));
        // The picture comes once the page has been open longer than its token lasts.
        writePage(kLatePicturePage, QStringLiteral("<p>Late</p><script>setTimeout(function () {"
                                                   " var picture = document.createElement('img'); picture.src = '/images/logo.png?late';"
                                                   " document.body.appendChild(picture); }, 3500);</script>"));
    }

    void writePage(const QString &name, const QString &body)
    {
        QFile page(publisher.dataFolder() + QStringLiteral("/pages/") + name);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QStringLiteral("<!doctype html><html><body>%1</body></html>").arg(body).toUtf8());
    }

    // The publisher's address that hands the request on to `target`.
    QString redirect(const QUrl &target) const
    {
        return publisher.redirectUrl(target).toString(QUrl::FullyEncoded);
    }

    // Every request that reached either server, with where it went.
    struct Seen
    {
        Where where;
        QJsonObject entry;
    };
    QList<Seen> everything()
    {
        QList<Seen> seen;
        for (const QJsonValue &value : publisher.recordedRequests()) {
            const QJsonObject entry = value.toObject();
            const QString host = entry.value(QLatin1String("headers")).toObject().value(QLatin1String("Host")).toString();
            seen.append({host.startsWith(QLatin1String("localhost")) ? Where::OtherHost : Where::Publisher, entry});
        }
        for (const QJsonValue &value : otherPort.recordedRequests())
            seen.append({Where::OtherPort, value.toObject()});
        return seen;
    }
};

TEST_P(Redirects, TheTokenReachesThePublishersOriginOnly_ARedirectElsewhereGoesOnWithoutIt)
{
    const Kind kind = GetParam().kind;
    signIn();
    struct Case
    {
        const char *name;
        QString address;
        // Where the last request must arrive, and for which path.
        Where arrives;
        QString path;
        bool picture;
    };
    QUrl otherHostPage = publisher.url(QStringLiteral("pages/privacy.html"));
    otherHostPage.setHost(QStringLiteral("localhost"));
    const std::vector<Case> cases{
        {"publisher origin", publisher.url(QStringLiteral("pages/") + kPicturesPage).toString(), Where::Publisher,
         QStringLiteral("/images/logo.png"), true},
        {"redirect to another port", redirect(otherPort.url(QStringLiteral("pages/privacy.html"))), Where::OtherPort,
         QStringLiteral("/pages/privacy.html"), false},
        {"redirect to another host", redirect(otherHostPage), Where::OtherHost, QStringLiteral("/pages/privacy.html"), false},
        {"picture by redirect", publisher.url(QStringLiteral("pages/") + kRedirectedPicturesPage).toString(), Where::OtherPort,
         QStringLiteral("/images/logo.png"), true},
    };
    Shown shown;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publisher.clearRecordedRequests();
        otherPort.clearRecordedRequests();
        if (!shown.webView) {
            shown = open(kind, QUrl(c.address));
            ASSERT_TRUE(shown.webView && shown.webView()) << "the web engine module";
        } else {
            shown.webView()->load(QUrl(c.address));
        }
        auto arrived = [&](Where where) {
            for (const Seen &seen : everything())
                if (seen.where == where && seen.entry.value(QLatin1String("path")).toString() == c.path)
                    return true;
            return false;
        };
        // The page's or the picture's request has arrived where the redirect leads; by another
        // host too. The system browser's page of the publisher is refused: it asks for no picture.
        const bool refusedPage = kind == Kind::SystemBrowser && c.picture;
        const QString waitedPath = refusedPage ? QUrl(c.address).path() : c.path;
        const Where waitedWhere = refusedPage ? Where::Publisher : c.arrives;
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            bool there = false;
            for (const Seen &seen : everything())
                there = there || (seen.where == waitedWhere && seen.entry.value(QLatin1String("path")).toString() == waitedPath);
            const bool bothHosts = refusedPage || std::string(c.name) != "picture by redirect" || arrived(Where::OtherHost);
            return there && bothHosts && shown.idle();
        }, kWait)) << c.address.toStdString();
        dispatch::runMainFor(300);
        for (const Seen &seen : everything()) {
            const QString path = seen.entry.value(QLatin1String("path")).toString();
            if (seen.where != Where::Publisher || kind == Kind::SystemBrowser) {
                EXPECT_FALSE(carriedToken(seen.entry)) << "the token went to " << path.toStdString() << " elsewhere";
            }
            EXPECT_FALSE(carriedCookie(seen.entry));
        }
        if (kind != Kind::SystemBrowser && c.arrives == Where::Publisher) {
            // The publisher's own picture came with the token, and was shown.
            bool shownPicture = false;
            for (const Seen &seen : everything())
                if (seen.where == Where::Publisher && seen.entry.value(QLatin1String("path")).toString() == c.path)
                    shownPicture = shownPicture || (carriedToken(seen.entry) && seen.entry.value(QLatin1String("status")).toInt() == 200);
            EXPECT_TRUE(shownPicture);
        }
        if (!c.picture && kind != Kind::SystemBrowser) {
            // The view ends on the page it was sent to, shown.
            EXPECT_EQ(shown.webView()->url().path(), c.path);
            EXPECT_FALSE(shown.refusalShown());
        }
    }
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("web_redirects_%1").arg(QLatin1String(GetParam().name))));
}

// The app's own views, which carry the token.
class LatePictures : public Redirects
{
};

TEST_P(LatePictures, APageOpenPastItsTokensEnd_LoadsAPictureItThenAsksFor)
{
    signIn();
    // A token of two seconds; the renewal brings one of the folder's lifetime.
    ASSERT_TRUE(publisher.setTokenLifetime(2));
    bool renewed = false;
    ServerManager::defaultManager().refreshGatewayToken([&](const platform::Error &) { renewed = true; }, false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return renewed; }, kWait));
    ASSERT_TRUE(publisher.setTokenLifetime(0));
    publisher.clearRecordedRequests();
    Shown shown = open(GetParam().kind, publisher.url(QStringLiteral("pages/") + kLatePicturePage));
    ASSERT_TRUE(shown.webView && shown.webView()) << "the web engine module";
    auto late = [&] {
        QList<QJsonObject> found;
        for (const QJsonValue &value : publisher.recordedRequests()) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QLatin1String("path")).toString() == QLatin1String("/images/logo.png"))
                found << entry;
        }
        return found;
    };
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        const QList<QJsonObject> found = late();
        return !found.isEmpty() && found.last().value(QLatin1String("status")).toInt() == 200;
    }, kWait)) << "the late picture, fetched with a token that had not ended";
    const QList<QJsonObject> found = late();
    EXPECT_TRUE(carriedToken(found.last()));
    // At most the one refusal the renewal answers.
    EXPECT_LE(found.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Views, LatePictures,
                         ::testing::Values(View{"in_app_browser", Kind::InAppBrowser}, View{"web_page_tab", Kind::WebPageTab}),
                         [](const ::testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Views, Redirects,
                         ::testing::Values(View{"system_browser", Kind::SystemBrowser}, View{"in_app_browser", Kind::InAppBrowser},
                                           View{"web_page_tab", Kind::WebPageTab}),
                         [](const ::testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

// A report page as the app shows one: its links open as the app opens them.
class DocumentsPage : public TabContainerViewController
{
public:
    void loadView() override
    {
        auto *root = new QWidget;
        root->resize(768, 1024);
        setView(root);
    }
};

class Documents : public WebPageTokens
{
};

TEST_P(Documents, EveryDocumentOfTheDocumentsReport_OpensForTheSignedInUser)
{
    // The publisher's documents, as the sample serves them.
    const QDir files(publisher.dataFolder() + QStringLiteral("/files"));
    ASSERT_TRUE(QDir().mkpath(files.path()));
    const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/files"));
    for (const QString &name : samples.entryList(QDir::Files)) {
        if (!files.exists(name)) {
            ASSERT_TRUE(QFile::copy(samples.filePath(name), files.filePath(name))) << name.toStdString();
        }
    }
    QFile report(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems/DI_FO_DOCUMENTS.json"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QJsonArray rows = QJsonDocument::fromJson(report.readAll()).object().value(QLatin1String("Rows")).toArray();
    ASSERT_FALSE(rows.isEmpty());
    signIn();
    auto page = std::make_shared<DocumentsPage>();
    auto navigation = std::make_shared<kit::NavigationController>(page);
    harness.setRootViewController(navigation);
    harness.flush();
    int pages = 0;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QString name = row.value(QLatin1String("C1")).toString();
        SCOPED_TRACE(name.toStdString());
        const QString link = row.value(QLatin1String("C2")).toString().replace(QStringLiteral("{{PublisherURL}}"), publisher.baseUrl().toString());
        const QString path = QUrl(link).path();
        publisher.clearRecordedRequests();
        page->openBrowserForurl(link);
        // A previewed document, or the page in a browser of the app's.
        auto browser = [&]() -> ZLWebBrowserViewController * {
            for (kit::ViewController *shown : harness.presentedChain())
                if (auto *nav = dynamic_cast<kit::NavigationController *>(shown); nav && !nav->viewControllers().empty())
                    if (auto *found = dynamic_cast<ZLWebBrowserViewController *>(nav->viewControllers().front().get()))
                        return found;
            return nullptr;
        };
        auto preview = [&] { return dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController()); };
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            harness.flush(50);
            if (preview())
                return true;
            ZLWebBrowserViewController *shown = browser();
            if (!shown || !shown->displayWebView() || !shown->refreshButton()->isEnabled() || !shown->activityView()->isHidden())
                return false;
            for (const QJsonValue &entry : publisher.recordedRequests())
                if (entry.toObject().value(QLatin1String("path")).toString() == path
                    && entry.toObject().value(QLatin1String("method")).toString() == QLatin1String("GET"))
                    return true;
            return false;
        }, kWait)) << link.toStdString();
        EXPECT_EQ(harness.currentAlert(), nullptr);
        // Every request for the document went with the token and was answered.
        int asked = 0;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            if (request.value(QLatin1String("path")).toString() != path)
                continue;
            ++asked;
            EXPECT_TRUE(carriedToken(request));
            EXPECT_EQ(request.value(QLatin1String("status")).toInt(), 200);
        }
        EXPECT_GT(asked, 0);
        if (preview::DocumentPreviewController *shown = preview()) {
            EXPECT_TRUE(shown->failureText().isEmpty()) << shown->failureText().toStdString();
            shown->done();
        } else if (ZLWebBrowserViewController *shown = browser()) {
            ++pages;
            // The page finished loading: the bar names its host.
            EXPECT_TRUE(dispatch::runMainUntil([&] { return shown->title() == publisher.baseUrl().host(); }, kWait)) << shown->title().toStdString();
            EXPECT_TRUE(shown->displayWebView()->widget()->isVisible());
            EXPECT_FALSE(shown->refusedLabel() && shown->refusedLabel()->isVisible()) << "Page is unavailable";
            // The engine paints a little after the page finished: the window shows the
            // handbook's dark text inside the page's view.
            QWidget *page = shown->displayWebView()->widget();
            QImage grab;
            EXPECT_TRUE(dispatch::runMainUntil([&] {
                harness.flush();
                grab = harness.grab();
                const qreal scale = grab.devicePixelRatio();
                const QRect area(QPointF(QPointF(page->mapTo(page->window(), QPoint())) * scale).toPoint(),
                                 (QSizeF(page->size()) * scale).toSize());
                const QRect inside = area & grab.rect();
                for (int y = inside.top(); y <= inside.bottom(); y += 2)
                    for (int x = inside.left(); x <= inside.right(); x += 2) {
                        if (grab.pixelColor(x, y).lightness() < 64)
                            return true;
                    }
                return false;
            }, kWait)) << "the handbook's text";
            EXPECT_TRUE(tests::saveGrab(grab, QStringLiteral("documents_web_page")));
            shown->done();
        }
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            harness.flush(50);
            return harness.presentedChain().size() <= 1;
        }, kWait));
    }
    EXPECT_EQ(pages, 1) << "the handbook";
}

INSTANTIATE_TEST_SUITE_P(Tablet, Documents, ::testing::Values(View{"report_links", Kind::InAppBrowser}),
                         [](const ::testing::TestParamInfo<View> &info) { return std::string(info.param.name); });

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
