/*
 * Checks that the JPEG made from a given image carries the metadata of a photo library item, with
 * a new comment and description where allowed. The fixture replaces the library lookup with
 * prepared answers that arrive through the main queue; its run method starts the helper, turns
 * that queue until the completion is called and hands back what was delivered. Exiv2 then reads
 * the bytes independently of the code under test. The last tests cover the plain encoder, the
 * metadata keys and the case where the codec module cannot be loaded, which can only be tried
 * while the module is not yet in the process.
 */
#include "Model/GeneralHelpers.h"
#include "Model/ZLImageMetadata.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/modules/Modules.h"
#include "tests/support/ModuleFolder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Answer = ZLImageMetadata::PhotoLibraryAnswer;

// The given image: its size tells it apart from the item's stored photo.
QImage given()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

// What a reader of the written file finds.
struct Written
{
    bool isJpeg = false;
    int width = 0;
    int height = 0;
    // Optional, so that a missing tag can be told from an empty one. For the maker no such
    // difference is needed, and a missing tag reads as empty text.
    std::optional<std::string> comment;
    std::optional<std::string> description;
    std::string make;
};

Written readBack(const QByteArray &bytes)
{
    Written found;
    // Exiv2 throws when it does not recognise the data, so bytes that are no image end the test
    // with an exception instead of an empty result.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    found.isJpeg = image->mimeType() == "image/jpeg";
    // The pixel size and the Exif tags are filled in only by this call, so it has to come before
    // they are asked for.
    image->readMetadata();
    found.width = image->pixelWidth();
    found.height = image->pixelHeight();
    const Exiv2::ExifData &exif = image->exifData();
    // The comment tag begins with a character set marker; comment() gives the text without it,
    // where toString() could include it.
    if (const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment")); it != exif.end())
        found.comment = dynamic_cast<const Exiv2::CommentValue &>(it->value()).comment();
    if (const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.ImageDescription")); it != exif.end())
        found.description = it->toString();
    if (const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Make")); it != exif.end())
        found.make = it->toString();
    return found;
}

// What the completion delivered. The count is kept beside the bytes so that a second call is
// noticed instead of just overwriting the first result.
struct Delivery
{
    int calls = 0;
    std::optional<QByteArray> bytes;
};

class ImageDataFromImageTest : public ::testing::Test
{
protected:
    // The lookup outlives the fixture. Setting an empty one brings back the default library, which
    // the test of local items relies on.
    void TearDown() override { ZLImageMetadata::setPhotoLibraryLookup({}); }

    // The library answers `answers` (one after another, each on a later turn of the main queue).
    static void libraryAnswers(std::vector<Answer> answers, QUrl *asked = nullptr)
    {
        // The answers are captured by value because the queued replies run after this function has
        // returned. The asked pointer is not owned: its target must live until the lookup has been
        // called.
        ZLImageMetadata::setPhotoLibraryLookup([answers, asked](const QUrl &url, auto reply) {
            if (asked)
                *asked = url;
            for (const Answer &answer : answers)
                platform::dispatch::Queue::main()->async([answer, reply] { reply(answer); });
        });
    }

    static std::shared_ptr<Delivery> run(const QUrl &address, const std::optional<QString> &comment,
                                         const std::optional<QString> &description)
    {
        // Shared with the completion, so a call arriving after this method has returned would
        // still write to a live object.
        auto delivery = std::make_shared<Delivery>();
        GeneralHelpers::imageDataFromImage(given(), address, comment, description, [delivery](std::optional<QByteArray> bytes) {
            ++delivery->calls;
            delivery->bytes = std::move(bytes);
        });
        // No queue has been turned yet, so a completion seen here would have been called
        // synchronously.
        EXPECT_EQ(delivery->calls, 0) << "answered before the library did";
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return delivery->calls > 0; }));
        // Keeps turning the queue for a while after the first completion, so that a second one
        // would be counted before the check for exactly one.
        platform::dispatch::runMainFor(20);
        EXPECT_EQ(delivery->calls, 1);
        return delivery;
    }

    // Seen only by the replaced lookup in the tests that use it, so nothing has to exist at this
    // address.
    const QUrl address{QStringLiteral("assets-library://asset/asset.JPG?id=7&ext=JPG")};
};

// The states a metadata group can have: a proper dictionary, no key at all, or a key whose value
// is not a dictionary. The last must be treated like a missing group.
enum class Group { Present, Absent, NoDictionary };

