/*
 * Drives KOVPanContainer, which slides a row's content to the right to uncover action items, by
 * touches, direct calls and close notifications. PanelFixture sets up a screen and makes rows; the
 * panel asks RowSource for the view of each item and tells RowDelegate about taps. The animation
 * clock is stepped, so a spring moves on when a test advances the harness: the content's frame
 * gives the target at once, its presentation frame the drawn position. Clock and notification
 * center are shared, so rows on one screen affect each other.
 */
#include "UiTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include "ui/KOVPanContainer.h"
#include "ui/KOVPanItemType.h"
#include "ui/SmartPanItemView.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Fills item views as the list row does.
class RowSource : public KOVPanContainerViewDataSource
{
public:
    std::vector<KOVPanContainerItem> items;
    // Counted over all calls to this source and not per row: after a first row of three items, the
    // next row's first item is index 3.
    std::vector<int> refused; // indexes answered with no view
    int asked = 0;

    KOVPanContainerItemView *viewForItem(const KOVPanContainerItem &item) override
    {
        // The counter moves on for a refused item as well, so later indexes still match the
        // positions in the item list.
        if (std::find(refused.begin(), refused.end(), asked++) != refused.end())
            return nullptr;
        auto *view = Nib::loadFirst<SmartPanItemView>(QStringLiteral("SmartPanItemView"));
        if (!view)
            return nullptr;
        // The view keeps its item, which is how a test can later ask a view found on screen which
        // item it stands for.
        view->setPanContainerItem(item);
        const KOVPanItemIconAndTitle look = iconAndTitle(item.itemType);
        view->iconLabel()->setFont(look.charFont);
        view->iconLabel()->setText(look.character);
        view->iconLabel()->setTextColor(look.color);
        view->titleLabel()->setTextColor(look.color);
        view->titleLabel()->setText(look.title);
        return view;
    }
    std::vector<KOVPanContainerItem> containerItems(KOVPanContainer *) override { return items; }
};

class RowDelegate : public KOVPanContainerViewDelegate
{
public:
    std::vector<KOVPanItemType> tappedItems;
    int containerTaps = 0;
    void didTapItem(KOVPanContainer *, const KOVPanContainerItem &item) override { tappedItems.push_back(item.itemType); }
    void didTapContainer(KOVPanContainer *) override { ++containerTaps; }
};

// Three items at the default width of 80 put the open position at 240, the number most tests below
// expect. The first item ends up next to the content, the last at the left edge.
std::vector<KOVPanContainerItem> phoneItems()
{
    return {panItem(KOVPanItemType::more), panItem(KOVPanItemType::text), panItem(KOVPanItemType::callCellular)};
}

struct PanelFixture
{
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    RowSource source;
    RowDelegate delegate;

    // The profile goes into the harness at construction, so a test that wants another scale has to
    // change it before making the fixture.
    explicit PanelFixture(AnimationClock::Mode mode = AnimationClock::Mode::Stepped, const DeviceProfile &profile = DeviceProfile::phone())
        : harness(profile, Orientation::Portrait, mode)
    {
        // Has to come before any row is made, because RowSource loads its item views from an
        // interface file.
        registerUiInterfaceFiles();
        harness.setRootViewController(root);
        view::setBackgroundColor(root->view(), QColor(239, 239, 244));
    }

