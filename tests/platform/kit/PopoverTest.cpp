/*
 * Presents popovers and other modal screens through a simulated device and checks where they land,
 * which arrow side they take, and how taps, rotation and the Escape key reach them. Tests
 * configure the content's popover controller first, then present, then flush the harness, because
 * geometry and presentation state are read after the transition has been worked off. The fixtures
 * share one root screen with an anchor widget on it, and a delegate that answers from a flag and
 * counts what it is told. The Escape tests also follow keyboard focus, which has to return to the
 * root screen once the presented one has gone.
 */
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include "platform/foundation/Dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kit;

namespace popover_test {

// Popover delegate used where a test needs to refuse a dismissal or count notifications. The
// answer is read from allowDismiss at the moment of the question, so a test can change its mind
// while the popover is showing.
struct Keep : PopoverPresentationControllerDelegate
{
    // None asks for no adaptation. On the 375-point-wide phone this is what leaves the content a
    // popover of 200 x 150 instead of a full-screen presentation.
    std::optional<ModalPresentationStyle> adaptivePresentationStyle(PresentationController *, const TraitCollection &) override
    {
        return ModalPresentationStyle::None;
    }
    bool popoverPresentationControllerShouldDismissPopover(PopoverPresentationController *) override { return allowDismiss; }
    void popoverPresentationControllerDidDismissPopover(PopoverPresentationController *) override { ++dismissed; }
    void popoverPresentationControllerWillRepositionPopover(PopoverPresentationController *) override { ++repositioned; }
    bool allowDismiss = true;
    // Counts completed dismissals, not attempts: a tap refused through allowDismiss leaves it
    // unchanged.
    int dismissed = 0;
    int repositioned = 0;
};

// One root screen in the harness window, a 40 x 40 anchor on it, and content that is ready to be
// presented as a 200 x 150 popover. The constructor presents nothing, so a test can still change
// the anchor, the size or the delegate.
struct PopoverFixture
{
    explicit PopoverFixture(const DeviceProfile &profile) : harness(profile)
    {
        harness.setRootViewController(root);
        anchor = new QWidget(root->view());
        anchor->setGeometry(300, 500, 40, 40);
        // Qt doesn't show a child added to a parent that is already visible, so the anchor needs
        // its own show().
        anchor->show();
        content->setPreferredContentSize(QSize(200, 150));
        content->setModalPresentationStyle(ModalPresentationStyle::Popover);
    }
    // The harness is declared first, so it is constructed before the controllers and destroyed
    // after them. The constructor body also relies on root and content having been initialised
    // below.
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    Ref<ViewController> content = std::make_shared<ViewController>();
    // Not owned here: the root view is the anchor's Qt parent and deletes it.
    QWidget *anchor = nullptr;
};

// One row of the arrow test: the directions allowed, the direction that must be chosen, and the
// resulting frame of the content view.
struct ArrowCase
{
    unsigned permitted;
    unsigned expected;
    QRect frame;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArrowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ArrowCase &c, std::ostream *os)
{
    *os << "permitted " << c.permitted;
}

class PopoverArrowTest : public ::testing::TestWithParam<ArrowCase>
{
};

} // namespace popover_test

using namespace popover_test;

TEST_P(PopoverArrowTest, AnchoredAtAView_PlacesThePanelOnThePermittedSide)
{
    PopoverFixture f(DeviceProfile::tablet());
    PopoverPresentationController *popover = f.content->popoverPresentationController();
    popover->setSourceView(f.anchor);
    popover->setPermittedArrowDirections(GetParam().permitted);
    // The source view and permitted directions are set before this call, since the placement is
    // worked out from them when the popover is presented.
    f.root->present(f.content, true);
    f.harness.flush();
    EXPECT_EQ(f.harness.currentPopover(), popover);
    EXPECT_EQ(popover->arrowDirection(), GetParam().expected);
    EXPECT_EQ(view::frame(f.content->view()), GetParam().frame);
    // A popover leaves its presenter on screen, unlike a full-screen presentation, which hides it.
    EXPECT_TRUE(f.root->view()->isVisible());
}

