/*
 * Checks that a screen which is being destroyed, or is already gone, is no longer called by the
 * tables, collections, gestures and bar buttons it served. The counting screens share a probe with
 * the test: their destructors raise its flag, and calls arriving after that are counted apart and
 * expected to be zero. A screen goes at once when its parent and the test let go of it from
 * outside. When it is let go inside a call that came from its own view or bar button, it has to
 * last until that call returns, and a flush then completes the release.
 */
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace kit;

namespace teardown_test {

// Outlives the screens it watches: what they were asked, and whether anything reached them after
// their teardown began.
struct Probe
{
    // Raised in the body of a watched screen's destructor and not lowered again, so calls that
    // arrive while its members are being destroyed, or later, count as late.
    bool tearingDown = false;
    bool controllerFoundDuringTeardown = false;
    // Includes the calls made before teardown. A total above zero shows that the table really
    // reached the screen, without which a late count of zero would mean little.
    int calls = 0;
    int callsDuringTeardown = 0;
    void called()
    {
        ++calls;
        if (tearingDown)
            ++callsDuringTeardown;
    }
};

// A member that drives the table while it is destroyed, as a screen's model observer might:
// it scrolls, reloads and announces changes while the rest of the screen is already gone.
struct TableDriver
{
    QPointer<TableView> table;
    ~TableDriver()
    {
        // The pointer is null when the screen's view was never loaded or the table has already
        // been deleted.
        if (!table)
            return;
        // At 6,000 points row 136 is at the top, far from the rows shown before, so a table that
        // still had its source would have to ask it for cells.
        table->setContentOffset(QPoint(0, 6000));
        table->reloadRows({IndexPath{0, 3}});
        table->insertRows({IndexPath{0, 0}});
        table->reloadData();
        table->setContentOffset(QPoint(0, 200));
    }
};

// Its own table's data source and delegate, as most list screens are.
class RowsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    explicit RowsScreen(std::shared_ptr<Probe> probe) : m_probe(std::move(probe)) {}
    ~RowsScreen() override
    {
        // A destructor's body runs before the members are destroyed, so the flag is up before
        // m_driver starts to drive the table.
        m_probe->tearingDown = true;
        // Asked while the screen's view may still be on display. The expected answer is none,
        // since a controller found now would be one whose destruction has begun.
        m_probe->controllerFoundDuringTeardown = ViewController::controllerForView(viewIfLoaded()) != nullptr;
    }

    void viewDidLoad() override
    {
        auto *table = new TableView(TableView::Style::Plain, view());
        table->setGeometry(view()->rect());
        view::setAutoresizingMask(table, view::FlexibleWidth | view::FlexibleHeight);
        table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
        // Plain pointers do not prolong the screen's life. The table belongs to the screen's own
        // view, so a lasting shared reference here would keep the screen alive through itself.
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->reloadData();
        table->show();
        m_driver.table = table;
    }
    // Null until the view is loaded, and again once the table has been deleted.
    TableView *table() const { return m_driver.table; }

    int numberOfRowsInSection(TableView *, int) override
    {
        m_probe->called();
        return m_rows;
    }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
    {
        m_probe->called();
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), indexPath);
        // The titles repeat every three rows: row 4 gives 4 % 3 = 1, Beta.
        cell->textLabel()->setText(m_titles.value(indexPath.row % m_titles.size()));
        return cell;
    }
    int heightForRowAtIndexPath(TableView *, const IndexPath &) override
    {
        m_probe->called();
        return 44;
    }
    // Counted like the requests for data, so a late display or scroll notification shows up too.
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) override { m_probe->called(); }
    void didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &) override { m_probe->called(); }
    void scrollViewDidScroll(ScrollView *) override { m_probe->called(); }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &) override
    {
        m_probe->called();
        // The callback may drop the last outside reference to this screen, so the table has to
        // hold its delegate until this function returns.
        if (onSelect)
            onSelect();
    }

    std::function<void()> onSelect;

private:
    // Declared before the other data members and therefore destroyed after them. While m_driver's
    // destructor drives the table, the probe, row count and titles still exist, and a stray call
    // would be counted.
    std::shared_ptr<Probe> m_probe;
    int m_rows = 1000;
    QStringList m_titles = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    TableDriver m_driver; // destroyed first of the members, while the table is still on screen
};

// A plain screen holding a child screen whose view is inside its own.
Ref<ViewController> parentWithChild(test::Harness &harness, const Ref<ViewController> &child)
{
    auto parent = std::make_shared<ViewController>();
    harness.setRootViewController(parent);
    // The parent now holds the child. To destroy the child, a test has to remove it from the
    // parent as well as drop its own reference.
    parent->addChildViewController(child);
    view::addSubview(parent->view(), child->view());
    view::setFrame(child->view(), parent->view()->rect());
    child->didMoveToParentViewController(parent.get());
    return parent;
}

} // namespace teardown_test

