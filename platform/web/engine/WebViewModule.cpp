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
#include <QWebEngineView>

#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

// A page that puts each navigation to its view's delegate first.
class AskingPage : public QWebEnginePage
{
public:
    AskingPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}
    std::function<bool(const QUrl &, bool)> ask;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return !ask || ask(url, isMainFrame);
    }
};

// Adds the screen's headers to each request of the view's own profile.
class HeaderInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    HeaderInterceptor(std::function<QList<QPair<QByteArray, QByteArray>>(const platform::web::PageRequest &)> headers, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_headers(std::move(headers))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        platform::web::PageRequest request;
        request.url = info.requestUrl();
        request.initiator = info.initiator();
        request.mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        request.method = info.requestMethod();
        for (const auto &[name, value] : m_headers(request))
            info.setHttpHeader(name, value);
    }

private:
    std::function<QList<QPair<QByteArray, QByteArray>>(const platform::web::PageRequest &)> m_headers;
};

class EngineWebView : public platform::web::WebView
{
public:
    EngineWebView(QWidget *parent, const platform::web::WebViewOptions &options)
        : m_view(new QWebEngineView(parent))
    {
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
            if (options.requestHeaders)
                m_profile->setUrlRequestInterceptor(new HeaderInterceptor(options.requestHeaders, m_profile));
        }
        auto *asking = new AskingPage(m_profile ? m_profile.data() : QWebEngineProfile::defaultProfile(), m_view);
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