    // A row of the list at `top`: a white content view with a title, made into a panel.
    KOVPanContainer *makeRow(int top, std::vector<KOVPanContainerItem> items, double itemWidth = 80)
    {
        auto *outer = new QWidget(root->view());
        outer->setGeometry(0, top, root->view()->width(), 70);
        outer->show();
        auto *inner = new QWidget(outer);
        // In the outer widget's own coordinates, so the content starts at 0 there wherever the row
        // lies on the screen.
        inner->setGeometry(outer->rect());
        view::setBackgroundColor(inner, Qt::white);
        auto *title = new Label(QStringLiteral("Jane Appleseed  ·  +1 555 0100"), inner);
        title->setGeometry(16, 0, 340, 70);
        view::setAutoresizingMask(inner, view::FlexibleWidth | view::FlexibleHeight);
        // Copied before the list is moved into the panel below; the other way round the source
        // would get a moved-from list. Each new row replaces the items of the one before.
        source.items = items;
        auto *panel = new KOVPanContainer(outer->rect(), inner, std::move(items), &source, itemWidth, outer);
        view::setAutoresizingMask(panel, view::FlexibleWidth | view::FlexibleHeight);
        view::setTag(panel, 987);
        // All rows of a fixture share this delegate, so its counts are sums over the rows.
        panel->setDelegate(&delegate);
        panel->show();
        return panel;
    }

    // Touches are given in coordinates of the screen widget, while tests think in points of the
    // row. Point (200, 35) of a row is at its middle height, as rows are 70 high.
    static QPoint onScreen(QWidget *widget, const QPoint &point)
    {
        return widget->mapTo(Screen::main().widget(), point);
    }
    // Reads the frame that is set, which during a spring is already the target. Use the
    // presentation frame for what is drawn at that moment.
    static int contentX(KOVPanContainer *panel) { return view::frame(panel->content()).x(); }
    // One edge per item in item order. With three items of 80 the edges are 0, 0, 0 when closed
    // and 240, 160, 80 when open.
    static std::vector<int> rightEdges(KOVPanContainer *panel)
    {
        std::vector<int> edges;
        for (QWidget *container : panel->itemViews())
            edges.push_back(view::frame(container).x() + view::frame(container).width());
        return edges;
    }
    // Asks the shared clock, so a spring of any row counts, not just that of the panel under test.
    bool animating() const { return !AnimationClock::shared().isIdle(); }
};

} // namespace

TEST(SwipePanel, OpenAtRest_ItemsSitNextToTheContentInOrder)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    ASSERT_EQ(panel->itemViews().size(), 3u);
    EXPECT_EQ(PanelFixture::rightEdges(panel), (std::vector<int>{0, 0, 0}));
    panel->animateOpen(1.0);
    // Slightly longer than the one-second spring, so the panel is at rest when it is read.
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 240);
    EXPECT_EQ(PanelFixture::rightEdges(panel), (std::vector<int>{240, 160, 80}));
    // The first item lies next to the content, the last at the left edge.
    QWidget *first = panel->itemViews().front()->childAt(panel->itemViews().front()->width() - 40, 35);
    ASSERT_NE(first, nullptr);
    // childAt returns the innermost widget, which may be a label inside the item view; in that
    // case its parent is the item view.
    auto *view = dynamic_cast<KOVPanContainerItemView *>(first) ? first : first->parentWidget();
    EXPECT_EQ(dynamic_cast<KOVPanContainerItemView *>(view)->panContainerItem().itemType, KOVPanItemType::more);
}

// A row builds its panel when it is filled, which can be before the table has given it a size:
// the first tap after the row is laid out uncovers the items whole.
TEST(SwipePanel, MadeBeforeTheRowHasItsSize_TheFirstTapShowsTheItems)
{
    PanelFixture f;
    auto *outer = new QWidget(f.root->view());
    // An empty rectangle stands for a row that has no size yet. The panel and its content get it
    // too and must grow through their flexible masks once the row is sized.
    outer->setGeometry(0, 100, 0, 0);
    outer->show();
    auto *inner = new QWidget(outer);
    view::setBackgroundColor(inner, Qt::white);
    view::setAutoresizingMask(inner, view::FlexibleWidth | view::FlexibleHeight);
    f.source.items = phoneItems();
    auto *panel = new KOVPanContainer(outer->rect(), inner, phoneItems(), &f.source, 80, outer);
    view::setAutoresizingMask(panel, view::FlexibleWidth | view::FlexibleHeight);
    panel->setDelegate(&f.delegate);
    panel->show();
    outer->setGeometry(0, 100, f.root->view()->width(), 70);
    f.harness.flush();

    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(panel, QPoint(200, 35))));
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 240);
    EXPECT_EQ(PanelFixture::rightEdges(panel), (std::vector<int>{240, 160, 80}));
    for (QWidget *container : panel->itemViews()) {
        QWidget *item = nullptr;
        // Direct children are enough, since the item view lies straight inside its strip; the cast
        // tells it from other children.
        for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (dynamic_cast<KOVPanContainerItemView *>(child))
                item = child;
        ASSERT_TRUE(item);
        // Mapped into the panel's coordinates, the ones the strip's geometry is compared in.
        const QRect shown(item->mapTo(panel, QPoint(0, 0)), item->size());
        EXPECT_TRUE(container->geometry().contains(shown)) << "the item lies inside its strip";
        EXPECT_EQ(shown.width(), 80);
        // Items are aligned to the right edge of their strip, the side next to the content.
        // QRect::right() is the last point inside, so 1 is added on both sides.
        EXPECT_EQ(shown.right() + 1, container->geometry().right() + 1);
    }
    EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("swipe-panel-made-before-layout-open")));
}

