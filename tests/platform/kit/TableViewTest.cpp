/*
 * Drives table views with simulated taps, pans and right-clicks, or calls them directly, then
 * checks which rows have cells, where rows and headers lie and what the delegate hears. Many cases
 * share a fixture whose screen is both data source and delegate of the table it builds when its
 * view loads, and which records the table's requests in counters and lists. A test sets the
 * screen's fields, shows it, acts, and flushes the harness where layout or animation has to
 * settle. Where rows change, the source's counts change before the table is told, because the
 * table compares the two.
 */
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QPushButton>

#include <QContextMenuEvent>
#include <set>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace kit;

namespace table_view_test {

class CountingCell : public TableViewCell
{
public:
    using TableViewCell::TableViewCell;
    // Goes up with each prepareForReuse call, so a value above zero shows that the cell has been
    // through the reuse queue.
    int reuses = 0;
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
};

// A table screen whose rows are "Row <n>" in as many sections as asked.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    // Entry s is the row count of section s, and the length is the number of sections: {3, 2, 3,
    // 3} means four. Editing it tells the table nothing, so the same change has to be announced to
    // the table, or the table reloaded.
    std::vector<int> rows = {100000};
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deselected;
    // One entry per request, repeats included, so its size bounds the requests made and not just
    // the distinct rows.
    std::vector<IndexPath> asked;
    // Goes up inside the cell factory, so handing out a recycled cell leaves it alone. Comparing
    // it before and after a scroll gives the number of new cells the scroll cost.
    int created = 0;
    // Read when the view loads, to set up the table, and again for each cell, so it has to be set
    // before the screen is shown.
    bool automatic = false;
    bool editable = false;
    std::vector<TableViewRowAction> actions;
    // The screen's view is the table's parent and deletes it; this pointer then reads as null
    // instead of dangling.
    QPointer<TableView> table;

    void viewDidLoad() override
    {
        table = new TableView(TableView::Style::Plain, view());
        table->setGeometry(view()->rect());
        view::setAutoresizingMask(table, view::FlexibleWidth | view::FlexibleHeight);
        // Registered ahead of reloadData, because the reload leads to cellForRowAtIndexPath, which
        // dequeues by this identifier.
        table->registerCellClass(QStringLiteral("row"), [this] {
            ++created;
            return new CountingCell(TableViewCell::Style::Default, QStringLiteral("row"));
        });
        if (automatic) {
            table->setRowHeight(TableView::AutomaticDimension);
            table->setEstimatedRowHeight(44);
        }
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->reloadData();
        table->show();
    }
    int numberOfSectionsInTableView(TableView *) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return rows[size_t(section)]; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        asked.push_back(p);
        TableViewCell *cell = t->dequeueReusableCell(QStringLiteral("row"), p);
        cell->textLabel()->setText(QStringLiteral("Row %1").arg(p.row));
        // Name and text are written when the table asks for a cell, and nothing here rewrites them
        // when an update moves it. The name therefore keeps the index path the cell was asked for:
        // once row 1 is deleted, the cell now at row 1 is still called row.0.2.
        cell->setObjectName(QStringLiteral("row.%1.%2").arg(p.section).arg(p.row));
        if (automatic) {
            cell->textLabel()->setWordWrap(true);
            // Row n gets 1 + (n % 5) * 30 words: 1 for row 0, 31 for row 1, 121 for row 4 and 1
            // again for row 5. Neighbouring rows so need different heights, and a recycled cell
            // does not keep the length of its former text.
            cell->textLabel()->setText(QString(QStringLiteral("word ")).repeated(1 + (p.row % 5) * 30));
        }
        return cell;
    }
    QString titleForHeaderInSection(TableView *, int section) override
    {
        // A single section has an empty title and its header takes no space, so row r starts at r
        // * 44 with the default height. From two sections on, headers appear and shift the rows
        // down.
        return rows.size() > 1 ? QStringLiteral("Section %1").arg(section) : QString();
    }
    bool canEditRowAtIndexPath(TableView *, const IndexPath &) override { return editable; }
    void commitEditingStyle(TableView *t, TableViewCellEditingStyle, const IndexPath &p) override
    {
        // The count goes down before the deletion is announced. With 10 rows, 9 is stored first,
        // and the table's own 10 - 1 then agrees with it; the other way round the two would differ
        // when the table compares them.
        --rows[size_t(p.section)];
        t->deleteRows({p}, TableView::RowAnimation::Fade);
    }
    std::vector<TableViewRowAction> editActionsForRowAtIndexPath(TableView *, const IndexPath &) override { return actions; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &p) override { selected.push_back(p); }
    void didDeselectRowAtIndexPath(TableView *, const IndexPath &p) override { deselected.push_back(p); }
};

