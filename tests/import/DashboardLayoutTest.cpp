/*
 * Checks how layout JSON turns into DashboardLayout and CellLayoutItem objects, and how
 * DashboardLayoutParser files those under their orientations. The first tests build one layout at
 * a time and look at its numbers, orientation, cells and description. The later ones give the
 * parser a dictionary, a text or a list of column IDs and ask for the result through
 * layoutForOrientation(). Input is inline JSON that json() turns into the variant maps the code
 * takes, so neither store nor server is involved. Throughout, a value of the wrong type is
 * expected to read as absent and not to fail the parse.
 */
#include "import/DashboardLayout.h"
#include "import/DashboardLayoutParser.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that is not a JSON object gives an empty map, so a typo in a test literal shows up as
// missing values and not as a parse error.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object().toVariantMap();
}

// Keeps the cell order and any repeated IDs. The layout must not be null, as it is dereferenced
// unchecked.
QStringList columnIdsOf(const DashboardLayoutRef &layout)
{
    QStringList ids;
    for (const CellLayoutItemRef &cell : layout->layoutItems())
        ids.append(cell->columnId());
    return ids;
}

// One layout object and the three numbers expected from it. The name becomes part of the gtest
// test name, so it must be unique within the suite and made of letters, digits or underscores.
struct NumberCase
{
    const char *name;
    const char *layout; // JSON of one layout object
    qint32 width, height, pages;
};

// Test lines name a case by its name.
void PrintTo(const NumberCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LayoutNumbers : public ::testing::TestWithParam<NumberCase>
{
};

} // namespace

// Width and Height fall back to 0 and Pages to 1, and no conversion reports an error.
TEST_P(LayoutNumbers, ReadAsIntegers_PagesAtLeastOne_WrongTypesAbsent)
{
    const NumberCase &c = GetParam();
    const DashboardLayout layout(json(c.layout));
    EXPECT_EQ(layout.width(), c.width);
    EXPECT_EQ(layout.height(), c.height);
    EXPECT_EQ(layout.numberOfPages(), c.pages);
}

