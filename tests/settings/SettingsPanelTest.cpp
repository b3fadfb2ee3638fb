// The settings panel over a stand-in for the main screen: its geometry at both size classes,
// the drag that closes it by its thresholds, the tap beside it and Escape, and the relay of
// every action of the menu to the main screen, which closes the panel before it acts.

#include "SettingsTestSupport.h"

#include "shell/SideInteractivePresentationAnimationController.h"

#include "platform/kit/Window.h"

namespace settingstest {
namespace {

using State = kit::GestureRecognizer::State;

// Runs every test once per profile. The panel is presented by a PanelHost inside a navigation
// controller, and no panel is open when a test begins.
class SettingsPanel : public SettingsTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // The harness takes its device when it is constructed, so the profile must be passed here;
    // SetUp would be too late.
    SettingsPanel() : SettingsTest(GetParam().device) {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        host = std::make_shared<PanelHost>();
        navigation = std::make_shared<kit::NavigationController>(host);
        harness.setRootViewController(navigation);
        harness.flush();
    }
    // Gives null when nothing is presented, so it doubles as the test for "closed". Ask again
    // after each step that may close the panel instead of keeping the pointer.
    SettingsContainerViewController *panel() const
    {
        return dynamic_cast<SettingsContainerViewController *>(host->presentedViewController());
    }
    // Goes by the profile's name, so renaming "tablet" in profiles() would make these tests expect
    // phone geometry everywhere.
    bool regular() const { return std::string(GetParam().name) == "tablet"; }
    int screenWidth() const { return harness.window().rootViewController()->view()->width(); }
    // Call only while a panel is open, as it does not check for null.
    int panelX() const { return panel()->view()->geometry().x(); }
    QWidget *strip() const { return harness.find(QStringLiteral("settingsContainer")); }
    // From here on, slides move only when the harness advances the clock. The base TearDown puts
    // the instant mode back.
    static void stepped() { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped); }
    // Half a second is enough for a slide to run out; the flush then delivers what was queued at
    // its end.
    void settle()
    {
        harness.advance(0.5);
        harness.flush();
    }

