/*
 * Runs the wait panel through its life: loading from the storyboard, being presented, showing
 * progress, being cancelled and being dismissed, also when these overlap. A fixture sets up a
 * harness with a plain root controller and a fresh panel; completions and closures leave marks in
 * counters or event lists, whose order is then checked. Many rules run under both an instant and a
 * hand-moved clock, the latter being able to stop in the middle of a transition. The remaining
 * tests cover the blurred backdrop and the frame animation, whose settings come from the
 * application package.
 */
#include "ui/UiRegistration.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/Application.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace kit {
// Test lines name a clock by its mode.
void PrintTo(AnimationClock::Mode mode, std::ostream *os)
{
    *os << (mode == AnimationClock::Mode::Instant ? "instant" : mode == AnimationClock::Mode::Stepped ? "stepped" : "real");
}
} // namespace kit

using namespace kit;

namespace {

// Root controller and wait panel in a harness, with the panel created but neither loaded nor
// presented. The interface files are registered before the panel is made from its storyboard.
struct WaitFixture
{
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    Ref<ZLActivityIndicatorViewController> wait;

    explicit WaitFixture(AnimationClock::Mode mode = AnimationClock::Mode::Instant)
        : harness(DeviceProfile::phone(), Orientation::Portrait, mode)
    {
        registerUiInterfaceFiles();
        harness.setRootViewController(root);
        wait = ZLActivityIndicatorViewController::createFromStoryBoard();
    }
    // Compares identity, not mere presence: another controller presented by the root doesn't count
    // as the panel being up.
    bool isUp() const { return root->presentedViewController() == wait.get(); }
    // Counts how often this very panel occurs in the chain, so presenting it twice would show as
    // 2, which isUp() could not tell.
    int waitScreensInChain() const
    {
        int count = 0;
        for (ViewController *controller : harness.presentedChain())
            count += controller == wait.get();
        return count;
    }
};

// The same rules with instant animations and with a clock moved by hand.
class WaitScreenModes : public ::testing::TestWithParam<AnimationClock::Mode>
{
protected:
    // Lets the clock run until nothing moves.
    static void settle(WaitFixture &f)
    {
        // Flushing doesn't move a stepped clock, so that mode needs time handed to it; 1.0 is
        // enough for a dismissal followed by a new presentation.
        if (GetParam() == AnimationClock::Mode::Stepped)
            f.harness.advance(1.0);
        else
            f.harness.flush();
    }
};

// GoogleTest puts this at the end of each test's name, where only letters, digits and underscores
// fit. The suite is instantiated with just these two modes.
std::string modeName(const ::testing::TestParamInfo<AnimationClock::Mode> &info)
{
    return info.param == AnimationClock::Mode::Instant ? "Instant" : "Stepped";
}

} // namespace

TEST(WaitScreen, FromTheStoryboard_IsAWaitScreenWithItsOutlets)
{
    WaitFixture f;
    ASSERT_NE(f.wait, nullptr);
    // Loaded by hand, since nothing is presented here and the outlets are to be looked at.
    f.wait->loadViewIfNeeded();
    EXPECT_NE(f.wait->cancelButton(), nullptr);
    EXPECT_NE(f.wait->progressView(), nullptr);
    EXPECT_NE(f.wait->animationImageView(), nullptr);
    EXPECT_NE(f.wait->effectView(), nullptr);
    EXPECT_TRUE(f.wait->isCancelable());
    EXPECT_TRUE(f.wait->dismissesOnCancel());
    EXPECT_EQ(f.wait->modalPresentationStyle(), ModalPresentationStyle::Custom);
}

