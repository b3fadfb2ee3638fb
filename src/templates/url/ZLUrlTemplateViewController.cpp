/*
 * Runs one web page inside a report tab, from the scene that builds its widgets to the callbacks
 * of its web view. The first load, each refresh and the retry after a refusal go through
 * withCredentials, which has the token renewed where needed and only then starts the load. The web
 * view's callbacks switch the buttons, the progress bar and the "unavailable" state, and a few
 * flags carry a refusal from one navigation to the next. Two counters, one for renewals and one
 * for the fading bar, let late answers recognise that they are out of date.
 */
#include "templates/url/ZLUrlTemplateViewController.h"

#include "templates/url/ZLUrlTemplateAddress.h"

#include "templates/base/ZLTemplateDispatch.h"

#include "browser/ZLUrlActivity.h"
#include "browser/ZLWebBrowserViewController.h"
#include "config/ZLCredentialHelper.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/Layout.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

kit::Ref<ZLUrlTemplateViewController> ZLUrlTemplateViewController::initWithModelObject(const platform::store::Ref<ZLUrlTemplate> &modelObject)
{
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLUrlTemplateViewController> screen = board ? board->instantiate<ZLUrlTemplateViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    // The model has to be in place before the view loads: urlLink() keeps its first answer, and a
    // read without a model would leave the link empty for good.
    screen->m_urlModelObject = modelObject;
    return screen;
}

ZLUrlTemplateViewController::~ZLUrlTemplateViewController()
{
    // m_webView is a member and is destroyed only after this body, so the delegate is cleared
    // first; otherwise a callback during its teardown could reach a screen that is already partly
    // gone.
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

QString ZLUrlTemplateViewController::urlLink()
{
    // The optional tells "not worked out yet" from "worked out and empty", so a template without
    // an address is searched once and not at every call. A later change of the template's rows is
    // not picked up.
    if (!m_urlLink)
        m_urlLink = ZLUrlTemplateAddress::linkForTemplate(m_urlModelObject.get());
    return *m_urlLink;
}

void ZLUrlTemplateViewController::setShareButton(QPushButton *button)
{
    m_share = button;
    // The button is also the connection's context, so the connection ends with the button. Set
    // each button once: every call adds a connection, and a second one for the same button would
    // make a click act twice. The other button setters work the same way.
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [this] { share(); });
}

void ZLUrlTemplateViewController::share()
{
    if (!m_webView)
        return;
    const QUrl address = m_webView->url();
    if (address.isEmpty() || !address.isValid())
        return;
    auto sheet = std::make_shared<kit::ActivityViewController>(
        QVariantList{QVariant(address)}, std::vector<std::shared_ptr<kit::Activity>>{std::make_shared<ZLUrlActivity>()});
    // A popover from the share button on a tablet; on a phone the sheet has none.
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController(); popover && m_share)
        popover->setSourceView(m_share);
    present(sheet, true);
}

void ZLUrlTemplateViewController::setGoBackButton(QPushButton *button)
{
    m_back = button;
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [this] { goBack(); });
}

void ZLUrlTemplateViewController::setGoForwardButton(QPushButton *button)
{
    m_forward = button;
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [this] { goForward(); });
}

void ZLUrlTemplateViewController::setRefreshButton(QPushButton *button)
{
    m_refresh = button;
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [this] { refreshPage(); });
}

void ZLUrlTemplateViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, SkinManager::defaultManager().colors().containerBackgroundColor());

    platform::Error error;
    // A profile of the page's own, in memory only; every navigation of the page to the
    // publisher's origin carries the token in its header, each time the one stored then, and its
    // pictures, style sheets and scripts from there are fetched with it; no other address ever
    // sees it, also after a redirect. No cookie of another view or tab reaches the page.
    const platform::web::WebViewOptions options = ZLWebBrowserViewController::publisherPageOptions();
    m_webView = platform::web::makeWebView(root, options, &error);
    if (m_webView) {
        m_webView->setDelegate(this);
        m_webView->setSelfSignedExceptionDomains(SkinManager::defaultManager().urls().selfSignedExceptionDomains().value_or(QStringList()));
        // The web view is created after the toolbar and the progress bar and would be stacked
        // above them; the bar overlaps the top of the page and would be covered.
        m_webView->widget()->lower();
    }
    // The whole report refreshes, as a pull does on the other pages.
    kit::RefreshControl *control = reportRefreshControl();
    control->setParent(root);
    control->hide();
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), root);
    // F5 works while the focus is on root or on a widget inside it, the web page included, and not
    // from elsewhere in the window.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut can outlive the control; the QPointer then yields null where a plain pointer
    // would dangle.
    QPointer<kit::RefreshControl> guarded(control);
    QObject::connect(refreshKey, &QShortcut::activated, root, [this, guarded] { refreshReport(guarded); });

    if (m_progress)
        m_progress->setValue(0);
    // Everything is off before the first answer. Without a link it stays so, as refresh would have
    // nothing to load.
    hideAllActions();

    const QString link = urlLink();
    if (link.isEmpty()) {
        showUnavailable();
        return;
    }
    // Checked after the link, so a template without an address shows the empty state alone; the
    // alert is kept for a web view that could not be made.
    if (!m_webView) {
        showUnavailable();
        alertUnavailableFacility(error);
        return;
    }
    // The token the first address names is one that has not expired.
    withCredentials(QUrl(link), false, [this] { loadFirstPage(); });
}

