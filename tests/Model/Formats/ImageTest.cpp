/*
 * Checks the images ZLFormats makes: recoloured icons, one-pixel fills, widget snapshots, pictures
 * from raw pixel buffers and files from the package. A three-pixel picture with full, half and no
 * coverage runs through the masking tests, and one helper checks that the shape stays while the
 * colour changes. Tests that read files use a fixture that points the main bundle path at a
 * temporary directory and back again afterwards. Repeated and altered inputs show that a changed
 * picture does not get an earlier result.
 */
#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Opaque red, half-covered red, nothing: one pixel of each coverage.
QImage coverageImage()
{
    // Format_ARGB32 stores colour unmultiplied, so the half-covered pixel keeps red 255 beside
    // alpha 128.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(255, 0, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    return image;
}

void expectRecolouredCoverage(const QImage &result, const QColor &color)
{
    // A failure here ends the helper alone, not the test that called it, and keeps a null result
    // from being read pixel by pixel.
    ASSERT_FALSE(result.isNull());
    ASSERT_EQ(result.size(), QSize(3, 1));
    // Brings the result to unmultiplied channels, whatever format masking returned. Premultiplied
    // storage can round the colour at half alpha, hence the tolerance of 2 below.
    const QImage pixels = result.convertToFormat(QImage::Format_ARGB32);
    const QRgb full = pixels.pixel(0, 0);
    EXPECT_EQ(qAlpha(full), 255);
    EXPECT_EQ(QColor(full).rgb(), color.rgb());
    const QRgb half = pixels.pixel(1, 0);
    EXPECT_NEAR(qAlpha(half), 128, 1);
    EXPECT_NEAR(qRed(half), color.red(), 2);
    EXPECT_NEAR(qGreen(half), color.green(), 2);
    EXPECT_NEAR(qBlue(half), color.blue(), 2);
    EXPECT_EQ(qAlpha(pixels.pixel(2, 0)), 0);
}

TEST(MaskedIcon, KeepsCoverageAndTakesTheColour)
{
    expectRecolouredCoverage(ZLFormats::maskedIcon(coverageImage(), QColor(0, 0, 255)), QColor(0, 0, 255));
}

TEST(MaskedIcon, KeepsScale)
{
    QImage image = coverageImage();
    image.setDevicePixelRatio(2.0);
    const QImage result = ZLFormats::maskedIcon(image, Qt::green);
    EXPECT_EQ(result.devicePixelRatio(), 2.0);
    EXPECT_EQ(result.size(), image.size());
}

// The same picture masked again, in another colour, after a change to its pixels or to its
// scale: each answer is what masking that picture as it is now draws.
TEST(MaskedIcon, AnswersThePictureAsItIsNow)
{
    QImage image = coverageImage();
    expectRecolouredCoverage(ZLFormats::maskedIcon(image, Qt::blue), Qt::blue);
    expectRecolouredCoverage(ZLFormats::maskedIcon(image, Qt::blue), Qt::blue);
    expectRecolouredCoverage(ZLFormats::maskedIcon(image, Qt::green), Qt::green);
    expectRecolouredCoverage(ZLFormats::maskedIcon(image, QColor(0, 0, 255, 255)), QColor(0, 0, 255));

    // The picture is altered after it was masked: the third pixel goes from empty to opaque red,
    // and a result remembered from before would still show it empty.
    image.setPixel(2, 0, qRgba(255, 0, 0, 255));
    const QImage changed = ZLFormats::maskedIcon(image, Qt::blue).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(changed.pixel(2, 0)), 255) << "the pixel drawn since";
    EXPECT_EQ(QColor(changed.pixel(2, 0)).rgb(), QColor(Qt::blue).rgb());

    // Now the pixels stay and the scale alone changes, so it has to count as part of the picture
    // as well.
    image.setDevicePixelRatio(2.0);
    EXPECT_EQ(ZLFormats::maskedIcon(image, Qt::blue).devicePixelRatio(), 2.0);
    // More pictures than are kept, then the first again.
    for (int i = 0; i < 40; ++i) {
        // The 40 pictures differ in one pixel's alpha, 0 to 39, so the answer tells which picture
        // was masked.
        QImage other = coverageImage();
        other.setPixel(2, 0, qRgba(0, 0, 0, i));
        EXPECT_NEAR(qAlpha(ZLFormats::maskedIcon(other, Qt::red).convertToFormat(QImage::Format_ARGB32).pixel(2, 0)), i, 1);
    }
    EXPECT_EQ(ZLFormats::maskedIcon(image, Qt::blue).devicePixelRatio(), 2.0);
}

