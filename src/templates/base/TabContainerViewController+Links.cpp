// A page's links: the HEAD check behind the wait screen, the download of a previewed document
// with its progress, the preview that deletes the file when it closes, and the browser for
// every other web page.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "browser/ZLBaseActivity.h"
#include "browser/ZLWebBrowserViewController.h"

#include "server/ServerManager.h"
#include "server/ServerRequest.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileNames.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Application.h"
#include "platform/net/NetError.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"
#include "platform/net/SessionConfiguration.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// Callbacks in this file hold the page weakly and come through here. The result is null when the
// page is already destroyed or when the controller is of another class, so each caller tests it
// before touching the page. While the returned pointer lives, the page cannot go away in the
// middle of a callback.
std::shared_ptr<TabContainerViewController> linkPageOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

constexpr double kDownloadTimeout = 60;

} // namespace

// Types that are downloaded and previewed; a page of some other type goes to the browser. The
// lookup in linkChecked is an exact, case-sensitive match on the normalized type, so new entries
// must be spelled as normalizedMimeType returns them.
const QStringList &TabContainerViewController::mimesTypes()
{
    static const QStringList types{
        QStringLiteral("application/pdf"),         QStringLiteral("application/msword"),
        QStringLiteral("application/mspowerpoint"), QStringLiteral("application/vnd.ms-powerpoint"),
        QStringLiteral("application/powerpoint"),  QStringLiteral("application/excel"),
        QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/x-excel"),
        QStringLiteral("application/x-msexcel"),   QStringLiteral("video/quicktime"),
        QStringLiteral("video/mp4"),               QStringLiteral("video/x-m4v"),
        QStringLiteral("application/zip"),         QStringLiteral("text/plain"),
        QStringLiteral("image/png"),               QStringLiteral("image/bmp"),
        QStringLiteral("image/jpeg"),
    };
    return types;
}

// Looks the normalized type up in Qt's MIME database. The result is empty for an unknown type, and
// may be empty for a known type without a suffix, so storedFileName tests for that.
QString TabContainerViewController::fileExtentionForMime(const QString &mime)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(preview::DocumentPreviewController::normalizedMimeType(mime));
    return type.isValid() ? type.preferredSuffix() : QStringLiteral("");
}

QString TabContainerViewController::linkForCheck(const QString &link)
{
    const std::optional<QString> decoded = platform::net::percentDecoded(link);
    if (!decoded || *decoded != link)
        return link;
    // Every character that may not stand in an address; the delimiters stay.
    return QString::fromLatin1(QUrl::toPercentEncoding(link, ":/?#[]@!$&'()*+,;="));
}

// Picks the name in three steps: the cleaned suggestion, then "temp." plus the suffix of the type,
// then "tempfile.txt". With no usable suggestion and the suffix "pdf" the result is "temp.pdf".
// Names are not made unique, so startDownload has to clear the target before it stores a file.
QString TabContainerViewController::storedFileName(const QString &suggested, const QString &mime)
{
    // The share sheet's cleaner: a plain name inside the previews folder, never a way out of it.
    if (const std::optional<QString> name = platform::cleanedFileName(suggested))
        return *name;
    const QString extension = mime.isEmpty() ? QString() : fileExtentionForMime(mime);
    if (!mime.isEmpty() && !extension.isEmpty())
        return QStringLiteral("temp.") + extension;
    return QStringLiteral("tempfile.txt");
}

void TabContainerViewController::openBrowserForurl(const QString &url)
{
    addMimeTypeCheckForUrl(linkForCheck(url));
}

// Clears only the remembered name and type. openFilePreviewForUrl still reads the type, so on the
// way to a preview this must not run before the preview screen is built.
void TabContainerViewController::forgetLink()
{
    m_mimeFileName.clear();
    m_mimeToDownload.clear();
}

// The generation is raised first, so answers already queued for the main queue find a different
// number and are dropped. Cancelling the tasks alone would not stop those.
void TabContainerViewController::cancelLink()
{
    ++m_linkGeneration;
    forgetLink();
    ServerManager::defaultManager().cancelAllTasks();
    if (m_downloadSession)
        m_downloadSession->invalidateAndCancel();
    m_downloadSession.reset();
    m_indicationViewController.reset();
}

