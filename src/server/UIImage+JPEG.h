#pragma once

#include "Model/ZLImageMetadata.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// JPEG bytes of an image with its metadata and three values of the caller: a user comment
// (Exif), an image description (TIFF) and a file name (CIFF). Every encoding is at the highest
// quality. The encoder, reader and writer are ZLImageMetadata's.
//
// A properties dictionary holds plain values at its top ("PixelWidth", "PixelHeight") and
// groups under kExifDictionary and kTIFFDictionary, each mapping the Exif tag names of its
// IFD ("UserComment", "ImageDescription", ...) to their values as text, and kCIFFDictionary.
// The encoder always reports an Exif and a TIFF group, so a comment or description always has
// its group to go into.
//
// An image-picker result is a dictionary: the capture's own properties dictionary under
// UIImagePickerControllerMediaMetadata, or the picked photo-library item's address (a QUrl)
// under UIImagePickerControllerMediaURL.
using UIImagePickerInfo = QVariantMap;

struct UIImageJPEG
{
    static inline const QString UIImagePickerControllerMediaMetadata = QStringLiteral("UIImagePickerControllerMediaMetadata");
    static inline const QString UIImagePickerControllerMediaURL = QStringLiteral("UIImagePickerControllerMediaURL");

    // What the photo library answers for an item's address (ZLImageMetadata's library, which
    // GeneralHelpers shares).
    using PhotoLibraryAnswer = ZLImageMetadata::PhotoLibraryAnswer;
    using PhotoLibraryLookup = ZLImageMetadata::PhotoLibraryLookup;
    // The photo library the picker entry asks. By default it reads the item's file when the
    // address is a local file and fails for any other address; it answers on the main queue,
    // later. An empty lookup restores that.
    static void setPhotoLibraryLookup(PhotoLibraryLookup lookup);

    static inline const QString kExifDictionary = QStringLiteral("{Exif}");
    static inline const QString kTIFFDictionary = QStringLiteral("{TIFF}");
    static inline const QString kCIFFDictionary = QStringLiteral("{CIFF}");
    static inline const QString kExifUserComment = QStringLiteral("UserComment");
    static inline const QString kTIFFImageDescription = QStringLiteral("ImageDescription");
    static inline const QString kCIFFImageFileName = QStringLiteral("ImageFileName");
    static inline const QString kPixelWidth = QStringLiteral("PixelWidth");
    static inline const QString kPixelHeight = QStringLiteral("PixelHeight");

    // The image's JPEG encoding without metadata; none for a null image or a failed encoder.
    static std::optional<QByteArray> JPEGRepresentation(const QImage &image);
    // The properties of the image's JPEG encoding; none when it cannot be encoded or read.
    static std::optional<QVariantMap> createJPEGMataDataDict(const QImage &image);
    // The properties of encoded image bytes; none when they are no image.
    static std::optional<QVariantMap> propertiesOfData(const QByteArray &data);
    // JPEG bytes of the image carrying `properties` with the three values merged in; an empty
    // or absent value leaves its entry alone.
    static std::optional<QByteArray> JPEGDataWithMetaData(const QImage &image, const QVariantMap &properties,
                                                          const std::optional<QString> &fileName,
                                                          const std::optional<QString> &userComment,
                                                          const std::optional<QString> &imageDescription);
    // The same with the image's own properties.
    static std::optional<QByteArray> JPEGDataWithFilename(const QImage &image, const std::optional<QString> &fileName,
                                                          const std::optional<QString> &userComment,
                                                          const std::optional<QString> &imageDescription);
    // JPEG bytes carrying the metadata of the capture itself: the picker result's properties
    // dictionary, else the photo-library item's, else (no result, no usable key, or no item
    // metadata) the image's own properties with the three values, or its plain encoding when
    // those cannot be read. `completion` runs exactly once: before returning, except for a
    // library address, where it runs on the main queue with the library's answer.
    static void JPEGDataWithMetaDataFromImagePickerInfo(const QImage &image, const std::optional<UIImagePickerInfo> &info,
                                                        const std::optional<QString> &fileName,
                                                        const std::optional<QString> &userComment,
                                                        const std::optional<QString> &imageDescription,
                                                        std::function<void(std::optional<QByteArray>)> completion);
    // The properties dictionary with the three values merged in, as JPEGDataWithMetaData writes it.
    static QVariantMap mergedProperties(const QVariantMap &properties, const std::optional<QString> &fileName,
                                        const std::optional<QString> &userComment,
                                        const std::optional<QString> &imageDescription);
};
