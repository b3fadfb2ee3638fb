// Popover segues: the dimmed overlay with its panel grown out of the window's centre, its cap
// inside the window, replacement by a later segue, closing by a tap outside, the child
// containment, and the platform popover of the custom segue.

#include "ui/PopoverSegue.h"
#include "ui/PopoverSegueBackgroundView.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// The destination used in these tests. It counts clicks on its button, so a test can tell a tap
// that reached the panel's content from one that closed the panel.
class PanelScreen : public ViewController
{
public:
    int taps = 0;
    void loadView() override
    {
        auto *view = new QWidget;
        view::setBackgroundColor(view, Qt::white);
        auto *button = new QPushButton(QStringLiteral("Inside"), view);
        // The button fills only the panel's top-left 40 x 30, which leaves bare panel to tap
        // elsewhere.
        button->setGeometry(0, 0, 40, 30);
        view::setAccessibilityIdentifier(button, QStringLiteral("panel.button"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
        setView(view);
    }
};

class PopoverSegueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.setRootViewController(source);
        harness.flush();
    }
    // The preferred size is set before perform(), which puts the panel up. The segue is a
    // temporary that the test drops when the statement ends, so the overlay has to work without
    // the caller keeping the segue.
    Ref<PanelScreen> perform(const QSize &preferred)
    {
        auto destination = std::make_shared<PanelScreen>();
        destination->setPreferredContentSize(preferred);
        std::make_shared<PopoverSegue>(QStringLiteral("panel"), source, destination)->perform();
        return destination;
    }
    // Looks only at the window's direct children, where the overlays are placed, and skips hidden
    // ones, so the count is of overlays still on show.
    int overlaysInWindow() const
    {
        int count = 0;
        for (QObject *child : harness.window().children())
            if (auto *w = qobject_cast<QWidget *>(child); w && view::tag(w) == PopoverViewTag && w->isVisible())
                ++count;
        return count;
    }
    // Uses viewIfLoaded() so that the question does not itself load a view. The result is null
    // when the view is not loaded or its parent is not an overlay, as after closing.
    static PopoverSegueBackgroundView *overlayOf(ViewController *destination)
    {
        QWidget *view = destination->viewIfLoaded();
        return view ? dynamic_cast<PopoverSegueBackgroundView *>(view->parentWidget()) : nullptr;
    }

    test::Harness harness{DeviceProfile::smallPhone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> source = std::make_shared<ViewController>();
};

} // namespace

