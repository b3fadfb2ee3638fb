/*
 * Shows one web address in a screen with a title, a Done button and a progress bar, and puts a
 * message in the page's place when the server refuses access. loadView builds the widgets and
 * becomes the web view's delegate, then viewDidLoad starts the load. From there the delegate
 * callbacks drive the progress bar, the title and the choice between page and message. The web
 * view may be absent, so the methods test for it and for the widgets before using them.
 */
#include "platform/web/SafariViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"
#include "platform/web/WebPageScene.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

namespace platform::web {

SafariViewController::SafariViewController(const QUrl &url, bool entersReaderIfAvailable)
    : m_url(url)
    , m_entersReaderIfAvailable(entersReaderIfAvailable)
{
}

SafariViewController::~SafariViewController()
{
    // The delegate is removed before the load is stopped, so a callback caused by the stop can't
    // reach an object that is being destroyed.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

bool SafariViewController::isWebAddress(const QUrl &url)
{
    // A host is required as well as the scheme, so "https:" alone is refused, as are "file:" and
    // "mailto:" addresses.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void SafariViewController::loadView()
{
    WebPageScene scene = makeWebPageScene(QStringLiteral("Done"), QStringLiteral("safari"), QStringLiteral("done"));
    m_titleLabel = scene.titleLabel;
    m_doneButton = scene.button;
    QObject::connect(m_doneButton, &QPushButton::clicked, m_doneButton, [this] { done(); });
    m_progressView = scene.progressView;
    m_problemLabel = scene.problemLabel;
    m_webView = std::move(scene.webView);
    if (m_webView) {
        m_webView->setDelegate(this);
        m_refusedLabel = new QLabel(RefusedText, scene.root);
        m_refusedLabel->setTextFormat(Qt::PlainText);
        m_refusedLabel->setAlignment(Qt::AlignCenter);
        m_refusedLabel->setWordWrap(true);
        kit::view::setAccessibilityIdentifier(m_refusedLabel, QStringLiteral("safari.refused"));
        m_refusedLabel->hide();
        if (QLayout *column = scene.root->layout())
            column->addWidget(m_refusedLabel);
    }
    setView(scene.root);
    // A tint set before the view existed was only remembered, as applyTint does nothing without
    // the button; it takes effect here.
    applyTint();
}

void SafariViewController::viewDidLoad()
{
    showTitle();
    if (!m_webView)
        return;
    if (!isWebAddress(m_url)) {
        ZLOG_WARNING(QStringLiteral("Only web addresses open in the browser screen"));
        return;
    }
    m_webView->load(m_url);
}

void SafariViewController::setTintColor(const QColor &color)
{
    m_tintColor = color;
    applyTint();
}

void SafariViewController::applyTint()
{
    if (!m_doneButton || !m_tintColor.isValid())
        return;
    QPalette palette = m_doneButton->palette();
    palette.setColor(QPalette::ButtonText, m_tintColor);
    m_doneButton->setPalette(palette);
    if (m_progressView) {
        QPalette bar = m_progressView->palette();
        bar.setColor(QPalette::Highlight, m_tintColor);
        m_progressView->setPalette(bar);
    }
}

void SafariViewController::showTitle()
{
    if (!m_titleLabel)
        return;
    // Prefers the address the web view is at, so after a redirect the title names the host
    // reached; until there is one it names the host asked for.
    const QUrl shown = m_webView && m_webView->url().isValid() && !m_webView->url().isEmpty() ? m_webView->url() : m_url;
    m_titleLabel->setText(shown.host());
}

void SafariViewController::done()
{
    if (m_webView)
        m_webView->stopLoading();
    dismiss(true);
}

void SafariViewController::webViewDidStartProvisionalNavigation()
{
    // Only the note about the current navigation is cleared. A refusal already on screen stays
    // until this navigation shows how it ends, so the old page doesn't flash up in between.
    m_refusedNow = false;
    m_loading = true;
    if (m_progressView) {
        m_progressView->setValue(0);
        m_progressView->show();
    }
}

// The message and the page widget are shown in turn, never both; hiding the widget doesn't unload
// its page.
void SafariViewController::showRefusal(bool refused)
{
    m_refused = refused;
    if (m_refusedLabel)
        m_refusedLabel->setVisible(refused);
    if (m_webView && m_webView->widget())
        m_webView->widget()->setVisible(!refused);
}

void SafariViewController::webViewDidReceiveHttpError(const QUrl &, int httpStatus)
{
    // Another error status, such as 404, clears the note but leaves the screen alone; the finish
    // or failure callback then decides what shows.
    m_refusedNow = httpStatus == 401 || httpStatus == 403;
    if (m_refusedNow)
        showRefusal(true);
}

void SafariViewController::webViewDidFinishNavigation()
{
    showRefusal(false);
    m_loading = false;
    if (m_progressView)
        m_progressView->hide();
    showTitle();
}

void SafariViewController::webViewDidFailNavigation(const QString &, bool committed)
{
    // A page of the server's own that is no refusal takes the refusal's place; a navigation
    // that brought nothing leaves what showed before.
    if (committed && !m_refusedNow)
        showRefusal(false);
    m_loading = false;
    if (m_progressView)
        m_progressView->hide();
    showTitle();
}

void SafariViewController::webViewEstimatedProgressChanged(double progress)
{
    // The progress is a fraction and the bar is given a percentage: 0.5 becomes 50.
    if (m_progressView)
        m_progressView->setValue(int(progress * 100));
}

bool SafariViewController::webViewShouldStartLoad(const QUrl &url, bool isMainFrame)
{
    // The page's own links, redirects and scripts go only where the screen itself would go; an
    // empty frame ("about:blank") holds nothing.
    return isWebAddress(url) || (!isMainFrame && url == QUrl(QStringLiteral("about:blank")));
}

} // namespace platform::web