namespace popover_test {
// Turns the permitted directions into the test's name suffix. GoogleTest requires these suffixes
// to be unique within a suite, so a second row with the same directions, or another combination
// that falls to the default, would clash.
std::string arrowName(const ::testing::TestParamInfo<ArrowCase> &info)
{
    switch (info.param.permitted) {
    case PopoverArrowDirectionUp:
        return "Up";
    case PopoverArrowDirectionDown:
        return "Down";
    case PopoverArrowDirectionLeft:
        return "Left";
    case PopoverArrowDirectionRight:
        return "Right";
    default:
        return "Any";
    }
}
} // namespace popover_test

using namespace popover_test;

// Anchor (300, 500, 40 x 40) on a 768 x 1024 screen; the arrow is 13 points.
INSTANTIATE_TEST_SUITE_P(Arrows, PopoverArrowTest,
                         ::testing::Values(ArrowCase{PopoverArrowDirectionAny, PopoverArrowDirectionUp, QRect(220, 553, 200, 150)},
                                           ArrowCase{PopoverArrowDirectionDown, PopoverArrowDirectionDown, QRect(220, 337, 200, 150)},
                                           ArrowCase{PopoverArrowDirectionLeft, PopoverArrowDirectionLeft, QRect(353, 445, 200, 150)},
                                           ArrowCase{PopoverArrowDirectionRight, PopoverArrowDirectionRight, QRect(87, 445, 200, 150)}),
                         arrowName);

TEST(Popover, SourceRect_AnchorsAtTheRectangleInTheSourceView)
{
    PopoverFixture f(DeviceProfile::tablet());
    PopoverPresentationController *popover = f.content->popoverPresentationController();
    popover->setSourceView(f.root->view());
    popover->setSourceRect(QRect(0, 0, 1, 1));
    f.root->present(f.content, true);
    f.harness.flush();
    EXPECT_EQ(popover->anchorRect(), QRect(0, 0, 1, 1));
    EXPECT_EQ(popover->arrowDirection(), PopoverArrowDirectionUp);
    // The top is the rectangle's lower edge plus the arrow, 1 + 13 = 14. Centring 200 points on
    // the rectangle would put the left edge near -100, so the panel is held 10 points inside the
    // screen instead.
    EXPECT_EQ(view::frame(f.content->view()).topLeft(), QPoint(10, 14));
}

TEST(Popover, ZeroPreferredSide_TakesTheDefaultForThatSideOnly)
{
    // A zero width is replaced by 320 and a zero height by 480, independently of each other. The
    // last row has neither and must come through unchanged.
    struct Case
    {
        QSize preferred;
        QSize expected;
    } cases[] = {
        {QSize(0, 267), QSize(320, 267)},
        {QSize(200, 0), QSize(200, 480)},
        {QSize(0, 0), QSize(320, 480)},
        {QSize(200, 150), QSize(200, 150)},
    };
    for (const Case &c : cases) {
        PopoverFixture f(DeviceProfile::tablet());
        // High enough that the default height fits under it.
        f.anchor->setGeometry(300, 100, 40, 40);
        // With the fixture's anchor at y 500, a 480-point panel would end at 540 + 13 + 480 =
        // 1033, past the 1024-point screen. From y 100 it ends at 633, so the size isn't cut down
        // by lack of room.
        f.content->setPreferredContentSize(c.preferred);
        PopoverPresentationController *popover = f.content->popoverPresentationController();
        popover->setSourceView(f.anchor);
        popover->setPermittedArrowDirections(PopoverArrowDirectionUp);
        f.root->present(f.content, true);
        f.harness.flush();
        EXPECT_EQ(view::frame(f.content->view()).size(), c.expected) << c.preferred.width() << " x " << c.preferred.height();
    }
}

