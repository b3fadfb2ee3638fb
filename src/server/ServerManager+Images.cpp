#include "server/ServerManager.h"

#include "Model/ZLImageLoader.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"
#include "server/ServerRequest.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

namespace {

// The screens' image loader, through the process-wide client.
class ServerImageLoader final : public ZLImageLoader
{
public:
    void loadImageFromUrl(const QString &url, Completion completion) override
    {
        ServerManager::defaultManager().loadImageFromUrl(url, std::move(completion));
    }
};

// Addresses in server data name any picture: one that would decode to more than this is refused
// instead of taking the memory.
constexpr int kImageAllocationLimitMegabytes = 64;

QImage decodedImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kImageAllocationLimitMegabytes);
    return reader.read();
}

} // namespace

void ServerManager::registerImageLoader()
{
    static ServerImageLoader loader;
    ZLImageLoader::registerLoader(&loader);
}

void ServerManager::loadImageFromUrl(const QString &url, std::function<void(const QImage &image)> completion)
{
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid())
        return;
    auto request = std::make_shared<ServerImageRequest>(
        address, platform::net::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData, timeOut());
    auto deliver = [completion = std::move(completion)](const QImage &image) {
        platform::dispatch::Queue::main()->async([completion, image] {
            if (completion)
                completion(image);
        });
    };
    // The session of the call: cancelling the images' tasks ends a load that waits for a renewal
    // too, as its sending again then meets the cancelled session.
    const SessionRef session = serverImagesSession();
    // Image addresses come from server data and may name any host: the user's token goes only
    // where it belongs, and only there is it renewed.
    sendWithCredentials(
        request,
        [session, deliver](const std::shared_ptr<platform::net::Request> &ready, std::function<bool(int)> answered) {
            session
                ->dataTask(ready,
                           [deliver, answered = std::move(answered)](const QByteArray &data,
                                                                     const std::optional<platform::net::Response> &response,
                                                                     const platform::Error &error) {
                               if (platform::net::URLError::isCancelled(error))
                                   return;
                               if (!answered(response ? response->statusCode : 0))
                                   return;
                               // Decoded here, so the main queue only receives the finished image.
                               deliver(error || data.isEmpty() ? QImage() : decodedImage(data));
                           })
                ->resume();
        },
        [deliver](const platform::Error &) { deliver(QImage()); });
}