QVariantMap itemMetadata(Group exif, Group tiff)
{
    // Deliberately unlike the 64 x 48 of the given image, so that a size taken over from the item
    // would show in the written file.
    QVariantMap metadata{{ZLImageMetadata::kPixelWidth, 3000}, {ZLImageMetadata::kPixelHeight, 2000}};
    const auto put = [&](const QString &key, Group group, const QVariantMap &values) {
        if (group == Group::Present)
            metadata.insert(key, values);
        else if (group == Group::NoDictionary)
            metadata.insert(key, QStringLiteral("not a dictionary"));
    };
    put(ZLImageMetadata::kExifDictionary, exif, {{QStringLiteral("UserComment"), QStringLiteral("stored comment")}});
    put(ZLImageMetadata::kTIFFDictionary, tiff,
        {{QStringLiteral("Make"), QStringLiteral("LibraryCam")}, {QStringLiteral("ImageDescription"), QStringLiteral("stored description")}});
    return metadata;
}

TEST_F(ImageDataFromImageTest, TextsGoOnlyIntoTheGroupsTheItemsMetadataHas)
{
    const std::optional<QString> comments[] = {QStringLiteral("the comment"), QString(), std::nullopt};
    const std::optional<QString> descriptions[] = {QStringLiteral("the description"), QString(), std::nullopt};
    // Runs all 81 combinations: three states for each group, and for each text a real value, an
    // empty string and none.
    for (const Group exif : {Group::Present, Group::Absent, Group::NoDictionary})
        for (const Group tiff : {Group::Present, Group::Absent, Group::NoDictionary})
            for (const std::optional<QString> &comment : comments)
                for (const std::optional<QString> &description : descriptions) {
                    SCOPED_TRACE(testing::Message() << "exif " << int(exif) << ", tiff " << int(tiff) << ", comment "
                                                    << (comment ? comment->toStdString() : "absent") << ", description "
                                                    << (description ? description->toStdString() : "absent"));
                    QUrl asked;
                    // The third value of the answer is left at its default here, which stands for
                    // an item that was found; false stands for no item.
                    libraryAnswers({Answer{itemMetadata(exif, tiff), std::nullopt}}, &asked);
                    const auto delivery = run(address, comment, description);
                    EXPECT_EQ(asked, address);
                    ASSERT_TRUE(delivery->bytes);
                    const Written written = readBack(*delivery->bytes);
                    EXPECT_TRUE(written.isJpeg);
                    // The given image, not the item's stored photo.
                    EXPECT_EQ(written.width, 64);
                    EXPECT_EQ(written.height, 48);

                    std::optional<std::string> expectedComment;
                    // The item's group decides whether there is a comment at all, and the argument
                    // only which one. With the group present, an empty comment keeps "stored
                    // comment"; with the group absent, even "the comment" is dropped. The
                    // description follows the TIFF group in the same way.
                    if (exif == Group::Present)
                        expectedComment = comment && !comment->isEmpty() ? comment->toStdString() : "stored comment";
                    EXPECT_EQ(written.comment, expectedComment);
                    std::optional<std::string> expectedDescription;
                    if (tiff == Group::Present)
                        expectedDescription =
                            description && !description->isEmpty() ? description->toStdString() : "stored description";
                    EXPECT_EQ(written.description, expectedDescription);
                    // The maker sits in the same group as the description, so this shows that
                    // replacing one entry keeps the others.
                    EXPECT_EQ(written.make, tiff == Group::Present ? "LibraryCam" : "");
                }
}

