/*
 * Shows web pages in the app and offers to share, save or preview what they link to.
 * webViewControllerInitUrl picks the system browser or this one; here setStartUrl and loadView
 * both end in loadUrl, whichever comes last starting the page. Web view callbacks drive the
 * loading panel, time-out, buttons and refusal notice, while probeLink learns the type and name of
 * each address for the share sheet. Loads and reloads asked for here pass through withCredentials,
 * where only the latest renewal counts, and close() turns off late answers.
 */
#include "browser/ZLWebBrowserViewController.h"

#include "server/ServerManager.h"
#include "server/ServerRequest.h"

#include "browser/ZLFileActivity.h"
#include "browser/ZLSafariVC.h"
#include "browser/ZLSaveImageActivity.h"
#include "browser/ZLUrlActivity.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "ui/MorphingLabel.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"
#include "platform/net/SessionConfiguration.h"
#include "platform/preview/DocumentPreviewController.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Toolbar.h"
#include "platform/kit/View.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int kToolbarHeight = 44;

// The loading panel: its background drawn with the corner radius it is given, the content
// clipped to it.
class LoadingPanel : public QWidget
{
public:
    using QWidget::QWidget;
    // At 0 the panel is a plain rectangle without a mask. setActivityView gives it its radius.
    double cornerRadius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    // The mask is made from the current size, so each resize needs a new one. Rounded painting
    // alone would not clip the child widgets.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (cornerRadius > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
            setMask(QRegion(path.toFillPolygon().toPolygon()));
        }
    }
};

bool isWebAddress(const QUrl &url)
{
    return platform::web::SafariViewController::isWebAddress(url);
}

// Removes the file a share download stored, and only such a file: one directly in the
// downloads folder.
void documentInteractionControllerDidEndPreviewWithoutBrowser(const QString &storedPath)
{
    if (storedPath.isEmpty())
        return;
    const QFileInfo file(storedPath);
    const QString folder = QFileInfo(ZLBaseActivity::downloadsFolder()).canonicalFilePath();
    // Comparing resolved paths lets a downloads folder reached through a link still match, while a
    // file in a subfolder does not. A missing folder resolves to an empty text, and links and
    // folders are left alone.
    if (folder.isEmpty() || file.isSymLink() || !file.isFile() || QFileInfo(file.absolutePath()).canonicalFilePath() != folder)
        return;
    QFile::remove(file.absoluteFilePath());
}

} // namespace

ZLWebBrowserViewController::ZLWebBrowserViewController() = default;

ZLWebBrowserViewController::~ZLWebBrowserViewController()
{
    // Covers a browser released without close(): the probe is cancelled, and the web view loses
    // its plain pointer to this object.
    if (m_shareSession)
        m_shareSession->invalidateAndCancel();
    if (m_displayWebView) {
        m_displayWebView->stopLoading();
        m_displayWebView->setDelegate(nullptr);
    }
}

// "10.1" gives 10 and is at least 9, where a comparison as text would put it below. A version that
// does not begin with a number, or is empty, counts as too old.
bool ZLWebBrowserViewController::versionIsAtLeast(const QString &version, int major)
{
    // Only the first component decides against a whole major version.
    bool ok = false;
    const int first = version.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok && first >= major;
}

// An empty list has a second meaning here: fetchPublisherPageResource and the redirect step take
// it as "no credentials for this address". A change that returns other headers for foreign
// addresses would break both.
QList<QPair<QByteArray, QByteArray>> ZLWebBrowserViewController::publisherPageRequestHeaders(const platform::web::PageRequest &request)
{
    // A page of another site gets no token sent along with what it asks of the publisher.
    ServerManager &client = ServerManager::defaultManager();
    if (!platform::web::mayCarryCredentials(request, [&client](const QUrl &url) { return client.carriesCredentials(url); }))
        return {};
    return client.pageRequestHeaders(request.url);
}

