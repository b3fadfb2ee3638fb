/*
 * Checks how chart colours sent as hex text become colours and drawing instructions. Legacy
 * colours are first mapped to their newer base colours, and the palette functions then build a
 * ChartPaletteItem, an ordered list of drawables, for a column, a line or a point. The tests
 * follow that path from text to colour to item, and the last one paints an item into an image and
 * reads its pixels back. The helper functions are static and the items are independent values, so
 * the tests can run in any order.
 */
#include "templates/charts/small/ChartHelper.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Expected colours go through Qt's own reader and not through the helper, so a mistake in the
// helper's reader cannot hide itself.
QColor hex(const char *text)
{
    return QColor(QString::fromLatin1(text));
}

TEST(ChartHelper, ConvertToHexString_UpperCaseLegacyColoursAndIndex3OutsideTheTable)
{
    // Indices on both sides of the table are tried: -1 just below, 6 just above and 1000 far
    // above. All three give the colour of index 3, so a bad index still yields a usable colour.
    const struct
    {
        int index;
        const char *expected;
    } cases[] = {{0, "#21B6DB"}, {3, "#B2D235"}, {5, "#0A939D"}, {-1, "#B2D235"}, {6, "#B2D235"}, {1000, "#B2D235"}};
    for (const auto &c : cases)
        EXPECT_EQ(ChartHelper::convertToHexString(c.index), QString::fromLatin1(c.expected)) << c.index;
}

TEST(ChartHelper, FixedHexForOldHex_MapsLegacyColoursInAnyCaseAndKeepsOthers)
{
    // A match ignores case and gives the new colour in lower case. A text that does not match
    // comes back letter for letter, as "#AbCdEf" shows, and a base colour is not mapped a second
    // time.
    const struct
    {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("#21b6db"), QStringLiteral("#57bddb")},
        {QStringLiteral("#21B6DB"), QStringLiteral("#57bddb")},
        {QStringLiteral("#0a939d"), QStringLiteral("#577adb")},
        {QStringLiteral("#9A1C4F"), QStringLiteral("#ff675d")},
        // The "#" is part of the colour: without it there is no legacy colour.
        {QStringLiteral("21b6db"), QStringLiteral("21b6db")},
        {QStringLiteral("#AbCdEf"), QStringLiteral("#AbCdEf")},
        {QStringLiteral("#57bddb"), QStringLiteral("#57bddb")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartHelper::fixedHexForOldHex(c.input), c.expected) << qPrintable(c.input);
    // QString treats null and empty as equal in ==, so the table above could not tell them apart.
    // A null text has to stay null.
    EXPECT_TRUE(ChartHelper::fixedHexForOldHex(QString()).isNull());
    EXPECT_EQ(ChartHelper::legacyIndexForHex(QString()), -1);
}

TEST(ChartHelper, FixedColorForOldHex_BaseColourOrTheTextsOwnOrTheBackgroundForNoText)
{
    // Here the result is a colour: "#EF8A21" is mapped first and then read, while "#123456" has no
    // mapping and is read as it stands.
    EXPECT_EQ(ChartHelper::fixedColorForOldHex(QStringLiteral("#EF8A21")), hex("#ffab48"));
    EXPECT_EQ(ChartHelper::fixedColorForOldHex(QStringLiteral("#123456")), hex("#123456"));
    EXPECT_EQ(ChartHelper::fixedColorForOldHex(QString()), SkinManager::defaultManager().colors().containerBackgroundColor());
    // An unreadable text is black, as the colour reader gives it.
    EXPECT_EQ(ChartHelper::fixedColorForOldHex(QStringLiteral("#zzzzzz")), QColor(Qt::black));
}

