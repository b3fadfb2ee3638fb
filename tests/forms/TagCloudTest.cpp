// The tag cloud: its wrapping layout as geometry, invalidation, the chips' sizes and colours,
// toggling with the delegate told after the animation, selectIndexes, and the edge pinning helper.

#include "forms/controls/ZLTagCollectionLayout.h"
#include "forms/controls/ZLTagsCollectionView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Font.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One call of the layout function with its expected result. The frames stand in the order of the
// sizes, and the height includes the bottom inset.
struct LayoutCase
{
    const char *name;
    double width;
    std::vector<QSizeF> sizes;
    std::vector<QRectF> frames;
    double height;
};

// Test lines name a case by its name.
void PrintTo(const LayoutCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TagLayoutGeometry : public ::testing::TestWithParam<LayoutCase>
{};

// Insets and spacings 5, as the tag cloud installs them.
TEST_P(TagLayoutGeometry, RowsWrapAsExpected)
{
    // No case expects −1, so a height the function fails to write is caught by the comparison
    // below.
    double height = -1;
    const std::vector<QRectF> frames =
        ZLTagCollectionLayout::layoutFrames(GetParam().sizes, GetParam().width, QMarginsF(5, 5, 5, 5), 5, 5, &height);
    EXPECT_EQ(frames, GetParam().frames);
    EXPECT_DOUBLE_EQ(height, GetParam().height);
}

// In workedExample the second item starts at 5 + 40 + 5 = 50 and fits; a third would start at 95,
// so it wraps to y = 5 + 30 + 5 = 40, and the height is 40 + 30 + 5 = 75. In mixedHeights the
// third item opens its row at 5 + 20 + 5 = 30, yet the height comes from the tall second item: 5 +
// 50 + 5 = 60. With zero width each item wraps, the first included: 5 + 10 + 5 = 20, then 20 + 10
// + 5 = 35. Case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagLayoutGeometry,
    ::testing::Values(
        LayoutCase{"workedExample", 100, {{40, 30}, {40, 30}, {40, 30}}, {{5, 5, 40, 30}, {50, 5, 40, 30}, {5, 40, 40, 30}}, 75},
        LayoutCase{"noItems", 100, {}, {}, 5},
        // 50 + 40 + 2.5 equals the width: it still fits.
        LayoutCase{"exactFit", 92.5, {{40, 30}, {40, 30}}, {{5, 5, 40, 30}, {50, 5, 40, 30}}, 40},
        LayoutCase{"justTooWide", 92.4, {{40, 30}, {40, 30}}, {{5, 5, 40, 30}, {5, 40, 40, 30}}, 75},
        // Wider than the row, even as the first item: the first row stays empty.
        LayoutCase{"widerThanTheRow", 50, {{60, 30}}, {{5, 40, 60, 30}}, 75},
        // Top-aligned in a row; the next row moves down by the height of the item opening it.
        LayoutCase{"mixedHeights", 100, {{40, 30}, {40, 50}, {40, 20}}, {{5, 5, 40, 30}, {50, 5, 40, 50}, {5, 30, 40, 20}}, 60},
        LayoutCase{"zeroWidthView", 0, {{20, 10}, {20, 10}}, {{5, 20, 20, 10}, {5, 35, 20, 10}}, 50}),
    [](const auto &info) { return std::string(info.param.name); });

// The view is a bare widget that tests show only when they need cells; before showView() the
// selection can be changed but no chip exists.
class TagCloudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        view = std::make_unique<ZLTagsCollectionView>();
        view->resize(320, 200);
    }
    // The cast is unchecked and relies on the view having installed this layout class itself.
    ZLTagCollectionLayout *layout() const { return static_cast<ZLTagCollectionLayout *>(view->collectionViewLayout()); }
    void showView()
    {
        view->show();
        harness->flush();
        platform::dispatch::runMainFor(20);
    }
    // Null when the item has no cell at the moment, either because the view was not shown or
    // because the item is scrolled out of sight.
    ZLTagsCollectionViewCell *chip(int item) const
    {
        return dynamic_cast<ZLTagsCollectionViewCell *>(view->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0)));
    }
    // Calls the selection handler directly instead of sending a touch, so it also works for items
    // without a cell and for positions that do not exist.
    void tap(int item)
    {
        view->didSelectItemAtIndexPath(view.get(), kit::IndexPath::forItem(item, 0));
        // The chip's animation runs on the kit's clock: ended once the harness is idle.
        ASSERT_TRUE(harness->flush());
    }
    static QColor fill(ZLTagsCollectionViewCell *cell) { return kit::view::backgroundColor(cell->contentView()); }

    // Declared before the view and therefore destroyed after it, so the harness outlives the
    // widget it serves.
    std::unique_ptr<kit::test::Harness> harness;
    std::unique_ptr<ZLTagsCollectionView> view;
};