TEST(MaskedIcon, MissingImageOrColourGivesNothing)
{
    EXPECT_TRUE(ZLFormats::maskedIcon(QImage(), Qt::red).isNull());
    EXPECT_TRUE(ZLFormats::maskedIcon(coverageImage(), QColor()).isNull());
    EXPECT_TRUE(ZLFormats::maskedEmptyIcon(QImage()).isNull());
}

TEST(MaskedEmptyIcon, TakesTheSkinDisabledColour)
{
    const QColor disabled = SkinColors::defaultHandler().disabledColor();
    EXPECT_EQ(disabled.toRgb(), QColor(182, 182, 182));
    expectRecolouredCoverage(ZLFormats::maskedEmptyIcon(coverageImage()), disabled);
}

TEST(ImageWithColor, IsOnePixelOfTheColour)
{
    const QImage image = ZLFormats::imageWithColor(QColor(10, 20, 30, 255));
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30, 255));
}

TEST(ViewSnapshot, DrawsWidgetAtItsSizeOpaqueOrNot)
{
    QWidget filled;
    filled.resize(8, 4);
    QPalette palette = filled.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    filled.setPalette(palette);
    // Without auto-fill the widget would not paint its palette's Window colour, and the snapshot
    // would have no green.
    filled.setAutoFillBackground(true);

    const QImage opaque = ZLFormats::imageWithView(&filled, true, false);
    // Compared in device-independent units, since the image may hold more pixels on a scaled
    // screen.
    ASSERT_EQ(opaque.deviceIndependentSize().toSize(), QSize(8, 4));
    EXPECT_FALSE(opaque.hasAlphaChannel());
    EXPECT_EQ(opaque.pixelColor(3, 2), QColor(0, 128, 0));

    QWidget clear;
    clear.resize(5, 5);
    const QImage transparent = ZLFormats::imageFromLayer(&clear);
    ASSERT_FALSE(transparent.isNull());
    EXPECT_TRUE(transparent.hasAlphaChannel());
    EXPECT_EQ(transparent.pixelColor(2, 2).alpha(), 0);

    const QImage hierarchy = ZLFormats::imageWithView(&filled, false, true);
    EXPECT_EQ(hierarchy.pixelColor(0, 0), QColor(0, 128, 0));

    EXPECT_TRUE(ZLFormats::imageWithView(nullptr, false, false).isNull());
}

TEST(SampleBuffer, WrapsBgraPixelsUnrotatedAndTagsOrientation)
{
    // Two pixels per row (red, blue), rows padded to 12 bytes.
    uchar pixels[24] = {
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0, 0, 0, 0,
        0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0, 0, 0, 0,
    };
    // Two pixels of four bytes fill 8 of the 12 bytes per row. The second row starts at byte 12;
    // taking 8 as the row length would read padding as its first pixel. Bytes run blue, green,
    // red, alpha, so 00 00 FF FF is opaque red.
    const ZLSampleBuffer buffer {pixels, 2, 2, 12};
    const QImage image = ZLFormats::imageFromSampleBuffer(buffer, ZLImageOrientation::Right);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.devicePixelRatio(), 1.0);
    // The orientation is recorded as text while the pixels stay where they were, as the colours
    // below show.
    EXPECT_EQ(image.text(ZLFormats::ImageOrientationKey), QStringLiteral("3"));
    // Wiping the source shows that the image holds its own copy and does not depend on the buffer
    // afterwards.
    std::fill(std::begin(pixels), std::end(pixels), uchar(0));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 255, 0));

    EXPECT_TRUE(ZLFormats::imageFromSampleBuffer({}, ZLImageOrientation::Up).isNull());
    // Four pixels need 16 bytes, more than the 12 in a row, so the buffer is refused.
    EXPECT_TRUE(ZLFormats::imageFromSampleBuffer({pixels, 4, 2, 12}, ZLImageOrientation::Up).isNull());
}

// Puts a small package of known pictures in place of the real one. The bundle path outlives the
// test, so TearDown has to restore it; the directory itself goes away later, when the fixture's
// members are destroyed.
class PackageImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Colours first, so the skin has read its lists from the real package.
        m_cellSelected = SkinColors::defaultHandler().cellSelectedColor();
        ASSERT_TRUE(m_package.isValid());
        QImage star(4, 4, QImage::Format_ARGB32);
        star.fill(Qt::black);
        ASSERT_TRUE(star.save(m_package.filePath(QStringLiteral("priority_star_3.png"))));
        ASSERT_TRUE(star.save(m_package.filePath(QStringLiteral("priority_star_5@2x.png"))));
        QImage icon = coverageImage();
        ASSERT_TRUE(icon.save(m_package.filePath(QStringLiteral("action_icon.png"))));
        platform::Bundle::setMainPath(m_package.path());
    }
    void TearDown() override { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }

    QTemporaryDir m_package;
    QColor m_cellSelected;
};

