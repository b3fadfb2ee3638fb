/*
 * Runs popup presentations from present to dismiss on a clock stepped by hand. A screen presents a
 * custom-style popup; the transitioning object supplies the animators and the presentation
 * controller, and the screen answers for colour, duration, animation type and frame. Tests read
 * the start pose right after presenting and the resting pose after advancing past the 0.4 second
 * animation. The zoom start point is read through a static call and follows the latest
 * presentation, so it is state shared by all popups.
 */
#include "ui/PopupViewController.h"
#include "ui/PopupViewControllerTransitioning.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Gives the same size for any traits, so a turn of the screen cannot change a frame through the
// popup's own size.
class SizedPopup : public PopupViewController
{
public:
    QSize size{300, 200};
    QSize sizeForTraitCollection(const TraitCollection &) const override { return size; }
};

// A presenting screen that answers as the report screens do, with a frame of its choosing.
class Presenter : public ViewController, public PopupViewPresentationControllerDelegate, public PopupViewControllerDelegate
{
public:
    // The answers below are read at each call, so a test can change them between presentations, or
    // while a popup is up, and the next question gets the new value.
    std::optional<QColor> colour = QColor(0, 0, 0, 77);
    double duration = 0.4;
    unsigned type = PopupAnimationZoom;
    // Left empty, the popup takes the desired frame set on the transitioning object.
    std::optional<QRect> rect;
    // The counters tell the two ways out apart: a tap on the dimming raises clears but not
    // cancels.
    int clears = 0;
    int cancels = 0;
    std::optional<QColor> backgroundColorForPopup(ViewController *) override { return colour; }
    double animationDurationForPopup(ViewController *) override { return duration; }
    unsigned animationTypeForPopup(ViewController *) override { return type; }
    std::optional<QRect> popupViewPresentationControllerRectForPopupForTraitCollection(PresentationController *,
                                                                                       const TraitCollection &) override
    {
        return rect;
    }
    void clearPopupTransitioningDelegate() override { ++clears; }
    void popupViewControllerDidCancel(PopupViewController *) override { ++cancels; }
};

struct PopupFixture : ::testing::Test
{
    // Declared first, so it is built before the controllers below and destroyed after them.
    test::Harness harness{DeviceProfile::tablet(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<Presenter> presenter = std::make_shared<Presenter>();
    Ref<SizedPopup> popup = std::make_shared<SizedPopup>();
    Ref<PopupViewControllerTransitioning> transitioning = std::make_shared<PopupViewControllerTransitioning>();

    void SetUp() override
    {
        // The root has to be in place and settled before anything can be presented from it.
        harness.setRootViewController(presenter);
        harness.flush();
        // The delegates are handed over as raw pointers. The fixture's own reference to the
        // presenter outlasts those to the popup and the transitioning object, since members are
        // destroyed in reverse order.
        transitioning->setPopupDelegate(presenter.get());
        // The fallback frame, at a place no test gives as a delegate rect, so a result of (100,
        // 100) shows that the fallback was used.
        transitioning->setDesiredFrame(QRect(100, 100, 300, 200));
        popup->setDelegate(presenter.get());
        popup->setModalPresentationStyle(ModalPresentationStyle::Custom);
        popup->setTransitioningDelegate(transitioning);
    }
    // Null when the popup has no presentation controller or one of another class. It is looked up
    // on each call, so nothing is held over from an earlier presentation.
    PopupViewPresentationController *controller() const
    {
        return dynamic_cast<PopupViewPresentationController *>(popup->presentationController());
    }
};

} // namespace

// Calls the transitioning object directly, with nothing on screen, so it checks which animator is
// handed out and not how it runs.
TEST_F(PopupFixture, Animators_TakeTheDelegatesDurationAndType_OnlyPopupsLeaveThroughThem)
{
    presenter->type = PopupAnimationSlideFromRight;
    auto in = std::dynamic_pointer_cast<PopupViewControllerAnimator>(
        transitioning->animationControllerForPresentedController(popup.get(), presenter.get(), presenter.get()));
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->isPresentation());
    // A null context is enough here: the duration comes from the delegate's answer.
    EXPECT_DOUBLE_EQ(in->transitionDuration(nullptr), 0.4);
    EXPECT_EQ(in->animationType(), PopupAnimationSlideFromRight);

