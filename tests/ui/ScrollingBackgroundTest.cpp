/*
 * Drives the endlessly panning background on a clock stepped by hand. Starting a scroll makes the
 * layer twice as wide as the container and moves it left by one container width and back, so
 * position can be worked out from elapsed time. The tests cover the cases where nothing may start,
 * restarting, pausing, and a container that changes size. Most build the same fixture, which puts
 * the view in a 320 by 568 container.
 */
#include "ui/InfiniteImageView.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace kit;

namespace {

// A flat picture is enough, since the tests look at layer geometry and timing and not at pixels.
QImage landscape()
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 160));
    return image;
}

// A 320 × 568 container holding the view at its full size, on a clock stepped by hand.
struct PanFixture
{
    // Stepped by default; the instant mode is for the test that checks the endless pan does not
    // block flush.
    explicit PanFixture(AnimationClock::Mode mode = AnimationClock::Mode::Stepped) : harness(DeviceProfile::phone(), Orientation::Portrait, mode)
    {
        harness.setRootViewController(root);
        container = new QWidget(root->view());
        container->setGeometry(0, 0, 320, 568);
        container->show();
        // Freed by Qt along with its container, so the fixture holds a plain pointer.
        background = new InfiniteImageView(container);
        background->setGeometry(container->rect());
        background->show();
        harness.flush();
    }
    // The position as animated at this moment, not the layer's resting value.
    QPointF position() const { return background->presentationPosition(); }

    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    QWidget *container = nullptr;
    InfiniteImageView *background = nullptr;
};

void expectNear(const QPointF &actual, const QPointF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.5);
    EXPECT_NEAR(actual.y(), expected.y(), 0.5);
}

} // namespace

TEST(ScrollingBackground, In320By568Container_PansTheDoubledLayerLeftByOneWidthAndBackForEver)
{
    PanFixture f;
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    EXPECT_EQ(f.background->scrollAnimationDuration(), 40);
    EXPECT_EQ(f.background->contentMode(), ImageView::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(f.background->hasPatternBackground());
    EXPECT_EQ(f.background->layerAnchorPoint(), QPointF(0, 0));
    // Twice the container's width, 2 × 320 = 640, at the same height, so the container stays
    // covered while the layer moves left by 320.
    EXPECT_EQ(f.background->layerBounds(), QRectF(0, 0, 640, 568));
    EXPECT_EQ(f.background->animationKeys(), QStringList{QStringLiteral("scroll")});
    const auto scroll = f.background->scrollAnimation();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->fromPosition, QPointF(0, 0));
    EXPECT_EQ(scroll->toPosition, QPointF(-320, 0));
    EXPECT_EQ(scroll->duration, 40);
    EXPECT_TRUE(scroll->autoreverses);
    // The largest float stands for repeating without end.
    EXPECT_EQ(scroll->repeatCount, double(std::numeric_limits<float>::max()));

    struct Step
    {
        double seconds; // from the previous step
        // One way takes 40 seconds for 320 units, or 8 a second: -80 after 10 seconds and -320
        // after 40. It then runs back, reaching -160 at 60 and 0 at 80, and is at the left again
        // at 120.
        QPointF position;
    } const steps[] = {
        {0, {0, 0}}, {10, {-80, 0}}, {10, {-160, 0}}, {20, {-320, 0}}, {20, {-160, 0}}, {20, {0, 0}}, {40, {-320, 0}},
    };
    for (const Step &step : steps) {
        f.harness.advance(step.seconds);
        expectNear(f.position(), step.position);
        EXPECT_EQ(f.background->presentationFrame().size(), QSizeF(640, 568));
    }
}

TEST(ScrollingBackground, NothingToPan_ChangesOnlyWhatTheCaseAllows)
{
    // The rows show how far a call gets before it gives up. Zero duration stores nothing, a
    // missing image stops it after the duration is stored, and a missing container stops it after
    // the view is prepared but before the layer grows.
    struct Case
    {
        const char *name;
        bool image;
        bool container;
        double duration;
        double storedDuration;
        bool prepared; // content mode, pattern background, anchor
    } const cases[] = {
        {"duration 0", true, true, 0, 0, false},
        {"no image", false, true, 40, 40, false},
        {"no container", true, false, 40, 40, true},
    };
    for (const Case &c : cases) {
        PanFixture f;
        std::unique_ptr<InfiniteImageView> loose;
        InfiniteImageView *view = f.background;
        if (!c.container) {
            // A view without a parent has no container to measure. The fixture's own background is
            // left unused in this case.
            loose = std::make_unique<InfiniteImageView>();
            view = loose.get();
        }
        if (c.image)
            view->setImage(landscape());
        // Taken after the image is set, so the comparison sees only what animateScroll changes.
        const QRectF boundsBefore = view->layerBounds();
        view->animateScroll(c.duration);
        EXPECT_EQ(view->scrollAnimationDuration(), c.storedDuration) << c.name;
        EXPECT_TRUE(view->animationKeys().isEmpty()) << c.name;
        EXPECT_EQ(view->layerBounds(), boundsBefore) << c.name;
        EXPECT_EQ(view->hasPatternBackground(), c.prepared) << c.name;
        EXPECT_EQ(view->layerAnchorPoint(), c.prepared ? QPointF(0, 0) : QPointF(0.5, 0.5)) << c.name;
        EXPECT_EQ(view->contentMode() == ImageView::ContentMode::ScaleAspectFill, c.prepared) << c.name;
    }
}

