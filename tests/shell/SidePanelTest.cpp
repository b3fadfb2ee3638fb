/*
 * Checks the applications panel that slides in from the left: the distance and progress rules as
 * plain numbers, then the panel itself over a small host. The host takes the main screen's part,
 * makes a new panel for each opening, by button or by edge pan, and closes it when the application
 * changes. Tests of a moving slide switch the shared animation clock to stepped mode and advance
 * it by hand. Opening by button leaves the slide to run by itself, whereas an edge pan gives the
 * panel the controller that follows the finger.
 */
#include "ShellTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "shell/ApplicationsContainerViewController.h"
#include "shell/AppsMenuTableViewCell.h"
#include "shell/AppsMenuViewController.h"
#include "shell/SideInteractivePresentationAnimationController.h"
#include "shell/SidePresentationAnimationController.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinFonts.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <QDir>
#include <QPushButton>

namespace shelltest {
namespace {

using State = kit::GestureRecognizer::State;

// ---- The slide geometry and the pan rules, by table.

struct DistanceCase
{
    SideDirection direction;
    // Signed distances for the two widths; an empty one means a slide over the whole width of the
    // container.
    std::optional<double> regular, compact;
    kit::SizeClass sizeClass;
    double width;
    double expected;
};

TEST(SideSlide, OffscreenXIsAbsolute_ADistanceStandsUnsigned)
{
    // A given distance is used with the sign it has, so -310 stays -310. Where none is given the
    // width takes its place, with the sign of the direction: 375 to the right, -768 to the left.
    // An unspecified size class uses the width even when both distances are set, hence -500.
    const std::vector<DistanceCase> cases = {
        {SideDirection::left, -310, -310, kit::SizeClass::Compact, 375, -310},
        {SideDirection::left, -310, -310, kit::SizeClass::Regular, 768, -310},
        {SideDirection::right, 330, std::nullopt, kit::SizeClass::Regular, 768, 330},
        {SideDirection::right, 330, std::nullopt, kit::SizeClass::Compact, 375, 375},
        {SideDirection::left, std::nullopt, -200, kit::SizeClass::Regular, 768, -768},
        {SideDirection::left, -310, -310, kit::SizeClass::Unspecified, 500, -500},
    };
    for (const DistanceCase &c : cases) {
        const SidePresentationAnimationController animator(true, c.direction, c.regular, c.compact);
        EXPECT_DOUBLE_EQ(animator.offscreenX(c.sizeClass, c.width), c.expected) << c.width;
        EXPECT_DOUBLE_EQ(animator.duration(), 0.3);
    }
    EXPECT_EQ(sideDirectionFromRawValue(1), SideDirection::right);
    EXPECT_EQ(sideDirectionFromRawValue(-1), SideDirection::left);
    // Zero names no side, so the result is empty instead of a default direction.
    EXPECT_EQ(sideDirectionFromRawValue(0), std::nullopt);
}

TEST(SideSlide, EdgePanProgressAndReleaseRules)
{
    using C = SideInteractivePresentationAnimationController;
    // Progress is the distance from the edge divided by the panel's 310 points, held between 0 and
    // 1. From the left 155 / 310 is 0.5 and 400 stops at 1; from the right (768 - 613) / 310 is
    // 0.5, and 800 lies beyond the edge and gives 0.
    EXPECT_DOUBLE_EQ(C::progressFor(kit::RectEdgeLeft, 155, 768), 0.5);
    EXPECT_DOUBLE_EQ(C::progressFor(kit::RectEdgeLeft, 400, 768), 1.0);
    EXPECT_DOUBLE_EQ(C::progressFor(kit::RectEdgeRight, 613, 768), 0.5);
    EXPECT_DOUBLE_EQ(C::progressFor(kit::RectEdgeRight, 800, 768), 0.0);

    struct Release
    {
        kit::RectEdge edge;
        double velocity, progress;
        bool finishes;
    };
    // Any movement in the opening direction finishes, even at 0.1. Moving back faster than 50
    // cancels, even at 0.9. In between the progress decides, and exactly 0.5 finishes. The right
    // edge has the signs turned round.
    for (const Release r : {Release{kit::RectEdgeLeft, 1, 0.1, true}, Release{kit::RectEdgeLeft, -60, 0.9, false},
                            Release{kit::RectEdgeLeft, -40, 0.9, true}, Release{kit::RectEdgeLeft, 0, 0.5, true},
                            Release{kit::RectEdgeLeft, 0, 0.49, false}, Release{kit::RectEdgeRight, -1, 0.1, true},
                            Release{kit::RectEdgeRight, 60, 0.9, false}, Release{kit::RectEdgeRight, 40, 0.2, false}})
        EXPECT_EQ(C::finishesOnRelease(r.edge, r.velocity, r.progress), r.finishes) << r.velocity << " " << r.progress;

    const auto panel = std::make_shared<ApplicationsContainerViewController>();
    // Closing goes left, so negative translations count: -155 / 310 is 0.5, -400 stops at 1, and a
    // move to the right gives 0.
    EXPECT_DOUBLE_EQ(panel->dismissalProgress(-155), 0.5);
    EXPECT_DOUBLE_EQ(panel->dismissalProgress(-400), 1.0);
    EXPECT_DOUBLE_EQ(panel->dismissalProgress(80), 0.0);
}

// ---- The panel over a stand-in for the main screen.

class PanelHost : public kit::ViewController,
                  public AppsMenuViewControllerDelegate,
                  public ZLMainDelegate,
                  public SideInteractiveControllerPresentingDelegate
{
public:
    // Belongs to the host and outlasts the panels, since the edge gesture has to be there before a
    // panel exists.
    std::shared_ptr<SideInteractivePresentationAnimationController> edgeController =
        ApplicationsContainerViewController::presentationInteractionController();
    int changes = 0;
    int starts = 0;

    void viewDidLoad() override { kit::view::setBackgroundColor(view(), QColor(200, 210, 220)); }
    // Builds a panel from the storyboard for one opening. shared_from_this() needs the host to be
    // held by a shared_ptr, as the fixture does.
    std::shared_ptr<ApplicationsContainerViewController> makePanel()
    {
        auto panel = kit::Storyboard::storyboardWithName(ApplicationsContainerViewController::StoryboardName)
                         ->instantiate<ApplicationsContainerViewController>(ApplicationsContainerViewController::Identifier);
        panel->setDelegate(std::static_pointer_cast<PanelHost>(shared_from_this()));
        return panel;
    }
    // No interactive controller is set, so the slide runs to its end without a finger.
    void openByButton() { present(makePanel(), true); }
    void sideInteractivePresentationAnimationControllerDidStartInteraction(SideInteractivePresentationAnimationController *c) override
    {
        ++starts;
        auto panel = makePanel();
        // Set before present(), so that the slide is tied to the finger from its start. The
        // callback brings a plain pointer; comparing it with the host's own controller finds the
        // shared one to pass on.
        panel->setInteractiveTransitionController(c == edgeController.get() ? edgeController : nullptr);
        present(panel, true);
    }
    bool respondsToAppMenuDidChangeApplication() const override { return true; }
    void appMenuDidChangeApplication(AppsMenuViewController *) override
    {
        ++changes;
        // The panel doesn't close itself on a change of application; that is the host's task.
        if (presentedViewController())
            presentedViewController()->dismiss(true);
    }
    bool respondsToRefershAppsList() const override { return true; }
    // Nothing is fetched here, so the refresh ends at once.
    void refershAppsList(std::function<void()> completion) override { completion(); }
};

struct PanelProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const PanelProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Puts the host in a navigation controller over the sample catalogue, with the left edge pan
// registered, for a tablet and a phone.
class SidePanel : public ShellTest, public ::testing::WithParamInterface<PanelProfile>
{
protected:
    SidePanel() : ShellTest(GetParam().device) {}
    void SetUp() override
    {
        ShellTest::SetUp();
        launch();
        fillStoreFromSamplePublisher();
        host = std::make_shared<PanelHost>();
        // Has to exist before the edge gesture is registered, because a screen without navigation
        // gets no gesture attached.
        navigation = std::make_shared<kit::NavigationController>(host);
        harness.setRootViewController(navigation);
        host->edgeController->registerEdgeGestureToViewController(host.get(), kit::RectEdgeLeft);
        host->edgeController->setPresentingDelegate(host);
        // As the main screen does: the swipe back never starts on its stack.
        if (kit::GestureRecognizer *pop = navigation->interactivePopGestureRecognizer())
            pop->setEnabled(false);
        harness.flush();
    }
    void TearDown() override
    {
        // The clock is shared by the whole process. It goes back to instant before the base class
        // flushes, so neither that flush nor the next test meets animations waiting for a step.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ShellTest::TearDown();
    }
    // Null when nothing is presented, which is how the tests tell that the panel has closed.
    ApplicationsContainerViewController *panel() const
    {
        return dynamic_cast<ApplicationsContainerViewController *>(host->presentedViewController());
    }