// Keeps both kinds of event in one list so that their order can be checked too. The extra −1
// matters for item 0: its deselection is −1, where a plain minus sign would give 0, the same as
// its selection.
class RecordingTags : public ZLTagsCollectionViewDeleagte
{
public:
    void tagCollectionViewDidSelectTagIndex(ZLTagsCollectionView *, int index) override { events.push_back(index); }
    void tagCollectionViewDidDeSelectTagIndex(ZLTagsCollectionView *, int index) override { events.push_back(-1 - index); }
    std::vector<int> events; // selections as the index, deselections as −1 − index
};

TEST_F(TagCloudTest, EmptyCloudIsFivePointsHigh)
{
    showView();
    EXPECT_TRUE(layout()->itemsAttrs().empty());
    // With no items the top inset does not count: the height is the bottom inset of 5 alone, at
    // the view's full width.
    EXPECT_EQ(layout()->collectionViewContentSize(), QSize(320, 5));
}

TEST_F(TagCloudTest, LayoutWithoutACollectionViewIsJustTheBottomInset)
{
    // A layout that belongs to no view has no width to work with: preparing it must still succeed,
    // give width 0, and ask for no new layout when bounds change.
    ZLTagCollectionLayout detached;
    detached.setSectionInset(QMarginsF(5, 5, 5, 5));
    detached.prepareLayout();
    EXPECT_EQ(detached.collectionViewContentSize(), QSize(0, 5));
    EXPECT_FALSE(detached.shouldInvalidateLayoutForBoundsChange(QRect(0, 0, 10, 10)));
}