struct TableFixture : ::testing::Test
{
    // Members are destroyed in reverse order, so the fixture's reference to the screen is dropped
    // before the harness goes.
    test::Harness harness;
    Ref<ListScreen> screen = std::make_shared<ListScreen>();

    // The screen's table pointer is set in viewDidLoad, so it is null until the screen has been
    // shown. Fields that shape the first reload, such as rows and automatic, are set before this
    // call.
    void show()
    {
        harness.setRootViewController(screen);
        harness.flush();
    }
    // The centre of the widget in its window's coordinates, the form in which a pan's start and
    // end points are given.
    QPoint screenPointOf(QWidget *w) const { return w->mapTo(w->window(), w->rect().center()); }
};

} // namespace table_view_test

using namespace table_view_test;

TEST_F(TableFixture, HundredThousandRows_OnlyVisibleRowsHaveCellsAndAskTheDataSource)
{
    show();
    TableView *table = screen->table;
    // The limits below are relative to this count, so they do not depend on the screen's size. The
    // 4 allows a few cells beyond the visible ones without letting their number follow the 100,000
    // rows.
    const int visible = int(table->indexPathsForVisibleRows().size());
    EXPECT_GT(visible, 5);
    EXPECT_LE(table->liveCellCount(), visible + 4);
    EXPECT_LE(screen->asked.size(), size_t(visible + 4));
    EXPECT_NE(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // Row 5000 starts 220,000 points down, far outside the viewport. Asking for its cell gives
    // null and does not create one.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5000}), nullptr);
    EXPECT_EQ(table->contentSize().height(), 100000 * 44);
}

TEST_F(TableFixture, ScrollingByPan_ReusesCellsAndKeepsTheirNumberBounded)
{
    show();
    TableView *table = screen->table;
    const int before = screen->created;
    // Five drags of 400 points carry the finger 2,000 points. The 1,500 checked below are about 34
    // rows of 44 points, far enough that cells of rows that have left are due to serve new ones.
    for (int i = 0; i < 5; ++i)
        harness.pan(QPoint(200, 600), QPoint(200, 200), 0.5, 10);
    harness.flush();
    EXPECT_GT(table->contentOffset().y(), 1500);
    EXPECT_LE(screen->created, before + 4);
    const auto rows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    // The screen's factory makes nothing but CountingCell, so the static cast holds.
    auto *cell = static_cast<CountingCell *>(table->cellForRowAtIndexPath(rows.front()));
    EXPECT_GT(cell->reuses, 0);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Row %1").arg(rows.front().row));
}

TEST_F(TableFixture, ScrollToRowInTheMiddle_ShowsItCentred)
{
    show();
    TableView *table = screen->table;
    table->scrollToRow({0, 50000}, TableView::ScrollPosition::Middle, false);
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 50000});
    ASSERT_NE(cell, nullptr);
    // A cell's geometry is in content coordinates, so subtracting the offset gives its place in
    // the viewport. The tolerance of 23 is half a 44-point row plus one point.
    const int middle = cell->geometry().center().y() - table->contentOffset().y();
    EXPECT_NEAR(middle, table->height() / 2, 23);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("Row 50000"));
}

TEST_F(TableFixture, TapOnARow_SelectsItAndASecondRowReplacesIt)
{
    show();
    TableView *table = screen->table;
    ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath({0, 2})));
    ASSERT_EQ(screen->selected.size(), 1u);
    EXPECT_EQ(screen->selected[0], (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath({0, 4})));
    // Without multiple selection a new choice clears the old one: row 2 is reported as deselected
    // and its cell loses the selected state, with no call from the screen.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_EQ(screen->deselected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    // The selection stays until the screen lets it go.
    table->deselectRow({0, 4}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableFixture, MultipleSelection_TapTogglesRows)
{
    show();
    TableView *table = screen->table;
    // A tap now adds its row without clearing the others, and a tap on a selected row takes it
    // out. The selection goes from {1} to {1, 3} and then to {3}.
    table->setAllowsMultipleSelection(true);
    harness.tap(table->cellForRowAtIndexPath({0, 1}));
    harness.tap(table->cellForRowAtIndexPath({0, 3}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}, {0, 3}}));
    harness.tap(table->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
}

