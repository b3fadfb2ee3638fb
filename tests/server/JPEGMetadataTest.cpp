/*
 * Builds JPEG bytes with a comment, a description and camera data, then reads them back with
 * Exiv2, so that the result is judged by a reader other than the code that wrote it. The first
 * tests cover plain encoding and the merging of values into the property groups. The later ones go
 * through the picker entry, where the metadata comes from the picker's result, from a photo
 * library lookup or, failing both, from the encoder. A lookup can answer after the call has
 * returned, so those tests pump the main queue. The lookup is a shared setting, which the picker
 * fixture resets after each test.
 */
#include "server/UIImage+JPEG.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

// The sides differ, so swapped width and height would be noticed.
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
    std::string make;
};

// Entries that the file lacks leave their strings empty, so an absent entry and an empty one look
// the same to the caller. Size and Exif data are filled in by readMetadata() and can't be read
// before it. Bytes that Exiv2 doesn't recognise make open() throw, which fails the test.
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
    // findKey() gives end() for a missing key, which must not be dereferenced. The comment is read
    // through CommentValue because its plain string form can carry a charset prefix, while
    // comment() gives the text alone.
    if (comment != exif.end())
        found.comment = dynamic_cast<const Exiv2::CommentValue &>(comment->value()).comment();
    const auto description = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
    if (description != exif.end())
        found.description = description->toString();
    const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
    if (make != exif.end())
        found.make = make->toString();
    return found;
}

TEST(JPEGMetadataTest, TheEncoderReportsBothGroups)
{
    const std::optional<QVariantMap> properties = UIImageJPEG::createJPEGMataDataDict(picture());
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(UIImageJPEG::kPixelWidth).toInt(), 64);
    EXPECT_EQ(properties->value(UIImageJPEG::kPixelHeight).toInt(), 48);
    // Merging adds a comment or description only to a group that exists, so the encoder has to
    // deliver both groups as maps, even for a picture without any camera data.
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
    // The check mark and the dash are outside Latin-1, so the second case would fail if the text
    // passed through an 8-bit Latin encoding on its way to the file.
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
        // Reading the metadata says nothing about the pixels, so the picture is decoded as well to
        // show that adding the entries left it intact.
        EXPECT_TRUE(decoded.loadFromData(*bytes, "JPEG"));
        EXPECT_EQ(decoded.size(), QSize(64, 48));
    }
}

TEST(JPEGMetadataTest, EmptyOrAbsentValuesLeaveTheirEntriesAlone)
{
    // The comment is given but empty, while the description and the file name are absent; neither
    // text may leave anything in the file.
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
    // The extension is added to the name, so "p" is stored as "p.jpg", and the text that stood in
    // the group's place is replaced by a map.
    EXPECT_EQ(merged.value(UIImageJPEG::kCIFFDictionary).toMap().value(UIImageJPEG::kCIFFImageFileName),
              QStringLiteral("p.jpg"));

    // An empty group is still a group: the description goes into the empty TIFF map, and "old"
    // gives way to "new" in the Exif map. With no file name passed, no CIFF group may appear.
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
    // Failure is an empty optional, not an empty map or an empty byte array.
    EXPECT_FALSE(UIImageJPEG::createJPEGMataDataDict(QImage()));
    EXPECT_FALSE(UIImageJPEG::JPEGDataWithFilename(QImage(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
}

// A picker result's metadata, told apart from the encoder's own by its camera maker.
QVariantMap cameraProperties(const QString &make)
{
    // The Exif group is included although it is empty, because the comment would be dropped
    // without it.
    return {{UIImageJPEG::kExifDictionary, QVariantMap{}},
            {UIImageJPEG::kTIFFDictionary, QVariantMap{{QStringLiteral("Make"), make}}}};
}

// bytes is empty both before the completion has run and when it ran with nothing; calls tells the
// two apart.
struct PickerDelivery
{
    int calls = 0;
    std::optional<QByteArray> bytes;
};

// Runs the picker entry on `info`; `before` tells whether the completion ran before it returned.
std::shared_ptr<PickerDelivery> pick(const QImage &image, const std::optional<UIImagePickerInfo> &info, bool *before = nullptr)
{
    // Shared with the completion, which may run long after this function has returned.
    auto delivery = std::make_shared<PickerDelivery>();
    UIImageJPEG::JPEGDataWithMetaDataFromImagePickerInfo(image, info, QStringLiteral("scan"), QStringLiteral("the comment"),
                                                         QStringLiteral("the description"),
                                                         [delivery](std::optional<QByteArray> bytes) {
                                                             ++delivery->calls;
                                                             delivery->bytes = std::move(bytes);
                                                         });
    // The count is read right after the call, before the main queue gets a chance to run, so it is
    // 1 only if the completion ran inside the call.
    if (before)
        *before = delivery->calls == 1;
    return delivery;
}

class JPEGPickerTest : public ::testing::Test
{
protected:
    // A test's lookup captures its local variables by reference, so it must not outlive the test.
    // An empty function brings back the default library that the last test relies on.
    void TearDown() override { UIImageJPEG::setPhotoLibraryLookup({}); }
};

TEST_F(JPEGPickerTest, WithoutLibraryAddressTheBytesArriveBeforeReturning)
{
    struct Case
    {
        const char *name;
        std::optional<UIImagePickerInfo> info;
        std::string make;
    };
    // Metadata that isn't a dictionary is treated as if there were none. In the first three cases
    // the encoder's own properties are used, which name no maker; only the last one carries
    // "SampleCam" through to the file.
    const std::vector<Case> cases = {
        {"no result", std::nullopt, ""},
        {"neither key", UIImagePickerInfo{{QStringLiteral("other"), 1}}, ""},
        {"metadata that is no dictionary", UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaMetadata, QStringLiteral("x")}}, ""},
        {"camera metadata", UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaMetadata, cameraProperties(QStringLiteral("SampleCam"))}}, "SampleCam"},
    };
    for (const Case &c : cases) {
        bool before = false;
        const auto delivery = pick(picture(), c.info, &before);
        EXPECT_TRUE(before) << c.name;
        EXPECT_EQ(delivery->calls, 1) << c.name;
        ASSERT_TRUE(delivery->bytes) << c.name;
        const Written written = readBack(*delivery->bytes);
        EXPECT_TRUE(written.isJpeg) << c.name;
        EXPECT_EQ(written.comment, "the comment") << c.name;
        EXPECT_EQ(written.description, "the description") << c.name;
        EXPECT_EQ(written.make, c.make) << c.name;
    }
}