TEST_P(WaitScreenModes, FreshScreen_ShowsCancelNoProgressAndTheActivityIndicatorWhileUp)
{
    WaitFixture f(GetParam());
    bool sent = false;
    f.wait->presentFrom(f.root.get(), true, [&] { sent = true; });
    // Checked before any time passes: the indicator goes on with the call itself, not when the
    // panel has arrived.
    EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());
    settle(f);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(f.isUp());
    EXPECT_TRUE(f.wait->cancelButton()->isVisible());
    EXPECT_FALSE(f.wait->progressView()->isVisible());
    EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());

    f.wait->dismiss(true);
    // On its way out the panel still counts as busy; the indicator goes off only when the
    // dismissal is over.
    EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());
    settle(f);
    EXPECT_FALSE(f.isUp());
    EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_P(WaitScreenModes, ProgressAfterImport_HidesCancelThenShowsTheBarAtTheReportedValue)
{
    WaitFixture f(GetParam());
    f.wait->presentFrom(f.root.get(), true);
    settle(f);
    f.wait->setIsCancelable(false);
    EXPECT_FALSE(f.wait->cancelButton()->isVisible());
    f.wait->setProgress(0, false);
    // The bar must appear at once, but an animated value needs time to arrive, so it is read after
    // settling. It counts in thousandths: 0.4 gives 400.
    f.wait->setProgress(0.4f, true);
    EXPECT_TRUE(f.wait->progressView()->isVisible());
    settle(f);
    EXPECT_EQ(f.wait->progressView()->value(), 400);

    // Cancelable again for the next request: the bar goes until progress is reported anew.
    f.wait->setIsCancelable(true);
    EXPECT_TRUE(f.wait->cancelButton()->isVisible());
    EXPECT_FALSE(f.wait->progressView()->isVisible());
    // Not animated, so 700 can be read without settling.
    f.wait->setProgress(0.7f, false);
    EXPECT_TRUE(f.wait->progressView()->isVisible());
    EXPECT_EQ(f.wait->progressView()->value(), 700);
}

TEST(WaitScreen, CancelableSetBeforeTheViewLoads_TakesEffectWhenItLoads)
{
    WaitFixture f;
    f.wait->setIsCancelable(false);
    // Makes sure the setter didn't load the view itself; otherwise this would test the ordinary
    // case again.
    EXPECT_FALSE(f.wait->isViewLoaded());
    f.wait->presentFrom(f.root.get(), true);
    f.harness.flush();
    EXPECT_FALSE(f.wait->cancelButton()->isVisible());
}

TEST_P(WaitScreenModes, TapOnCancel_StopsTheWorkAtTheTapThenTakesThePanelDown)
{
    WaitFixture f(GetParam());
    // Stands for the work behind the panel: a late reply may open its report only while the flow
    // isn't cancelled.
    struct Flow
    {
        bool cancelled = false;
        bool reportOpened = false;
    } flow;
    int cancels = 0;
    bool upWhenCancelled = false;
    f.wait->setCancelActionClosure([&] {
        ++cancels;
        flow.cancelled = true;
        // Taken inside the closure, to show that the work is stopped while the panel is still up
        // and not after its dismissal.
        upWhenCancelled = f.isUp();
    });
    f.wait->presentFrom(f.root.get(), true);
    settle(f);

    ASSERT_TRUE(f.harness.tap(QStringLiteral("wait.cancel")));
    // Read before settling, so under the stepped clock no time has passed since the tap. The same
    // count is checked again at the end, because the dismissal must not run the closure a second
    // time.
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(upWhenCancelled);
    // A reply that arrives while the panel goes finds its flow stopped.
    if (!flow.cancelled)
        flow.reportOpened = true;
    settle(f);
    EXPECT_FALSE(flow.reportOpened);
    EXPECT_FALSE(f.isUp());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());
}

TEST(WaitScreen, CancelDuringTheShrink_DoesNotReachTheNextFlowsWork)
{
    WaitFixture f(AnimationClock::Mode::Stepped);
    QStringList events;
    f.wait->setCancelActionClosure([&] { events << QStringLiteral("cancel all requests"); });
    f.wait->presentFrom(f.root.get(), true);
    f.harness.advance(0.5);
    ASSERT_TRUE(f.harness.tap(QStringLiteral("wait.cancel")));
    // The next opening starts while the panel still shrinks; it is shown again after.
    f.harness.advance(0.1);
    // The panel is part-way through leaving, so this request has to wait for the dismissal. The
    // order of events shows that the cancel closure ran once, for the first flow, before the
    // second flow's work began.
    f.wait->presentFrom(f.root.get(), true, [&] { events << QStringLiteral("next request sent"); });
    f.harness.advance(1.0);
    EXPECT_EQ(events, QStringList({QStringLiteral("cancel all requests"), QStringLiteral("next request sent")}));
    EXPECT_TRUE(f.isUp());
}

TEST(WaitScreen, NotDismissingOnCancel_RunsTheClosureAndStaysUp)
{
    WaitFixture f;
    int cancels = 0;
    f.wait->setDismissesOnCancel(false);
    f.wait->setCancelActionClosure([&] { ++cancels; });
    f.wait->presentFrom(f.root.get(), true);
    f.harness.flush();
    ASSERT_TRUE(f.harness.tap(QStringLiteral("wait.cancel")));
    EXPECT_EQ(cancels, 1);
    // The closure alone decides what happens next here; the tap must not start a dismissal.
    EXPECT_TRUE(f.isUp());
}

