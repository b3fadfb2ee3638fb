#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

using namespace kit;

namespace popover_test {

struct Keep : PopoverPresentationControllerDelegate
{
    std::optional<ModalPresentationStyle> adaptivePresentationStyle(PresentationController *, const TraitCollection &) override
    {
        return ModalPresentationStyle::None;
    }
    bool popoverPresentationControllerShouldDismissPopover(PopoverPresentationController *) override { return allowDismiss; }
    void popoverPresentationControllerDidDismissPopover(PopoverPresentationController *) override { ++dismissed; }
    bool allowDismiss = true;
    int dismissed = 0;
};

struct PopoverFixture
{
    explicit PopoverFixture(const DeviceProfile &profile) : harness(profile)
    {
        harness.setRootViewController(root);
        anchor = new QWidget(root->view());
        anchor->setGeometry(300, 500, 40, 40);
        anchor->show();
        content->setPreferredContentSize(QSize(200, 150));
        content->setModalPresentationStyle(ModalPresentationStyle::Popover);
    }
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    Ref<ViewController> content = std::make_shared<ViewController>();
    QWidget *anchor = nullptr;
};

struct ArrowCase
{
    unsigned permitted;
    unsigned expected;
    QRect frame;
};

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
    f.root->present(f.content, true);
    f.harness.flush();
    EXPECT_EQ(f.harness.currentPopover(), popover);
    EXPECT_EQ(popover->arrowDirection(), GetParam().expected);
    EXPECT_EQ(view::frame(f.content->view()), GetParam().frame);
    EXPECT_TRUE(f.root->view()->isVisible());
}

namespace popover_test {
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
    EXPECT_EQ(view::frame(f.content->view()).topLeft(), QPoint(10, 14));
}

TEST(Popover, ZeroPreferredSide_TakesTheDefaultForThatSideOnly)
{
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
    const QRect itemRect(item->view()->mapTo(&harness.window(), QPoint()), item->view()->size());
    EXPECT_EQ(content->popoverPresentationController()->anchorRect(), itemRect);
    EXPECT_EQ(content->popoverPresentationController()->arrowDirection(), PopoverArrowDirectionUp);
    EXPECT_GE(view::frame(content->view()).top(), itemRect.bottom());
}

TEST(Popover, CompactWidth_BecomesFullScreenUnlessTheDelegateKeepsIt)
{
    {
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
    f.harness.tapAt(QPoint(50, 50));
    EXPECT_EQ(f.root->presentedViewController(), f.content.get());

    keep->allowDismiss = true;
    f.harness.tapAt(QPoint(50, 50));
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
    EXPECT_EQ(keep->dismissed, 1);

    // A tap inside the panel does not close it.
    f.root->present(f.content, true);
    f.harness.flush();
    f.harness.tap(f.content->view());
    EXPECT_EQ(f.root->presentedViewController(), f.content.get());
}
