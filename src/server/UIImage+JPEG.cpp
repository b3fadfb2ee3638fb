/*
 * Produces JPEG bytes with metadata, leaving the encoding, reading and merging to
 * `ZLImageMetadata`. What is decided here is which properties dictionary goes into the bytes: the
 * caller's, the image's own, or the one an image-picker result leads to. The image's own
 * properties are obtained by encoding it and reading the result back.
 */
#include "server/UIImage+JPEG.h"

#include "platform/foundation/Log.h"

std::optional<QByteArray> UIImageJPEG::JPEGRepresentation(const QImage &image)
{
    return ZLImageMetadata::JPEGRepresentation(image);
}

std::optional<QVariantMap> UIImageJPEG::propertiesOfData(const QByteArray &data)
{
    return ZLImageMetadata::propertiesOfData(data);
}

// The encoded bytes serve only to read the properties from and are then dropped, so
// `JPEGDataWithFilename()` passes the image on again for the final encoding.
std::optional<QVariantMap> UIImageJPEG::createJPEGMataDataDict(const QImage &image)
{
    const std::optional<QByteArray> bytes = JPEGRepresentation(image);
    if (!bytes)
        return std::nullopt;
    return propertiesOfData(*bytes);
}

QVariantMap UIImageJPEG::mergedProperties(const QVariantMap &properties, const std::optional<QString> &fileName,
                                          const std::optional<QString> &userComment,
                                          const std::optional<QString> &imageDescription)
{
    return ZLImageMetadata::mergedProperties(properties, fileName, userComment, imageDescription);
}

std::optional<QByteArray> UIImageJPEG::JPEGDataWithMetaData(const QImage &image, const QVariantMap &properties,
                                                            const std::optional<QString> &fileName,
                                                            const std::optional<QString> &userComment,
                                                            const std::optional<QString> &imageDescription)
{
    return ZLImageMetadata::JPEGDataWithMetaData(image, properties, fileName, userComment, imageDescription);
}

std::optional<QByteArray> UIImageJPEG::JPEGDataWithFilename(const QImage &image, const std::optional<QString> &fileName,
                                                            const std::optional<QString> &userComment,
                                                            const std::optional<QString> &imageDescription)
{
    const std::optional<QVariantMap> properties = createJPEGMataDataDict(image);
    // Unreadable properties end the call with no bytes, whereas the picker method below falls back
    // to the plain encoding.
    if (!properties)
        return std::nullopt;
    return JPEGDataWithMetaData(image, *properties, fileName, userComment, imageDescription);
}

void UIImageJPEG::setPhotoLibraryLookup(PhotoLibraryLookup lookup)
{
    ZLImageMetadata::setPhotoLibraryLookup(std::move(lookup));
}

// Tries the sources in a fixed order: the capture's dictionary, then the library item's address,
// then the image itself. Each branch calls `completion` and returns, or hands it to the lookup.
void UIImageJPEG::JPEGDataWithMetaDataFromImagePickerInfo(const QImage &image, const std::optional<UIImagePickerInfo> &info,
                                                          const std::optional<QString> &fileName,
                                                          const std::optional<QString> &userComment,
                                                          const std::optional<QString> &imageDescription,
                                                          std::function<void(std::optional<QByteArray>)> completion)
{
    // Everything is captured by copy because the library's answer can arrive after this call has
    // returned. Nothing is encoded until the fallback is actually called.
    auto fallback = [image, fileName, userComment, imageDescription]() -> std::optional<QByteArray> {
        if (const std::optional<QVariantMap> own = createJPEGMataDataDict(image))
            return JPEGDataWithMetaData(image, *own, fileName, userComment, imageDescription);
        return JPEGRepresentation(image);
    };
    if (!info) {
        completion(fallback());
        return;
    }
    const QVariant metadata = info->value(UIImagePickerControllerMediaMetadata);
    // Only the type is tested, so an empty dictionary counts as the capture's metadata and neither
    // the library nor the fallback is used.
    if (metadata.typeId() == QMetaType::QVariantMap) {
        completion(JPEGDataWithMetaData(image, metadata.toMap(), fileName, userComment, imageDescription));
        return;
    }
    const QVariant address = info->value(UIImagePickerControllerMediaURL);
    // The value must hold a `QUrl`; an address stored as text fails the test and takes the
    // fallback.
    if (address.typeId() == QMetaType::QUrl && address.toUrl().isValid()) {
        // `completion` is moved into the callback and must not be used here afterwards, which is
        // why the branch returns right after starting the lookup.
        ZLImageMetadata::lookUpPhotoLibraryItem(address.toUrl(), [image, fileName, userComment, imageDescription, fallback,
                                                                  completion = std::move(completion)](PhotoLibraryAnswer answer) {
            // A failed lookup is logged but not passed on: the caller still gets the image with
            // its own properties. An item that is missing or has no metadata ends the same way,
            // without a log entry.
            if (answer.failure) {
                ZLOG_ERROR(*answer.failure);
                completion(fallback());
            } else if (answer.found && answer.metadata) {
                completion(JPEGDataWithMetaData(image, *answer.metadata, fileName, userComment, imageDescription));
            } else {
                completion(fallback());
            }
        });
        return;
    }
    completion(fallback());
}