using namespace teardown_test;

TEST(Teardown, ScreenThatIsItsOwnDataSource_ReleasedWhileItsTableScrollsAndReloads_IsNeverCalled)
{
    // The stepped clock lets the test stop an animated scroll part-way, here after 0.1 seconds.
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto probe = std::make_shared<Probe>();
    auto screen = std::make_shared<RowsScreen>(probe);
    auto parent = parentWithChild(harness, screen);
    harness.flush();
    QPointer<TableView> table = screen->table();
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->isVisible());
    ASSERT_FALSE(table->visibleCells().empty());
    ASSERT_GT(probe->calls, 0);

    // Mid-scroll, with a row selected and rows fading out, the screen goes while its view is
    // still on screen.
    table->selectRow(IndexPath{0, 2}, false, TableView::ScrollPosition::None);
    table->reloadRows({IndexPath{0, 0}, IndexPath{0, 1}}, TableView::RowAnimation::Fade);
    table->setContentOffset(QPoint(0, 3000), true);
    harness.advance(0.1);
    // Gives up the parent's reference first, so the test's own is the last and reset() runs the
    // destructor on the spot. The expired pointer below shows that the table kept no reference.
    screen->removeFromParentViewController();
    std::weak_ptr<RowsScreen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired());
    // Gives the scroll and the fades time to run to their end without the screen, when a callback
    // left behind would fire.
    harness.advance(2.0);
    harness.flush();

    EXPECT_TRUE(probe->tearingDown);
    EXPECT_EQ(probe->callsDuringTeardown, 0);
    EXPECT_FALSE(probe->controllerFoundDuringTeardown);
    EXPECT_FALSE(table) << "the view goes with its screen";
}

namespace teardown_test {

// The two ways to hand a table its data source and delegate. In neither does the table keep the
// object alive.
enum class SourceKind { SharedObject, ScreenByPlainPointer };

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the enum's
// namespace. Failure messages then show the words instead of raw bytes.
void PrintTo(SourceKind kind, std::ostream *os)
{
    *os << (kind == SourceKind::SharedObject ? "shared object" : "screen by plain pointer");
}

class GoneDataSourceTest : public ::testing::TestWithParam<SourceKind>
{
};

} // namespace teardown_test

TEST_P(GoneDataSourceTest, TableWhoseDataSourceHasGone_HasNoRowsAndCallsNothing)
{
    test::Harness harness;
    auto host = std::make_shared<ViewController>();
    harness.setRootViewController(host);
    // The table belongs to the host's view and not to its data source, so it outlives the source.
    auto *table = new TableView(TableView::Style::Plain, host->view());
    table->setGeometry(host->view()->rect());
    table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
    table->show();

    auto probe = std::make_shared<Probe>();
    auto source = std::make_shared<RowsScreen>(probe);
    if (GetParam() == SourceKind::SharedObject) {
        table->setDataSource(Ref<TableViewDataSource>(source));
        table->setTableDelegate(Ref<TableViewDelegate>(source));
    } else {
        table->setDataSource(source.get());
        table->setTableDelegate(source.get());
    }
    table->reloadData();
    harness.flush();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1000);
    ASSERT_FALSE(table->visibleCells().empty());

    // Drops the last reference. If the table held one of its own, the two getters below would
    // still return the source.
    source.reset();
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->tableDelegate(), nullptr);
    // Whatever asks next finds no rows.
    table->setContentOffset(QPoint(0, 5000));
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    // These updates name rows that no longer exist. They have to leave the table empty and must
    // not reach the former source.
    table->reloadRows({IndexPath{0, 1}});
    table->insertRows({IndexPath{0, 0}});
    table->reloadData();
    table->setContentOffset(QPoint(0, 0), true);
    harness.flush();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_EQ(probe->callsDuringTeardown, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, GoneDataSourceTest,
                         ::testing::Values(SourceKind::SharedObject, SourceKind::ScreenByPlainPointer),
                         [](const ::testing::TestParamInfo<SourceKind> &info) {
                             // Test names may hold letters, digits and underscores, so the wording
                             // with spaces that PrintTo writes cannot be used here.
                             return std::string(info.param == SourceKind::SharedObject ? "SharedObject" : "ScreenByPlainPointer");
                         });

namespace teardown_test {

class ItemsScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    explicit ItemsScreen(std::shared_ptr<Probe> probe) : m_probe(std::move(probe)) {}
    ~ItemsScreen() override { m_probe->tearingDown = true; }