TEST(SwipePanel, DraggedPartWay_EveryItemUncoversTheSameSlice)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    uitest::Finger finger;
    finger.press(PanelFixture::onScreen(panel, QPoint(30, 35)));
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(150, 35)));
    // The finger went from 30 to 150 and the content moved by the full 120, with nothing lost to a
    // start threshold. That is half of 240, so each item shows 40 of its 80 points.
    EXPECT_EQ(PanelFixture::contentX(panel), 120);
    EXPECT_EQ(PanelFixture::rightEdges(panel), (std::vector<int>{120, 80, 40}));
    // Past the open position the content follows the finger, without a clamp.
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(330, 35)));
    // 330 - 30 = 300, which is 60 past the open position.
    EXPECT_EQ(PanelFixture::contentX(panel), 300);
    finger.releaseAt(finger.position(), 10);
    // Lets the spring that follows the release run out before the fixture is taken down.
    f.harness.advance(1.1);
}

namespace {

struct Release
{
    const char *name;
    int startX;      // content position when the drag starts (0 closed, 240 open)
    int distance;    // finger travel
    int finalStep;   // points moved in the last 10 ms
    double scale;    // device scale
    // The sign of the last step decides, not the distance: a drag that ends 60 left of closed
    // still opens if the finger was moving right. No movement at release closes.
    bool opens;
    // Six points in 10 ms are 600 points a second. From half way about 120 points remain, giving
    // 120 * 2 / 600 = 0.4 s at scale 2 and 0.6 s at scale 3. A slow flick would take longer and is
    // held to 1 s. A finger at rest, or content beyond either end, also expects 1 s.
    double duration; // of the spring that follows
};

// Test lines name a case by its name.
void PrintTo(const Release &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Empty because the panel fixture depends on the parameter's scale and is therefore made inside
// the test.
class SwipePanelRelease : public ::testing::TestWithParam<Release>
{
};

} // namespace

TEST_P(SwipePanelRelease, DirectionAtReleaseDecidesAndSpeedSetsTheDuration)
{
    const Release &r = GetParam();
    DeviceProfile profile = DeviceProfile::phone();
    // Set before the fixture is built, as the harness takes the profile in its constructor.
    profile.scale = r.scale;
    PanelFixture f(AnimationClock::Mode::Stepped, profile);
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    if (r.startX > 0) {
        panel->animateOpen(1.0);
        f.harness.advance(1.1);
    }
    // The start leaves room for the longest travel of 300: leftwards from 340 to 40, rightwards
    // from 20 to 320. At 340 the finger is also on the content of an open panel, which begins at
    // 240, and not on an item.
    const int from = r.distance < 0 ? 340 : 20;
    uitest::dragHorizontally(PanelFixture::onScreen(panel, QPoint(from, 35)), r.distance, r.finalStep);
    EXPECT_TRUE(f.animating());
    // Brackets the end of the spring: for 0.4 s it must still run at 0.36 and be over at 0.42.
    f.harness.advance(r.duration - 0.04);
    EXPECT_TRUE(f.animating()) << "ended before " << r.duration << " s";
    f.harness.advance(0.06);
    EXPECT_FALSE(f.animating()) << "still running after " << r.duration << " s";
    EXPECT_EQ(PanelFixture::contentX(panel), r.opens ? 240 : 0);
    // At rest the drawn position has to agree with the target.
    EXPECT_EQ(view::presentationFrame(panel->content()).x(), r.opens ? 240 : 0);
}

// The name field becomes part of the test name, so it must be unique within the list and contain
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipePanelRelease,
    ::testing::Values(Release{"HalfWayRightAt600", 0, 120, 6, 2.0, true, 0.4},
                      Release{"HalfWayLeftAt600", 0, 120, -6, 2.0, false, 0.4},
                      Release{"HalfWayAtRest", 0, 120, 0, 2.0, false, 1.0},
                      Release{"HalfWayRightAt600OnATripleScaleDevice", 0, 120, 6, 3.0, true, 0.6},
                      Release{"QuickFlickCapsAtOneSecond", 0, 40, 1, 2.0, true, 1.0},
                      Release{"PastTheOpenPositionSpringsBack", 0, 300, 6, 2.0, true, 1.0},
                      Release{"LeftOfClosedMovingLeft", 240, -300, -6, 2.0, false, 1.0},
                      Release{"LeftOfClosedMovingRight", 240, -300, 6, 2.0, true, 1.0}),
    [](const ::testing::TestParamInfo<Release> &info) { return std::string(info.param.name); });

