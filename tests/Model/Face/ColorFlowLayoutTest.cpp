/*
 * Checks a flow layout that puts a coloured band behind the items of each section and can keep
 * section headers in view while scrolling. BandsScreen sets up a collection view with that layout
 * and acts as its data source; the tests then ask the layout for attributes and compare them with
 * the frames of the items. Band frames come from the item frames, the section insets and, if asked
 * for, the header height, and are worked out when the layout is prepared. The tests therefore set
 * colours and header options before the screen is shown, and go through relayout() when something
 * changes afterwards.
 */
#include "Model/Face/ZLColorFlowLayout.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include "FaceTestSupport.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace color_flow_test {

using namespace kit;

class BandsScreen : public ViewController, public CollectionViewDataSource
{
public:
    // Five sections over three colours make the colours start again, and the empty third section
    // covers a band that has no items to surround.
    std::vector<int> items{12, 7, 0, 9, 5};
    // Made together with the screen and not in viewDidLoad, so that a test can set it up before
    // the view is loaded.
    std::shared_ptr<ZLColorFlowLayout> layout = std::make_shared<ZLColorFlowLayout>();
    // Null until viewDidLoad has run. The view owns the collection, and QPointer becomes null
    // again when it is destroyed.
    QPointer<CollectionView> collection;

    void viewDidLoad() override
    {
        // At the phone width of 375 that the tests use, the side insets leave 351: three items
        // take 320 and a fourth would need 430. Section 0 with 12 items thus has four rows, 4 * 60
        // + 3 * 10 = 270 high.
        layout->setItemSize(QSize(100, 60));
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(10);
        // Left, top, right, bottom. The top 10 and bottom 20 are the 10 and 30 that recur in the
        // expected band frames.
        layout->setSectionInset(QMargins(12, 10, 12, 20));
        layout->setHeaderReferenceSize(QSize(0, 40));
        collection = new CollectionView(layout, view());
        collection->setGeometry(view()->rect());
        view::setAutoresizingMask(collection, view::FlexibleWidth | view::FlexibleHeight);
        collection->registerCellClass(QStringLiteral("tile"), [] {
            auto *cell = new CollectionViewCell;
            // An opaque cell on top of the band, so that in the saved pictures the colour shows
            // just around the items.
            cell->contentView()->setAutoFillBackground(true);
            QPalette colours = cell->contentView()->palette();
            colours.setColor(QPalette::Window, Qt::white);
            cell->contentView()->setPalette(colours);
            auto *label = new QLabel(cell->contentView());
            // Cells are reused, so the label is made once here and found again by this name when a
            // cell is filled.
            label->setObjectName(QStringLiteral("title"));
            label->setGeometry(8, 8, 90, 20);
            return cell;
        });
        collection->registerSupplementaryViewClass(CollectionElementKindSectionHeader, QStringLiteral("head"), [] {
            auto *header = new ZLHeaderFlowLayoutReusableView;
            // Opaque, as a pinned header passes over the cells.
            header->setAutoFillBackground(true);
            QPalette colours = header->palette();
            colours.setColor(QPalette::Window, QColor(250, 250, 250));
            header->setPalette(colours);
            auto *label = new QLabel(header);
            label->setObjectName(QStringLiteral("title"));
            label->setGeometry(12, 10, 200, 22);
            return header;
        });
        // The cell and header classes are registered before this, because loading the data leads
        // to requests for them by identifier.
        collection->setDataSource(this);
        collection->reloadData();
    }
    int numberOfSectionsInCollectionView(CollectionView *) override { return int(items.size()); }
    int numberOfItemsInSection(CollectionView *, int section) override
    {
        // A section outside the list has no items. The test for a negative number comes first, as
        // the cast to size_t would turn it into a huge index.
        return section >= 0 && size_t(section) < items.size() ? items[size_t(section)] : 0;
    }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *c, const IndexPath &p) override
    {
        CollectionViewCell *cell = c->dequeueReusableCell(QStringLiteral("tile"), p);
        if (auto *label = cell->findChild<QLabel *>(QStringLiteral("title")))
            label->setText(QStringLiteral("Item %1.%2").arg(p.section).arg(p.item()));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *c, const QString &kind, const IndexPath &p) override
    {
        CollectionReusableView *header = c->dequeueReusableSupplementaryView(kind, QStringLiteral("head"), p);
        if (auto *label = header->findChild<QLabel *>(QStringLiteral("title")))
            label->setText(QStringLiteral("Section %1").arg(p.section));
        return header;
    }
};