namespace {

// Hops of one resource on the publisher's origin; the engine gives up after as many.
constexpr int kMostResourceHops = 20;

// Sends one request and, on a redirect that may still carry credentials, calls itself for the next
// address. The outcome reaches the caller as a body, as a redirect to follow elsewhere, or as a
// bare status.
void fetchPublisherResourceHop(const platform::web::PageRequest &request, int hops,
                               std::function<void(const platform::web::PageResource &resource)> done)
{
    // One session for every page's resources, made on first use, keeping nothing; it lives as
    // long as the process, so no page's late answer meets it gone.
    static const platform::net::SessionRef &session =
        *new platform::net::SessionRef(platform::net::Session::create(platform::net::SessionConfiguration::ephemeralSessionConfiguration()));
    auto fetch = std::make_shared<ServerFileRequest>(request.url, platform::net::CachePolicy::UseProtocolCachePolicy,
                                                     platform::net::Request::DefaultTimeoutInterval);
    // A redirect has to come back as an answer, so that the next address can be judged before
    // anything is sent to it.
    fetch->setRedirectPolicy(platform::net::RedirectPolicy::Manual);
    // The success and refusal closures share this one function. It is emptied before it is called,
    // so a second answer finds nothing to call and the caller hears at most once.
    auto once = std::make_shared<std::function<void(const platform::web::PageResource &)>>(std::move(done));
    auto answer = [once](const platform::web::PageResource &resource) {
        if (auto call = std::exchange(*once, nullptr))
            call(resource);
    };
    ServerManager::defaultManager().sendWithCredentials(
        fetch,
        [request, hops, answer](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            session
                ->dataTask(ready, platform::dispatch::Queue::main(),
                           [request, hops, answer, answered = std::move(answered)](
                               const QByteArray &body, const std::optional<platform::net::Response> &response,
                               const platform::Error &) {
                               // Reports the status first, with 0 for no response. On false this
                               // answer is dropped and the caller is not called from here.
                               if (!answered(response ? response->statusCode : 0))
                                   return;
                               platform::web::PageResource resource;
                               resource.status = response ? response->statusCode : 0;
                               const QString location = response ? response->valueForHTTPHeaderField(QStringLiteral("Location")) : QString();
                               if (resource.status >= 300 && resource.status < 400 && !location.isEmpty()) {
                                   // The address may be relative: "c.png" in answer to "/a/b.png"
                                   // becomes "/a/c.png" on the same host.
                                   const QUrl next = request.url.resolved(QUrl(location));
                                   // Copies the whole request and changes only the address, so the
                                   // check sees the same page context as before.
                                   platform::web::PageRequest hop = request;
                                   hop.url = next;
                                   // Each hop is judged afresh: the token goes on only on its own origin.
                                   if (next.isValid() && !ZLWebBrowserViewController::publisherPageRequestHeaders(hop).isEmpty()) {
                                       // The first request has hops 0, so the twentieth has 19;
                                       // one more redirect on the origin then makes 19 + 1 = 20
                                       // and ends with status 0 instead of a further request.
                                       if (hops + 1 >= kMostResourceHops) {
                                           resource.status = 0;
                                           answer(resource);
                                           return;
                                       }
                                       fetchPublisherResourceHop(hop, hops + 1, answer);
                                       return;
                                   }
                                   // The next address gets no credentials, or is not valid, so it
                                   // is handed back as a redirect and not fetched here.
                                   resource.redirect = next;
                                   answer(resource);
                                   return;
                               }
                               // Without a response the status is 0 and the type empty, but the
                               // caller is still answered.
                               resource.contentType = response ? response->valueForHTTPHeaderField(QStringLiteral("Content-Type")).toUtf8() : QByteArray();
                               resource.body = body;
                               answer(resource);
                           })
                ->resume();
        },
        // The credential prompt has had its say: the resource stays refused.
        [answer](const platform::Error &) {
            platform::web::PageResource refused;
            refused.status = 401;
            answer(refused);
        });
}

} // namespace

// Decides between the two ways for a resource: an address without credentials is answered at once
// with a redirect to itself, and any other is fetched here, starting at hop 0. An empty callback
// means that nobody waits, so nothing is sent.
void ZLWebBrowserViewController::fetchPublisherPageResource(const platform::web::PageRequest &request,
                                                            std::function<void(const platform::web::PageResource &resource)> done)
{
    if (!done)
        return;
    // An address that gets no token goes on as the page asked for it.
    if (publisherPageRequestHeaders(request).isEmpty()) {
        platform::web::PageResource elsewhere;
        elsewhere.redirect = request.url;
        done(elsewhere);
        return;
    }
    fetchPublisherResourceHop(request, 0, std::move(done));
}

platform::web::WebViewOptions ZLWebBrowserViewController::publisherPageOptions()
{
    // Both hooks are static functions and hold no browser, so a request that outlives the screen
    // has no dangling pointer to it.
    platform::web::WebViewOptions options;
    options.privateProfile = true;
    options.requestHeaders = &ZLWebBrowserViewController::publisherPageRequestHeaders;
    options.fetchResource = &ZLWebBrowserViewController::fetchPublisherPageResource;
    return options;
}

kit::Ref<kit::ViewController> ZLWebBrowserViewController::webViewControllerInitUrl(const QString &url, bool entersReaderIfAvailable)
{
    const QString address = url.isNull() ? QStringLiteral("") : url;
    // The system browser is not the app's and never has the user's token: a page of the
    // publisher's own origin, which may want it, opens in the app's browser, which carries it
    // there and nowhere else.
    const bool publishers = ServerManager::defaultManager().carriesCredentials(QUrl(address, QUrl::StrictMode));
    // On system version 9.3 a foreign page opens in the system browser and a publisher page in the
    // app's own; on 8.4 both open in the app's own.
    if (versionIsAtLeast(kit::Screen::main().profile().systemVersion, 9) && !publishers)
        return webViewControlleriOS9InitUrl(address, entersReaderIfAvailable);
    return webViewControlleriOS8InitUrl(address);
}

// Returns null for an empty, invalid or non-web address, so the caller must test the result before
// presenting it.
kit::Ref<kit::ViewController> ZLWebBrowserViewController::webViewControlleriOS9InitUrl(const QString &url, bool entersReaderIfAvailable)
{
    // Parsed as it stands: no trimming and no escaping, so a text with a blank is no address.
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid() || !isWebAddress(parsed))
        return nullptr;
    auto safari = std::make_shared<ZLSafariVC>(parsed, entersReaderIfAvailable);
    // Reading the view loads it now, before the presentation.
    safari->view();
    const QColor tint = SkinManager::defaultManager().colors().cellSelectedColor();
    if (tint.isValid())
        safari->setTintColor(tint);
    return safari;
}

// Returns the navigation controller, which owns the browser inside it. Null when the scene is not
// registered, so registerInterfaceFile has to run before this, or when the first controller is not
// a browser.
kit::Ref<kit::ViewController> ZLWebBrowserViewController::webViewControlleriOS8InitUrl(const QString &url)
{
    const kit::Ref<kit::ViewController> made = createFromStoryboard();
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(made);
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    auto browser = std::dynamic_pointer_cast<ZLWebBrowserViewController>(navigation->viewControllers().front());
    if (!browser)
        return nullptr;
    browser->setStartUrl(url);
    return navigation;
}

