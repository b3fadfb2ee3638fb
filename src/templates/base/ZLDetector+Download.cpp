// The detector as an object: what a link points at, and the download of a linked file.
#include "templates/base/ZLDetector.h"

#include "server/ServerManager.h"
#include "server/ServerRequest.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Session.h"

#include <QDir>
#include <QFile>

namespace {

// Asks a link for its content type and, when the type is one that can be shown, downloads the file
// into the documents folder. startDetectingForFile sends the first request, and its reply leads on
// the main queue either to a final answer or to downloadFile. State shared with the asynchronous
// callbacks lives in a separate counted object, so a callback can outlast the detector and find
// that out. Results go to the delegate on the main queue, after a check that the detection they
// belong to is still the current one.
const QString kDetectorErrorDomain = QStringLiteral("Zenlark");
// Applies to the detection request; the download uses the request class's default timeout.
constexpr double kDetectionTimeout = 120.0;

platform::Error detectorError(int code, const QString &description)
{
    return platform::Error(kDetectorErrorDomain, code, description);
}

} // namespace

// Held through a shared pointer so that callbacks can test whether the detector still exists
// instead of keeping a raw pointer to it. Reports compare and read these fields on the main queue.
struct ZLDetector::DetectionState
{
    ZLDetector *owner = nullptr;
    // Not owned. Whoever sets a delegate that may die before the detector has to reset it to null
    // first.
    MimeDetectorDelegate *delegate = nullptr;
    platform::net::SessionRef generalSession;
    platform::net::SessionRef downloadSession;
    QString mimeTypeToDownload;
    // Each detection gets a number; replies of an earlier one are dropped.
    quint64 generation = 0;
};

ZLDetector::ZLDetector()
    : m_state(std::make_shared<DetectionState>())
{
    m_state->owner = this;
}

// Clearing owner and delegate makes reports that are already queued do nothing. Destroy the
// detector on the main thread, where those reports make their check, so that none can pass the
// check while the object is going away. A running download holds the state itself and goes on
// without reporting.
ZLDetector::~ZLDetector()
{
    m_state->owner = nullptr;
    m_state->delegate = nullptr;
    if (m_state->generalSession)
        m_state->generalSession->invalidateAndCancel();
}

MimeDetectorDelegate *ZLDetector::mimeDelegate() const
{
    return m_state->delegate;
}

void ZLDetector::setMimeDelegate(MimeDetectorDelegate *delegate)
{
    m_state->delegate = delegate;
}

// Types that lead to a download; for others the detection ends without a file.
QStringList ZLDetector::downloadableMimes()
{
    return {QStringLiteral("image/png"), QStringLiteral("application/pdf")};
}

// The name depends on the type alone: "image/png" gives "temp.png", a type without a slash is used
// whole as the extension, and a null type gives "tempfile.txt". Two files of one type therefore
// share a name.
QString ZLDetector::temporaryFileNameForMime(const QString &mimeType)
{
    if (mimeType.isNull())
        return QStringLiteral("tempfile.txt");
    const qsizetype slash = mimeType.lastIndexOf(QLatin1Char('/'));
    return QStringLiteral("temp.") + (slash < 0 ? mimeType : mimeType.mid(slash + 1));
}

// Drops the parameters after the first semicolon, so "application/pdf; charset=binary" becomes
// "application/pdf" and can match the list of downloadable types.
QString ZLDetector::mimeTypeOfContentType(const QString &contentType)
{
    if (contentType.isNull())
        return {};
    return contentType.section(QLatin1Char(';'), 0, 0).trimmed();
}