    // The panel opened with its button, and the row of its second application, "Sales".
    AppsMenuTableViewCell *salesRowOfTheOpenedPanel()
    {
        // Leaves the panel open for the caller. The result is null if the panel, its menu or the
        // row is missing.
        host->openByButton();
        harness.flush();
        AppsMenuViewController *menu = panel() ? panel()->appsMenu() : nullptr;
        return menu ? dynamic_cast<AppsMenuTableViewCell *>(menu->appsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)))
                    : nullptr;
    }
    // Where the panel stands on screen, also mid-slide.
    int panelX() const { return panel()->view()->geometry().x(); }
    // From here on animations wait for harness.advance(), which makes positions in mid-slide
    // readable.
    static void stepped() { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped); }

    std::shared_ptr<PanelHost> host;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_P(SidePanel, ButtonOpening_EmbedsTheMenuWithItsDelegates_AndDoneCloses)
{
    host->openByButton();
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelX(), 0);
    EXPECT_EQ(panel()->view()->width(), harness.window().rootViewController()->view()->width());
    AppsMenuViewController *menu = panel()->appsMenu();
    ASSERT_TRUE(menu);
    // The host has several base classes at different addresses, so it is cast to the very
    // interface the menu holds before the pointers are compared.
    EXPECT_EQ(menu->delegate().get(), static_cast<AppsMenuViewControllerDelegate *>(host.get()));
    EXPECT_EQ(menu->mainDelegate().get(), static_cast<ZLMainDelegate *>(host.get()));
    EXPECT_EQ(menu->descDelegate().get(), static_cast<AppsMenuDescDelegate *>(panel()));
    EXPECT_FALSE(panel()->isDescViewOpen());
    EXPECT_EQ(menu->appsTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("apps-panel-%1").arg(QLatin1String(GetParam().name))));

    panel()->done();
    harness.flush();
    EXPECT_FALSE(panel());
}

