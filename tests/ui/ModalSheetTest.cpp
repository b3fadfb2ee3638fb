// The modal sheet: its presentation controller made before presenting, the slide up from its
// offset, the slide down by its own height, the dimming that takes no tap and follows a
// rotation, and no answers for other controllers.

#include "ui/CustomModalPresentationAnimationController.h"
#include "ui/CustomModalPresentationController.h"
#include "ui/ZLModalViewController.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kit;

namespace {

// The clock is stepped, so an animation moves only when a test calls advance(), and each check
// reads an exact moment. The small phone in portrait gives the 320 x 568 container that the
// expected rectangles assume.
class ModalSheetTest : public ::testing::Test
{
protected:
    // The presenter is made the root and settled first, and the sheet gets one plain controller as
    // content. Nothing is presented here, so each test can still change the offset or ask for
    // animators beforehand.
    void SetUp() override
    {
        harness.setRootViewController(presenter);
        harness.flush();
        sheet->setViewControllers({std::make_shared<ViewController>()});
    }
    // The cast gives null when the sheet has no presentation controller or one of another class,
    // which the first test asserts on before using the result.
    CustomModalPresentationController *controller() const
    {
        return dynamic_cast<CustomModalPresentationController *>(sheet->presentationController());
    }

    // Declared before the two controllers, so it is destroyed after the fixture has let go of
    // them.
    test::Harness harness{DeviceProfile::smallPhone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> presenter = std::make_shared<ViewController>();
    Ref<ZLModalViewController> sheet = std::make_shared<ZLModalViewController>();
};

} // namespace

TEST_F(ModalSheetTest, Sheet_IsCustomAndItsPresentationControllerExistsBeforePresenting)
{
    EXPECT_EQ(sheet->modalPresentationStyle(), ModalPresentationStyle::Custom);
    EXPECT_EQ(sheet->transitioningDelegate(), static_cast<TransitioningDelegate *>(sheet.get()));
    EXPECT_DOUBLE_EQ(sheet->contentInitialOffset(), 0);
    // A picker becomes the delegate of this controller before the sheet is presented.
    PresentationController *before = controller();
    ASSERT_NE(before, nullptr);
    // The offset is changed after the presentation controller was made. The pointer comparison
    // below then proves that neither this call nor presenting builds a second controller, which
    // would lose a delegate set on the first.
    sheet->setContentInitialOffset(250);
    presenter->present(sheet, true);
    harness.advance(1.0);
    EXPECT_EQ(sheet->presentationController(), before);
    EXPECT_EQ(view::frame(sheet->view()), QRect(0, 0, 320, 568));
}

TEST_F(ModalSheetTest, Presentation_SlidesUpFromTheOffsetWhileFadingIn)
{
    // startY is the top edge in the first frame. An offset of 0 means the container's full height,
    // 568, and NaN falls back to the same start. 1e300 does not fit an int, so it must be limited
    // to QWIDGETSIZE_MAX before it becomes a coordinate; -100 and 5000 pass through unchanged.
    struct Case
    {
        double offset;
        int startY;
    } cases[] = {
        {0, 568},
        {250, 250},
        // Outside input only moves the start: above the container, or far below it.
        {-100, -100},
        {5000, 5000},
        {std::numeric_limits<double>::quiet_NaN(), 568},
        {1e300, QWIDGETSIZE_MAX},
    };
    for (const Case &c : cases) {
        // Each pass uses a new sheet, so no offset or presentation controller carries over from
        // the case before.
        auto fresh = std::make_shared<ZLModalViewController>();
        fresh->setViewControllers({std::make_shared<ViewController>()});
        fresh->setContentInitialOffset(c.offset);
        presenter->present(fresh, true);
        // A step of zero time shows the first frame, where the sheet stands at its start with
        // alpha 0.
        harness.advance(0.0);
        QWidget *view = fresh->view();
        EXPECT_EQ(view::presentationFrame(view), QRect(0, c.startY, 320, 568)) << c.offset;
        EXPECT_NEAR(view::presentationAlpha(view), 0.0, 1e-6) << c.offset;
        // Halfway through the 0.2 second slide only an alpha above zero is required, which leaves
        // the easing curve free. The next step brings the total to 0.3, past the end.
        harness.advance(0.1);
        EXPECT_GT(view::presentationAlpha(view), 0.0);
        harness.advance(0.2);
        EXPECT_EQ(view::presentationFrame(view), QRect(0, 0, 320, 568)) << c.offset;
        EXPECT_DOUBLE_EQ(view::presentationAlpha(view), 1.0);
        auto *dimming = dynamic_cast<CustomModalPresentationController *>(fresh->presentationController())->dimmingView();
        // The half strength lies in the colour and the fade in the alpha, so a finished fade reads
        // 1.0 while the screen is darkened by half.
        EXPECT_EQ(dimming->colour(), QColor::fromRgbF(0, 0, 0, 0.5));
        EXPECT_DOUBLE_EQ(view::presentationAlpha(dimming), 1.0);
        presenter->dismiss(false);
        harness.advance(1.0);
        harness.flush();
        // The next pass presents from the same presenter, so it must be free again; a leftover
        // sheet would spoil every later case.
        ASSERT_EQ(presenter->presentedViewController(), nullptr);
    }
}

TEST_F(ModalSheetTest, OffsetSetAfterTheAnimatorIsMade_DoesNotMoveThatPresentation)
{
    sheet->setContentInitialOffset(250);
    auto animator = sheet->animatorForPresent();
    // The animator took its offset when it was made: it keeps 250 although the sheet now says 100.
    sheet->setContentInitialOffset(100);
    EXPECT_DOUBLE_EQ(animator->contentInitialOffset(), 250);
    EXPECT_TRUE(animator->isPresenting());
    EXPECT_DOUBLE_EQ(animator->duration(), 0.2);
    // The duration does not depend on the transition context, so asking with null must give the
    // same 0.2.
    EXPECT_DOUBLE_EQ(animator->transitionDuration(nullptr), 0.2);
    auto out = sheet->animatorForDismiss();
    EXPECT_FALSE(out->isPresenting());
    // The sheet's offset is 100 at this point, yet the animator for dismissal carries 0: the way
    // down is measured by the view's height, not by the offset.
    EXPECT_DOUBLE_EQ(out->contentInitialOffset(), 0);
}

TEST_F(ModalSheetTest, Dismissal_EndsOneOwnHeightDownAtAlphaZeroAndTakesTheDimming)
{
    presenter->present(sheet, true);
    harness.advance(1.0);
    QWidget *view = sheet->view();
    ASSERT_EQ(view::frame(view), QRect(0, 0, 320, 568));
    // A QPointer turns null when the widget is deleted, so the last check can accept a dimming
    // view that is either gone or merely taken out of its parent.
    QPointer<DimmingView> dimming = controller()->dimmingView();
    presenter->dismiss(true);
    harness.advance(0.0);
    harness.advance(0.1);
    // At 0.1 of 0.2 seconds the sheet must be strictly between rest and its end, which rules out a
    // jump at either side.
    EXPECT_GT(view::presentationFrame(view).y(), 0);
    EXPECT_LT(view::presentationFrame(view).y(), 568);
    harness.advance(0.2);
    // The end is the resting top plus the view's own height, 0 + 568, with the size unchanged.
    EXPECT_EQ(view::frame(view), QRect(0, 568, 320, 568));
    EXPECT_DOUBLE_EQ(view::alpha(view), 0.0);
    harness.advance(0.1);
    harness.flush();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(!dimming || !dimming->parentWidget());
}

TEST_F(ModalSheetTest, DimmingTap_DoesNothing)
{
    presenter->present(sheet, true);
    harness.advance(1.0);
    DimmingView *dimming = controller()->dimmingView();
    EXPECT_TRUE(gestureRecognizers(dimming).empty());
    // Let the tap fall through the sheet onto the dimming, as where a compact picker leaves it open.
    sheet->view()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // At rest the sheet covers the whole container, so this point reaches the dimming only because
    // the sheet lets mouse events through.
    harness.tapAt(QPoint(160, 50));
    harness.advance(1.0);
    harness.flush();
    EXPECT_EQ(presenter->presentedViewController(), sheet.get());
}

TEST_F(ModalSheetTest, Rotation_ResizesTheDimmingWithTheContainer)
{
    presenter->present(sheet, true);
    harness.advance(1.0);
    harness.rotate(Orientation::Landscape);
    harness.advance(1.0);
    // Rotation swaps 320 x 568 to 568 x 320. A dimming view that kept its old size would leave the
    // right-hand 248 points undimmed.
    EXPECT_EQ(controller()->dimmingView()->geometry(), QRect(0, 0, 568, 320));
    EXPECT_EQ(sheet->view()->geometry(), QRect(0, 0, 568, 320));
}

TEST_F(ModalSheetTest, OtherControllers_GetNoAnswers)
{
    auto other = std::make_shared<ViewController>();
    EXPECT_EQ(sheet->presentationControllerForPresentedViewController(other.get(), presenter.get(), nullptr), nullptr);
    EXPECT_EQ(sheet->animationControllerForPresentedController(other.get(), presenter.get(), nullptr), nullptr);
    EXPECT_EQ(sheet->animationControllerForDismissedController(other.get()), nullptr);
    // The same questions about the sheet itself do get answers, with the same null source, so the
    // nulls above come from the controller asked about and not from the other arguments.
    EXPECT_NE(sheet->presentationControllerForPresentedViewController(sheet.get(), presenter.get(), nullptr), nullptr);
    EXPECT_NE(sheet->animationControllerForPresentedController(sheet.get(), presenter.get(), nullptr), nullptr);
    EXPECT_NE(sheet->animationControllerForDismissedController(sheet.get()), nullptr);
}