TEST_F(PopoverSegueTest, Perform_GrowsTheCappedPanelOutOfTheCentreOverADimmedOverlay)
{
    // A side is cut only when it exceeds the window, and each side is judged alone. 300 fits in
    // 320 and stays 300, although it is more than the cut width of 260; 400 does not fit and
    // becomes 320 - 60 = 260. A height of 570 exceeds 568 and becomes 568 - 80 = 488. The result
    // is centred: (320 - 260) / 2 = 30 and (568 - 488) / 2 = 40. Negative sizes count as zero.
    struct Case
    {
        QSize preferred;
        QRect final;
    } cases[] = {
        {QSize(300, 200), QRect(10, 184, 300, 200)},
        // Larger than the window: cut to its width less 60 and its height less 80.
        {QSize(400, 600), QRect(30, 40, 260, 488)},
        {QSize(400, 200), QRect(30, 184, 260, 200)},
        {QSize(300, 570), QRect(10, 40, 300, 488)},
        // Nothing preferred: an empty panel, which still closes.
        {QSize(0, 0), QRect(160, 284, 0, 0)},
        {QSize(-20, -5), QRect(160, 284, 0, 0)},
    };
    for (const Case &c : cases) {
        Ref<PanelScreen> destination = perform(c.preferred);
        QWidget *panel = destination->view();
        PopoverSegueBackgroundView *overlay = overlayOf(destination.get());
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->parentWidget(), &harness.window());
        EXPECT_EQ(view::tag(overlay), PopoverViewTag);
        EXPECT_EQ(overlay->containedViewController(), destination.get());
        EXPECT_EQ(view::backgroundColor(overlay), QColor::fromRgbF(0, 0, 0, 0.3));
        EXPECT_EQ(view::frame(overlay), QRect(0, 0, 320, 568));
        // The panel starts as a 4 x 4 square around the window's centre (160, 284), hence 158 and
        // 282. This holds for the empty panel too, which ends smaller than it began.
        EXPECT_EQ(view::presentationFrame(panel), QRect(158, 282, 4, 4));
        EXPECT_NEAR(view::presentationAlpha(overlay), 0.0, 1e-6);
        // The containment is in place as soon as perform() returns, before any animation time has
        // passed.
        EXPECT_EQ(destination->parentViewController(), source.get());

        harness.advance(0.4);
        EXPECT_EQ(view::presentationFrame(panel), c.final) << c.preferred.width() << " x " << c.preferred.height();
        EXPECT_DOUBLE_EQ(view::presentationAlpha(overlay), 1.0);

        // A tap outside the panel fades the overlay out and ends the containment.
        QPointer<PopoverSegueBackgroundView> guard = overlay;
        // The point (5, 5) is outside the panel in every case, since no final frame starts left of
        // x = 10.
        ASSERT_TRUE(harness.tapAt(QPoint(5, 5)));
        // The fade is still running here, and both overlay and containment must last until it
        // ends; the next step takes the total to 0.45 seconds.
        harness.advance(0.15);
        EXPECT_TRUE(guard);
        EXPECT_EQ(destination->parentViewController(), source.get()) << "still shown during the fade";
        harness.advance(0.3);
        harness.flush();
        // Either outcome is accepted: the overlay deleted, or only taken out of the window.
        EXPECT_FALSE(guard && guard->parentWidget());
        EXPECT_EQ(destination->parentViewController(), nullptr);
        // All cases share one source controller, so a child left behind would be carried into the
        // next pass.
        EXPECT_TRUE(source->childViewControllers().empty());
        EXPECT_EQ(overlaysInWindow(), 0);
    }
}

TEST_F(PopoverSegueTest, TapOnThePanel_KeepsItOpen)
{
    Ref<PanelScreen> destination = perform(QSize(300, 200));
    harness.advance(0.4);
    ASSERT_TRUE(harness.tap(QStringLiteral("panel.button")));
    // The panel occupies (10, 184) to (310, 384) and its button only the first 40 x 30 of that, so
    // this tap lands on bare panel. It must neither close the panel nor count as a click.
    ASSERT_TRUE(harness.tapAt(QPoint(160, 300)));
    // Waits longer than the closing fade takes, so that a wrongly started one would have finished
    // before the checks.
    harness.advance(0.5);
    harness.flush();
    EXPECT_EQ(destination->taps, 1);
    EXPECT_NE(overlayOf(destination.get()), nullptr);
    EXPECT_EQ(destination->parentViewController(), source.get());
}

TEST_F(PopoverSegueTest, SecondSegue_ReplacesTheFirstAtOnce)
{
    Ref<PanelScreen> first = perform(QSize(300, 200));
    harness.advance(0.4);
    QPointer<PopoverSegueBackgroundView> firstOverlay = overlayOf(first.get());
    ASSERT_TRUE(firstOverlay);

    Ref<PanelScreen> second = perform(QSize(200, 100));
    // No time has been advanced since perform(), so the first overlay must have been removed
    // within that call, unlike the fade after a tap outside.
    EXPECT_FALSE(firstOverlay && firstOverlay->parentWidget()) << "gone without a fade";
    EXPECT_EQ(first->parentViewController(), nullptr);
    EXPECT_EQ(source->childViewControllers().size(), 1u);
    EXPECT_EQ(overlaysInWindow(), 1);
    PopoverSegueBackgroundView *secondOverlay = overlayOf(second.get());
    ASSERT_NE(secondOverlay, nullptr);
    // The replacement still gets its own fade in and does not take over the finished state of the
    // overlay it replaces.
    EXPECT_NEAR(view::presentationAlpha(secondOverlay), 0.0, 1e-6);
    harness.advance(0.4);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(secondOverlay), 1.0);
    // Centred in 320 x 568: (320 - 200) / 2 = 60 and (568 - 100) / 2 = 234.
    EXPECT_EQ(view::frame(second->view()), QRect(60, 234, 200, 100));
}