TEST_F(TableFixture, SelectionDisabled_TapSelectsNothing)
{
    show();
    screen->table->setAllowsSelection(false);
    harness.tap(screen->table->cellForRowAtIndexPath({0, 1}));
    EXPECT_TRUE(screen->selected.empty());
}

TEST_F(TableFixture, AutomaticHeights_RowsTakeTheirCellsHeightOnceShown)
{
    screen->rows = {10000};
    screen->automatic = true;
    show();
    TableView *table = screen->table;
    const QRect first = table->rectForRowAtIndexPath({0, 0});
    // Row 4 holds 121 words that wrap over several lines, so its measured height replaces the
    // estimate and exceeds it. Row 0, with a single word, still comes out at 44.
    const QRect tall = table->rectForRowAtIndexPath({0, 4});
    EXPECT_EQ(first.height(), 44);
    EXPECT_GT(tall.height(), 44);
    // Rows never shown keep their estimate.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 9000}).height(), 44);
    // QRect::bottom() is top + height - 1. The first row, at 0 and 44 high, has its bottom at 43,
    // so the next row starts at 44 with neither gap nor overlap.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).top(), first.bottom() + 1);
}

// Rows of fixed height from the delegate, every other one of automatic height: the first row
// fixed, or the first row automatic.
class MixedHeightsScreen : public ListScreen
{
public:
    // Sets automatic here because viewDidLoad reads it. The delegate's height then decides row by
    // row: rows whose remainder by 2 equals fixedParity are 30 points high, the others are
    // measured.
    explicit MixedHeightsScreen(int fixedParity) : m_fixedParity(fixedParity) { automatic = true; }
    int heightForRowAtIndexPath(TableView *, const IndexPath &p) override
    {
        return p.row % 2 == m_fixedParity ? 30 : TableView::AutomaticDimension;
    }
    // Answers for every row but matters just for the automatic ones: a fixed row that was never
    // shown still reports 30, not 44.
    int estimatedHeightForRowAtIndexPath(TableView *, const IndexPath &) override { return 44; }

private:
    int m_fixedParity;
};

TEST(TableViewMixedHeights, AutomaticRowsBesideFixedOnesTakeTheirCellsHeight_FixedOnesKeepTheirs)
{
    for (const int fixedParity : {0, 1}) {
        SCOPED_TRACE(fixedParity == 0 ? "the first row fixed" : "the first row automatic");
        test::Harness harness;
        auto screen = std::make_shared<MixedHeightsScreen>(fixedParity);
        screen->rows = {1000};
        harness.setRootViewController(screen);
        harness.flush();
        TableView *table = screen->table;
        ASSERT_TRUE(table);
        // Picks two neighbours near the top. Parity 0 gives fixed row 2 and automatic row 3;
        // parity 1 gives fixed row 3 and automatic row 2. Subtracting 2 from the fixed row then
        // gives the first fixed one, 0 or 1.
        const int fixedRow = 2 + fixedParity;
        const int automaticRow = 3 - fixedParity;
        // Both widths are worked out before the first pass, so the second is half of the original.
        // The narrower table wraps the 61 or 91 words over more lines, and a height measured for
        // the first width must not survive the resize.
        for (const int width : {table->width(), table->width() / 2}) {
            table->resize(width, table->height());
            harness.flush();
            EXPECT_EQ(table->rectForRowAtIndexPath({0, fixedRow}).height(), 30);
            EXPECT_EQ(table->rectForRowAtIndexPath({0, fixedRow - 2}).height(), 30);
            TableViewCell *tall = table->cellForRowAtIndexPath({0, automaticRow});
            ASSERT_TRUE(tall);
            EXPECT_GT(table->rectForRowAtIndexPath({0, automaticRow}).height(), 44);
            // The row has to be as high as its cell reports for the table's present width, with
            // one point as the least.
            EXPECT_EQ(table->rectForRowAtIndexPath({0, automaticRow}).height(),
                      std::max(1, tall->heightForWidth(table->width())));
            // A row never shown keeps the delegate's estimate.
            EXPECT_EQ(table->rectForRowAtIndexPath({0, 900 + automaticRow}).height(), 44);
            // 900 is even, so adding it keeps the parity: row 902 or 903 is again a fixed one, and
            // its height comes from the delegate without the row being shown.
            EXPECT_EQ(table->rectForRowAtIndexPath({0, 900 + fixedRow}).height(), 30);
        }
    }
}