// Text is read up to its first non-digit, so "3abc" gives 3 and " 2x" gives 2 after the space. A
// page count of 0 becomes 1, but -5 stays -5. Values beyond 32 bits stop at the limits: 1e300
// gives 2147483647. The lower limit is written as -2147483647 - 1 because the literal 2147483648
// does not fit a 32-bit int before the minus applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutNumbers,
    ::testing::Values(NumberCase{"Plain", R"({"Width": 2, "Height": 4, "Pages": 3})", 2, 4, 3},
                      NumberCase{"PagesZeroIsOne", R"({"Width": 2, "Height": 4, "Pages": 0})", 2, 4, 1},
                      NumberCase{"PagesAbsentIsOne", R"({"Width": 2})", 2, 0, 1},
                      NumberCase{"FractionTruncates", R"({"Width": 2.9, "Height": -1.7})", 2, -1, 1},
                      NumberCase{"StringReadsItsLeadingInteger", R"({"Width": "3", "Height": "3abc", "Pages": " 2x"})", 3, 3, 2},
                      NumberCase{"StringWithoutDigitsIsZero", R"({"Width": "abc", "Pages": "x"})", 0, 0, 1},
                      NumberCase{"NegativeKept", R"({"Width": -2, "Height": -4, "Pages": -5})", -2, -4, -5},
                      NumberCase{"HugeHeldTo32Bits", R"({"Width": 1e300, "Height": -1e300, "Pages": "99999999999999"})",
                                 2147483647, -2147483647 - 1, 2147483647},
                      NumberCase{"WrongTypesAbsent", R"({"Width": null, "Height": [3], "Pages": {"a": 1}})", 0, 0, 1},
                      NumberCase{"FlagIsNoNumber", R"({"Width": true, "Pages": false})", 0, 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

struct OrientationCase
{
    const char *name;
    const char *layout;
    qint64 orientation;
};

// Test lines name a case by its name.
void PrintTo(const OrientationCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LayoutOrientation : public ::testing::TestWithParam<OrientationCase>
{
};

} // namespace

// Two fallbacks must stay apart: a missing key means landscape (0), while a text that is not a
// known key means -1.
TEST_P(LayoutOrientation, FromItsKey_AbsentIsLandscape_UnknownIsMinusOne)
{
    const OrientationCase &c = GetParam();
    EXPECT_EQ(DashboardLayout(json(c.layout)).orientation(), c.orientation);
}

// The match is case-sensitive, so "portrait" gives -1. The number 1 is not taken as the value of
// Portrait: it is no text, counts as absent and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutOrientation,
                         ::testing::Values(OrientationCase{"Absent", "{}", 0},
                                           OrientationCase{"Landscape", R"({"Orientation": "Landscape"})", 0},
                                           OrientationCase{"Portrait", R"({"Orientation": "Portrait"})", 1},
                                           OrientationCase{"LandscapeNarrow", R"({"Orientation": "LandscapeNarrow"})", 2},
                                           OrientationCase{"PortraitNarrow", R"({"Orientation": "PortraitNarrow"})", 3},
                                           OrientationCase{"OtherCase", R"({"Orientation": "portrait"})", -1},
                                           OrientationCase{"Unknown", R"({"Orientation": "Upside"})", -1},
                                           OrientationCase{"NotText", R"({"Orientation": 1})", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DashboardLayoutKeys, KeysAndValuesBothWays_OutsideTheFourNone)
{
    // Going from value to key and back must return the same value for 0 to 3, so the two mappings
    // cannot drift apart.
    for (qint64 value = 0; value < 4; ++value)
        EXPECT_EQ(DashboardLayoutKeys::dashboardOrientation(DashboardLayoutKeys::layoutKeyForOrientation(value)), value);
    EXPECT_EQ(DashboardLayoutKeys::layoutKeyForOrientation(2), QStringLiteral("LandscapeNarrow"));
    // -1 and 4 lie just outside the range on either side and give a null string.
    EXPECT_TRUE(DashboardLayoutKeys::layoutKeyForOrientation(-1).isNull());
    EXPECT_TRUE(DashboardLayoutKeys::layoutKeyForOrientation(4).isNull());
}

TEST(DashboardLayout, CellsInOrder_WithTheirPlaces_MissingKeysZero)
{
    // Five entries from complete to unusable: the second has its page as text, the third lacks
    // page and previous counts, the fourth has wrong types throughout, and the fifth is a plain
    // string.
    const DashboardLayout layout(json(R"({"Width": 2, "Height": 4, "Pages": 1, "Cells": [
        {"Origin": {"X": 0, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "GridColumnID": "A", "Page": 0,
         "PreviousCellsCount": {"Row": 0, "Column": 0}},
        {"Origin": {"X": 1, "Y": 0}, "Size": {"Width": 1, "Height": 1}, "GridColumnID": "B", "Page": "1",
         "PreviousCellsCount": {"Row": 1, "Column": 0}},
        {"Origin": {"X": 0, "Y": 1}, "Size": {"Width": 2, "Height": 2}, "GridColumnID": "C"},
        {"Origin": "left", "Size": [1], "GridColumnID": 7, "PreviousCellsCount": null, "Page": {}},
        "not a cell"]})"));
    const DashboardLayout::Cells cells = layout.layoutItems();
    // The plain string still takes a place as an empty cell, so positions in the result match
    // positions in the JSON. The count is fatal because fixed indexes follow.
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[1]->origin(), QPointF(1, 0));
    EXPECT_EQ(cells[1]->size(), QSizeF(1, 1));
    EXPECT_EQ(cells[1]->page(), 1);
    // The first member is the row and the second the column, so {1, 0} comes from "Row": 1.
    EXPECT_EQ(cells[1]->previousCellsDesciption(), (PreviousCellsDescription{1, 0}));
    EXPECT_EQ(cells[2]->size(), QSizeF(2, 2));
    EXPECT_EQ(cells[2]->previousCellsDesciption(), (PreviousCellsDescription{0, 0}));
    // Values of the wrong type read as absent: a cell at the origin of no size naming no column.
    EXPECT_EQ(cells[3]->origin(), QPointF(0, 0));
    EXPECT_EQ(cells[3]->size(), QSizeF(0, 0));
    EXPECT_TRUE(cells[3]->columnId().isNull());
    EXPECT_EQ(cells[3]->page(), 0);
    EXPECT_TRUE(cells[4]->columnId().isNull());
}

TEST(DashboardLayout, CellsAbsentOrNoList_NoCells)
{
    EXPECT_TRUE(DashboardLayout(json(R"({"Width": 2})")).layoutItems().isEmpty());
    EXPECT_TRUE(DashboardLayout(json(R"({"Cells": []})")).layoutItems().isEmpty());
    // An object under "Cells" is not read as a list of one.
    EXPECT_TRUE(DashboardLayout(json(R"({"Cells": {"X": 1}})")).layoutItems().isEmpty());
}

TEST(DashboardLayout, LayoutItemsIsASnapshot_AParseReplacesTheCells)
{
    DashboardLayout layout(json(R"({"Cells": [{"GridColumnID": "A"}, {"GridColumnID": "B"}]})"));
    // The returned list is the caller's own: setCells() below must not change its size of 2.
    const DashboardLayout::Cells before = layout.layoutItems();
    layout.setCells({std::make_shared<CellLayoutItem>()});
    EXPECT_EQ(before.size(), 2);
    EXPECT_EQ(layout.layoutItems().size(), 1);
    // A parse replaces and does not append. The cell set by hand is gone and the single new cell C
    // remains.
    layout.parseJson(json(R"({"Cells": [{"GridColumnID": "C"}]})"));
    ASSERT_EQ(layout.layoutItems().size(), 1);
    EXPECT_EQ(layout.layoutItems().front()->columnId(), QStringLiteral("C"));
}

TEST(DashboardLayout, Descriptions)
{
    CellLayoutItem cell;
    // The "%2" checks that the ID is not scanned for place markers: with chained QString::arg()
    // calls a later argument would replace it.
    cell.setColumnId(QStringLiteral("GC_%2"));
    cell.setOrigin(QPointF(1, 0));
    cell.setSize(QSizeF(1, 1));
    cell.setPreviousCellsDesciption({1, 0});
    EXPECT_EQ(cell.description(),
              QStringLiteral("ColumnId = GC_%2 page = 0 origin = {1, 0} size = {1, 1} previousCells = {row = 1,column = 0}"));
    const DashboardLayout layout(json(R"({"Width": 2, "Height": 4, "Orientation": "Portrait",
        "Cells": [{"GridColumnID": "A"}, {"GridColumnID": "B"}]})"));
    // Cells are separated by a comma and a line break, with no comma after the last one.
    EXPECT_EQ(layout.description(),
              QStringLiteral("Dashboard layout:Orientation: Portrait\nNumber of pages = 1\nWidth : 2\nHeight : 4\nCells:\n (\n"
                             "    ColumnId = A page = 0 origin = {0, 0} size = {0, 0} previousCells = {row = 0,column = 0},\n"
                             "    ColumnId = B page = 0 origin = {0, 0} size = {0, 0} previousCells = {row = 0,column = 0}\n)"));
    // An unknown orientation has no key and prints as "(null)"; the empty cell list still gets
    // both brackets.
    EXPECT_EQ(DashboardLayout(json(R"({"Orientation": "x"})")).description(),
              QStringLiteral("Dashboard layout:Orientation: (null)\nNumber of pages = 1\nWidth : 0\nHeight : 0\nCells:\n (\n)"));
}

// ---- The dictionary of orientations ----------------------------------------------------------

TEST(DashboardLayoutParser, ALoneLandscapeIsAlsoPortrait_AndTheOtherWayRound)
{
    // Runs once per key, since the copy has to work in both directions.
    for (const QString &key : {QStringLiteral("Landscape"), QStringLiteral("Portrait")}) {
        QVariantMap dictionary;
        // The object names a third orientation, so the checks below can tell whether the key or
        // the object decided.
        dictionary.insert(key, json(R"({"Width": 2, "Orientation": "PortraitNarrow", "Cells": [{"GridColumnID": "A"}]})"));
        const auto parser = DashboardLayoutParser::initWithDictionary(dictionary);
        const DashboardLayoutRef landscape = parser.layoutForOrientation(0);
        const DashboardLayoutRef portrait = parser.layoutForOrientation(1);
        ASSERT_TRUE(landscape && portrait) << key.toStdString();
        // The two must be separate objects, because each carries its own orientation; one shared
        // object could not satisfy both checks below.
        EXPECT_NE(landscape, portrait);
        // The key wins over the object's own "Orientation".
        EXPECT_EQ(landscape->orientation(), DashboardLayoutOrientationLandscape);
        EXPECT_EQ(portrait->orientation(), DashboardLayoutOrientationPortrait);
        EXPECT_EQ(columnIdsOf(portrait), QStringList{QStringLiteral("A")});
        EXPECT_EQ(parser.layouts()->size(), 2);
    }
}

TEST(DashboardLayoutParser, ALoneNarrowLayoutStaysAlone_OtherKeysAreKeptButNeverAsked)
{
    // The copying between landscape and portrait does not extend to the narrow kinds: a lone
    // LandscapeNarrow leaves 0 and 1 without a layout.
    const auto narrow = DashboardLayoutParser::initWithDictionary({{QStringLiteral("LandscapeNarrow"), json(R"({"Width": 1})")}});
    EXPECT_EQ(narrow.layoutForOrientation(0), nullptr);
    EXPECT_EQ(narrow.layoutForOrientation(1), nullptr);
    ASSERT_NE(narrow.layoutForOrientation(2), nullptr);
    EXPECT_EQ(narrow.layoutForOrientation(2)->orientation(), DashboardLayoutOrientationLandscapeNarrow);
    const auto other = DashboardLayoutParser::initWithDictionary({{QStringLiteral("Sideways"), json(R"({"Width": 1})")}});
    EXPECT_EQ(other.layouts()->size(), 1);
    // The unknown key counts in layouts(), yet no value reaches it. That includes -1, the value an
    // unknown orientation text has elsewhere.
    for (qint64 value : {-1, 0, 1, 2, 3, 4})
        EXPECT_EQ(other.layoutForOrientation(value), nullptr);
}

TEST(DashboardLayoutParser, DifferentCellCountsAreLoggedOnce_AndBothKept)
{
    // The capture has to exist before the parser runs, as the message is logged during the parse.
    platform::log::Capture log;
    const QVariantMap dictionary = json(R"({
        "Landscape": {"Cells": [{}, {}, {}, {}, {}]},
        "Portrait": {"Cells": [{}, {}, {}, {}, {}, {}]}})");
    const auto parser = DashboardLayoutParser::initWithDictionary(dictionary);
    EXPECT_EQ(parser.layoutForOrientation(0)->layoutItems().size(), 5);
    EXPECT_EQ(parser.layoutForOrientation(1)->layoutItems().size(), 6);
    // Five cells against six give one line for the whole dictionary, not one per layout.
    EXPECT_EQ(log.lines().filter(QStringLiteral("Not all layouts have the same amount of cells")).size(), 1);
}

TEST(DashboardLayoutParser, ValuesThatAreNoObjectsAreSkipped_ASecondParseDropsTheFirst)
{
    DashboardLayoutParser parser = DashboardLayoutParser::initWithDictionary(
        json(R"({"Landscape": {"Width": 3}, "Portrait": [1, 2]})"));
    EXPECT_NE(parser.layoutForOrientation(0), nullptr);
    // Portrait is present in the dictionary, though unusable, so the landscape layout is not
    // copied to it. Compare the test where the key is missing.
    EXPECT_EQ(parser.layoutForOrientation(1), nullptr);
    const auto lone = DashboardLayoutParser::initWithDictionary(json(R"({"Portrait": "text"})"));
    // A dictionary without usable entries gives an empty set of layouts. That differs from
    // unreadable text, where layouts() has no value at all.
    EXPECT_TRUE(lone.layouts()->isEmpty());
    // After the second parse the landscape layout of the first must be gone, not merged with the
    // new one.
    parser.parseDictionary(json(R"({"PortraitNarrow": {"Width": 1}})"));
    EXPECT_EQ(parser.layoutForOrientation(0), nullptr);
    EXPECT_NE(parser.layoutForOrientation(3), nullptr);
}

TEST(DashboardLayoutParser, TextThatIsNoJsonObjectParsesNothing)
{
    // Null, empty, an array, a cut-off object and a bare string: none is a JSON object, so
    // layouts() stays without a value and lookups return null.
    for (const QString &text : {QString(), QStringLiteral(""), QStringLiteral("[1, 2]"), QStringLiteral("{\"Landscape\":"),
                               QStringLiteral("\"Landscape\"")}) {
        const auto parser = DashboardLayoutParser::initWithLayout(text);
        EXPECT_FALSE(parser.layouts().has_value()) << text.toStdString();
        EXPECT_EQ(parser.layoutForOrientation(0), nullptr);
    }
    auto parser = DashboardLayoutParser::initWithLayout(QStringLiteral(R"({"Landscape": {"Width": 2}})"));
    // The text holds just a landscape layout, so a portrait one here shows that parsing from text
    // copies it too.
    ASSERT_NE(parser.layoutForOrientation(1), nullptr);
    // Unreadable text later keeps what the parser had.
    parser.parseLayout(QStringLiteral("no json"));
    EXPECT_NE(parser.layoutForOrientation(1), nullptr);
}

// ---- The default layout -----------------------------------------------------------------------

TEST(DashboardLayoutParser, DefaultLayout_FiveCellsAPage)
{
    // Seven IDs fill one page of five places and start a second, which gives "Pages" 2.
    const QStringList ids{"A", "B", "C", "D", "E", "F", "G"};
    const QVariantMap dictionary = DashboardLayoutParser::layoutWithColumnIds(ids);
    EXPECT_EQ(dictionary.keys(), (QStringList{"Landscape", "Portrait"}));
    // Both keys hold equal maps without an "Orientation" of their own, so the key alone tells the
    // two layouts apart.
    EXPECT_EQ(dictionary.value("Landscape"), dictionary.value("Portrait"));
    EXPECT_FALSE(dictionary.value("Portrait").toMap().contains("Orientation"));

    const auto parser = DashboardLayoutParser::initWIthColumnIds(ids);
    const DashboardLayoutRef layout = parser.layoutForOrientation(1);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->width(), 2);
    EXPECT_EQ(layout->height(), 4);
    EXPECT_EQ(layout->numberOfPages(), 2);
    EXPECT_EQ(layout->orientation(), DashboardLayoutOrientationPortrait);
    const struct
    {
        QPointF origin;
        QSizeF size;
        PreviousCellsDescription previous;
        qint32 page;
    } expected[] = {{{0, 0}, {1, 1}, {0, 0}, 0}, {{1, 0}, {1, 1}, {1, 0}, 0}, {{0, 1}, {2, 2}, {0, 1}, 0},
                    {{0, 3}, {1, 1}, {0, 3}, 0}, {{1, 3}, {1, 1}, {1, 3}, 0}, {{0, 0}, {1, 1}, {0, 0}, 1},
                    {{1, 0}, {1, 1}, {1, 0}, 1}};
    const DashboardLayout::Cells cells = layout->layoutItems();
    ASSERT_EQ(cells.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cells[i]->columnId(), ids[i]);
        EXPECT_EQ(cells[i]->origin(), expected[i].origin) << i;
        EXPECT_EQ(cells[i]->size(), expected[i].size) << i;
        EXPECT_EQ(cells[i]->previousCellsDesciption(), expected[i].previous) << i;
        EXPECT_EQ(cells[i]->page(), expected[i].page) << i;
    }
}