TEST_F(PackageImages, PriorityStars_OneToFiveOnly)
{
    EXPECT_FALSE(ZLFormats::setImageForPriority(3).isNull());
    EXPECT_FALSE(ZLFormats::setImageForPriority(QStringLiteral("3")).isNull());
    // The package has no star 4, so a picture for 3.7 means the fraction is cut off, not rounded.
    EXPECT_FALSE(ZLFormats::setImageForPriority(3.7).isNull());
    EXPECT_EQ(ZLFormats::setImageForPriority(5).devicePixelRatio(), 2.0);
    EXPECT_TRUE(ZLFormats::setImageForPriority(1).isNull()); // not in this package
    for (const QVariant &other : {QVariant(0), QVariant(6), QVariant(-3), QVariant(QStringLiteral("x")), QVariant()})
        EXPECT_TRUE(ZLFormats::setImageForPriority(other).isNull()) << other.toString().toStdString();
}

TEST_F(PackageImages, ActionIcon_WhateverTheTypes)
{
    EXPECT_FALSE(ZLFormats::iconForType(0, QString()).isNull());
    EXPECT_FALSE(ZLFormats::iconForType(7, QStringLiteral("Grid")).isNull());
    EXPECT_EQ(ZLFormats::imageColorForCollectionType(QStringLiteral("Grid"), 3), m_cellSelected);
}

TEST_F(PackageImages, MaskedActionIcon_DisabledOrSelectedColour)
{
    expectRecolouredCoverage(ZLFormats::maskedIconForType(1, QStringLiteral("List"), true),
                             SkinColors::defaultHandler().disabledColor());
    expectRecolouredCoverage(ZLFormats::maskedIconForType(1, QStringLiteral("List"), false), m_cellSelected);
}

// A picture asked for again is the one decoded before while its file stays, the new one once
// the file changes; the scale follows the file's suffix.
TEST_F(PackageImages, ImageNamed_FollowsItsFileAndScale)
{
    const QString path = m_package.filePath(QStringLiteral("badge@2x.png"));
    QImage red(6, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    const QImage first = ZLFormats::imageNamed(QStringLiteral("badge"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.devicePixelRatio(), 2.0);
    EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
    // Equal cache keys mean that both images share the same decoded data, so the file was not
    // decoded twice.
    EXPECT_EQ(ZLFormats::imageNamed(QStringLiteral("badge")).cacheKey(), first.cacheKey());

    QImage blue(8, 8, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // Same path with another size and colour: a remembered picture would still be 6 by 6 and red.
    ASSERT_TRUE(blue.save(path));
    const QImage second = ZLFormats::imageNamed(QStringLiteral("badge"));
    ASSERT_EQ(second.size(), QSize(8, 8));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(second.devicePixelRatio(), 2.0);
    // What a caller paints into its copy stays its own.
    QImage painted = second;
    // QImage shares its pixels until one copy is written to, so this fill detaches the copy and
    // the remembered picture must stay blue.
    painted.fill(Qt::green);
    EXPECT_EQ(ZLFormats::imageNamed(QStringLiteral("badge")).pixelColor(0, 0), QColor(Qt::blue));
}

// A package picture named .png that holds another format still shows, as it did when the
// format was always found from the content; one that holds no picture gives nothing.
TEST_F(PackageImages, ImageNamed_AnotherFormatUnderThePngNameStillShows)
{
    // RGB32 carries no alpha, which JPEG cannot hold. JPEG may also alter colours slightly, so
    // sizes are compared and not pixels.
    QImage green(5, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    struct Case
    {
        const char *name;
        const char *format; // nullptr: the file holds no picture
    };
    for (const Case &c : {Case{"as_bmp", "BMP"}, Case{"as_jpeg", "JPEG"}, Case{"not_a_picture", nullptr}}) {
        SCOPED_TRACE(c.name);
        const QString path = m_package.filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        if (c.format) {
            // The explicit format wins over the .png ending, which would otherwise decide how the
            // file is written.
            ASSERT_TRUE(green.save(path, c.format));
        } else {
            // The file is flushed and closed at the end of this block, before imageNamed reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("this is text, not a picture");
        }
        const QImage image = ZLFormats::imageNamed(QString::fromLatin1(c.name));
        EXPECT_EQ(image.isNull(), !c.format);
        if (c.format) {
            EXPECT_EQ(image.size(), QSize(5, 3));
        }
    }
}

TEST_F(PackageImages, ImageNamed_MissingOrEmptyNameGivesNothing)
{
    EXPECT_TRUE(ZLFormats::imageNamed(QStringLiteral("no_such_image")).isNull());
    EXPECT_TRUE(ZLFormats::imageNamed(QString()).isNull());
}

} // namespace