TEST_F(JPEGPickerTest, CameraMetadataThatCannotBeWrittenGivesNothingAndNoFallback)
{
    // The null image can't be encoded. The completion still has to run, once and with nothing,
    // instead of being skipped or followed by another attempt with the encoder's own metadata.
    const auto delivery = pick(QImage(), UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaMetadata, cameraProperties(QStringLiteral("C"))}});
    EXPECT_EQ(delivery->calls, 1);
    EXPECT_FALSE(delivery->bytes);
}

// All three answers give a picture with the comment in it. Only the first brings a maker, and only
// the failed lookup leaves its reason in the log.
TEST_F(JPEGPickerTest, ALibraryItemGivesItsMetadataLater)
{
    struct Case
    {
        const char *name;
        UIImageJPEG::PhotoLibraryAnswer answer;
        std::string make;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"item with metadata", {cameraProperties(QStringLiteral("LibraryCam")), std::nullopt}, "LibraryCam", false},
        {"item without metadata", {std::nullopt, std::nullopt}, "", false},
        {"failed lookup", {std::nullopt, QStringLiteral("the library said no")}, "", true},
    };
    const QUrl address(QStringLiteral("assets-library://asset/asset.JPG?id=1"));
    for (const Case &c : cases) {
        QUrl asked;
        UIImageJPEG::setPhotoLibraryLookup([&asked, answer = c.answer](const QUrl &url, auto reply) {
            asked = url;
            platform::dispatch::Queue::main()->async([answer, reply] { reply(answer); });
        });
        // A new capture for each case, opened before the pick, so a message from one case can't be
        // found in the next.
        platform::log::Capture log;
        // Starts as true, so the check below passes only if pick() really set it to false.
        bool before = true;
        const auto delivery = pick(picture(), UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaURL, address}}, &before);
        EXPECT_FALSE(before) << c.name;
        EXPECT_EQ(asked, address) << c.name;
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return delivery->calls > 0; })) << c.name;
        platform::dispatch::runMainFor(20);
        EXPECT_EQ(delivery->calls, 1) << c.name;
        ASSERT_TRUE(delivery->bytes) << c.name;
        const Written written = readBack(*delivery->bytes);
        EXPECT_EQ(written.comment, "the comment") << c.name;
        EXPECT_EQ(written.make, c.make) << c.name;
        EXPECT_EQ(log.contains(QStringLiteral("the library said no")), c.logged) << c.name;
    }
}

TEST_F(JPEGPickerTest, TheDefaultLibraryReadsALocalItemAndRefusesOtherAddresses)
{
    // Produces a JPEG whose maker is known, to serve as the library item.
    const auto camera = pick(picture(), UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaMetadata, cameraProperties(QStringLiteral("FileCam"))}});
    ASSERT_TRUE(camera->bytes);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("item.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*camera->bytes) == camera->bytes->size());
    // Closing writes out what is still buffered; the lookup opens the file by its path and has to
    // find all of it.
    file.close();

    const auto local = pick(picture(), UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaURL, QUrl::fromLocalFile(file.fileName())}});
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return local->calls > 0; }));
    ASSERT_TRUE(local->bytes);
    // The picture passed in has no maker, so "FileCam" can only have been read from the file on
    // disk.
    EXPECT_EQ(readBack(*local->bytes).make, "FileCam");

    // Opened after the local item has been handled, so the one error counted at the end belongs to
    // the refused address. That pick still delivers a picture with the comment, but without a
    // maker.
    platform::log::Capture log;
    const auto remote = pick(picture(), UIImagePickerInfo{{UIImageJPEG::UIImagePickerControllerMediaURL, QUrl(QStringLiteral("https://example.com/a.jpg"))}});
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return remote->calls > 0; }));
    ASSERT_TRUE(remote->bytes);
    EXPECT_EQ(readBack(*remote->bytes).comment, "the comment");
    EXPECT_EQ(readBack(*remote->bytes).make, "");
    EXPECT_EQ(log.lines(platform::log::Level::Error).size(), 1);
}

} // namespace