// On the desktop Escape closes the drawer as a tap beside it does, at either size.
TEST_P(SidePanel, EscapeCloses)
{
    host->openByButton();
    harness.flush();
    ASSERT_TRUE(panel());
    harness.pressKey(Qt::Key_Escape);
    harness.flush();
    EXPECT_FALSE(panel());
}

TEST_P(SidePanel, SlidesInFromMinus310AndOutToIt_InThreeTenths)
{
    // Set before the opening, otherwise the slide would be over by the first look.
    stepped();
    host->openByButton();
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelX(), -310);
    // Half of the 0.3 seconds. The position is only held between the two ends, so the test does
    // not depend on the animation's curve.
    harness.advance(0.15);
    EXPECT_GT(panelX(), -310);
    EXPECT_LT(panelX(), 0);
    // Makes 0.35 seconds in all, just past the end.
    harness.advance(0.2);
    harness.flush();
    EXPECT_EQ(panelX(), 0);

    // A QPointer turns null if the widget is destroyed, so the assertion below also shows that the
    // view is still there halfway through closing.
    QPointer<QWidget> view = panel()->view();
    panel()->done();
    harness.flush();
    harness.advance(0.15);
    ASSERT_TRUE(view);
    EXPECT_LT(view->geometry().x(), 0);
    EXPECT_GT(view->geometry().x(), -310);
    harness.advance(0.2);
    harness.flush();
    EXPECT_FALSE(panel());
}

TEST_P(SidePanel, LeftEdgePanFollowsTheFingerAndFinishes)
{
    stepped();
    const QPoint start(2, 300);
    // The finger stays down at x 157, about half of the panel's 310 points, so the panel should
    // stand near -155. The tolerance of 3 allows for the finger having started at 2 and not at 0.
    ASSERT_TRUE(harness.pan(start, QPoint(157, 300), 0.3, 10, false));
    ASSERT_EQ(host->starts, 1);
    ASSERT_TRUE(panel());
    EXPECT_NEAR(panelX(), -155, 3) << "half way: progress 0.5";
    ASSERT_TRUE(harness.releasePan());
    // Longer than the whole slide, so the rest of the way is done whatever the release left.
    harness.advance(0.5);
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelX(), 0);
    EXPECT_FALSE(panel()->interactiveTransitionController()) << "dropped when the slide ended";
}

