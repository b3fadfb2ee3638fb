/*
 * Checks which image a grid cell gets and in which colour. The KPI tests choose an image by the
 * sign of the value, rebuild the expected picture from the package image and the skin tint, and
 * compare the two. The name tests point the main bundle at a temporary package of black images,
 * where any other colour proves that an image was recoloured. Skin colours and the bundle path are
 * shared by the whole process, so the fixture reads the colours before it switches the path and
 * puts the path back afterwards.
 */
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace gridformatting {

// Both images are brought to one pixel format first, because QImage equality also compares
// formats. The device pixel ratio is compared separately, since equal pixels may still be meant
// for different display sizes.
bool sameImage(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.devicePixelRatio() == b.devicePixelRatio()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The colour of the first fully covered pixel: the shapes have holes.
QColor coveredColour(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Partly covered edge pixels are passed over, as their colour may be rounded by
            // blending.
            if (qAlpha(pixels.pixel(x, y)) == 255)
                return pixels.pixelColor(x, y);
        }
    }
    // An invalid colour stands for an image without any opaque pixel.
    return {};
}

// The colour word serves twice: it completes the package image name and selects the tint.
struct KpiCase
{
    QString value;
    const char *colour; // "green", "red" or "yellow"
};

// The number at the start of the text decides, so "2abc" counts as 2 and is green. Text that does
// not start with a number counts as 0 and is yellow, as in "abc5", and so is "-0".
const KpiCase kKpiCases[] = {
    {QStringLiteral("3"), "green"},     {QStringLiteral("0.01"), "green"}, {QStringLiteral("2abc"), "green"},
    {QStringLiteral("-0.5"), "red"},    {QStringLiteral(" -1"), "red"},    {QStringLiteral("-3e2"), "red"},
    {QStringLiteral("0"), "yellow"},    {QStringLiteral("-0"), "yellow"},  {QStringLiteral("n/a"), "yellow"},
    {QStringLiteral("abc5"), "yellow"},
};

QColor tintFor(const char *colour)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    // As a std::string the name is compared by its characters; comparing the bare pointers with ==
    // would compare addresses.
    const std::string name(colour);
    return name == "green" ? colors.kpiGreen() : name == "red" ? colors.kpiRed() : colors.kpiYellow();
}

} // namespace gridformatting

using namespace gridformatting;

TEST(KpiImages, ChosenByTheSignOfTheValueAndTintedWithTheSkin)
{
    for (const auto &[imageOf, prefix] : {std::pair {&NSStringFormats::kpiImage, "kpi_"},
                                          std::pair {&NSStringFormats::dashboardKpiImage, "dash_kpi_"}}) {
        for (const KpiCase &c : kKpiCases) {
            const QString name = QLatin1String(prefix) + QLatin1String(c.colour);
            const QImage package = ZLFormats::imageNamed(name);
            ASSERT_FALSE(package.isNull()) << name.toStdString();
            const QImage image = imageOf(c.value);
            // This expectation uses the same masking helper as the tint check, so the colour is
            // also checked directly on a pixel below.
            EXPECT_TRUE(sameImage(image, ZLFormats::maskedIcon(package, tintFor(c.colour))))
                << prefix << " " << c.value.toStdString();
            EXPECT_EQ(coveredColour(image).rgb(), tintFor(c.colour).rgb()) << prefix << " " << c.value.toStdString();
        }
        // No text means no image, unlike text that is not a number, which gets the yellow one.
        EXPECT_TRUE(imageOf(QString()).isNull());
        EXPECT_TRUE(imageOf(QStringLiteral("")).isNull());
    }
}

// The other tests take their tints from the skin and would pass with any colours; here the default
// ones are fixed.
TEST(KpiImages, DefaultSkinTints)
{
    EXPECT_EQ(tintFor("green"), QColor(0x2E, 0x9E, 0x5B));
    EXPECT_EQ(tintFor("red"), QColor(0xC0, 0x39, 0x2B));
    EXPECT_EQ(tintFor("yellow"), QColor(0xE0, 0xA5, 0x26));
}

