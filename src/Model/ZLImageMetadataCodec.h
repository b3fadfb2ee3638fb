#pragma once

#include "platform/modules/Modules.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The reader and writer of the metadata inside encoded images (Exiv2) behind ZLImageMetadata:
// it lives in the module "image-metadata" (Exif/), loaded the first time an image's properties
// are read or written. Any thread: an upload encodes its photos on workers.
class ZLImageMetadataCodec : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("image-metadata");
    static inline const QString Facility = QStringLiteral("image metadata reader");

    // As ZLImageMetadata::propertiesOfData, for bytes that are not empty.
    virtual std::optional<QVariantMap> propertiesOfData(const QByteArray &data) = 0;
    // The JPEG bytes `jpeg` of an image of `width` by `height` pixels with the entries of
    // `tiffGroup` written as its image tags and those of `exifGroup` as its photo tags, and
    // the pixel sizes as its photo sizes; none when the bytes cannot be rewritten.
    virtual std::optional<QByteArray> JPEGDataWithGroups(const QByteArray &jpeg, int width, int height,
                                                         const QVariantMap &tiffGroup, const QVariantMap &exifGroup) = 0;
};
