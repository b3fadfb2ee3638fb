/*
 * Tests what the dashboard tiles share through their base class: drawing on assignment, clearing
 * for reuse, and the navigation arrow. The tile under test has a draw that only counts, so the
 * tests call navigationConfigurations themselves after assigning a model. That call sets the
 * arrow's width and image and may rewrite the model's column type. prepareForReuse empties both
 * the tile and the model it holds, so the reuse test first gives each checked value something to
 * lose.
 */
#include "tests/templates/dashboard/DashboardTestSupport.h"

#include "Model/ZLNumberFormatter.h"

#include <gtest/gtest.h>

using namespace dashboardtest;

namespace {

// A tile kind that only counts its drawings.
class CountingTile : public DashboardBaseCollectionViewCell
{
public:
    int draws = 0;
    void draw() override { ++draws; }
};

// The tile is owned here; title and arrow are plain pointers to views built on its content view,
// so use them only while the tile lives.
struct BuiltTile
{
    std::unique_ptr<CountingTile> tile;
    kit::Label *title;
    kit::ImageView *arrow;
};

// Attaches by hand the views and the constraint the base class works with, and does so before
// awakeFromNib, so that they are in place when it runs.
BuiltTile countingTile()
{
    auto tile = std::make_unique<CountingTile>();
    auto *title = new kit::Label({}, tile->contentView());
    auto *arrow = new kit::ImageView({}, tile->contentView());
    tile->setTitleLabel(title);
    tile->setNavigationIconImageView(arrow);
    // The width starts at 0, so a later 6 can only come from the navigation step.
    tile->setNavWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navWidth"), 0));
    tile->awakeFromNib();
    return {std::move(tile), title, arrow};
}

class TileBase : public DashboardTest
{
};

} // namespace

// Assigning a model is also the request to draw. There is no shortcut for an unchanged model or
// for null: first, same and null give three draws.
TEST_F(TileBase, EveryAssignmentDraws_TheSameModelAndNoneToo)
{
    BuiltTile built = countingTile();
    CellViewModelRef model = CellViewModel::create();
    built.tile->setCellModel(model);
    built.tile->setCellModel(model);
    built.tile->setCellModel(nullptr);
    EXPECT_EQ(built.tile->draws, 3);
    EXPECT_EQ(built.tile->cellModel(), nullptr);
}

// Fills each part of the tile that reuse has to clear, asserts that some of it took effect, then
// recycles the tile and reads it all back.
TEST_F(TileBase, ReuseClearsTheTileAndKeepsTheModelObject_AnimationOffForGood)
{
    BuiltTile built = countingTile();
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("Text"), 0);
    navigates(column, QString());
    Ref<ZLDIRow> r = row(1, {{"C", "7"}});
    CellViewModelRef model = modelFor(column, r);
    model->setColumnType(QStringLiteral("Long text"));
    built.tile->setCellModel(model);
    built.tile->navigationConfigurations(column.get(), model->diCell().get());
    built.title->setText(QStringLiteral("Open tasks"));
    // This reference is read again after prepareForReuse, so reuse has to reset the formatter in
    // place and not replace it.
    ZLNumberFormatter &formatter = built.tile->cellNumberFormatter();
    formatter.setPositiveFormat(QStringLiteral("0.00"));
    formatter.setNegativeFormat(QStringLiteral("0.00"));
    formatter.setPositivePrefix(QStringLiteral("$"));
    formatter.setNegativePrefix(QStringLiteral("$-"));
    formatter.setPositiveSuffix(QStringLiteral("K"));
    formatter.setNegativeSuffix(QStringLiteral("K"));
    ASSERT_TRUE(built.tile->shouldAnimate());
    ASSERT_EQ(built.tile->navWidth()->constant(), 6.0);
    ASSERT_FALSE(built.arrow->image().isNull());

    built.tile->prepareForReuse();

    EXPECT_FALSE(built.tile->shouldAnimate());
    // A null QString also counts as empty, so the two checks together ask for an empty text that
    // is not null.
    EXPECT_FALSE(built.title->text().isNull());
    EXPECT_TRUE(built.title->text().isEmpty());
    EXPECT_EQ(built.tile->navWidth()->constant(), 0.0);
    EXPECT_TRUE(built.arrow->image().isNull());
    // The tile keeps the same model object but empties its fields, so anyone else holding this
    // model sees it emptied too.
    EXPECT_EQ(built.tile->cellModel(), model);
    EXPECT_FALSE(model->metaDataColumn());
    EXPECT_FALSE(model->diCell());
    EXPECT_FALSE(model->diRow());
    EXPECT_TRUE(model->columnType().isEmpty());
    EXPECT_FALSE(formatter.negativeFormat());
    EXPECT_FALSE(formatter.positivePrefix());
    EXPECT_FALSE(formatter.negativePrefix());
    EXPECT_FALSE(formatter.positiveSuffix());
    EXPECT_FALSE(formatter.negativeSuffix());
    EXPECT_NE(formatter.positiveFormat(), QStringLiteral("0.00"));
    // The default again: a whole number, no K.
    EXPECT_EQ(formatter.stringFromNumber(12), QStringLiteral("12"));

    // Assigning a model to a recycled tile, even after a second reuse, does not turn animation on
    // again.
    built.tile->setCellModel(model);
    built.tile->prepareForReuse();
    built.tile->setCellModel(model);
    EXPECT_FALSE(built.tile->shouldAnimate());
}

