/*
 * Checks the colour lists used for pie charts and the arithmetic that derives tints, shades and
 * stroke colours from a base colour. Colours are mostly compared as six-digit hex texts, so a
 * failure shows the whole list and its order. The default pie palette follows the appearance held
 * by a shared SkinColors handler, which the test concerned sets itself before it reads any
 * colours. The remaining tests work on the six base colours, looked up by their exact text, and on
 * the sequences built from them.
 */
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/ZLTintAndColor.h"

#include "platform/foundation/Log.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// QColor writes "#d7d3ec"; dropping the sign and raising the case gives the form the palettes use,
// "D7D3EC".
QString hexOf(const QColor &color)
{
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

QStringList hexesOf(const QList<QColor> &colors)
{
    QStringList texts;
    for (const QColor &c : colors)
        texts.append(hexOf(c));
    return texts;
}

void expectComponents(const QColor &color, double r, double g, double b)
{
    // The tolerance covers expected values given to four decimals and the rounding of QColor's
    // integer channels.
    EXPECT_NEAR(color.redF(), r, 0.0005);
    EXPECT_NEAR(color.greenF(), g, 0.0005);
    EXPECT_NEAR(color.blueF(), b, 0.0005);
    EXPECT_EQ(color.alphaF(), 1.0);
}

TEST(Palettes, SlicePalettesHoldTheirEighteenColoursInOrder)
{
    EXPECT_EQ(GeneralHelpers::defaultColorsHex().size(), 18);
    EXPECT_EQ(GeneralHelpers::defaultColorsHex().first(), QStringLiteral("D7D3EC"));
    EXPECT_EQ(GeneralHelpers::defaultColorsHex().last(), QStringLiteral("3D82AF"));
    EXPECT_EQ(hexesOf(GeneralHelpers::defaultColors()), GeneralHelpers::defaultColorsHex());
    const QStringList vorn = GeneralHelpers::vornColorsHex();
    EXPECT_EQ(vorn.size(), 18);
    // Two colours occur twice, which leaves 16 different ones among 18. The pairs are checked
    // below, so removing the repeats would be noticed.
    EXPECT_EQ(QSet<QString>(vorn.begin(), vorn.end()).size(), 16);
    EXPECT_EQ(vorn[0], vorn[12]);
    EXPECT_EQ(vorn[6], vorn[17]);
    EXPECT_EQ(hexesOf(GeneralHelpers::vornColors()), vorn);
}

TEST(Palettes, PieColoursRepeatTheGivenListOrTheAppearancePalette)
{
    SkinColors::defaultHandler().setIsDefaultAppearance(true);
    const QStringList twenty = hexesOf(GeneralHelpers::colorsForPieChart({}, 20));
    EXPECT_EQ(twenty.mid(0, 18), GeneralHelpers::defaultColorsHex());
    // Past the end the palette starts again: index 18 takes entry 0 and index 19 entry 1.
    EXPECT_EQ(twenty.mid(18), (QStringList{QStringLiteral("D7D3EC"), QStringLiteral("507F98")}));
    SkinColors::defaultHandler().setIsDefaultAppearance(false);
    // The expected palette follows what the handler reports after the change, not the value that
    // was passed to it.
    const QStringList &expected = SkinColors::defaultHandler().isDefaultAppearance() ? GeneralHelpers::defaultColorsHex()
                                                                                    : GeneralHelpers::vornColorsHex();
    EXPECT_EQ(hexesOf(GeneralHelpers::colorsForPieChart({}, 18)), expected);

    const QList<QColor> three{Qt::red, Qt::green, Qt::blue};
    const QList<QColor> seven = GeneralHelpers::colorsForPieChart(three, 7);
    // Entry i takes colour i modulo 3, so the seventh, index 6, is red again.
    EXPECT_EQ(seven, (QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red, Qt::green, Qt::blue, Qt::red}));
    EXPECT_TRUE(GeneralHelpers::colorsForPieChart({}, 0).isEmpty());
    EXPECT_TRUE(GeneralHelpers::colorsForPieChart(three, -1).isEmpty());
}

TEST(Palettes, TintsAndShadesFollowTheirFormulas)
{
    const QColor blue = *ZLTintAndColor::colorWithHexString(QStringLiteral("#57bddb"));
    const auto tints = ZLTintAndColor::tintsForColor(blue, 1);
    ASSERT_TRUE(tints);
    ASSERT_EQ(tints->size(), 1);
    // The base is about 0.3412, 0.7412, 0.8588. Red moves half of the way to 1: 0.3412 + 0.6588 /
    // 2 = 0.6706. Green and blue move a quarter: 0.7412 + 0.2588 / 4 = 0.8059.
    expectComponents(tints->at(0), 0.6706, 0.8059, 0.8941);
    const auto shades = ZLTintAndColor::shadesForColor(blue, 3);
    ASSERT_TRUE(shades);
    // Asking for three shades gives four entries, unlike tints, where the count equals the amount.
    // The last one is a ninth of the base.
    ASSERT_EQ(shades->size(), 4);
    expectComponents(shades->at(3), blue.redF() / 9, blue.greenF() / 9, blue.blueF() / 9);
    // Every channel is 7/9 of the base, for instance 0.3412 x 7 / 9 = 0.2654.
    expectComponents(*ZLTintAndColor::strokeColorForHex(QStringLiteral("#57bddb")), 0.2654, 0.5765, 0.6680);
    // An amount below one gives no list at all, not an empty one; an invalid colour does the same.
    for (int amount : {0, -2}) {
        EXPECT_FALSE(ZLTintAndColor::tintsForColor(blue, amount));
        EXPECT_FALSE(ZLTintAndColor::shadesForColor(blue, amount));
    }
    EXPECT_FALSE(ZLTintAndColor::tintsForColor(QColor(), 2));
    EXPECT_FALSE(ZLTintAndColor::shadesForColor(QColor(), 2));
}

