#include "platform/web/SafariViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::web {

namespace {

constexpr int kBarHeight = 44;

} // namespace

SafariViewController::SafariViewController(const QUrl &url, bool entersReaderIfAvailable)
    : m_url(url)
    , m_entersReaderIfAvailable(entersReaderIfAvailable)
{
}

SafariViewController::~SafariViewController()
{
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->stopLoading();
    }
}

bool SafariViewController::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void SafariViewController::loadView()
{
    auto *root = new QWidget;
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::white);
    root->setPalette(palette);
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(root);
    bar->setFixedHeight(kBarHeight);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf7));
    bar->setPalette(barPalette);
    // The host stands in the middle of the whole bar, the Done button over its left end.
    auto *row = new QGridLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    m_titleLabel = new QLabel(bar);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(m_titleLabel, QStringLiteral("safari.title"));
    row->addWidget(m_titleLabel, 0, 0);
    m_doneButton = new QPushButton(QStringLiteral("Done"), bar);
    m_doneButton->setFlat(true);
    kit::view::setAccessibilityIdentifier(m_doneButton, QStringLiteral("safari.done"));
    QObject::connect(m_doneButton, &QPushButton::clicked, m_doneButton, [this] { done(); });
    row->addWidget(m_doneButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(bar);

    m_progressView = new QProgressBar(root);
    m_progressView->setFixedHeight(2);
    m_progressView->setTextVisible(false);
    m_progressView->setRange(0, 100);
    m_progressView->setValue(0);
    m_progressView->hide();
    column->addWidget(m_progressView);

    platform::Error error;
    WebViewOptions options;
    options.privateProfile = true;
    m_webView = makeWebView(root, options, &error);
    if (m_webView) {
        m_webView->setDelegate(this);
        column->addWidget(m_webView->widget(), 1);
    } else {
        m_problemLabel = new QLabel(error.localizedDescription(), root);
        m_problemLabel->setTextFormat(Qt::PlainText);
        m_problemLabel->setAlignment(Qt::AlignCenter);
        m_problemLabel->setWordWrap(true);
        column->addWidget(m_problemLabel, 1);
    }
    setView(root);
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
    m_loading = true;
    if (m_progressView) {
        m_progressView->setValue(0);
        m_progressView->show();
    }
}

void SafariViewController::webViewDidFinishNavigation()
{
    m_loading = false;
    if (m_progressView)
        m_progressView->hide();
    showTitle();
}

void SafariViewController::webViewDidFailNavigation(const QString &, bool)
{
    m_loading = false;
    if (m_progressView)
        m_progressView->hide();
    showTitle();
}

void SafariViewController::webViewEstimatedProgressChanged(double progress)
{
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
