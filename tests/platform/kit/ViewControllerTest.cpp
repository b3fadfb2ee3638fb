#include "Recorder.h"

#include "platform/kit/Layout.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

TEST(ViewController, View_FirstAccess_LoadsThenRunsEmbedSeguesThenViewDidLoadOnce)
{
    auto log = newLog();
    const QString board = QStringLiteral("LifecycleBoard");
    Storyboard::registerScene(board, {QStringLiteral("Parent"), [log] { return recording(QStringLiteral("parent"), log); }, {}, {}});
    Storyboard::registerScene(board, {QStringLiteral("Child"), [log] { return recording(QStringLiteral("child"), log); }, {}, {}});
    SegueSpec embed;
    embed.identifier = QStringLiteral("EmbedChild");
    embed.destination = QStringLiteral("Child");
    embed.kind = SegueKind::Embed;
    Storyboard::registerSegue(board, QStringLiteral("Parent"), embed);

    auto parent = Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(QStringLiteral("Parent"));
    ASSERT_TRUE(parent);
    EXPECT_FALSE(parent->isViewLoaded());
    QWidget *view = parent->view();
    parent->view();
    EXPECT_EQ(view, parent->view());
    EXPECT_EQ(*log, (QStringList{QStringLiteral("parent:loadView"), QStringLiteral("child:loadView"),
                                 QStringLiteral("child:viewDidLoad"), QStringLiteral("parent:viewDidLoad")}));
    ASSERT_EQ(parent->childViewControllers().size(), 1u);
    EXPECT_TRUE(view->isAncestorOf(parent->childViewControllers().front()->viewIfLoaded()));
    Storyboard::unregisterStoryboard(board);
}

TEST(ViewController, WindowRoot_ShownAndReplaced_SendsAppearanceToRootAndEmbeddedChild)
{
    test::Harness harness;
    auto log = newLog();
    auto parent = recording(QStringLiteral("parent"), log);
    auto child = recording(QStringLiteral("child"), log);
    parent->addChildViewController(child);
    view::addSubview(parent->view(), child->view());
    child->didMoveToParentViewController(parent.get());
    log->clear();

    harness.setRootViewController(parent);
    EXPECT_EQ(*log, (QStringList{QStringLiteral("parent:willAppear"), QStringLiteral("child:willAppear"),
                                 QStringLiteral("parent:didAppear"), QStringLiteral("child:didAppear")}));
    log->clear();
    harness.setRootViewController(recording(QStringLiteral("other"), log));
    EXPECT_EQ(log->mid(0, 4), (QStringList{QStringLiteral("parent:willDisappear"), QStringLiteral("child:willDisappear"),
                                           QStringLiteral("parent:didDisappear"), QStringLiteral("child:didDisappear")}));
}