TEST(ChartHelper, ColumnItem_SelectedFillWashAndOutlineUnselectedTheFillAlone)
{
    // The light variant belongs to a legacy colour that is not selected: "#21b6db" gives "#57bddb"
    // when selected and "#c9e4ec" when not.
    const struct
    {
        QString input;
        bool selected;
        QColor fill;
    } cases[] = {
        {QStringLiteral("#21b6db"), true, hex("#57bddb")},
        {QStringLiteral("#21B6DB"), true, hex("#57bddb")},
        {QStringLiteral("#21b6db"), false, hex("#c9e4ec")},
        {QStringLiteral("#037078"), false, hex("#c3dde5")},
        // A base colour sent as it is: no light variant.
        {QStringLiteral("#57bddb"), true, hex("#57bddb")},
        {QStringLiteral("#57bddb"), false, hex("#57bddb")},
        // No legacy colour without the "#": the reader skips the first character, so "1b6db".
        {QStringLiteral("21b6db"), false, QColor(0x01, 0xb6, 0xdb)},
    };
    for (const auto &c : cases) {
        const ChartPaletteItem item = ChartHelper::paletteItemForHex(c.input, c.selected);
        // The order is part of the contract, since drawables are looked up by place: fill at 0,
        // wash at 1, outline at 2. The assertion also stops the test before at() could reach past
        // the end.
        ASSERT_EQ(item.drawables.size(), c.selected ? 3 : 1) << qPrintable(c.input);
        const ChartDrawable &fill = item.drawables.at(0);
        EXPECT_EQ(fill.kind, ChartDrawable::Kind::SolidFill);
        EXPECT_EQ(fill.color, c.fill) << qPrintable(c.input) << c.selected;
        EXPECT_EQ(fill.cornerRadius, 0);
        EXPECT_EQ(fill.roundedCorners, unsigned(ChartDrawable::TopLeft | ChartDrawable::TopRight));
        if (!c.selected)
            continue;
        const ChartDrawable &wash = item.drawables.at(1);
        EXPECT_EQ(wash.kind, ChartDrawable::Kind::GradientFill);
        // Both ends of the gradient have the same colour, so the wash is even over the column
        // whatever its start and end points.
        EXPECT_EQ(wash.color, wash.endColor);
        // QColor keeps its channels as integers, so 0.8 and 0.2 are compared with a small
        // tolerance.
        EXPECT_NEAR(wash.color.redF(), 0.8, 0.01);
        EXPECT_NEAR(wash.color.alphaF(), 0.2, 0.01);
        EXPECT_EQ(wash.startPoint, QPointF(0, 0.5));
        EXPECT_EQ(wash.endPoint, QPointF(0.5, 1));
        const ChartDrawable &outline = item.drawables.at(2);
        EXPECT_EQ(outline.kind, ChartDrawable::Kind::Stroke);
        EXPECT_EQ(outline.width, 1);
        // The outline takes the fill's colour, so the border stays visible around the paler washed
        // inside.
        EXPECT_EQ(outline.color, c.fill);
        EXPECT_EQ(outline.roundedCorners, 3u);
    }
}

TEST(ChartHelper, LineAndPointItems_BaseColourNoLightVariantAndASelectedWhiteDotInARing)
{
    // Selection makes no difference to a line, so both states are held to the same values.
    for (const bool selected : {false, true}) {
        const ChartPaletteItem line = ChartHelper::paletteLineItemForHex(QStringLiteral("#21b6db"), selected);
        ASSERT_EQ(line.drawables.size(), 2);
        EXPECT_EQ(line.fillColor(), hex("#57bddb"));
        ASSERT_TRUE(line.stroke());
        EXPECT_EQ(line.stroke()->width, 3);
        EXPECT_EQ(line.stroke()->color, hex("#57bddb"));
        EXPECT_EQ(line.drawables.at(0).roundedCorners, 0u);
    }
    const ChartPaletteItem dot = ChartHelper::paletteLinePointItemForHex(QStringLiteral("#F9A825"), false);
    EXPECT_EQ(dot.fillColor(), hex("#f9a825"));
    ASSERT_TRUE(dot.stroke());
    // An unselected dot still has a stroke, of width 0, so code that reads stroke() finds one in
    // either state.
    EXPECT_EQ(dot.stroke()->width, 0);
    const ChartPaletteItem selected = ChartHelper::paletteLinePointItemForHex(QStringLiteral("#F9A825"), true);
    // Selecting swaps the roles: the inside turns white and the colour moves to a ring 3 wide.
    EXPECT_EQ(selected.fillColor(), QColor(Qt::white));
    ASSERT_TRUE(selected.stroke());
    EXPECT_EQ(selected.stroke()->width, 3);
    EXPECT_EQ(selected.stroke()->color, hex("#f9a825"));
}

TEST(ChartHelper, EveryCallGivesANewItem)
{
    ChartPaletteItem first = ChartHelper::paletteItemForHex(QStringLiteral("#21b6db"), true);
    const ChartPaletteItem second = ChartHelper::paletteItemForHex(QStringLiteral("#21b6db"), true);
    // Changes one item in place. If the two calls handed out shared drawables, the second item
    // would turn red as well.
    first.drawables[0].color = Qt::red;
    EXPECT_EQ(second.drawables.at(0).color, hex("#57bddb"));
}

TEST(ChartPaletteItem, PaintsTheColumnsFillAndNothingOutsideIt)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // A base colour that is not selected has a single fill and no wash, so the pixel read
        // below is the exact colour. The inner block ends the painter before the image is read.
        ChartHelper::paletteItemForHex(QStringLiteral("#57bddb"), false).paintRect(painter, QRectF(10, 10, 20, 20));
    }
    // The square covers 10 to 30 in both directions: (20, 20) is its middle, while (5, 5) and (35,
    // 35) lie 5 pixels outside opposite corners.
    EXPECT_EQ(image.pixelColor(20, 20), hex("#57bddb"));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::white));
}

} // namespace
