#pragma once

#include "platform/box/BoxClient.h"
#include "platform/kit/ViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// Box's sign-in page in the app's own web view, presented as a form sheet over the top screen:
// a bar with Cancel and the page's host, the page below. The service's redirect to the sign-in's
// own address is caught before it loads and handed to the Box client; Cancel hands it a cancel.
// Either way the answer comes once the sheet has gone, so that the screen which asked may
// present its next screen at once. The page's profile is private to the sheet.
class BoxSignInViewController : public kit::ViewController, public platform::web::WebViewDelegate
{
public:
    // The address the service sends the browser back to; never loaded.
    static inline const QUrl RedirectUri{QStringLiteral("http://127.0.0.1/box-callback")};
    static inline const QString CancelTitle = QStringLiteral("Cancel");

    using Done = std::function<void(const QUrl &redirected, const platform::Error &error)>;

    BoxSignInViewController(const QUrl &page, const QUrl &redirectUri, Done done);
    ~BoxSignInViewController() override;

    // The prompt the Box client shows its sign-in page with: this sheet over the key window's
    // top screen. Without a screen to show it on the sign-in is refused.
    static platform::box::BoxClient::SignInPrompt signInPrompt();

    // True for the redirect address whatever its query and fragment.
    static bool isRedirect(const QUrl &url, const QUrl &redirectUri);

    QUrl pageUrl() const { return m_page; }
    platform::web::WebView *webView() const { return m_webView.get(); }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // Why no page shows (the web engine could not start), or nothing.
    QLabel *problemLabel() const { return m_problemLabel; }

    void cancel();

    void viewDidLoad() override;

    void webViewDidStartProvisionalNavigation() override;
    void webViewDidFinishNavigation() override;
    void webViewDidFailNavigation(const QString &error, bool committed) override;
    void webViewEstimatedProgressChanged(double progress) override;
    bool webViewShouldStartLoad(const QUrl &url, bool isMainFrame) override;

protected:
    void loadView() override;

private:
    struct Answer;
    void finish(const QUrl &redirected, const platform::Error &error);
    void showTitle();

    QUrl m_page;
    QUrl m_redirectUri;
    std::shared_ptr<Answer> m_answer;
    std::unique_ptr<platform::web::WebView> m_webView;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QLabel> m_titleLabel;
    QPointer<QProgressBar> m_progressView;
    QPointer<QLabel> m_problemLabel;
};