TEST(ViewController, ChildAddedToScreenOnScreen_AppearsAndRemovalDisappears)
{
    test::Harness harness;
    auto log = newLog();
    auto parent = recording(QStringLiteral("parent"), log);
    harness.setRootViewController(parent);
    log->clear();

    auto child = recording(QStringLiteral("child"), log);
    parent->addChildViewController(child);
    view::addSubview(parent->view(), child->view());
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(*log, (QStringList{QStringLiteral("child:loadView"), QStringLiteral("child:viewDidLoad"),
                                 QStringLiteral("child:willAppear"), QStringLiteral("child:didAppear")}));
    log->clear();
    child->willMoveToParentViewController(nullptr);
    child->removeFromParentViewController();
    EXPECT_EQ(*log, (QStringList{QStringLiteral("child:willDisappear"), QStringLiteral("child:didDisappear")}));
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST(ViewController, SetTitle_SetsNavigationAndTabItemTitles)
{
    auto controller = std::make_shared<ViewController>();
    controller->setTitle(QStringLiteral("Reports"));
    EXPECT_EQ(controller->navigationItem().title(), QStringLiteral("Reports"));
    EXPECT_EQ(controller->tabBarItem().title(), QStringLiteral("Reports"));
}

TEST(ViewController, ControllerForView_AnswersOwnerOfRootViewOnly)
{
    auto controller = std::make_shared<ViewController>();
    auto *label = new QLabel(controller->view());
    EXPECT_EQ(ViewController::controllerForView(controller->view()), controller.get());
    EXPECT_EQ(ViewController::controllerForView(label), nullptr);
    EXPECT_EQ(ViewController::controllerForView(nullptr), nullptr);
}

TEST(View, ViewWithTagAndIdentifier_FindDepthFirstIncludingRoot)
{
    QWidget root;
    auto *first = new QWidget(&root);
    auto *nested = new QLabel(first);
    view::setTag(nested, 111);
    view::setAccessibilityIdentifier(nested, QStringLiteral("refresh"));
    view::setTag(&root, 5);
    EXPECT_EQ(view::viewWithTag(&root, 111), nested);
    EXPECT_EQ(view::viewWithTag(&root, 5), &root);
    EXPECT_EQ(view::viewWithTag(&root, 9), nullptr);
    EXPECT_EQ(view::viewWithAccessibilityIdentifier(&root, QStringLiteral("refresh")), nested);
    EXPECT_EQ(view::viewWithTag(nullptr, 1), nullptr);
}

TEST(View, AutoresizingMask_ParentResize_MovesAndSizesChildAsMaskSays)
{
    struct Case
    {
        int mask;
        QRect expected;
    };
    // Parent 320 x 568 grows to 480 x 568; child at (10, 20, 100, 50).
    const Case cases[] = {
        {view::FlexibleWidth | view::FlexibleHeight, QRect(10, 20, 260, 50)},
        {view::FlexibleLeftMargin, QRect(170, 20, 100, 50)},
        {view::None, QRect(10, 20, 100, 50)},
        // Flexible margins share the change in proportion to their sizes (10 : 210).
        {view::FlexibleLeftMargin | view::FlexibleRightMargin, QRect(17, 20, 100, 50)},
    };
    for (const Case &c : cases) {
        QWidget parent;
        parent.resize(320, 568);
        parent.show();
        auto *child = new QWidget(&parent);
        child->setGeometry(10, 20, 100, 50);
        view::setAutoresizingMask(child, c.mask);
        parent.resize(480, 568);
        EXPECT_EQ(child->geometry(), c.expected) << "mask " << c.mask;
    }
}

namespace {

// Counts its layout passes and what each one saw: the view's size and its autoresized subview.
class PassCounter : public ViewController
{
public:
    explicit PassCounter(bool layoutViewRoot) : m_layoutViewRoot(layoutViewRoot) {}
    int passes = 0;
    bool offMainThread = false;
    QSize lastSize;
    int lastFillerWidth = -1;
    QPointer<QWidget> filler;

    void loadView() override
    {
        if (m_layoutViewRoot)
            setView(new LayoutView);
    }
    void viewDidLoad() override
    {
        filler = new QWidget(view());
        filler->setGeometry(view()->rect());
        view::setAutoresizingMask(filler, view::FlexibleWidth | view::FlexibleHeight);
    }
    void viewDidLayoutSubviews() override
    {
        ++passes;
        offMainThread = offMainThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        lastSize = view()->size();
        lastFillerWidth = filler ? filler->width() : -1;
    }

private:
    bool m_layoutViewRoot;
};

struct RootKind
{
    const char *name;
    bool layoutView;
};

// Test lines name a case by its name.
void PrintTo(const RootKind &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class LayoutPasses : public ::testing::TestWithParam<RootKind>
{
};

} // namespace

TEST_P(LayoutPasses, OncePerLayout_AfterARotation_NotForARepaint)
{
    test::Harness harness;
    auto screen = std::make_shared<PassCounter>(GetParam().layoutView);
    harness.setRootViewController(screen);
    ASSERT_TRUE(harness.flush());
    // The first layout, with the subviews already placed for the size.
    EXPECT_EQ(screen->passes, 1);
    EXPECT_EQ(screen->lastSize, screen->view()->size());
    EXPECT_EQ(screen->lastFillerWidth, screen->view()->width());

    screen->view()->update();
    screen->view()->repaint();
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(screen->passes, 1) << "a repaint is no layout pass";

    const QSize upright = screen->view()->size();
    harness.rotate(Orientation::Landscape, false);
    ASSERT_TRUE(harness.flush());
    ASSERT_NE(screen->view()->size(), upright);
    EXPECT_EQ(screen->passes, 2);
    EXPECT_EQ(screen->lastSize, screen->view()->size());
    EXPECT_EQ(screen->lastFillerWidth, screen->view()->width());

    harness.setProfile(DeviceProfile::tablet(), Orientation::Portrait);
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(screen->passes, 3);
    EXPECT_EQ(screen->lastSize, screen->view()->size());
    EXPECT_FALSE(screen->offMainThread);
}

TEST(ViewController, LayoutViewRoot_SetNeedsLayout_RunsOnePassForManyRequests)
{
    test::Harness harness;
    auto screen = std::make_shared<PassCounter>(true);
    harness.setRootViewController(screen);
    ASSERT_TRUE(harness.flush());
    const int before = screen->passes;
    auto *root = static_cast<LayoutView *>(screen->view());
    root->setNeedsLayout();
    root->setNeedsLayout();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !root->needsLayout(); }, 10000));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(screen->passes, before + 1);
}

namespace {

// Grows its own view in its first pass, as a screen fitting its content might.
class SelfResizer : public ViewController
{
public:
    int passes = 0;
    void viewDidLayoutSubviews() override
    {
        if (++passes == 1)
            view()->resize(view()->width(), view()->height() + 10);
    }
};

} // namespace

TEST(ViewController, LayoutPass_ThatResizesItsOwnView_GetsOneMorePassAndEnds)
{
    test::Harness harness;
    auto screen = std::make_shared<SelfResizer>();
    harness.setRootViewController(screen);
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(screen->passes, 2);
}

INSTANTIATE_TEST_SUITE_P(ViewController, LayoutPasses,
                         ::testing::Values(RootKind{"PlainRoot", false}, RootKind{"LayoutViewRoot", true}),
                         [](const ::testing::TestParamInfo<RootKind> &info) { return std::string(info.param.name); });
