// Pull-to-refresh on the kit's scroll views, and F5 standing in for the pull on the desktop.

#include "platform/kit/CollectionView.h"
#include "tests/support/TestEnvironment.h"
#include "platform/kit/PageViewController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace kit;

namespace refresh_test {

enum class Kind { Table, Collection, Plain };

// A screen filled by one scroll view of the chosen kind, with a refresh control on it.
class RefreshingScreen : public ViewController, public TableViewDataSource, public CollectionViewDataSource
{
public:
    explicit RefreshingScreen(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    // Both widgets are held through QPointer, so these fields read as null before viewDidLoad and
    // again once the widgets are destroyed.
    QPointer<ScrollView> scroll;
    QPointer<RefreshControl> refresh;
    int refreshed = 0;

    // Each branch leaves its widget in `scroll`, so the sizing and the refresh control setup after
    // the switch are the same for the three kinds.
    void viewDidLoad() override
    {
        switch (m_kind) {
        case Kind::Table: {
            auto *table = new TableView(TableView::Style::Plain, view());
            // The identifier must match the one cellForRowAtIndexPath dequeues with, and it is
            // registered before the reload that asks for cells.
            table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
            table->setDataSource(this);
            scroll = table;
            break;
        }
        case Kind::Collection: {
            auto layout = std::make_shared<FlowLayout>();
            layout->setItemSize(QSize(100, 100));
            auto *collection = new CollectionView(layout, view());
            collection->registerCellClass(QStringLiteral("item"), [] { return new CollectionViewCell; });
            collection->setDataSource(this);
            scroll = collection;
            break;
        }
        case Kind::Plain:
            scroll = new ScrollView(view());
            // No data source gives a plain scroll view its extent, so the content size is set by
            // hand.
            scroll->setContentSize(QSize(375, 2000));
            break;
        }
        scroll->setGeometry(view()->rect());
        // The frame is copied from the view as it is at load time; the flexible mask lets it
        // follow later size changes.
        view::setAutoresizingMask(scroll, view::FlexibleWidth | view::FlexibleHeight);
        refresh = new RefreshControl;
        view::setTag(refresh, 111);
        refresh->setTitle(QStringLiteral("Refreshing..."));
        // The action only counts and never ends the refresh, so the control stays refreshing until
        // a test calls endRefreshing().
        refresh->setAction([this] { ++refreshed; });
        scroll->setRefreshControl(refresh);
        scroll->show();
        // The casts give null for the other kinds, so a plain scroll view skips both reloads.
        // Reloading comes last, when the data source, frame and refresh control are in place.
        if (auto *table = dynamic_cast<TableView *>(scroll.data()))
            table->reloadData();
        if (auto *collection = dynamic_cast<CollectionView *>(scroll.data()))
            collection->reloadData();
    }
    int numberOfRowsInSection(TableView *, int) override { return 40; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), indexPath);
        // Rows count from zero, so row 0 reads "Row 1" and row 39 reads "Row 40".
        cell->textLabel()->setText(QStringLiteral("Row %1").arg(indexPath.row + 1));
        return cell;
    }
    int numberOfItemsInSection(CollectionView *, int) override { return 40; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collection, const IndexPath &indexPath) override
    {
        return collection->dequeueReusableCell(QStringLiteral("item"), indexPath);
    }
};

struct KindCase
{
    const char *name;
    Kind kind;
};

// Test lines name a case by its name.
void PrintTo(const KindCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class RefreshKindTest : public ::testing::TestWithParam<KindCase>
{
protected:
    test::Harness harness;
};

} // namespace refresh_test

using namespace refresh_test;

// Follows one control through a whole cycle: idle at offset 0, held at minus the control's height
// while refreshing, back at 0 once ended, then started again.
TEST_P(RefreshKindTest, F5_RefreshesOnceUntilEnded)
{
    auto screen = std::make_shared<RefreshingScreen>(GetParam().kind);
    harness.setRootViewController(screen);
    // `scroll` is set in viewDidLoad, so this also shows that the view was loaded. It stops the
    // test before the pointer is used.
    ASSERT_TRUE(screen->scroll);
    EXPECT_EQ(screen->scroll->contentOffset().y(), 0);

    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 1);
    EXPECT_TRUE(screen->refresh->isRefreshing());
    EXPECT_EQ(screen->scroll->contentOffset().y(), -RefreshControl::Height);

    // Already refreshing: the key does nothing more.
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 1);

    screen->refresh->endRefreshing();
    harness.flush();
    EXPECT_FALSE(screen->refresh->isRefreshing());
    EXPECT_EQ(screen->scroll->contentOffset().y(), 0);

    // With a modifier it is another key.
    harness.pressKey(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(screen->refreshed, 1);
    // The count goes from 1 to 2 only if the ended control accepts the key again and Ctrl+F5 did
    // not start a refresh.
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 2);
}

// The drag runs straight down from y 150 to y 400, 250 points, starting with the content at its
// top. The result must match what F5 gives: one action and the content held open by the control's
// height.
TEST_P(RefreshKindTest, PullPastTheHeight_Refreshes)
{
    auto screen = std::make_shared<RefreshingScreen>(GetParam().kind);
    harness.setRootViewController(screen);
    harness.pan(QPoint(200, 150), QPoint(200, 400), 0.5, 10);
    EXPECT_EQ(screen->refreshed, 1);
    EXPECT_TRUE(screen->refresh->isRefreshing());
    EXPECT_EQ(screen->scroll->contentOffset().y(), -RefreshControl::Height);
}

