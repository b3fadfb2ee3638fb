/*
 * Runs the Salesforce OAuth sign-in in a pop-up built through the Nib registry, with a
 * pull-to-refresh web view and a Cancel button. initPopUpWithCompletionBlock obtains the widget,
 * connects the web view's signals, and only then requests the authorization page. The redirect
 * reaches takeRedirect from the page's navigation check or from webViewLoadingChanged; it is
 * matched to this request by m_state, its tokens go to Coffer, and the status is reported before
 * the pop-up fades out. Profile and cookie ledger are shared by the pop-ups, and the profile's
 * cache is also registered with the process-wide URLCache.
 */
#include "server/salesforce/signin/SalesForcePopUp.h"

#include "Model/Guid.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/Nib.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"
#include "platform/net/URLCache.h"
#include "server/ServerManager.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkCookie>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The cookies of the shared profile, which its store does not list on request.
class CookieLedger : public QObject
{
public:
    // Parented to the store, so the two end together and the store pointer stays valid for the
    // ledger's whole life.
    explicit CookieLedger(QWebEngineCookieStore *store) : QObject(store), m_store(store)
    {
        // The old entry for the same name, domain and path goes first; appending alone would leave
        // outdated duplicates in the list.
        connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &cookie) {
            m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
            m_cookies.append(cookie);
        });
        connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &cookie) {
            m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
        });
        // Asks the store to announce what it already holds. The answers come as cookieAdded, so
        // the connections must exist by now.
        store->loadAllCookies();
    }

    void deleteCookiesOfDomain(const QString &domain)
    {
        // The loop needs its own copy, since cookieRemoved changes m_cookies while deletions are
        // being requested.
        for (const QNetworkCookie &cookie : QList<QNetworkCookie>(m_cookies)) {
            // The domain must match exactly: for "host.example", a cookie recorded under
            // ".host.example" is not selected.
            if (cookie.domain() == domain)
                m_store->deleteCookie(cookie);
        }
    }

private:
    QWebEngineCookieStore *m_store;
    QList<QNetworkCookie> m_cookies;
};

// One ledger serves the shared profile. It is created on first use and again if the store that
// owned it has been destroyed.
CookieLedger *cookieLedger()
{
    static QPointer<CookieLedger> ledger;
    if (!ledger)
        ledger = new CookieLedger(SalesForcePopUp::sharedProfile()->cookieStore());
    return ledger;
}

// Asks the pop-up about every navigation the page starts, so the redirect is taken before the
// view tries to load it (an address of the app's own scheme would never finish loading).
class SalesforcePage : public QWebEnginePage
{
public:
    SalesforcePage(QWebEngineProfile *profile, SalesForcePopUp *popUp) : QWebEnginePage(profile, popUp), m_popUp(popUp) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // Frames within the page are not asked about, so they cannot complete or fail the sign-in.
        // A redirect that was recognised but ignored is refused here too, and the current page
        // stays.
        if (isMainFrame && m_popUp && m_popUp->takeRedirect(url))
            return false;
        return true;
    }

private:
    QPointer<SalesForcePopUp> m_popUp;
};

// The web view fills the scroll view; the scroll view only lends it the pull above the page
// (the page scrolls itself) and the refresh control that the pull, or F5, sets off.
class WebPageScrollView : public kit::ScrollView
{
public:
    // The content is made exactly as large as the view, which leaves nothing to scroll; the forced
    // bounce is what still allows the pull.
    explicit WebPageScrollView(QWidget *parent) : kit::ScrollView(parent) { setAlwaysBounceVertical(true); }

    // Fits the page at once, as no resize may follow; later size changes are handled by
    // resizeEvent.
    void holdPage(QWidget *page)
    {
        m_page = page;
        fitPage();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        kit::ScrollView::resizeEvent(event);
        fitPage();
    }

private:
    void fitPage()
    {
        // Content size and page size must stay equal to the view's own. A taller content would
        // make this view scroll as well as the page.
        setContentSize(size());
        if (m_page)
            m_page->setGeometry(QRect(QPoint(0, 0), size()));
    }

    // Guarded, because the page widget can be destroyed before the scroll view and a late resize
    // would otherwise touch it.
    QPointer<QWidget> m_page;
};

// Turns a null string from Coffer into an empty one, so a missing setting and an empty one are
// handled alike.
QString popUpStoredText(const QString &key)
{
    const QString text = Coffer::loadStringForKey(key);
    return text.isNull() ? QStringLiteral("") : text;
}

