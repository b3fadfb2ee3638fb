#pragma once

#include "platform/kit/ViewController.h"
#include "platform/web/WebView.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::web {

// The system's browser screen: a page of the web in a view of its own, presented modally, with
// a bar that names the page's host and a Done button that closes it. It opens only web
// addresses (http and https) and lets its pages go nowhere else; its web view keeps a private
// profile, so nothing of the app's own sessions reaches the page. Reader mode has no
// counterpart here: the wish is kept and ignored.
class SafariViewController : public kit::ViewController, public WebViewDelegate
{
public:
    SafariViewController(const QUrl &url, bool entersReaderIfAvailable);
    ~SafariViewController() override;

    QUrl url() const { return m_url; }
    bool entersReaderIfAvailable() const { return m_entersReaderIfAvailable; }

    // The colour of the bar's controls; loads nothing.
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);

    // Whether an address may be shown here: http or https with a host.
    static bool isWebAddress(const QUrl &url);

    // The web view, once the view is loaded and the engine could be loaded.
    WebView *webView() const { return m_webView.get(); }
    QPushButton *doneButton() const { return m_doneButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QProgressBar *progressView() const { return m_progressView; }
    // Why no page shows, or nothing.
    QLabel *problemLabel() const { return m_problemLabel; }
    // Shown in place of the page when its server refused it (401 or 403): a refusal is the
    // server's words for a program, never the page the user asked for.
    static inline const QString RefusedText = QStringLiteral("Page is unavailable");
    QLabel *refusedLabel() const { return m_refusedLabel; }
    bool isShowingRefusal() const { return m_refused; }
    bool isLoading() const { return m_loading; }

    void done();

    void viewDidLoad() override;

    void webViewDidStartProvisionalNavigation() override;
    void webViewDidFinishNavigation() override;
    void webViewDidFailNavigation(const QString &error, bool committed) override;
    void webViewEstimatedProgressChanged(double progress) override;
    void webViewDidReceiveHttpError(const QUrl &url, int httpStatus) override;
    bool webViewShouldStartLoad(const QUrl &url, bool isMainFrame) override;

protected:
    void loadView() override;

private:
    void applyTint();
    void showTitle();
    void showRefusal(bool refused);

    QUrl m_url;
    bool m_entersReaderIfAvailable = false;
    QColor m_tintColor;
    std::unique_ptr<WebView> m_webView;
    QPointer<QPushButton> m_doneButton;
    QPointer<QLabel> m_titleLabel;
    QPointer<QProgressBar> m_progressView;
    QPointer<QLabel> m_problemLabel;
    QPointer<QLabel> m_refusedLabel;
    bool m_loading = false;
    bool m_refused = false;
    // The navigation under way was refused.
    bool m_refusedNow = false;
};

} // namespace platform::web