TEST_P(SidePanel, EdgePanReleasedMovingBackFast_Cancels)
{
    stepped();
    SideInteractivePresentationAnimationController &edge = *host->edgeController;
    // The states go straight to the controller as position, velocity and container width, which
    // fixes the release speed exactly; a simulated finger would only come near it.
    edge.handlePanState(State::Began, 2, 300, 768);
    harness.flush();
    ASSERT_TRUE(panel());
    // 279 / 310 is 0.9, so 31 of the 310 points are still hidden.
    edge.handlePanState(State::Changed, 279, 100, 768);
    harness.flush();
    EXPECT_NEAR(panelX(), -31, 3);
    // The same position with a speed of -60: the progress alone would finish the slide, but the
    // speed decides first.
    edge.handlePanState(State::Ended, 279, -60, 768);
    harness.advance(0.5);
    harness.flush();
    EXPECT_FALSE(panel()) << "cancelled at 0.9 by a return faster than 50 points a second";
}

TEST_P(SidePanel, EdgeOnAScreenWithoutNavigation_AttachesNothing)
{
    // Not placed in a navigation controller. The edge is still remembered, while the gesture stays
    // without a view.
    auto bare = std::make_shared<kit::ViewController>();
    auto controller = ApplicationsContainerViewController::presentationInteractionController();
    controller->registerEdgeGestureToViewController(bare.get(), kit::RectEdgeRight);
    EXPECT_EQ(controller->edges(), kit::RectEdgeRight);
    EXPECT_FALSE(controller->sideGesture().view());

    // For contrast, the fixture's gesture sits on the view of the navigation controller and not on
    // that of the host.
    const auto attached = kit::gestureRecognizers(navigation->view());
    EXPECT_NE(std::find_if(attached.begin(), attached.end(),
                           [&](const auto &r) { return r.get() == &host->edgeController->sideGesture(); }),
              attached.end());
}

// How a pan on the open panel ends and whether the panel must then be gone; negative numbers point
// left.
struct DismissPan
{
    double translation, velocity;
    State end;
    bool dismissed;
};

TEST_P(SidePanel, PanOnThePanel_DismissesByTheRules)
{
    // Progress is the leftward travel over 310: 0.1 for -31, 0.9 for -279, 0.5 for -155 and 0.32
    // for -100. A pan the system cancels is judged like a release, so the fourth case still
    // dismisses at 0.5.
    const std::vector<DismissPan> cases = {
        {-31, -1, State::Ended, true},   // still moving left: finish at any progress
        {-279, 60, State::Ended, false}, // back right faster than 50: cancel
        {-279, 40, State::Ended, true},  // slower: by the progress
        {-155, 0, State::Cancelled, true},
        {-100, 0, State::Ended, false},
    };
    for (const DismissPan &c : cases) {
        host->openByButton();
        harness.flush();
        ASSERT_TRUE(panel());
        // After the opening, which runs on the instant clock and is complete by now; the closing
        // slide is the one to be stepped.
        stepped();
        ApplicationsContainerViewController *p = panel();
        p->handlePanState(State::Began, 0, 0);
        // A pan that begins without rightward speed is taken up, and this controller is what ties
        // the dismissal to it.
        ASSERT_TRUE(p->interactiveTransitionController());
        harness.flush();
        p->handlePanState(State::Changed, c.translation, c.velocity);
        p->handlePanState(c.end, c.translation, c.velocity);
        harness.advance(0.5);
        harness.flush();
        EXPECT_EQ(!panel(), c.dismissed) << c.translation << " " << c.velocity;
        // A cancelled pan must leave the panel in place and free of its controller. It is then
        // closed by its button, so that the next case opens a new one.
        if (panel()) {
            EXPECT_EQ(panelX(), 0);
            EXPECT_FALSE(panel()->interactiveTransitionController()) << "cleared after a cancelled slide";
            panel()->done();
            harness.advance(0.5);
            harness.flush();
        }
        // The next round opens its panel without stepping, so the clock has to be instant again.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ASSERT_FALSE(panel());
    }
}

TEST_P(SidePanel, PanBegunRightwards_IsIgnoredForItsWholeCourse)
{
    host->openByButton();
    harness.flush();
    ApplicationsContainerViewController *p = panel();
    // A positive speed at the start means to the right, away from closing.
    p->handlePanState(State::Began, 0, 20);
    EXPECT_FALSE(p->interactiveTransitionController());
    // This would dismiss the panel had the pan been taken up: -200 / 310 is beyond one half and
    // the speed points left. The decision made at the start holds until the finger lifts.
    p->handlePanState(State::Changed, -200, -300);
    p->handlePanState(State::Ended, -200, -300);
    harness.flush();
    EXPECT_EQ(panel(), p);
    EXPECT_EQ(panelX(), 0);
}