TEST(SwipePanel, SettingsRowPastItsSwipeLimit_CancelsTheDragAndWorksAgainAfter)
{
    PanelFixture f;
    // One item 50 wide, so the open position is 50.
    KOVPanContainer *panel = f.makeRow(100, {panItem(KOVPanItemType::info)}, 50);
    panel->setOpenItemsOnTap(false);
    panel->setSwipeLimit(300);
    uitest::Finger finger;
    finger.press(PanelFixture::onScreen(panel, QPoint(10, 35)));
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(330, 35)), 16);
    // Cancelled past 300 while moving right: it opens from where the finger left it, and the rest
    // of the touch is ignored.
    EXPECT_GT(view::presentationFrame(panel->content()).x(), 300);
    // The target is already the open position while the drawn content is still beyond 300, so the
    // spring has begun with the finger still down.
    EXPECT_EQ(PanelFixture::contentX(panel), 50);
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(360, 35)));
    EXPECT_EQ(PanelFixture::contentX(panel), 50);
    finger.releaseAt(finger.position());
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 50);

    // The next drag works again.
    uitest::dragHorizontally(PanelFixture::onScreen(panel, QPoint(200, 35)), -100, -6);
    f.harness.advance(1.1);
    // The second drag starts from the open position and ends moving left, so it closes: the
    // cancelled touch left no lasting state behind.
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
}

TEST(SwipePanel, ClosedPanelDraggedLeft_DoesNotMoveAndLeavesTheTouchToOthers)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    int otherPans = 0;
    // A second recogniser on the view behind the rows. It can begin only if the panel gives up the
    // touch, so the count shows that the panel declined and did not merely stand still.
    auto other = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer &g) {
        if (g.state() == GestureRecognizer::State::Began)
            ++otherPans;
    });
    addGestureRecognizer(f.root->view(), other);
    uitest::Finger finger;
    finger.press(PanelFixture::onScreen(panel, QPoint(300, 35)));
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(150, 35)));
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
    finger.releaseAt(finger.position());
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
    EXPECT_EQ(otherPans, 1);
}