void ZLDetector::startDetectingForFile(const QUrl &url)
{
    std::shared_ptr<DetectionState> state = m_state;
    // Raising the number silences everything still pending from the previous detection, including
    // its download, which carries the older number.
    const quint64 generation = ++state->generation;
    std::weak_ptr<DetectionState> weak = state;
    // Holds the state weakly, so a pending detection does not prolong its life. The check is made
    // inside the queued block, since the detector, delegate or number may change before it runs.
    const auto report = [weak, generation](std::function<void(ZLDetector *, MimeDetectorDelegate *)> send) {
        platform::dispatch::Queue::main()->async([weak, generation, send] {
            std::shared_ptr<DetectionState> alive = weak.lock();
            if (alive && alive->generation == generation && alive->owner && alive->delegate)
                send(alive->owner, alive->delegate);
        });
    };
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Server data never makes the app read a local file or run a script.
        if (state->delegate)
            state->delegate->mimeDetectorDidStartDetecting(this);
        // Queued rather than called directly, so the delegate hears of the start first and of the
        // failure after this method has returned.
        report([](ZLDetector *detector, MimeDetectorDelegate *delegate) {
            delegate->mimeDetectorDidFail(detector, detectorError(-1002, QStringLiteral("The link cannot be opened.")));
        });
        return;
    }
    auto request = std::make_shared<ServerFileRequest>(url, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData,
                                                       kDetectionTimeout);
    if (state->generalSession)
        state->generalSession->finishTasksAndInvalidate();
    state->generalSession = platform::net::Session::create(platform::net::SessionConfiguration::ephemeralSessionConfiguration());
    // The callback below keeps this detection's own session, as the member may already hold a
    // later one when the request is ready.
    const platform::net::SessionRef detectionSession = state->generalSession;
    auto detected = [weak, generation, report](const QByteArray &, const std::optional<platform::net::Response> &response,
                                               const platform::Error &error) {
            // The reply is handled on the main queue because it writes the shared state and may
            // start the download.
            platform::dispatch::Queue::main()->async([weak, generation, report, response, error] {
                std::shared_ptr<DetectionState> alive = weak.lock();
                // The delegate is not tested here: a download starts even without one, and only
                // the reports need it.
                if (!alive || alive->generation != generation || !alive->owner)
                    return;
                const QString mime = response ? mimeTypeOfContentType(response->valueForHTTPHeaderField(QStringLiteral("Content-Type")))
                                              : QString();
                // The transport error counts only when no content type could be read; without such
                // an error a failure is made up here.
                if (mime.isEmpty()) {
                    const platform::Error failure =
                        error ? error : detectorError(-1011, QStringLiteral("The link's reply tells no content type."));
                    report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) {
                        delegate->mimeDetectorDidFail(detector, failure);
                    });
                    return;
                }
                // Must be set before downloadFile, which takes the file name and the reported type
                // from it.
                alive->mimeTypeToDownload = mime;
                if (downloadableMimes().contains(mime))
                    alive->owner->downloadFile(response->url.isValid() ? response->url : QUrl(), generation);
                else
                    report([](ZLDetector *detector, MimeDetectorDelegate *delegate) {
                        // Other types, "text/html" for instance, end successfully but with an
                        // empty type, no file and false; the detected type itself is not handed
                        // on.
                        delegate->mimeDetectorDidFinishWithMimeType(detector, QString(), QUrl(), false);
                    });
            });
        };
    auto failed = [report](const platform::Error &failure) {
        report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidFail(detector, failure); });
    };
    // A file of the publisher's is its data: detected and downloaded with the token, renewed as
    // every publisher request's is; a file elsewhere never sees the token.
    ServerManager::defaultManager().sendWithCredentials(
        request,
        [detectionSession, detected](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            detectionSession
                ->dataTask(ready, [detected, answered = std::move(answered)](const QByteArray &data,
                                                                             const std::optional<platform::net::Response> &response,
                                                                             const platform::Error &error) {
                    // The credential step sees the status first, 0 when there was no response, and
                    // a reply it turns down goes no further here.
                    if (answered(response ? response->statusCode : 0))
                        detected(data, response, error);
                })
                ->resume();
        },
        failed);
    if (state->delegate)
        state->delegate->mimeDetectorDidStartDetecting(this);
}

