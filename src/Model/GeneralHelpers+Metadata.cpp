#include "Model/GeneralHelpers.h"

#include "Model/ZLImageMetadata.h"
#include "platform/foundation/Log.h"

#include <memory>

void GeneralHelpers::imageDataFromImage(const QImage &image, const QUrl &assetURL, const std::optional<QString> &userComment,
                                        const std::optional<QString> &imageDescription,
                                        std::function<void(std::optional<QByteArray>)> completion)
{
    // The library is asked once; a completion already called is never called again.
    auto pending = std::make_shared<std::function<void(std::optional<QByteArray>)>>(std::move(completion));
    const auto finish = [pending](std::optional<QByteArray> bytes) {
        auto done = std::move(*pending);
        *pending = nullptr;
        if (done)
            done(std::move(bytes));
    };
    ZLImageMetadata::lookUpPhotoLibraryItem(assetURL, [image, userComment, imageDescription,
                                                       finish](ZLImageMetadata::PhotoLibraryAnswer answer) {
        if (answer.failure) {
            ZLOG_ERROR(*answer.failure);
            finish(std::nullopt);
            return;
        }
        if (!answer.found) {
            finish(std::nullopt);
            return;
        }
        // The comment and description go only into groups the item's own metadata has; the
        // given image is what is encoded, not the item's file.
        finish(ZLImageMetadata::JPEGDataWithMetaData(image, answer.metadata.value_or(QVariantMap()), std::nullopt,
                                                     userComment, imageDescription));
    });
}
