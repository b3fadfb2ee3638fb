#include "Recorder.h"

#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>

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