// Covers an action that calls endRefreshing() while it is still being run, so the refresh is over
// before the code that started it has finished.
TEST_P(RefreshKindTest, ActionThatEndsAtOnce_LetsTheContentGoBack)
{
    auto screen = std::make_shared<RefreshingScreen>(GetParam().kind);
    harness.setRootViewController(screen);
    RefreshControl *refresh = screen->refresh;
    // This replaces the action set in viewDidLoad, so it has to do the counting itself. If both
    // ran, the first key press would give 2 instead of 1.
    refresh->setAction([screen, refresh] {
        ++screen->refreshed;
        refresh->endRefreshing();
    });
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 1);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(screen->scroll->contentOffset().y(), 0);
    // The same check by dragging. The second count also shows that the refresh started by the key
    // left the control ready for use.
    harness.pan(QPoint(200, 150), QPoint(200, 400), 0.5, 10);
    EXPECT_EQ(screen->refreshed, 2);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(screen->scroll->contentOffset().y(), 0);
    // The offset alone could read 0 with an inset still in place, so the top inset is checked as
    // well.
    EXPECT_EQ(screen->scroll->contentInset().top(), 0);
}

// The name becomes part of the test's name, and GoogleTest accepts only letters, digits and
// underscores there. Names must also be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Kinds, RefreshKindTest,
                         ::testing::Values(KindCase{"Table", Kind::Table}, KindCase{"Collection", Kind::Collection},
                                           KindCase{"ScrollView", Kind::Plain}),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// Both pages have a loaded refresh control, so the counts tell which one F5 reached. Loading the
// second by hand matters: without a control of its own it could not react wrongly, and its 0 would
// prove nothing.
TEST(RefreshKeyTest, OnlyTheShownPageOfAPagerRefreshes)
{
    test::Harness harness;
    auto first = std::make_shared<RefreshingScreen>(Kind::Table);
    auto second = std::make_shared<RefreshingScreen>(Kind::Table);
    auto pager = std::make_shared<PageViewController>();
    pager->setViewControllers({first}, PageViewController::NavigationDirection::Forward, false);
    harness.setRootViewController(pager);
    // The second page's view exists but is not in the pager.
    second->loadViewIfNeeded();
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(first->refreshed, 1);
    EXPECT_EQ(second->refreshed, 0);
    // A control that is already refreshing ignores F5. Ending this one first means that a count
    // still at 1 later on comes from the page no longer being shown.
    first->refresh->endRefreshing();

    pager->setViewControllers({second}, PageViewController::NavigationDirection::Forward, false);
    harness.flush();
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(first->refreshed, 1);
    EXPECT_EQ(second->refreshed, 1);
}

// The same screen is tried while covered and after the cover is dismissed. The final count of 1
// shows that the earlier 0 was due to the cover and not to a control that never worked.
TEST(RefreshKeyTest, ScreenCoveredByAnother_DoesNotRefresh)
{
    test::Harness harness;
    auto screen = std::make_shared<RefreshingScreen>(Kind::Table);
    harness.setRootViewController(screen);
    auto cover = std::make_shared<ViewController>();
    screen->present(cover, false);
    harness.flush();
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 0);
    cover->dismiss(false);
    harness.flush();
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(screen->refreshed, 1);
}

// Two scroll views share one screen and each has its own counter. The focused one is created
// second, so simply taking the first scroll view found would raise the left counter and fail the
// test.
TEST(RefreshKeyTest, TheScrollViewHoldingTheFocusIsChosen)
{
    test::Harness harness;
    auto screen = std::make_shared<ViewController>();
    harness.setRootViewController(screen);
    int leftRefreshed = 0, rightRefreshed = 0;
    // `counter` refers to the caller's variable, so the inner lambda may keep using it after
    // makeSide returns. The two variables must outlive the controls' actions.
    auto makeSide = [&](int x, int &counter) {
        auto *scroll = new ScrollView(screen->view());
        scroll->setGeometry(x, 0, 187, 667);
        auto *control = new RefreshControl;
        control->setAction([&counter] { ++counter; });
        scroll->setRefreshControl(control);
        scroll->show();
        return scroll;
    };
    makeSide(0, leftRefreshed);
    // With a width of 187, the left side covers x 0 to 186 and this one 188 to 374, so they do not
    // overlap.
    ScrollView *right = makeSide(188, rightRefreshed);
    // The focus goes to a field inside the content view, not to the scroll view itself, so the
    // choice has to work from a descendant.
    auto *field = new QLineEdit(right->contentView());
    field->setGeometry(10, 10, 150, 30);
    field->show();
    harness.flush();
    field->setFocus();
    harness.pressKey(Qt::Key_F5);
    EXPECT_EQ(leftRefreshed, 0);
    EXPECT_EQ(rightRefreshed, 1);
}

TEST(RefreshKeyTest, Grab_TableWithItsRefreshControlShowing)
{
    test::Harness harness;
    auto screen = std::make_shared<RefreshingScreen>(Kind::Table);
    harness.setRootViewController(screen);
    screen->refresh->setTintColor(QColor(40, 40, 40));
    screen->refresh->setTitleColor(QColor(40, 40, 40));
    harness.pressKey(Qt::Key_F5);
    // Stops here if the key did not start a refresh, so that no picture is saved of a table
    // without its control showing.
    ASSERT_TRUE(screen->refresh->isRefreshing());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("table-refreshing")));
}