TEST(Popover, BarButtonItemAnchor_PointsAtTheItemOnTheBar)
{
    test::Harness harness(DeviceProfile::tablet());
    auto screen = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(screen);
    auto item = BarButtonItem::withTitle(QStringLiteral("Filter"));
    screen->navigationItem().setRightBarButtonItem(item);
    harness.setRootViewController(navigation);
    auto content = std::make_shared<ViewController>();
    content->setModalPresentationStyle(ModalPresentationStyle::Popover);
    content->setPreferredContentSize(QSize(300, 300));
    content->popoverPresentationController()->setBarButtonItem(item);
    screen->present(content, true);
    harness.flush();
    // The item's view exists on the bar once the screen has been laid out, so its rectangle is
    // read after the flush and converted to window coordinates, the ones anchorRect uses here.
    const QRect itemRect(item->view()->mapTo(&harness.window(), QPoint()), item->view()->size());
    EXPECT_EQ(content->popoverPresentationController()->anchorRect(), itemRect);
    EXPECT_EQ(content->popoverPresentationController()->arrowDirection(), PopoverArrowDirectionUp);
    EXPECT_GE(view::frame(content->view()).top(), itemRect.bottom());
}

TEST(Popover, CompactWidth_BecomesFullScreenUnlessTheDelegateKeepsIt)
{
    {
        // Without a delegate the compact width turns the popover into a full-screen presentation:
        // no current popover, and the content fills 375 x 667 regardless of its preferred size.
        PopoverFixture f(DeviceProfile::phone());
        f.content->popoverPresentationController()->setSourceView(f.anchor);
        f.root->present(f.content, true);
        f.harness.flush();
        EXPECT_EQ(f.harness.currentPopover(), nullptr);
        EXPECT_EQ(view::frame(f.content->view()), QRect(0, 0, 375, 667));
    }
    {
        PopoverFixture f(DeviceProfile::phone());
        auto keep = std::make_shared<Keep>();
        f.content->popoverPresentationController()->setSourceView(f.anchor);
        f.content->popoverPresentationController()->setPopoverDelegate(keep);
        f.root->present(f.content, true);
        f.harness.flush();
        EXPECT_NE(f.harness.currentPopover(), nullptr);
        EXPECT_EQ(view::frame(f.content->view()).size(), QSize(200, 150));
    }
}

TEST(Popover, TapOutside_DismissesWhenTheDelegateAllowsAndTellsIt)
{
    PopoverFixture f(DeviceProfile::tablet());
    auto keep = std::make_shared<Keep>();
    keep->allowDismiss = false;
    f.content->popoverPresentationController()->setSourceView(f.anchor);
    f.content->popoverPresentationController()->setPopoverDelegate(keep);
    f.root->present(f.content, true);
    f.harness.flush();
    // The point (50, 50) lies outside both the anchor and the panel, so it counts as a tap
    // outside.
    f.harness.tapAt(QPoint(50, 50));
    EXPECT_EQ(f.root->presentedViewController(), f.content.get());

    keep->allowDismiss = true;
    f.harness.tapAt(QPoint(50, 50));
    // No flush comes between the tap and this check, so the presented controller must already be
    // cleared when tapAt returns.
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(keep->dismissed, 1);

    // A tap inside the panel does not close it.
    f.root->present(f.content, true);
    f.harness.flush();
    f.harness.tap(f.content->view());
    EXPECT_EQ(f.root->presentedViewController(), f.content.get());
}

// The delegate hears of a move only when the container changes its size under a shown popover,
// once per change, and on a later turn, never at the first placement.
TEST(Popover, ATurnOfTheDeviceUnderAShownPopover_TellsTheDelegateOnce)
{
    PopoverFixture f(DeviceProfile::tablet());
    auto keep = std::make_shared<Keep>();
    f.content->popoverPresentationController()->setSourceView(f.anchor);
    f.content->popoverPresentationController()->setPopoverDelegate(keep);
    f.root->present(f.content, true);
    f.harness.flush();
    EXPECT_EQ(keep->repositioned, 0) << "placing it the first time is no move";
    f.harness.window().update();
    f.harness.flush();
    EXPECT_EQ(keep->repositioned, 0) << "a layout at the same size is no move";

    f.harness.rotate(Orientation::Landscape, false);
    f.harness.flush();
    // The turn swaps the container's sides, from 768 x 1024 to 1024 x 768, which is the size
    // change the delegate hears of. The counter isn't reset, so turning back brings it to 2.
    EXPECT_EQ(keep->repositioned, 1);
    EXPECT_EQ(f.root->presentedViewController(), f.content.get()) << "the kit itself keeps the popover";
    f.harness.rotate(Orientation::Portrait, false);
    f.harness.flush();
    EXPECT_EQ(keep->repositioned, 2);

    // The test still holds the delegate here, so the unchanged count comes from the popover having
    // ended and not from the delegate having been destroyed.
    f.content->dismiss(false);
    f.harness.flush();
    f.harness.rotate(Orientation::Landscape, false);
    f.harness.flush();
    EXPECT_EQ(keep->repositioned, 2) << "a dismissed popover hears nothing";
}