TEST(WaitScreen, CancelWithoutClosure_OnlyTakesThePanelDown)
{
    WaitFixture f;
    f.wait->presentFrom(f.root.get(), true);
    f.harness.flush();
    // Without a closure the tap must neither fail nor leave the panel standing.
    ASSERT_TRUE(f.harness.tap(QStringLiteral("wait.cancel")));
    EXPECT_FALSE(f.isUp());
}

TEST_P(WaitScreenModes, PresentedWhileUp_OnlyTakesTheNewSettingsAndRunsItsCompletion)
{
    WaitFixture f(GetParam());
    f.wait->presentFrom(f.root.get(), true);
    settle(f);
    // Emptied so that the warnings checked at the end come from the second presentation alone.
    f.harness.log().clear();

    int sent = 0;
    f.wait->setIsCancelable(false);
    f.wait->presentFrom(f.root.get(), true, [&] { ++sent; });
    settle(f);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(f.waitScreensInChain(), 1);
    // The root and the panel, once each: the second call neither stacks the panel nor presents it
    // anew, yet its completion runs and the cancel button goes.
    EXPECT_EQ(f.harness.presentedChain().size(), 2u);
    EXPECT_FALSE(f.wait->cancelButton()->isVisible());
    EXPECT_TRUE(f.harness.warnings().isEmpty()) << f.harness.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(WaitScreen, PresentedWhileOnItsWayIn_RunsTheCompletionOnceItIsUp)
{
    WaitFixture f(AnimationClock::Mode::Stepped);
    QStringList events;
    f.wait->presentFrom(f.root.get(), true, [&] { events << QStringLiteral("first"); });
    f.harness.advance(0.1);
    f.wait->presentFrom(f.root.get(), true, [&] { events << QStringLiteral("second"); });
    f.harness.advance(0.1);
    // 0.2 into the transition neither completion may have run. The second caller's work would
    // otherwise start before the panel is up; by 0.7 both have run, in the order of the calls.
    EXPECT_TRUE(events.isEmpty());
    f.harness.advance(0.5);
    EXPECT_EQ(events, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(f.waitScreensInChain(), 1);
    EXPECT_TRUE(f.harness.warnings().isEmpty());
}

TEST_P(WaitScreenModes, PresentedWhileOnItsWayOut_IsShownAgainAfterTheDismissal)
{
    WaitFixture f(GetParam());
    f.wait->presentFrom(f.root.get(), true);
    settle(f);
    QStringList events;
    f.wait->dismiss(true, [&] { events << QStringLiteral("first flow done"); });
    // Called with no settling in between, so the panel is still leaving under the stepped clock.
    // The first flow's completion has to come before the second's, and the panel must end up
    // shown.
    f.wait->presentFrom(f.root.get(), true, [&] { events << QStringLiteral("second request sent"); });
    settle(f);
    EXPECT_EQ(events, QStringList({QStringLiteral("first flow done"), QStringLiteral("second request sent")}));
    EXPECT_TRUE(f.isUp());
    EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());
}

TEST_P(WaitScreenModes, DismissedWhenNotShown_RunsItsCompletionOnce)
{
    WaitFixture f(GetParam());
    int completions = 0;
    // The caller's next step hangs on this completion, so it has to run even though there is
    // nothing to take down.
    f.wait->dismiss(true, [&] { ++completions; });
    settle(f);
    EXPECT_EQ(completions, 1);

    // And a flow that follows it still shows the panel.
    bool sent = false;
    f.wait->presentFrom(f.root.get(), true, [&] { sent = true; });
    settle(f);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(f.isUp());
}

TEST(WaitScreen, PresenterThatCannotTakeIt_TheWorkStillGoesOn)
{
    WaitFixture f;
    // The root presents something else already.
    auto other = std::make_shared<ViewController>();
    // Takes the root's one place for a presented controller, so the panel cannot be shown from it.
    f.root->present(other, false);
    f.harness.flush();
    bool sent = false;
    f.wait->presentFrom(f.root.get(), true, [&] { sent = true; });
    f.harness.flush();
    // The completion starts the caller's request; losing it would leave the flow stuck. The failed
    // presentation shows only as a warning.
    EXPECT_TRUE(sent);
    EXPECT_FALSE(f.harness.warnings().isEmpty());
    int completions = 0;
    f.wait->dismiss(true, [&] { ++completions; });
    f.harness.flush();
    EXPECT_EQ(completions, 1);
    // Dismissing a panel that never came up must not take down the controller that is there
    // instead.
    EXPECT_EQ(f.root->presentedViewController(), other.get());
}

TEST(WaitScreen, DismissedFromABackgroundQueue_GoesAndCompletesOnTheMainQueue)
{
    WaitFixture f;
    f.wait->presentFrom(f.root.get(), true);
    f.harness.flush();
    // Atomic because the test's thread reads them while a block from another queue may be at work.
    std::atomic_bool completedOnMain = false;
    std::atomic_int completions = 0;
    // Captured by value below, so the block holds its own reference to the panel.
    Ref<ZLActivityIndicatorViewController> wait = f.wait;
    platform::dispatch::Queue::global()->async([wait, &completedOnMain, &completions] {
        wait->dismiss(true, [&completedOnMain, &completions] {
            // Set before the count goes up: once the wait below sees a completion, the flag
            // already has its final value.
            completedOnMain = platform::dispatch::Queue::main()->isCurrent();
            ++completions;
        });
    });
    // The main queue has to run for the dismissal to get there, so the test pumps it instead of
    // blocking.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return completions > 0; }));
    f.harness.flush();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completedOnMain);
    EXPECT_FALSE(f.isUp());
}

