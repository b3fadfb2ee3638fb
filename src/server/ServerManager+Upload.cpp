#include "server/RequestHeaders.h"
#include "server/ServerManager.h"
#include "server/ServerRequest.h"
#include "server/UIImage+JPEG.h"
#include "server/ZLImageAsset.h"

#include "platform/foundation/Dispatch.h"
#include "platform/net/Request.h"

#include <QList>
#include <QMutexLocker>
#include <QUrl>

#include <memory>

namespace {

// One photo and its request; no request when the photo cannot be sent at all.
struct UploadItem
{
    ZLImageAsset asset;
    std::shared_ptr<ServerRequest> request;
};

// The JPEG bytes with the photo's metadata, else its plain encoding, else nothing.
QByteArray uploadBytesOfAsset(const ZLImageAsset &asset)
{
    if (const std::optional<QByteArray> withMetadata = UIImageJPEG::JPEGDataWithFilename(
            asset.image(), asset.imageName(), asset.imageComment(), asset.imageDescription()))
        return *withMetadata;
    if (const std::optional<QByteArray> plain = UIImageJPEG::JPEGRepresentation(asset.image()))
        return *plain;
    return {};
}

std::shared_ptr<ServerRequest> imagesUploadRequestImageName(ServerManager &manager, const QString &imageName)
{
    // A line break would end the header and start another one of the sender's choosing.
    if (imageName.contains(QLatin1Char('\r')) || imageName.contains(QLatin1Char('\n')))
        return nullptr;
    const QString address = manager.urlForPurpose(ServerPurpose::UploadImages);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return nullptr;
    auto request = std::make_shared<ServerRequest>(
        url, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, manager.timeOut());
    request->setHTTPMethod(RequestHeaders::kPostType);
    request->setValue(RequestHeaders::kJsonValue, RequestHeaders::kAcceptHeader);
    request->setValue(RequestHeaders::kJpegValue, RequestHeaders::kContentTypeHeader);
    request->setValue(request->requestID(), RequestHeaders::kRequestID);
    request->setValue(imageName + QStringLiteral(".jpg"), RequestHeaders::kFilename);
    if (manager.useGateway())
        request->addAuthHeaders();
    return request;
}

// Where the photos are encoded: below the main thread, so that thirty 12-megapixel encodings at
// once never hold up the screen's frames on a busy machine.
platform::dispatch::QueueRef encodingQueue()
{
    static const platform::dispatch::QueueRef queue = platform::dispatch::Queue::createConcurrent(
        QStringLiteral("upload.encoding"), 0, platform::dispatch::Queue::Priority::Utility);
    return queue;
}

// The requests are made here; the photos are encoded later, off the caller's thread.
QList<UploadItem> createUploadDataFromImagesAssets(ServerManager &manager, const QList<ZLImageAsset> &assets)
{
    QList<UploadItem> items;
    items.reserve(assets.size());
    for (const ZLImageAsset &asset : assets) {
        UploadItem item;
        item.asset = asset;
        // A photo without a picture has nothing to send; it is reported as not arrived.
        if (!asset.image().isNull())
            item.request = imagesUploadRequestImageName(manager, asset.imageName());
        items.append(std::move(item));
    }
    return items;
}

// What one upload call keeps until its completion has run; written on its own queue only.
struct UploadCall
{
    platform::dispatch::QueueRef queue;
    QList<qsizetype> succeeded;
    qsizetype remaining = 0;
    qint64 total = 0;
    ServerManager::UploadProgress progress;
    std::function<void(const QList<qsizetype> &succeeded)> completion;

    // On `queue`.
    void taskEnded(qsizetype index, bool arrived)
    {
        if (arrived) {
            succeeded.append(index);
            if (progress)
                progress(qint64(succeeded.size()), total);
        }
        if (--remaining == 0) {
            platform::dispatch::Queue::main()->async(
                [completion = std::move(completion), succeeded = succeeded] { completion(succeeded); });
        }
    }
};

bool hasArrived(const std::optional<platform::net::Response> &response, const platform::Error &error)
{
    // Only a real HTTP answer of 200 or 201 counts: a missing response is no proof of arrival.
    return !error && response && (response->statusCode == 200 || response->statusCode == 201);
}

} // namespace

void ServerManager::uploadImagesAssets(const QList<ZLImageAsset> &assets, UploadProgress progress,
                                       UploadCompletion completion)
{
    const QList<UploadItem> items = createUploadDataFromImagesAssets(*this, assets);
    const qint64 total = qint64(items.size());

    // Each call has a session of its own, so a later call leaves this one's photos going; the
    // session it replaces finishes its transfers and is then let go.
    SessionRef session = newUploadSession();
    SessionRef previous;
    {
        QMutexLocker lock(&m_mutex);
        previous = std::exchange(m_uploadSession, session);
    }
    if (previous)
        previous->finishTasksAndInvalidate();

    if (progress)
        progress(0, total);

    auto report = [assets, completion = std::move(completion)](const QList<qsizetype> &succeeded) {
        if (!completion)
            return;
        if (succeeded.size() == assets.size()) {
            completion(std::nullopt);
            return;
        }
        QList<ZLImageAsset> failed;
        for (qsizetype i = 0; i < assets.size(); ++i) {
            if (!succeeded.contains(i))
                failed.append(assets.at(i));
        }
        completion(failed);
    };

    if (items.isEmpty()) {
        platform::dispatch::Queue::main()->async([report = std::move(report)] { report({}); });
        session->finishTasksAndInvalidate();
        return;
    }

    auto call = std::make_shared<UploadCall>();
    call->queue = platform::dispatch::Queue::createSerial(QStringLiteral(""));
    call->remaining = items.size();
    call->total = total;
    call->progress = std::move(progress);
    call->completion = std::move(report);

    for (qsizetype index = 0; index < items.size(); ++index) {
        const UploadItem &item = items.at(index);
        if (!item.request) {
            call->queue->async([call, index] { call->taskEnded(index, false); });
            continue;
        }
        // A 12-megapixel photo takes a good part of a second to encode: that happens on a worker,
        // and the task is made back on the main queue, where the session's tasks are made.
        encodingQueue()->async([call, index, session, asset = item.asset, request = item.request] {
            QByteArray data = uploadBytesOfAsset(asset);
            if (data.isEmpty()) {
                call->queue->async([call, index] { call->taskEnded(index, false); });
                return;
            }
            platform::dispatch::Queue::main()->async([call, index, session, request, data = std::move(data)] {
                const platform::net::TaskRef task = session->uploadTask(
                    request, data,
                    [call, index](const QByteArray &, const std::optional<platform::net::Response> &response,
                                  const platform::Error &error) {
                        const bool arrived = hasArrived(response, error);
                        call->queue->async([call, index, arrived] { call->taskEnded(index, arrived); });
                    });
                if (!task) {
                    call->queue->async([call, index] { call->taskEnded(index, false); });
                    return;
                }
                task->resume();
            });
        });
    }
}