// --- Escape ---

namespace popover_test {

// A field of the screen below that had the focus, and one inside the presented screen that takes
// it while that is shown.
struct EscapeFixture : PopoverFixture
{
    EscapeFixture() : PopoverFixture(DeviceProfile::tablet())
    {
        below = new QLineEdit(root->view());
        below->setGeometry(20, 20, 200, 30);
        below->show();
        // Asking for the content's view loads it before it is presented. This field needs no
        // show(), because Qt shows a child along with its parent unless the child was hidden
        // explicitly.
        inside = new QLineEdit(content->view());
        inside->setGeometry(10, 10, 150, 30);
        below->setFocus();
    }
    // True when focus is on the root view or something inside it. The equality test is needed
    // because isAncestorOf is false for the widget itself, and with no focus widget at all the
    // answer is false.
    bool focusBelow() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == root->view() || root->view()->isAncestorOf(focus));
    }
    QLineEdit *below = nullptr;
    QLineEdit *inside = nullptr;
};

// A dimmed presentation that a tap on its dimming closes, as the screens' panels do: later.
class TapDimmingController : public PresentationController
{
public:
    using PresentationController::PresentationController;
    void presentationTransitionWillBegin() override
    {
        auto *dimming = new DimmingView(QColor(0, 0, 0, 77), containerView());
        dimming->setGeometry(containerView()->rect());
        dimming->show();
        // The tap doesn't dismiss directly but posts a zero timer. The presented view is the
        // timer's context, so the call is dropped if that view is destroyed first, and the weak
        // pointer covers a controller that has been released. Nothing here extends the
        // controller's life.
        addGestureRecognizer(dimming, std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) {
            if (ViewController *presented = presentedViewController())
                QTimer::singleShot(0, presented->view(), [weak = presented->weak_from_this()] {
                    if (auto p = weak.lock())
                        p->dismiss(true);
                });
        }));
        // The dimming view was added last and a new Qt sibling lies on top, so the presented view
        // has to be raised or the dimming would cover it and take its taps.
        presentedView()->raise();
    }
    QRect frameOfPresentedViewInContainerView() const override { return QRect(100, 200, 400, 300); }
};

// Acts as its own transitioning delegate, so presenting it with the Custom style brings in
// TapDimmingController without any setup in the test.
class TapDimmingPanel : public ViewController, public TransitioningDelegate
{
public:
    TapDimmingPanel()
    {
        setModalPresentationStyle(ModalPresentationStyle::Custom);
        setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
    }
    Ref<PresentationController> presentationControllerForPresentedViewController(ViewController *presented, ViewController *presenting,
                                                                                  ViewController *) override
    {
        return std::make_shared<TapDimmingController>(presented, presenting);
    }
};

} // namespace popover_test

TEST(Escape, ClosesAPopoverAsATapOutside_AndTheFocusGoesBackBelow)
{
    EscapeFixture f;
    auto keep = std::make_shared<Keep>();
    f.content->popoverPresentationController()->setSourceView(f.anchor);
    f.content->popoverPresentationController()->setPopoverDelegate(keep);
    f.root->present(f.content, true);
    f.harness.flush();
    f.inside->setFocus();
    // Guards the later checks: focus must really have left the root screen, or its return would
    // prove nothing.
    ASSERT_FALSE(f.focusBelow());

    keep->allowDismiss = false;
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(f.root->presentedViewController(), f.content.get()) << "a popover that refuses a tap outside refuses Escape";
    EXPECT_TRUE(f.inside->hasFocus());

    keep->allowDismiss = true;
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(keep->dismissed, 1);
    EXPECT_TRUE(f.focusBelow());
}