namespace {

// One column and cell value with the outcome expected. In the cases below arrow and marked agree:
// the arrow has width and image exactly when the column type becomes "Navigation".
struct NavigationCase
{
    const char *name;
    bool hasNavigation;
    const char *content; // nullptr: none
    const char *value;   // nullptr: no cell value
    bool arrow;
    bool marked;
};

// Test lines name a case by its name.
void PrintTo(const NavigationCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class NavigationRule : public TileBase, public ::testing::WithParamInterface<NavigationCase>
{
};

} // namespace

// A column with navigation shows the arrow unless its content is "true" in any letter case and the
// value is empty or absent. So "true" with "5" shows it and "tRuE" without a cell hides it, while
// " true" with an empty value shows it, because the content is compared untrimmed.
TEST_P(NavigationRule, ArrowAndMarkFollowTheColumnAndTheValue)
{
    const NavigationCase &c = GetParam();
    BuiltTile built = countingTile();
    Ref<ZLGridColumn> column = gridColumn(QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("Text"), 0);
    if (c.hasNavigation)
        navigates(column, c.content ? QString::fromUtf8(c.content) : QString());
    // A null value leaves the row without an entry for C, which is a different case from an entry
    // holding an empty text.
    Ref<ZLDIRow> r = c.value ? row(1, {{"C", QString::fromUtf8(c.value)}}) : row(1, {});
    CellViewModelRef model = modelFor(column, r);
    // A known type to start from: it must survive when no arrow is due and be replaced when one
    // is.
    model->setColumnType(QStringLiteral("Text"));
    built.tile->setCellModel(model);
    built.tile->navigationConfigurations(column.get(), model->diCell().get());
    EXPECT_EQ(built.tile->navWidth()->constant(), c.arrow ? 6.0 : 0.0);
    EXPECT_EQ(built.arrow->image().isNull(), !c.arrow);
    EXPECT_EQ(model->columnType(), c.marked ? QStringLiteral("Navigation") : QStringLiteral("Text"));
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationRule,
    ::testing::Values(NavigationCase{"NoNavigation", false, nullptr, "5", false, false},
                      NavigationCase{"NoContent", true, nullptr, nullptr, true, true},
                      NavigationCase{"EmptyContent", true, "", "", true, true},
                      NavigationCase{"False", true, "false", "", true, true},
                      NavigationCase{"Yes", true, "yes", nullptr, true, true},
                      NavigationCase{"BlankThenTrueIsNotTheRule", true, " true", "", true, true},
                      NavigationCase{"TrueWithValue", true, "true", "5", true, true},
                      NavigationCase{"UpperTrueWithValue", true, "TRUE", "x", true, true},
                      NavigationCase{"MixedTrueOneBlank", true, "True", " ", true, true},
                      NavigationCase{"TrueEmptyValue", true, "true", "", false, false},
                      NavigationCase{"TrueNoCell", true, "tRuE", nullptr, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Takes one tile from a column with navigation to one without. The width goes from 6 to 0 on
// reuse, and configuring the plain column must not bring it back.
TEST_F(TileBase, ReusedTileOfAColumnWithoutNavigationShowsNoArrow)
{
    BuiltTile built = countingTile();
    Ref<ZLGridColumn> navigating = gridColumn(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Text"), 0);
    navigates(navigating, QString());
    Ref<ZLGridColumn> plain = gridColumn(QStringLiteral("P"), QStringLiteral("P"), QStringLiteral("Text"), 1);
    Ref<ZLDIRow> r = row(1, {{"N", "1"}, {"P", "2"}});
    built.tile->setCellModel(modelFor(navigating, r));
    // No cell is passed; the empty content does not depend on the value, so the arrow still
    // appears.
    built.tile->navigationConfigurations(navigating.get(), nullptr);
    ASSERT_EQ(built.tile->navWidth()->constant(), 6.0);
    built.tile->prepareForReuse();
    built.tile->setCellModel(modelFor(plain, r));
    built.tile->navigationConfigurations(plain.get(), nullptr);
    EXPECT_EQ(built.tile->navWidth()->constant(), 0.0);
    EXPECT_TRUE(built.arrow->image().isNull());
}
