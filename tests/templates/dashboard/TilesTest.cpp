/*
 * Drives the text, icon and KPI gauge tiles through their models: a grid column and a row go into
 * a model, assigning it draws the tile, and the tests read back labels, images, needle and the
 * column type that drawing leaves in the model. The text tile is checked both new and recycled,
 * because the two can write the same value differently. Some tests change the screen profile or
 * ICU's default locale, which are shared by the whole process, and put the earlier one back.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "tests/templates/charts/gauges/GaugesTestSupport.h"

#include "templates/dashboard/tiles/DashboardIconCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardKPIGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardTextCollectionViewCell.h"

#include "templates/charts/gauges/ZLRadialGaugeView.h"

#include "Model/GridFormatting/NSStringFormats.h"

#include "platform/kit/Screen.h"

#include <QCoreApplication>
#include <QLocale>

#include <unicode/locid.h>

#include <gtest/gtest.h>

using namespace dashboardtest;

namespace {

// Drawing may leave work in the event queue. Several passes give work queued during one pass the
// chance to run in the next before a test reads the tile.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Keeps one tile for the whole test, so successive calls to shown see what the earlier ones left
// behind.
class TextTile : public DashboardTest
{
protected:
    // A member called plain tile would hide the tile<> helper that builds it.
    std::unique_ptr<DashboardTextCollectionViewCell> tile_ = tile<DashboardTextCollectionViewCell>(kDashTextCell);

    // Shows the value in a new tile, or in one recycled once.
    QString shown(const Ref<ZLGridColumn> &column, const Ref<ZLDIRow> &r, bool recycled, CellViewModelRef *modelOut = nullptr)
    {
        // Recycling comes before the model is filled: prepareForReuse empties the model the tile
        // holds and would wipe the new values if it ran later.
        if (recycled)
            tile_->prepareForReuse();
        // Takes the model the tile already has and creates one only the first time, so a recycled
        // tile gets its own emptied model filled again.
        CellViewModelRef model = tile_->cellModel() ? tile_->cellModel() : CellViewModel::create();
        model->setMetaDataColumn(column);
        model->setDiRow(r);
        // Without a row or a column the cell is null; the test also keeps the lookup from
        // following a null pointer.
        model->setDiCell(r && column ? r->DIcellForDIcolumnID(column->dataItemColumnID()) : nullptr);
        tile_->setCellModel(model);
        settle();
        if (modelOut)
            *modelOut = model;
        // The value is in the subtitle label; the title label shows the column's heading.
        return tile_->subTitleLabel()->text();
    }
};

// A stored value and what the tile should show for it, new and recycled. A null shownRecycled
// means the expected text is worked out with formatForGridColumn.
struct TextCase
{
    const char *name;
    const char *value;
    const char *formatType; // nullptr: no format record
    const char *pattern;
    const char *shownNew;
    const char *shownRecycled;
    bool longText;
};

// Test lines name a case by its name.
void PrintTo(const TextCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TextTileValues : public TextTile, public ::testing::WithParamInterface<TextCase>
{
};

} // namespace

// Shows the same value twice in one tile, the second time after reuse. For 3.14159 the new tile
// writes "3.14" and the recycled one "3.14159".
TEST_P(TextTileValues, NewAndRecycled)
{
    const TextCase &c = GetParam();
    ASSERT_TRUE(tile_);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("Text"), 0, QStringLiteral("Open tasks"));
    if (c.formatType)
        formatOf(column, QString::fromUtf8(c.formatType), QString::fromUtf8(c.pattern));
    Ref<ZLDIRow> r = row(1, {{"V", QString::fromUtf8(c.value)}});
    CellViewModelRef model;
    EXPECT_EQ(shown(column, r, false, &model), QString::fromUtf8(c.shownNew));
    // Compares two booleans, so it fails both when a long text is not marked and when a short one
    // is.
    EXPECT_EQ(model->columnType() == QStringLiteral("Long text"), c.longText);
    EXPECT_EQ(tile_->titleLabel()->text(), QStringLiteral("Open tasks"));
    const QString recycled = shown(column, r, true, &model);
    // With a format, a recycled tile should agree with the grid's own formatting of the trimmed
    // value; otherwise the expected text is spelled out in the case.
    if (c.shownRecycled)
        EXPECT_EQ(recycled, QString::fromUtf8(c.shownRecycled));
    else
        EXPECT_EQ(recycled, NSStringFormats::formatForGridColumn(QString::fromUtf8(c.value).trimmed(), column.get()));
    // Reuse cleared the column type, so this shows that the second draw works it out again.
    EXPECT_EQ(model->columnType() == QStringLiteral("Long text"), c.longText);
}

// More than ten characters make a long text: ten letters do not, eleven do. The count is taken
// before trimming, so " abcdefghi " is long with 11 although 9 are shown. It counts what a reader
// sees as a character: ten accented letters take twenty code units and still count as ten. A
// leading blank causes both ends to be trimmed, while "ab  " keeps its trailing blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTileValues,
    ::testing::Values(TextCase{"Number", "12.5", nullptr, nullptr, "12.5", "12.5", false},
                      TextCase{"TwoDecimalsAtMost", "3.14159", nullptr, nullptr, "3.14", "3.14159", false},
                      TextCase{"RawWhenRecycled", "1234.50", nullptr, nullptr, "1234.5", "1234.50", false},
                      // Read as a double: the count ends on the stored digits, not a float's.
                      TextCase{"NineDigits", "123456789", nullptr, nullptr, "123456789", "123456789", false},
                      TextCase{"Percentage", "0.125", "Percentage", "", "12.5%", nullptr, false},
                      TextCase{"NotNumeric", "abc", nullptr, nullptr, "abc", "abc", false},
                      TextCase{"Markup", "<b>", nullptr, nullptr, "<b>", "<b>", false},
                      TextCase{"TenCharacters", "abcdefghij", nullptr, nullptr, "abcdefghij", "abcdefghij", false},
                      TextCase{"ElevenCharacters", "abcdefghijk", nullptr, nullptr, "abcdefghijk", "abcdefghijk", true},
                      TextCase{"CountedBeforeTrimming", " abcdefghi ", nullptr, nullptr, "abcdefghi", "abcdefghi", true},
                      TextCase{"LeadingBlankTrimsBothEnds", "  42 ", nullptr, nullptr, "42", "42", false},
                      TextCase{"TrailingBlanksStay", "ab  ", nullptr, nullptr, "ab  ", "ab  ", false},
                      TextCase{"OnlyBlanks", "   ", nullptr, nullptr, "", "", false},
                      TextCase{"Graphemes", "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", nullptr, nullptr,
                               "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301",
                               "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextTile, TenKilobytesArePlainTextAndLong)
{
    ASSERT_TRUE(tile_);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("Text"), 0);
    // Eight characters repeated 1280 times make 10240. The label must show the tags as they are
    // written and not read them as markup.
    const QString big = QStringLiteral("<i>x</i>").repeated(1280);
    Ref<ZLDIRow> r = row(1, {{"V", big}});
    CellViewModelRef model;
    EXPECT_EQ(shown(column, r, false, &model), big);
    EXPECT_FALSE(tile_->subTitleLabel()->isRichText());
    EXPECT_EQ(model->columnType(), QStringLiteral("Long text"));
}

// The note has 26 characters, so by length alone it would be marked "Long text". Finding
// "Navigation" shows that the navigation step overwrites that mark; with the steps swapped the
// length would win.
TEST_F(TextTile, LongTextThenNavigation_TheNavigationStepRunsLast)
{
    ASSERT_TRUE(tile_);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("Text"), 0);
    navigates(column, QString());
    Ref<ZLDIRow> r = row(1, {{"V", "a long note about the site"}});
    CellViewModelRef model;
    shown(column, r, false, &model);
    EXPECT_EQ(model->columnType(), QStringLiteral("Navigation"));
    EXPECT_EQ(tile_->navWidth()->constant(), 6.0);
}

// "1,5" reads as a number in a German locale but not as a C number: the value shows all the same.
TEST_F(TextTile, ValueTheLocaleReadsButTheNumberReadingRefusesIsShown)
{
    // Asserted before the locale is changed, so leaving early here cannot leave the German locale
    // set for later tests.
    ASSERT_TRUE(tile_);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("Text"), 0);
    Ref<ZLDIRow> r = row(1, {{"V", "1,5"}});
    const QString text = shown(column, r, false);
    // Put back before the check, so the default is restored whatever the check finds. ICU skips a
    // call that is handed a failed status; had the first change failed, there would be nothing to
    // undo.
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(text, QStringLiteral("1,5"));
}

// A model without a cell makes the draw leave the labels alone. A tile in use therefore goes on
// showing "7", and an empty label comes from reuse, not from the draw.
TEST_F(TextTile, NoCellOrNoColumnChangesNothing_ARecycledTileStaysEmpty)
{
    ASSERT_TRUE(tile_);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("Text"), 0);
    Ref<ZLDIRow> full = row(1, {{"V", "7"}});
    Ref<ZLDIRow> empty = row(2, {});
    EXPECT_EQ(shown(column, full, false), QStringLiteral("7"));
    EXPECT_EQ(shown(column, empty, false), QStringLiteral("7"));
    // Qt treats a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(shown(column, empty, true), QString());
    EXPECT_TRUE(tile_->titleLabel()->text().isEmpty());
    // Here the row has a value but there is no column to look it up with, which ends the same way.
    EXPECT_EQ(shown(nullptr, full, true), QString());
}

namespace {

// A KPI value and whether an image is due. The colour word tells the reader what to expect; the
// test looks only at whether it is null.
struct KpiImageCase
{
    const char *name;
    const char *value; // nullptr: no value
    const char *image; // nullptr: none
};

// Test lines name a case by its name.
void PrintTo(const KpiImageCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class IconTile : public DashboardTest, public ::testing::WithParamInterface<KpiImageCase>
{
};

} // namespace

// Uses one tile under both device profiles, so the choice of image has to follow the profile
// current at each draw.
TEST_P(IconTile, ImageOfTheSign_TabletAndPhone)
{
    const KpiImageCase &c = GetParam();
    auto icon = tile<DashboardIconCollectionViewCell>(kDashIconCell);
    ASSERT_TRUE(icon);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("K"), QStringLiteral("K"), QStringLiteral("KPI"), 0, QStringLiteral("Overdue"));
    // Draws a value with an image first, so that a case without one must remove the old image and
    // not merely fail to set a new one.
    Ref<ZLDIRow> shownBefore = row(1, {{"K", "5"}});
    Ref<ZLDIRow> r = c.value ? row(2, {{"K", QString::fromUtf8(c.value)}}) : row(2, {{"K", QString()}});
    const kit::DeviceProfile previous = kit::Screen::main().profile();
    for (const bool pad : {true, false}) {
        kit::Screen::main().setProfile(pad ? kit::DeviceProfile::tablet() : kit::DeviceProfile::phone());
        icon->setCellModel(modelFor(column, shownBefore));
        ASSERT_FALSE(icon->iconImageView()->image().isNull());
        CellViewModelRef model = modelFor(column, r);
        icon->setCellModel(model);
        const QString value = c.value ? QString::fromUtf8(c.value) : QString();
        // Tablets use the dashboard image and phones the grid's own KPI image, both chosen from
        // the raw text of the value.
        const QImage expected = !c.image ? QImage()
                                : pad    ? NSStringFormats::dashboardKpiImage(value)
                                         : NSStringFormats::kpiImage(value);
        EXPECT_EQ(icon->iconImageView()->image().isNull(), c.image == nullptr) << (pad ? "tablet" : "phone");
        EXPECT_EQ(icon->iconImageView()->image(), expected) << (pad ? "tablet" : "phone");
        EXPECT_EQ(model->columnType(), QStringLiteral("KPI"));
        EXPECT_EQ(icon->titleLabel()->text(), QStringLiteral("Overdue"));
    }
    kit::Screen::main().setProfile(previous);
}

// A text that is not a number still gets an image, like zero; only an empty or absent value gets
// none.
INSTANTIATE_TEST_SUITE_P(Cases, IconTile,
                         ::testing::Values(KpiImageCase{"Positive", "12", "green"}, KpiImageCase{"PlusThree", "+3", "green"},
                                           KpiImageCase{"Negative", "-0.5", "red"}, KpiImageCase{"Zero", "0", "yellow"},
                                           KpiImageCase{"Text", "abc", "yellow"}, KpiImageCase{"Empty", "", nullptr},
                                           KpiImageCase{"Absent", nullptr, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// The IconTile cases take their expected images from these same functions, so they would pass even
// if the images were all alike. These checks rule that out for sign and for device.
TEST_F(DashboardTest, IconTileSignsMatchTheImagesOfTheirColours)
{
    // The images differ by sign: green above zero is not red below.
    EXPECT_NE(NSStringFormats::kpiImage(QStringLiteral("1")), NSStringFormats::kpiImage(QStringLiteral("-1")));
    EXPECT_NE(NSStringFormats::dashboardKpiImage(QStringLiteral("1")), NSStringFormats::kpiImage(QStringLiteral("1")));
}

// The test does not call navigationConfigurations itself: assigning the model has to run that
// step. The content "true" needs a value that is not empty, and "-1" meets that.
TEST_F(DashboardTest, IconTileWithNavigationIsMarkedNavigation_RecycledShowsNoImage)
{
    auto icon = tile<DashboardIconCollectionViewCell>(kDashIconCell);
    ASSERT_TRUE(icon);
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("K"), QStringLiteral("K"), QStringLiteral("KPI"), 0);
    navigates(column, QStringLiteral("true"));
    Ref<ZLDIRow> r = row(1, {{"K", "-1"}});
    CellViewModelRef model = modelFor(column, r);
    icon->setCellModel(model);
    EXPECT_EQ(model->columnType(), QStringLiteral("Navigation"));
    EXPECT_EQ(icon->navWidth()->constant(), 6.0);
    icon->prepareForReuse();
    EXPECT_TRUE(icon->iconImageView()->image().isNull());
    EXPECT_TRUE(icon->titleLabel()->text().isEmpty());
}

namespace {

// A text and where the needle should point, from 0 to 1. The fractions used are the middles of the
// first, second and last third: 1/6, 1/2 and 5/6.
struct NeedleCase
{
    const char *text;
    double fraction;
};

// Test lines name a case by its text.
void PrintTo(const NeedleCase &value, std::ostream *os)
{
    *os << (value.text ? value.text : "");
}

class KpiGaugeTile : public DashboardTest, public ::testing::WithParamInterface<NeedleCase>
{
};

} // namespace

// A whole number above zero gives 5/6, zero gives 1/6 and one below zero gives 1/2. Text that is
// not a whole number also gives 1/2, so that position does not tell a negative value from an
// unreadable one.
TEST_P(KpiGaugeTile, NeedleByTheSignOfAWholeNumber)
{
    EXPECT_DOUBLE_EQ(DashboardKPIGaugeCollectionViewCell::needleFractionForText(QString::fromUtf8(GetParam().text)),
                     GetParam().fraction)
        << GetParam().text;
}

// Reading is strict: a decimal point, a leading blank or a thousands comma makes the text
// unreadable, though a plus sign is accepted. The largest signed 64-bit number,
// 9223372036854775807, still counts as positive, while the twenty-digit one overflows and falls to
// the middle. There is no name function, because texts such as "+7" are not valid test names; the
// cases are numbered by position, and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, KpiGaugeTile,
                         ::testing::Values(NeedleCase{"15", 5.0 / 6}, NeedleCase{"+7", 5.0 / 6}, NeedleCase{"+3", 5.0 / 6},
                                           NeedleCase{"-3", 0.5}, NeedleCase{"-1", 0.5}, NeedleCase{"0", 1.0 / 6},
                                           NeedleCase{"-0", 1.0 / 6}, NeedleCase{"2.5", 0.5}, NeedleCase{" 4", 0.5},
                                           NeedleCase{"", 0.5}, NeedleCase{"abc", 0.5}, NeedleCase{"1,000", 0.5},
                                           NeedleCase{"12345678901234567890", 0.5}, NeedleCase{"+", 0.5},
                                           NeedleCase{"9223372036854775807", 5.0 / 6},
                                           NeedleCase{"-9223372036854775808", 0.5}));

// Drawing adds the bands to the gauge, so a second draw without a reuse between must replace them:
// three bands, not six.
TEST_F(DashboardTest, KpiGaugeTileDrawnTwiceKeepsOneSetOfBands_ReuseTakesThemOff)
{
    auto gaugeTile = tile<DashboardKPIGaugeCollectionViewCell>(kDashKPIGaugeCell);
    ASSERT_TRUE(gaugeTile);
    // Taken once and used to the end, so it relies on the tile keeping the same gauge view through
    // reuse.
    ZLRadialGaugeView &gauge = *gaugeTile->gaugeView();
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("KPI"), 0, QStringLiteral("Trend"));
    Ref<ZLDIRow> r = row(1, {{"T", "+3"}});
    CellViewModelRef model = modelFor(column, r);
    gaugeTile->setCellModel(model);
    gaugeTile->setCellModel(model);
    EXPECT_EQ(ZLGaugeTestAccess::bands(gauge).size(), 3u);
    EXPECT_DOUBLE_EQ(gauge.value(), 5.0 / 6);
    EXPECT_EQ(model->columnType(), QStringLiteral("KPI"));
    EXPECT_EQ(gaugeTile->titleLabel()->text(), QStringLiteral("Trend"));
    gaugeTile->prepareForReuse();
    EXPECT_TRUE(ZLGaugeTestAccess::bands(gauge).empty());
    // A new model and a new value after reuse: the bands come back, and "0" moves the needle from
    // 5/6 to 1/6.
    gaugeTile->setCellModel(modelFor(column, row(2, {{"T", "0"}})));
    EXPECT_EQ(ZLGaugeTestAccess::bands(gauge).size(), 3u);
    EXPECT_DOUBLE_EQ(gauge.value(), 1.0 / 6);
    // No model: nothing changes; the replay still turns the needle.
    gaugeTile->setCellModel(nullptr);
    EXPECT_EQ(ZLGaugeTestAccess::bands(gauge).size(), 3u);
    // Runs while the tile has no model, so replaying the animation must not depend on one.
    gaugeTile->animateGauge();
}