// Works on one key or value at a time, after splitting. Percent escapes are decoded as UTF-8,
// while a plus sign is kept.
QString decodedComponent(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

QWebEngineProfile *SalesForcePopUp::sharedProfile()
{
    // Off the record: the session's cookies and cache live in memory only, never on disk.
    static QPointer<QWebEngineProfile> profile;
    // The static pointer clears when the profile is destroyed with the application object, so no
    // caller is handed a dead profile.
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
        // Its cache is one of the process's response caches: forgetting the Salesforce token
        // empties it with the others.
        QPointer<QWebEngineProfile> cached = profile;
        // The callback holds a guarded pointer, so emptying the caches after the profile has gone
        // does nothing.
        const int handle = platform::net::URLCache::shared().addCache([cached] {
            if (cached)
                cached->clearHttpCache();
        });
        // Takes the entry out of the shared cache when the profile goes. Only the number is
        // captured, because the profile is already being torn down when destroyed is emitted.
        QObject::connect(profile, &QObject::destroyed, [handle] { platform::net::URLCache::shared().removeCache(handle); });
    }
    return profile;
}

// Makes only the bare widget. The button, indicator and web view come from build(), and the other
// methods rely on them.
SalesForcePopUp::SalesForcePopUp(QWidget *parent) : QWidget(parent)
{
    setObjectName(NibName);
    setAutoFillBackground(true);
}

// Creates the child views but connects nothing and loads nothing. The button's click is connected
// in awakeFromNib and the web view's signals in becomeWebViewDelegate.
SalesForcePopUp *SalesForcePopUp::build()
{
    auto *popUp = new SalesForcePopUp;
    auto *layout = new QVBoxLayout(popUp);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    popUp->m_containerView = new QWidget(popUp);
    auto *bar = new QHBoxLayout(popUp->m_containerView);
    popUp->m_cancelButton = new QPushButton(QStringLiteral("Cancel"), popUp->m_containerView);
    popUp->m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    bar->addWidget(popUp->m_cancelButton);
    bar->addStretch();
    popUp->m_activityIndicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, popUp->m_containerView);
    bar->addWidget(popUp->m_activityIndicator);
    layout->addWidget(popUp->m_containerView);

    auto *scroll = new WebPageScrollView(popUp);
    popUp->m_webScrollView = scroll;
    // The view lives inside the scroll view's content, while its page is owned by the pop-up,
    // which is also the one the page asks about navigations.
    popUp->m_webView = new QWebEngineView(scroll->contentView());
    popUp->m_webView->setPage(new SalesforcePage(sharedProfile(), popUp));
    scroll->holdPage(popUp->m_webView);
    layout->addWidget(scroll, 1);
    return popUp;
}

// Needs the button, so it has to run after build(). Until it has run, Cancel has no skin colours
// and clicking it does nothing.
void SalesForcePopUp::awakeFromNib()
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; padding: 8px 16px; }")
                                      .arg(colors.containerBackgroundColor().name(QColor::HexArgb),
                                           colors.cellGeneralTextColor().name(QColor::HexArgb)));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelButtonAction(m_cancelButton); });
}

// Must come after build(), which sets the page whose signals are connected here, and before
// loadAuthScreen, so the first load is not missed. The ledger is started here for the same reason:
// it should see cookies from the first response on.
void SalesForcePopUp::becomeWebViewDelegate()
{
    cookieLedger();
    connect(m_webView->page(), &QWebEnginePage::loadingChanged, this, &SalesForcePopUp::webViewLoadingChanged);
    connect(m_webView, &QWebEngineView::loadStarted, this, &SalesForcePopUp::webViewDidStartLoad);
    connect(m_webView, &QWebEngineView::loadFinished, this, &SalesForcePopUp::webViewDidFinishLoad);
}

// Can be called before every pop-up: a name already registered is left with the builder it has.
// The registered function makes a new widget each time it runs.
void registerSalesforceInterfaceFiles()
{
    if (kit::Nib::isRegistered(SalesForcePopUp::NibName))
        return;
    kit::Nib::registerNib(SalesForcePopUp::NibName, [](const kit::NibOwner &) {
        return QList<QWidget *>{SalesForcePopUp::build()};
    });
}

SalesForcePopUp::~SalesForcePopUp() = default;

SalesForcePopUp *SalesForcePopUp::initPopUpWithCompletionBlock(StatusBlock completion)
{
    registerSalesforceInterfaceFiles();
    auto *popUp = kit::Nib::loadFirst<SalesForcePopUp>(NibName);
    // The completion is not called in this case, so the caller has to act on the null result.
    if (!popUp) {
        ZLOG_WARNING(QStringLiteral("the interface file %1 gives no sign-in pop-up").arg(NibName));
        return nullptr;
    }
    popUp->becomeWebViewDelegate();
    popUp->loadAuthScreen();
    popUp->m_activityIndicator->hide();
    // A status reported before this point would be lost, as report skips an empty completion.
    popUp->m_sendStatusBlock = std::move(completion);
    return popUp;
}

