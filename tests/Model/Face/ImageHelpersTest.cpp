/*
 * Exercises the image helpers: fitting a size into a box, encoding a photo as hexadecimal JPEG
 * text, turning tagged images upright, resizing, tinting and combining. Output pixel sizes depend
 * on the scale of the shared main screen, so the fixture swaps in a phone profile with a known
 * scale and puts the earlier profile back after each test. Inputs are small images painted in
 * memory with plain colours. Results are judged by size and sampled pixels, with tolerances where
 * the image went through lossy JPEG and exactly elsewhere.
 */
#include "Model/GeneralHelpers.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Screen.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ImageHelpersTest : public ::testing::Test
{
protected:
    // At scale 2 a size in points differs from the size in pixels, so a helper that ignored the
    // screen scale would give half the expected pixels.
    void SetUp() override { setScale(2); }
    void TearDown() override { kit::Screen::main().setProfile(saved, kit::Orientation::Portrait); }

    static void setScale(double scale)
    {
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.scale = scale;
        kit::Screen::main().setProfile(profile, kit::Orientation::Portrait);
    }

    static QImage filled(const QSize &size, const QColor &color)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    static QImage decoded(const QString &hex) { return QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "JPEG"); }

    // Initialised when the fixture object is built, which happens anew for each test and before
    // SetUp, so it holds the profile from before setScale changed it.
    kit::DeviceProfile saved = kit::Screen::main().profile();
};

TEST_F(ImageHelpersTest, AspectFitTouchesTheBoxOnOneSideEnlargingToo)
{
    struct Case
    {
        QSizeF size;
        QSizeF expected;
    };
    // The smaller of the two side ratios sets the factor: 400 x 200 gives min(100/400, 100/200) =
    // 0.25, hence 100 x 50. 50 x 50 grows by 2, so the box is a target and not just an upper
    // limit.
    for (const Case &c : {Case{{400, 200}, {100, 50}}, Case{{200, 400}, {50, 100}}, Case{{300, 300}, {100, 100}},
                          Case{{50, 50}, {100, 100}}, Case{{100, 50}, {100, 50}}})
        EXPECT_EQ(aspectFitSizeBoundedBy(c.size, QSizeF(100, 100)), c.expected) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(sizeScaledBy(QSizeF(3, 4), 2), QSizeF(6, 8));
}

TEST_F(ImageHelpersTest, PhotoTextIsTheJpegOfTheFittedImageAtTheDeviceScale)
{
    // 400 x 200 fits the box as 100 x 50 points, which at scale 2 makes the 200 x 100 pixels
    // expected below.
    const QString hex = GeneralHelpers::dataStringForImage(filled({400, 200}, Qt::darkCyan), QSizeF(100, 100));
    EXPECT_EQ(hex.size() % 2, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch());
    // These are the two bytes that open a JPEG stream.
    EXPECT_TRUE(hex.startsWith(QStringLiteral("ffd8")));
    EXPECT_EQ(decoded(hex).size(), QSize(200, 100));
}

