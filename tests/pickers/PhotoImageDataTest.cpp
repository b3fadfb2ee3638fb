// The photo picker's JPEG bytes with image properties: which texts land in which group, read
// back from the written file with exiv2, and what the dictionary handed in looks like after.

#include "pickers/ZLPhotoPickerViewController.h"

#include "Model/ZLImageMetadata.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

namespace {

using M = ZLImageMetadata;

// The picture is built in code: 120 by 80 pixels, blue, with one yellow rectangle near the top
// left corner. Its size agrees with the pixel width and height in withGroups(), so change both
// together.
QImage photo()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    painter.fillRect(10, 10, 50, 30, QColor(220, 180, 40));
    return image;
}

// Every Exif datum of the file by its key, as text (the comment without its charset).
std::map<std::string, QString> exifOf(const QByteArray &bytes)
{
    // Exif data may hold one key more than once. The map then keeps the last value, so count()
    // below gives 0 or 1 and says only whether the key is there.
    std::map<std::string, QString> data;
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    // An empty map comes back when there is no image to read, so a caller that expects a key fails
    // on that key and not on a null pointer.
    if (!image.get())
        return data;
    // Exiv2 fills exifData() only here. Without this call the loop would run over nothing and the
    // checks for absent texts would pass for the wrong reason.
    image->readMetadata();
    for (const Exiv2::Exifdatum &datum : image->exifData()) {
        // The text form of a comment value can start with the name of its charset, which would
        // break a comparison with the text handed in. comment() gives the bare text as UTF-8,
        // which also suits the comments in other scripts.
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&datum.value()))
            data[datum.key()] = QString::fromStdString(comment->comment());
        else
            data[datum.key()] = QString::fromStdString(datum.toString());
    }
    return data;
}

// The format is found from the content, since a buffer has no file name to go by. Reading the
// whole picture as well catches data that begins like a JPEG but cannot be decoded.
bool isJpeg(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.format() == "jpeg" && !reader.read().isNull();
}

// The texts are optional, so a missing text and an empty one are two different inputs. The tests
// expect the same result from both: nothing is written.
enum class Text { Absent, Empty, Present };

// Turns a kind into the argument for the picker. The value counts only for Present; Empty gives an
// optional that holds an empty string, not an empty optional.
std::optional<QString> text(Text kind, const QString &value)
{
    switch (kind) {
    case Text::Absent:
        return std::nullopt;
    case Text::Empty:
        return QString();
    case Text::Present:
        return value;
    }
    // Reached only for a value outside the enumerators; a function that returns a value must not
    // run off its end.
    return std::nullopt;
}

// Each of the three groups starts with one entry of its own, so a test can tell a group that was
// added to from one that was replaced. Custom lies outside the groups and shows that other keys
// are kept.
QVariantMap withGroups()
{
    return {{M::kPixelWidth, 120},
            {M::kPixelHeight, 80},
            {M::kExifDictionary, QVariantMap{{QStringLiteral("LensModel"), QStringLiteral("Site lens")}}},
            {M::kTIFFDictionary, QVariantMap{{QStringLiteral("Make"), QStringLiteral("Zenlark")}}},
            {M::kCIFFDictionary, QVariantMap{{QStringLiteral("OwnerName"), QStringLiteral("Field agent")}}},
            {QStringLiteral("Custom"), QStringLiteral("kept")}};
}

// One row of the table: how each of the three texts is handed in, and whether the properties have
// the groups to take them. Without groups only the Custom entry is given.
struct DataCase
{
    const char *name;
    Text comment, description, fileName;
    bool groups;
};