    auto out = std::dynamic_pointer_cast<PopupViewControllerAnimator>(
        transitioning->animationControllerForDismissedController(popup.get()));
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->isPresentation());

    // Any controller comes in through the popup animator; only popups leave through it.
    auto other = std::make_shared<ViewController>();
    EXPECT_NE(transitioning->animationControllerForPresentedController(other.get(), presenter.get(), presenter.get()), nullptr);
    EXPECT_EQ(transitioning->animationControllerForDismissedController(other.get()), nullptr);
    EXPECT_NE(transitioning->presentationControllerForPresentedViewController(other.get(), presenter.get(), nullptr), nullptr);
}

TEST_F(PopupFixture, Present_DimsInTheDelegatesColourAndPlacesThePopup)
{
    struct Case
    {
        std::optional<QColor> colour;
        std::optional<QRect> rect;
        QColor dimming;
        QRect frame;
    } cases[] = {
        {QColor(0, 0, 0, 77), QRect(40, 60, 300, 200), QColor(0, 0, 0, 77), QRect(40, 60, 300, 200)},
        // No colour: a transparent dimming; no delegate rect: the frame computed before presenting.
        {std::nullopt, std::nullopt, QColor(Qt::transparent), QRect(100, 100, 300, 200)},
    };
    // One popup goes through both rounds, so each round must end with it fully dismissed before
    // the next present.
    for (const Case &c : cases) {
        presenter->colour = c.colour;
        presenter->rect = c.rect;
        presenter->present(popup, true);
        // One second is well past the 0.4 second duration, so what follows sees the finished
        // state.
        harness.advance(1.0);
        ASSERT_NE(controller(), nullptr);
        DimmingView *dimming = controller()->dimmingView();
        EXPECT_EQ(dimming->colour(), c.dimming);
        EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 1.0);
        // The dimming covers the whole portrait tablet container, 768 by 1024, whatever the
        // popup's frame.
        EXPECT_EQ(dimming->geometry(), QRect(0, 0, 768, 1024));
        EXPECT_EQ(view::frame(popup->view()), c.frame);
        EXPECT_TRUE(view::presentationTransform(popup->view()).isIdentity());
        // Leaves without animation; the null check below proves the presenter is free for the next
        // case.
        presenter->dismiss(false);
        harness.advance(1.0);
        EXPECT_EQ(presenter->presentedViewController(), nullptr);
    }
}

TEST_F(PopupFixture, ZoomFromStartPoint_CentresThePopupAndGrowsOutOfTheFramesOrigin)
{
    presenter->type = PopupAnimationZoomFromStartPoint;
    presenter->rect = QRect(40, 300, 300, 200);
    presenter->present(popup, true);
    // At the start it is collapsed on the start point's x.
    QWidget *view = popup->view();
    // The popup is centred across the container and keeps the rect's y: (768 - 300) / 2 = 234, at
    // y 300.
    EXPECT_EQ(view::frame(view), QRect(234, 300, 300, 200));
    EXPECT_EQ(PopupViewControllerAnimator::startPoint(), QPoint(40, 300));
    const QTransform start = view::presentationTransform(view);
    EXPECT_NEAR(start.m11(), 0.001, 1e-6);
    // The centre is at about 234 + 150 = 384, so the start transform has to move it by about -344
    // to land on x 40. The half-unit tolerance absorbs rounding of the centre.
    EXPECT_NEAR(view::center(view).x() + start.dx(), 40, 0.5);
    harness.advance(1.0);
    EXPECT_TRUE(view::presentationTransform(view).isIdentity());
}

TEST_F(PopupFixture, SlideFromRight_StartsOneContainerWidthToTheRight)
{
    presenter->type = PopupAnimationSlideFromRight;
    presenter->present(popup, true);
    // Checked before the clock moves, when the popup is still a full container width, 768, away
    // from its resting place.
    EXPECT_DOUBLE_EQ(view::presentationTransform(popup->view()).dx(), 768);
    harness.advance(1.0);
    EXPECT_TRUE(view::presentationTransform(popup->view()).isIdentity());
}

