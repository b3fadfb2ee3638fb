/*
 * Encodes an image as JPEG with Qt, merges up to three texts into its properties dictionary and
 * lets the codec module write the result into the encoded bytes. Reading goes through the same
 * codec, which is asked for only once there are bytes to work on. A separate, replaceable lookup
 * function answers for photo-library addresses, by default from local files through the same
 * reader.
 */
#include "Model/ZLImageMetadata.h"

#include "Model/ZLImageMetadataCodec.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QStringList>

namespace {

// The metadata codec, loaded at its first use; none (logged by the loader) when its module
// cannot be loaded, and the metadata is then as absent as that of bytes it cannot read.
ZLImageMetadataCodec *metadataCodec()
{
    ZLImageMetadataCodec *codec = nullptr;
    if (const platform::Error error = platform::modules::load(ZLImageMetadataCodec::ModuleName, ZLImageMetadataCodec::Facility, codec))
        return nullptr;
    return codec;
}

// Gives a copy, so a changed group has to be inserted into the dictionary again. An absent group
// and an empty one look alike here; hasGroup() tells them apart.
QVariantMap groupOf(const QVariantMap &properties, const QString &key)
{
    const QVariant group = properties.value(key);
    return group.typeId() == QMetaType::QVariantMap ? group.toMap() : QVariantMap();
}

bool hasGroup(const QVariantMap &properties, const QString &key)
{
    return properties.value(key).typeId() == QMetaType::QVariantMap;
}

} // namespace

std::optional<QByteArray> ZLImageMetadata::JPEGRepresentation(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // A writer that reports success but leaves no bytes counts as failed too.
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QVariantMap> ZLImageMetadata::propertiesOfData(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    ZLImageMetadataCodec *codec = metadataCodec();
    if (!codec)
        return std::nullopt;
    return codec->propertiesOfData(data);
}

QVariantMap ZLImageMetadata::mergedProperties(const QVariantMap &properties, const std::optional<QString> &fileName,
                                          const std::optional<QString> &userComment,
                                          const std::optional<QString> &imageDescription)
{
    QVariantMap copy = properties;
    // The presence test keeps the merge from creating an Exif group: with only a TIFF group in the
    // dictionary, a comment "Roof" is dropped. The description below follows the same rule for its
    // TIFF group.
    if (userComment && !userComment->isEmpty() && hasGroup(copy, kExifDictionary)) {
        QVariantMap group = groupOf(copy, kExifDictionary);
        group.insert(kExifUserComment, *userComment);
        copy.insert(kExifDictionary, group);
    }
    if (imageDescription && !imageDescription->isEmpty() && hasGroup(copy, kTIFFDictionary)) {
        QVariantMap group = groupOf(copy, kTIFFDictionary);
        group.insert(kTIFFImageDescription, *imageDescription);
        copy.insert(kTIFFDictionary, group);
    }
    // Unlike the two texts above, the name creates its group when there is none: "IMG_1" gives a
    // CIFF group holding "IMG_1.jpg".
    if (fileName && !fileName->isEmpty()) {
        QVariantMap group = groupOf(copy, kCIFFDictionary);
        group.insert(kCIFFImageFileName, *fileName + QStringLiteral(".jpg"));
        copy.insert(kCIFFDictionary, group);
    }
    return copy;
}

std::optional<QByteArray> ZLImageMetadata::JPEGDataWithMetaData(const QImage &image, const QVariantMap &properties,
                                                            const std::optional<QString> &fileName,
                                                            const std::optional<QString> &userComment,
                                                            const std::optional<QString> &imageDescription)
{
    const QVariantMap merged = mergedProperties(properties, fileName, userComment, imageDescription);
    // The pixels are encoded first, without metadata, because the codec rewrites finished JPEG
    // bytes. A null image therefore ends here, before the codec is loaded.
    const std::optional<QByteArray> pixels = JPEGRepresentation(image);
    if (!pixels)
        return std::nullopt;
    ZLImageMetadataCodec *codec = metadataCodec();
    if (!codec)
        return std::nullopt;
    // The encoder's own sizes win over those of the dictionary, which may describe another
    // encoding of the same picture. A JPEG file has no place for a CIFF group (a camera raw
    // format); the file name reaches the server in the upload's own header.
    QVariantMap exifGroup = groupOf(merged, kExifDictionary);
    exifGroup.remove(QStringLiteral("PixelXDimension"));
    exifGroup.remove(QStringLiteral("PixelYDimension"));
    return codec->JPEGDataWithGroups(*pixels, image.width(), image.height(), groupOf(merged, kTIFFDictionary), exifGroup);
}

namespace {

// Both the file access and the answer happen in the posted task, so the caller gets its answer
// after this function has returned. The answer is called without a test and must not be empty.
void answerFromLocalFile(const QUrl &address, std::function<void(ZLImageMetadata::PhotoLibraryAnswer)> answer)
{
    platform::dispatch::Queue::main()->async([address, answer = std::move(answer)] {
        ZLImageMetadata::PhotoLibraryAnswer reply;
        QFile file(address.isLocalFile() ? address.toLocalFile() : QString());
        if (!address.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
            // User name and password are cut from the address, so they do not end up in the
            // failure text.
            reply.failure = QStringLiteral("no photo-library item at %1").arg(address.toDisplayString(QUrl::RemoveUserInfo));
        } else {
            // A file that opens but holds no readable image leaves both the metadata and the
            // failure unset; only a file that cannot be opened counts as a failed lookup.
            reply.metadata = ZLImageMetadata::propertiesOfData(file.readAll());
        }
        answer(std::move(reply));
    });
}

ZLImageMetadata::PhotoLibraryLookup &photoLibraryLookup()
{
    static ZLImageMetadata::PhotoLibraryLookup lookup = answerFromLocalFile;
    return lookup;
}

} // namespace

void ZLImageMetadata::setPhotoLibraryLookup(PhotoLibraryLookup lookup)
{
    // An empty function would throw when called. Putting the default in its place means the stored
    // lookup can be called without a test.
    photoLibraryLookup() = lookup ? std::move(lookup) : PhotoLibraryLookup(answerFromLocalFile);
}

void ZLImageMetadata::lookUpPhotoLibraryItem(const QUrl &address, std::function<void(PhotoLibraryAnswer)> answer)
{
    photoLibraryLookup()(address, std::move(answer));
}