TEST(Palettes, OnlyTheSixBaseTextsAsWrittenAreKnown)
{
    EXPECT_EQ(ZLTintAndColor::baseColors().size(), 6);
    EXPECT_EQ(ZLTintAndColor::colorDictionary().size(), 6);
    // The lookup compares the text as it stands: upper case or a missing sign is enough to miss,
    // even for a colour that is among the six.
    for (const char *text : {"#57BDDB", "57bddb", "#000000", ""}) {
        EXPECT_FALSE(ZLTintAndColor::colorWithHexString(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(ZLTintAndColor::strokeColorForHex(QString::fromLatin1(text))) << text;
    }
    // The base order is kept but starts at the primary and wraps round, so the colours before it
    // move to the end.
    EXPECT_EQ(hexesOf(ZLTintAndColor::sortedColorsForPrimary(QStringLiteral("#577adb"))),
              (QStringList{"577ADB", "7ADB57", "FFAB48", "FF675D", "57DBB8", "57BDDB"}));
    // Not a base colour: no crash, the list from the first.
    EXPECT_EQ(ZLTintAndColor::sortedColorsForPrimary(QStringLiteral("#000000")).size(), 6);
}

TEST(Palettes, PieSequenceFromAPrimaryAddsTintsInBaseOrder)
{
    const auto eight = ZLTintAndColor::colorsForPieChart(QStringLiteral("#ffab48"), 8);
    ASSERT_TRUE(eight);
    ASSERT_EQ(eight->size(), 8);
    EXPECT_EQ(hexesOf(eight->mid(0, 6)), (QStringList{"FFAB48", "FF675D", "57DBB8", "57BDDB", "577ADB", "7ADB57"}));
    const QMap<QString, QColor> bases = ZLTintAndColor::colorDictionary();
    // The tints do not start at the primary #ffab48. They follow the base order from its own first
    // colour, so index 6 belongs to #57dbb8 whatever colour leads the list.
    EXPECT_EQ(eight->at(6), ZLTintAndColor::tintsForColor(bases.value("#57dbb8"), 1)->at(0));
    EXPECT_EQ(eight->at(7), ZLTintAndColor::tintsForColor(bases.value("#57bddb"), 1)->at(0));
    // After the six bases 13 places remain, which takes three tints of each base. Indexes 6 to 11
    // hold the first tints, 12 to 17 the second, and 18 the third tint of the first base.
    const auto nineteen = ZLTintAndColor::colorsForPieChart(QStringLiteral("#57dbb8"), 19);
    ASSERT_TRUE(nineteen);
    ASSERT_EQ(nineteen->size(), 19);
    // Three tints each: the nearest of all six, then the next, then the third of the first.
    EXPECT_EQ(nineteen->at(12), ZLTintAndColor::tintsForColor(bases.value("#57dbb8"), 3)->at(1));
    EXPECT_EQ(nineteen->at(18), ZLTintAndColor::tintsForColor(bases.value("#57dbb8"), 3)->at(2));
    // Fewer colours than bases simply cuts the list short.
    EXPECT_EQ(ZLTintAndColor::colorsForPieChart(QStringLiteral("#57dbb8"), 4)->size(), 4);
    EXPECT_FALSE(ZLTintAndColor::colorsForPieChart(QStringLiteral("#57dbb8"), 0));
    platform::log::Capture log;
    EXPECT_FALSE(ZLTintAndColor::colorsForPieChart(QStringLiteral("#000000"), 3));
    EXPECT_TRUE(log.contains(QStringLiteral("Can not find the base color")));
}

TEST(Palettes, RecycledListHasElevenColours)
{
    const QList<QColor> recycled = ZLTintAndColor::recycleColorsFromArray({Qt::red, Qt::blue});
    // Two colours are repeated up to 11 entries: even indexes are red and odd ones blue, so index
    // 10 is red. An empty list has nothing to repeat and stays empty.
    ASSERT_EQ(recycled.size(), 11);
    EXPECT_EQ(recycled[10], QColor(Qt::red));
    EXPECT_EQ(recycled[9], QColor(Qt::blue));
    EXPECT_TRUE(ZLTintAndColor::recycleColorsFromArray({}).isEmpty());
}

} // namespace
