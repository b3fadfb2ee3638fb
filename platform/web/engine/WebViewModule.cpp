// The entry of the module "web-view": the web view over Qt WebEngine.

#include "platform/web/WebView.h"

#include "platform/foundation/Log.h"

#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <QBuffer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;
using HeadersFor = std::function<HeaderList(const platform::web::PageRequest &)>;
using ResourceFetch = std::function<void(const platform::web::PageRequest &, std::function<void(const platform::web::PageResource &)>)>;

// A resource that would carry credentials is handed to one of these schemes, the web address
// kept but for its scheme, so the screen fetches it and nothing of the engine's follows its
// redirects with the credentials. A style sheet's own relative addresses stay under the scheme.
const QByteArray kFetchedHttp = QByteArrayLiteral("zenlark-fetched-http");
const QByteArray kFetchedHttps = QByteArrayLiteral("zenlark-fetched-https");

// Registered once, before the engine's first profile: the engine reads its schemes only then.
void registerFetchedSchemes()
{
    static const bool registered = [] {
        for (const auto &[name, port] : {std::pair{kFetchedHttp, 80}, std::pair{kFetchedHttps, 443}}) {
            QWebEngineUrlScheme scheme(name);
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
            scheme.setDefaultPort(port);
            // Secure, so a page over https may show what comes this way too.
            scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
        return true;
    }();
    (void)registered;
}

QUrl fetchedAddress(const QUrl &web)
{
    QUrl fetched = web;
    fetched.setScheme(QString::fromLatin1(web.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? kFetchedHttps : kFetchedHttp));
    return fetched;
}

QUrl webAddress(const QUrl &fetched)
{
    QUrl web = fetched;
    web.setScheme(fetched.scheme() == QLatin1String(kFetchedHttps) ? QStringLiteral("https") : QStringLiteral("http"));
    return web;
}

bool isFetchedScheme(const QUrl &url)
{
    return url.scheme() == QLatin1String(kFetchedHttp) || url.scheme() == QLatin1String(kFetchedHttps);
}

// The kinds of resource the screen fetches: those a page shows as they come, whatever their
// origin, so an answer from another scheme changes nothing for the page.
bool isFetchedKind(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

// What the view has sent of its navigations, so a redirect can be judged before it is followed.
struct NavigationLedger
{
    // The page's last request carried credentials.
    bool mainFrameCarried = false;
    // A frame's request carried credentials since the page's last one.
    bool subFrameCarried = false;
};

// A page that puts each navigation to its view's delegate first, and stops a redirect that would
// carry credentials away from the origins they belong to.
class AskingPage : public QWebEnginePage
{
public:
    AskingPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}
    std::function<bool(const QUrl &, bool)> ask;
    HeadersFor headers;
    std::shared_ptr<NavigationLedger> ledger;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeRedirect && headers && ledger && leavesCredentialedOrigin(url, isMainFrame)) {
            // The engine would follow it with the headers of the request it answers. The page
            // goes there afresh instead, as any address elsewhere is asked for: without them. A
            // frame cannot be sent afresh from here; it stays empty.
            if (isMainFrame) {
                QPointer<AskingPage> self(this);
                QTimer::singleShot(0, this, [self, url] {
                    if (self)
                        self->load(url);
                });
            }
            return false;
        }
        return !ask || ask(url, isMainFrame);
    }

private:
    bool leavesCredentialedOrigin(const QUrl &url, bool isMainFrame) const
    {
        const bool carried = isMainFrame ? ledger->mainFrameCarried : ledger->subFrameCarried;
        if (!carried)
            return false;
        platform::web::PageRequest next;
        next.url = url;
        next.mainFrame = isMainFrame;
        next.method = "GET";
        return headers(next).isEmpty();
    }
};