TEST_F(PopupFixture, DimmingTap_ClosesWithoutACancelAndReleasesTheScreensTransitioning)
{
    presenter->present(popup, true);
    harness.advance(1.0);
    ASSERT_EQ(presenter->presentedViewController(), popup.get());
    // The point is left of and below the popup, which covers x 100 to 400 and y 100 to 300, so the
    // tap lands on the dimming.
    EXPECT_TRUE(harness.tapAt(QPoint(5, 1000)));
    harness.advance(1.0);
    // Lets work queued by the end of the dismissal run before the counters are read.
    harness.flush();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(presenter->cancels, 0);
    EXPECT_EQ(presenter->clears, 1);
}

TEST_F(PopupFixture, SizeChange_AsksTheDelegateForTheFrameAgain)
{
    presenter->rect = QRect(10, 10, 300, 200);
    presenter->present(popup, true);
    harness.advance(1.0);
    // Changed while the popup is up. A frame kept from the first answer would still be at (10, 10)
    // after the turn.
    presenter->rect = QRect(20, 30, 300, 200);
    harness.rotate(Orientation::Landscape);
    harness.advance(1.0);
    EXPECT_EQ(popup->view()->geometry(), QRect(20, 30, 300, 200));
    EXPECT_EQ(controller()->dimmingView()->geometry(), QRect(0, 0, 1024, 768));
}

// Covers two ways of getting no answer: a delegate that supplies no rect, then no delegate at all.
// Both give a null QRect.
TEST_F(PopupFixture, OriginalRect_WithoutTheScreensAnswerIsZero)
{
    EXPECT_EQ(popup->originalRectForView(), QRect());
    popup->setDelegate(static_cast<PopupViewControllerDelegate *>(nullptr));
    EXPECT_EQ(popup->originalRectForView(), QRect());
}

TEST_F(PopupFixture, ZoomFromStartPointDismissal_ShrinksToTheLatestPresentationsPoint)
{
    presenter->type = PopupAnimationZoomFromStartPoint;
    presenter->rect = QRect(40, 300, 300, 200);
    presenter->present(popup, true);
    harness.advance(1.0);
    presenter->dismiss(true);
    harness.advance(1.0);

    // A second popup on the same transitioning object, with a different start x. If the first
    // point, 40, were kept, the checks on 100 would fail.
    auto later = std::make_shared<SizedPopup>();
    later->setModalPresentationStyle(ModalPresentationStyle::Custom);
    later->setTransitioningDelegate(transitioning);
    presenter->rect = QRect(100, 300, 300, 200);
    presenter->present(later, true);
    harness.advance(1.0);
    EXPECT_EQ(PopupViewControllerAnimator::startPoint(), QPoint(100, 300));
    // QPointer turns null if the widget is deleted, so the assertion below guards the reads that
    // follow. The local reference to the later popup keeps the controller alive.
    QPointer<QWidget> view = later->view();
    presenter->dismiss(true);
    harness.advance(0.01);
    harness.advance(1.0);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // Collapsed on the later popup's start point, and taken out of the container.
    ASSERT_TRUE(view);
    // The centred popup has its middle at about 384, so shrinking onto x 100 leaves a shift of
    // about -284. This reads the view's own transform, not the presentation value used while it is
    // shown.
    EXPECT_NEAR(view::center(view).x() + view::transform(view).dx(), 100, 0.5);
    EXPECT_EQ(view->parentWidget(), nullptr);
}

// The counterpart of the previous size change: with no delegate rect, turning the screen leaves
// the popup at the desired frame, though the container is now 1024 by 768.
TEST_F(PopupFixture, SizeChangeWithoutADelegateRect_KeepsTheFrameComputedBeforePresenting)
{
    presenter->present(popup, true);
    harness.advance(1.0);
    harness.rotate(Orientation::Landscape);
    harness.advance(1.0);
    EXPECT_EQ(popup->view()->geometry(), QRect(100, 100, 300, 200));
}

namespace {

struct PopupTypeCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char *name;
    DeviceProfile device;
    unsigned type;
};

