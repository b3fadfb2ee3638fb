#pragma once

#include "platform/kit/Nib.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace kit {
class ActivityIndicatorView;
class RefreshControl;
class ScrollView;
} // namespace kit

// Registers the interface file "SalesForcePopUp"; calling it again does nothing more.
void registerSalesforceInterfaceFiles();

// The Salesforce sign-in: a full-size view over the caller's screen with a web view that runs
// the OAuth 2.0 user-agent flow. The redirect is caught before it loads; its fragment gives the
// tokens, which are stored, and one status reaches the completion (1 signed in, 2 refused,
// 3 cancelled). Every pop-up shares one web profile, so Salesforce's cookies and cache outlive
// each one; the profile keeps nothing on disk.
// Built from the interface file "SalesForcePopUp". The web view stands in a kit scroll view that
// carries the pull-to-refresh control, so a pull above the page, or F5, reloads it.
class SalesForcePopUp : public QWidget, public kit::Awakable
{
    Q_OBJECT

public:
    using StatusBlock = std::function<void(int status)>;

    // A new pop-up whose authorization page is already requested; not yet on screen.
    // Nothing, with a warning, when the interface file gives no pop-up.
    static SalesForcePopUp *initPopUpWithCompletionBlock(StatusBlock completion);
    static inline const QString NibName = QStringLiteral("SalesForcePopUp");
    // The interface file's top-level view with its subviews and outlets (what the file builds).
    static SalesForcePopUp *build();
    // The web profile every pop-up uses.
    static QWebEngineProfile *sharedProfile();

    ~SalesForcePopUp() override;

    void loadAuthScreen();
    // With a sender (the cancel button) reports 3; then fades out and leaves its parent.
    void cancelButtonAction(QObject *sender);
    // Reloads the page and lets the control go back at once.
    void handleRefresh(kit::RefreshControl *refreshControl);

    void awakeFromNib() override;

    // "a=1&b=2" as a dictionary: split at "&", then at "=", each key and value decoded after
    // the split, so an encoded "=" or "&" stays part of its value. A part that is not one key
    // and one value is dropped; an empty key is "generatedKey<position>", an empty value
    // "nilValue". An absent text reads as "status=QueryIsNil".
    static QMap<QString, QString> queryDivtionaryFromQueryString(const QString &text);

    QWebEngineView *SalesWebView() const { return m_webView; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    kit::ActivityIndicatorView *activityIndicator() const { return m_activityIndicator; }
    QWidget *containerView() const { return m_containerView; }
    // The scroll view the web view stands in; it holds the refresh control.
    kit::ScrollView *webScrollView() const { return m_webScrollView; }
    // The address requested by loadAuthScreen, for tests and logs.
    const QUrl &authorizationUrl() const { return m_authorizationUrl; }

    // Called by the page for each navigation; true when the address is the redirect, which is
    // then handled and not loaded.
    bool takeRedirect(const QUrl &url);

signals:
    // After the closing animation, as the pop-up leaves its parent.
    void closed();

private:
    explicit SalesForcePopUp(QWidget *parent = nullptr);

    // Hears the web view's loads, as its delegate.
    void becomeWebViewDelegate();
    void webViewLoadingChanged(const QWebEngineLoadingInfo &info);

    bool isRedirectAddress(const QUrl &url) const;
    void report(int status);
    void webViewDidStartLoad();
    void webViewDidFinishLoad(bool ok);

    QWebEngineView *m_webView = nullptr;
    kit::ScrollView *m_webScrollView = nullptr;
    QWidget *m_containerView = nullptr;
    QPushButton *m_cancelButton = nullptr;
    kit::ActivityIndicatorView *m_activityIndicator = nullptr;
    StatusBlock m_sendStatusBlock;
    QString m_redirectURL;
    QString m_state;
    QUrl m_authorizationUrl;
    bool m_closing = false;
};
