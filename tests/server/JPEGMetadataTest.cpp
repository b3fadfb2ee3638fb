#include "server/UIImage+JPEG.h"

#include <QColor>
#include <QImage>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    return image;
}

// What a reader of the written file finds.
struct Written
{
    bool isJpeg = false;
    int width = 0;
    int height = 0;
    std::string comment;
    std::string description;
};

Written readBack(const QByteArray &bytes)
{
    Written found;
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    found.isJpeg = image->mimeType() == "image/jpeg";
    image->readMetadata();
    found.width = image->pixelWidth();
    found.height = image->pixelHeight();
    const Exiv2::ExifData &exif = image->exifData();
    const auto comment = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    if (comment != exif.end())
        found.comment = dynamic_cast<const Exiv2::CommentValue &>(comment->value()).comment();
    const auto description = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
    if (description != exif.end())
        found.description = description->toString();
    return found;
}

TEST(JPEGMetadataTest, TheEncoderReportsBothGroups)
{
    const std::optional<QVariantMap> properties = UIImageJPEG::createJPEGMataDataDict(picture());
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(UIImageJPEG::kPixelWidth).toInt(), 64);
    EXPECT_EQ(properties->value(UIImageJPEG::kPixelHeight).toInt(), 48);
    EXPECT_EQ(properties->value(UIImageJPEG::kExifDictionary).typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(properties->value(UIImageJPEG::kTIFFDictionary).typeId(), QMetaType::QVariantMap);
}

TEST(JPEGMetadataTest, CommentAndDescriptionAreInTheWrittenFile)
{
    struct Case
    {
        const char *name;
        QString comment;
        QString description;
    };
    const QList<Case> cases = {
        {"plain", QStringLiteral("Shelf 4, left side"), QStringLiteral("day 1")},
        {"beyond ASCII", QStringLiteral("Küche – Regal ✓"), QStringLiteral("Grüße")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> bytes
            = UIImageJPEG::JPEGDataWithFilename(picture(), QStringLiteral("day 1"), c.comment, c.description);
        ASSERT_TRUE(bytes);
        const Written written = readBack(*bytes);
        EXPECT_TRUE(written.isJpeg);
        EXPECT_EQ(written.width, 64);
        EXPECT_EQ(written.height, 48);
        EXPECT_EQ(QString::fromStdString(written.comment), c.comment);
        EXPECT_EQ(QString::fromStdString(written.description), c.description);
        QImage decoded;
        EXPECT_TRUE(decoded.loadFromData(*bytes, "JPEG"));
        EXPECT_EQ(decoded.size(), QSize(64, 48));
    }
}

TEST(JPEGMetadataTest, EmptyOrAbsentValuesLeaveTheirEntriesAlone)
{
    const std::optional<QByteArray> bytes
        = UIImageJPEG::JPEGDataWithFilename(picture(), std::nullopt, QStringLiteral(""), std::nullopt);
    ASSERT_TRUE(bytes);
    const Written written = readBack(*bytes);
    EXPECT_TRUE(written.comment.empty());
    EXPECT_TRUE(written.description.empty());
}

TEST(JPEGMetadataTest, MergingFollowsTheGroupsOfTheDictionary)
{
    // A comment or description without its group is dropped; the file name makes its group,
    // also over a value that is no group.
    const QVariantMap bare{{UIImageJPEG::kCIFFDictionary, QStringLiteral("not a group")}};
    const QVariantMap merged = UIImageJPEG::mergedProperties(bare, QStringLiteral("p"), QStringLiteral("c"),
                                                             QStringLiteral("d"));
    EXPECT_FALSE(merged.contains(UIImageJPEG::kExifDictionary));
    EXPECT_FALSE(merged.contains(UIImageJPEG::kTIFFDictionary));
    EXPECT_EQ(merged.value(UIImageJPEG::kCIFFDictionary).toMap().value(UIImageJPEG::kCIFFImageFileName),
              QStringLiteral("p.jpg"));

    const QVariantMap grouped{{UIImageJPEG::kExifDictionary, QVariantMap{{QStringLiteral("UserComment"), QStringLiteral("old")}}},
                              {UIImageJPEG::kTIFFDictionary, QVariantMap{}}};
    const QVariantMap replaced = UIImageJPEG::mergedProperties(grouped, std::nullopt, QStringLiteral("new"),
                                                               QStringLiteral("d"));
    EXPECT_EQ(replaced.value(UIImageJPEG::kExifDictionary).toMap().value(UIImageJPEG::kExifUserComment),
              QStringLiteral("new"));
    EXPECT_EQ(replaced.value(UIImageJPEG::kTIFFDictionary).toMap().value(UIImageJPEG::kTIFFImageDescription),
              QStringLiteral("d"));
    EXPECT_FALSE(replaced.contains(UIImageJPEG::kCIFFDictionary));
}

TEST(JPEGMetadataTest, ANullImageGivesNothing)
{
    EXPECT_FALSE(UIImageJPEG::createJPEGMataDataDict(QImage()));
    EXPECT_FALSE(UIImageJPEG::JPEGDataWithFilename(QImage(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
}

} // namespace