kit::Ref<kit::ViewController> ZLWebBrowserViewController::createFromStoryboard()
{
    if (!kit::Storyboard::hasScene(StoryboardName, NavigationIdentifier))
        return nullptr;
    return kit::Storyboard::storyboardWithName(StoryboardName)->instantiateViewControllerWithIdentifier(NavigationIdentifier);
}

void ZLWebBrowserViewController::registerInterfaceFile()
{
    // The two scenes are tested separately, so one that is already registered does not keep the
    // other from being added. The browser's own comes first, as the navigation scene refers to it
    // by identifier.
    if (!kit::Storyboard::hasScene(StoryboardName, Identifier)) {
        kit::SceneSpec scene;
        scene.identifier = Identifier;
        scene.create = [] { return std::make_shared<ZLWebBrowserViewController>(); };
        kit::Storyboard::registerScene(StoryboardName, std::move(scene));
    }
    if (!kit::Storyboard::hasScene(StoryboardName, NavigationIdentifier))
        kit::Storyboard::registerNavigationScene(StoryboardName, NavigationIdentifier, Identifier);
}

// May be called before or after the view loads. Before, loadUrl finds no web view and returns, and
// setDisplayWebView calls it again later; after, the page changes at once.
void ZLWebBrowserViewController::setStartUrl(const QString &url)
{
    m_startUrlStr = url;
    loadUrl();
}

void ZLWebBrowserViewController::loadUrl()
{
    // A null text means that no address was set yet. An empty one was set: it stops the current
    // load and then shows nothing.
    if (!m_displayWebView || m_startUrlStr.isNull())
        return;
    // The platform's stop comes back as a failed load: that one is no news.
    m_displayWebView->stopLoading();
    const QUrl url(m_startUrlStr, QUrl::StrictMode);
    // Only a web address loads: a server's "file:", "data:" or "javascript:" link shows nothing.
    if (m_startUrlStr.isEmpty() || !url.isValid() || !isWebAddress(url))
        return;
    // A page of the publisher's asks with a token that has not expired.
    withCredentials(url, false, [this, url] {
        // The web view needs no test here, because withCredentials has just made it before calling
        // this. The time-out starts with the load, so time spent on the renewal does not count
        // against the page.
        m_displayWebView->load(url);
        startTimeout();
    });
}

// Runs the action once the credentials for the address are in order. `refused` tells the renewal
// that the server has already turned the present ones down. On an error the action is dropped, the
// wait ends, and the refusal notice appears unless the user cancelled.
void ZLWebBrowserViewController::withCredentials(const QUrl &url, bool refused, std::function<void()> go)
{
    // Numbers the calls so that only the newest acts: if a start is waiting as 1 and the user
    // reloads as 2, the answer to 1 finds 2 and does nothing, and the page is not loaded twice.
    const int renewal = ++m_renewals;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ServerManager::defaultManager().renewPageCredentials(url, refused, [weak, renewal, go = std::move(go)](const platform::Error &error) {
        auto browser = std::static_pointer_cast<ZLWebBrowserViewController>(weak.lock());
        // Also drops the answer when the browser has gone, was closed or has no web view, so an
        // action may rely on all three.
        if (!browser || browser->m_closed || renewal != browser->m_renewals || !browser->m_displayWebView)
            return;
        if (!error) {
            go();
            return;
        }
        // The credential prompt has had its say: the page stays refused. A cancel says nothing.
        browser->m_askedAgainAfterRefusal = false;
        // No web view callback will follow, since nothing was loaded, so the panel and buttons are
        // put right here.
        browser->stopAnimateLoading();
        browser->showControls();
        if (!ServerManager::isCancelled(error))
            browser->showRefusal(true);
    });
}

// Swaps the page for a notice, or back. The label is made on the first refusal and then reused,
// and the page is hidden rather than unloaded, so that a later reload can bring it back.
void ZLWebBrowserViewController::showRefusal(bool refused)
{
    if (refused && !m_refusedLabel && m_pageArea) {
        m_refusedLabel = new QLabel(RefusedText, m_pageArea);
        m_refusedLabel->setTextFormat(Qt::PlainText);
        m_refusedLabel->setAlignment(Qt::AlignCenter);
        m_refusedLabel->setWordWrap(true);
        m_refusedLabel->setAutoFillBackground(true);
        kit::view::setAccessibilityIdentifier(m_refusedLabel, QStringLiteral("browser.refused"));
        // A new label has no size of its own in this area; this places it where the page is.
        layoutPage();
    }
    if (m_refusedLabel) {
        m_refusedLabel->setVisible(refused);
        if (refused)
            m_refusedLabel->raise();
    }
    if (m_displayWebView && m_displayWebView->widget())
        m_displayWebView->widget()->setVisible(!refused);
}

// Handles 401 and 403 only; other statuses leave the page as it is. The notice goes up first, and
// a 401 from an address that carries credentials then gets one renewal and reload.
void ZLWebBrowserViewController::webViewDidReceiveHttpError(const QUrl &url, int httpStatus)
{
    if (httpStatus != 401 && httpStatus != 403)
        return;
    // The server's refusal is not the page: it goes out of sight at once.
    m_refusedNow = true;
    showRefusal(true);
    // Ends the matter for a 403, a foreign address or a second 401. Traced: the first 401 sets the
    // flag and reloads, the second finds it set, clears it and leaves the notice standing. The
    // clearing gives a later page its own single retry.
    if (httpStatus != 401 || m_askedAgainAfterRefusal || !ServerManager::defaultManager().carriesCredentials(url)) {
        m_askedAgainAfterRefusal = false;
        return;
    }
    // Once per page: renewed, then asked for again; a second refusal stays.
    m_askedAgainAfterRefusal = true;
    withCredentials(url, true, [this] {
        if (m_displayWebView)
            m_displayWebView->reload();
    });
}

