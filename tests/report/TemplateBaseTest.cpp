// The template screen base: the data-item broadcast, the filters, the empty and no-data states,
// pull-to-refresh without a report screen, and the pager's scroll permission and size changes.

#include "ReportTestSupport.h"

#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "platform/kit/Label.h"
#include "platform/kit/Transition.h"

using namespace reporttest;

namespace {

// A recording delegate: one flag decides the answer for every operation, so a test switches all
// optional calls on or off together, and the two overrides only log what got through, names for
// menu actions and a count for details.
class Delegate : public ZLTemplateDelegate
{
public:
    bool answersAll = false;
    QStringList menuActions;
    int details = 0;
    bool answers(Operation) const override { return answersAll; }
    void templateRightMenuDidSelectAction(const QString &name) override { menuActions << name; }
    void moveToDetailedViewWithGrid(const Ref<ZLTemplate> &, const Ref<ZLDIRow> &) override { ++details; }
};

// Vetoes every swipe, so the pager test can tell that the pager asked the page and obeyed the
// answer.
class RefusingPage : public TestPage
{
public:
    bool templatesPageViewControllerShouldBeginScroll(TemplatesPageViewController *) override { return false; }
};

// Records each size change it hears, then hands it on to TestPage so the ordinary page handling
// still runs.
class SizePage : public TestPage
{
public:
    std::vector<QSize> sizes;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override
    {
        sizes.push_back(size);
        TestPage::viewWillTransitionToSize(size, coordinator);
    }
};

// Walks all descendants of the root, not just direct children, and counts those that cast to View,
// subclasses included; the root itself is not counted. The tests use it to show that a replaced
// view has left the tree and is not lying hidden under the new one.
template <class View>
int countOf(QWidget *root)
{
    int count = 0;
    for (QWidget *child : root->findChildren<QWidget *>())
        count += dynamic_cast<View *>(child) != nullptr;
    return count;
}

} // namespace

TEST_F(ReportScreenTest, DataItemBroadcast_ReachesEveryObservingPageOnly)
{
    auto first = std::make_shared<TestPage>();
    auto second = std::make_shared<TestPage>();
    auto unloaded = std::make_shared<TestPage>();
    // Asking for the view loads the page, and loading is what starts it observing. The third page
    // is deliberately never asked, so it must stay deaf to the broadcast.
    first->view();
    second->view();
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("DI_ORDERS"));
    // A null id posted through the helper must go nowhere: both pages still hold the single
    // DI_ORDERS entry afterwards.
    TabContainerViewController::postUpdateNotifForDataItem(QString());
    EXPECT_EQ(first->updates, QStringList{QStringLiteral("DI_ORDERS")});
    EXPECT_EQ(second->updates, QStringList{QStringLiteral("DI_ORDERS")});
    EXPECT_TRUE(unloaded->updates.isEmpty()) << "a page observes from its load";

    // The bare notification, posted past the helper and without an id, does arrive and is recorded
    // as an empty string. That makes two updates for the first page.
    platform::NotificationCenter::defaultCenter().post(TabContainerViewController::kUpdateDataItemNotifName);
    EXPECT_EQ(first->updates, (QStringList{QStringLiteral("DI_ORDERS"), QString()}));

    // A destroyed page must drop out of the broadcast without disturbing the others: the first
    // page goes from two updates to three. After it unregisters itself, DI_Y leaves the count at
    // three.
    second.reset();
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("DI_X"));
    EXPECT_EQ(first->updates.size(), 3);
    first->unRegisterForDataItemID();
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("DI_Y"));
    EXPECT_EQ(first->updates.size(), 3);
}

TEST_F(ReportScreenTest, ReloadWithFilters_TabFilterOnlyWhenAsked)
{
    TestPage page;
    TabContainerViewController::FilterDict tab;
    const FilterKeyRef key = FilterKey::initWithName({}, QStringLiteral("C2"), {}, false, QStringLiteral(""));
    tab.insert(key, {QStringLiteral("North")});
    page.reloadWithReportFilter({}, tab, true);
    EXPECT_EQ(page.filters, 1);
    ASSERT_TRUE(page.filterDict().has_value());
    // With the last argument false the missing tab filter must not overwrite the stored one. The
    // reload itself still happens, so the filter count rises to 2 while North stays under the same
    // key.
    page.reloadWithReportFilter({}, std::nullopt, false);
    EXPECT_EQ(page.filters, 2);
    ASSERT_TRUE(page.filterDict().has_value()) << "kept";
    EXPECT_EQ(page.filterDict()->value(key), QStringList{QStringLiteral("North")});
}