// Test lines name a case by its name.
void PrintTo(const DataCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PhotoImageData : public ::testing::TestWithParam<DataCase>
{
};

TEST_P(PhotoImageData, TextsGoOnlyIntoTheirGroupsAndTheCallersDictionaryStays)
{
    const DataCase c = GetParam();
    const QVariantMap given = c.groups ? withGroups() : QVariantMap{{QStringLiteral("Custom"), QStringLiteral("kept")}};
    // A second map with the same content. Qt's containers share their data until one is written
    // to, so a change made through the first would leave this one with the old entries.
    const QVariantMap before = given;
    const std::optional<QString> comment = text(c.comment, QStringLiteral("Loose cable by the door"));
    const std::optional<QString> description = text(c.description, QStringLiteral("North entrance"));
    const std::optional<QString> fileName = text(c.fileName, QStringLiteral("hazard-1"));

    const std::optional<QByteArray> bytes = ZLPhotoPickerViewController::imageDataFromImage(photo(), given, fileName, comment, description);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(isJpeg(*bytes));
    EXPECT_EQ(given, before);

    const std::map<std::string, QString> exif = exifOf(*bytes);
    // A text reaches the file only when it is not empty and its group already exists; the group is
    // not created for it. For commentOnly this gives true here and false for the description, for
    // presentNoGroups false for both.
    const bool commentWritten = c.comment == Text::Present && c.groups;
    const bool descriptionWritten = c.description == Text::Present && c.groups;
    // Comparing the two truth values checks both directions, so a text that lands in the file
    // without being expected fails as well.
    EXPECT_EQ(exif.count("Exif.Photo.UserComment") == 1, commentWritten);
    if (commentWritten) {
        EXPECT_EQ(exif.at("Exif.Photo.UserComment"), *comment);
    }
    EXPECT_EQ(exif.count("Exif.Image.ImageDescription") == 1, descriptionWritten);
    if (descriptionWritten) {
        EXPECT_EQ(exif.at("Exif.Image.ImageDescription"), *description);
    }
    // The dictionary's own entries pass through.
    if (c.groups) {
        // A missing key is read as an empty string. The test then reports a mismatch, where at()
        // would throw.
        EXPECT_EQ(exif.count("Exif.Photo.LensModel") ? exif.at("Exif.Photo.LensModel") : QString(), QStringLiteral("Site lens"));
        EXPECT_EQ(exif.count("Exif.Image.Make") ? exif.at("Exif.Image.Make") : QString(), QStringLiteral("Zenlark"));
    }
    // The bytes are JPEG; the file name goes with ".png" into the CIFF group, kept with its
    // other entries, or into a new one.
    const QVariantMap working = ZLPhotoPickerViewController::workingProperties(given, fileName, comment, description);
    // A missing group turns into an empty map here, so the checks below need no separate case for
    // it.
    const QVariantMap ciff = working.value(M::kCIFFDictionary).toMap();
    if (c.fileName == Text::Present) {
        EXPECT_EQ(ciff.value(M::kCIFFImageFileName).toString(), QStringLiteral("hazard-1.png"));
        // With groups, OwnerName must survive next to the new file name. Without them the CIFF
        // group is new and holds no owner.
        EXPECT_EQ(ciff.contains(QStringLiteral("OwnerName")), c.groups);
    } else {
        EXPECT_FALSE(ciff.contains(M::kCIFFImageFileName));
        // Without a file name, or with an empty one, no CIFF group is created; the group is there
        // only if it was handed in.
        EXPECT_EQ(working.contains(M::kCIFFDictionary), c.groups);
    }
    EXPECT_EQ(working.value(QStringLiteral("Custom")).toString(), QStringLiteral("kept"));
}

// The rows allAbsent and allEmpty differ only in the input and share all expectations. The row
// presentNoGroups shows the difference between the groups: comment and description are dropped,
// while the file name gets a new CIFF group.
INSTANTIATE_TEST_SUITE_P(Texts, PhotoImageData,
                         ::testing::Values(DataCase{"allAbsent", Text::Absent, Text::Absent, Text::Absent, true},
                                           DataCase{"allEmpty", Text::Empty, Text::Empty, Text::Empty, true},
                                           DataCase{"allPresent", Text::Present, Text::Present, Text::Present, true},
                                           DataCase{"commentOnly", Text::Present, Text::Absent, Text::Empty, true},
                                           DataCase{"descriptionOnly", Text::Empty, Text::Present, Text::Absent, true},
                                           DataCase{"presentNoGroups", Text::Present, Text::Present, Text::Present, false},
                                           DataCase{"absentNoGroups", Text::Absent, Text::Absent, Text::Absent, false}),
                         [](const ::testing::TestParamInfo<DataCase> &info) { return std::string(info.param.name); });

// The keys of the groups exist here, but their values are a string, a list and a number. Having
// the key is not enough for a text to be written: the value must be a dictionary.
TEST(PhotoImageDataInput, GroupsThatAreNoDictionariesDropTheTextsAndTheCiffIsReplaced)
{
    const QVariantMap given{{M::kExifDictionary, QStringLiteral("not a group")},
                            {M::kTIFFDictionary, QVariantList{1, 2, 3}},
                            {M::kCIFFDictionary, 42}};
    const std::optional<QByteArray> bytes = ZLPhotoPickerViewController::imageDataFromImage(
        photo(), given, QStringLiteral("site"), QStringLiteral("comment"), QStringLiteral("description"));
    ASSERT_TRUE(bytes);
    const std::map<std::string, QString> exif = exifOf(*bytes);
    EXPECT_FALSE(exif.count("Exif.Photo.UserComment"));
    EXPECT_FALSE(exif.count("Exif.Image.ImageDescription"));
    const QVariantMap working = ZLPhotoPickerViewController::workingProperties(given, QStringLiteral("site"), QStringLiteral("comment"),
                                                                               QStringLiteral("description"));
    // The number 42 gives way to a new dictionary with the file name as its single entry. The
    // other two wrong values stay as they were handed in.
    EXPECT_EQ(working.value(M::kCIFFDictionary).toMap(), (QVariantMap{{M::kCIFFImageFileName, QStringLiteral("site.png")}}));
    EXPECT_EQ(working.value(M::kExifDictionary), given.value(M::kExifDictionary));
    EXPECT_EQ(working.value(M::kTIFFDictionary), given.value(M::kTIFFDictionary));
}

// Property values may arrive as text where Exif stores numbers, or as lists. Neither may spoil the
// file or keep the comment and description out of it.
TEST(PhotoImageDataInput, NumbersAsTextsAndListsInTheGroups)
{
    QVariantMap given = withGroups();
    // insert() replaces the whole group, so Make from withGroups() is gone and only these three
    // entries remain. The same holds for LensModel in the Exif group below.
    given.insert(M::kTIFFDictionary, QVariantMap{{QStringLiteral("Orientation"), QStringLiteral("1")},
                                                 {QStringLiteral("XResolution"), QStringLiteral("72")},
                                                 {QStringLiteral("Software"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}}});
    given.insert(M::kExifDictionary, QVariantMap{{QStringLiteral("ISOSpeedRatings"), QVariantList{100, 200}},
                                                 {QStringLiteral("ExposureTime"), QStringLiteral("1/60")}});
    const std::optional<QByteArray> bytes =
        ZLPhotoPickerViewController::imageDataFromImage(photo(), given, std::nullopt, QStringLiteral("c"), QStringLiteral("d"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(isJpeg(*bytes));
    const std::map<std::string, QString> exif = exifOf(*bytes);
    // The text "1" has to be stored as a valid orientation, which reads back as "1".
    EXPECT_EQ(exif.count("Exif.Image.Orientation") ? exif.at("Exif.Image.Orientation") : QString(), QStringLiteral("1"));
    EXPECT_EQ(exif.count("Exif.Photo.UserComment") ? exif.at("Exif.Photo.UserComment") : QString(), QStringLiteral("c"));
    EXPECT_EQ(exif.count("Exif.Image.ImageDescription") ? exif.at("Exif.Image.ImageDescription") : QString(), QStringLiteral("d"));
    // A list has no single value to write.
    EXPECT_FALSE(exif.count("Exif.Image.Software"));
}

TEST(PhotoImageDataInput, CommentsInOtherScriptsReadBackWhole)
{
    // Cyrillic, Japanese, and Arabic with a symbol: none of them fits into ASCII, so a comment cut
    // or written in a narrow charset would not read back equal.
    const QString comments[] = {QStringLiteral("Кабель у двери"), QStringLiteral("配線が露出している"), QStringLiteral("سلك مكشوف ✓")};
    for (const QString &comment : comments) {
        const std::optional<QByteArray> bytes =
            ZLPhotoPickerViewController::imageDataFromImage(photo(), withGroups(), std::nullopt, comment, comment);
        ASSERT_TRUE(bytes);
        const std::map<std::string, QString> exif = exifOf(*bytes);
        ASSERT_TRUE(exif.count("Exif.Photo.UserComment"));
        EXPECT_EQ(exif.at("Exif.Photo.UserComment"), comment);
    }
}

TEST(PhotoImageDataInput, ACommentTooLongForTheFileGivesNothingAndOneThatFitsIsWhole)
{
    // The Exif block of a JPEG holds at most 64 KB: a comment of 64 KB cannot be in the file, and
    // a file without it would pass for a success.
    const struct
    {
        // The name goes into the trace, so a failure tells which row it came from.
        const char *name;
        QString comment;
        QString description;
        // Whether bytes are expected at all. The length of a JPEG segment is a 16-bit number, at
        // most 65535, so 65536 characters cannot fit. The 30 KB comment is 30720 characters, and
        // even at two bytes each its 61440 bytes stay below that.
        bool written;
    } cases[] = {
        {"comment of 64 KB", QString(64 * 1024, QLatin1Char('x')), QString(), false},
        {"description of 64 KB", QString(), QString(64 * 1024, QLatin1Char('d')), false},
        {"comment of 30 KB", QString(30 * 1024, QLatin1Char('y')), QString(), true},
        {"both of 20 KB", QString(20 * 1024, QLatin1Char('y')), QString(20 * 1024, QLatin1Char('z')), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> bytes =
            ZLPhotoPickerViewController::imageDataFromImage(photo(), withGroups(), std::nullopt, c.comment, c.description);
        ASSERT_EQ(bytes.has_value(), c.written);
        // For the rows that are too long, having no bytes is the expected result, and there is
        // nothing to read back.
        if (!bytes)
            continue;
        EXPECT_TRUE(isJpeg(*bytes));
        const std::map<std::string, QString> exif = exifOf(*bytes);
        // An empty text is not written, so its key is looked up only when the row has a text for
        // it.
        if (!c.comment.isEmpty()) {
            ASSERT_TRUE(exif.count("Exif.Photo.UserComment"));
            EXPECT_EQ(exif.at("Exif.Photo.UserComment"), c.comment);
        }
        if (!c.description.isEmpty()) {
            ASSERT_TRUE(exif.count("Exif.Image.ImageDescription"));
            EXPECT_EQ(exif.at("Exif.Image.ImageDescription"), c.description);
        }
    }
    // A comment that has no group to go into is not looked for in the file.
    const std::optional<QByteArray> ungrouped = ZLPhotoPickerViewController::imageDataFromImage(
        photo(), QVariantMap{}, std::nullopt, QString(64 * 1024, QLatin1Char('x')), std::nullopt);
    // Its 65536 characters are dropped before they can count against the size, so the picture is
    // still written.
    EXPECT_TRUE(ungrouped);
}

// With no pixels to encode there is no result, however complete the properties and texts are.
TEST(PhotoImageDataInput, ANullImageGivesNothing)
{
    EXPECT_FALSE(ZLPhotoPickerViewController::imageDataFromImage(QImage(), withGroups(), QStringLiteral("a"), QStringLiteral("b"),
                                                                 QStringLiteral("c")));
}

// The quality cannot be read from the file, so it is shown through the pixels: the same picture
// encoded at quality 100 must decode to the same image.
TEST(PhotoImageDataInput, TheQualityIsTheHighest)
{
    const QImage image = photo();
    const std::optional<QByteArray> bytes = ZLPhotoPickerViewController::imageDataFromImage(image, {}, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(bytes);
    // The same pixels as the writer's own encoding at quality 100.
    QByteArray bare;
    QBuffer buffer(&bare);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(image));
    QImage decoded;
    QImage expected;
    ASSERT_TRUE(decoded.loadFromData(*bytes, "JPEG"));
    ASSERT_TRUE(expected.loadFromData(bare, "JPEG"));
    // The pixels are compared and not the bytes, since the two files may differ in what they carry
    // besides the picture. Images of different formats do not compare equal, so both are brought
    // to one format first.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

} // namespace
