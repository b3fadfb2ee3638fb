// The report pager over three built list tabs, turned the three ways a desktop offers besides
// the title swipe: a mouse drag across the page, a click beside the current page dot, and
// Ctrl+Page Down / Ctrl+Page Up. Escape closes the tab list and the right menu.

#include "ListScreenTestSupport.h"

#include "report/TemplatesPageViewController.h"
#include "report/TemplatesRightMenuViewController.h"
#include "report/TemplatesViewController.h"
#include "ui/ZLSimpleTableViewController.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/PageDots.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "tests/support/TestEnvironment.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// Builds a report with three list tabs in the store, then opens it by its identifier inside a
// navigation controller. Each test calls openReport itself, so it can choose the device.
class ReportPager : public ListScreenTest
{
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        report->setName(QStringLiteral("Customers"));
        tab->setTitle(QStringLiteral("Customers"));
        tab->setOrdinal(1);
        // The base fixture's own tab and grid become the first page; the loop below adds pages two
        // and three.
        tab->setTemplate_(grid);
        column(QStringLiteral("C1"), 1, true);
        column(QStringLiteral("C2"), 2, true);
        const char *names[] = {"Northwind Traders", "Contoso Pharmacy", "Fabrikam Tools"};
        for (int i = 0; i < 3; ++i)
            row(i + 1, {{QStringLiteral("C1"), QString::fromLatin1(names[i])}, {QStringLiteral("C2"), QStringLiteral("Seattle")}});
        // Two more list tabs over the same data item.
        for (int t = 2; t <= 3; ++t) {
            Ref<ZLGrid> more = main()->insert<ZLGrid>();
            more->setTemplateID(QStringLiteral("T%1").arg(t));
            more->setType(QStringLiteral("ListCollection"));
            more->setDataItem(item);
            for (int c = 1; c <= 2; ++c) {
                Ref<ZLGridColumn> gc = main()->insert<ZLGridColumn>();
                // Column identifiers differ for each grid, such as G2C1 and G3C1, while the data
                // item column stays C1. That is how the added tabs show the same rows without
                // copies of the data.
                gc->setColumnID(QStringLiteral("G%1C%2").arg(t).arg(c));
                gc->setDataItemColumnID(QStringLiteral("C%1").arg(c));
                gc->setColumnType(QStringLiteral("Text"));
                gc->setOrdinal(c);
                gc->setColumnFriendlyName(QStringLiteral("C%1").arg(c));
                gc->setIsPrimary(true);
                gc->setGrid(more);
            }
            Ref<ZLTab> next = main()->insert<ZLTab>();
            next->setName(QStringLiteral("List %1").arg(t));
            next->setTitle(QStringLiteral("List %1").arg(t));
            // Ordinals 2 and 3 follow the first tab's 1 and set the page order. Pages count from
            // zero, so the tab titled "List 3" is page 2.
            next->setOrdinal(t);
            next->setTemplate_(more);
            next->setReport(report);
        }
        // The screen is later given only a report identifier, so the tabs have to be in the store
        // before it opens.
        save();
    }

    void TearDown() override
    {
        // Pending work is run while the screen still exists, and the screen is let go before the
        // base fixture takes down what it was built on.
        if (harness)
            harness->flush();
        screen.reset();
        ListScreenTest::TearDown();
    }

    void openReport(const kit::DeviceProfile &profile)
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        screen = std::make_shared<TemplatesViewController>();
        screen->setReportID(QStringLiteral("R1"));
        navigation = std::make_shared<kit::NavigationController>(screen);
        SkinColors &colors = SkinManager::defaultManager().colors();
        navigation->navigationBar()->setBarTintColor(colors.navigationBarBackgroundColor());
        navigation->navigationBar()->setTintColor(colors.navigationBarButtonColor());
        navigation->navigationBar()->setTitleColor(colors.navigationBarTitleColor());
        harness->setRootViewController(navigation);
        harness->flush();
        // Opening the report leaves work on the main queue. Running the queue for a while lets
        // that work finish, and the second flush settles whatever it changed.
        platform::dispatch::runMainFor(50);
        harness->flush();
    }

    int shownPage() const { return screen->getCurrentPage(); }

    // A click on the title's page dots, `dx` points right of the current dot's centre.
    bool clickBesideTheCurrentDot(int dx)
    {
        // The current dot is looked up on every call, so the same offset keeps its meaning after a
        // turn: 6 is always just right of whichever dot is current. The point is then mapped to
        // the screen's top widget, in whose coordinates the tap is made.
        PageDots *dots = screen->titleView()->pageControl();
        const QPointF centre = dots->dotRect(dots->currentPage()).center();
        QWidget *top = kit::Screen::main().widget();
        return harness->tapAt(dots->mapTo(top, QPoint(int(centre.x()) + dx, int(centre.y()))));
    }

    kit::Ref<TemplatesViewController> screen;
};