// Test lines name a case by its name.
void PrintTo(const PopupTypeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Has no members because the device differs by case, so the test body builds its own harness.
class PopupTypesAtBothProfiles : public ::testing::TestWithParam<PopupTypeCase>
{
};

} // namespace

TEST_P(PopupTypesAtBothProfiles, PresentsFromItsStartAndLeavesToItAgain)
{
    const PopupTypeCase &c = GetParam();
    test::Harness harness{c.device, Orientation::Portrait, AnimationClock::Mode::Stepped};
    auto presenter = std::make_shared<Presenter>();
    harness.setRootViewController(presenter);
    harness.flush();
    // Read after the harness is built from the case's device, so the expected positions follow
    // that profile's width.
    const int width = Screen::main().size().width();
    presenter->type = c.type;
    presenter->rect = QRect(20, 100, 300, 200);
    auto transitioning = std::make_shared<PopupViewControllerTransitioning>();
    transitioning->setPopupDelegate(presenter.get());
    auto popup = std::make_shared<SizedPopup>();
    popup->setModalPresentationStyle(ModalPresentationStyle::Custom);
    popup->setTransitioningDelegate(transitioning);

    presenter->present(popup, true);
    QWidget *view = popup->view();
    const QTransform start = view::presentationTransform(view);
    // Type 2 centres the popup first and grows it out of the frame's origin.
    const QRect final = c.type == PopupAnimationZoomFromStartPoint ? QRect((width - 300) / 2, 100, 300, 200) : QRect(20, 100, 300, 200);
    EXPECT_EQ(view::frame(view), final);
    switch (c.type) {
    case PopupAnimationZoom:
        EXPECT_NEAR(start.m11(), 0.001, 1e-6);
        EXPECT_NEAR(start.dx(), 0, 1e-6);
        break;
    case PopupAnimationSlideFromRight:
        EXPECT_DOUBLE_EQ(start.m11(), 1.0);
        EXPECT_DOUBLE_EQ(start.dx(), width);
        break;
    default:
        EXPECT_NEAR(start.m11(), 0.001, 1e-6);
        // The scaled popup sits on the rect's left edge, x 20. On the 768 wide tablet that is a
        // shift of about -364 from the centre at 384.
        EXPECT_NEAR(view::center(view).x() + start.dx(), 20, 0.5);
        break;
    }
    harness.advance(1.0);
    EXPECT_TRUE(view::presentationTransform(view).isIdentity());
    EXPECT_EQ(presenter->presentedViewController(), popup.get());

    // Watches the widget through the dismissal, so a deleted view fails the assertion and is not
    // read.
    QPointer<QWidget> guard = view;
    presenter->dismiss(true);
    harness.advance(0.01);
    harness.advance(1.0);
    harness.flush();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    ASSERT_TRUE(guard);
    const QTransform end = view::transform(guard);
    // The slide leaves at full size and only moves; both zooms end at a scale of 0.001. The end
    // pose thus mirrors the start pose checked above.
    EXPECT_NEAR(end.m11(), c.type == PopupAnimationSlideFromRight ? 1.0 : 0.001, 1e-6);
    EXPECT_EQ(guard->parentWidget(), nullptr) << "taken out of the container";
}

// Every animation type is paired with both device profiles. A new type needs a row for each, and a
// branch in the switch if its start pose differs from the start-point zoom.
INSTANTIATE_TEST_SUITE_P(Popups, PopupTypesAtBothProfiles,
                         ::testing::Values(PopupTypeCase{"ZoomTablet", DeviceProfile::tablet(), PopupAnimationZoom},
                                           PopupTypeCase{"SlideTablet", DeviceProfile::tablet(), PopupAnimationSlideFromRight},
                                           PopupTypeCase{"StartPointTablet", DeviceProfile::tablet(), PopupAnimationZoomFromStartPoint},
                                           PopupTypeCase{"ZoomPhone", DeviceProfile::phone(), PopupAnimationZoom},
                                           PopupTypeCase{"SlidePhone", DeviceProfile::phone(), PopupAnimationSlideFromRight},
                                           PopupTypeCase{"StartPointPhone", DeviceProfile::phone(), PopupAnimationZoomFromStartPoint}),
                         [](const ::testing::TestParamInfo<PopupTypeCase> &info) { return std::string(info.param.name); });
