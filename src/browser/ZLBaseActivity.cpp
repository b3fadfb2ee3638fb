/*
 * Downloads a shared link to a private folder and hands the stored file to the savedFile() hook.
 * prepare() takes the link from the items, and downloadFile() asks the delegate for names, opens a
 * session and lets the server manager start the transfer. The finished handler checks the status
 * and stores the body on the session's queue, then hops to the main queue, where the session is
 * let go before the outcome is reported. The session lists are changed on the main thread, so they
 * have no lock.
 */
#include "browser/ZLBaseActivity.h"

#include "Model/ZLFormats.h"
#include "server/ServerManager.h"
#include "server/ServerRequest.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/FileNames.h"
#include "platform/net/Request.h"
#include "platform/net/SessionConfiguration.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

ZLBaseActivity::ZLBaseActivity() = default;

ZLBaseActivity::~ZLBaseActivity() = default;

bool ZLBaseActivity::canPerform(const QVariantList &) const
{
    return true;
}

void ZLBaseActivity::prepare(const QVariantList &items)
{
    if (const std::optional<QUrl> url = firstUrl(items))
        downloadFile(*url);
}

void ZLBaseActivity::savedFile(const QUrl &) {}

QImage ZLBaseActivity::packageImage(const QString &name)
{
    return ZLFormats::imageNamed(name);
}

std::optional<QUrl> ZLBaseActivity::firstUrl(const QVariantList &items)
{
    // The stored type must be exactly QUrl; a string that holds an address is not converted and
    // gives none.
    if (items.isEmpty() || items.first().typeId() != QMetaType::QUrl)
        return std::nullopt;
    return items.first().toUrl();
}

std::optional<QString> ZLBaseActivity::fileExtentionForMime(const QString &mime)
{
    // Parameters and case are removed first, because the MIME database is asked by bare type name.
    const QString name = preview::DocumentPreviewController::normalizedMimeType(mime);
    if (name.isEmpty())
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForName(name);
    if (!type.isValid() || type.preferredSuffix().isEmpty())
        return std::nullopt;
    return type.preferredSuffix();
}

QString ZLBaseActivity::downloadsFolder()
{
    // The private folder downloads are kept in while previewed, shared with the page links.
    const QString folder = QDir(platform::FileLocations::cachesFolder()).filePath(QStringLiteral("Previews"));
    QDir().mkpath(folder);
    // Permissions are set on every call, so a folder that already existed with wider access is
    // narrowed too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

std::optional<QString> ZLBaseActivity::cleanedFileName(const QString &name)
{
    return platform::cleanedFileName(name);
}

QString ZLBaseActivity::storedFileName(const ZLSaveNames &names)
{
    // A name that cleans to nothing falls through to the MIME type: ".profile" with
    // "application/pdf" is stored as "temp.pdf".
    if (names.fileName)
        if (const std::optional<QString> name = cleanedFileName(*names.fileName))
            return *name;
    if (names.mimeType)
        if (const std::optional<QString> extension = fileExtentionForMime(*names.mimeType))
            return QStringLiteral("temp.") + *extension;
    return QStringLiteral("tempfile.txt");
}

QString ZLBaseActivity::uniquePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    // Only the last dot splits the name, and a leading dot does not count: "report.tar.gz" becomes
    // "report.tar 2.gz", and "README" becomes "README 2".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // exists() follows links and is false for a dangling one, so links are tested separately to
    // count as taken.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1 %2%3").arg(stem).arg(n).arg(extension));
    return path;
}