class InsetsDelegate : public FlowLayoutDelegate
{
public:
    // Section 1 gets a top inset of 30 and a bottom one of 5; no value for the others means that
    // the layout's own inset applies.
    std::optional<QMargins> insetForSectionAtIndex(CollectionView *, FlowLayout *, int section) override
    {
        if (section == 1)
            return QMargins(0, 30, 0, 5);
        return std::nullopt;
    }
};

const QList<QColor> bandColours{QColor(0xF4, 0xD0, 0x3F), QColor(0x16, 0xA0, 0x85), QColor(0x8E, 0x44, 0xAD)};

class ColorFlowLayoutTest : public ::testing::Test
{
protected:
    test::Harness harness{DeviceProfile::phone()};
    std::shared_ptr<BandsScreen> screen = std::make_shared<BandsScreen>();

    ZLColorFlowLayout &layout() { return *screen->layout; }
    // The colours are set before the screen becomes the root, as that loads the view and the
    // layout is prepared from them. A failed ASSERT in here leaves this helper but not the test
    // that called it.
    void show(bool withColours = true)
    {
        if (withColours)
            screen->layout->decorationColors = bandColours;
        harness.setRootViewController(screen);
        ASSERT_TRUE(harness.flush());
    }
    // Prepares the layout directly, without a pass of the harness. Invalidating comes first, so
    // that the preparation does not rest on the earlier state.
    void relayout()
    {
        layout().invalidateLayout();
        layout().prepareLayout();
    }
    // Gives the top of the highest item and the lower edge of the lowest. The first item sets both
    // values, as starting from 0 would hold the top at 0. The edge is y plus height, since
    // QRect::bottom() is one less. A section without items gives 0 and 0.
    std::pair<int, int> itemSpan(int section)
    {
        int top = 0, bottom = 0;
        for (int i = 0; i < screen->items[size_t(section)]; ++i) {
            const QRect frame = layout().layoutAttributesForItem(IndexPath::forItem(i, section))->frame;
            top = i == 0 ? frame.y() : std::min(top, frame.y());
            bottom = i == 0 ? frame.y() + frame.height() : std::max(bottom, frame.y() + frame.height());
        }
        return {top, bottom};
    }
    static bool isBand(const CollectionViewLayoutAttributes &a)
    {
        return a.category == CollectionViewLayoutAttributes::Category::DecorationView;
    }
};

TEST_F(ColorFlowLayoutTest, EachSectionGetsABandInItsColourSpanningTheWidth)
{
    show();
    const auto &bands = layout().decorationsAttributes();
    ASSERT_EQ(bands.size(), 5u);
    // The colours repeat after three: section 3 takes colour 3 % 3 = 0 and section 4 takes 4 % 3 =
    // 1.
    const int expectedColour[] = {0, 1, 2, 0, 1};
    for (int s = 0; s < 5; ++s) {
        const ZLColorFlowLayouAttributes &band = bands[size_t(s)];
        EXPECT_EQ(band.kind, QStringLiteral("zlDecorationID"));
        EXPECT_EQ(band.indexPath, IndexPath::forItem(0, s));
        // Below the cells and also below the -1 that fresh decoration attributes start with,
        // checked further down.
        EXPECT_EQ(band.zIndex, -2);
        EXPECT_EQ(band.color, bandColours[expectedColour[s]]) << s;
        EXPECT_EQ(band.frame.x(), 0);
        EXPECT_EQ(band.frame.width(), screen->collection->width());
        // With no items the span counts as 0 to 0, so the insets alone make the band: it starts at
        // 0 - 10 and is 10 + 20 high.
        if (screen->items[size_t(s)] == 0) {
            EXPECT_EQ(band.frame.y(), -10);
            EXPECT_EQ(band.frame.height(), 30);
            continue;
        }
        const auto [top, bottom] = itemSpan(s);
        EXPECT_EQ(band.frame.y(), top - 10) << s;
        // The height of the items plus both insets. For section 0 that is 270 + 30 = 300.
        EXPECT_EQ(band.frame.height(), bottom - top + 30) << s;
    }
    // The factory's own attributes carry no frame.
    const ZLColorFlowLayouAttributes plain = layout().layoutAttributesForDecorationView(ZLColorFlowLayout::kDecorationKind, IndexPath::forItem(0, 4));
    EXPECT_TRUE(plain.frame.isNull());
    // The colour is there even without a prepared frame, as it follows from the section in the
    // index path.
    EXPECT_EQ(plain.color, bandColours[1]);
    EXPECT_EQ(ZLColorFlowLayouAttributes::layoutAttributesForDecorationViewOfKind(QStringLiteral("x"), {}).zIndex, -1);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("color-bands")));
}