INSTANTIATE_TEST_SUITE_P(Animations, WaitScreenModes,
                         ::testing::Values(AnimationClock::Mode::Instant, AnimationClock::Mode::Stepped), modeName);

TEST(WaitScreen, BlurredBackdrop_FollowsTheSkinFlag)
{
    WaitFixture f;
    f.wait->loadViewIfNeeded();
    // isVisibleTo() asks whether the view would show if its parent did, which works here although
    // the panel is never presented.
    EXPECT_EQ(f.wait->effectView()->isVisibleTo(f.wait->view()), SkinManager::defaultManager().colors().showsWaitingBlurEffect());
    for (bool shows : {true, false}) {
        auto blur = new BlurView(BlurView::Style::Dark, f.wait->view());
        // Starts hidden in the first round and visible in the second, so whichever way the skin's
        // flag stands, one round needs a real change.
        blur->setVisible(!shows);
        // Connecting the outlet applies the skin, whatever the view was.
        f.wait->setEffectView(blur);
        EXPECT_EQ(blur->isVisibleTo(f.wait->view()), SkinManager::defaultManager().colors().showsWaitingBlurEffect());
    }
}

namespace {

// A package whose information list the test writes, with the wait frames copied in.
class WaitPackage
{
public:
    // Fills the directory first and makes it the main bundle last, so the bundle never points at a
    // half-written package. A fatal assertion can't be used in a constructor, hence the EXPECT.
    explicit WaitPackage(const QVariantMap &info)
    {
        const QString images = tests::sourcePath(QStringLiteral("resources/images"));
        for (const QString &name : QDir(images).entryList({QStringLiteral("wait_animation_*.png")}))
            QFile::copy(images + QLatin1Char('/') + name, m_dir.path() + QLatin1Char('/') + name);
        EXPECT_TRUE(platform::PropertyList::toFile(info, m_dir.path() + QStringLiteral("/Info.plist")));
        platform::Bundle::setMainPath(m_dir.path());
    }
    // Points the bundle back at the source resources for the tests that follow. The body runs
    // before m_dir is destroyed, so the path is changed while the directory still exists.
    ~WaitPackage() { platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources"))); }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST(WaitAnimation, PackageFrames_AreShownWhiteAndRunForTheListedDuration)
{
    WaitFixture f;
    f.wait->loadViewIfNeeded();
    ImageView *animation = f.wait->animationImageView();
    EXPECT_TRUE(animation->isAnimating());
    const QImage frame = animation->displayedImage();
    ASSERT_FALSE(frame.isNull());
    int opaque = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QColor pixel = frame.pixelColor(x, y);
            if (pixel.alpha() > 0) {
                // Counts the pixels that were compared: a fully transparent frame would pass the
                // colour checks without making one.
                ++opaque;
                EXPECT_EQ(pixel.red(), 255);
                EXPECT_EQ(pixel.green(), 255);
                EXPECT_EQ(pixel.blue(), 255);
            }
        }
    EXPECT_GT(opaque, 0);
}

TEST(WaitAnimation, KeyMissingOrNotAListOfTexts_NoFramesAndNothingStarted)
{
    // Three lists that give no usable frames: the key missing, a single text where a list belongs,
    // and a list of numbers instead of names.
    for (const QVariantMap &info : {QVariantMap(), QVariantMap{{QStringLiteral("ZLWaitAnimation"), QStringLiteral("wait_animation_00")}},
                                    QVariantMap{{QStringLiteral("ZLWaitAnimation"), QVariantList{1, 2}}}}) {
        // Made before the fixture so the panel loads from this package, and destroyed after it.
        WaitPackage package(info);
        WaitFixture f;
        f.wait->loadViewIfNeeded();
        EXPECT_FALSE(f.wait->animationImageView()->isAnimating());
        EXPECT_TRUE(f.wait->animationImageView()->displayedImage().isNull());
    }
}

TEST(WaitAnimation, FramesWithoutDuration_RunAtTheDefaultRate)
{
    // Only the frame names are given; the animation has to start all the same.
    WaitPackage package({{QStringLiteral("ZLWaitAnimation"), QVariantList{QStringLiteral("wait_animation_00"), QStringLiteral("wait_animation_01")}}});
    WaitFixture f;
    f.wait->loadViewIfNeeded();
    EXPECT_TRUE(f.wait->animationImageView()->isAnimating());
    EXPECT_FALSE(f.wait->animationImageView()->displayedImage().isNull());
}

namespace {

// Qt's own warnings while a test runs.
struct QtWarnings
{
    // Static because Qt's message handler is a plain function: the lambda can capture nothing and
    // so cannot reach a member.
    static QStringList &seen()
    {
        static QStringList messages;
        return messages;
    }
    // Put back by the destructor. Until then messages are only collected, not passed on to this
    // handler.
    QtMessageHandler previous;
    QtWarnings() : previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        seen() << message;
    }))
    {
        seen().clear();
    }
    ~QtWarnings() { qInstallMessageHandler(previous); }
};

} // namespace