TEST_F(TableFixture, DeleteAndInsertRows_ShiftSelectionAndCells)
{
    screen->rows = {20};
    show();
    TableView *table = screen->table;
    table->selectRow(IndexPath{0, 5}, false, TableView::ScrollPosition::None);
    // The source drops to 19 before the deletion is announced. The selection follows its row: with
    // row 1 gone, selected row 5 becomes row 4.
    screen->rows[0] = 19;
    table->deleteRows({{0, 1}}, TableView::RowAnimation::Fade);
    harness.flush();
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 4}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->objectName(), QStringLiteral("row.0.2"));
    screen->rows[0] = 21;
    table->beginUpdates();
    // The index paths are those the new rows have after the update. 19 + 2 agrees with the
    // source's 21, and two rows added above move the selected row from 4 to 6.
    table->insertRows({{0, 0}, {0, 1}});
    table->endUpdates();
    harness.flush();
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 6}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), QStringLiteral("Row 0"));
}

TEST_F(TableFixture, UpdateThatDisagreesWithTheDataSource_WarnsAndReloads)
{
    screen->rows = {20};
    show();
    TableView *table = screen->table;
    screen->rows[0] = 25;
    // One insertion is announced although the source grew by five: 20 + 1 is 21, not 25. The table
    // gives up the update, takes the source's number and logs a warning.
    table->insertRows({{0, 0}});
    EXPECT_EQ(table->numberOfRowsInSection(0), 25);
    EXPECT_TRUE(harness.warnings().join('\n').contains(QStringLiteral("do not match")));
}

TEST_F(TableFixture, InsertAndDeleteSections_MoveTheSectionsAfter)
{
    screen->rows = {3, 3, 3};
    show();
    TableView *table = screen->table;
    // The new section 1 has two rows, and the former sections 1 and 2 become 2 and 3. Finding the
    // name row.1.0 at section 2 shows that the old cell was moved, not asked for again.
    screen->rows = {3, 2, 3, 3};
    table->insertSections({1});
    harness.flush();
    EXPECT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(table->cellForRowAtIndexPath({2, 0})->objectName(), QStringLiteral("row.1.0"));
    screen->rows = {3, 3, 3};
    // Removes the two-row section, so the later sections move back by one and the table again
    // agrees with the source's three sections of three rows.
    table->deleteSections({1});
    harness.flush();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 28);
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(static_cast<QLabel *>(table->headerViewForSection(0))->text(), QStringLiteral("Section 0"));
}

TEST_F(TableFixture, PlainHeaders_StayAtTheTopWhileTheirRowsPass)
{
    screen->rows = {40, 40};
    show();
    TableView *table = screen->table;
    // Section 0 has 40 * 44 = 1,760 points of rows, so at 300 it is still passing. The header's
    // position is in content coordinates, and a top of 300 puts it at the upper edge of the
    // viewport.
    table->setContentOffset(QPoint(0, 300));
    QWidget *header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->geometry().top(), 300);
}

TEST_F(TableFixture, SwipeLeft_ShowsTheActionsAndATapRunsOne)
{
    screen->rows = {10};
    screen->editable = true;
    std::optional<IndexPath> archived;
    TableViewRowAction archive;
    archive.title = QStringLiteral("Archive");
    archive.backgroundColor = QColor(0, 122, 255);
    archive.handler = [&](const TableViewRowAction &, const IndexPath &p) { archived = p; };
    screen->actions = {archive};
    show();
    TableView *table = screen->table;
    const QPoint row = screenPointOf(table->cellForRowAtIndexPath({0, 2}));
    // Moves 200 points to the left through the row's centre, with no vertical part that could
    // scroll the table. The empty selection below shows that the same touch did not also count as
    // a tap.
    harness.pan(row + QPoint(100, 0), row - QPoint(100, 0), 0.15, 5);
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(screen->selected.empty());
    // An action's button is named by a fixed prefix and the action's title. Running the action
    // also closes the row, which is why no row counts as swiped afterwards.
    EXPECT_TRUE(harness.tap(QStringLiteral("kit.table.action.Archive")));
    EXPECT_EQ(archived, (IndexPath{0, 2}));
    EXPECT_FALSE(table->swipedRow().has_value());
}