void ZLUrlTemplateViewController::loadFirstPage()
{
    if (!m_webView)
        return;
    // Reached through withCredentials, so the token read below is the one stored after any
    // renewal, not the one from when the tab opened.
    const QList<QUrl> trusted{QUrl(ServerManager::defaultManager().baseUrl()),
                              QUrl(SkinManager::defaultManager().urls().gatewaySelectedUrl())};
    const bool sendToken = m_urlModelObject && m_urlModelObject->sendAccessToken();
    const QUrl address = ZLUrlTemplateAddress::loadAddress(urlLink(), sendToken, sendToken ? ZLCredentialHelper::tagAccessToken() : QString(), trusted);
    // The token stays in the address the page loads, never in the log.
    ZLOG(QStringLiteral("The web page loads %1").arg(ZLUrlTemplateAddress::loggedAddress(address)));
    m_webView->load(address);
}

void ZLUrlTemplateViewController::withCredentials(const QUrl &url, bool refused, std::function<void()> go)
{
    // Each call makes the earlier ones out of date. If the first load is waiting as renewal 1 and
    // refresh is pressed, the count becomes 2; the answer to 1 then finds 1 != 2 and does nothing,
    // so the page is not loaded twice.
    const int renewal = ++m_renewals;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ServerManager::defaultManager().renewPageCredentials(url, refused, [weak, renewal, go = std::move(go)](const platform::Error &error) {
        // The lock keeps the screen alive until this callback returns, which is why `go` may
        // capture a plain `this`. It needs a screen owned by a shared pointer, as the registered
        // scene creates it.
        auto page = std::static_pointer_cast<ZLUrlTemplateViewController>(weak.lock());
        if (!page || renewal != page->m_renewals || !page->m_webView)
            return;
        if (!error) {
            go();
            return;
        }
        // The credential prompt has had its say: the page stays unavailable. A cancel says nothing.
        page->m_askedAgainAfterRefusal = false;
        // No navigation follows a failed renewal, so no callback of the web view would enable
        // refresh again; it has to happen here.
        page->showAvailableActions();
        if (!ServerManager::isCancelled(error)) {
            page->showPage(false);
            page->showUnavailable();
        }
    });
}

void ZLUrlTemplateViewController::showPage(bool shown)
{
    // The flag is kept apart from the widget's own visibility because webViewDidFailNavigation
    // uses it to tell whether a refusal had hidden the page.
    m_pageShown = shown;
    if (m_webView && m_webView->widget())
        m_webView->widget()->setVisible(shown);
}

void ZLUrlTemplateViewController::webViewDidReceiveHttpError(const QUrl &url, int httpStatus)
{
    // Other error statuses, such as 404 or 500, leave the page visible with whatever the server
    // sent.
    if (httpStatus != 401 && httpStatus != 403)
        return;
    // The server's refusal is not the page: it goes out of sight at once.
    m_refusedNow = true;
    showPage(false);
    // A 403 ends here at once, and so does a 401 from an address that gets no credentials, since a
    // new token would change nothing for it. On a second 401 in a row the flag is cleared as well,
    // so a later refresh by the user has its one retry again.
    if (httpStatus != 401 || m_askedAgainAfterRefusal || !ServerManager::defaultManager().carriesCredentials(url)) {
        m_askedAgainAfterRefusal = false;
        showUnavailable();
        return;
    }
    // Once per page: renewed, then asked for again; a second refusal stays.
    m_askedAgainAfterRefusal = true;
    withCredentials(url, true, [this] {
        if (m_webView)
            m_webView->reload();
    });
}

