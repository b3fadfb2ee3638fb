/*
 * Shows a sign-in page in a modal sheet and turns whatever ends it into one call of the caller's
 * callback. The web view's callbacks and the Cancel button lead to finish(), which records the
 * first outcome and starts the dismissal. The outcome lives in a shared Answer, so it can outlast
 * the controller. Both the dismissal's completion and the destructor call give(), and whichever
 * comes first delivers the result.
 */
#include "browser/BoxSignInViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Application.h"
#include "platform/web/SafariViewController.h"
#include "platform/web/WebPageScene.h"

#include <QProgressBar>
#include <QPushButton>

using platform::box::BoxClient;

// The client's answer, given once: when the sheet has gone, or when the sheet goes without
// having been dismissed (a presentation that was refused, a window that closed).
struct BoxSignInViewController::Answer
{
    Done done;
    QUrl redirected;
    platform::Error error;
    // Set by finish() before it delivers; while it is false, give() reports a cancel in place of
    // the empty fields.
    bool decided = false;

    void give()
    {
        // Emptying the stored callback first makes a second give() return early, as when the
        // destructor runs after the dismissal's completion.
        Done once = std::exchange(done, nullptr);
        if (!once)
            return;
        if (!decided)
            error = BoxClient::error(BoxClient::Cancelled, QStringLiteral("The Box sign-in was cancelled."));
        // The block captures copies, not this, so the Answer may be destroyed before the main
        // queue runs it.
        platform::dispatch::Queue::main()->async([once, redirected = redirected, error = error] { once(redirected, error); });
    }
};

BoxSignInViewController::BoxSignInViewController(const QUrl &page, const QUrl &redirectUri, Done done)
    : m_page(page)
    , m_redirectUri(redirectUri)
    , m_answer(std::make_shared<Answer>())
{
    m_answer->done = std::move(done);
    setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
}

BoxSignInViewController::~BoxSignInViewController()
{
    // The delegate is cleared before loading stops, so that stopping cannot call back into a
    // controller being destroyed.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
    m_answer->give();
}

BoxClient::SignInPrompt BoxSignInViewController::signInPrompt()
{
    return [](const BoxClient::AuthorizeUrlFor &pageFor, std::function<void(const QUrl &, const platform::Error &)> done) {
        kit::ViewController *top = kit::Application::shared().topViewController();
        if (!top) {
            // This refusal calls done directly, before the prompt returns, whereas a presented
            // sheet answers through the main queue.
            done({}, BoxClient::error(BoxClient::SignInRefused, QStringLiteral("Box sign-in has no screen to show on.")));
            return;
        }
        // The same address goes into the page request and the sheet, so the redirect asked for is
        // the one isRedirect() looks for.
        top->present(std::make_shared<BoxSignInViewController>(pageFor(RedirectUri), RedirectUri, std::move(done)), true);
    };
}

bool BoxSignInViewController::isRedirect(const QUrl &url, const QUrl &redirectUri)
{
    return url.isValid() && url.scheme().compare(redirectUri.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(redirectUri.host(), Qt::CaseInsensitive) == 0 && url.port(-1) == redirectUri.port(-1)
        && url.path() == redirectUri.path();
}

void BoxSignInViewController::loadView()
{
    platform::web::WebPageScene scene =
        platform::web::makeWebPageScene(CancelTitle, QStringLiteral("box.signin"), QStringLiteral("cancel"));
    m_titleLabel = scene.titleLabel;
    m_cancelButton = scene.button;
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_cancelButton, [this] { cancel(); });
    m_progressView = scene.progressView;
    m_problemLabel = scene.problemLabel;
    m_webView = std::move(scene.webView);
    if (m_webView)
        m_webView->setDelegate(this);
    setView(scene.root);
}

void BoxSignInViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    showTitle();
    if (!m_webView)
        return;
    // Nothing is loaded and no answer is given here; the sheet stays up until it is cancelled or
    // goes away.
    if (!platform::web::SafariViewController::isWebAddress(m_page)) {
        ZLOG_WARNING(QStringLiteral("The Box sign-in page is not a web address"));
        return;
    }
    m_webView->load(m_page);
}

void BoxSignInViewController::cancel()
{
    if (m_webView)
        m_webView->stopLoading();
    finish({}, BoxClient::error(BoxClient::Cancelled, QStringLiteral("The Box sign-in was cancelled.")));
}

void BoxSignInViewController::finish(const QUrl &redirected, const platform::Error &error)
{
    // The first outcome stands: a load failure reported after a caught redirect or a cancel
    // changes nothing.
    if (m_answer->decided)
        return;
    m_answer->decided = true;
    m_answer->redirected = redirected;
    m_answer->error = error;
    // Without a presenter there is no dismissal to wait for, so the answer is given now.
    if (!presentingViewController()) {
        m_answer->give();
        return;
    }
    // The completion holds the Answer itself, so it stays valid if the controller is destroyed
    // during the dismissal.
    std::shared_ptr<Answer> answer = m_answer;
    dismiss(true, [answer] { answer->give(); });
}

void BoxSignInViewController::showTitle()
{
    if (!m_titleLabel)
        return;
    // Until the web view has an address of its own, the host comes from the page asked for.
    const QUrl shown = m_webView && m_webView->url().isValid() && !m_webView->url().isEmpty() ? m_webView->url() : m_page;
    m_titleLabel->setText(shown.host());
}

void BoxSignInViewController::webViewDidStartProvisionalNavigation()
{
    if (m_progressView) {
        m_progressView->setValue(0);
        m_progressView->show();
    }
}

void BoxSignInViewController::webViewDidFinishNavigation()
{
    if (m_progressView)
        m_progressView->hide();
    showTitle();
}

void BoxSignInViewController::webViewDidFailNavigation(const QString &, bool)
{
    if (m_progressView)
        m_progressView->hide();
    // A redirect the engine did not put to the page first still ends at the sign-in's address.
    if (m_webView && isRedirect(m_webView->url(), m_redirectUri)) {
        finish(m_webView->url(), {});
        return;
    }
    showTitle();
}

void BoxSignInViewController::webViewEstimatedProgressChanged(double progress)
{
    // The bar counts in whole percent: 0.426 becomes 42.
    if (m_progressView)
        m_progressView->setValue(int(progress * 100));
}

bool BoxSignInViewController::webViewShouldStartLoad(const QUrl &url, bool isMainFrame)
{
    // Only a main-frame load can end the sign-in; returning false keeps the redirect address from
    // being requested.
    if (isMainFrame && isRedirect(url, m_redirectUri)) {
        finish(url, {});
        return false;
    }
    // The sign-in's pages go to the web only; an empty frame ("about:blank") holds nothing.
    return platform::web::SafariViewController::isWebAddress(url) || (!isMainFrame && url == QUrl(QStringLiteral("about:blank")));
}