std::optional<QString> ZLBaseActivity::suggestedFilename(const platform::net::Response &response)
{
    const QString name = response.suggestedFilename();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> ZLBaseActivity::mimeTypeOf(const platform::net::Response &response)
{
    const QString type =
        preview::DocumentPreviewController::normalizedMimeType(response.valueForHTTPHeaderField(QStringLiteral("Content-Type")));
    if (type.isEmpty())
        return std::nullopt;
    return type;
}

void ZLBaseActivity::downloadFile(const QUrl &url)
{
    ZLSaveNames names;
    if (auto delegate = m_delegate.lock()) {
        delegate->activityWillStart(this);
        // The names are taken now, on the main thread, so nothing reads the screen's state from
        // the download's queue.
        names = delegate->activityWillStartSave(this);
    }
    auto request = std::make_shared<ServerFileRequest>(url, platform::net::CachePolicy::UseProtocolCachePolicy,
                                                       platform::net::Request::DefaultTimeoutInterval);
    platform::net::SessionRef session =
        platform::net::Session::create(platform::net::SessionConfiguration::defaultSessionConfiguration());
    // Starting another download replaces this reference, while the list below keeps the earlier
    // session until its own end.
    m_downloadSession = session;
    m_runningSessions.push_back(session);
    // The download holds the activity until it has ended, as a session holds its delegate.
    auto self = std::static_pointer_cast<ZLBaseActivity>(shared_from_this());
    auto progress = [self](qint64 written, qint64 expected) {
        // 500 of 2000 bytes gives 0.25; an expected length of -1 makes the fraction negative.
        const float fraction = float(written) / float(expected);
        platform::dispatch::Queue::main()->async([self, fraction] {
            if (auto delegate = self->m_delegate.lock())
                delegate->activityDidProgress(self.get(), fraction);
        });
    };
    // The handler holds the session weakly, so that a session keeping its handler does not keep
    // itself alive.
    std::weak_ptr<platform::net::Session> weakSession = session;
    auto finished = [self, names, weakSession](const QString &location, const std::optional<platform::net::Response> &response,
                                               const platform::Error &error) {
        // On the session's queue: the body's file is gone once this returns, so it moves here.
        platform::Error failure = error;
        QString stored;
        // A transport error is kept as it is. Otherwise only 200 to 299 passes, and a missing
        // response is reported as status 0.
        if (failure.isNull() && (!response || response->statusCode < 200 || response->statusCode > 299)) {
            const int status = response ? response->statusCode : 0;
            failure = platform::Error(HTTPErrorDomain, status,
                                      QStringLiteral("The server answered with status %1.").arg(status));
        }
        if (failure.isNull()) {
            const QString folder = downloadsFolder();
            const QString name = storedFileName(names);
            // Neither moving nor copying replaces a file: a name another download took meanwhile
            // is passed over for the next free one.
            for (int attempt = 0; attempt < 8 && stored.isEmpty() && !location.isEmpty(); ++attempt) {
                // The free name is looked up again on each try. After eight failures, or with no
                // location at all, stored stays empty and becomes the storage error below.
                const QString target = uniquePath(folder, name);
                if (QFile::rename(location, target) || QFile::copy(location, target)) {
                    // The stored file is readable and writable by its owner only, whatever mode
                    // the downloaded body had.
                    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                    stored = target;
                }
            }
            if (stored.isEmpty()) {
                failure = platform::Error(StorageErrorDomain, StorageErrorCode,
                                          QStringLiteral("The file could not be stored."));
            }
        }
        platform::dispatch::Queue::main()->async([self, failure, stored, weakSession] {
            // The session ends before the outcome is reported, so a delegate or savedFile() that
            // starts a new download does not have it cleared by this one.
            if (platform::net::SessionRef ended = weakSession.lock())
                self->downloadEnded(ended);
            if (!failure.isNull()) {
                if (auto delegate = self->m_delegate.lock())
                    delegate->activityDidFailWithError(self.get(), failure);
                return;
            }
            self->savedFile(QUrl::fromLocalFile(stored));
        });
    };
    // A file on the publisher's own origin is the publisher's data: it goes with the token,
    // renewed as every publisher request's is. A file elsewhere never sees the token.
    ServerManager::defaultManager().downloadWithCredentials(
        request, session, progress, finished,
        [self, weakSession](const platform::Error &error) {
            // An error handed over here, outside the finished handler, gets the same treatment:
            // first the session is let go, then the delegate is told.
            if (platform::net::SessionRef ended = weakSession.lock())
                self->downloadEnded(ended);
            if (auto delegate = self->m_delegate.lock())
                delegate->activityDidFailWithError(self.get(), error);
        });
}

void ZLBaseActivity::downloadEnded(const platform::net::SessionRef &session)
{
    // The caller must pass a reference of its own, not a member's, since the lines below drop the
    // members' references while session is still in use.
    session->finishTasksAndInvalidate();
    std::erase(m_runningSessions, session);
    // Only the latest download clears this: if A ends while the newer B runs, B stays the current
    // session.
    if (m_downloadSession == session)
        m_downloadSession.reset();
}