    std::shared_ptr<PanelHost> host;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_P(SettingsPanel, Opens_WithTheMenuWired_StripAtTheRightEdge)
{
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panelX(), 0);
    SettingsTableViewController *menu = panel()->settingsMenu();
    ASSERT_TRUE(menu);
    // Both sides are compared as the delegate base, since that part of the panel may have another
    // address than the panel as a whole.
    EXPECT_EQ(menu->delegate().get(), static_cast<SettingsInternalDelegate *>(panel()));
    ASSERT_TRUE(strip());
    const int expected = regular() ? 330 : screenWidth();
    EXPECT_EQ(strip()->width(), expected);
    // The strip's left edge in the panel's coordinates plus its width must equal the panel's
    // width, so no gap is left on the right.
    EXPECT_EQ(strip()->mapTo(panel()->view(), QPoint(0, 0)).x() + strip()->width(), panel()->view()->width());
    EXPECT_DOUBLE_EQ(panel()->travelWidth(), regular() ? 330 : screenWidth());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("settings-panel-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(SettingsPanel, SlidesInFromTheRight_ByItsTravel)
{
    // Set before opening; in instant mode the slide would be over before its start could be seen.
    stepped();
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    const int travel = regular() ? 330 : screenWidth();
    // The view starts shifted by the travel and not by the screen width, so on a tablet it begins
    // at 330.
    EXPECT_EQ(panelX(), travel);
    harness.advance(0.15);
    EXPECT_GT(panelX(), 0);
    EXPECT_LT(panelX(), travel);
    settle();
    EXPECT_EQ(panelX(), 0);
}

TEST_P(SettingsPanel, ProgressIsTheDragOverTheTravel_Clamped)
{
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    // Kept as a double so that half of an odd width is not rounded and the progress is exactly
    // 0.5.
    const double travel = regular() ? 330 : screenWidth();
    EXPECT_DOUBLE_EQ(panel()->dismissalProgress(travel / 2), 0.5);
    EXPECT_DOUBLE_EQ(panel()->dismissalProgress(-40), 0.0);
    EXPECT_DOUBLE_EQ(panel()->dismissalProgress(travel + 200), 1.0);
    if (regular()) {
        EXPECT_DOUBLE_EQ(panel()->dismissalProgress(165), 0.5);
    }
}

TEST_P(SettingsPanel, DragToTheRight_ClosesOrSnapsBackByTheRules)
{
    const double travel = regular() ? 330 : screenWidth();
    struct Case
    {
        double translation;
        double velocity;
        State end;
        bool closes;
    };
    // Speed decides first: any rightward speed closes, and more than 50 leftwards snaps back. In
    // between, half the travel decides. With a travel of 330, a drag of 66 at speed 1 closes, 264
    // at -51 returns, and 164 at rest returns because 164/330 is just under 0.5.
    const std::vector<Case> cases = {
        {travel * 0.2, 1, State::Ended, true},        // any rightward speed finishes, however short
        {travel * 0.8, -51, State::Ended, false},     // faster than 50 leftwards snaps back
        {travel * 0.8, -50, State::Ended, true},      // 50 exactly decides by the progress
        {travel * 0.5, 0, State::Ended, true},        // half the travel finishes
        {travel * 0.5 - 1, 0, State::Ended, false},   // just under half snaps back
        {travel * 0.6, -20, State::Cancelled, true},  // a cancelled gesture follows the same rules
        {travel * 0.3, -20, State::Cancelled, false},
        {travel * 3, 0, State::Ended, true},          // beyond the travel: progress 1
        {-100, 0, State::Ended, false},               // back past the start: progress 0
    };
    for (const Case &c : cases) {
        host->open();
        harness.flush();
        ASSERT_TRUE(panel());
        // Switched only after opening has finished at instant speed, so the drag starts on a panel
        // at rest and only the dismissal is stepped.
        stepped();
        SettingsContainerViewController *p = panel();
        p->handlePanState(State::Began, 0, 0);
        ASSERT_TRUE(p->interactiveTransitionController()) << "a drag begun at rest starts the dismissal";
        // Lets the dismissal get under way before the first movement is fed to it.
        harness.flush();
        p->handlePanState(State::Changed, c.translation, c.velocity);
        p->handlePanState(c.end, c.translation, c.velocity);
        settle();
        EXPECT_EQ(!panel(), c.closes) << c.translation << " " << c.velocity;
        // The panel is looked up again because p may be gone after a close. One that snapped back
        // must be at rest with its controller cleared, or a later drag would meet the old
        // transition; it is then closed by hand for the next case.
        if (panel()) {
            EXPECT_EQ(panelX(), 0);
            EXPECT_FALSE(panel()->interactiveTransitionController()) << "cleared after a cancelled slide";
            panel()->done();
            settle();
        }
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        // Stops the test if a panel is left open, so one case cannot disturb the next.
        ASSERT_FALSE(panel());
    }
}

TEST_P(SettingsPanel, DragBegunLeftwards_DoesNothingForItsWholeCourse)
{
    host->open();
    harness.flush();
    SettingsContainerViewController *p = panel();
    ASSERT_TRUE(p);
    // Only the direction at the start counts. The later 300 at speed 400 would close the panel if
    // the drag had been accepted.
    p->handlePanState(State::Began, 0, -5);
    EXPECT_FALSE(p->interactiveTransitionController());
    p->handlePanState(State::Changed, 300, 400);
    p->handlePanState(State::Ended, 300, 400);
    harness.flush();
    EXPECT_EQ(panel(), p);
    EXPECT_EQ(panelX(), 0);
}

TEST_P(SettingsPanel, RealDragOnTheStrip_Closes)
{
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    // The panel's view covers the screen; the strip is its right part.
    const QPoint start(panel()->view()->width() - int(panel()->travelWidth()) + 40, 300);
    // Starts 40 inside the strip's left edge and moves right by 0.7 of the travel, 231 on a
    // tablet. That is past half, so the distance alone is enough to close.
    ASSERT_TRUE(harness.pan(start, start + QPoint(int(panel()->travelWidth() * 0.7), 0), 0.3, 10, true));
    settle();
    EXPECT_FALSE(panel());
}

TEST_P(SettingsPanel, TapBesideTheStripAndEscape_Close)
{
    // With no free area beside the strip there is nothing to tap; Escape has its own test at both
    // sizes.
    if (!regular())
        GTEST_SKIP() << "on a phone the strip covers the whole width";
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsPanelOutside")));
    harness.flush();
    EXPECT_FALSE(panel());

    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    harness.pressKey(Qt::Key_Escape);
    harness.flush();
    EXPECT_FALSE(panel());
}

TEST_P(SettingsPanel, EscapeCloses_AtEitherSize)
{
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    harness.pressKey(Qt::Key_Escape);
    harness.flush();
    EXPECT_FALSE(panel());
}

TEST_P(SettingsPanel, EveryActionReachesTheHost_WhichClosesThePanelFirst)
{
    for (const SettingsAction action : {SettingsAction::performance, SettingsAction::feedback, SettingsAction::activityCenter,
                                        SettingsAction::logout, SettingsAction::privacyPolicy}) {
        host->open();
        harness.flush();
        ASSERT_TRUE(panel());
        SettingsContainerViewController *p = panel();
        p->settingsViewControllerDidSelectAction(p->settingsMenu(), action);
        // The panel only passes the action on; it is the host that asks for the dismissal, which
        // shows after the flush.
        EXPECT_EQ(panel(), p) << "the panel does not close itself";
        harness.flush();
        EXPECT_FALSE(panel());
    }
    EXPECT_EQ(host->actions, (std::vector<int>{1, 2, 3, 4, 5}));
    // The host adds to this list only when nothing is presented any more as the dismissal
    // completes, so equal lists mean that each action waited for its panel to close.
    EXPECT_EQ(host->actedAfterClose, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_P(SettingsPanel, MenuDone_ClosesThePanelWithoutAnAction)
{
    host->open();
    harness.flush();
    ASSERT_TRUE(panel());
    SettingsTableViewController *menu = panel()->settingsMenu();
    ASSERT_TRUE(menu);
    // Called on the menu, not on the panel, so this covers the way from the inner screen out to
    // the panel that holds it.
    menu->done();
    harness.flush();
    EXPECT_FALSE(panel());
    EXPECT_TRUE(host->actions.empty());
}

TEST_P(SettingsPanel, WithoutADelegate_ActionsAreDropped)
{
    auto panel = host->makePanel();
    // makePanel has already set the host as delegate, so it is taken away again before presenting.
    panel->setDelegate(nullptr);
    host->present(panel, true);
    harness.flush();
    panel->settingsViewControllerDidSelectAction(panel->settingsMenu(), SettingsAction::logout);
    harness.flush();
    EXPECT_TRUE(host->actions.empty());
    // Still open, because closing is the host's answer to an action and the host was not told.
    EXPECT_EQ(host->presentedViewController(), panel.get());
}

TEST_P(SettingsPanel, EdgeControllerAsInteraction_OpensFollowingTheFinger)
{
    auto edge = SettingsContainerViewController::presentationInteractionController();
    stepped();
    auto p = host->makePanel();
    // Must be set before presenting, so that the opening is driven by the edge controller from its
    // start.
    p->setInteractiveTransitionController(edge);
    host->present(p, true);
    harness.flush();
    ASSERT_TRUE(panel());
    edge->updateInteractiveTransition(0.5);
    harness.flush();
    const int travel = regular() ? 330 : screenWidth();
    // Half progress is half the travel, about 165 on a tablet; the tolerance absorbs whole-pixel
    // rounding.
    EXPECT_NEAR(panelX(), travel / 2, 3);
    edge->finishInteractiveTransition();
    settle();
    EXPECT_EQ(panelX(), 0);
    EXPECT_FALSE(panel()->interactiveTransitionController());
}

TEST(SettingsActionValues, OnlyOneToFiveMakeAnAction)
{
    // Runs past both ends, so 0 and 6, the nearest values outside the range, are covered as well
    // as negative ones.
    for (int raw = -2; raw <= 8; ++raw) {
        const std::optional<SettingsAction> action = settingsActionFromRawValue(raw);
        EXPECT_EQ(action.has_value(), raw >= 1 && raw <= 5) << raw;
        if (action) {
            EXPECT_EQ(int(*action), raw);
        }
    }
}

// Uses the profile's name as the test's suffix, so a failure shows its size. Names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, SettingsPanel, ::testing::ValuesIn(profiles()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace settingstest