TEST(Escape, ClosesADimmedPresentationThatClosesLater_AndTheFocusFollows)
{
    EscapeFixture f;
    auto panel = std::make_shared<TapDimmingPanel>();
    auto *field = new QLineEdit(panel->view());
    field->setGeometry(10, 10, 150, 30);
    f.root->present(panel, true);
    f.harness.flush();
    field->setFocus();
    f.harness.pressKey(Qt::Key_Escape);
    // Escape sets off the same delayed path as a tap on the dimming, a timer and then an animated
    // dismissal, so the end is polled for. Both conditions are needed, as the screen being gone
    // doesn't by itself show that focus has returned.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { f.harness.flush(); return !f.root->presentedViewController() && f.focusBelow(); }, 20000));
}

TEST(Escape, AnAlertKeepsItForItsCancelButton_AndWithoutScreensItPassesOn)
{
    EscapeFixture f;
    int cancelled = 0, confirmed = 0;
    auto alert = AlertController::create(QStringLiteral("Leave?"), QString());
    alert->addAction(AlertAction::create(QStringLiteral("Leave"), AlertAction::Style::Default, [&](AlertAction &) { ++confirmed; }));
    alert->addAction(AlertAction::create(QStringLiteral("Stay"), AlertAction::Style::Cancel, [&](AlertAction &) { ++cancelled; }));
    f.root->present(alert, true);
    f.harness.flush();
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(f.harness.currentAlert(), nullptr);
    // Escape answers the alert through its Cancel action, whose handler runs once, rather than
    // merely taking the alert down.
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(f.focusBelow());

    // A modal alert without a cancel button is answered only by its buttons.
    auto notice = AlertController::create(QStringLiteral("Saved"), QString());
    notice->addAction(AlertAction::create(QStringLiteral("OK"), AlertAction::Style::Default, [&](AlertAction &) { ++confirmed; }));
    f.root->present(notice, true);
    f.harness.flush();
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(f.harness.currentAlert(), notice.get());
    EXPECT_EQ(confirmed, 0);
    // The notice has to be answered before the next part, which needs a root screen with nothing
    // presented over it.
    ASSERT_TRUE(f.harness.triggerAlertAction(QStringLiteral("OK")));
    f.harness.flush();

    // Nothing presented: the key goes where it was going.
    struct Seen : QObject
    {
        int escapes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Only KeyPress is counted, since Qt may also send a ShortcutOverride for the same
            // stroke. Returning false lets the event travel on to the field as if it weren't
            // watched.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                ++escapes;
            return false;
        }
    } seen;
    f.below->setFocus();
    f.below->installEventFilter(&seen);
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(seen.escapes, 1);
}

namespace popover_test {

// A full-screen screen whose outside is its own, as the side panels are: only it knows that
// Escape closes it.
class ClosesOnEscape : public ViewController
{
public:
    bool closes = true;
    int asked = 0;
    // The result says whether the key was used up. Dismissing and returning true go together; with
    // false the screen stays and the key continues.
    bool closeOnEscape() override
    {
        ++asked;
        if (closes)
            dismiss(true);
        return closes;
    }
};

} // namespace popover_test

TEST(Escape, AScreenThatClosesOnEscapeIsAsked_AndTheFocusGoesBackBelow)
{
    EscapeFixture f;
    auto screen = std::make_shared<ClosesOnEscape>();
    auto *field = new QLineEdit(screen->view());
    field->setGeometry(10, 10, 150, 30);

    // One that answers false stays, and the key goes on to its focused field.
    screen->closes = false;
    f.root->present(screen, true);
    f.harness.flush();
    field->setFocus();
    f.harness.pressKey(Qt::Key_Escape);
    f.harness.flush();
    // A refused key may lead to more than one question, so the test asks for at least one. The
    // count is then saved, and the key that closes the screen must add exactly one.
    EXPECT_GT(screen->asked, 0);
    EXPECT_EQ(f.root->presentedViewController(), screen.get());
    EXPECT_TRUE(field->hasFocus());

    screen->closes = true;
    const int askedBefore = screen->asked;
    f.harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(screen->asked, askedBefore + 1) << "a screen that closes takes the key";
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { f.harness.flush(); return !f.root->presentedViewController() && f.focusBelow(); }, 20000));
}