// The desktop's way to the same actions: a right-click opens them on the row under the pointer,
// a second one closes them; a row that cannot be edited offers nothing.
TEST_F(TableFixture, RightClick_OpensTheSwipeActionsOfTheRowUnderThePointer)
{
    screen->rows = {10};
    screen->editable = true;
    std::optional<IndexPath> archived;
    TableViewRowAction archive;
    archive.title = QStringLiteral("Archive");
    archive.handler = [&](const TableViewRowAction &, const IndexPath &p) { archived = p; };
    screen->actions = {archive};
    show();
    TableView *table = screen->table;
    auto rightClick = [&](const IndexPath &path) {
        QWidget *cell = table->cellForRowAtIndexPath(path);
        // sendEvent delivers straight to the table without looking for the widget under the
        // pointer, so the position must already be in the table's own coordinates. Going through
        // global coordinates gives that however deep the cell is nested.
        const QPoint local = table->mapFromGlobal(cell->mapToGlobal(cell->rect().center()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, table->mapToGlobal(local));
        QCoreApplication::sendEvent(table, &event);
        harness.flush();
    };
    rightClick({0, 3});
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 3}));
    rightClick({0, 3});
    EXPECT_FALSE(table->swipedRow().has_value());
    rightClick({0, 1});
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(harness.tap(QStringLiteral("kit.table.action.Archive")));
    EXPECT_EQ(archived, (IndexPath{0, 1}));

    // Changed while the table is on screen and without a reload: the delegate's answer at the time
    // of the click decides.
    screen->editable = false;
    rightClick({0, 2});
    EXPECT_FALSE(table->swipedRow().has_value());
}

TEST_F(TableFixture, SwipeActionWithItsOwnWidthAndOnlyAnImage_OpensThatWideAndRunsOnTap)
{
    screen->rows = {4};
    screen->editable = true;
    int trashed = 0;
    TableViewRowAction trash;
    trash.backgroundColor = Qt::transparent;
    QImage bin(100, 200, QImage::Format_ARGB32_Premultiplied);
    bin.fill(Qt::red);
    // 100 by 200 pixels at a ratio of 2 make 50 by 100 points, as wide as the width asked for
    // below.
    bin.setDevicePixelRatio(2);
    trash.image = bin;
    trash.width = 50;
    trash.handler = [&](const TableViewRowAction &, const IndexPath &) { ++trashed; };
    screen->actions = {trash};
    show();
    TableView *table = screen->table;
    const QPoint row = screenPointOf(table->cellForRowAtIndexPath({0, 1}));
    harness.pan(row + QPoint(100, 0), row - QPoint(100, 0), 0.15, 5);
    ASSERT_EQ(table->swipedRow(), (IndexPath{0, 1}));
    // The action has no title, so its button's name ends with the prefix.
    QWidget *button = harness.find(QStringLiteral("kit.table.action."));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 50);
    EXPECT_EQ(button->parentWidget()->width(), 50) << "one button, as wide as it asks";
    EXPECT_TRUE(harness.tap(button));
    EXPECT_EQ(trashed, 1);
}

TEST_F(TableFixture, SwipeDeleteWithoutActions_CommitsTheDeletion)
{
    screen->rows = {10};
    screen->editable = true;
    show();
    TableView *table = screen->table;
    const QPoint row = screenPointOf(table->cellForRowAtIndexPath({0, 0}));
    // The screen's list of actions is empty, so the swipe offers a Delete button. Tapping it
    // reaches commitEditingStyle, which lowers the source from 10 to 9 and announces the deletion.
    harness.pan(row + QPoint(100, 0), row - QPoint(100, 0), 0.15, 5);
    EXPECT_TRUE(harness.tap(QStringLiteral("kit.table.action.Delete")));
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
}