TEST(KpiImages, ThreeDistinctShapes_DashboardOnesLarger)
{
    const QImage green = NSStringFormats::kpiImage(QStringLiteral("1"));
    const QImage red = NSStringFormats::kpiImage(QStringLiteral("-1"));
    const QImage yellow = NSStringFormats::kpiImage(QStringLiteral("0"));
    // Comparing only the alpha channel leaves the tints out, so the images must differ in shape
    // and not merely in colour.
    const auto alphaOnly = [](const QImage &image) { return image.convertToFormat(QImage::Format_Alpha8); };
    EXPECT_NE(alphaOnly(green), alphaOnly(red));
    EXPECT_NE(alphaOnly(green), alphaOnly(yellow));
    EXPECT_NE(alphaOnly(red), alphaOnly(yellow));
    // Sizes are taken after dividing by the pixel ratio: 40 pixels at ratio 2 count as 20.
    const QSizeF list = green.deviceIndependentSize();
    const QSizeF dashboard = NSStringFormats::dashboardKpiImage(QStringLiteral("1")).deviceIndependentSize();
    EXPECT_GT(dashboard.width(), list.width());
    EXPECT_GT(dashboard.height(), list.height());
}

TEST(KpiImages, SameFromAWorkQueue)
{
    const QImage here = NSStringFormats::kpiImage(QStringLiteral("-2"));
    QImage there;
    std::thread worker([&] { there = NSStringFormats::kpiImage(QStringLiteral("-2")); });
    // The join must come before the comparison, because the worker writes the image read there.
    worker.join();
    EXPECT_TRUE(sameImage(here, there));
}

// Images of a package made for the test: a flag, a category icon and a truck, all opaque black.
class CellImageNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Colours first, so the skin has read its lists from the real package.
        m_subtitle = SkinManager::defaultManager().colors().cellSubTitleColor();
        // A fatal failure here skips the test body, but TearDown still runs and restores the path.
        ASSERT_TRUE(m_package.isValid());
        QImage black(4, 4, QImage::Format_ARGB32);
        black.fill(Qt::black);
        for (const char *name : {"icon_usa.png", "truck.png", "food_category.png"})
            ASSERT_TRUE(black.save(m_package.filePath(QLatin1String(name))));
        platform::Bundle::setMainPath(m_package.path());
    }
    // Runs before the temporary directory is deleted with the fixture, so the bundle never points
    // at a removed folder.
    void TearDown() override { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }

    QTemporaryDir m_package;
    QColor m_subtitle;
};

// The files have lower-case names, so "TRUCK" is found only after lowering. The mask rule must see
// the lowered name too: "Food_Category" as written does not contain "category" and would be
// recoloured.
TEST_F(CellImageNames, LowerCasedName_RecolouredUnlessFlagOrCategory)
{
    EXPECT_EQ(m_subtitle, QColor(0x6A, 0x6A, 0x6A));
    struct Case
    {
        QString name;
        bool found;
        bool recoloured;
    };
    const Case cases[] = {
        {QStringLiteral("Icon_USA"), true, false},
        {QStringLiteral("icon_usa"), true, false},
        {QStringLiteral("Truck"), true, true},
        {QStringLiteral("TRUCK"), true, true},
        {QStringLiteral("Food_Category"), true, false},
        {QStringLiteral("bicycle"), false, false},
        {QStringLiteral(""), false, false},
        {QString(), false, false},
    };
    for (const Case &c : cases) {
        const QImage image = NSStringFormats::imageNamed(c.name);
        ASSERT_EQ(!image.isNull(), c.found) << c.name.toStdString();
        if (!c.found)
            continue;
        EXPECT_EQ(image.size(), QSize(4, 4)) << c.name.toStdString();
        // The source pixels are black, so black means the image was left alone and the subtitle
        // colour means it was masked.
        EXPECT_EQ(coveredColour(image).rgb(), (c.recoloured ? m_subtitle : QColor(Qt::black)).rgb())
            << c.name.toStdString();
    }
}