TEST(DashboardLayoutParser, DefaultLayout_ARepeatedIdentifierSharesItsFirstPlace_NoneGiveNoCells)
{
    // The second "A" has index 2, which would be the large place at (0, 1). It gets the place of
    // index 0 instead, while the cell itself is kept.
    const auto parser = DashboardLayoutParser::initWIthColumnIds({"A", "B", "A"});
    const DashboardLayout::Cells cells = parser.layoutForOrientation(0)->layoutItems();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[2]->origin(), cells[0]->origin());
    EXPECT_EQ(cells[2]->size(), cells[0]->size());
    EXPECT_EQ(cells[2]->page(), 0);

    const QVariantMap empty = DashboardLayoutParser::layoutWithColumnIds({});
    // The dictionary keeps the 0 as it is; the change to one page happens when the layout is read.
    EXPECT_EQ(empty.value("Landscape").toMap().value("Pages").toInt(), 0);
    const auto none = DashboardLayoutParser::initWIthColumnIds({});
    // "Pages" 0 reads as one page.
    EXPECT_EQ(none.layoutForOrientation(0)->numberOfPages(), 1);
    EXPECT_TRUE(none.layoutForOrientation(0)->layoutItems().isEmpty());
}

TEST(DashboardLayoutParser, CellForIndex_CopiesOfFive)
{
    // Valid indexes run from 0 to 4; the ones just outside give an empty map.
    EXPECT_TRUE(DashboardLayoutParser::cellForIndex(5).isEmpty());
    EXPECT_TRUE(DashboardLayoutParser::cellForIndex(-1).isEmpty());
    QVariantMap first = DashboardLayoutParser::cellForIndex(2);
    // Changing the returned map must not reach the shared template, or later default layouts would
    // inherit the page.
    first.insert("Page", 9);
    EXPECT_FALSE(DashboardLayoutParser::cellForIndex(2).contains("Page"));
    EXPECT_EQ(DashboardLayoutParser::cellForIndex(2).value("Size").toMap(),
              (QVariantMap{{"Width", 2.0}, {"Height", 2.0}}));
    // X becomes the row count and Y the column count, both as doubles.
    EXPECT_EQ(DashboardLayoutParser::previous(QPointF(1, 3)), (QVariantMap{{"Row", 1.0}, {"Column", 3.0}}));
}

TEST(DashboardLayoutParser, DescriptionListsEachLayoutOnItsOwnLines)
{
    const auto parser = DashboardLayoutParser::initWithDictionary(json(R"({"Landscape": {"Width": 4}})"));
    // The dictionary has one entry but the text lists two layouts, as the portrait copy is
    // described too, after the landscape one.
    const QString text = parser.description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Dashboard layout:Orientation: Landscape\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(")\nDashboard layout:Orientation: Portrait\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(")\n")));
}