TEST_F(TableFixture, CellsRegisteredByInterfaceFile_AreBuiltFromIt)
{
    // Names are registered for the whole process and not for one table, so the name is taken out
    // again at the end and later tests do not meet it.
    Nib::registerNib(QStringLiteral("TestRowCell"), [](const NibOwner &) {
        auto *cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("nibRow"));
        cell->detailTextLabel()->setText(QStringLiteral("from file"));
        return QList<QWidget *>{cell};
    });
    TableView table;
    table.registerNib(QStringLiteral("TestRowCell"), QStringLiteral("nibRow"));
    // A cell dequeued outside the data source's call belongs to no row, so the test owns it.
    // Declared after the table, it is destroyed first.
    std::unique_ptr<TableViewCell> cell(table.dequeueReusableCell(QStringLiteral("nibRow")));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->detailTextLabel()->text(), QStringLiteral("from file"));
    EXPECT_EQ(table.dequeueReusableCell(QStringLiteral("unknown")), nullptr);
    Nib::unregisterNib(QStringLiteral("TestRowCell"));
}

TEST_F(TableFixture, PullDownPastTheThreshold_RefreshesUntilEnded)
{
    screen->rows = {30};
    show();
    TableView *table = screen->table;
    int refreshed = 0;
    auto *refresh = new RefreshControl;
    refresh->setAction([&] { ++refreshed; });
    table->setRefreshControl(refresh);
    const QPoint top = screenPointOf(table) - QPoint(0, 200);
    // The last argument leaves the finger down, so the offset can be read while the content is
    // pulled further than the control is high.
    harness.pan(top, top + QPoint(0, 200), 0.5, 10, false);
    EXPECT_LT(table->contentOffset().y(), -RefreshControl::Height);
    harness.releasePan();
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    // After the release the content rests with just the control showing, and it stays there until
    // endRefreshing lets it return to 0.
    EXPECT_EQ(table->contentOffset().y(), -RefreshControl::Height);
    refresh->endRefreshing();
    harness.flush();
    EXPECT_EQ(table->contentOffset().y(), 0);
    // A short pull springs back without refreshing.
    harness.pan(top, top + QPoint(0, 60), 0.5, 10);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(table->contentOffset().y(), 0);
}

TEST_F(TableFixture, ScrollDisabled_PanLeavesTheOffset)
{
    show();
    screen->table->setScrollEnabled(false);
    harness.pan(QPoint(200, 600), QPoint(200, 200));
    EXPECT_EQ(screen->table->contentOffset().y(), 0);
}

TEST_F(TableFixture, GroupedStyleWithAHeaderView_PlacesSectionsBelowIt)
{
    harness.setRootViewController(screen);
    screen->rows = {2, 3};
    // The table is on the stack but has the screen's view as parent. It goes out of scope first,
    // and a QObject leaves its parent's list of children when destroyed, so the view does not
    // delete it a second time.
    TableView grouped(TableView::Style::Grouped, screen->view());
    grouped.setGeometry(screen->view()->rect());
    grouped.registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("row")); });
    auto *header = new QWidget;
    header->resize(10, 120);
    grouped.setTableHeaderView(header);
    grouped.setDataSource(screen.get());
    grouped.reloadData();
    grouped.show();
    // Grouped headers are 35 points, footers 17, whether titled or not.
    EXPECT_EQ(grouped.rectForHeaderInSection(0), QRect(0, 120, grouped.width(), 35));
    // The header view's 120 points and the section header's 35 make 155. Section 1 starts after
    // two rows of 44 and a footer of 17, at 260.
    EXPECT_EQ(grouped.rectForRowAtIndexPath({0, 0}).top(), 155);
    EXPECT_EQ(grouped.rectForHeaderInSection(1).top(), 155 + 2 * 44 + 17);
    // The table stretches the header view from 10 points to its own width and keeps the height of
    // 120.
    EXPECT_EQ(header->width(), grouped.width());
    EXPECT_EQ(static_cast<QLabel *>(grouped.headerViewForSection(1))->text(), QStringLiteral("SECTION 1"));
    // The point is at y = 205. Row 0 covers 155 to 198 and row 1 covers 199 to 242.
    EXPECT_EQ(grouped.indexPathForRowAtPoint(QPoint(10, 155 + 50)), (IndexPath{0, 1}));
}

