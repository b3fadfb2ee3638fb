#pragma once

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLUrlTemplate.h"

#include "platform/web/WebView.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include <QProgressBar>
#include <QPushButton>


// A "URL" tab: one web page, its address from the template (see ZLUrlTemplateAddress), with
// back, forward and refresh below it and a thin progress bar above. No loadable address, or a
// page that fails before any of it arrives: "Page is unavailable". F5 refreshes the whole
// report, as the pull of the other pages does.
class ZLUrlTemplateViewController : public TabContainerViewController, public platform::web::WebViewDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLUrlTemplateViewController");
    static inline const QString kUnavailable = QStringLiteral("Page is unavailable");
    static constexpr int ToolbarHeight = 45;

    static kit::Ref<ZLUrlTemplateViewController> initWithModelObject(const platform::store::Ref<ZLUrlTemplate> &modelObject);
    ~ZLUrlTemplateViewController() override;

    platform::store::Ref<ZLUrlTemplate> urlModelObject() const { return m_urlModelObject; }
    // Worked out once, at the first read; empty when there is none, never null.
    QString urlLink();
    platform::web::WebView *urlWebView() const { return m_webView.get(); }

    // --- Outlets ---
    QProgressBar *progreesLoader() const { return m_progress; }
    void setProgreesLoader(QProgressBar *bar) { m_progress = bar; }
    QPushButton *shareButton() const { return m_share; }
    void setShareButton(QPushButton *button);
    // The share sheet for the page's current address, with the entry that opens it in the
    // desktop's browser; nothing while the page has no address.
    void share();
    QPushButton *goBackButton() const { return m_back; }
    void setGoBackButton(QPushButton *button);
    QPushButton *goForwardButton() const { return m_forward; }
    void setGoForwardButton(QPushButton *button);
    QPushButton *refreshButton() const { return m_refresh; }
    void setRefreshButton(QPushButton *button);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void hideAllActions();
    void showAvailableActions();
    void goBack();
    void goForward();
    void refreshPage();
    // Whether the progress bar shows (its alpha 1) or not (0).
    bool isProgressShown() const { return m_progressShown; }

    void webViewDidStartProvisionalNavigation() override;
    void webViewDidFinishNavigation() override;
    void webViewDidFailNavigation(const QString &error, bool committed) override;
    void webViewEstimatedProgressChanged(double progress) override;
    // A page the publisher's origin refused with 401 is asked for once more after the token was
    // renewed; any other refusal (401 or 403), or the second one, shows "Page is unavailable" in
    // the page's place, never the server's words for a program.
    void webViewDidReceiveHttpError(const QUrl &url, int httpStatus) override;
    // Whether the page shows, not a refusal or the empty state in its place.
    bool isShowingPage() const { return m_pageShown; }

private:
    void setProgressShown(bool shown);
    void showUnavailable();
    void showPage(bool shown);
    // Runs `go` once the token for `url` may go (renewed first when it has expired, or after a
    // refusal); a renewal that fails shows the page as unavailable, a cancelled one nothing more.
    void withCredentials(const QUrl &url, bool refused, std::function<void()> go);
    void loadFirstPage();

    platform::store::Ref<ZLUrlTemplate> m_urlModelObject;
    std::optional<QString> m_urlLink;
    std::unique_ptr<platform::web::WebView> m_webView;
    QPointer<QProgressBar> m_progress;
    QPointer<QPushButton> m_share;
    QPointer<QPushButton> m_back;
    QPointer<QPushButton> m_forward;
    QPointer<QPushButton> m_refresh;
    bool m_progressShown = true;
    int m_fade = 0;
    bool m_pageShown = true;
    // The page's last refusal was answered by renewing the token and asking once more.
    bool m_askedAgainAfterRefusal = false;
    // Counts the renewals asked for: only the latest one's answer loads anything.
    int m_renewals = 0;
    // The navigation under way was refused.
    bool m_refusedNow = false;
};

void registerUrlPages();
void registerUrlInterfaceFiles();