// Changes a running time-out without restarting its count: after 20 seconds of 60, a new value of
// 30 leaves 10 more. With no time-out running, the value waits for the next load.
void ZLWebBrowserViewController::setTimeoutInterval(double seconds)
{
    m_timeoutInterval = seconds;
    if (m_timeout && m_timeout->isActive())
        armTimeout();
}

// Restarts the clock as well as the timer, whereas armTimeout alone keeps the old starting point.
void ZLWebBrowserViewController::startTimeout()
{
    m_timeoutStarted.start();
    armTimeout();
}

void ZLWebBrowserViewController::armTimeout()
{
    if (!m_timeout)
        return;
    const qint64 interval = qint64(std::max(0.0, m_timeoutInterval) * 1000);
    // Before the first start there is no elapsed time to take off, so the whole interval is used.
    const qint64 left = m_timeoutStarted.isValid() ? interval - m_timeoutStarted.elapsed() : interval;
    // The timer takes an int of milliseconds, so very long intervals are capped at about 24 days.
    // An interval already used up becomes 0 and fires on the next turn of the event loop.
    m_timeout->start(int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
}

void ZLWebBrowserViewController::endTimeout()
{
    if (m_timeout)
        m_timeout->stop();
}

// Builds the widgets by hand and then connects them through the same setters a scene would use.
// The order counts: the page area and panel must exist before the web view, since
// setDisplayWebView places the page and may start loading at once.
void ZLWebBrowserViewController::loadView()
{
    auto *root = new kit::LayoutView;
    root->setAutoFillBackground(true);

    auto *mask = new MaskView(root);
    kit::view::setAccessibilityIdentifier(mask, QStringLiteral("browser.mask"));
    m_pageArea = new QWidget(root);

    auto *panel = new LoadingPanel(root);
    kit::view::setAccessibilityIdentifier(panel, QStringLiteral("browser.loading"));
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, QColor(0, 0, 0, 170));
    panelPalette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(panelPalette);
    // layoutPage only moves the panel and centres it by its own size, so the size is fixed here.
    panel->setFixedSize(140, 90);
    auto *panelColumn = new QVBoxLayout(panel);
    m_displayActivityIndicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::White, panel);
    // The indicator stays in place when stopped; stopAnimateLoading hides the panel as a whole.
    m_displayActivityIndicator->setHidesWhenStopped(false);
    panelColumn->addWidget(m_displayActivityIndicator, 0, Qt::AlignHCenter);
    m_activityLabel = new MorphingLabel(panel);
    m_activityLabel->setTextAlignment(Qt::AlignCenter);
    m_activityLabel->setTextColor(Qt::white);
    kit::view::setAccessibilityIdentifier(m_activityLabel, QStringLiteral("browser.loadingText"));
    panelColumn->addWidget(m_activityLabel);

    m_downloadProgressView = new QProgressBar(root);
    // Progress comes as a fraction and is shown in thousandths, so 0.375 becomes 375.
    m_downloadProgressView->setRange(0, 1000);
    m_downloadProgressView->setValue(0);
    m_downloadProgressView->setTextVisible(false);
    m_downloadProgressView->setFixedHeight(2);

    m_toolbar = new QWidget(root);
    m_toolbar->setAutoFillBackground(true);
    QPalette barPalette = m_toolbar->palette();
    barPalette.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf7));
    m_toolbar->setPalette(barPalette);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(8, 0, 8, 0);
    auto button = [&](const QString &title, const QString &identifier, void (ZLWebBrowserViewController::*action)()) {
        auto *made = new QPushButton(title, m_toolbar);
        made->setFlat(true);
        kit::view::setAccessibilityIdentifier(made, identifier);
        // The button is the connection's context, so the connection ends when the button is
        // deleted.
        QObject::connect(made, &QPushButton::clicked, made, [this, action] { (this->*action)(); });
        return made;
    };
    m_goBackButton = button(QStringLiteral("Back"), QStringLiteral("browser.back"), &ZLWebBrowserViewController::goBack);
    m_goForwardButton = button(QStringLiteral("Forward"), QStringLiteral("browser.forward"), &ZLWebBrowserViewController::goForward);
    m_refreshButton = button(QStringLiteral("Reload"), QStringLiteral("browser.refresh"), &ZLWebBrowserViewController::refresh);
    m_shareButton = button(QStringLiteral("Share"), QStringLiteral("browser.share"), &ZLWebBrowserViewController::share);
    row->addWidget(m_goBackButton);
    row->addWidget(m_goForwardButton);
    row->addStretch(1);
    row->addWidget(m_refreshButton);
    row->addWidget(m_shareButton);
    kit::toolbar::applyAppearance(m_toolbar);

    m_timeout = new QTimer(root);
    // Fires once per start; a page that loads again starts it anew in webViewDidStartLoad.
    m_timeout->setSingleShot(true);
    QObject::connect(m_timeout, &QTimer::timeout, root, [this] {
        if (!m_displayWebView)
            return;
        // The start request keeps its time-out: a page that never finishes ends as a failure.
        m_displayWebView->stopLoading();
        webViewDidFailLoadWithError(QStringLiteral("The request timed out."));
    });

    // Installed before the setters below, because layoutPage returns without placing anything
    // while the view is not loaded.
    setView(root);

    // The connections, as the scene makes them.
    setActivityView(panel);
    setStatusBarMaskView(mask);
    // A page or document of the publisher's own origin is its data, asked for with the token as
    // every publisher request is; a page elsewhere never sees the token.
    const platform::web::WebViewOptions options = publisherPageOptions();
    platform::Error unavailable;
    // Null when no engine is available, with the reason in `unavailable`. The null web view is
    // still passed on, and the methods that use it test for it, so the screen stays usable enough
    // to be closed.
    std::unique_ptr<platform::web::WebView> webView = platform::web::makeWebView(m_pageArea, options, &unavailable);
    if (!webView)
        showEngineUnavailable(unavailable);
    setDisplayWebView(std::move(webView));

    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [this](kit::BarButtonItem &) {
        done();
    }));
}