TEST(SwipePanel, MainlyVerticalDrag_DoesNotBeginButStillClosesOtherPanels)
{
    PanelFixture f;
    KOVPanContainer *open = f.makeRow(100, phoneItems());
    KOVPanContainer *closed = f.makeRow(200, phoneItems());
    open->animateOpen(1.0);
    f.harness.advance(1.1);
    uitest::Finger finger;
    // The finger moves 12 points sideways and 60 down, and stays within the 70-point row, so the
    // other row is not touched itself.
    finger.press(PanelFixture::onScreen(closed, QPoint(100, 5)));
    finger.moveTo(PanelFixture::onScreen(closed, QPoint(112, 65)));
    finger.releaseAt(finger.position());
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(closed), 0);
    // The touch on one row closes the other although no sideways drag began.
    EXPECT_EQ(PanelFixture::contentX(open), 0);
}

TEST(SwipePanel, OpenPanelDraggedVertically_StaysOpen)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    panel->animateOpen(1.0);
    f.harness.advance(1.1);
    uitest::Finger finger;
    finger.press(PanelFixture::onScreen(panel, QPoint(300, 10)));
    // Travel of 4 points left and 50 down on an open panel's content. Neither the movement nor the
    // release may close it.
    finger.moveTo(PanelFixture::onScreen(panel, QPoint(296, 60)));
    finger.releaseAt(finger.position());
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 240);
}

TEST(SwipePanel, TapOnAClosedListRow_ClosesTheOpenOneAndOpensItselfThenClosesOnTheNextTap)
{
    PanelFixture f;
    KOVPanContainer *first = f.makeRow(100, phoneItems());
    KOVPanContainer *second = f.makeRow(200, phoneItems());
    first->animateOpen(1.0);
    f.harness.advance(1.1);

    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(second, QPoint(200, 35))));
    // The post reached the other panel before this one began: it does not close itself.
    EXPECT_EQ(PanelFixture::contentX(first), 0);
    // Read without advancing the clock: both targets are set during the tap itself.
    EXPECT_EQ(PanelFixture::contentX(second), 240);
    // The spring lasts 1 s, so it runs at 0.96 and is over at 1.02.
    f.harness.advance(0.96);
    EXPECT_TRUE(f.animating());
    f.harness.advance(0.06);
    EXPECT_FALSE(f.animating());

    // At 300 the touch hits the content, which now begins at 240. Further left it would hit an
    // item instead.
    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(second, QPoint(300, 35))));
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(second), 0);
    // Taps that open or close the panel are used up by it and not passed to the delegate.
    EXPECT_EQ(f.delegate.containerTaps, 0);
}

TEST(SwipePanel, DuringASpring_TheContentAnswersItsTarget)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(panel, QPoint(200, 35))));
    f.harness.advance(0.2);
    EXPECT_EQ(PanelFixture::contentX(panel), 240);
    // A fifth of the way through, the drawn content has not arrived although the frame already
    // says 240.
    EXPECT_NE(view::presentationFrame(panel->content()).x(), 240);
    // A close request now sees an open panel.
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
    // The panel judges open or closed by its target, so the request turns it round in mid-spring
    // instead of being ignored.
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
    f.harness.advance(1.1);
    EXPECT_EQ(view::presentationFrame(panel->content()).x(), 0);
}

TEST(SwipePanel, TapOnAClosedSettingsRow_IsPassedOnAndItStaysClosed)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, {panItem(KOVPanItemType::info)}, 50);
    // With this off, a tap on the closed row goes to the delegate, which can then act on the row.
    panel->setOpenItemsOnTap(false);
    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(panel, QPoint(200, 35))));
    f.harness.advance(1.1);
    EXPECT_EQ(f.delegate.containerTaps, 1);
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
}

TEST(SwipePanel, CloseNotification_ClosesOnlyOpenPanels)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
    // A closed panel must not even start a spring to where it already is.
    EXPECT_FALSE(f.animating());
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
    panel->animateOpen(1.0);
    f.harness.advance(1.1);
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
    EXPECT_TRUE(f.animating());
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
}