// Starts a link and makes it the current one: raising the generation outdates every callback of an
// earlier link. The same number then travels through the check, the download and its progress, and
// each compares it with m_linkGeneration before acting.
void TabContainerViewController::addMimeTypeCheckForUrl(const QString &url)
{
    const quint64 generation = ++m_linkGeneration;
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto check = [weak, generation, url] {
        ServerManager::defaultManager().correctUrlIfExists(
            url, [weak, generation](const std::optional<QString> &, const platform::Error &error,
                                    const std::optional<platform::net::Response> &response) {
                // The page's link state is read and changed on the main queue, so the answer moves
                // there before it looks at the page.
                platform::dispatch::Queue::main()->async([weak, generation, error, response] {
                    if (auto page = linkPageOf(weak))
                        page->linkChecked(generation, error, response);
                });
            });
    };
    // Without a wait screen the check runs at once. Otherwise it is handed to presentFrom together
    // with the presentation.
    if (!wait) {
        check();
        return;
    }
    wait->setIsCancelable(true);
    wait->setCancelActionClosure([weak] {
        if (auto page = linkPageOf(weak))
            page->cancelLink();
    });
    wait->presentFrom(this, true, check);
}

namespace {

// Runs `then` once the page's wait screen is gone (at once when it is not up).
void afterLinkWait(const std::shared_ptr<TabContainerViewController> &page, std::function<void()> then)
{
    // A wait screen that exists but is not presented takes the direct branch, so the next step
    // does not depend on dismissing a screen that is not up. When it is presented, the next step
    // goes along with the dismissal, because an alert, preview or browser is to be presented from
    // the same page.
    kit::Ref<ZLActivityIndicatorViewController> wait = page->indicationViewController();
    if (wait && wait->presentingViewController())
        wait->dismiss(true, std::move(then));
    else
        then();
}

} // namespace

// Decides what becomes of a checked link: an alert, a download or the browser. startDownload also
// calls it with an error and no response when the download cannot go ahead. That works because the
// generation is not raised between check and download.
void TabContainerViewController::linkChecked(quint64 generation, const platform::Error &error,
                                             const std::optional<platform::net::Response> &response)
{
    if (generation != m_linkGeneration)
        return;
    auto self = std::static_pointer_cast<TabContainerViewController>(shared_from_this());
    std::weak_ptr<kit::ViewController> weak = self;
    // A missing response, or one whose address is not a web address, counts as a failure even
    // without an error. Past this block the response can therefore be dereferenced.
    platform::Error failure = error;
    if (!failure && (!response || !isWebAddress(response->url)))
        failure = platform::net::URLError::make(platform::net::URLError::UnsupportedURL);
    if (failure) {
        // The link is over here, so the number moves on and a late progress or completion callback
        // of the same link is ignored.
        ++m_linkGeneration;
        afterLinkWait(self, [weak, failure] {
            auto page = linkPageOf(weak);
            if (!page)
                return;
            page->showAlert(QString(), failure.localizedDescription());
            page->forgetLink();
            page->m_indicationViewController.reset();
        });
        return;
    }
    const QString mime = preview::DocumentPreviewController::normalizedMimeType(
        response->valueForHTTPHeaderField(QStringLiteral("Content-Type")));
    if (mimesTypes().contains(mime)) {
        // Type and suggested name are stored before startDownload, which builds the target path
        // from both. The address used is the one the response reports, not the one that was
        // tapped.
        m_mimeToDownload = mime;
        m_mimeFileName = response->suggestedFilename();
        startDownload(generation, response->url);
        return;
    }
    ++m_linkGeneration;
    const QUrl address = response->url;
    afterLinkWait(self, [weak, address] {
        auto page = linkPageOf(weak);
        if (!page)
            return;
        page->forgetLink();
        // The session of an earlier document may still be held, since a successful download keeps
        // it. It is closed before the browser opens.
        if (page->m_downloadSession)
            page->m_downloadSession->invalidateAndCancel();
        page->m_downloadSession.reset();
        page->m_indicationViewController.reset();
        page->openInAppBrowserForUrl(address);
    });
}

