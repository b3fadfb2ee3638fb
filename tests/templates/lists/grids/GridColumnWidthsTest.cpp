// The two passes of the grid column widths, on a measure of 7 points per UTF-16 unit so every
// expected width can be read off the case.

#include "templates/lists/grids/GridColumnWidths.h"
#include "templates/lists/grids/GridPageViewController.h"
#include "templates/lists/grids/ZLHeaderCell.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gridwidths;

namespace {

// Stands in for real font metrics, so widths do not depend on installed fonts. "Name" measures 28,
// an empty or null string 0.
double sevenPerUnit(const QString &text)
{
    return 7.0 * text.size();
}

// Fills a ColumnInput from positional arguments, so that a case fits on one line. The defaults
// describe a column with no format and no spark sources.
ColumnInput column(const QString &type, const QString &widest, const QString &title, bool hasFormat = false,
                   const QString &formatted = {}, int sparkSources = 0)
{
    ColumnInput input;
    input.columnType = type;
    input.widestValue = widest;
    input.title = title;
    input.hasFormat = hasFormat;
    input.formattedWidestValue = formatted;
    input.sparkSources = sparkSources;
    return input;
}

// One column to measure, with the view and grid variant it is measured in and the width firstPass
// should record for it.
struct FirstPassCase
{
    const char *name;
    Variant variant;
    double viewWidth;
    // The measured column stands second in one group after a plain "A" column unless `first`.
    bool first;
    ColumnInput input;
    double expected;
};

// Test lines name a case by its name.
void PrintTo(const FirstPassCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Holds no state; each case carries its whole input.
class FirstPass : public ::testing::TestWithParam<FirstPassCase>
{
};

} // namespace

TEST_P(FirstPass, ColumnEntry)
{
    const FirstPassCase &c = GetParam();
    QList<ColumnInput> group;
    if (!c.first)
        group.append(column(QStringLiteral("Text"), QStringLiteral("A"), QStringLiteral("A")));
    group.append(c.input);
    // The last argument is the extra 6 that appears in the expected width of the cases whose
    // column comes first.
    const WidthTable table = firstPass({group}, c.viewWidth, c.variant, sevenPerUnit, 6.0);
    // Stops the test before widths[0] is read from an empty list.
    ASSERT_EQ(table.widths.size(), 1);
    // The measured column is appended last, so last() finds it with or without the "A" column
    // before it.
    EXPECT_DOUBLE_EQ(table.widths[0].last(), c.expected);
}

// Worked cases: "ID" gives 14 + 17 = 31, above the 25 of an empty value, then 6 and 10 are added.
// "1.2K" gives 28 + 10 = 38, where the raw "1234567" would have given 59. "1,2,3" in the Grid
// variant gives 35 + 10 = 45, above the title's 21 + 17 = 38. With no view width a third is 0, so
// "abc" yields to the title's 7 + 17 = 24. An icon's 32 is kept although a third of 60 is just 20.
INSTANTIATE_TEST_SUITE_P(
    Widths, FirstPass,
    ::testing::Values(
        // max(10 + 15, "Name" + 17) + 6 + 10
        FirstPassCase{"FirstColumnEmptyValue", Variant::SimpleGrid, 600, true, column("Text", "", "Name"), 45 + 6 + 10},
        FirstPassCase{"FirstColumnMissingValue", Variant::Grid, 600, true, column("Text", QString(), "ID"), 31 + 6 + 10},
        // A value 700 wide is cut to a third of 300 before the header rule.
        FirstPassCase{"CappedAtAThird", Variant::SimpleGrid, 300, false, column("Text", QString(100, 'x'), "Notes"), 100 + 10},
        // Twenty characters of title measure as six.
        FirstPassCase{"TitleOnSixCharacters", Variant::Grid, 600, false, column("Text", "", "Description of it all"), 42 + 17 + 10},
        FirstPassCase{"SparkThreeSourcesOn600", Variant::SimpleGrid, 600, false, column("SparkChart", "", "Use", false, {}, 3), 60 + 10},
        FirstPassCase{"SparkInTheGridIsText", Variant::Grid, 600, false, column("SparkChart", "1,2,3", "Use", false, {}, 3), 45 + 10},
        FirstPassCase{"EmailIsAnIconWidth", Variant::SimpleGrid, 600, false, column("Email", QString(60, 'm'), "Mail"), 45 + 10},
        FirstPassCase{"EmailIconWidthAboveTitle", Variant::SimpleGrid, 600, false, column("Email", QString(60, 'm'), "M"), 32 + 10},
        FirstPassCase{"GridIconWithFormatIsText", Variant::Grid, 600, false, column("Icon", "1", "I", true, "$1,000.00"), 63 + 10 + 10},
        FirstPassCase{"GridIconFirstColumnIs47", Variant::Grid, 600, true, column("Icon", "abcdefgh", "I"), 47 + 6 + 10},
        FirstPassCase{"SimpleGridIconAfterCap", Variant::SimpleGrid, 60, true, column("Icon", "abcdefgh", "I"), 32 + 6 + 10},
        FirstPassCase{"FormatReplacesTheValue", Variant::SimpleGrid, 600, false, column("Text", "1234567", "N", true, "1.2K"), 38 + 10},
        FirstPassCase{"EmptyTitle", Variant::SimpleGrid, 600, false, column("Text", "abc", ""), 31 + 10},
        FirstPassCase{"NoViewWidth", Variant::Grid, 0, false, column("Text", "abc", "T"), 24 + 10}),
    [](const ::testing::TestParamInfo<FirstPassCase> &info) { return std::string(info.param.name); });

// The first group is the frozen section and the second the scrolling one. Both hold an actions
// column, at different positions, so the recorded index tells which one was taken.
TEST(GridColumnWidths, FirstPass_SumsBySection_AndTheActionsColumnOfTheScrollingSectionOnly)
{
    const QList<QList<ColumnInput>> groups{
        {column("OutGridActions", "", "Act"), column("Text", "abc", "B")},
        {column("Text", "abc", "C"), column("OutGridActions", "", "Go"), column("Text", "", "D")},
    };
    const WidthTable table = firstPass(groups, 900, Variant::SimpleGrid, sevenPerUnit, 6.0);
    ASSERT_EQ(table.widths.size(), 2);
    // The sums are checked against the table's own entries, so this test does not depend on the
    // rules for single widths.
    EXPECT_DOUBLE_EQ(table.freezeSectionWidth, table.widths[0][0] + table.widths[0][1]);
    EXPECT_DOUBLE_EQ(table.tableWidth, table.widths[1][0] + table.widths[1][1] + table.widths[1][2]);
    ASSERT_TRUE(table.actionsColumnIndex.has_value());
    // The index counts within the scrolling group: "Go" is second there, hence 1, while "Act" in
    // the frozen group would have given 0.
    EXPECT_EQ(*table.actionsColumnIndex, 1);

    const WidthTable frozenOnly = firstPass({groups[0], {column("Text", "abc", "C")}}, 900, Variant::SimpleGrid, sevenPerUnit, 6.0);
    EXPECT_FALSE(frozenOnly.actionsColumnIndex.has_value()) << "a frozen actions column withholds nothing";
    // No groups at all is valid input and gives an empty table.
    EXPECT_TRUE(firstPass({}, 900, Variant::Grid, sevenPerUnit, 6.0).widths.isEmpty());
}

namespace {

// A table as a first pass could leave it, written by hand, plus the grid's state and the one
// column asked for.
struct SecondPassCase
{
    const char *name;
    Variant variant;
    QList<QList<double>> widths;
    double freeze;
    double table;
    // Position of the actions column within the scrolling section; empty when none is recorded.
    std::optional<int> actions;
    bool frozenSection;
    bool outGridActions;
    double gridWidth;
    int section;
    int column;
    double expected;
};

// Test lines name a case by its name.
void PrintTo(const SecondPassCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SecondPass : public ::testing::TestWithParam<SecondPassCase>
{
};

} // namespace

TEST_P(SecondPass, ColumnWidth)
{
    const SecondPassCase &c = GetParam();
    // The table is filled directly instead of by firstPass, so a failure here points at the second
    // pass alone.
    WidthTable table;
    table.widths = c.widths;
    table.freezeSectionWidth = c.freeze;
    table.tableWidth = c.table;
    table.actionsColumnIndex = c.actions;
    // An absent section has no column count, and indexing the widths with it would run out of
    // range. It counts as 0 columns, as for section 3 of a one-section table.
    const int columns = table.hasEntry(c.section, 0) ? int(c.widths[c.section].size()) : 0;
    const double width = columnWidth(table, c.variant, c.frozenSection, c.outGridActions, c.section, c.column, columns, c.gridWidth);
    // Sharing the leftover among no columns would divide by zero; this check names such a result
    // plainly.
    EXPECT_TRUE(std::isfinite(width));
    EXPECT_NEAR(width, c.expected, 1e-4);
}

// Leftover is shared equally. LeftoverShared: 800 - 500 = 300 over three columns adds 100 to 200.
// OthersShareWithoutActions: 300 - 50 frozen - 160 leaves 90, which the three columns other than
// the actions column split, so 40 becomes 70. ActionsOnlyInFrozen: 300 is not the width there but
// 250, so 250 - 50 - 80 = 120 over two columns turns 40 into 100. Where the columns already exceed
// the grid, as 900 in 800, nothing is added or taken away. A position outside the table gives 0.
INSTANTIATE_TEST_SUITE_P(
    Widths, SecondPass,
    ::testing::Values(
        SecondPassCase{"LeftoverShared", Variant::Grid, {{100, 200, 200}}, 0, 500, {}, false, false, 800, 0, 1, 300},
        SecondPassCase{"NoLeftoverWhenWider", Variant::Grid, {{300, 300, 300}}, 0, 900, {}, false, false, 800, 0, 2, 300},
        SecondPassCase{"ActionsKeepTheirWidth", Variant::SimpleGrid, {{50}, {40, 40, 40, 40}}, 50, 160, 2, true, true, 300, 1, 2, 40},
        SecondPassCase{"OthersShareWithoutActions", Variant::SimpleGrid, {{50}, {40, 40, 40, 40}}, 50, 160, 2, true, true, 300, 1, 0, 70},
        SecondPassCase{"FrozenColumnKeepsItsWidth", Variant::SimpleGrid, {{50}, {40}}, 50, 40, {}, true, false, 300, 0, 0, 50},
        SecondPassCase{"SimpleGridRoundsUp", Variant::SimpleGrid, {{100.2}}, 0, 100.2, {}, false, false, 50, 0, 0, 101},
        SecondPassCase{"GridSinglePrecision", Variant::Grid, {{100.2}}, 0, 100.2, {}, false, false, 50, 0, 0, double(100.2f)},
        // Mended: a one-column scrolling section that is the actions column has nobody to share with.
        SecondPassCase{"OnlyTheActionsColumn", Variant::SimpleGrid, {{50}, {40}}, 50, 40, 0, true, true, 300, 1, 0, 40},
        // Mended: an actions column recorded elsewhere takes no share from column 0 here.
        SecondPassCase{"ActionsOnlyInFrozen", Variant::SimpleGrid, {{50}, {40, 40}}, 50, 80, {}, true, true, 250, 1, 0, 100},
        SecondPassCase{"OutsideTheTable", Variant::SimpleGrid, {{50}}, 0, 50, {}, false, false, 300, 3, 7, 0},
        SecondPassCase{"BeforeAnyPass", Variant::Grid, {}, 0, 0, {}, false, false, 300, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SecondPassCase> &info) { return std::string(info.param.name); });

// The arguments after the table are the section, the number of sections and the grid's width.
TEST(GridColumnWidths, SectionWidths_AreNeverBelowZero)
{
    WidthTable table;
    table.freezeSectionWidth = 400;
    EXPECT_DOUBLE_EQ(sectionWidth(table, 0, 2, 375), 400);
    // The frozen 400 exceeds the grid's 375, so the rest would be -25 and is held at 0. The frozen
    // section itself is not cut to the grid.
    EXPECT_DOUBLE_EQ(sectionWidth(table, 1, 2, 375), 0);
    // A lone section takes the grid's whole width, and the recorded frozen width of 400 plays no
    // part.
    EXPECT_DOUBLE_EQ(sectionWidth(table, 0, 1, 375), 375);
    EXPECT_DOUBLE_EQ(sectionWidth(table, 0, 1, -3), 0);
}

// A title that fits keeps its length. Otherwise it gets the column less 17, and less another 6 in
// the first column: 100 - 17 = 83, then 77. A column of 10 would leave -7, which becomes 0.
TEST(GridColumnWidths, HeaderTitleLength_Table)
{
    struct Case
    {
        double title;
        double column;
        bool first;
        double expected;
    } cases[] = {{40, 100, false, 40}, {120, 100, false, 83}, {120, 100, true, 77}, {40, 10, false, 0}, {0, 100, true, 0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GridPageViewController::headerTitleLength(c.title, c.column, c.first, 6.0), c.expected)
            << c.title << " in " << c.column;
    // A fraction is rounded up, so the label is not narrower than its title, and a negative length
    // becomes 0.
    EXPECT_EQ(ZLHeaderCell::titleWidth(40.2), 41);
    EXPECT_EQ(ZLHeaderCell::titleWidth(-5), 0);
}