TEST_F(ImageDataFromImageTest, FailedLookupNoItemOrNoMetadata)
{
    struct Case
    {
        const char *name;
        std::vector<Answer> answers;
        bool bytes;
        bool logged;
    };
    // A failed lookup gives no bytes although its answer also carries metadata, and it alone is
    // logged. An item without metadata still yields a JPEG, but has no groups to hold the texts.
    // When the library answers twice, the first answer counts: the full metadata that follows must
    // neither change the result nor call the completion again.
    const std::vector<Case> cases = {
        {"failed lookup", {Answer{itemMetadata(Group::Present, Group::Present), QStringLiteral("the library said no")}}, false, true},
        {"no item", {Answer{std::nullopt, std::nullopt, false}}, false, false},
        {"item without metadata", {Answer{std::nullopt, std::nullopt}}, true, false},
        {"library answering twice", {Answer{std::nullopt, std::nullopt, false}, Answer{itemMetadata(Group::Present, Group::Present), std::nullopt}}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        libraryAnswers(c.answers);
        // Has to exist before run, since the error is logged while the queue is being turned.
        platform::log::Capture log;
        const auto delivery = run(address, QStringLiteral("the comment"), QStringLiteral("the description"));
        ASSERT_EQ(bool(delivery->bytes), c.bytes);
        if (delivery->bytes) {
            const Written written = readBack(*delivery->bytes);
            EXPECT_EQ(written.width, 64);
            EXPECT_FALSE(written.comment);
            EXPECT_FALSE(written.description);
        }
        EXPECT_EQ(log.contains(QStringLiteral("the library said no")), c.logged);
        EXPECT_EQ(log.lines(platform::log::Level::Error).size(), c.logged ? 1 : 0);
    }
}

TEST_F(ImageDataFromImageTest, TheDefaultLibraryReadsALocalItemAndGivesNothingForOtherAddresses)
{
    // An item written with a camera maker and both groups.
    const std::optional<QByteArray> stored =
        ZLImageMetadata::JPEGDataWithMetaData(QImage(QSize(20, 10), QImage::Format_RGB32), itemMetadata(Group::Present, Group::Present),
                                              std::nullopt, std::nullopt, std::nullopt);
    // The stored picture is 20 x 10, so the width of 64 checked below proves that the given image
    // was encoded and only the metadata came from the file.
    ASSERT_TRUE(stored);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("item.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(*stored) == stored->size());
    // Flushes the buffered bytes, as the library opens the file by its path and could otherwise
    // find it incomplete.
    file.close();

    const auto local = run(QUrl::fromLocalFile(file.fileName()), QStringLiteral("the comment"), std::nullopt);
    ASSERT_TRUE(local->bytes);
    const Written written = readBack(*local->bytes);
    EXPECT_EQ(written.make, "LibraryCam");
    EXPECT_EQ(written.comment, std::optional<std::string>("the comment"));
    EXPECT_EQ(written.width, 64);

    // A remote address, a local file that does not exist and a library address each end in one
    // logged error and no bytes.
    for (const QUrl &other : {QUrl(QStringLiteral("https://example.com/a.jpg")), QUrl::fromLocalFile(folder.filePath(QStringLiteral("none.jpg"))),
                              QUrl(QStringLiteral("assets-library://asset/asset.JPG?id=404"))}) {
        SCOPED_TRACE(other.toString().toStdString());
        platform::log::Capture log;
        const auto delivery = run(other, QStringLiteral("the comment"), QStringLiteral("the description"));
        EXPECT_FALSE(delivery->bytes);
        EXPECT_EQ(log.lines(platform::log::Level::Error).size(), 1);
    }
}

TEST(ImageMetadata, TheUploadsEncoderIsThisOne)
{
    // The picker's upload and the helpers read and write through the same keys.
    EXPECT_EQ(ZLImageMetadata::kExifDictionary, QStringLiteral("{Exif}"));
    EXPECT_EQ(ZLImageMetadata::kTIFFDictionary, QStringLiteral("{TIFF}"));
    const std::optional<QVariantMap> properties = ZLImageMetadata::propertiesOfData(*ZLImageMetadata::JPEGRepresentation(given()));
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(ZLImageMetadata::kPixelWidth).toInt(), 64);
    EXPECT_FALSE(ZLImageMetadata::JPEGRepresentation(QImage()));
}

// The metadata codec is a module: where it cannot be loaded, an image's metadata is as absent as
// that of bytes it cannot read, and the plain encoding still works.
TEST(ImageMetadata, WithoutItsModuleNoMetadataIsReadOrWritten)
{
    // A module that is already loaded would hide the effect of taking the modules away. If this
    // test runs alone, that means something loaded it too early, which is a failure; after other
    // tests it is expected, and the test is skipped.
    if (tests::WithoutModules::isLoaded("zenlark-image-metadata.so")) {
        ASSERT_FALSE(tests::WithoutModules::runsAlone()) << "the module is loaded before anything asked for it";
        GTEST_SKIP() << "the module was loaded by an earlier test of this process";
    }
    // Declared outside the block because the same bytes are read again once the modules are back.
    std::optional<QByteArray> plain;
    {
        // Modules cannot be found while this object lives. Its end at the closing brace makes them
        // available again, and the last check shows that the failed attempt was not remembered.
        tests::WithoutModules without;
        ASSERT_TRUE(without.isValid());
        plain = ZLImageMetadata::JPEGRepresentation(given());
        ASSERT_TRUE(plain);
        EXPECT_FALSE(ZLImageMetadata::propertiesOfData(*plain));
        // A note to write does not make it fall back to a JPEG without the note: the result is no
        // data at all.
        EXPECT_FALSE(ZLImageMetadata::JPEGDataWithMetaData(given(), QVariantMap(), std::nullopt, QStringLiteral("note"), std::nullopt));
    }
    // Once it can be found, it loads.
    EXPECT_TRUE(ZLImageMetadata::propertiesOfData(*plain));
}

} // namespace
