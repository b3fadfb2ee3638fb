/*
 * Checks how a card's size and spacings are computed from size classes and the room available, and
 * how containers turn their settings into tags, border widths and size models. The table-driven
 * part writes one of four size sets into a model, fits it, and compares the results left in the
 * model's fields. The remaining tests cover copying a model, rounding to item sizes, reading tag
 * strings and limiting borders. The last one runs a real collection view with zero-wide items,
 * since a fit can yield a width of 0.
 */
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibContainerSizeModel.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/IndexPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kit::SizeClass;

// One fit: the traits and room that go in, the single set that is filled, and the size and
// spacings that must come out.
struct FitCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    SizeClass horizontal, vertical;
    QSizeF available;
    // Written into the set named by `set`.
    const char *set;
    // `scaled` is a percentage of the available side and wins over `fixed`; `inset` is in points.
    // Zero, negative and non-finite numbers count as not given.
    QSizeF fixed, scaled, inset;
    QSizeF expectedSize;
    // The vertical spacing is the inset height. The horizontal one is the larger of the inset
    // width and half the room left beside the card.
    double expectedVertical, expectedHorizontal;
};

// Test lines name a case by its name.
void PrintTo(const FitCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Fills only the named set, so a fit that picks a different one misses these numbers and the case
// fails. An unknown name writes nothing and reports nothing.
void writeSet(ZLXibContainerSizeModel &model, const QString &set, const QSizeF &fixed, const QSizeF &scaled,
              const QSizeF &inset)
{
    // Takes the targets by reference so that the model's own fields are changed.
    auto write = [&](QSizeF &f, QSizeF &s, QSizeF &i) {
        f = fixed;
        s = scaled;
        i = inset;
    };
    if (set == QLatin1String("compactVertical"))
        write(model.compactVerticalFixedSize, model.compactVerticalScaledSize, model.compactVerticalInsetSize);
    else if (set == QLatin1String("compactHorizontal"))
        write(model.compactHorizontalFixedSize, model.compactHorizontalScaledSize, model.compactHorizontalInsetSize);
    else if (set == QLatin1String("regularVertical"))
        write(model.regularVerticalFixedSize, model.regularVerticalScaledSize, model.regularVerticalInsetSize);
    else if (set == QLatin1String("regularHorizontal"))
        write(model.regularHorizontalFixedSize, model.regularHorizontalScaledSize, model.regularHorizontalInsetSize);
}

class SizeModelFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(SizeModelFit, GivesTheCardSizeAndSpacings)
{
    const FitCase &c = GetParam();
    ZLXibContainerSizeModel model;
    writeSet(model, QString::fromLatin1(c.set), c.fixed, c.scaled, c.inset);
    kit::TraitCollection traits;
    traits.horizontalSizeClass = c.horizontal;
    traits.verticalSizeClass = c.vertical;
    // Returns nothing to compare: the results are read from the model afterwards.
    model.fitToTraitsCollectionAndSize(traits, c.available);
    EXPECT_DOUBLE_EQ(model.prefferedSize.width(), c.expectedSize.width());
    EXPECT_DOUBLE_EQ(model.prefferedSize.height(), c.expectedSize.height());
    EXPECT_DOUBLE_EQ(model.verticalSpacing, c.expectedVertical);
    EXPECT_DOUBLE_EQ(model.horizontalSpacing, c.expectedHorizontal);
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// With 375 points of room, 90 percent gives 337.5 and a margin of (375 - 337.5) / 2 = 18.75. An
// inset of 10 or 18.75 changes nothing, but 25 exceeds the margin, so the width drops to 337.5 - 2
// * 25 = 287.5. Width is capped at the room, height is not. When both classes are equal the shape
// of the room decides: a compact square takes compactVertical and a compact tall room
// compactHorizontal, while a regular square takes regularHorizontal and a regular tall room
// regularVertical.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeModelFit,
    ::testing::Values(
        FitCase{"AllZero", SizeClass::Compact, SizeClass::Regular, {375, 667}, "compactHorizontal", {}, {}, {},
                {375, 667}, 0, 0},
        FitCase{"FixedScaledInset", SizeClass::Compact, SizeClass::Regular, {375, 667}, "compactHorizontal",
                {0, 150}, {90, 0}, {10, 8}, {337.5, 150}, 8, 18.75},
        FitCase{"InsetWiderThanMargin", SizeClass::Compact, SizeClass::Regular, {375, 667}, "compactHorizontal",
                {0, 150}, {90, 0}, {25, 8}, {287.5, 150}, 8, 25},
        FitCase{"InsetEqualToMargin", SizeClass::Compact, SizeClass::Regular, {375, 667}, "compactHorizontal",
                {0, 150}, {90, 0}, {18.75, 8}, {337.5, 150}, 8, 18.75},
        FitCase{"OnlyInsetWidth", SizeClass::Compact, SizeClass::Regular, {320, 600}, "compactHorizontal", {},
                {}, {20, 0}, {280, 600}, 0, 20},
        FitCase{"FixedWidthCapped", SizeClass::Compact, SizeClass::Regular, {320, 600}, "compactHorizontal",
                {500, 0}, {}, {}, {320, 600}, 0, 0},
        FitCase{"ScaledWidthCapped", SizeClass::Compact, SizeClass::Regular, {320, 600}, "compactHorizontal", {},
                {150, 0}, {}, {320, 600}, 0, 0},
        FitCase{"HeightNotCapped", SizeClass::Compact, SizeClass::Regular, {320, 600}, "compactHorizontal",
                {0, 2000}, {}, {}, {320, 2000}, 0, 0},
        FitCase{"ScaledHeightReplacesFixed", SizeClass::Compact, SizeClass::Regular, {320, 600},
                "compactHorizontal", {0, 100}, {0, 50}, {}, {320, 300}, 0, 0},
        FitCase{"BothCompactSquare", SizeClass::Compact, SizeClass::Compact, {400, 400}, "compactVertical",
                {0, 10}, {}, {}, {400, 10}, 0, 0},
        FitCase{"BothCompactTall", SizeClass::Compact, SizeClass::Compact, {400, 500}, "compactHorizontal",
                {0, 11}, {}, {}, {400, 11}, 0, 0},
        FitCase{"BothRegularSquare", SizeClass::Regular, SizeClass::Regular, {400, 400}, "regularHorizontal",
                {0, 12}, {}, {}, {400, 12}, 0, 0},
        FitCase{"BothRegularTall", SizeClass::Regular, SizeClass::Regular, {768, 1024}, "regularVertical",
                {300, 13}, {}, {}, {300, 13}, 0, 234},
        FitCase{"UnspecifiedAndCompact", SizeClass::Unspecified, SizeClass::Compact, {667, 375},
                "compactVertical", {0, 14}, {}, {}, {667, 14}, 0, 0},
        FitCase{"NegativeNotGiven", SizeClass::Compact, SizeClass::Regular, {375, 667}, "compactHorizontal",
                {-10, -20}, {-50, -5}, {-3, -4}, {375, 667}, 0, 0},
        // An inset above half the room leaves no width, never a negative one.
        FitCase{"InsetBeyondHalfClampsAtZero", SizeClass::Compact, SizeClass::Regular, {320, 600},
                "compactHorizontal", {}, {}, {200, 0}, {0, 600}, 0, 200},
        FitCase{"NotFiniteNotGiven", SizeClass::Compact, SizeClass::Regular, {320, 600}, "compactHorizontal",
                {inf, nan}, {nan, inf}, {nan, inf}, {320, 600}, 0, 0}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(SizeModel, CopyKeepsSizesAndResultsAndTheOriginalStaysUnfitted)
{
    ZLXibContainer container;
    container.setCompactHorizontalFixedSize({0, 150});
    // Declared as a value, so the fit below works on a separate model and must leave the
    // container's own untouched.
    ZLXibContainerSizeModel copy = container.sizeModel();
    copy.fitToTraitsCollectionAndSize({kit::UserInterfaceIdiom::Phone, SizeClass::Compact, SizeClass::Regular}, {375, 667});
    // No width was given, so the card takes the full 375; the height is the fixed 150.
    EXPECT_EQ(copy.prefferedSize, QSizeF(375, 150));
    EXPECT_EQ(container.sizeModel().prefferedSize, QSizeF());
    EXPECT_EQ(container.compactHorizontalFixedSize(), QSizeF(0, 150));
}

TEST(SizeModel, ItemSizeIsWholePointsNeverNegativeNorHuge)
{
    ZLXibContainerSizeModel model;
    model.prefferedSize = QSizeF(337.5, 1e30);
    // The fraction is cut off, not rounded, so 337.5 gives 337. The height must be limited before
    // conversion, because turning 1e30 into an int is undefined in C++.
    EXPECT_EQ(model.itemSize(), QSize(337, ZLXibContainerSizeModel::MaximumSide));
    model.prefferedSize = QSizeF(-5, nan);
    // A negative side and a NaN both end as 0.
    EXPECT_EQ(model.itemSize(), QSize(0, 0));
}

struct TagCase
{
    QString text;
    QList<qint64> tags;
};

TEST(SizeModel, TagStringsReadAsLeadingNumbers)
{
    // Each piece between semicolons yields one tag, so empty pieces and text without a leading
    // number give 0 instead of being skipped. That keeps positions intact: in " 7;x;12abc" the 12
    // stays third. Duplicates are kept too.
    const TagCase cases[] = {
        {QStringLiteral("101;102"), {101, 102}},
        {QStringLiteral(" 7;x;12abc"), {7, 0, 12}},
        {QStringLiteral("101;"), {101, 0}},
        {QString(), {0}},
        {QStringLiteral("x;;12abc"), {0, 0, 12}},
        {QStringLiteral("-5;+6;120;120"), {-5, 6, 120, 120}},
        {QStringLiteral("99999999999999999999999999"), {tagsFromString(QStringLiteral("99999999999999999999999999")).first()}},
    };
    for (const TagCase &c : cases)
        EXPECT_EQ(tagsFromString(c.text), c.tags) << c.text.toStdString();
    // The number is too large for qint64. Its exact result is left open, but it must not wrap
    // round to a negative tag or fall back to 0.
    EXPECT_GT(tagsFromString(QStringLiteral("99999999999999999999999999")).first(), 0);
}

TEST(SizeModel, ContainersReportTheirParsedListsAndEmptyWhenNeverSet)
{
    ZLXibContainer container;
    ZLXibElementsContainer elements;
    // A list that was never set is empty, unlike a parsed empty string, which gives a single 0.
    EXPECT_TRUE(container.labelsToFix().isEmpty());
    EXPECT_TRUE(elements.mappToViewsTags().isEmpty());
    // Set by name through Qt's property system, so the string must match the declared property;
    // the compiler can't check it.
    container.setProperty("labelsToFixIDs", QStringLiteral("101;102"));
    elements.setProperty("mappToViewsIDs", QStringLiteral("201;202"));
    elements.setProperty("titleTag", 201u);
    EXPECT_EQ(container.labelsToFix(), (QList<qint64>{101, 102}));
    EXPECT_EQ(elements.mappToViewsTags(), (QList<qint64>{201, 202}));
    EXPECT_EQ(elements.titleTag(), 201u);
}

TEST(SizeModel, BorderWidthIsDevicePixelsOverTheScreenScaleAndBounded)
{
    ZLXibContainer container;
    container.setBorderCornerScaleWidth(1);
    // The result depends on the screen scale, so a range is checked: one pixel at a scale of 2
    // would be 0.5 points.
    EXPECT_GT(container.borderWidth(), 0);
    EXPECT_LE(container.borderWidth(), 1);
    container.setBorderCornerScaleWidth(nan);
    // NaN must become 0 here, since it would otherwise pass through later arithmetic unnoticed.
    EXPECT_EQ(container.borderWidth(), 0);
    container.setBorderCornerScaleWidth(1e12);
    EXPECT_LE(container.borderWidth(), ZLXibContainer::MaximumBorderPixels);
}

// Reports five items for whatever section is asked about. Its cells come from the view's reuse
// pool under "c", so that name must be registered with the view before cells are requested.
class ZeroWidthSource : public kit::CollectionViewDataSource
{
public:
    int numberOfItemsInSection(kit::CollectionView *, int) override { return 5; }
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *view, const kit::IndexPath &path) override
    {
        return view->dequeueReusableCell(QStringLiteral("c"), path);
    }
};

TEST(SizeModel, FlowLayoutPutsAZeroWideItemAloneOnItsLine)
{
    auto layout = std::make_shared<kit::FlowLayout>();
    // With no width and no spacing, adding up widths would never fill the 320 points, so the line
    // break can't come from running out of room.
    layout->setItemSize(QSize(0, 40));
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    kit::CollectionView view(layout);
    view.resize(320, 600);
    view.registerCellClass(QStringLiteral("c"), [] { return new kit::CollectionViewCell; });
    ZeroWidthSource source;
    view.setDataSource(&source);
    view.reloadData();
    // Called directly so the frames are computed before they are read, without showing the view.
    layout->prepareLayout();
    // Five lines of one item each, one under the other.
    EXPECT_EQ(layout->collectionViewContentSize().height(), 5 * 40);
    for (int i = 0; i < 5; ++i) {
        const auto attributes = layout->layoutAttributesForItem(kit::IndexPath{0, i});
        // The frame is read through this result on the next line, so a missing one has to end the
        // test.
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->frame.top(), i * 40);
    }
}

} // namespace