TEST(ScrollingBackground, ZeroDurationWhilePanning_ChangesNothing)
{
    PanFixture f;
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    f.harness.advance(10);
    // Zero is turned away before the stored duration is touched, so the pan goes on: 10 + 10
    // seconds at 8 units a second gives -160.
    f.background->animateScroll(0);
    EXPECT_EQ(f.background->scrollAnimationDuration(), 40);
    f.harness.advance(10);
    expectNear(f.position(), {-160, 0});
}

TEST(ScrollingBackground, SecondCall_ReplacesTheRunningPan)
{
    PanFixture f;
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    f.harness.advance(15);
    // The first pan has reached -120 by now. The new one starts again from 0 and covers 320 units
    // in 20 seconds, so it is at -160 after 10.
    f.background->animateScroll(20);
    EXPECT_EQ(f.background->animationKeys(), QStringList{QStringLiteral("scroll")});
    EXPECT_EQ(f.background->scrollAnimation()->duration, 20);
    expectNear(f.position(), {0, 0});
    f.harness.advance(10);
    expectNear(f.position(), {-160, 0});
    f.harness.advance(10);
    expectNear(f.position(), {-320, 0});
}

TEST(ScrollingBackground, PauseThenResume_GoesOnFromWhereItStopped)
{
    PanFixture f;
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    f.harness.advance(10);
    f.background->pauseScroll();
    EXPECT_EQ(f.background->layerSpeed(), 0);
    expectNear(f.position(), {-80, 0});
    // The clock runs on for 30 seconds while the layer stands still, and this time must not count
    // once it resumes.
    f.harness.advance(30);
    expectNear(f.position(), {-80, 0});
    f.background->resumeScroll();
    EXPECT_EQ(f.background->layerSpeed(), 1);
    EXPECT_EQ(f.background->layerTimeOffset(), 0);
    expectNear(f.position(), {-80, 0});
    f.harness.advance(10);
    expectNear(f.position(), {-160, 0});
    f.harness.advance(30);
    // By now 10 + 10 + 30 = 50 seconds have counted: 40 to reach -320 and 10 on the way back,
    // which gives -240.
    expectNear(f.position(), {-240, 0});
}

TEST(ScrollingBackground, TurnedContainer_DoublesTheNewWidthAndKeepsThePanUntilStartedAgain)
{
    PanFixture f;
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    f.container->setGeometry(0, 0, 568, 320);
    f.background->setGeometry(f.container->rect());
    f.harness.advance(0.1);
    // The layer follows the new container width at once, 2 × 568 = 1136, but the running pan keeps
    // its old end point until animateScroll is called again.
    EXPECT_EQ(f.background->layerBounds(), QRectF(0, 0, 1136, 320));
    EXPECT_EQ(f.background->scrollAnimation()->toPosition, QPointF(-320, 0));
    f.background->animateScroll(40);
    EXPECT_EQ(f.background->scrollAnimation()->toPosition, QPointF(-568, 0));
}

TEST(ScrollingBackground, InstantAnimations_DoNotWaitForTheEndlessPan)
{
    PanFixture f(AnimationClock::Mode::Instant);
    f.background->setImage(landscape());
    f.background->animateScroll(40);
    // flush has to report that it settled even though the pan never ends; waiting for that
    // animation would use up the limit.
    EXPECT_TRUE(f.harness.flush(2000));
    EXPECT_EQ(f.background->animationKeys(), QStringList{QStringLiteral("scroll")});
}

TEST(ScrollingBackground, FromAnInterfaceFile_FillsKeepingProportions)
{
    InfiniteImageView view;
    EXPECT_EQ(view.scrollAnimationDuration(), 0);
    // Called by hand in place of loading an interface file. The fill mode is set here without an
    // image or a scroll.
    view.awakeFromNib();
    EXPECT_EQ(view.contentMode(), ImageView::ContentMode::ScaleAspectFill);
}