TEST(WaitScreen, OverAColouredList_ShowsTheListBlurredUnderItsTint_WithoutRecursiveRepaints)
{
    WaitFixture f;
    auto *list = new QListWidget(f.root->view());
    list->setGeometry(f.root->view()->rect());
    for (int i = 0; i < 30; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("Row %1").arg(i), list);
        // Odd rows are red and even rows blue, so every boundary between rows gives the blur two
        // colours to mix.
        item->setBackground(i % 2 ? QColor(Qt::red) : QColor(Qt::blue));
    }
    list->show();
    f.harness.flush();
    // Installed after the list has been drawn, so only messages from the panel's presentation
    // onwards are collected.
    QtWarnings warnings;
    f.wait->presentFrom(f.root.get(), true);
    f.harness.flush();
    // Gives work posted to the main queue time to run, repaints included, before the backdrop is
    // examined.
    platform::dispatch::runMainFor(50);
    f.harness.flush();
    tests::saveGrab(f.harness.grab(), "wait-screen-over-list");

    const QImage underlay = f.wait->effectView()->underlay();
    ASSERT_FALSE(underlay.isNull()) << "grabbed once shown";
    tests::saveGrab(underlay, "wait-screen-underlay");
    int reddish = 0, bluish = 0, mixed = 0;
    for (int y = 0; y < underlay.height(); y += 2)
        for (int x = 0; x < underlay.width(); x += 4) {
            const QColor c = underlay.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            // The margin of 60 leaves out greys and the tint. A pixel may count twice: red 150
            // with blue 80 is reddish (150 > 140) and also mixed, since both are above 50.
            reddish += c.red() > c.blue() + 60;
            bluish += c.blue() > c.red() + 60;
            mixed += c.red() > 50 && c.blue() > 50;
        }
    EXPECT_GT(reddish, 0) << "the list's red rows are under the glass";
    EXPECT_GT(bluish, 0);
    EXPECT_GT(mixed, 0) << "blurred: the rows' colours run into each other";
    for (const QString &message : QtWarnings::seen())
        EXPECT_FALSE(message.contains(QStringLiteral("Recursive repaint"))) << message.toStdString();

    // What lies under the glass changes: the glass follows without being asked.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setBackground(QColor(Qt::green));
    // Fetches the underlay anew on each call; an image kept from before would never show the
    // change.
    const auto middle = [&] {
        const QImage after = f.wait->effectView()->underlay();
        return after.pixelColor(after.width() / 2, after.height() / 2);
    };
    // The new grab comes at some later moment, so the test polls, flushing in each round, until
    // green clearly outweighs red in the middle or the limit runs out.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] {
        f.harness.flush(50);
        return middle().green() > middle().red() + 60;
    }, 20000)) << "regrabbed once the list repainted";
}