void ZLUrlTemplateViewController::viewDidLayoutSubviews()
{
    QWidget *root = isViewLoaded() ? view() : nullptr;
    if (!root)
        return;
    // With 768 x 1024 the page gets 768 x 979 and the toolbar starts at y = 979: back at x = 8,
    // forward at 64, share at 356 and refresh at 704. In a view lower than the toolbar the page's
    // height is held at 0 and does not turn negative.
    const QRect bounds = root->rect();
    // The page ends above the toolbar, as the content inset of 45 at its foot does.
    if (m_webView)
        m_webView->widget()->setGeometry(0, 0, bounds.width(), std::max(0, bounds.height() - ToolbarHeight));
    if (m_progress)
        m_progress->setGeometry(0, 0, bounds.width(), 2);
    const int y = bounds.height() - ToolbarHeight;
    const int buttonWidth = 56;
    if (m_back)
        m_back->setGeometry(8, y, buttonWidth, ToolbarHeight);
    if (m_forward)
        m_forward->setGeometry(8 + buttonWidth, y, buttonWidth, ToolbarHeight);
    if (m_share)
        m_share->setGeometry(bounds.width() / 2 - buttonWidth / 2, y, buttonWidth, ToolbarHeight);
    if (m_refresh)
        m_refresh->setGeometry(bounds.width() - 8 - buttonWidth, y, buttonWidth, ToolbarHeight);
    if (QWidget *empty = emptyStateView())
        empty->setGeometry(0, 0, bounds.width(), std::max(0, bounds.height() - ToolbarHeight));
}

void ZLUrlTemplateViewController::showUnavailable()
{
    showEmptyStateView(kUnavailable, QImage(), QMargins(0, 0, 0, ToolbarHeight));
}

void ZLUrlTemplateViewController::setProgressShown(bool shown)
{
    m_progressShown = shown;
    if (m_progress)
        m_progress->setVisible(shown);
}

void ZLUrlTemplateViewController::hideAllActions()
{
    for (QPushButton *button : {m_share.data(), m_back.data(), m_forward.data(), m_refresh.data()})
        if (button)
            button->setEnabled(false);
    // Makes a pending fade from the previous page out of date; its timer would otherwise hide the
    // bar of the navigation that starts now.
    ++m_fade;
    if (m_progress)
        m_progress->setValue(0);
    setProgressShown(true);
}

void ZLUrlTemplateViewController::showAvailableActions()
{
    if (m_share) {
        m_share->setEnabled(false);
        m_share->setVisible(false);
    }
    if (m_refresh)
        m_refresh->setEnabled(true);
    // Back and forward are only switched on here. They rely on hideAllActions having switched them
    // off when the navigation began, so a direction without history stays disabled.
    if (m_back && m_webView && m_webView->canGoBack())
        m_back->setEnabled(true);
    if (m_forward && m_webView && m_webView->canGoForward())
        m_forward->setEnabled(true);
    setProgressShown(false);
}

void ZLUrlTemplateViewController::goBack()
{
    if (m_webView && m_webView->canGoBack())
        m_webView->goBack();
}

void ZLUrlTemplateViewController::goForward()
{
    if (m_webView && m_webView->canGoForward())
        m_webView->goForward();
}

void ZLUrlTemplateViewController::refreshPage()
{
    if (!m_webView)
        return;
    // The renewal below answers later; the load under way is ended first so that it does not go on
    // beside the reload.
    m_webView->stopLoading();
    // Nothing loaded yet (the token could not be renewed for the first address): that one.
    if (m_webView->url().isEmpty()) {
        // reload() has no address to repeat at this point, so the whole first load is run again,
        // token included. Without a link there is nothing to do.
        if (!urlLink().isEmpty())
            withCredentials(QUrl(urlLink()), false, [this] { loadFirstPage(); });
        return;
    }
    // A page of the publisher's asks again with a token that has not expired.
    withCredentials(m_webView->url(), false, [this] {
        if (m_webView)
            m_webView->reload();
    });
}

void ZLUrlTemplateViewController::webViewDidStartProvisionalNavigation()
{
    // Only the mark for the current navigation is cleared. m_askedAgainAfterRefusal has to survive
    // this call, because the retry is itself a new navigation; cleared here, a server that keeps
    // answering 401 would be asked without end.
    m_refusedNow = false;
    hideAllActions();
}

void ZLUrlTemplateViewController::webViewDidFinishNavigation()
{
    // A page that has loaded closes the matter of an earlier refusal, so the next 401, perhaps
    // hours later when the token has expired, may be retried once more.
    m_askedAgainAfterRefusal = false;
    showPage(true);
    showAvailableActions();
    hideEmptyStateView();
}