    int numberOfItemsInSection(CollectionView *, int) override
    {
        m_probe->called();
        return 500;
    }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collection, const IndexPath &indexPath) override
    {
        m_probe->called();
        return collection->dequeueReusableCell(QStringLiteral("item"), indexPath);
    }
    void willDisplayCell(CollectionView *, CollectionViewCell *, const IndexPath &) override { m_probe->called(); }

private:
    std::shared_ptr<Probe> m_probe;
};

} // namespace teardown_test

TEST(Teardown, CollectionWhoseDataSourceHasGone_HasNoItemsAndCallsNothing)
{
    test::Harness harness;
    auto host = std::make_shared<ViewController>();
    harness.setRootViewController(host);
    auto layout = std::make_shared<FlowLayout>();
    auto *collection = new CollectionView(layout, host->view());
    collection->setGeometry(host->view()->rect());
    collection->registerCellClass(QStringLiteral("item"), [] { return new CollectionViewCell; });
    collection->show();
    auto probe = std::make_shared<Probe>();
    auto source = std::make_shared<ItemsScreen>(probe);
    // Plain pointers again; the collection belongs to the host's view, so it is still there when
    // the source goes.
    collection->setDataSource(source.get());
    collection->setCollectionDelegate(source.get());
    collection->reloadData();
    harness.flush();
    ASSERT_FALSE(collection->visibleCells().empty());

    source.reset();
    collection->setContentOffset(QPoint(0, 4000));
    EXPECT_EQ(collection->numberOfSections(), 0);
    EXPECT_TRUE(collection->visibleCells().empty());
    // Announces an item with no source left to back it. The batch and the reload after it both
    // have to end with no cells.
    collection->performBatchUpdates([&] { collection->insertItems({IndexPath{0, 0}}); });
    collection->reloadData();
    harness.flush();
    EXPECT_TRUE(collection->visibleCells().empty());
    EXPECT_EQ(probe->callsDuringTeardown, 0);
}

TEST(Teardown, ScreenReleasedInsideItsOwnTablesCall_GoesOnALaterTurn)
{
    test::Harness harness;
    auto probe = std::make_shared<Probe>();
    auto screen = std::make_shared<RowsScreen>(probe);
    auto parent = parentWithChild(harness, screen);
    harness.flush();
    QPointer<TableView> table = screen->table();
    ASSERT_TRUE(table);
    TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_TRUE(cell);

    // Choosing a row lets go of the screen, as a screen that closes itself does.
    Ref<RowsScreen> *holder = &screen;
    bool aliveAfterRelease = false;
    // Captures a pointer to the test's reference and not a copy of it. A copy stored in onSelect
    // would make the screen hold itself, and it would never be destroyed.
    screen->onSelect = [holder, &aliveAfterRelease] {
        std::weak_ptr<RowsScreen> weak = *holder;
        (*holder)->removeFromParentViewController();
        holder->reset();
        // The parent's reference and the test's are both gone here, while the screen's own
        // didSelectRowAtIndexPath is still running further up the stack.
        aliveAfterRelease = !weak.expired();
    };
    std::weak_ptr<RowsScreen> weak = screen;
    ASSERT_TRUE(harness.tap(cell));
    EXPECT_TRUE(aliveAfterRelease) << "the table holds its delegate for the call";
    // Lets the postponed release happen. The screen's destructor then runs and its table goes with
    // its view.
    harness.flush();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(table);
    EXPECT_EQ(probe->callsDuringTeardown, 0);
}

namespace teardown_test {

// Sets itself as its table's data source before it is held by a shared reference.
class EarlySource : public ViewController, public TableViewDataSource
{
public:
    explicit EarlySource(std::shared_ptr<Probe> probe) : m_probe(std::move(probe))
    {
        // make_shared sets up the shared reference after this constructor returns, so there is
        // none to follow when setDataSource is called; the table has to pick it up later.
        table = new TableView;
        table->setDataSource(this);
    }
    ~EarlySource() override
    {
        m_probe->tearingDown = true;
        // Drives the table from inside the destructor, so the table must still exist. This class
        // does not own it.
        table->reloadData();
    }
    int numberOfRowsInSection(TableView *, int) override
    {
        m_probe->called();
        return 3;
    }
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &) override
    {
        m_probe->called();
        return new TableViewCell;
    }

    TableView *table;

private:
    std::shared_ptr<Probe> m_probe;
};

} // namespace teardown_test

TEST(Teardown, ScreenThatBecameADataSourceInItsConstructor_IsFollowedOnceShared)
{
    auto probe = std::make_shared<Probe>();
    auto screen = std::make_shared<EarlySource>(probe);
    // Takes over the table made in the screen's constructor. It has to last beyond the reset
    // below, because the screen's destructor still calls it.
    std::unique_ptr<TableView> table(screen->table);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    screen.reset();
    EXPECT_TRUE(probe->tearingDown);
    EXPECT_EQ(probe->callsDuringTeardown, 0);
    EXPECT_EQ(table->numberOfSections(), 0);
}