void SalesForcePopUp::loadAuthScreen()
{
    auto *refresh = new kit::RefreshControl;
    // The control's action keeps only a guarded pointer to the control, and handleRefresh accepts
    // null if it has gone.
    QPointer<kit::RefreshControl> control(refresh);
    refresh->setAction([this, control] { handleRefresh(control); });
    refresh->setTintColor(Qt::white);
    refresh->setTitle(QStringLiteral("Refreshing..."));
    // Without a subtitle font in the skin, the control keeps the title font it already has.
    if (std::optional<QFont> font = SkinManager::defaultManager().fonts().cellSubTitle())
        refresh->setTitleFont(*font);
    refresh->setTitleColor(Qt::white);
    m_webScrollView->setRefreshControl(refresh);

    const QString clientID = popUpStoredText(ZLCredentialHelper::kSFClientIDKey);
    m_redirectURL = popUpStoredText(ZLCredentialHelper::kSFRedirectUrlKey);
    const QString authorizationBase = popUpStoredText(ZLCredentialHelper::kSFAuthUrlKey);
    // The state ties the redirect to this request: a page cannot make one up.
    m_state = Guid::randomGuid().description();
    // Encoding each value separately keeps reserved characters in the client ID or redirect
    // address from being read as further parameters.
    const QString query = QStringLiteral("response_type=token&client_id=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(clientID) + QStringLiteral("&redirect_uri=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(m_redirectURL) + QStringLiteral("&state=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(m_state);
    m_authorizationUrl = QUrl(authorizationBase + QStringLiteral("/services/oauth2/authorize?") + query, QUrl::StrictMode);
    m_webView->load(m_authorizationUrl);
}

// Ends the pull as soon as the reload is requested, without waiting for the page. Progress is then
// shown by the activity indicator, which loadStarted turns on.
void SalesForcePopUp::handleRefresh(kit::RefreshControl *refreshControl)
{
    m_webView->reload();
    if (refreshControl)
        refreshControl->endRefreshing();
}

void SalesForcePopUp::webViewDidStartLoad()
{
    m_activityIndicator->show();
    m_activityIndicator->startAnimating();
}

// Ignores the success flag, because webViewLoadingChanged does the logging and knows the reason
// for a failure.
void SalesForcePopUp::webViewDidFinishLoad(bool)
{
    m_activityIndicator->stopAnimating();
    m_activityIndicator->hide();
}

// Sorts the end of a load. A success ends after its HTTP status is logged, a redirect goes to
// takeRedirect, and a stopped load is dropped quietly. A failure with an HTTP status of 404 logs
// "Response Status 404" and no error; one without an HTTP status, such as a failed connection, is
// logged as an error.
void SalesForcePopUp::webViewLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // The engine gives the main frame's HTTP status with the finished (or refused) load.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() > 0)
        ZLOG(QStringLiteral("Response Status %1").arg(info.errorCode()));
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        return;
    // A server's redirect to an address of the app's own scheme is not offered to the page's
    // navigation check; the engine stops at it, and says where.
    if (takeRedirect(info.url()) || m_closing || info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    // A page the server answered with an HTTP error has loaded all the same; its status is
    // logged above.
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return;
    QString description = info.errorString();
    // Query, fragment and user info are cut from the address, which keeps the client ID, the state
    // and any tokens out of this log text.
    if (description.isEmpty())
        description = QStringLiteral("the page %1 could not be loaded (error %2)")
                          .arg(info.url().toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo))
                          .arg(info.errorCode());
    ZLOG_ERROR(QStringLiteral("ERROR: %1").arg(description));
}

// Query and fragment are left out of the comparison because they differ with each answer. An unset
// or malformed stored address, or one without a scheme, matches nothing, so no navigation is taken
// as the redirect.
bool SalesForcePopUp::isRedirectAddress(const QUrl &url) const
{
    if (m_redirectURL.isEmpty())
        return false;
    const QUrl redirect(m_redirectURL, QUrl::StrictMode);
    if (!redirect.isValid() || redirect.scheme().isEmpty())
        return false;
    return url.scheme() == redirect.scheme() && url.host() == redirect.host() && url.port() == redirect.port()
        && url.path() == redirect.path();
}

// Handles the answer to this request. True means "this is the redirect, do not load it", even if
// the state is wrong, the pop-up is closing, or the fragment holds neither an error nor a token;
// in the first and last case the pop-up stays open.
bool SalesForcePopUp::takeRedirect(const QUrl &url)
{
    if (!isRedirectAddress(url))
        return false;
    if (m_closing)
        return true;
    // Keeping the escapes until the pairs are split protects the values:
    // "access_token=a%26b&state=s" yields the token "a&b" and not a cut-off "a".
    const QMap<QString, QString> parameters = queryDivtionaryFromQueryString(url.fragment(QUrl::FullyEncoded));
    if (parameters.value(QStringLiteral("state")) != m_state) {
        ZLOG_WARNING(QStringLiteral("sign-in redirect without this request's state ignored"));
        return true;
    }
    // Tested before the access token, so an answer carrying both counts as a refusal and stores
    // nothing.
    if (parameters.contains(QStringLiteral("error"))) {
        QString description = parameters.value(QStringLiteral("error_description"));
        description.replace(QLatin1Char('+'), QLatin1Char(' '));
        ZLOG_ERROR(QStringLiteral("sfautherror %1").arg(description));
        sharedProfile()->clearHttpCache();
        // The instance address must be read before the loop below deletes it, or there would be no
        // host to clear cookies for.
        QString host = popUpStoredText(ZLCredentialHelper::kSFInstanceUrlKey);
        if (!host.isEmpty()) {
            host.remove(QStringLiteral("https://"));
            host.remove(QStringLiteral("http://"));
            cookieLedger()->deleteCookiesOfDomain(host);
        }
        for (const QString &key : {ZLCredentialHelper::kSFTokenKey, ZLCredentialHelper::kSFRefreshTokenKey,
                                   ZLCredentialHelper::kSFInstanceUrlKey})
            (void)Coffer::removeValueForKey(key);
        // The stored tokens are gone before the completion hears of the refusal. Closing comes
        // last, since it sets m_closing and report would then stay silent.
        report(2);
        cancelButtonAction(nullptr);
        return true;
    }
    if (parameters.contains(QStringLiteral("access_token"))) {
        // Values the answer does not bring are removed, so Coffer never mixes this access token
        // with a refresh token or instance address of an earlier sign-in.
        if (parameters.contains(QStringLiteral("refresh_token")))
            (void)Coffer::setString(parameters.value(QStringLiteral("refresh_token")), ZLCredentialHelper::kSFRefreshTokenKey);
        else
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kSFRefreshTokenKey);
        (void)Coffer::setString(parameters.value(QStringLiteral("access_token")), ZLCredentialHelper::kSFTokenKey);
        if (parameters.contains(QStringLiteral("instance_url")))
            (void)Coffer::setString(parameters.value(QStringLiteral("instance_url")), ZLCredentialHelper::kSFInstanceUrlKey);
        else
            (void)Coffer::removeValueForKey(ZLCredentialHelper::kSFInstanceUrlKey);
        report(1);
        cancelButtonAction(nullptr);
    }
    return true;
}