void ZLWebBrowserViewController::showEngineUnavailable(const platform::Error &error)
{
    // Where the page would be: the browser has nothing else to show, and no wait goes on.
    if (!m_pageArea)
        return;
    // The label is a child of the page area and a layout stretches it there, so it follows the
    // area's size without help from layoutPage.
    auto *problem = new QLabel(error.localizedDescription(), m_pageArea);
    problem->setTextFormat(Qt::PlainText);
    problem->setAlignment(Qt::AlignCenter);
    problem->setWordWrap(true);
    kit::view::setAccessibilityIdentifier(problem, QStringLiteral("browser.unavailable"));
    auto *fill = new QVBoxLayout(m_pageArea);
    fill->addWidget(problem);
    if (m_activityView)
        m_activityView->hide();
    ZLOG_ERROR(QStringLiteral("The in-app browser has no web engine: %1").arg(error.localizedDescription()));
}

// Takes ownership of the web view and makes it ready before loading: delegate first so that no
// event of the first load is missed, then the place in the page area and its geometry, and the
// start address last. A null web view only clears the member.
void ZLWebBrowserViewController::setDisplayWebView(std::unique_ptr<platform::web::WebView> webView)
{
    m_displayWebView = std::move(webView);
    if (!m_displayWebView)
        return;
    m_displayWebView->setDelegate(this);
    // Audio and video of a page play inline and without waiting for a tap.
    m_displayWebView->setMediaPlaybackRequiresUserAction(false);
    if (QWidget *page = m_displayWebView->widget()) {
        // A web view made elsewhere is moved into the page area, since its geometry is counted
        // from there.
        if (m_pageArea && page->parentWidget() != m_pageArea)
            page->setParent(m_pageArea);
        page->setAutoFillBackground(false);
    }
    layoutPage();
    loadUrl();
}

void ZLWebBrowserViewController::setActivityView(QWidget *view)
{
    m_activityView = view;
    if (!view)
        return;
    // Rounded corners of 5 points, the content clipped to them.
    if (auto *panel = dynamic_cast<LoadingPanel *>(view)) {
        panel->cornerRadius = 5;
        panel->resize(panel->size());
        panel->update();
    }
}

void ZLWebBrowserViewController::setStatusBarMaskView(MaskView *view)
{
    m_statusBarMaskView = view;
    if (!view)
        return;
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().navBarBackgrounColor());
    // From now on the mask reports its height to maskViewDidChangeToHeight, which moves the page's
    // top edge.
    view->setDelegate(this);
}

void ZLWebBrowserViewController::viewDidLoad()
{
    if (QWidget *root = view())
        kit::view::setBackgroundColor(root, SkinManager::defaultManager().colors().containerBackgroundColor());
    // The starting state: the buttons stay off until a load ends or is refused.
    hideControls();
    stopAnimateLoading();
}

void ZLWebBrowserViewController::viewDidLayoutSubviews()
{
    layoutPage();
}

// Places everything by hand from the root's size. In a root of 400 by 600 the page area is 556
// high with the toolbar below it and the progress line at 554; a top inset of 64 leaves the page
// 492. Heights are kept from going below 0 in a very small window.
void ZLWebBrowserViewController::layoutPage()
{
    QWidget *root = viewIfLoaded();
    if (!root)
        return;
    const int width = root->width();
    const int height = root->height();
    const int pageHeight = std::max(0, height - kToolbarHeight);
    if (m_toolbar)
        m_toolbar->setGeometry(0, pageHeight, width, kToolbarHeight);
    if (m_downloadProgressView) {
        m_downloadProgressView->setGeometry(0, std::max(0, pageHeight - 2), width, 2);
        m_downloadProgressView->raise();
    }
    if (m_pageArea)
        m_pageArea->setGeometry(0, 0, width, pageHeight);
    if (m_statusBarMaskView) {
        // The bars stand above this view: the mask lies behind the page at their height.
        m_statusBarMaskView->setGeometry(0, 0, width, int(MaskView::CoveredBarsHeight));
        m_statusBarMaskView->setBounds(QRect(0, 0, width, int(MaskView::CoveredBarsHeight)));
        m_statusBarMaskView->lower();
    }
    if (m_displayWebView && m_displayWebView->widget() && m_pageArea)
        m_displayWebView->widget()->setGeometry(0, m_pageTopInset, width, std::max(0, pageHeight - m_pageTopInset));
    if (m_refusedLabel)
        m_refusedLabel->setGeometry(0, m_pageTopInset, width, std::max(0, pageHeight - m_pageTopInset));
    if (m_activityView) {
        m_activityView->move((width - m_activityView->width()) / 2, (pageHeight - m_activityView->height()) / 2);
        // Raised last, so the panel lies above the page and the progress line.
        m_activityView->raise();
    }
}

