#include "Model/ZLImageMetadata.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QStringList>

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace {

const std::string kPhotoPrefix = "Exif.Photo.";
const std::string kImagePrefix = "Exif.Image.";

// The library writes its warnings to the console; failures reach the caller as absent results.
void quietExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

QString textOfDatum(const Exiv2::Exifdatum &datum)
{
    if (datum.key() == kPhotoPrefix + "UserComment") {
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&datum.value()))
            return QString::fromStdString(comment->comment());
    }
    return QString::fromStdString(datum.toString());
}

QVariantMap groupOf(const QVariantMap &properties, const QString &key)
{
    const QVariant group = properties.value(key);
    return group.typeId() == QMetaType::QVariantMap ? group.toMap() : QVariantMap();
}

bool hasGroup(const QVariantMap &properties, const QString &key)
{
    return properties.value(key).typeId() == QMetaType::QVariantMap;
}

void setDatum(Exiv2::ExifData &exif, const std::string &key, const QString &text)
{
    try {
        if (key == kPhotoPrefix + "UserComment") {
            // Plain ASCII stays readable by every reader; anything else keeps its characters.
            const std::string charset = isAscii(text) ? "charset=Ascii " : "charset=Unicode ";
            exif[key] = charset + text.toStdString();
        } else {
            exif[key] = text.toStdString();
        }
    } catch (const std::exception &error) {
        ZLOG_WARNING(QStringLiteral("image property %1 not written: %2")
                         .arg(QString::fromStdString(key), QString::fromUtf8(error.what())));
    }
}

// Offsets and pointers of the file the values were read from; the writer lays out its own.
bool isLayoutTag(const QString &name)
{
    static const QStringList kLayout = {QStringLiteral("ExifTag"), QStringLiteral("GPSTag"),
                                        QStringLiteral("InteroperabilityTag"), QStringLiteral("JPEGInterchangeFormat"),
                                        QStringLiteral("JPEGInterchangeFormatLength"), QStringLiteral("MakerNote")};
    return kLayout.contains(name);
}

void writeGroup(Exiv2::ExifData &exif, const std::string &prefix, const QVariantMap &group)
{
    for (auto it = group.begin(); it != group.end(); ++it) {
        if (isLayoutTag(it.key()))
            continue;
        const QVariant &value = it.value();
        if (!value.canConvert<QString>() || value.typeId() == QMetaType::QVariantMap
            || value.typeId() == QMetaType::QVariantList)
            continue;
        setDatum(exif, prefix + it.key().toStdString(), value.toString());
    }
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
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QVariantMap> ZLImageMetadata::propertiesOfData(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    quietExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size()));
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        QVariantMap exifGroup;
        QVariantMap tiffGroup;
        for (const Exiv2::Exifdatum &datum : image->exifData()) {
            if (datum.groupName() == "Photo")
                exifGroup.insert(QString::fromStdString(datum.tagName()), textOfDatum(datum));
            else if (datum.groupName() == "Image")
                tiffGroup.insert(QString::fromStdString(datum.tagName()), textOfDatum(datum));
        }
        // Both groups are always reported: an image without them still has a size and an
        // orientation to tell.
        exifGroup.insert(QStringLiteral("PixelXDimension"), image->pixelWidth());
        exifGroup.insert(QStringLiteral("PixelYDimension"), image->pixelHeight());
        if (!tiffGroup.contains(QStringLiteral("Orientation")))
            tiffGroup.insert(QStringLiteral("Orientation"), 1);
        return QVariantMap{{kPixelWidth, image->pixelWidth()},
                           {kPixelHeight, image->pixelHeight()},
                           {kExifDictionary, exifGroup},
                           {kTIFFDictionary, tiffGroup}};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QVariantMap ZLImageMetadata::mergedProperties(const QVariantMap &properties, const std::optional<QString> &fileName,
                                          const std::optional<QString> &userComment,
                                          const std::optional<QString> &imageDescription)
{
    QVariantMap copy = properties;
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
    const std::optional<QByteArray> pixels = JPEGRepresentation(image);
    if (!pixels)
        return std::nullopt;
    quietExiv2();
    try {
        auto target = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(pixels->constData()), long(pixels->size()));
        if (!target.get())
            return std::nullopt;
        target->readMetadata();
        Exiv2::ExifData exif = target->exifData();
        // The encoder's own sizes win over those of the dictionary, which may describe another
        // encoding of the same picture.
        QVariantMap exifGroup = groupOf(merged, kExifDictionary);
        exifGroup.remove(QStringLiteral("PixelXDimension"));
        exifGroup.remove(QStringLiteral("PixelYDimension"));
        writeGroup(exif, kImagePrefix, groupOf(merged, kTIFFDictionary));
        writeGroup(exif, kPhotoPrefix, exifGroup);
        exif["Exif.Photo.PixelXDimension"] = uint32_t(image.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(image.height());
        // A JPEG file has no place for a CIFF group (a camera raw format); the file name reaches
        // the server in the upload's own header.
        target->setExifData(exif);
        target->writeMetadata();
        Exiv2::BasicIo &io = target->io();
        if (io.open() != 0)
            return std::nullopt;
        const long size = io.size();
        Exiv2::DataBuf buffer = io.read(size);
        io.close();
        if (buffer.size_ != size || size <= 0)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(buffer.pData_), int(buffer.size_));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

namespace {

void answerFromLocalFile(const QUrl &address, std::function<void(ZLImageMetadata::PhotoLibraryAnswer)> answer)
{
    platform::dispatch::Queue::main()->async([address, answer = std::move(answer)] {
        ZLImageMetadata::PhotoLibraryAnswer reply;
        QFile file(address.isLocalFile() ? address.toLocalFile() : QString());
        if (!address.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
            reply.failure = QStringLiteral("no photo-library item at %1").arg(address.toDisplayString(QUrl::RemoveUserInfo));
        } else {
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
    photoLibraryLookup() = lookup ? std::move(lookup) : PhotoLibraryLookup(answerFromLocalFile);
}

void ZLImageMetadata::lookUpPhotoLibraryItem(const QUrl &address, std::function<void(PhotoLibraryAnswer)> answer)
{
    photoLibraryLookup()(address, std::move(answer));
}
