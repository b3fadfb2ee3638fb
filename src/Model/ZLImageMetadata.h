#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// JPEG encoding with metadata, and the photo library that answers for an item's address. Shared
// by the upload of picked photos and GeneralHelpers::imageDataFromImage.
//
// A properties dictionary holds plain values at its top ("PixelWidth", "PixelHeight") and
// groups under kExifDictionary and kTIFFDictionary, each mapping the Exif tag names of its IFD
// ("UserComment", "ImageDescription", ...) to their values as text, and kCIFFDictionary. An
// entry of a group's key that is no dictionary counts as no group.
struct ZLImageMetadata
{
    static inline const QString kExifDictionary = QStringLiteral("{Exif}");
    static inline const QString kTIFFDictionary = QStringLiteral("{TIFF}");
    static inline const QString kCIFFDictionary = QStringLiteral("{CIFF}");
    static inline const QString kExifUserComment = QStringLiteral("UserComment");
    static inline const QString kTIFFImageDescription = QStringLiteral("ImageDescription");
    static inline const QString kCIFFImageFileName = QStringLiteral("ImageFileName");
    static inline const QString kPixelWidth = QStringLiteral("PixelWidth");
    static inline const QString kPixelHeight = QStringLiteral("PixelHeight");

    // What the photo library answers for an item's address: whether there is an item, its
    // properties dictionary (none when it has none), or, when the lookup failed, why.
    struct PhotoLibraryAnswer
    {
        std::optional<QVariantMap> metadata;
        std::optional<QString> failure;
        bool found = true;
    };
    using PhotoLibraryLookup = std::function<void(const QUrl &address, std::function<void(PhotoLibraryAnswer)> answer)>;
    // The photo library. By default it reads the item's file when the address is a local file
    // and fails for any other address or a file it cannot open; it answers on the main queue,
    // later. An empty lookup restores that.
    static void setPhotoLibraryLookup(PhotoLibraryLookup lookup);
    static void lookUpPhotoLibraryItem(const QUrl &address, std::function<void(PhotoLibraryAnswer)> answer);

    // The image's JPEG encoding at the highest quality, without metadata; none for a null image
    // or a failed encoder.
    static std::optional<QByteArray> JPEGRepresentation(const QImage &image);
    // The properties of encoded image bytes; none when they are no image. The reader always
    // reports an Exif and a TIFF group (with the sizes and the orientation).
    static std::optional<QVariantMap> propertiesOfData(const QByteArray &data);
    // The properties with the three values merged in: the comment only into an Exif group and
    // the description only into a TIFF group the dictionary already has; the file name (with
    // ".jpg") into the CIFF group. An empty or absent value leaves its entry alone.
    static QVariantMap mergedProperties(const QVariantMap &properties, const std::optional<QString> &fileName,
                                        const std::optional<QString> &userComment,
                                        const std::optional<QString> &imageDescription);
    // JPEG bytes of the image (highest quality) carrying `properties` with the three values
    // merged in. The written file always has an Exif group: the encoder's pixel sizes go there.
    static std::optional<QByteArray> JPEGDataWithMetaData(const QImage &image, const QVariantMap &properties,
                                                          const std::optional<QString> &fileName,
                                                          const std::optional<QString> &userComment,
                                                          const std::optional<QString> &imageDescription);
};
