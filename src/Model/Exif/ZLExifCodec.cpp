// The module "image-metadata": the Exif and TIFF groups of JPEG bytes, read and written with
// Exiv2.

#include "Model/ZLImageMetadata.h"
#include "Model/ZLImageMetadataCodec.h"
#include "platform/foundation/Log.h"

#include <QStringList>

#include <exiv2/exiv2.hpp>

namespace {

// Exiv2 keys join family, group and tag name: the map key "Orientation" of the TIFF group is
// written as "Exif.Image.Orientation".
const std::string kPhotoPrefix = "Exif.Photo.";
const std::string kImagePrefix = "Exif.Image.";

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
    // The general text form of a user comment can begin with a charset marker; comment() gives the
    // words alone. A value of another type falls through to toString().
    if (datum.key() == kPhotoPrefix + "UserComment") {
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&datum.value()))
            return QString::fromStdString(comment->comment());
    }
    // The stored value rather than Exiv2's readable rendering: an exposure time comes out like
    // "1/100", which setDatum can parse again.
    return QString::fromStdString(datum.toString());
}

void setDatum(Exiv2::ExifData &exif, const std::string &key, const QString &text)
{
    // Caught per tag, so a name Exiv2 rejects costs that one entry and writeGroup goes on with the
    // next.
    try {
        if (key == kPhotoPrefix + "UserComment") {
            // Plain ASCII stays readable by every reader; anything else keeps its characters.
            const std::string charset = isAscii(text) ? "charset=Ascii " : "charset=Unicode ";
            exif[key] = charset + text.toStdString();
        } else {
            // Indexing adds the tag when it is missing; the text is then parsed by the tag's type,
            // so "6" for Orientation is stored as a number.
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

// Keeps no state between calls: each method opens its own image in memory and turns a standard
// exception from Exiv2 into an empty result.
class ZLExifCodec : public ZLImageMetadataCodec
{
public:
    // The library writes its warnings to the console; failures reach the caller as absent results.
    ZLExifCodec() { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); }

    std::optional<QVariantMap> propertiesOfData(const QByteArray &data) override
    {
        try {
            auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size()));
            if (!image.get())
                return std::nullopt;
            // Opening only recognises the format; the tags and the pixel size are filled in here,
            // so this must come before both are read.
            image->readMetadata();
            QVariantMap exifGroup;
            QVariantMap tiffGroup;
            // Tags of other groups, such as GPS, are left out. Keys are bare tag names, the form
            // writeGroup expects; a repeated tag keeps its last value.
            for (const Exiv2::Exifdatum &datum : image->exifData()) {
                if (datum.groupName() == "Photo")
                    exifGroup.insert(QString::fromStdString(datum.tagName()), textOfDatum(datum));
                else if (datum.groupName() == "Image")
                    tiffGroup.insert(QString::fromStdString(datum.tagName()), textOfDatum(datum));
            }
            // Both groups are always reported: an image without them still has a size and an
            // orientation to tell.
            exifGroup.insert(QStringLiteral("PixelXDimension"), image->pixelWidth());
            // Like the width, set after the loop so that the image's real size replaces a recorded
            // one: a tag saying 3000 on an image 1500 high is reported as 1500.
            exifGroup.insert(QStringLiteral("PixelYDimension"), image->pixelHeight());
            // 1 is the upright orientation. This default is a number, while an orientation read
            // from the image is text such as "6".
            if (!tiffGroup.contains(QStringLiteral("Orientation")))
                tiffGroup.insert(QStringLiteral("Orientation"), 1);
            return QVariantMap{{ZLImageMetadata::kPixelWidth, image->pixelWidth()},
                               {ZLImageMetadata::kPixelHeight, image->pixelHeight()},
                               {ZLImageMetadata::kExifDictionary, exifGroup},
                               {ZLImageMetadata::kTIFFDictionary, tiffGroup}};
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    std::optional<QByteArray> JPEGDataWithGroups(const QByteArray &jpeg, int width, int height,
                                                 const QVariantMap &tiffGroup, const QVariantMap &exifGroup) override
    {
        try {
            auto target = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), long(jpeg.size()));
            if (!target.get())
                return std::nullopt;
            target->readMetadata();
            // Starts from the tags the JPEG already has: the groups overwrite or add to them, and
            // tags they don't name stay.
            Exiv2::ExifData exif = target->exifData();
            writeGroup(exif, kImagePrefix, tiffGroup);
            writeGroup(exif, kPhotoPrefix, exifGroup);
            // Written after the groups, so the caller's size wins over a PixelXDimension copied
            // from the source image.
            exif["Exif.Photo.PixelXDimension"] = uint32_t(width);
            exif["Exif.Photo.PixelYDimension"] = uint32_t(height);
            // The edits so far went to a copy; without this the image would be written with its
            // old tags.
            target->setExifData(exif);
            target->writeMetadata();
            // The image was opened from memory, so its io now holds the whole rewritten JPEG,
            // which is reopened to be read from the start.
            Exiv2::BasicIo &io = target->io();
            if (io.open() != 0)
                return std::nullopt;
            const long size = io.size();
            Exiv2::DataBuf buffer = io.read(size);
            io.close();
            if (buffer.size_ != size || size <= 0)
                return std::nullopt;
            // Copies the bytes, as the buffer frees its own on return.
            return QByteArray(reinterpret_cast<const char *>(buffer.pData_), int(buffer.size_));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

} // namespace

ZENLARK_MODULE(image_metadata, ZLExifCodec)