// Second stage of a detection, run under the same number, so a newer detection also silences this
// download's reports. The address comes from the reply; an invalid one ends in a failure report.
void ZLDetector::downloadFile(const QUrl &url, quint64 generation)
{
    std::shared_ptr<DetectionState> state = m_state;
    // The download keeps the detector's state until it has reported, as a session keeps its
    // delegate; the reports still reach only a delegate that is there.
    const auto report = [state, generation](std::function<void(ZLDetector *, MimeDetectorDelegate *)> send) {
        platform::dispatch::Queue::main()->async([state, generation, send] {
            if (state->generation == generation && state->owner && state->delegate)
                send(state->owner, state->delegate);
        });
    };
    if (!url.isValid()) {
        report([](ZLDetector *detector, MimeDetectorDelegate *delegate) {
            delegate->mimeDetectorDidFail(detector, detectorError(-1000, QStringLiteral("The file has no address.")));
        });
        return;
    }
    auto request = std::make_shared<ServerFileRequest>(url, platform::net::CachePolicy::UseProtocolCachePolicy,
                                                       platform::net::Request::DefaultTimeoutInterval);
    if (state->downloadSession)
        state->downloadSession->finishTasksAndInvalidate();
    state->downloadSession = platform::net::Session::create(platform::net::SessionConfiguration::defaultSessionConfiguration());
    const platform::net::SessionRef downloadSession = state->downloadSession;
    // Name and type are copied now, because the completion runs on another queue and a later
    // detection may have replaced the stored type by then.
    const QString fileName = temporaryFileNameForMime(state->mimeTypeToDownload);
    const QString mime = state->mimeTypeToDownload;
    auto onProgress = [report](qint64 written, qint64 expected) {
            // Without a known total there is no fraction to report, and the division below would
            // have no valid divisor.
            if (expected <= 0)
                return;
            // 512 of 2048 bytes gives 0.25.
            const float progress = float(double(written) / double(expected));
            report([progress](ZLDetector *detector, MimeDetectorDelegate *delegate) {
                delegate->mimeDetectorDidProgress(detector, progress);
            });
        };
    auto finished = [report, fileName, mime](const QString &location, const std::optional<platform::net::Response> &response,
                                             const platform::Error &error) {
            // Runs on the session's queue while its file still exists.
            if (error || location.isEmpty()) {
                const platform::Error failure = error ? error : detectorError(-1000, QStringLiteral("The file could not be downloaded."));
                report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidFail(detector, failure); });
                return;
            }
            // An error page is no file of the type the link announced.
            const int status = response ? response->statusCode : 0;
            // A missing response counts as status 0 and fails here too; 404 fails although a file
            // with the error page was received.
            if (status < 200 || status > 299) {
                const platform::Error failure =
                    detectorError(-1011, QStringLiteral("The server answered %1 for the file.").arg(status));
                report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidFail(detector, failure); });
                return;
            }
            const QString folder = platform::FileLocations::documentsFolder();
            QDir().mkpath(folder);
            const QString destination = folder + QLatin1Char('/') + fileName;
            // QFile::copy refuses to overwrite, so the earlier file of the same name has to go
            // first or the second download of a type would fail.
            if (QFile::exists(destination))
                QFile::remove(destination);
            // The copy has to be done before this callback returns; only the report of the result
            // is queued.
            if (!QFile::copy(location, destination)) {
                const platform::Error failure = detectorError(
                    -3000, QStringLiteral("The downloaded file could not be stored as %1.").arg(fileName));
                report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidFail(detector, failure); });
                return;
            }
            const QUrl fileUrl = QUrl::fromLocalFile(destination);
            report([mime, fileUrl](ZLDetector *detector, MimeDetectorDelegate *delegate) {
                delegate->mimeDetectorDidFinishWithMimeType(detector, mime, fileUrl, true);
            });
        };
    ServerManager::defaultManager().downloadWithCredentials(
        request, downloadSession, onProgress, finished,
        [report](const platform::Error &failure) {
            report([failure](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidFail(detector, failure); });
        });
    report([](ZLDetector *detector, MimeDetectorDelegate *delegate) { delegate->mimeDetectorDidStartDownloadFile(detector); });
}