// The steps build on each other, each starting from the page the last one left: the drags go 0, 1,
// 0, the dots 1, 2, 2, 1, and the keys 2, 1, 0, 0, 0. A step added in the middle shifts every
// expectation after it.
TEST_F(ReportPager, ThreeListTabs_TurnByDragByPageDotsAndByCtrlPageKeys)
{
    openReport(kit::DeviceProfile::tablet());
    ASSERT_EQ(screen->templatesControllersArray().size(), 3u);
    ASSERT_TRUE(dynamic_cast<ZLListViewController *>(screen->templatesControllersArray().front().get()));
    EXPECT_EQ(shownPage(), 0);

    // A mouse drag across a list page, from right to left and back.
    QWidget *top = kit::Screen::main().widget();
    QWidget *pager = screen->pageViewController()->view();
    const QPoint centre = pager->mapTo(top, pager->rect().center());
    // The drag starts right of the centre and ends left of it, 450 points in all, so it crosses
    // the middle of the page. The way back mirrors it.
    ASSERT_TRUE(harness->pan(centre + QPoint(200, 0), centre - QPoint(250, 0), 0.3, 15));
    harness->flush();
    EXPECT_EQ(shownPage(), 1) << "dragged to the next page";
    // The dots have to follow a drag too, since clickBesideTheCurrentDot measures from the dot
    // they mark as current.
    EXPECT_EQ(screen->titleView()->pageControl()->currentPage(), 1);
    ASSERT_TRUE(harness->pan(centre - QPoint(200, 0), centre + QPoint(250, 0), 0.3, 15));
    harness->flush();
    EXPECT_EQ(shownPage(), 0) << "dragged back";

    // The page dots: right of the current one turns on one page, left of it back one.
    ASSERT_TRUE(clickBesideTheCurrentDot(6));
    EXPECT_EQ(shownPage(), 1);
    ASSERT_TRUE(clickBesideTheCurrentDot(6));
    EXPECT_EQ(shownPage(), 2);
    ASSERT_TRUE(clickBesideTheCurrentDot(6));
    EXPECT_EQ(shownPage(), 2) << "nothing after the last page";
    // The dots lie in the title, and a tap on the title's label opens the tab list. A chain of one
    // means that only the root controller is showing.
    EXPECT_EQ(harness->presentedChain().size(), 1u) << "a click on the dots opens no tab list";
    ASSERT_TRUE(clickBesideTheCurrentDot(-6));
    EXPECT_EQ(shownPage(), 1);
    tests::saveGrab(harness->grab(), QStringLiteral("report-pager-dots-tablet"));

    // Ctrl+Page Down and Ctrl+Page Up.
    harness->pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shownPage(), 2);
    // The bar's title changes with the page when keys turn it, not just the page number.
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("List 3"));
    harness->pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    // Two presses with no wait between them must turn two pages, from 2 to 0.
    harness->pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shownPage(), 0);
    harness->pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shownPage(), 0) << "nothing before the first page";
    harness->pressKey(Qt::Key_PageDown);
    EXPECT_EQ(shownPage(), 0) << "Page Down alone scrolls, it does not turn";
}

// Escape has to do more than close the popover: the page keys must reach the pager again
// afterwards. Each half therefore ends with a turn, to page 1 after the tab list and back to 0
// after the right menu.
TEST_F(ReportPager, Escape_ClosesTheTabListAndTheRightMenu_TheKeysWorkAgainAfter)
{
    openReport(kit::DeviceProfile::tablet());
    ASSERT_EQ(screen->templatesControllersArray().size(), 3u);

    // The tab list, from a click on the title away from the dots.
    ASSERT_TRUE(harness->tap(screen->titleView()->label()));
    // The popover is checked before Escape is pressed, as otherwise the wait for its absence would
    // succeed at once and prove nothing.
    ASSERT_NE(harness->currentPopover(), nullptr);
    ASSERT_TRUE(dynamic_cast<ZLSimpleTableViewController *>(harness->topViewController()));
    harness->pressKey(Qt::Key_Escape);
    // Closing may take several rounds of the main queue, so the condition flushes and looks again
    // each time. The limit turns a popover that never closes into a failure instead of a hang.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(); return harness->currentPopover() == nullptr; }, 20000));
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf is false for the widget itself, so focus on the navigation view needs its own
    // comparison.
    EXPECT_TRUE(focus && (focus == navigation->view() || navigation->view()->isAncestorOf(focus))) << "the focus is back below";
    harness->pressKey(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shownPage(), 1);

    // The right menu.
    ASSERT_TRUE(harness->tap(*screen->menuButton()));
    ASSERT_TRUE(dynamic_cast<TemplatesRightMenuViewController *>(harness->topViewController()));
    harness->pressKey(Qt::Key_Escape);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(); return harness->currentPopover() == nullptr; }, 20000));
    // With the menu gone the navigation controller is on top again, so no other controller is left
    // above the pager to take the next key.
    EXPECT_EQ(harness->topViewController(), navigation.get());
    harness->pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(shownPage(), 0);
}

} // namespace
} // namespace templatestest