TEST_F(PopoverSegueTest, SecondSegueDuringTheFade_TheFadesEndLeavesTheNewOverlayAlone)
{
    Ref<PanelScreen> first = perform(QSize(300, 200));
    harness.advance(0.4);
    QPointer<PopoverSegueBackgroundView> firstOverlay = overlayOf(first.get());
    ASSERT_TRUE(harness.tapAt(QPoint(5, 5)));
    harness.advance(0.1);
    // The fade still runs when the next segue takes the first overlay down.
    Ref<PanelScreen> second = perform(QSize(200, 100));
    // Drops the test's own reference while the fade's end is still to come, so that end cannot
    // count on the test to keep the first destination alive.
    first.reset();
    // Runs past both the end of the old fade and the growth of the new panel. Clean-up that looked
    // for an overlay by tag, or emptied the source's children, would take the second one down
    // here.
    harness.advance(0.5);
    harness.flush();
    EXPECT_FALSE(firstOverlay && firstOverlay->parentWidget());
    EXPECT_EQ(source->childViewControllers().size(), 1u);
    EXPECT_EQ(second->parentViewController(), source.get());
    ASSERT_NE(overlayOf(second.get()), nullptr);
    EXPECT_EQ(overlaysInWindow(), 1);
    EXPECT_DOUBLE_EQ(view::presentationAlpha(overlayOf(second.get())), 1.0);
}

TEST_F(PopoverSegueTest, RegisteredSegues_NameTheirClass)
{
    const QString board = QStringLiteral("PopoverSegueTestBoard");
    SceneSpec from{QStringLiteral("From"), [] { return std::make_shared<ViewController>(); }, {}, {}};
    SegueSpec overlay;
    overlay.identifier = QStringLiteral("overlay");
    overlay.destination = QStringLiteral("Panel");
    overlay.kind = SegueKind::Custom;
    overlay.segueClass = PopoverSegue::segueClass();
    // The copy keeps the destination, so both segues lead to the same scene and differ only in
    // identifier, kind and class.
    SegueSpec popover = overlay;
    popover.identifier = QStringLiteral("popover");
    popover.kind = SegueKind::Popover;
    // The class given here is what the storyboard makes the segue from, so each specification has
    // to name its own.
    popover.segueClass = PopOverCustomSegue::segueClass();
    from.segues = {overlay, popover};
    Storyboard::registerScene(board, from);
    Storyboard::registerScene(board, {QStringLiteral("Panel"), [] {
                                          auto panel = std::make_shared<PanelScreen>();
                                          panel->setPreferredContentSize(QSize(200, 150));
                                          return panel;
                                      }, {}, {}});
    Ref<ViewController> screen = Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(QStringLiteral("From"));
    // The platform's popover is a tablet's.
    harness.setProfile(DeviceProfile::tablet());
    harness.setRootViewController(screen);
    harness.flush();

    screen->performSegue(QStringLiteral("overlay"));
    harness.advance(0.4);
    // The storyboard makes the destination itself, so the test reaches it through the screen's
    // children instead of a reference of its own.
    ASSERT_EQ(screen->childViewControllers().size(), 1u);
    EXPECT_NE(overlayOf(screen->childViewControllers().front().get()), nullptr);

    // The platform's popover, pointing at the screen's top-left corner.
    screen->performSegue(QStringLiteral("popover"));
    harness.advance(2.5);
    harness.flush();
    PopoverPresentationController *shown = harness.currentPopover();
    ASSERT_NE(shown, nullptr);
    // A 1 x 1 rectangle at the origin of the screen's view is the anchor, and with any arrow
    // direction permitted the platform chooses the side.
    EXPECT_EQ(shown->sourceRect(), QRect(0, 0, 1, 1));
    EXPECT_EQ(shown->sourceView(), screen->view());
    EXPECT_EQ(shown->permittedArrowDirections(), unsigned(PopoverArrowDirectionAny));
    // Scenes are registered under the board's name outside this fixture, so the name is released
    // once the test is done.
    Storyboard::unregisterStoryboard(board);
}