TEST_F(ColorFlowLayoutTest, CoveringTheHeaderExtendsEveryBandUpwardByTheHeaderHeight)
{
    screen->layout->decorationCoversHeader = true;
    show();
    const auto &bands = layout().decorationsAttributes();
    ASSERT_EQ(bands.size(), 5u);
    const auto [top, bottom] = itemSpan(0);
    // The band grows upward by the header's 40 and its height by the same 40, so the lower edge
    // stays where it was.
    EXPECT_EQ(bands[0].frame.y(), top - 10 - 40);
    EXPECT_EQ(bands[0].frame.height(), bottom - top + 30 + 40);
    // The empty section follows the same rule: 0 - 10 - 40 = -50, and 30 + 40 = 70.
    EXPECT_EQ(bands[2].frame.y(), -50);
    EXPECT_EQ(bands[2].frame.height(), 70);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("color-bands-covering-headers")));
}

TEST_F(ColorFlowLayoutTest, BandViewsShowTheColourOfTheirBand)
{
    show();
    const std::vector<CollectionReusableView *> shown = screen->collection->visibleDecorationViews();
    ASSERT_FALSE(shown.empty());
    for (CollectionReusableView *view : shown) {
        auto *band = dynamic_cast<ZLColorFlowLayoutReusableView *>(view);
        ASSERT_NE(band, nullptr);
        const auto &bands = layout().decorationsAttributes();
        // The shown views come in no promised order and do not tell their section, so a view is
        // matched to its band by its frame.
        const auto found = std::find_if(bands.begin(), bands.end(), [&](const auto &b) { return b.frame == band->geometry(); });
        ASSERT_NE(found, bands.end());
        EXPECT_EQ(band->color(), found->color);
    }
    // A view that is given attributes without a colour has none itself, instead of some default
    // colour.
    ZLColorFlowLayoutReusableView loose;
    ZLColorFlowLayouAttributes uncoloured;
    loose.apply(uncoloured);
    EXPECT_FALSE(loose.color().has_value());
}

TEST_F(ColorFlowLayoutTest, OnlyBandsMeetingTheRectangleFollowTheBaseAttributesInSectionOrder)
{
    show();
    // Section 0 has its items at 50 to 320 and its band from 40 to 340, so it meets this
    // rectangle. So does the band of the empty section 2, which lies at -10 to 20. Section 1
    // starts at 340 and stays out, which leaves sections 0 and 2.
    const QRect top(0, 0, 375, 200);
    const std::vector<CollectionViewLayoutAttributes> result = layout().layoutAttributesForElementsInRect(top);
    std::vector<int> bandSections;
    // Once a band has been seen, any item or header after it is an error: bands are added behind
    // the complete base result.
    bool bandSeen = false;
    for (const auto &a : result) {
        if (isBand(a)) {
            bandSeen = true;
            bandSections.push_back(a.indexPath.section);
            EXPECT_TRUE(a.frame.intersects(top));
        } else {
            EXPECT_FALSE(bandSeen) << "a base attribute after the bands";
        }
    }
    std::vector<int> expected;
    for (const auto &band : layout().decorationsAttributes())
        if (band.frame.intersects(top))
            expected.push_back(band.indexPath.section);
    EXPECT_EQ(bandSections, expected);
    EXPECT_FALSE(bandSections.empty());
    EXPECT_LT(bandSections.size(), 5u);
    // A rectangle far below the content gives nothing, so bands are not returned regardless of
    // place.
    EXPECT_TRUE(layout().layoutAttributesForElementsInRect(QRect(0, 100000, 10, 10)).empty());
}