// Remembers the height as the page's top inset, so later layout passes keep it, and moves the page
// at once. Fractions are cut off: 43.9 becomes 43.
void ZLWebBrowserViewController::maskViewDidChangeToHeight(MaskView *, double height)
{
    if (!m_displayWebView)
        return;
    m_pageTopInset = int(height);
    if (QWidget *page = m_displayWebView->widget(); page && m_pageArea)
        page->setGeometry(0, m_pageTopInset, m_pageArea->width(), std::max(0, m_pageArea->height() - m_pageTopInset));
}

void ZLWebBrowserViewController::webViewDidStartLoad()
{
    m_refusedNow = false;
    // The loading panel is never up without a time-out to end it: each start counts the interval
    // afresh, also one reported after the time-out (or the failure of a load stopped for the next
    // one) had ended the last, and those of the page's later navigations and reloads.
    startTimeout();
    // Clicks pass by the old page while the next one loads. Both ways for a load to end, finish
    // and failure, must undo this, or the page would stay dead to the mouse.
    if (m_displayWebView && m_displayWebView->widget())
        m_displayWebView->widget()->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (m_shareButton)
        m_shareButton->setEnabled(false);
    if (m_refreshButton)
        m_refreshButton->setEnabled(false);
    animateLoading();
}

// The good end of a load: it removes a refusal notice, allows the next renewal, and undoes what
// webViewDidStartLoad did.
void ZLWebBrowserViewController::webViewDidFinishLoad()
{
    m_askedAgainAfterRefusal = false;
    showRefusal(false);
    endTimeout();
    if (m_displayWebView && m_displayWebView->widget())
        m_displayWebView->widget()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The history has its new entry by now, so back and forward are judged by the page that has
    // just loaded.
    showControls();
    stopAnimateLoading();
    if (m_displayWebView) {
        // An address without a host keeps the title that was there.
        const QString host = m_displayWebView->url().host();
        if (!host.isEmpty())
            setTitle(host);
    }
}

// `committed` separates a failure that put a page in place from one that did not. In the latter
// case an earlier notice stays, as the page under it is still the refused one; m_refusedNow keeps
// a refusal from removing its own notice.
void ZLWebBrowserViewController::webViewDidFailNavigation(const QString &error, bool committed)
{
    // A page of the server's own that is no refusal takes a refusal's place.
    if (committed && !m_refusedNow)
        showRefusal(false);
    webViewDidFailLoadWithError(error);
}

// The common end for failures, including the time-out, which calls it directly. It only sets
// states, so a second call for the same load changes nothing. The error text is not shown.
void ZLWebBrowserViewController::webViewDidFailLoadWithError(const QString &)
{
    endTimeout();
    stopAnimateLoading();
    if (m_displayWebView && m_displayWebView->widget())
        m_displayWebView->widget()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    showControls();
}

// Decides whether the engine may go to an address, and starts the probe for it on the way. A
// "mailto:" link is refused; "about:blank" is allowed inside a frame but not as the page itself.
bool ZLWebBrowserViewController::webViewShouldStartLoad(const QUrl &url, bool isMainFrame)
{
    probeLink(url);
    return isWebAddress(url) || (!isMainFrame && url == QUrl(QStringLiteral("about:blank")));
}

void ZLWebBrowserViewController::probeLink(const QUrl &url)
{
    // Forgotten before the new request goes out, so the share sheet cannot offer entries for the
    // previous address while the answer is on its way.
    m_mimeTypeToDownload.reset();
    m_fileName.reset();
    if (m_shareSession)
        m_shareSession->invalidateAndCancel();
    // Each probe has a session of its own, so only the latest one's answer is kept.
    m_shareSession = platform::net::Session::create(platform::net::SessionConfiguration::ephemeralSessionConfiguration());
    // Tested after the reset, so an address that is not probed leaves both values empty.
    if (!isWebAddress(url))
        return;
    auto request = std::make_shared<ServerFileRequest>(url, platform::net::CachePolicy::UseProtocolCachePolicy,
                                                       platform::net::Request::DefaultTimeoutInterval);
    // Asks for the headers alone; the type and name come from them, and the document is not
    // downloaded.
    request->setHTTPMethod(QStringLiteral("HEAD"));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const platform::net::SessionRef session = m_shareSession;
    // Identifies this probe in its answer. Being weak, it turns null once the session is gone and
    // then matches no current one.
    std::weak_ptr<platform::net::Session> probeSession = m_shareSession;
    // The answer comes to the main queue, where every reader of the two values runs. A document
    // of the publisher's goes with the token, as its download does.
    ServerManager::defaultManager().sendWithCredentials(
        request,
        [session, weak, probeSession](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            session
                ->dataTask(ready, platform::dispatch::Queue::main(),
                           [weak, probeSession, answered = std::move(answered)](
                               const QByteArray &, const std::optional<platform::net::Response> &response,
                               const platform::Error &) {
                               if (!answered(response ? response->statusCode : 0))
                                   return;
                               auto browser = std::static_pointer_cast<ZLWebBrowserViewController>(weak.lock());
                               // If a second link was probed meanwhile, m_shareSession is another
                               // session and the first answer is dropped, so type and name belong
                               // to the same, latest address.
                               if (!browser || browser->m_shareSession != probeSession.lock() || !response)
                                   return;
                               browser->m_mimeTypeToDownload = ZLBaseActivity::mimeTypeOf(*response);
                               browser->m_fileName = ZLBaseActivity::suggestedFilename(*response);
                           })
                ->resume();
        },
        // Without a token the type stays unknown: the sheet offers what it offers for any link.
        [](const platform::Error &) {});
}