TEST_F(ReportScreenTest, EmptyStateAndNoData_FramesAndReplacement)
{
    auto page = std::make_shared<TestPage>();
    page->view()->resize(400, 600);
    // Hiding before anything was shown must be harmless and leave no view behind.
    page->hideEmptyStateView();
    EXPECT_EQ(page->emptyStateView(), nullptr);

    page->showEmptyStateView(QString(), QImage(), QMargins(0, 44, 0, 0));
    ZLEmptyStateView *first = page->emptyStateView();
    ASSERT_NE(first, nullptr);
    // The margins are cut from the page's bounds: a top margin of 44 moves the view down and
    // leaves 600 - 44 = 556 of height.
    EXPECT_EQ(kit::view::frame(first), QRect(0, 44, 400, 556));
    page->showEmptyStateView(QStringLiteral("No matches"), QImage(), QMargins(0, 0, 0, 45));
    ASSERT_NE(page->emptyStateView(), nullptr);
    EXPECT_NE(page->emptyStateView(), first);
    EXPECT_EQ(countOf<ZLEmptyStateView>(page->view()), 1);
    // A bottom margin shortens the view without moving it: 600 - 45 = 555.
    EXPECT_EQ(kit::view::frame(page->emptyStateView()), QRect(0, 0, 400, 555));
    if (page->emptyStateView()->msgLabel()) {
        EXPECT_EQ(page->emptyStateView()->msgLabel()->text(), QStringLiteral("No matches"));
    }
    // Becoming the root gives the page the window's size. The comparison uses the size actually
    // shown, so it holds for whatever device profile the harness has.
    harness.setRootViewController(page);
    harness.flush();
    const QSize shown = page->view()->size();
    EXPECT_EQ(kit::view::frame(page->emptyStateView()).size(), shown - QSize(0, 45)) << "pinned to the page";
    page->hideEmptyStateView();
    EXPECT_EQ(page->emptyStateView(), nullptr);

    page->showNoDataLabelWithFrame(QRect(0, 0, 400, 600));
    ASSERT_NE(page->emptyDataView(), nullptr);
    // The label view is inset by 40 at the sides and 50 at top and bottom: 400 - 80 = 320 wide and
    // 600 - 100 = 500 high.
    EXPECT_EQ(kit::view::frame(page->emptyDataView()), QRect(40, 50, 320, 500));
    EXPECT_EQ(page->emptyDataView()->label()->text(), EmptyDataView::DefaultText);
    page->showNoDataLabelWithFrame(QRect(0, 0, 400, 600), QStringLiteral("No orders"));
    EXPECT_EQ(countOf<EmptyDataView>(page->view()), 1);
    EXPECT_EQ(page->emptyDataView()->label()->text(), QStringLiteral("No orders"));
    page->removeNoDataLabel();
    EXPECT_EQ(page->emptyDataView(), nullptr);
}

TEST_F(ReportScreenTest, RefreshAndDetail_OnlyThroughADelegateThatAnswers)
{
    auto delegate = std::make_shared<Delegate>();
    auto page = std::make_shared<TestPage>();
    page->view();
    page->setTemplateDelegate(delegate.get());
    kit::RefreshControl *control = page->scroll->refreshControl();
    // Both passes run on the same page and the totals are read afterwards, so a single Refresh and
    // a single detail mean that only one of the two passes was forwarded.
    for (bool answers : {false, true}) {
        delegate->answersAll = answers;
        control->refreshFromUser();
        // The spinner has to stop in both passes, also when the delegate does not take the
        // refresh.
        EXPECT_FALSE(control->isRefreshing());
        page->openDetailedForGrid({}, {});
    }
    EXPECT_EQ(delegate->menuActions, QStringList{QStringLiteral("Refresh")});
    EXPECT_EQ(delegate->details, 1);
}

TEST_F(ReportScreenTest, Pager_AsksThePageBeforeASwipeAndForwardsSizesToHiddenPages)
{
    auto pager = std::make_shared<TemplatesPageViewController>();
    harness.setRootViewController(pager);
    auto refusing = std::make_shared<RefusingPage>();
    auto hidden = std::make_shared<SizePage>();
    pager->setViewControllers({refusing}, kit::PageViewControllerNavigationDirection::Forward, false);
    pager->addLoadedViewController(refusing);
    pager->addLoadedViewController(hidden);
    // Adding the same page twice must keep one entry, hence two loaded controllers after three
    // calls.
    pager->addLoadedViewController(hidden);
    harness.flush();
    EXPECT_EQ(pager->loadedViewControllers().size(), 2u);

    // The drag callback is called directly in place of a real gesture; the page's refusal shows as
    // scrolling being switched off.
    pager->scrollViewWillBeginDragging(pager->scrollView());
    EXPECT_FALSE(pager->scrollView()->isScrollEnabled());

    // The second page was only added to the loaded list and never set as the shown one, so a size
    // recorded there can only have been passed on by the pager.
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    EXPECT_FALSE(hidden->sizes.empty()) << "a page not on show hears the size change";
    pager->clearLoadedViewControllers();
    EXPECT_TRUE(pager->loadedViewControllers().empty());
}