TEST_F(ColorFlowLayoutTest, WithoutColoursOrWithAnEmptyListThereAreNoBands)
{
    // The first pass leaves the colours unset and the second sets a list with no entries. Such a
    // list has no colour to repeat, so it has to act like no list at all.
    for (bool empty : {false, true}) {
        auto other = std::make_shared<BandsScreen>();
        if (empty)
            other->layout->decorationColors = QList<QColor>{};
        other->layout->stickyHeaders = true;
        harness.setRootViewController(other);
        ASSERT_TRUE(harness.flush());
        EXPECT_TRUE(other->layout->decorationsAttributes().empty());
        // The layout must refuse to make a band view as well, or views could appear for which
        // there are no attributes.
        EXPECT_EQ(other->layout->makeDecorationView(ZLColorFlowLayout::kDecorationKind), nullptr);
        EXPECT_TRUE(other->collection->visibleDecorationViews().empty());
        const auto attributes = other->layout->layoutAttributesForElementsInRect(QRect(0, 0, 375, 667));
        EXPECT_TRUE(std::none_of(attributes.begin(), attributes.end(), isBand));
        // Sticky headers work without bands.
        const auto header = std::find_if(attributes.begin(), attributes.end(), [](const auto &a) { return a.kind == CollectionElementKindSectionHeader; });
        ASSERT_NE(header, attributes.end());
        EXPECT_EQ(header->zIndex, 1024);
    }
}

TEST_F(ColorFlowLayoutTest, StickyHeadersRestOnTheirItemsFollowTheOffsetAndLeaveWithTheSection)
{
    screen->layout->stickyHeaders = true;
    show();
    const auto [top, bottom] = itemSpan(0);
    // Looks the header up among the elements of a rectangle, because that is where the sticky
    // position is applied. Asking for the header by its index path gives its ordinary place, as
    // checked below.
    auto headerOf = [&](int section, const QRect &rect) -> std::optional<CollectionViewLayoutAttributes> {
        for (const auto &a : layout().layoutAttributesForElementsInRect(rect))
            if (a.kind == CollectionElementKindSectionHeader && a.indexPath.section == section)
                return a;
        return std::nullopt;
    };
    const QRect visible(0, 0, 375, 667);
    const auto rest = headerOf(0, visible);
    ASSERT_TRUE(rest);
    // At rest the header sits on the first item, below the flow's place by the top inset.
    EXPECT_EQ(rest->frame.y(), top - 40);
    // Section 0 has its items at 50, so the flow's place for the header is 0 and the resting place
    // of the sticky one is 10.
    EXPECT_EQ(layout().layoutAttributesForSupplementaryView(CollectionElementKindSectionHeader, IndexPath::forItem(0, 0))->frame.y(), top - 40 - 10);
    EXPECT_EQ(rest->zIndex, 1024);
    struct Case
    {
        int offset;
        int expected;
    };
    // Items run from 50 to 320. At offset 0 the header rests at 10; at 50 it is held at the upper
    // edge of the view, 50. At 310 it has stopped at 290, 20 above that edge, and so is already
    // sliding out with its section.
    for (const Case &c : {Case{0, top - 40}, Case{top, top}, Case{bottom - 30 + 20, bottom - 30}}) {
        // The offset has to be set before asking, since the place of the header is worked out from
        // it.
        screen->collection->setContentOffset(QPoint(0, c.offset));
        const auto header = headerOf(0, QRect(0, c.offset, 375, 667));
        ASSERT_TRUE(header) << c.offset;
        EXPECT_EQ(header->frame.y(), c.expected) << c.offset;
    }
    // The cells of section 1 are in a rectangle that leaves its header out: it is added.
    const QRect cellsOnly(0, itemSpan(1).first + 1, 375, 20);
    EXPECT_TRUE(headerOf(1, cellsOnly).has_value());
    screen->collection->setContentOffset(QPoint(0, top));
    ASSERT_TRUE(harness.flush());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("color-bands-sticky")));
}

