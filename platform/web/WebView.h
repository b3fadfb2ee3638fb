#pragma once

#include "platform/foundation/Error.h"
#include "platform/modules/Modules.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::web {

// What a web view tells its screen, on the main thread. A navigation starts provisionally,
// commits once its content begins to arrive, and then finishes or fails; a failure says
// whether it came before the commit (nothing of the page arrived) or after it.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartProvisionalNavigation() {}
    virtual void webViewDidCommitNavigation() {}
    virtual void webViewDidFinishNavigation() {}
    virtual void webViewDidFailNavigation(const QString & /*error*/, bool /*committed*/) {}
    // The page's address answered with an HTTP error status (400 or more) and a body of the
    // server's own, which the view shows as the page: told just before the failure of that
    // navigation (committed), so the screen can put its own words in place of a server's refusal.
    virtual void webViewDidReceiveHttpError(const QUrl & /*url*/, int /*httpStatus*/) {}
    // 0 to 1.
    virtual void webViewEstimatedProgressChanged(double /*progress*/) {}
    // Asked before the page (`isMainFrame`) or one of its frames goes to `url`, for the first
    // load, links, forms, redirects and scripts alike; false stops that navigation.
    virtual bool webViewShouldStartLoad(const QUrl & /*url*/, bool /*isMainFrame*/) { return true; }
};

// One request a page of a web view makes, as its screen sees it.
struct PageRequest
{
    QUrl url;
    // The origin of the page that asked for it; empty for the screen's own loads and reloads
    // and for the user's back and forward.
    QUrl initiator;
    // The page itself (not a picture, a frame or a script's request of it).
    bool mainFrame = false;
    QByteArray method;
};

// What the screen's own fetch of a page's resource brought: the resource (a status of 200 to
// 299 with its type and bytes), or an address elsewhere that the page goes on to without
// credentials (`redirect`), or a failure (any other status, 0 without an answer).
struct PageResource
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QUrl redirect;
};

// How a web view is made.
struct WebViewOptions
{
    // A profile of the view's own, kept in memory only and gone with the view: no cookies,
    // cache, storage or credentials shared with any other view or left on disk, and no access
    // from its pages to local files.
    bool privateProfile = false;
    // Headers added to each request the view's pages make (a private profile only): the screen
    // decides, by the request's address, what goes where. Asked on the main thread.
    std::function<QList<QPair<QByteArray, QByteArray>>(const PageRequest &request)> requestHeaders;
    // The pictures, style sheets and scripts that would carry those headers are fetched by the
    // screen instead (a private profile only): the engine keeps a header it added on every
    // redirect that follows, wherever it leads, so only the screen's own request can check each
    // hop. `done` runs once, on the main thread. Without it those resources go without headers;
    // the page's other requests (scripts' own requests, fonts, media) always do.
    std::function<void(const PageRequest &request, std::function<void(const PageResource &resource)> done)> fetchResource;
};

// One web page in a widget. Certificate errors are accepted only for hosts listed exactly
// (as text) in the exception domains; every other one fails the navigation.
class WebView
{
public:
    virtual ~WebView() = default;
    virtual QWidget *widget() const = 0;
    virtual void setDelegate(WebViewDelegate *delegate) = 0;
    virtual void setSelfSignedExceptionDomains(const QStringList &hosts) = 0;
    // Whether the page's audio and video wait for a tap before they play (the engine's own
    // default is to wait). A view without such a setting ignores it.
    virtual void setMediaPlaybackRequiresUserAction(bool /*requiresUserAction*/) {}
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual double estimatedProgress() const = 0;
    virtual QUrl url() const = 0;
};

// Whether `request` may go with the credentials of the origins `mayReceive` accepts: it goes
// there, and it was asked for by the screen, by a page of such an origin, or, from any page, as
// a plain navigation of the view's page (GET). A page of another site never has the user's
// credentials sent along with its pictures, scripts, forms or posts to those origins.
bool mayCarryCredentials(const PageRequest &request, const std::function<bool(const QUrl &)> &mayReceive);

// Whether a certificate error for `host` is accepted: the host is one of `domains`, exactly.
bool acceptsCertificateError(const QString &host, const QStringList &domains);

// Readies the process for the web engine; every loader of a module that starts the engine calls
// it first, before the engine's first object is made. Chromium refuses to run as root with its
// sandbox and ends the whole process: for an effective user of 0 the sandbox is switched off
// (QTWEBENGINE_DISABLE_SANDBOX) with one warning, as a fresh container runs everything as root.
// Later calls do nothing.
void prepareEngineStart();
// Tests: the effective user prepareEngineStart sees in place of the process's; none returns to
// the process's own.
void setEffectiveUserForTesting(std::function<unsigned()> effectiveUser);
inline const QString SandboxDisabledWarning =
    QStringLiteral("Running as root: the web engine starts without its sandbox");

// The module with the web engine.
class WebEngine : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("web-view");
    static inline const QString Facility = QStringLiteral("Web engine");

    virtual std::unique_ptr<WebView> newWebView(QWidget *parent, const WebViewOptions &options) = 0;
};

// A new web view in `parent`: the engine's, or the one tests installed; nullptr with `error`
// naming the facility when the engine cannot be loaded.
std::unique_ptr<WebView> makeWebView(QWidget *parent, platform::Error *error);
std::unique_ptr<WebView> makeWebView(QWidget *parent, const WebViewOptions &options, platform::Error *error);
using Factory = std::function<std::unique_ptr<WebView>(QWidget *parent)>;
// Tests: web views made by `factory`; none returns to the engine.
void setWebViewFactoryForTesting(Factory factory);

} // namespace platform::web