namespace {

// Sections whose headers and footers are fractions of a point.
class FractionalSections : public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfSectionsInTableView(TableView *) override { return 20; }
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        return t->dequeueReusableCell(QStringLiteral("row"), p);
    }
    // This height and the footer's 0.4 would both round to 0. A table that rounded each height on
    // its own would lose half a point per section.
    double heightForHeaderInSection(TableView *, int) override { return 0.1; }
    double heightForFooterInSection(TableView *, int) override { return 0.4; }
};

} // namespace

TEST_F(TableFixture, FractionalHeadersAndFooters_AddUpAndAreRoundedOnlyWhereDrawn)
{
    harness.setRootViewController(screen);
    auto sections = std::make_shared<FractionalSections>();
    TableView table(TableView::Style::Plain, screen->view());
    table.setGeometry(screen->view()->rect());
    table.registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
    table.setDataSource(sections);
    table.setTableDelegate(sections);
    table.reloadData();
    table.show();
    // Each section is 44.5 points: 0.1 + 44 + 0.4.
    EXPECT_EQ(table.contentSize().height(), 890);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).top(), 0);
    // Ten sections of 44.5 points and one header of 0.1 lie above this row. Rounding each height
    // first would put it at 440.
    EXPECT_EQ(table.rectForRowAtIndexPath({10, 0}).top(), 445);  // 445.1
    EXPECT_EQ(table.rectForRowAtIndexPath({19, 0}).top(), 846);  // 845.6
    EXPECT_EQ(table.rectForHeaderInSection(19).top(), 846);      // 845.5
    // Header 3 runs from 133.5 to 133.6, and both edges round to 134.
    EXPECT_EQ(table.rectForHeaderInSection(3).height(), 0) << "a tenth of a point draws nothing";
    EXPECT_EQ(table.indexPathForRowAtPoint(QPoint(10, 846 + 10)), (IndexPath{19, 0}));
}

TEST_F(TableFixture, Editing_ReachesTheCellsAndStopsSelection)
{
    screen->rows = {5};
    show();
    TableView *table = screen->table;
    table->setEditing(true, true);
    // Read without a flush: the cells' state changes at once even though the change is animated.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isEditing());
    harness.tap(table->cellForRowAtIndexPath({0, 1}));
    EXPECT_TRUE(screen->selected.empty());
    table->setAllowsSelectionDuringEditing(true);
    harness.tap(table->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(screen->selected.size(), 1u);
}

// Reloads that follow each other faster than rows fade (a search typed quickly): the rows the last
// update took away fade out, but those of the updates before it have gone back to the queue, so
// the rows drawn through a fade stay two screens' worth whatever the number of reloads. When the
// fades end, every cell is shown once or queued once.
TEST(TableViewFades, ReloadsInQuickSuccessionKeepOneGenerationOfRowsFadingOut)
{
    // With the stepped clock animation time moves by harness.advance, so the 0.05 seconds between
    // reloads do not depend on how fast the test runs.
    test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped);
    auto screen = std::make_shared<ListScreen>();
    screen->rows = {40};
    harness.setRootViewController(screen);
    harness.flush();
    TableView *table = screen->table;
    const int shown = int(table->indexPathsForVisibleRows().size());
    ASSERT_GT(shown, 5);
    // Cells shown, fading or not (cells have no meta-object of their own).
    auto drawn = [table] {
        int count = 0;
        // Walks the widget tree instead of asking for visible rows, so cells that are fading out
        // and no longer stand for a row are counted too.
        for (QWidget *child : table->findChildren<QWidget *>())
            count += dynamic_cast<TableViewCell *>(child) && child->isVisible();
        return count;
    };
    const int atRest = drawn();
    for (int reload = 0; reload < 6; ++reload) {
        table->reloadSections({0}, TableView::RowAnimation::Automatic);
        harness.advance(0.05);
        // One set of current rows and one set on its way out make two. If each reload left its
        // rows fading, six reloads could reach seven sets.
        EXPECT_LE(drawn(), 2 * atRest) << "reload " << reload;
    }
    harness.advance(1);
    EXPECT_EQ(drawn(), atRest);
    // A cell queued twice would serve two rows at once.
    table->reloadSections({0}, TableView::RowAnimation::None);
    harness.flush();
    // A set drops repeats, so a cell serving two rows would leave it smaller than the number of
    // visible rows.
    std::set<TableViewCell *> distinct;
    for (const IndexPath &p : table->indexPathsForVisibleRows())
        distinct.insert(table->cellForRowAtIndexPath(p));
    EXPECT_EQ(int(distinct.size()), int(table->indexPathsForVisibleRows().size()));
    EXPECT_EQ(drawn(), atRest);
}