TEST(Teardown, ParentReleased_ChildHeldElsewhereKeepsItsViewAndLoadsItOnce)
{
    test::Harness harness;
    auto parent = std::make_shared<ViewController>();
    harness.setRootViewController(parent);
    int loads = 0;
    class Counted : public ViewController
    {
    public:
        explicit Counted(int &loads) : m_loads(loads) {}
        void viewDidLoad() override { ++m_loads; }

    private:
        int &m_loads;
    };
    auto child = std::make_shared<Counted>(loads);
    parent->addChildViewController(child);
    view::addSubview(parent->view(), child->view());
    child->didMoveToParentViewController(parent.get());
    QPointer<QWidget> childView = child->view();

    // Replacing the root drops the harness's reference to the old parent, which leaves the test's
    // own as the last.
    harness.setRootViewController(std::make_shared<ViewController>());
    std::weak_ptr<ViewController> weakParent = parent;
    parent.reset();
    ASSERT_TRUE(weakParent.expired());

    // The child's view lay inside the parent's, and a QWidget deletes its children, so it must
    // have been taken out before the parent's view went.
    EXPECT_TRUE(childView);
    EXPECT_EQ(child->parentViewController(), nullptr);
    // Asking again returns the same view and does not load a second one, so the count stays at 1.
    EXPECT_EQ(child->view(), childView.data());
    EXPECT_EQ(loads, 1);
}

namespace teardown_test {

// A screen that closes itself from its own view: a tap on its view or its bar button.
class ClosingScreen : public ViewController
{
public:
    std::function<void()> onClose;
    // Optional. When set, it points to a flag of the caller's that has to outlive the screen.
    bool *destroyed = nullptr;
    ~ClosingScreen() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void viewDidLoad() override
    {
        auto *area = new QWidget(view());
        area->setObjectName(QStringLiteral("closing.area"));
        area->setGeometry(0, 100, 200, 200);
        // Captures a plain this. The recognizer hangs on the screen's own view, so a shared
        // reference would keep the screen alive through itself.
        auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) { close(); });
        addGestureRecognizer(area, tap);
        navigationItem().setRightBarButtonItems(
            {BarButtonItem::withTitle(QStringLiteral("Close"), BarButtonItem::Style::Plain, [this](BarButtonItem &) { close(); })});
    }
    void close()
    {
        // The callback may release every outside reference, yet the title is read from this object
        // afterwards. Whoever called close() has to keep the screen alive until it returns.
        if (onClose)
            onClose();
        // A member read after the last reference went, as a screen's own action does.
        closedTitle = title();
    }
    QString closedTitle;
};

} // namespace teardown_test

TEST(Teardown, ScreenReleasedInsideItsOwnGestureOrBarButtonAction_GoesOnALaterTurn)
{
    for (const bool byBarButton : {false, true}) {
        SCOPED_TRACE(byBarButton ? "bar button" : "gesture");
        test::Harness harness;
        bool destroyed = false;
        auto screen = std::make_shared<ClosingScreen>();
        screen->destroyed = &destroyed;
        screen->setTitle(QStringLiteral("Closing"));
        // The navigation controller holds the screen and the parent holds the navigation
        // controller, so the test's own references are not the only ones to let go.
        auto navigation = std::make_shared<NavigationController>(screen);
        auto root = parentWithChild(harness, navigation);
        harness.flush();

        Ref<NavigationController> *holder = &navigation;
        Ref<ClosingScreen> *own = &screen;
        bool aliveAfterRelease = false;
        std::weak_ptr<ClosingScreen> weak = screen;
        // Holds the screen by a weak reference and the others by plain pointers. A shared
        // reference stored in the screen's own onClose would be a cycle, and the destroyed flag
        // would never be set.
        screen->onClose = [holder, own, &aliveAfterRelease, weak] {
            (*holder)->removeFromParentViewController();
            holder->reset();
            // The navigation controller's references went first; this drops the test's own hold on
            // the screen. What keeps the screen alive now is the call in progress.
            own->reset();
            aliveAfterRelease = !weak.expired();
        };
        if (byBarButton) {
            ASSERT_FALSE(weak.lock()->navigationItem().rightBarButtonItems().empty());
            ASSERT_TRUE(harness.tap(*weak.lock()->navigationItem().rightBarButtonItems().front()));
        } else {
            ASSERT_TRUE(harness.tap(QStringLiteral("closing.area")));
        }
        EXPECT_TRUE(aliveAfterRelease) << "held for the call";
        harness.flush();
        EXPECT_TRUE(destroyed) << "gone once the call has unwound";
    }
}