namespace {

const QStringList &imageMimes()
{
    static const QStringList list{QStringLiteral("image/png"), QStringLiteral("image/bmp"), QStringLiteral("image/jpeg")};
    return list;
}
const QStringList &pdfMimes()
{
    static const QStringList list{QStringLiteral("application/pdf")};
    return list;
}
const QStringList &wordMimes()
{
    static const QStringList list{QStringLiteral("application/msword")};
    return list;
}
const QStringList &pptMimes()
{
    static const QStringList list{QStringLiteral("application/mspowerpoint"), QStringLiteral("application/vnd.ms-powerpoint"),
                                  QStringLiteral("application/powerpoint")};
    return list;
}
const QStringList &xlsMimes()
{
    static const QStringList list{QStringLiteral("application/excel"), QStringLiteral("application/vnd.ms-excel"),
                                  QStringLiteral("application/x-excel"), QStringLiteral("application/x-msexcel")};
    return list;
}
const QStringList &videoMimes()
{
    static const QStringList list{QStringLiteral("video/quicktime"), QStringLiteral("video/mp4"), QStringLiteral("video/x-m4v")};
    return list;
}
// These types do not tell which document it is, so activitiesForMimeType also needs the file name
// for them.
const QStringList &zipMimes()
{
    static const QStringList list{QStringLiteral("application/zip"), QStringLiteral("text/plain")};
    return list;
}

} // namespace

// Picks the extra share entries for a probed type. Types and extensions are compared exactly:
// "application/zip" with "plan.numbers" gives the Numbers entry, with "plan.NUMBERS" none. An
// unknown type, or one that matches nothing, gives no value rather than an empty list.
std::optional<std::vector<std::shared_ptr<kit::Activity>>>
ZLWebBrowserViewController::activitiesForMimeType(const std::optional<QString> &mimeType,
                                                  const std::optional<QString> &fileName, ZLActivityDelegate *delegate)
{
    if (!mimeType)
        return std::nullopt;
    std::vector<std::shared_ptr<ZLBaseActivity>> made;
    const QString &mime = *mimeType;
    if (imageMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLImageActivity>());
        made.push_back(std::make_shared<ZLSaveImageActivity>());
    } else if (pdfMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLPdfActivity>());
    } else if (wordMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLWordActivity>());
    } else if (pptMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLPowerPointActivity>());
    } else if (xlsMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLExcelActivity>());
    } else if (videoMimes().contains(mime)) {
        made.push_back(std::make_shared<ZLVideoActivity>());
    } else if (zipMimes().contains(mime) && fileName) {
        // The text after the last ".", the whole name without one; compared as it is written.
        const QString extension = fileName->section(QLatin1Char('.'), -1);
        if (extension == QLatin1String("key"))
            made.push_back(std::make_shared<ZLKeyNoteActivity>());
        else if (extension == QLatin1String("numbers"))
            made.push_back(std::make_shared<ZLNumbersActivity>());
        else if (extension == QLatin1String("pages"))
            made.push_back(std::make_shared<ZLPagesActivity>());
    }
    if (made.empty())
        return std::nullopt;
    std::vector<std::shared_ptr<kit::Activity>> activities;
    for (const auto &activity : made) {
        // The entries report back through this pointer, and the progress, alert and preview depend
        // on it.
        activity->setActivityDelegate(delegate);
        activities.push_back(activity);
    }
    return activities;
}

const QStringList &ZLWebBrowserViewController::excludedActivityTypes()
{
    static const QStringList types{
        kit::ActivityType::PostToFacebook, kit::ActivityType::PostToTwitter,   kit::ActivityType::PostToWeibo,
        kit::ActivityType::AddToReadingList, kit::ActivityType::PostToFlickr,  kit::ActivityType::PostToVimeo,
        kit::ActivityType::PostToTencentWeibo, kit::ActivityType::SaveToCameraRoll, kit::ActivityType::AirDrop,
    };
    return types;
}

// Opens a phase that endActivity must close. The buttons stay disabled until the entry reports a
// failure, a finished save or a file to preview.
void ZLWebBrowserViewController::activityWillStart(ZLBaseActivity *)
{
    animateLoading();
    hideControls();
}

// 0.5 sets the bar to 500 of 1000.
void ZLWebBrowserViewController::activityDidProgress(ZLBaseActivity *, float progress)
{
    // Below 0 (no length announced) shows as 0, above 1 as full.
    if (m_downloadProgressView)
        m_downloadProgressView->setValue(int(std::clamp(progress, 0.0f, 1.0f) * 1000));
}

// Hands over what the probe has found so far. Either value may be missing when the probe has not
// answered or failed.
ZLSaveNames ZLWebBrowserViewController::activityWillStartSave(ZLBaseActivity *)
{
    return ZLSaveNames{m_mimeTypeToDownload, m_fileName};
}

// Undoes activityWillStart and empties the bar. The three callbacks that end an entry call this
// first, before they present anything.
void ZLWebBrowserViewController::endActivity()
{
    showControls();
    if (m_downloadProgressView)
        m_downloadProgressView->setValue(0);
    stopAnimateLoading();
}