TEST_F(ImageHelpersTest, APortraitCameraFrameIsSentUprightNotTurnedAndSquashed)
{
    // Stored as the sensor gives it: landscape, left half red, right half blue; tagged to turn a
    // quarter clockwise, so that upright the red half is on top.
    QImage frame = filled({400, 200}, Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            frame.setPixelColor(x, y, Qt::red);
    frame.setText(ZLFormats::ImageOrientationKey, QString::number(int(ZLImageOrientation::Right)));
    const QImage sent = decoded(GeneralHelpers::dataStringForImage(frame, QSizeF(100, 100)));
    // The turn comes before the fit: upright the frame is 200 x 400, which fits as 50 x 100 points
    // and gives 100 x 200 pixels at scale 2. Fitting the stored shape first would give 200 x 100.
    ASSERT_EQ(sent.size(), QSize(100, 200));
    auto redOf = [&](int x, int y) { return sent.pixelColor(x, y).red(); };
    auto blueOf = [&](int x, int y) { return sent.pixelColor(x, y).blue(); };
    // Rows 40 and 160 lie well away from the colour border at row 100, where JPEG blends red and
    // blue; the loose limits allow for the remaining loss.
    EXPECT_GT(redOf(50, 40), 200);
    EXPECT_LT(blueOf(50, 40), 60);
    EXPECT_GT(blueOf(50, 160), 200);
    EXPECT_LT(redOf(50, 160), 60);
}

TEST_F(ImageHelpersTest, OrientationTagsTurnAndMirrorTheStoredPixels)
{
    // A 2 x 1 image: red on the left, blue on the right.
    QImage two = filled({2, 1}, Qt::blue);
    two.setPixelColor(0, 0, Qt::red);
    struct Case
    {
        ZLImageOrientation tag;
        QSize size;
        QPoint red;
    };
    // Each row names the upright size and where the red pixel must land. Right turns clockwise, so
    // the left pixel goes to the top; Left turns the other way and puts it at the bottom. A flip
    // from top to bottom cannot be seen in a single row, so DownMirrored leaves red at 0, 0.
    const Case cases[] = {
        {ZLImageOrientation::Up, {2, 1}, {0, 0}},         {ZLImageOrientation::Down, {2, 1}, {1, 0}},
        {ZLImageOrientation::Right, {1, 2}, {0, 0}},      {ZLImageOrientation::Left, {1, 2}, {0, 1}},
        {ZLImageOrientation::UpMirrored, {2, 1}, {1, 0}}, {ZLImageOrientation::DownMirrored, {2, 1}, {0, 0}},
        {ZLImageOrientation::LeftMirrored, {1, 2}, {0, 0}}, {ZLImageOrientation::RightMirrored, {1, 2}, {0, 1}},
    };
    for (const Case &c : cases) {
        QImage tagged = two;
        tagged.setText(ZLFormats::ImageOrientationKey, QString::number(int(c.tag)));
        const QImage upright = GeneralHelpers::uprightImage(tagged);
        ASSERT_EQ(upright.size(), c.size) << int(c.tag);
        EXPECT_EQ(upright.pixelColor(c.red), QColor(Qt::red)) << int(c.tag);
    }
}

TEST_F(ImageHelpersTest, ResizeRoundsTheDrawnRectangleUpAndHasScaleOne)
{
    setScale(1);
    const QImage resized = GeneralHelpers::resizeImage(filled({10, 10}, Qt::red), QSizeF(100.5, 50.2));
    EXPECT_EQ(resized.size(), QSize(101, 51));
    EXPECT_EQ(resized.devicePixelRatio(), 1.0);
    // The last pixel is pure red, so the drawing covers the rounded-up size fully instead of
    // fading out at 100.5 x 50.2.
    EXPECT_EQ(resized.pixelColor(100, 50), QColor(Qt::red));
    setScale(2);
    EXPECT_EQ(GeneralHelpers::resizeImage(filled({10, 10}, Qt::red), QSizeF(100, 50)).size(), QSize(200, 100));
}

TEST_F(ImageHelpersTest, MissingImagesAndZeroSizesGiveNothingWithoutFailing)
{
    EXPECT_TRUE(GeneralHelpers::resizeImage(QImage(), QSizeF(10, 10)).isNull());
    EXPECT_TRUE(GeneralHelpers::resizeImage(filled({4, 4}, Qt::red), QSizeF(0, 10)).isNull());
    // QString treats null and empty as equal in a comparison, so either passes here.
    EXPECT_EQ(GeneralHelpers::dataStringForImage(QImage(), QSizeF(100, 100)), QString(""));
    EXPECT_EQ(GeneralHelpers::dataStringForImage(filled({4, 4}, Qt::red), QSizeF(0, 0)), QString(""));
    EXPECT_EQ(GeneralHelpers::dataStringForImage(filled({4, 4}, Qt::red), QSizeF(0, 100)), QString(""));
    EXPECT_TRUE(GeneralHelpers::imageWithFillColor(QImage(), Qt::red).isNull());
    EXPECT_TRUE(GeneralHelpers::combineImages(QImage(), filled({4, 4}, Qt::red)).isNull());
}

TEST_F(ImageHelpersTest, FillColourMultipliesVisiblePixelsAndKeepsTransparency)
{
    QImage square = filled({4, 1}, Qt::white);
    square.setPixelColor(1, 0, Qt::black);
    square.setPixelColor(2, 0, Qt::transparent);
    square.setPixelColor(3, 0, QColor(128, 128, 128));
    // Differs from the default ratio of 1, so a result built without carrying the ratio over would
    // be noticed.
    square.setDevicePixelRatio(2);
    const QImage tinted = GeneralHelpers::imageWithFillColor(square, Qt::red);
    EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(tinted.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 0);
    // Each channel is multiplied by the fill's share: red 128 x 255/255 = 128, green and blue 128
    // x 0 = 0.
    EXPECT_EQ(tinted.pixelColor(3, 0), QColor(128, 0, 0));
}

TEST_F(ImageHelpersTest, CombinedImageStretchesTheSecondOverTheFirst)
{
    QImage second = filled({10, 10}, Qt::transparent);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 10; ++y)
            second.setPixelColor(x, y, Qt::green);
    // The 10 x 10 image is stretched tenfold, so its five green columns cover x 0 to 49, and the
    // transparent rest lets the red show at x = 90.
    const QImage combined = GeneralHelpers::combineImages(filled({100, 100}, Qt::red), second);
    ASSERT_EQ(combined.size(), QSize(100, 100));
    EXPECT_EQ(combined.pixelColor(10, 50), QColor(Qt::green));
    EXPECT_EQ(combined.pixelColor(90, 50), QColor(Qt::red));
}

} // namespace
