/*
 * Shows Salesforce's OAuth authorization page in an embedded browser and turns the redirect that
 * ends it into stored tokens and a status for the caller. initPopUpWithCompletionBlock builds the
 * widget, requests the page and keeps the completion. Main-frame navigations and loads that did
 * not succeed go to takeRedirect, which checks address and state, updates Coffer, reports and
 * closes. Once m_closing is set, report stays silent, so a status must be reported before
 * cancelButtonAction gets that far. The pop-ups share one browser profile and one cookie ledger.
 */
#include "server/salesforce/SalesForcePopUp.h"

#include "Model/Guid.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/View.h"
#include "server/ServerManager.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkCookie>
#include <QPushButton>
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
    // The store is also the parent, so the ledger is destroyed with it and m_store never dangles.
    explicit CookieLedger(QWebEngineCookieStore *store) : QObject(store), m_store(store)
    {
        // Dropping a known entry with the same name, domain and path first keeps one entry per
        // cookie, holding the latest value.
        connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &cookie) {
            m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
            m_cookies.append(cookie);
        });
        connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &cookie) {
            m_cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
        });
        // Has to follow the connections above: the cookies the store already holds are announced
        // through cookieAdded.
        store->loadAllCookies();
    }

    void deleteCookiesOfDomain(const QString &domain)
    {
        // Walks a copy, because a removal announced by the store edits m_cookies and would disturb
        // a loop over the list itself.
        for (const QNetworkCookie &cookie : QList<QNetworkCookie>(m_cookies)) {
            if (cookie.domain() == domain)
                m_store->deleteCookie(cookie);
        }
    }

private:
    QWebEngineCookieStore *m_store;
    QList<QNetworkCookie> m_cookies;
};

CookieLedger *cookieLedger()
{
    // The ledger belongs to the cookie store, so the pointer clears itself when the store goes and
    // the next call makes a new ledger.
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
        // Only the main frame can end the sign-in; a frame inside the page that goes to the
        // redirect address is left alone. Returning false stops the navigation, even when
        // takeRedirect ignored the redirect for a wrong state.
        if (isMainFrame && m_popUp && m_popUp->takeRedirect(url))
            return false;
        return true;
    }

private:
    QPointer<SalesForcePopUp> m_popUp;
};

// A missing value comes back as an empty, non-null string, so callers need only test isEmpty() and
// can join the result into a URL.
QString popUpStoredText(const QString &key)
{
    const QString text = Coffer::loadStringForKey(key);
    return text.isNull() ? QStringLiteral("") : text;
}

// Decodes percent escapes as UTF-8 and leaves a plus sign as it is, which is why the error
// description has its pluses replaced separately.
QString decodedComponent(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

// The profile belongs to the application object and outlives each pop-up, so cookies from one
// sign-in are still there for the next within the same run. It must also outlive the pages made on
// it.
QWebEngineProfile *SalesForcePopUp::sharedProfile()
{
    // Off the record: the session's cookies and cache live in memory only, never on disk.
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

SalesForcePopUp::SalesForcePopUp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SalesForcePopUp"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_containerView = new QWidget(this);
    auto *bar = new QHBoxLayout(m_containerView);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_containerView);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    SkinColors &colors = SkinManager::defaultManager().colors();
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; padding: 8px 16px; }")
                                      .arg(colors.containerBackgroundColor().name(QColor::HexArgb),
                                           colors.cellGeneralTextColor().name(QColor::HexArgb)));
    bar->addWidget(m_cancelButton);
    bar->addStretch();
    m_activityIndicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, m_containerView);
    bar->addWidget(m_activityIndicator);
    layout->addWidget(m_containerView);

    m_webView = new QWebEngineView(this);
    // The page has to be in place before the connections below, since they attach to whatever
    // page() returns at that moment.
    m_webView->setPage(new SalesforcePage(sharedProfile(), this));
    layout->addWidget(m_webView, 1);

    // Creates the ledger before the first load, so that cookies set during the sign-in are
    // recorded and can be deleted later.
    cookieLedger();
    // Passing the button as sender marks this as the user's own cancel, which reports 3; closing
    // after a redirect passes null.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelButtonAction(m_cancelButton); });
    // A server's redirect to an address of the app's own scheme is not offered to the page's
    // navigation check; the engine stops at it, and says where.
    connect(m_webView->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
            takeRedirect(info.url());
    });
    connect(m_webView, &QWebEngineView::loadStarted, this, &SalesForcePopUp::webViewDidStartLoad);
    connect(m_webView, &QWebEngineView::loadFinished, this, &SalesForcePopUp::webViewDidFinishLoad);
}

SalesForcePopUp::~SalesForcePopUp() = default;

SalesForcePopUp *SalesForcePopUp::initPopUpWithCompletionBlock(StatusBlock completion)
{
    // Made without a parent: the caller has to place it, and it deletes itself after closing.
    auto *popUp = new SalesForcePopUp;
    popUp->loadAuthScreen();
    popUp->m_activityIndicator->hide();
    popUp->m_sendStatusBlock = std::move(completion);
    return popUp;
}