void SalesForcePopUp::report(int status)
{
    if (m_closing)
        return;
    if (m_sendStatusBlock)
        m_sendStatusBlock(status);
}

// A non-null sender means the user pressed Cancel, and 3 is reported; takeRedirect passes null
// because it has reported its own status. The report must come before m_closing is set.
void SalesForcePopUp::cancelButtonAction(QObject *sender)
{
    if (m_closing)
        return;
    if (sender)
        report(3);
    m_closing = true;
    // Both callbacks run later, when the pop-up may already have been destroyed along with its
    // parent, so they test this pointer first.
    QPointer<SalesForcePopUp> self(this);
    kit::animate(0.3, [self] {
        if (self)
            kit::view::setAlpha(self, 0.0);
    }, [self](bool) {
        if (!self)
            return;
        // The pop-up leaves its parent before closed() is emitted, so receivers find it detached
        // but still alive; deleteLater frees it afterwards.
        kit::view::removeFromSuperview(self);
        emit self->closed();
        self->deleteLater();
    });
}

QMap<QString, QString> SalesForcePopUp::queryDivtionaryFromQueryString(const QString &text)
{
    QString source = text.isNull() ? QStringLiteral("status=QueryIsNil") : text;
    source.remove(QLatin1Char(' '));
    const QStringList parts = source.split(QLatin1Char('&'));
    QMap<QString, QString> dictionary;
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        // A part such as "flag" or "a=b=c" gives one or three pieces and is skipped; an equals
        // sign belonging to a value must arrive escaped.
        if (pieces.size() != 2)
            continue;
        QString key = decodedComponent(pieces.at(0));
        // The number is the position of the first part with the same text: in "a=1&=5" the
        // nameless value gets generatedKey1.
        if (key.isEmpty())
            key = QStringLiteral("generatedKey%1").arg(parts.indexOf(part));
        QString value = decodedComponent(pieces.at(1));
        if (value.isEmpty())
            value = QStringLiteral("nilValue");
        dictionary.insert(key, value);
    }
    return dictionary;
}
