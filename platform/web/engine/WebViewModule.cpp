// The entry of the module "web-view": the web view over Qt WebEngine.

#include "platform/web/WebView.h"

#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <QPointer>

#include <algorithm>

namespace {

class EngineWebView : public platform::web::WebView
{
public:
    explicit EngineWebView(QWidget *parent)
        : m_view(new QWebEngineView(parent))
    {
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
                if (m_delegate)
                    m_delegate->webViewDidFailNavigation(info.errorString(), committed);
                return;
            }
            }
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
        delete m_view.data();
    }

    QWidget *widget() const override { return m_view; }
    void setDelegate(platform::web::WebViewDelegate *delegate) override { m_delegate = delegate; }
    void setSelfSignedExceptionDomains(const QStringList &hosts) override { m_exceptions = hosts; }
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
    QPointer<QWebEngineView> m_view;
    platform::web::WebViewDelegate *m_delegate = nullptr;
    QStringList m_exceptions;
    double m_progress = 0;
};

class QtWebEngine : public platform::web::WebEngine
{
public:
    std::unique_ptr<platform::web::WebView> newWebView(QWidget *parent) override { return std::make_unique<EngineWebView>(parent); }
};

} // namespace

ZENLARK_MODULE(web_view, QtWebEngine)