// Downloads the document into the downloads folder. Progress and completion capture the generation
// and a weak page, so neither keeps the page alive nor acts for a link that has been replaced.
void TabContainerViewController::startDownload(quint64 generation, const QUrl &address)
{
    if (m_downloadSession)
        m_downloadSession->invalidateAndCancel();
    // A session of its own: no cookies, no credentials, nothing of the publisher's sessions.
    m_downloadSession = platform::net::Session::create(platform::net::SessionConfiguration::defaultSessionConfiguration());
    auto request = std::make_shared<ServerFileRequest>(address, platform::net::CachePolicy::ReloadIgnoringLocalCacheData,
                                                       kDownloadTimeout);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const QString target = QDir(ZLBaseActivity::downloadsFolder()).filePath(storedFileName(m_mimeFileName, m_mimeToDownload));
    auto progress = [weak, generation](qint64 written, qint64 expected) {
        // Without a total the wait screen keeps its endless animation alone.
        if (expected <= 0)
            return;
        // 512 of 2048 bytes gives 0.25. The clamp keeps the value at 1 when more bytes arrive than
        // were announced.
        const float value = float(std::clamp(double(written) / double(expected), 0.0, 1.0));
        platform::dispatch::Queue::main()->async([weak, generation, value] {
            auto page = linkPageOf(weak);
            if (!page || generation != page->m_linkGeneration || !page->m_indicationViewController)
                return;
            page->m_indicationViewController->setProgress(value, true);
        });
    };
    auto finished = [weak, generation, target](const QString &location, const std::optional<platform::net::Response> &response,
                                               const platform::Error &error) {
        // On the session's queue: the body's file is gone once this returns, so it moves here.
        QString stored;
        // Only a status from 200 to 299 counts as a document; the body of a 404 answer is not
        // stored. The path stays empty on any failure, including a failed move, and downloadEnded
        // reads an empty path as "nothing to preview".
        const bool success = !error && response && response->statusCode >= 200 && response->statusCode < 300;
        if (success && !location.isEmpty()) {
            // QFile::rename and QFile::copy both refuse to overwrite, so a file left under the
            // same name has to go first. The copy is the fallback when the rename fails.
            QFile::remove(target);
            if (QFile::rename(location, target) || QFile::copy(location, target)) {
                QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                stored = target;
            }
        }
        if (!success && response)
            ZLOG_WARNING(QStringLiteral("Link download answered with status %1").arg(response->statusCode));
        platform::dispatch::Queue::main()->async([weak, generation, stored] {
            auto page = linkPageOf(weak);
            if (!page || generation != page->m_linkGeneration) {
                // Cancelled meanwhile: nobody will preview the file.
                if (!stored.isEmpty())
                    QFile::remove(stored);
                return;
            }
            page->downloadEnded(generation, stored);
        });
    };
    // A document on the publisher's own origin goes with the token, renewed as every publisher
    // request's is; a document elsewhere never sees it.
    const platform::net::SessionRef session = m_downloadSession;
    ServerManager::defaultManager().downloadWithCredentials(
        request, session, progress, finished,
        [weak, generation](const platform::Error &error) {
            if (auto page = linkPageOf(weak))
                page->linkChecked(generation, error, std::nullopt);
        });
}

// Ends the download on the main queue. Raising the generation makes progress blocks that are still
// queued harmless. The wait screen closes first; then a stored file is previewed, while an empty
// path only clears the link and its session.
void TabContainerViewController::downloadEnded(quint64, const QString &storedPath)
{
    ++m_linkGeneration;
    auto self = std::static_pointer_cast<TabContainerViewController>(shared_from_this());
    std::weak_ptr<kit::ViewController> weak = self;
    afterLinkWait(self, [weak, storedPath] {
        auto page = linkPageOf(weak);
        if (!page)
            return;
        page->m_indicationViewController.reset();
        if (storedPath.isEmpty()) {
            page->forgetLink();
            if (page->m_downloadSession)
                page->m_downloadSession->invalidateAndCancel();
            page->m_downloadSession.reset();
            return;
        }
        page->openFilePreviewForUrl(storedPath);
    });
}

// Takes over the stored file: it is deleted when the preview ends, even if the page is gone by
// then. The path is captured by value for that reason.
void TabContainerViewController::openFilePreviewForUrl(const QString &path)
{
    m_storedFilePath = path;
    auto previewScreen = std::make_shared<preview::DocumentPreviewController>(path, m_mimeToDownload);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    previewScreen->setDidEndPreview([weak, path] {
        // The document lived only for the preview.
        QFile::remove(path);
        auto page = linkPageOf(weak);
        if (!page)
            return;
        // The member is cleared only if it still names this file, so a preview opened later keeps
        // its own path.
        if (page->m_storedFilePath == path)
            page->m_storedFilePath.clear();
        page->forgetLink();
    });
    present(previewScreen, true);
}

// Checks the address itself, so it can be called directly as well as from linkChecked. An
// unsuitable address, or a browser that could not be made, leaves the page as it is.
void TabContainerViewController::openInAppBrowserForUrl(const QUrl &url)
{
    if (!isWebAddress(url))
        return;
    const kit::Ref<kit::ViewController> browser =
        ZLWebBrowserViewController::webViewControllerInitUrl(url.toString(QUrl::FullyEncoded), false);
    if (browser)
        present(browser, true);
}