void ZLWebBrowserViewController::activityDidFailWithError(ZLBaseActivity *, const platform::Error &error)
{
    endActivity();
    auto alert = kit::AlertController::create(QString(), error.localizedDescription());
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

void ZLWebBrowserViewController::activityDidFinishSaving(ZLBaseActivity *)
{
    endActivity();
}

// Shows the stored copy, which is deleted again when the preview ends. The type from the probe
// wins over the one looked up from the file.
void ZLWebBrowserViewController::activityWantsToPreviewUrl(ZLBaseActivity *, const QUrl &url)
{
    endActivity();
    const QString path = url.toLocalFile();
    // The file's own type only when the probe named none.
    const QString mime = m_mimeTypeToDownload ? *m_mimeTypeToDownload : QMimeDatabase().mimeTypeForFile(path).name();
    // Its end callback captures the path and not the browser, so the stored copy is removed
    // whichever of the two goes first.
    auto previewScreen = std::make_shared<preview::DocumentPreviewController>(path, mime);
    // Also when the browser has gone by then.
    previewScreen->setDidEndPreview([path] { documentInteractionControllerDidEndPreviewWithoutBrowser(path); });
    present(previewScreen, true);
}

void ZLWebBrowserViewController::documentInteractionControllerDidEndPreview(const QString &storedPath)
{
    documentInteractionControllerDidEndPreviewWithoutBrowser(storedPath);
}

void ZLWebBrowserViewController::goBack()
{
    if (m_displayWebView && m_displayWebView->canGoBack())
        m_displayWebView->goBack();
}

void ZLWebBrowserViewController::goForward()
{
    if (m_displayWebView && m_displayWebView->canGoForward())
        m_displayWebView->goForward();
}

// Clears what an earlier download or load left on screen, then asks again. The address is read
// from the web view, so after following links the current page is reloaded, not the start page.
void ZLWebBrowserViewController::refresh()
{
    if (m_downloadProgressView)
        m_downloadProgressView->setValue(0);
    stopAnimateLoading();
    if (!m_displayWebView)
        return;
    // Nothing loaded yet (the token could not be renewed for the start address): that one.
    if (m_displayWebView->url().isEmpty()) {
        loadUrl();
        return;
    }
    // A page of the publisher's asks again with a token that has not expired.
    withCredentials(m_displayWebView->url(), false, [this] {
        if (m_displayWebView)
            m_displayWebView->reload();
    });
}

void ZLWebBrowserViewController::done()
{
    close();
}

void ZLWebBrowserViewController::share()
{
    if (!m_displayWebView)
        return;
    const QUrl url = m_displayWebView->url();
    // Before the first page there is no address to share, so no sheet opens.
    if (url.isEmpty() || !url.isValid())
        return;
    // The entry for opening the link is there for any page and comes first. It works on the shared
    // address alone and is given no delegate; the probed entries are added behind it.
    std::vector<std::shared_ptr<kit::Activity>> activities{std::make_shared<ZLUrlActivity>()};
    if (auto found = activitiesForMimeType(m_mimeTypeToDownload, m_fileName, this))
        activities.insert(activities.end(), found->begin(), found->end());
    auto sheet = std::make_shared<kit::ActivityViewController>(QVariantList{QVariant(url)}, std::move(activities));
    sheet->setExcludedActivityTypes(excludedActivityTypes());
    // A popover from the share button on a tablet; on a phone the sheet has none.
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController(); popover && m_shareButton)
        popover->setSourceView(m_shareButton);
    present(sheet, true);
}

// Shuts down in an order that keeps late answers out: the flag is set first, so a renewal still
// under way finds it and does nothing, then the time-out and the probe end, and the screen goes
// last.
void ZLWebBrowserViewController::close()
{
    m_closed = true;
    endTimeout();
    if (m_shareSession)
        m_shareSession->invalidateAndCancel();
    if (m_displayWebView) {
        // Removed before the stop, because a stop is reported as a failed load and would turn the
        // buttons on again in a closing screen.
        m_displayWebView->setDelegate(nullptr);
        m_displayWebView->stopLoading();
    }
    if (m_downloadProgressView)
        m_downloadProgressView->setValue(0);
    stopAnimateLoading();
    dismiss(true);
}

// The network indicator belongs to the whole application, not to this screen, so a stop has to
// follow, also when the browser closes in mid-load.
void ZLWebBrowserViewController::animateLoading()
{
    kit::Application::shared().setNetworkActivityIndicatorVisible(true);
    if (m_activityView)
        m_activityView->setHidden(false);
    if (m_displayActivityIndicator)
        m_displayActivityIndicator->startAnimating();
    if (m_activityLabel)
        m_activityLabel->setText(LoadingText);
}

void ZLWebBrowserViewController::stopAnimateLoading()
{
    kit::Application::shared().setNetworkActivityIndicatorVisible(false);
    if (m_activityView)
        m_activityView->setHidden(true);
    if (m_displayActivityIndicator)
        m_displayActivityIndicator->stopAnimating();
    if (m_activityLabel)
        m_activityLabel->setText(QStringLiteral(""));
}

// Reads the history at the moment of the call and does not follow it, so it has to be called again
// after each load. Without a web view, back and forward stay off.
void ZLWebBrowserViewController::showControls()
{
    if (m_shareButton)
        m_shareButton->setEnabled(true);
    if (m_refreshButton)
        m_refreshButton->setEnabled(true);
    if (m_goBackButton)
        m_goBackButton->setEnabled(m_displayWebView && m_displayWebView->canGoBack());
    if (m_goForwardButton)
        m_goForwardButton->setEnabled(m_displayWebView && m_displayWebView->canGoForward());
}

// The buttons do not exist before loadView has run, so each pointer is tested.
void ZLWebBrowserViewController::hideControls()
{
    for (QPushButton *button : {m_shareButton.data(), m_refreshButton.data(), m_goBackButton.data(), m_goForwardButton.data()})
        if (button)
            button->setEnabled(false);
}
