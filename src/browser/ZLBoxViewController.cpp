/*
 * Browses Box folders and fetches a tapped file for preview. makeRoot sets up the shared client
 * and builds the first folder view before the navigation base exists; the constructor then makes
 * the browser that view's delegate, so taps arrive here. folderViewDidTapFile prepares a folder,
 * raises the wait screen, starts the download once that screen is up, and ends in previewFile or
 * showDownloadFailure. Its callbacks hold the browser weakly and carry the path and the download's
 * number, so each can clean up or stay silent on its own.
 */
#include "browser/ZLBoxViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QDir>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <algorithm>

using platform::box::BoxClient;
using platform::box::BoxItem;

namespace {

constexpr int kMaxFileNameLength = 200;

// Null when the browser has gone or the pointer is to another kind of controller, so a late
// callback has one test to make.
std::shared_ptr<ZLBoxViewController> boxBrowserOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<ZLBoxViewController>(weak.lock());
}

// Deletes the whole folder that holds the path, not just the file. Pass only paths made in
// folderViewDidTapFile, where that folder belongs to one download; an empty path does nothing.
void removeFolderOf(const QString &path)
{
    if (!path.isEmpty())
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
}

} // namespace

// Runs as an argument of the base constructor, so it is static and must not need the browser. The
// ID and secret go to the one default client, which a later browser sets again. A missing or empty
// folder ID gives "0"; "123" stays "123".
kit::Ref<BoxFolderViewController> ZLBoxViewController::makeRoot(const QString &clientID, const QString &clientSecret,
                                                                const std::optional<QString> &folderID)
{
    BoxClient::defaultClient().setClientID(clientID, clientSecret);
    const QString folder = folderID && !folderID->isEmpty() ? *folderID : RootFolderID;
    return std::make_shared<BoxFolderViewController>(BoxClient::defaultClient(), folder);
}

ZLBoxViewController::ZLBoxViewController(const QString &clientID, const QString &clientSecret, const std::optional<QString> &folderID)
    : kit::NavigationController(makeRoot(clientID, clientSecret, folderID))
{
    if (BoxFolderViewController *root = rootFolderView())
        root->setDelegate(static_cast<BoxFolderViewControllerDelegate *>(this));
}

// The pointer is borrowed from the navigation stack and lives only as long as the stack keeps that
// controller.
BoxFolderViewController *ZLBoxViewController::rootFolderView() const
{
    return viewControllers().empty() ? nullptr : dynamic_cast<BoxFolderViewController *>(viewControllers().front().get());
}

kit::Ref<ZLActivityIndicatorViewController> ZLBoxViewController::indicationViewController()
{
    if (!m_indicationViewController)
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
    return m_indicationViewController;
}

// The order matters: control characters turn into "_" before the trimming, so a name ending in a
// line break ends in "_" instead of losing it. "a/b\c.txt" gives "c.txt", while ".." and "docs/"
// end up empty and give "download".
QString ZLBoxViewController::localFileName(const QString &boxName)
{
    QString name = boxName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QChar(0))
            c = QLatin1Char('_');
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Shortening keeps the suffix, itself cut to 16: a long ".pdf" name keeps 200 - 3 - 1 = 196
    // characters and then gets ".pdf", 200 in all.
    if (name.size() > kMaxFileNameLength) {
        const QString suffix = QFileInfo(name).suffix().left(16);
        name = name.left(kMaxFileNameLength - suffix.size() - 1) + QLatin1Char('.') + suffix;
    }
    return name.isEmpty() ? QStringLiteral("download") : name;
}

void ZLBoxViewController::folderViewDidTapFolder(BoxFolderViewController *, const BoxItem &folder)
{
    ZLOG(QStringLiteral("Box folder: %1").arg(folder.name));
}

void ZLBoxViewController::folderViewDidTapCloseButton(BoxFolderViewController *)
{
    dismiss(true);
}