TEST_P(SidePanel, Description_OpensOverTheStrip_PanDisabledUntilClosed)
{
    AppsMenuTableViewCell *sales = salesRowOfTheOpenedPanel();
    ASSERT_TRUE(sales);
    ApplicationsContainerViewController *p = panel();
    ASSERT_TRUE(harness.tap(sales->infoButton()));
    harness.flush();
    EXPECT_TRUE(p->isDescViewOpen());
    EXPECT_EQ(p->descAppNameLabel()->text(), QStringLiteral("Sales"));
    EXPECT_EQ(p->descLabel()->text(), QStringLiteral("Customers, orders and sales figures"));
    EXPECT_FALSE(p->descGlyphLabel()->text().isEmpty());
    // With the description open, a swipe over it must not drag the panel away.
    EXPECT_FALSE(p->panGesture().isEnabled());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("apps-panel-description-%1").arg(QLatin1String(GetParam().name))));

    p->handlePan(p->panGesture()); // a recognizer that is disabled reports nothing; the panel stays
    // Stepped from here so that the closing fade can be looked at partway.
    stepped();
    p->closeDescView();
    EXPECT_TRUE(p->panGesture().isEnabled()) << "at once";
    // Still inside the fade. Emptying the texts at the start would make them vanish before the
    // view does.
    harness.advance(0.1);
    EXPECT_EQ(p->descAppNameLabel()->text(), QStringLiteral("Sales")) << "emptied only after the fade";
    // 0.4 seconds in all, by which time the fade is over and the labels are cleared for the next
    // application.
    harness.advance(0.3);
    harness.flush();
    EXPECT_FALSE(p->isDescViewOpen());
    EXPECT_TRUE(p->descAppNameLabel()->text().isEmpty());
    EXPECT_TRUE(p->descLabel()->text().isEmpty());
}

TEST_P(SidePanel, Description_GlyphFontUnknown_FallsBackToTheBodyFontNotThePreviousIconFont)
{
    AppsMenuTableViewCell *sales = salesRowOfTheOpenedPanel();
    ASSERT_TRUE(sales);
    ApplicationsContainerViewController *p = panel();
    AppsMenuViewController *menu = p->appsMenu();
    // The first opening puts the icon font on the label, so there is something the second could
    // wrongly keep.
    ASSERT_TRUE(harness.tap(sales->infoButton()));
    harness.flush();
    platform::store::Ref<ZLApplication> application;
    for (const platform::store::Ref<ZLApplication> &candidate : menu->appsArray())
        if (candidate && candidate->name() == QStringLiteral("Sales"))
            application = candidate;
    ASSERT_TRUE(application && application->appIcon());
    const QString iconFont = application->appIcon()->fontName();
    ASSERT_TRUE(SkinFonts::isInstalledFamily(iconFont)) << "the sample icon font is bundled";
    // Compared through QFont, so both sides have the family name in the form Qt gives it.
    EXPECT_EQ(p->descGlyphLabel()->font().family(), QFont(iconFont).family());
    p->closeDescView();
    harness.flush();

    // Changed on the entity in memory, with neither a save nor a reload of the menu: the
    // description reads the icon each time it opens.
    application->appIcon()->setFontName(QStringLiteral("NoSuchIconFont"));
    ASSERT_TRUE(harness.tap(sales->infoButton()));
    harness.flush();
    EXPECT_TRUE(p->isDescViewOpen());
    EXPECT_EQ(p->descGlyphLabel()->font().family(), kit::bodyFont().family());
    // The size falls back together with the family, so nothing of the icon font's setting remains.
    EXPECT_EQ(kit::fontSize(p->descGlyphLabel()->font()), kit::BodyFontSize);
}

TEST_P(SidePanel, SwitchingApplication_TellsTheHostWhichClosesThePanel)
{
    host->openByButton();
    harness.flush();
    AppsMenuViewController *menu = panel()->appsMenu();
    // The first row is the other application, OPS; "Sales" is the second.
    ASSERT_TRUE(harness.tap(menu->appsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    harness.flush();
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("OPS"));
    // One call for one tap. The panel is gone because the host dismissed it in that call.
    EXPECT_EQ(host->changes, 1);
    EXPECT_FALSE(panel());
}

INSTANTIATE_TEST_SUITE_P(Profiles, SidePanel,
                         ::testing::Values(PanelProfile{"tablet", kit::DeviceProfile::tablet()},
                                           PanelProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shelltest