void SalesForcePopUp::loadAuthScreen()
{
    const QString clientID = popUpStoredText(ZLCredentialHelper::kSFClientIDKey);
    m_redirectURL = popUpStoredText(ZLCredentialHelper::kSFRedirectUrlKey);
    const QString authorizationBase = popUpStoredText(ZLCredentialHelper::kSFAuthUrlKey);
    // The state ties the redirect to this request: a page cannot make one up.
    m_state = Guid::randomGuid().description();
    // Each value is encoded before joining, so an ampersand or equals sign inside it cannot split
    // the query. With response_type=token the answer comes back in the redirect's fragment, where
    // takeRedirect reads it.
    const QString query = QStringLiteral("response_type=token&client_id=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(clientID) + QStringLiteral("&redirect_uri=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(m_redirectURL) + QStringLiteral("&state=")
        + ServerManager::urlQueryParameterValueSpecialCharactersEncoded(m_state);
    // The stored base must not end in a slash, as the path added here begins with one. Strict
    // parsing leaves a malformed address invalid instead of repairing it.
    m_authorizationUrl = QUrl(authorizationBase + QStringLiteral("/services/oauth2/authorize?") + query, QUrl::StrictMode);
    m_webView->load(m_authorizationUrl);
}

// Reloads the page now shown, which may be a later step than the authorization address. The state
// stays the same, so a redirect that follows still matches.
void SalesForcePopUp::handleRefresh()
{
    m_webView->reload();
}

void SalesForcePopUp::webViewDidStartLoad()
{
    m_activityIndicator->show();
    m_activityIndicator->startAnimating();
}

void SalesForcePopUp::webViewDidFinishLoad(bool ok)
{
    m_activityIndicator->stopAnimating();
    m_activityIndicator->hide();
    // The redirect itself ends as a stopped load once it has been taken.
    if (!ok && !m_closing)
        ZLOG_ERROR(QStringLiteral("ERROR: %1").arg(QStringLiteral("the page could not be loaded")));
}

// Compares scheme, host, port and path but not query or fragment, as those carry the answer.
// Without a usable stored redirect address nothing matches. A port counts only as written: an
// address with :443 differs from one without a port.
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

// Returns true when the address is the redirect, whether or not it was acted on, so the caller
// stops the navigation. The same redirect can arrive twice, from the page's check and from
// loadingChanged; after the first has closed the pop-up, the second ends at m_closing.
bool SalesForcePopUp::takeRedirect(const QUrl &url)
{
    if (!isRedirectAddress(url))
        return false;
    if (m_closing)
        return true;
    // The fragment is taken fully encoded, so that an escaped ampersand or equals sign is decoded
    // only after the pairs have been split.
    const QMap<QString, QString> parameters = queryDivtionaryFromQueryString(url.fragment(QUrl::FullyEncoded));
    // Runs before anything is stored or removed. A redirect with no fragment has no state either,
    // so it is ignored here and the pop-up stays open.
    if (parameters.value(QStringLiteral("state")) != m_state) {
        ZLOG_WARNING(QStringLiteral("sign-in redirect without this request's state ignored"));
        return true;
    }
    if (parameters.contains(QStringLiteral("error"))) {
        QString description = parameters.value(QStringLiteral("error_description"));
        description.replace(QLatin1Char('+'), QLatin1Char(' '));
        ZLOG_ERROR(QStringLiteral("sfautherror %1").arg(description));
        sharedProfile()->clearHttpCache();
        QString host = popUpStoredText(ZLCredentialHelper::kSFInstanceUrlKey);
        if (!host.isEmpty()) {
            host.remove(QStringLiteral("https://"));
            host.remove(QStringLiteral("http://"));
            cookieLedger()->deleteCookiesOfDomain(host);
        }
        for (const QString &key : {ZLCredentialHelper::kSFTokenKey, ZLCredentialHelper::kSFRefreshTokenKey,
                                   ZLCredentialHelper::kSFInstanceUrlKey})
            (void)Coffer::removeValueForKey(key);
        // Comes after the removal, so the completion already finds the tokens gone, and before
        // closing, because report does nothing once m_closing is set.
        report(2);
        cancelButtonAction(nullptr);
        return true;
    }
    if (parameters.contains(QStringLiteral("access_token"))) {
        // A refresh token left from an earlier sign-in is removed when this answer brings none, so
        // it is never paired with the new access token. The instance address below follows the
        // same rule.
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

// Closes for both the button and a redirect. A further call during the fade returns at once, so a
// second click neither reports nor starts another fade.
void SalesForcePopUp::cancelButtonAction(QObject *sender)
{
    if (m_closing)
        return;
    if (sender)
        report(3);
    m_closing = true;
    // The widget may be destroyed by its parent during the fade, so both callbacks check a guarded
    // pointer instead of using this.
    QPointer<SalesForcePopUp> self(this);
    kit::animate(0.3, [self] {
        if (self)
            kit::view::setAlpha(self, 0.0);
    }, [self](bool) {
        if (!self)
            return;
        kit::view::removeFromSuperview(self);
        emit self->closed();
        self->deleteLater();
    });
}

// Splits first and decodes afterwards: "a=x%3Dy&=5" gives a = "x=y" and generatedKey1 = "5". A
// part without exactly one raw equals sign is skipped, an empty value becomes "nilValue", and a
// repeated key keeps its last value.
QMap<QString, QString> SalesForcePopUp::queryDivtionaryFromQueryString(const QString &text)
{
    QString source = text.isNull() ? QStringLiteral("status=QueryIsNil") : text;
    source.remove(QLatin1Char(' '));
    const QStringList parts = source.split(QLatin1Char('&'));
    QMap<QString, QString> dictionary;
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() != 2)
            continue;
        QString key = decodedComponent(pieces.at(0));
        if (key.isEmpty())
            key = QStringLiteral("generatedKey%1").arg(parts.indexOf(part));
        QString value = decodedComponent(pieces.at(1));
        if (value.isEmpty())
            value = QStringLiteral("nilValue");
        dictionary.insert(key, value);
    }
    return dictionary;
}