// Adds the screen's headers to the navigations of the view's own profile and hands the resources
// that would carry them to the screen's fetch.
class HeaderInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    HeaderInterceptor(HeadersFor headers, bool fetches, std::shared_ptr<NavigationLedger> ledger, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_headers(std::move(headers)), m_fetches(fetches), m_ledger(std::move(ledger))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // Already the screen's: its handler judges it.
        if (isFetchedScheme(info.requestUrl()))
            return;
        platform::web::PageRequest request;
        request.url = info.requestUrl();
        request.initiator = info.initiator();
        request.mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        request.method = info.requestMethod();
        const HeaderList headers = m_headers(request);
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
            m_ledger->mainFrameCarried = !headers.isEmpty();
            m_ledger->subFrameCarried = false;
            break;
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            m_ledger->subFrameCarried = m_ledger->subFrameCarried || !headers.isEmpty();
            break;
        default:
            // No redirect of the engine's own may carry them: what the screen fetches goes to
            // it, everything else without them.
            if (!headers.isEmpty() && m_fetches && isFetchedKind(info.resourceType()) && request.method.toUpper() == "GET")
                info.redirect(fetchedAddress(request.url));
            return;
        }
        for (const auto &[name, value] : headers)
            info.setHttpHeader(name, value);
    }

private:
    HeadersFor m_headers;
    bool m_fetches;
    std::shared_ptr<NavigationLedger> m_ledger;
};