namespace table_view_test {

class CountingHeader : public TableViewHeaderFooterView
{
public:
    using TableViewHeaderFooterView::TableViewHeaderFooterView;
    // The initializer runs after the base class is constructed, so contentView() can be called
    // here; as the label's parent it also owns it.
    QLabel *title = new QLabel(contentView());
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Sections of a few rows under headers made by the delegate: dequeued from an interface file
// when `registered`, else a new one each time.
class HeaderScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    bool registered = true;
    // Registered or not, headers are built from the same interface file, so this counts the new
    // ones in both cases.
    int made = 0;
    QPointer<TableView> table;

    void viewDidLoad() override
    {
        table = new TableView(TableView::Style::Plain, view());
        table->setGeometry(view()->rect());
        table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
        // The factory captures this screen, so the name has to be unregistered before the screen's
        // life ends; the test does so at the end of each pass.
        Nib::registerNib(QStringLiteral("TestSectionHeader"), [this](const NibOwner &) {
            ++made;
            return QList<QWidget *>{new CountingHeader};
        });
        if (registered)
            table->registerNibForHeaderFooterViewReuseIdentifier(QStringLiteral("TestSectionHeader"), QStringLiteral("sectionTitle"));
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->reloadData();
        table->show();
    }
    int numberOfSectionsInTableView(TableView *) override { return 60; }
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        return t->dequeueReusableCell(QStringLiteral("row"), p);
    }
    // A section is 30 + 3 * 44 = 162 points high and the sixty make 9,720, so a scroll to 4,000
    // stays within the content.
    double heightForHeaderInSection(TableView *, int) override { return 30; }
    QWidget *viewForHeaderInSection(TableView *t, int section) override
    {
        CountingHeader *header = registered ? dynamic_cast<CountingHeader *>(t->dequeueReusableHeaderFooterView(QStringLiteral("sectionTitle")))
                                            : Nib::loadFirst<CountingHeader>(QStringLiteral("TestSectionHeader"));
        if (header)
            header->title->setText(QStringLiteral("Section %1").arg(section));
        return header;
    }
};

} // namespace table_view_test

TEST(TableViewHeaders, RegisteredHeadersThatLeaveAreReused_OthersDeleted)
{
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        test::Harness harness;
        auto screen = std::make_shared<HeaderScreen>();
        screen->registered = registered;
        harness.setRootViewController(screen);
        harness.flush();
        TableView *table = screen->table;
        // Follows the view itself: it turns null when the header is deleted and stays set while
        // the header waits in the reuse queue.
        const QPointer<QWidget> first = table->headerViewForSection(0);
        ASSERT_TRUE(first);
        const int shownAtFirst = screen->made;
        // Stops 21 times with a flush at each, so headers leave and enter step by step and one
        // that left can serve a later section.
        for (int y = 0; y <= 4000; y += 200) {
            table->setContentOffset(QPoint(0, y));
            harness.flush();
        }
        table->setContentOffset(QPoint(0, 0));
        harness.flush();
        EXPECT_EQ(first.isNull(), !registered) << "a header that left is kept only for reuse";
        // Scrolling 4,000 points passes about 25 sections.
        if (registered) {
            EXPECT_LE(screen->made, shownAtFirst + 2);
        } else {
            EXPECT_GT(screen->made, shownAtFirst + 15);
        }
        // Whichever view serves a section shows that section's title.
        for (int section = 0; section < 60; ++section) {
            auto *header = dynamic_cast<CountingHeader *>(table->headerViewForSection(section));
            // A section off screen has no header view and is passed over.
            if (!header)
                continue;
            EXPECT_TRUE(header->isVisible());
            EXPECT_EQ(header->title->text(), QStringLiteral("Section %1").arg(section));
            // Section 0 left the screen during the scroll and came back, so its header must have
            // been through the queue.
            if (registered && section == 0) {
                EXPECT_GT(header->reuses, 0);
            }
        }
        EXPECT_EQ(table->dequeueReusableHeaderFooterView(QStringLiteral("unknown")), nullptr);
        Nib::unregisterNib(QStringLiteral("TestSectionHeader"));
    }
}
