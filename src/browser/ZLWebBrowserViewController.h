#pragma once

#include "browser/MaskView.h"
#include "browser/ZLBaseActivity.h"
#include "ui/MorphingLabel.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ViewController.h"
#include "platform/net/Session.h"
#include "platform/web/WebView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace preview {
class DocumentPreviewController;
}

// The in-app web browser of systems before 9.0: one start address, back, forward, reload and
// Done, a loading panel, the page's host as the title. It is the root of the navigation scene
// "ZLWebNav"; its class-level factory is how every screen opens a web link.
class ZLWebBrowserViewController : public kit::ViewController,
                                   public platform::web::WebViewDelegate,
                                   public MaskViewDelegate,
                                   public ZLActivityDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString NavigationIdentifier = QStringLiteral("ZLWebNav");
    static inline const QString Identifier = QStringLiteral("ZLWebBrowserViewController");
    static inline const QString LoadingText = QStringLiteral("Loading...");
    static constexpr double DefaultTimeoutInterval = 60;

    ZLWebBrowserViewController();
    ~ZLWebBrowserViewController() override;

    // The screen to present modally for a web address: the system browser screen from system
    // 9.0 on, else this browser inside its navigation scene; none for an address it cannot
    // show. A null text counts as the empty one.
    static kit::Ref<kit::ViewController> webViewControllerInitUrl(const QString &url, bool entersReaderIfAvailable);
    // The navigation scene "ZLWebNav" of "SharedViewControllers", or none.
    static kit::Ref<kit::ViewController> createFromStoryboard();
    static void registerInterfaceFile();
    // Whether version text `version` ("9.3", "8.4.1") is `major`.0.0 or later.
    static bool versionIsAtLeast(const QString &version, int major);
    // The headers a web view adds to one request of its page: the publisher's token for a
    // request to the publisher's origin, and nothing for what a page of another site asks of it.
    static QList<QPair<QByteArray, QByteArray>> publisherPageRequestHeaders(const platform::web::PageRequest &request);
    // Fetches a picture, style sheet or script a page asks of the publisher's origin as every
    // publisher request goes: with the current token, renewed when it has expired and once
    // after a 401. Redirects on that origin are followed here, one by one; one elsewhere goes
    // back to the page, which asks for it without the token.
    static void fetchPublisherPageResource(const platform::web::PageRequest &request,
                                           std::function<void(const platform::web::PageResource &resource)> done);
    // Both of the above, for a view whose pages may reach the publisher's origin.
    static platform::web::WebViewOptions publisherPageOptions();

    QString startUrl() const { return m_startUrlStr; }
    // Stores the address and loads it (once the web view exists).
    void setStartUrl(const QString &url);
    void loadUrl();

    // How long a load may take, in seconds: from the start request, and again from each start
    // the web view reports. A new interval applies to the load under way too, counted from its
    // start: one already past it ends on the next turn of the main queue.
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds);

    // Outlets; connecting one applies its effects.
    platform::web::WebView *displayWebView() const { return m_displayWebView.get(); }
    void setDisplayWebView(std::unique_ptr<platform::web::WebView> webView);
    MorphingLabel *activityLabel() const { return m_activityLabel; }
    QWidget *activityView() const { return m_activityView; }
    void setActivityView(QWidget *view);
    kit::ActivityIndicatorView *displayActivityIndicator() const { return m_displayActivityIndicator; }
    QPushButton *goBackButton() const { return m_goBackButton; }
    QPushButton *goForwardButton() const { return m_goForwardButton; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QProgressBar *downloadProgressView() const { return m_downloadProgressView; }
    MaskView *statusBarMaskView() const { return m_statusBarMaskView; }
    void setStatusBarMaskView(MaskView *view);
    // The top inset of the page, as the mask last set it.
    int pageTopInset() const { return m_pageTopInset; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void maskViewDidChangeToHeight(MaskView *maskView, double height) override;

    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoadWithError(const QString &error);

    void goBack();
    void goForward();
    void refresh();
    void done();
    void share();
    void close();

    // The application's share entries for a linked file of this MIME type (and, for archives
    // and plain text, file name): none when nothing applies, never an empty list.
    static std::optional<std::vector<std::shared_ptr<kit::Activity>>>
    activitiesForMimeType(const std::optional<QString> &mimeType, const std::optional<QString> &fileName,
                          ZLActivityDelegate *delegate);
    // The platform entries the share sheet leaves out.
    static const QStringList &excludedActivityTypes();

    // What the latest link probe answered; none until it has.
    std::optional<QString> mimeTypeToDownload() const { return m_mimeTypeToDownload; }
    std::optional<QString> fileName() const { return m_fileName; }
    // The session of the link probe under way or last made.
    platform::net::SessionRef shareSession() const { return m_shareSession; }

    void activityWantsToPreviewUrl(ZLBaseActivity *activity, const QUrl &url) override;
    void activityDidFailWithError(ZLBaseActivity *activity, const platform::Error &error) override;
    void activityDidProgress(ZLBaseActivity *activity, float progress) override;
    void activityDidFinishSaving(ZLBaseActivity *activity) override;
    void activityWillStart(ZLBaseActivity *activity) override;
    ZLSaveNames activityWillStartSave(ZLBaseActivity *activity) override;
    // The preview of a stored download has closed: the file it showed goes.
    void documentInteractionControllerDidEndPreview(const QString &storedPath);

    void animateLoading();
    void stopAnimateLoading();
    void showControls();
    void hideControls();

    // The web view's events.
    void webViewDidStartProvisionalNavigation() override { webViewDidStartLoad(); }
    void webViewDidFinishNavigation() override { webViewDidFinishLoad(); }
    void webViewDidFailNavigation(const QString &error, bool committed) override;
    bool webViewShouldStartLoad(const QUrl &url, bool isMainFrame) override;
    // A page the publisher's origin refused with 401 is asked for once more after the token was
    // renewed; any other refusal (401 or 403), or the second one, shows RefusedText in the page's
    // place, never the server's words for a program.
    void webViewDidReceiveHttpError(const QUrl &url, int httpStatus) override;

    static inline const QString RefusedText = QStringLiteral("Page is unavailable");
    // Shown in place of the page while a refusal is the last answer.
    QLabel *refusedLabel() const { return m_refusedLabel; }

protected:
    void loadView() override;

private:
    static kit::Ref<kit::ViewController> webViewControlleriOS9InitUrl(const QString &url, bool entersReaderIfAvailable);
    static kit::Ref<kit::ViewController> webViewControlleriOS8InitUrl(const QString &url);
    void layoutPage();
    void showEngineUnavailable(const platform::Error &error);
    void probeLink(const QUrl &url);
    void endActivity();
    void startTimeout();
    void armTimeout();
    void endTimeout();
    // Runs `go` once the token for `url` may go (renewed first when it has expired, or after a
    // refusal); a renewal that fails shows the refusal, a cancelled one nothing more.
    void withCredentials(const QUrl &url, bool refused, std::function<void()> go);
    void showRefusal(bool refused);

    QString m_startUrlStr;
    double m_timeoutInterval = DefaultTimeoutInterval;
    std::unique_ptr<platform::web::WebView> m_displayWebView;
    QPointer<MorphingLabel> m_activityLabel;
    QPointer<QWidget> m_activityView;
    QPointer<kit::ActivityIndicatorView> m_displayActivityIndicator;
    QPointer<QPushButton> m_goBackButton;
    QPointer<QPushButton> m_goForwardButton;
    QPointer<QPushButton> m_refreshButton;
    QPointer<QPushButton> m_shareButton;
    QPointer<QProgressBar> m_downloadProgressView;
    QPointer<MaskView> m_statusBarMaskView;
    QPointer<QWidget> m_pageArea;
    QPointer<QWidget> m_toolbar;
    QPointer<QTimer> m_timeout;
    // Since the load under way started, for an interval that changes while it runs.
    QElapsedTimer m_timeoutStarted;
    int m_pageTopInset = 0;
    std::optional<QString> m_mimeTypeToDownload;
    std::optional<QString> m_fileName;
    platform::net::SessionRef m_shareSession;
    bool m_closed = false;
    QPointer<QLabel> m_refusedLabel;
    // The page's last refusal was answered by renewing the token and asking once more.
    bool m_askedAgainAfterRefusal = false;
    // Counts the renewals asked for: only the latest one's answer loads anything.
    int m_renewals = 0;
    // The navigation under way was refused.
    bool m_refusedNow = false;
};
