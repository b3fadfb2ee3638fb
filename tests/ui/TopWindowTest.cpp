// The top window presenter: shown above an alert-level window after its delay, opened once,
// and out of the way of the application's own window once dismissed, also while still held.

#include "ui/TopViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kit;

namespace {

class CountingTop : public TopViewController
{
public:
    int opens = 0;
    int taps = 0;

    void loadView() override
    {
        auto *view = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Sign in"), view);
        button->setGeometry(60, 200, 200, 44);
        kit::view::setAccessibilityIdentifier(button, QStringLiteral("top.button"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
        setView(view);
    }
    void animateOpen() override { ++opens; }
    void show() { showOnTop(); }
};

// A screen with one button filling it, counting its taps.
class TappableScreen : public ViewController
{
public:
    int taps = 0;
    void loadView() override
    {
        auto *button = new QPushButton(QStringLiteral("Main"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++taps; });
        setView(button);
    }
};

class TopWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness.setRootViewController(mainScreen);
        // An alert's window, as the platform puts its alerts above the application.
        alertWindow = Window::create(Window::LevelAlert);
        alertWindow->setRootViewController(alertScreen);
        alertWindow->makeKeyAndVisible();
        harness.flush();
    }
    void TearDown() override
    {
        alertWindow.reset();
        harness.flush();
    }
    bool waitForOpen(const Ref<CountingTop> &top)
    {
        return platform::dispatch::runMainUntil([&] {
            harness.flush(50);
            return top->opens > 0;
        }, 20000);
    }

    test::Harness harness{DeviceProfile::smallPhone()};
    Ref<TappableScreen> mainScreen = std::make_shared<TappableScreen>();
    Ref<TappableScreen> alertScreen = std::make_shared<TappableScreen>();
    Ref<Window> alertWindow;
};

} // namespace

TEST_F(TopWindowTest, ShowOnTop_PresentsAboveTheAlertAfterTheDelayAndOpensOnce)
{
    auto top = std::make_shared<CountingTop>();
    EXPECT_EQ(top->modalTransitionStyle(), ModalTransitionStyle::CrossDissolve);
    top->show();
    // At once: its own key window above the alert, nothing presented yet.
    Window *key = Screen::main().keyWindow();
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key, alertWindow.get());
    EXPECT_DOUBLE_EQ(key->windowLevel(), Window::LevelAlert + 1);
    EXPECT_FALSE(key->isHidden());
    EXPECT_EQ(Screen::main().windows().back(), key);
    EXPECT_EQ(top->presentingViewController(), nullptr);
    EXPECT_EQ(top->opens, 0);

    ASSERT_TRUE(waitForOpen(top));
    ASSERT_NE(top->presentingViewController(), nullptr);
    EXPECT_EQ(top->presentingViewController(), key->rootViewController().get());
    // Taps reach the top controller, not the alert under it.
    EXPECT_TRUE(harness.tap(QStringLiteral("top.button")));
    EXPECT_EQ(top->taps, 1);
    EXPECT_EQ(alertScreen->taps, 0);

    platform::dispatch::runMainFor(250);
    harness.flush();
    EXPECT_EQ(top->opens, 1);
    // A second call while it is on show changes nothing.
    top->showOnTop();
    platform::dispatch::runMainFor(250);
    harness.flush();
    EXPECT_EQ(top->opens, 1);
    EXPECT_EQ(Screen::main().keyWindow(), key);
}

TEST_F(TopWindowTest, DismissedButStillHeld_TheWindowsBelowTakeTapsAgain)
{
    alertWindow->setHidden(true);
    harness.window().makeKeyWindow();
    auto top = std::make_shared<CountingTop>();
    top->show();
    ASSERT_TRUE(waitForOpen(top));
    Window *topWindow = Screen::main().keyWindow();
    ASSERT_NE(topWindow, &harness.window());

    // While it is shown, the application's window is covered.
    const QPoint centre(160, 400);
    harness.tapAt(centre);
    EXPECT_EQ(mainScreen->taps, 0);

    bool dismissed = false;
    top->dismiss(true, [&] { dismissed = true; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(50); return dismissed; }, 20000));
    harness.flush();
    // `top` is still held here: the window must be out of the way anyway.
    EXPECT_TRUE(topWindow->isHidden());
    EXPECT_EQ(Screen::main().keyWindow(), &harness.window());
    harness.tapAt(centre);
    EXPECT_EQ(mainScreen->taps, 1);
}

TEST_F(TopWindowTest, DismissingWhatItPresents_KeepsItsWindow)
{
    auto top = std::make_shared<CountingTop>();
    top->show();
    ASSERT_TRUE(waitForOpen(top));
    Window *topWindow = Screen::main().keyWindow();
    auto sheet = std::make_shared<ViewController>();
    top->present(sheet, false);
    harness.flush();
    ASSERT_EQ(top->presentedViewController(), sheet.get());
    top->dismiss(false);
    harness.flush();
    EXPECT_EQ(top->presentedViewController(), nullptr);
    EXPECT_FALSE(topWindow->isHidden());
    EXPECT_NE(top->presentingViewController(), nullptr);
}