void ZLBoxViewController::folderViewDidTapFile(BoxFolderViewController *, const BoxItem &file, const QList<BoxItem> &)
{
    if (file.name.isEmpty())
        return;
    BoxClient &client = BoxClient::defaultClient();
    // A folder of its own for every download: a name cannot reach outside it, and two files of
    // the same name never meet.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("zenlark-box-XXXXXX")));
    // The folder object is local and would delete the folder on return, while the download still
    // needs it. From here on removeFolderOf has that task.
    folder.setAutoRemove(false);
    const QString path = folder.isValid() ? QDir(folder.path()).filePath(localFileName(file.name)) : QString();
    const platform::box::BoxFileDownloadRequestRef request = client.clientID().isEmpty() ? nullptr : client.fileDownloadRequest(file.identifier, path);
    if (!request) {
        removeFolderOf(path);
        showDownloadFailure(folder.isValid() ? QStringLiteral("This file cannot be downloaded.")
                                             : QStringLiteral("There is no room for the file."));
        return;
    }
    const kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    if (!wait) {
        removeFolderOf(path);
        return;
    }
    m_lastDownloadPath = path;
    const quint64 generation = ++m_downloadGeneration;
    wait->setIsCancelable(true);
    // The closure keeps the request itself, so a cancel reaches this download even after the
    // method has returned.
    wait->setCancelActionClosure([request] { BoxClient::defaultClient().cancel(request); });
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The wait screen is reused, so its bar may still stand where the last download left it.
    platform::dispatch::Queue::main()->async([weak] {
        if (auto browser = boxBrowserOf(weak))
            if (browser->m_indicationViewController)
                browser->m_indicationViewController->setProgress(0, false);
    });
    wait->presentFrom(this, true, [weak, request, path, generation] {
        // Cancelled or closed while the wait screen was coming up: the download never starts, so
        // no completion would remove the folder.
        if (!boxBrowserOf(weak) || request->isCancelled()) {
            removeFolderOf(path);
            return;
        }
        auto progress = [weak, generation](qint64 received, qint64 expected) {
            // Nothing to divide by: the bar stays where it is.
            if (expected <= 0)
                return;
            // 512 of 2048 bytes give 0.25; more bytes than announced stay at 1.
            const float fraction = float(std::clamp(double(received) / double(expected), 0.0, 1.0));
            platform::dispatch::Queue::main()->async([weak, generation, fraction] {
                auto browser = boxBrowserOf(weak);
                if (browser && generation == browser->m_downloadGeneration && browser->m_indicationViewController)
                    browser->m_indicationViewController->setProgress(fraction, true);
            });
        };
        BoxClient::defaultClient().perform(request, progress, [weak, path, generation](const platform::Error &error) {
            auto browser = boxBrowserOf(weak);
            const bool cancelled = error.domain() == BoxClient::ErrorDomain && error.code() == BoxClient::Cancelled;
            if (!browser || cancelled) {
                // The wait screen went at the tap.
                removeFolderOf(path);
                return;
            }
            if (error)
                removeFolderOf(path);
            // Looks the browser up again and compares the number, because the dismissal takes time
            // in which the browser may go or another download may start.
            auto then = [weak, path, generation, error] {
                auto shown = boxBrowserOf(weak);
                if (!shown || generation != shown->m_downloadGeneration)
                    return;
                if (error)
                    shown->showDownloadFailure(error.localizedDescription());
                else
                    shown->previewFile(path);
            };
            // The alert or preview waits for the wait screen to be dismissed; with no wait screen
            // up, it follows at once.
            const kit::Ref<ZLActivityIndicatorViewController> wait = browser->m_indicationViewController;
            if (wait && wait->presentingViewController())
                wait->dismiss(true, then);
            else
                then();
        });
    });
}

void ZLBoxViewController::showDownloadFailure(const QString &message)
{
    auto alert = kit::AlertController::create(DownloadFailedTitle, message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

void ZLBoxViewController::previewFile(const QString &path)
{
    // The type is looked up from the file on disk, name and content, so the download must be
    // complete by now.
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    auto previewScreen = std::make_shared<preview::DocumentPreviewController>(path, mime);
    present(previewScreen, true);
}