TEST_F(ColorFlowLayoutTest, InvalidatesForAWidthChangeOrAlwaysWhenSticky)
{
    show();
    const QRect now(QPoint(0, 0), screen->collection->size());
    EXPECT_FALSE(layout().shouldInvalidateLayoutForBoundsChange(now));
    // The top moves by 50 and the height changes by 250, but the width stays. Rows and bands
    // depend on the width, so scrolling or a new height needs no new layout.
    EXPECT_FALSE(layout().shouldInvalidateLayoutForBoundsChange(now.adjusted(0, 50, 0, 300)));
    // Another width can change how many items fit in a row, and the bands span the full width.
    EXPECT_TRUE(layout().shouldInvalidateLayoutForBoundsChange(now.adjusted(0, 0, 40, 0)));
    screen->layout->stickyHeaders = true;
    // A sticky header moves with each scroll step, so even unchanged bounds count as a reason to
    // lay out again.
    EXPECT_TRUE(layout().shouldInvalidateLayoutForBoundsChange(now));
}

TEST_F(ColorFlowLayoutTest, TheDelegateInsetsShapeTheBandUntilItGoes)
{
    auto delegate = std::make_shared<InsetsDelegate>();
    screen->layout->delegate = delegate;
    show();
    const auto [top, bottom] = itemSpan(1);
    EXPECT_EQ(layout().decorationsAttributes()[1].frame.y(), top - 30);
    // The items plus the delegate's insets of section 1, 30 + 5, in place of the layout's 10 + 20.
    EXPECT_EQ(layout().decorationsAttributes()[1].frame.height(), bottom - top + 35);
    // The layout does not keep its delegate alive. This was the last owner, so from here on the
    // layout's own insets count.
    delegate.reset();
    // The band frames are kept from the last preparation, so the loss of the delegate shows after
    // a new one.
    relayout();
    EXPECT_EQ(layout().decorationsAttributes()[1].frame.y(), top - 10);
    EXPECT_EQ(layout().decorationsAttributes()[1].frame.height(), bottom - top + 30);
}

TEST(ColorFlowLayoutAttributes, CopyKeepsTheColourNotTheFlagAndTheHeaderViewReportsTheFlag)
{
    ZLColorFlowLayouAttributes attributes;
    attributes.indexPath = IndexPath::forItem(0, 3);
    attributes.color = QColor(Qt::red);
    attributes.isInOrigin = true;
    // The copy keeps the colour and the index path, but isInOrigin is an optional that is left
    // unset in it, which is neither true nor false.
    const ZLColorFlowLayouAttributes copied = attributes.copy();
    EXPECT_EQ(copied.color, QColor(Qt::red));
    EXPECT_FALSE(copied.isInOrigin.has_value());
    EXPECT_EQ(copied.indexPath, attributes.indexPath);

    ZLHeaderFlowLayoutReusableView header;
    platform::log::Capture log;
    // The cast selects the overload for plain layout attributes, which does not look at the flag.
    // The copy in the next call has the right type but no flag, so neither of the two writes a
    // line.
    header.apply(static_cast<const CollectionViewLayoutAttributes &>(attributes));
    header.apply(copied);
    EXPECT_TRUE(log.lines().isEmpty());
    // A set flag writes one line for each call: true gives "at top" and false "over section",
    // followed by the section number 3 from the index path.
    header.apply(attributes);
    attributes.isInOrigin = false;
    header.apply(attributes);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral("at top 3")));
    EXPECT_TRUE(log.lines()[1].endsWith(QStringLiteral("over section 3")));
}

} // namespace color_flow_test