// The three taps fall in the middle of the strips, which cover 160 to 240, 80 to 160 and 0 to 80.
// The panel does not close itself after an item tap; that is left to whoever handles it.
TEST(SwipePanel, TapOnAnItem_IsReportedAndLeavesThePanelAsItIs)
{
    PanelFixture f;
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    panel->animateOpen(1.0);
    f.harness.advance(1.1);
    // Items from the content outwards: more, text, call.
    for (int x : {200, 120, 40})
        ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(panel, QPoint(x, 35))));
    EXPECT_EQ(f.delegate.tappedItems,
              (std::vector<KOVPanItemType>{KOVPanItemType::more, KOVPanItemType::text, KOVPanItemType::callCellular}));
    EXPECT_EQ(PanelFixture::contentX(panel), 240);
}

TEST(SwipePanel, WithoutItems_NoGesturesAndTapsReachTheRow)
{
    PanelFixture f;
    auto *outer = new QWidget(f.root->view());
    outer->setGeometry(0, 100, 375, 70);
    outer->show();
    auto *button = new QPushButton(QStringLiteral("Row"), outer);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, button, [&] { ++clicks; });
    auto *panel = new KOVPanContainer(outer->rect(), button, {}, &f.source, 80, outer);
    panel->show();
    // With an empty item list the content gets no recognisers, so nothing competes with the button
    // for the touch.
    EXPECT_TRUE(gestureRecognizers(button).empty());
    EXPECT_TRUE(panel->itemViews().empty());
    ASSERT_TRUE(f.harness.tap(button));
    EXPECT_EQ(clicks, 1);
}

TEST(SwipePanel, DroppedItem_OthersKeepTheirIndexesAsTags)
{
    PanelFixture f;
    // Set before the row is made, since the panel asks for its item views while it is being built.
    f.source.refused = {0};
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    ASSERT_EQ(panel->itemViews().size(), 2u);
    // The tag is the index in the full item list, not in the list of views, so a tap still finds
    // the right item after one was dropped.
    EXPECT_EQ(view::tag(panel->itemViews()[0]), 1);
    EXPECT_EQ(view::tag(panel->itemViews()[1]), 2);
    panel->animateOpen(1.0);
    f.harness.advance(1.1);
    // Two remaining items of 80 open to 160; the dropped one leaves no gap.
    EXPECT_EQ(PanelFixture::contentX(panel), 160);
    EXPECT_EQ(PanelFixture::rightEdges(panel), (std::vector<int>{160, 80}));
}

TEST(SwipePanel, NoDataSource_NoContainersAndItStaysClosed)
{
    PanelFixture f;
    auto *outer = new QWidget(f.root->view());
    outer->setGeometry(0, 100, 375, 70);
    outer->show();
    auto *content = new QWidget(outer);
    auto *panel = new KOVPanContainer(outer->rect(), content, phoneItems(), nullptr, 80, outer);
    panel->show();
    EXPECT_TRUE(panel->itemViews().empty());
    // Gestures depend on the item list, not on the views made from it. Here they are installed,
    // but with no strips the open width is 0, so the tap moves nothing.
    EXPECT_FALSE(gestureRecognizers(content).empty());
    ASSERT_TRUE(f.harness.tapAt(PanelFixture::onScreen(panel, QPoint(200, 35))));
    f.harness.advance(1.1);
    EXPECT_EQ(PanelFixture::contentX(panel), 0);
}

TEST(SwipePanel, Released_StopsObservingTheCloseNotification)
{
    PanelFixture f;
    // The center is shared by the whole process, so the test compares with the count at the start
    // and does not expect zero.
    const int before = platform::NotificationCenter::defaultCenter().observerCount(kPanItemClose);
    KOVPanContainer *panel = f.makeRow(100, phoneItems());
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(kPanItemClose), before + 1);
    // The row widget is the panel's parent, and Qt deletes children with their parent, the way a
    // panel goes when its row does.
    delete panel->parentWidget();
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(kPanItemClose), before);
    // Posting once more would call into the deleted panel if its observer were still registered.
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
}