// Answers the resources handed to the screen's fetch with what it brought.
class FetchedSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    FetchedSchemeHandler(ResourceFetch fetch, QObject *parent) : QWebEngineUrlSchemeHandler(parent), m_fetch(std::move(fetch)) {}

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        platform::web::PageRequest request;
        request.url = webAddress(job->requestUrl());
        request.initiator = job->initiator();
        request.method = job->requestMethod();
        if (request.method.toUpper() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QPointer<QWebEngineUrlRequestJob> guarded(job);
        m_fetch(request, [guarded](const platform::web::PageResource &resource) {
            // The page may have gone, or stopped asking, meanwhile.
            if (!guarded)
                return;
            if (resource.redirect.isValid()) {
                guarded->redirect(resource.redirect);
                return;
            }
            if (resource.status < 200 || resource.status > 299) {
                guarded->fail(resource.status == 401 || resource.status == 403 ? QWebEngineUrlRequestJob::RequestDenied
                              : resource.status == 404                         ? QWebEngineUrlRequestJob::UrlNotFound
                                                                               : QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            auto *body = new QBuffer(guarded);
            body->setData(resource.body);
            body->open(QIODevice::ReadOnly);
            guarded->reply(resource.contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : resource.contentType, body);
        });
    }

private:
    ResourceFetch m_fetch;
};

class EngineWebView : public platform::web::WebView
{
public:
    EngineWebView(QWidget *parent, const platform::web::WebViewOptions &options)
        : m_view(new QWebEngineView(parent))
    {
        registerFetchedSchemes();
        auto ledger = std::make_shared<NavigationLedger>();
        if (options.privateProfile) {
            // A profile without a storage name is off the record: it keeps everything in memory.
            // It belongs to this view alone and goes after its page.
            m_profile = new QWebEngineProfile;
            m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
            m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
            QWebEngineSettings *settings = m_profile->settings();
            settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
            settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
            settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
            if (options.requestHeaders) {
                const bool fetches = bool(options.fetchResource);
                m_profile->setUrlRequestInterceptor(new HeaderInterceptor(options.requestHeaders, fetches, ledger, m_profile));
                if (fetches) {
                    auto *handler = new FetchedSchemeHandler(options.fetchResource, m_profile);
                    m_profile->installUrlSchemeHandler(kFetchedHttp, handler);
                    m_profile->installUrlSchemeHandler(kFetchedHttps, handler);
                }
            }
        }
        auto *asking = new AskingPage(m_profile ? m_profile.data() : QWebEngineProfile::defaultProfile(), m_view);
        if (options.privateProfile && options.requestHeaders) {
            asking->headers = options.requestHeaders;
            asking->ledger = ledger;
        }
        asking->ask = [this](const QUrl &url, bool isMainFrame) {
            return !m_delegate || m_delegate->webViewShouldStartLoad(url, isMainFrame);
        };
        m_view->setPage(asking);
        QWebEnginePage *page = m_view->page();
        QObject::connect(page, &QWebEnginePage::certificateError, m_view, [this](QWebEngineCertificateError error) {
            // Only a host the skin lists, exactly as written; every other certificate error
            // fails the navigation.
            if (platform::web::acceptsCertificateError(error.url().host(), m_exceptions))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
        QObject::connect(page, &QWebEnginePage::loadingChanged, m_view, [this](const QWebEngineLoadingInfo &info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                m_progress = 0;
                if (m_delegate)
                    m_delegate->webViewDidStartProvisionalNavigation();
                return;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                m_progress = 1;
                if (m_delegate) {
                    m_delegate->webViewDidCommitNavigation();
                    m_delegate->webViewDidFinishNavigation();
                }
                return;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus: {
                // An answer with a status code brought content of its own; every other failure
                // (no connection, no name, a refused certificate, a stop) came before any.
                const bool committed = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
                if (m_delegate && committed && info.errorCode() >= 400)
                    m_delegate->webViewDidReceiveHttpError(info.url(), info.errorCode());
                if (m_delegate)
                    m_delegate->webViewDidFailNavigation(info.errorString(), committed);
                return;
            }
            }
        });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            // The page's process could not start or went: the screen says so where the page
            // would be, as for any navigation that brought nothing.
            if (status == QWebEnginePage::NormalTerminationStatus)
                return;
            ZLOG_ERROR(QStringLiteral("The web engine's page process ended (status %1, exit code %2)").arg(int(status)).arg(exitCode));
            if (m_delegate)
                m_delegate->webViewDidFailNavigation(QStringLiteral("The web engine could not show this page."), false);
        });
        QObject::connect(page, &QWebEnginePage::loadProgress, m_view, [this](int percent) {
            m_progress = std::clamp(percent, 0, 100) / 100.0;
            if (m_delegate)
                m_delegate->webViewEstimatedProgressChanged(m_progress);
        });
    }
    ~EngineWebView() override
    {
        m_delegate = nullptr;
        if (m_view)
            delete m_view->page();
        delete m_view.data();
        delete m_profile.data();
    }

    QWidget *widget() const override { return m_view; }
    void setDelegate(platform::web::WebViewDelegate *delegate) override { m_delegate = delegate; }
    void setSelfSignedExceptionDomains(const QStringList &hosts) override { m_exceptions = hosts; }
    void setMediaPlaybackRequiresUserAction(bool requiresUserAction) override
    {
        if (m_view && m_view->page())
            m_view->page()->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, requiresUserAction);
    }
    void load(const QUrl &url) override { m_view->load(url); }
    void reload() override { m_view->reload(); }
    void stopLoading() override { m_view->stop(); }
    bool canGoBack() const override { return m_view->history()->canGoBack(); }
    bool canGoForward() const override { return m_view->history()->canGoForward(); }
    void goBack() override { m_view->back(); }
    void goForward() override { m_view->forward(); }
    double estimatedProgress() const override { return m_progress; }
    QUrl url() const override { return m_view->url(); }

private:
    QPointer<QWebEngineProfile> m_profile;
    QPointer<QWebEngineView> m_view;
    platform::web::WebViewDelegate *m_delegate = nullptr;
    QStringList m_exceptions;
    double m_progress = 0;
};

class QtWebEngine : public platform::web::WebEngine
{
public:
    std::unique_ptr<platform::web::WebView> newWebView(QWidget *parent, const platform::web::WebViewOptions &options) override
    {
        return std::make_unique<EngineWebView>(parent, options);
    }
};

} // namespace

ZENLARK_MODULE(web_view, QtWebEngine)