void ZLUrlTemplateViewController::webViewDidFailNavigation(const QString &, bool committed)
{
    showAvailableActions();
    // Nothing of the page arrived: say so, and leave refresh to try again.
    if (!committed)
        showUnavailable();
    // A page of the server's own that is no refusal takes a refusal's place.
    if (committed && !m_refusedNow && !m_pageShown) {
        // Reached only when an earlier navigation was refused and this one was not. Without the
        // m_refusedNow test, the refusal's own page would come back into view as soon as its
        // navigation ended.
        showPage(true);
        hideEmptyStateView();
    }
}

void ZLUrlTemplateViewController::webViewEstimatedProgressChanged(double progress)
{
    setProgressShown(true);
    // The value is cut to whole percent: 0.427 gives 42, and anything above 1 gives 100.
    if (m_progress)
        m_progress->setValue(int(std::clamp(progress, 0.0, 1.0) * 100));
    if (progress >= 1.0) {
        // Fades out after 0.3 s, over 0.3 s, then starts again from nothing.
        const int fade = ++m_fade;
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        // Both spans are one wait of 600 ms, after which the bar goes in a single step. The weak
        // pointer covers a tab closed meanwhile, and the number a newer load: scheduled as fade 3,
        // the timer finds 4 and leaves the bar alone.
        platform::dispatch::Queue::main()->after(600, [weak, fade] {
            auto page = std::static_pointer_cast<ZLUrlTemplateViewController>(weak.lock());
            if (!page || page->m_fade != fade)
                return;
            page->setProgressShown(false);
            if (page->m_progress)
                page->m_progress->setValue(0);
        });
    } else if (progress == 0) {
        // Exactly 0 undoes the showing at the top of this method, so an idle report does not leave
        // an empty bar on screen.
        setProgressShown(false);
    }
}

// --- Registration ---

namespace {

QPushButton *toolbarButton(QWidget *parent, const QString &text, const QString &identifier)
{
    auto *button = new QPushButton(text, parent);
    kit::view::setAccessibilityIdentifier(button, identifier);
    button->setFlat(true);
    // A click on the toolbar leaves the keyboard focus where it was, so typing and scrolling in
    // the page go on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; font-size: 24px; color: #0e7bbc; }"
                                         "QPushButton:disabled { color: #b0bec5; }"));
    return button;
}

void buildUrlScreen(kit::ViewController &controller)
{
    // The cast is unchecked. It holds because this builder is registered in the same scene whose
    // create function makes a ZLUrlTemplateViewController.
    auto &screen = static_cast<ZLUrlTemplateViewController &>(controller);
    // A LayoutView, so the screen's pass also follows a pass asked for with setNeedsLayout().
    auto *root = new kit::LayoutView;
    // A starting size only; viewDidLayoutSubviews places the children anew from the bounds root
    // has at that time.
    root->resize(768, 1024);
    auto *progress = new QProgressBar(root);
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                           "QProgressBar::chunk { background: #0e7bbc; }"));
    kit::view::setAccessibilityIdentifier(progress, QStringLiteral("url.progress"));
    screen.setProgreesLoader(progress);
    screen.setGoBackButton(toolbarButton(root, QStringLiteral("\u2039"), QStringLiteral("url.back")));
    screen.setGoForwardButton(toolbarButton(root, QStringLiteral("\u203A"), QStringLiteral("url.forward")));
    screen.setShareButton(toolbarButton(root, QStringLiteral("\u2191"), QStringLiteral("url.share")));
    screen.setRefreshButton(toolbarButton(root, QStringLiteral("\u21BB"), QStringLiteral("url.refresh")));
    // The outlets are handed over before the view, so they are there when viewDidLoad resets the
    // bar and disables the buttons; it skips an outlet that is null, and that one would miss its
    // starting state.
    controller.setView(root);
    root->setNeedsLayout();
}

} // namespace

void registerUrlInterfaceFiles()
{
    // This function is public and is also called by registerUrlPages; the flag lets both be
    // called, in any order, with the scene registered once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    kit::SceneSpec scene;
    scene.identifier = ZLUrlTemplateViewController::Identifier;
    scene.create = [] { return std::make_shared<ZLUrlTemplateViewController>(); };
    scene.buildView = buildUrlScreen;
    kit::Storyboard::registerScene(ZLUrlTemplateViewController::StoryboardName, std::move(scene));
}

void registerUrlPages()
{
    // The page factory creates its screen from this scene, so the scene has to be known before the
    // first "URL" template is opened.
    registerUrlInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("URL"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(
            ZLUrlTemplateViewController::initWithModelObject(platform::store::ref_cast<ZLUrlTemplate>(model)));
    });
}