TEST_F(TagCloudTest, OnlyANewWidthInvalidatesAndEveryItemIsHandedOverForAnyRectangle)
{
    view->setTags({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
    showView();
    ASSERT_EQ(layout()->itemsAttrs().size(), 3u);
    // A taller view and a scrolled one, at y = 400, keep the width of 320 and so the same rows;
    // only 321 could make them wrap differently. Scrolling therefore costs no new layout.
    EXPECT_FALSE(layout()->shouldInvalidateLayoutForBoundsChange(QRect(0, 0, 320, 900)));
    EXPECT_FALSE(layout()->shouldInvalidateLayoutForBoundsChange(QRect(0, 400, 320, 200)));
    EXPECT_TRUE(layout()->shouldInvalidateLayoutForBoundsChange(QRect(0, 0, 321, 200)));
    // The rectangle lies far outside the content, yet all three attributes come back: the layout
    // does not filter by rectangle.
    EXPECT_EQ(layout()->layoutAttributesForElementsInRect(QRect(5000, 5000, 1, 1)).size(), 3u);
    // The base's direction is horizontal, yet rows grow downwards at the frame's width.
    EXPECT_EQ(layout()->scrollDirection(), ZLTagCollectionLayout::ScrollDirection::Horizontal);
    EXPECT_EQ(layout()->collectionViewContentSize().width(), 320);
    view->resize(321, 200);
    harness->flush();
    // The resize laid the rows out again at 321, so the width that asked for a new layout above
    // now counts as the current one.
    EXPECT_FALSE(layout()->shouldInvalidateLayoutForBoundsChange(QRect(0, 0, 321, 200)));
}

// A negative width stands for a result that depends on the font and is measured in the test; the
// other cases expect a fixed limit.
struct ChipCase
{
    const char *name;
    int viewWidth;
    QString tag;
    double width; // < 0: the text's width + 10
};

// Test lines name a case by its name.
void PrintTo(const ChipCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Combines the cloud's fixture with the parameter interface, so each case gets a fresh view of its
// own.
class TagChipWidth : public TagCloudTest, public ::testing::WithParamInterface<ChipCase>
{};

// The view is never shown here: chipSize() works from the view's width and font alone. Only the
// width is limited; the height is the text's plus 10 in each case.
TEST_P(TagChipWidth, IsTheTextPlusTenWithinTheRow)
{
    view->resize(GetParam().viewWidth, 200);
    const QSizeF size = view->chipSize(GetParam().tag);
    const QSizeF text = QFontMetricsF(view->tagFont()).size(Qt::TextSingleLine, GetParam().tag);
    EXPECT_DOUBLE_EQ(size.width(), GetParam().width < 0 ? text.width() + 10 : GetParam().width);
    EXPECT_DOUBLE_EQ(size.height(), text.height() + 10);
}

// The upper limit is the view's width less 10, so 200 gives 190. The lower limit is 20: an empty
// tag would come to 0 + 10 = 10 and is raised to it. In a view 25 wide the two collide, as 25 − 10
// = 15 lies below 20, and the lower limit wins.
INSTANTIATE_TEST_SUITE_P(Cases, TagChipWidth,
                         ::testing::Values(ChipCase{"plain", 320, QStringLiteral("Fire"), -1},
                                           ChipCase{"tooWide", 200, QString(40, QLatin1Char('W')), 190},
                                           ChipCase{"empty", 200, QString(), 20},
                                           ChipCase{"narrowView", 25, QStringLiteral("Fire"), 20},
                                           ChipCase{"narrowViewEmpty", 25, QString(), 20}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TagCloudTest, ALongTagTakesARowOfItsOwnWithoutOverhang)
{
    view->resize(200, 300);
    view->setTags({QStringLiteral("a"), QString(40, QLatin1Char('W')), QStringLiteral("b")});
    showView();
    const auto &attrs = layout()->itemsAttrs();
    ASSERT_EQ(attrs.size(), 3u);
    // The long chip starts at the left inset and ends at 5 + 190 = 195, inside the view's 200. It
    // leaves no room beside it, so the short tags land in the rows above and below.
    EXPECT_DOUBLE_EQ(attrs[1].frame.x(), 5);
    EXPECT_DOUBLE_EQ(attrs[1].frame.width(), 190);
    EXPECT_LE(attrs[1].frame.right(), 200);
    EXPECT_GT(attrs[1].frame.y(), attrs[0].frame.y());
    EXPECT_GT(attrs[2].frame.y(), attrs[1].frame.y());
}

TEST_F(TagCloudTest, DefaultColoursOfUnselectedAndSelectedChips)
{
    view->setTags({QStringLiteral("one"), QStringLiteral("two")});
    // Selected before the view is shown, when no chip exists yet: the cells have to take their
    // colours from the stored selection as they are made.
    view->selectIndexes({1});
    showView();
    ZLTagsCollectionViewCell *plain = chip(0);
    ZLTagsCollectionViewCell *selected = chip(1);
    ASSERT_TRUE(plain && selected);
    EXPECT_EQ(fill(plain), QColor(Qt::white));
    EXPECT_EQ(plain->tagLabel()->textColor(), QColor(Qt::black));
    EXPECT_EQ(plain->borderColor(), QColor(Qt::black));
    EXPECT_EQ(plain->borderWidth(), 1);
    EXPECT_EQ(plain->cornerRadius(), 5);
    EXPECT_TRUE(plain->clipsToBounds());
    EXPECT_EQ(fill(selected), view->tagSelectedBackgroundColor());
    EXPECT_EQ(selected->tagLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(selected->borderColor(), view->tagSelectedBackgroundColor());
    EXPECT_EQ(selected->tagLabel()->text(), QStringLiteral("two"));
}

// Each chip's outline shows in the chip's border colour, and in the new one as soon as a tap
// selects it; the chip beside it keeps its own.
TEST_F(TagCloudTest, ChipOutlines_ShowTheirBorderColour_AndFollowASelection)
{
    view->setTags({QStringLiteral("one"), QStringLiteral("two")});
    showView();
    ASSERT_TRUE(chip(0) && chip(1));
    // Reads the leftmost pixel at half height, where the outline runs straight and the rounded
    // corners do not reach.
    const auto edge = [](ZLTagsCollectionViewCell *cell) {
        const QImage drawn = cell->grab().toImage();
        return drawn.pixelColor(0, drawn.height() / 2);
    };
    // The second round draws both chips again after each has been drawn once, so a border colour
    // carried over from one drawing to the next would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(edge(chip(0)), QColor(Qt::black));
        EXPECT_EQ(edge(chip(1)), QColor(Qt::black));
    }
    tap(1);
    EXPECT_EQ(edge(chip(1)), view->tagSelectedBackgroundColor());
    EXPECT_EQ(edge(chip(0)), QColor(Qt::black));
}

TEST_F(TagCloudTest, TapsToggleAndTellTheDelegateAfterTheAnimation)
{
    // Lives on the test's stack and is gone before the fixture's view. Each tap is flushed before
    // the test ends, so no announcement is left waiting for it.
    RecordingTags delegate;
    view->setTagDelegate(&delegate);
    view->setTags({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    showView();
    // Goes past the tap() helper, which would run the animation to its end and hide the moment
    // between the change of selection and the delegate's call.
    view->didSelectItemAtIndexPath(view.get(), kit::IndexPath::forItem(3, 0));
    EXPECT_EQ(view->selectedIndexes(), QList<int>{3}) << "the selection changes at the tap";
    EXPECT_TRUE(delegate.events.empty()) << "the delegate hears of it after the animation";
    ASSERT_TRUE(harness->flush());
    EXPECT_EQ(delegate.events, std::vector<int>{3});
    EXPECT_EQ(fill(chip(3)), view->tagSelectedBackgroundColor());
    tap(1);
    // The list keeps the order of the taps, not of the positions, so 3 stays before 1.
    EXPECT_EQ(view->selectedIndexes(), (QList<int>{3, 1})) << "several tags at once";
    tap(3);
    EXPECT_EQ(view->selectedIndexes(), QList<int>{1});
    // The last entry is the deselection of item 3, recorded as −1 − 3 = −4.
    EXPECT_EQ(delegate.events, (std::vector<int>{3, 1, -4}));
    EXPECT_EQ(fill(chip(3)), QColor(Qt::white));
}

TEST_F(TagCloudTest, AssigningTagsClearsTheSelectionWithoutTellingTheDelegate)
{
    RecordingTags delegate;
    view->setTagDelegate(&delegate);
    view->setTags({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    view->selectIndexes({0, 2});
    // The same tags again: assigning them clears the selection even when nothing in the list
    // differs.
    view->setTags({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    showView();
    EXPECT_TRUE(view->selectedIndexes().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fill(chip(i)), QColor(Qt::white));
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(TagCloudTest, DuplicateAndUnknownPositionsInSelectIndexes)
{
    RecordingTags delegate;
    view->setTagDelegate(&delegate);
    view->setTags({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Both entries are kept, and a tap removes just one of them. The tap paints the chip as
    // unselected, while a reload paints it from the stored list, where one 2 remains; that is why
    // the colour changes back without another tap.
    view->selectIndexes({2, 2});
    showView();
    tap(2);
    EXPECT_EQ(view->selectedIndexes(), QList<int>{2});
    EXPECT_EQ(delegate.events, std::vector<int>{-3});
    EXPECT_EQ(fill(chip(2)), QColor(Qt::white));
    view->reloadData();
    harness->flush();
    EXPECT_EQ(fill(chip(2)), view->tagSelectedBackgroundColor()) << "one 2 is still selected";

    // Replaces the earlier selection, so chip 2 turns white. Position 7 has no tag and colours
    // nothing, but it stays in the list as given.
    view->selectIndexes({7});
    harness->flush();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fill(chip(i)), QColor(Qt::white));
    EXPECT_EQ(view->selectedIndexes(), QList<int>{7});
}

TEST_F(TagCloudTest, ATapForAnItemWithoutCellStillTogglesAndOutOfRangeDoesNothing)
{
    RecordingTags delegate;
    view->setTagDelegate(&delegate);
    view->setTags({QStringLiteral("a"), QStringLiteral("b")});
    // Not shown: no cell exists.
    tap(1);
    EXPECT_EQ(view->selectedIndexes(), QList<int>{1});
    EXPECT_EQ(delegate.events, std::vector<int>{1});
    // Positions past the end and below zero are ignored: the selection stays as it was.
    tap(9);
    tap(-1);
    EXPECT_EQ(view->selectedIndexes(), QList<int>{1});
}

TEST_F(TagCloudTest, ViewOrDelegateGoneDuringTheAnimationIsNotCalled)
{
    RecordingTags kept;
    view->setTagDelegate(&kept);
    view->setTags({QStringLiteral("a")});
    showView();
    // Started without a flush, so that the animation is still pending when the view is destroyed
    // on the next line. The delegate outlives the view here, and its empty list shows that the
    // call was dropped.
    view->didSelectItemAtIndexPath(view.get(), kit::IndexPath::forItem(0, 0));
    view.reset();
    ASSERT_TRUE(harness->flush());
    EXPECT_TRUE(kept.events.empty());

    // Being a QObject as well, this delegate has a lifetime Qt can track; a plain RecordingTags
    // gives no notice of its deletion.
    struct ObjectDelegate : QObject, RecordingTags
    {};
    view = std::make_unique<ZLTagsCollectionView>();
    view->resize(320, 200);
    auto *gone = new ObjectDelegate;
    view->setTagDelegate(gone);
    view->setTags({QStringLiteral("a")});
    showView();
    view->didSelectItemAtIndexPath(view.get(), kit::IndexPath::forItem(0, 0));
    delete gone;
    ASSERT_TRUE(harness->flush());
    // Only the announcement is lost with the delegate. The selection was already changed at the
    // tap and stays.
    EXPECT_EQ(view->selectedIndexes(), QList<int>{0});
}

TEST_F(TagCloudTest, FontChangesShowOnlyAfterAReload)
{
    view->setTags({QStringLiteral("a")});
    showView();
    const QFont before = chip(0)->tagLabel()->font();
    QFont bigger = view->tagFont();
    kit::setFontSize(bigger, 30);
    view->setTagFont(bigger);
    // A new font leaves chips that already exist as they are; they take it over when the reload
    // sets them up again.
    EXPECT_EQ(chip(0)->tagLabel()->font(), before);
    view->reloadData();
    harness->flush();
    EXPECT_EQ(kit::fontSize(chip(0)->tagLabel()->font()), 30);
}

TEST_F(TagCloudTest, ManyTagsKeepWidgetsOnlyForTheRowsInView)
{
    QStringList tags;
    // Appends zero to six letters in turn, so the chips differ in width and the rows in their
    // breaks: item 8 becomes "tag 8x".
    for (int i = 0; i < 5000; ++i)
        tags << QStringLiteral("tag %1").arg(i) + QString(i % 7, QLatin1Char('x'));
    view->setTags(tags);
    showView();
    // The layout holds a frame for each of the 5000 items, while the number of widgets follows the
    // visible rows. The bound of 200 is generous, since the real count depends on the font.
    EXPECT_EQ(layout()->itemsAttrs().size(), 5000u);
    const int live = view->liveCellCount();
    EXPECT_GT(live, 0);
    EXPECT_LT(live, 200);
    view->setContentOffset(QPoint(0, 3000));
    // Cells are swapped during the flush, so the count and the missing first chip can be read only
    // after it.
    harness->flush();
    EXPECT_LT(view->liveCellCount(), 200);
    EXPECT_TRUE(chip(0) == nullptr) << "the first row is out of view";
}

TEST(EdgeConstraints, KeepTheSignsOfTheirInsets)
{
    QWidget super;
    super.resize(300, 300);
    auto *receiver = new QWidget(&super);
    receiver->setGeometry(10, 20, 100, 50);
    auto *pinned = new QWidget(&super);
    // QMarginsF takes left, top, right, bottom, so this is 2 leading, 1 top, 4 trailing and 3
    // bottom. Both widgets are children of the outer one and are deleted with it.
    contraintToView(receiver, pinned, QMarginsF(2, 1, 4, 3), &super);
    const std::vector<ZLEdgeConstraint> constraints = edgeConstraints(&super);
    ASSERT_EQ(constraints.size(), 4u);
    using A = ZLEdgeConstraint::Attribute;
    // The order is part of the check: top, bottom, leading, trailing. The constants carry the
    // insets with their signs unchanged, so a positive bottom or trailing value reaches beyond the
    // receiver instead of shrinking the pinned view.
    const std::vector<std::pair<A, double>> expected{{A::top, 1}, {A::bottom, 3}, {A::leading, 2}, {A::trailing, 4}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(constraints[i].item, pinned);
        EXPECT_EQ(constraints[i].toItem, receiver);
        EXPECT_EQ(constraints[i].attribute, expected[i].first);
        EXPECT_EQ(constraints[i].constant, expected[i].second);
    }
    // The constraints are turned into geometry here. The comparison uses QRectF because the right
    // and bottom of a QRect lie one less than left plus width and top plus height.
    applyEdgeConstraints(&super);
    // top 20 + 1, bottom 70 + 3, leading 10 + 2, trailing 110 + 4.
    EXPECT_EQ(QRectF(pinned->geometry()), QRectF(QPointF(12, 21), QPointF(114, 73)));
}

} // namespace
