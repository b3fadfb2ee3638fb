// The SimpleGrid and Grid pages over a small parts list: filtering before the view loads, the
// groups and frozen section, header sorts, the empty grid, cell and row taps, layout passes that
// reload only for new widths, and grabs at the tablet and phone profiles.

#include "tests/templates/TemplatesTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/lists/grids/GridsRegistration.h"
#include "templates/lists/grids/OLGridCell.h"
#include "templates/lists/grids/ZLHeaderCell.h"
#include "templates/lists/grids/ZLOLGridViewController.h"
#include "templates/lists/grids/ZLTLGridViewController.h"

#include "templates/base/ZLTemplateDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/test/Harness.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace templatestest;

namespace {

// Builds a six-column, three-row grid and runs the SimpleGrid and Grid pages on it inside a test
// harness. The tests that show a page follow one order: make the page from the grid, filter it,
// set it as the root controller, then flush so that cells exist to be read. Cells are found by
// section, row and column, where row -1 is the header line and section 0 holds the frozen columns.
// Expectations are read from the page's row order, its reload count and the live cells, and this
// recorder notes which rows a page asks to open in detail.
class RecordingDelegate : public ZLTemplateDelegate
{
public:
    std::vector<qint64> detailRows;
    // The one operation claimed is the move to a row's detail, so that is the call the tests can
    // see. Answering yes to another operation would need its handler overridden here as well.
    bool answers(Operation operation) const override { return operation == Operation::MoveToDetailedViewWithGridAndRow; }
    void moveToDetailedViewWithGrid(const Ref<ZLTemplate> &, const Ref<ZLDIRow> &row) override
    {
        // A null row is noted as -1, which differs from the fixture's IDs 1 to 3, so a tap that
        // passes no row shows up as a wrong entry instead of crashing the test.
        detailRows.push_back(row ? row->rowID() : -1);
    }
};

// The name ends up in the grab's file name, so two profiles with one name would write to the same
// grab.
struct Profile
{
    const char *name;
    kit::DeviceProfile device;
};

class GridPagesTest : public SampleDataItemTest
{
protected:
    // Runs once before the first test of the suite, not before each one. The dispatch test relies
    // on the page registration, and the cells that are measured and grabbed rely on the fonts.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerGridsPages();
    }

    void SetUp() override
    {
        // The inherited set-up comes first because the rest of this method adds columns and rows
        // to the item and grid it works with.
        SampleDataItemTest::SetUp();
        // The flags decide the layout the tests index into. The two frozen columns form section 0;
        // the other four form section 1 in this order, so On hand is column 1 and Actions column
        // 3. The primary flag decides what the Grid page keeps: Warehouse and On hand stay in
        // section 1, while Usage and Actions drop out. Reordering entries shifts the index paths
        // used throughout the tests.
        struct Col
        {
            const char *id;
            const char *source;
            const char *type;
            const char *title;
            bool primary;
            bool frozen;
            const char *dataType;
        } columns[] = {
            {"C_NUM", "NUM", "Text", "Number", true, true, "String"},
            {"C_DESC", "DESC", "Text", "Description", true, true, "String"},
            {"C_WH", "WH", "Text", "Warehouse", true, false, "String"},
            {"C_QTY", "QTY", "Text", "On hand", true, false, "Number"},
            {"C_USE", "USE", "SparkChart", "Usage", false, false, "String"},
            {"C_ACT", "ACT", "OutGridActions", "Actions", false, false, "String"},
        };
        int ordinal = 0;
        for (const Col &c : columns) {
            // The ordinal is raised before use, so the columns are numbered 1 to 6 in table order.
            Ref<ZLGridColumn> column = gridColumn(c.id, c.source, c.type, ++ordinal, c.title);
            column->setIsPrimary(c.primary);
            column->setIsFrozen(c.frozen);
        }
        // The quantities are chosen so that number order and text order differ. As numbers 3, 12,
        // 40 give the rows 2, 1, 3; as text "12", "3", "40" would give 1, 2, 3. South occurs once,
        // so a descending Warehouse sort has a single possible first row, while the two North rows
        // tie.
        const char *parts[][4] = {{"P-100", "Bearing", "North", "12"}, {"P-101", "Valve <b>brass</b>", "South", "3"},
                                  {"P-102", "Gasket", "North", "40"}};
        int id = 0;
        for (const auto &p : parts)
            row(++id, {{QStringLiteral("NUM"), p[0]}, {QStringLiteral("DESC"), p[1]}, {QStringLiteral("WH"), p[2]},
                       {QStringLiteral("QTY"), p[3]}, {QStringLiteral("USE"), QStringLiteral("1,2,3")},
                       {QStringLiteral("ACT"), QString()}});
        // Gives the data columns their value types: a 32-bit integer for QTY and strings for the
        // rest. The header sort test expects QTY to be ordered by number.
        for (const char *source : {"NUM", "DESC", "WH", "QTY", "USE", "ACT"})
            if (Ref<ZLDIColumn> c = item->DIcolumnWithID(QString::fromLatin1(source)))
                c->setDataType(QString::fromLatin1(std::string_view(source) == "QTY" ? "System.Int32" : "System.String"));
        item->DIcolumnWithID(QStringLiteral("DESC"))->setColumnWidestValue(QStringLiteral("Valve brass, long"));
    }

    // Reads the page's own row array and not the drawn cells, so it gives the order after
    // filtering and sorting even for rows that are scrolled out of view.
    std::vector<qint64> shownRowIDs(const GridPageViewController &page) const
    {
        std::vector<qint64> ids;
        for (const Ref<ZLDIRow> &r : page.rowsArray())
            ids.push_back(r->rowID());
        return ids;
    }

    // Gives an empty string when there is no cell, the cell is of another class or it has no
    // label. A comparison with a real title then fails with a readable message instead of a null
    // access.
    QString headerTitle(kit::FrozenGridView *grid, int section, int column) const
    {
        auto *header = dynamic_cast<ZLHeaderCell *>(grid->cellForIndexPath({section, -1, column}));
        return header && header->textLabel() ? header->textLabel()->text() : QString();
    }

    // Calls the page's selection handler directly instead of sending a mouse event, so the header
    // need not be on screen and the tap tests the page's sorting alone.
    void tapHeader(GridPageViewController &page, int section, int column)
    {
        page.didSelectHeaderAtIndexPath(page.gridView(), {section, -1, column});
    }
};

} // namespace

TEST_F(GridPagesTest, Dispatch_MakesBothPagesForTheirTypes)
{
    // The same grid object serves both checks, since dispatch is expected to go by the type set
    // just before the call. The returned page is not kept; its class is all that is asked.
    grid->setType(QStringLiteral("SimpleGrid"));
    EXPECT_NE(dynamic_cast<ZLOLGridViewController *>(ZLTemplateDispatch::pageForTemplate(grid).get()), nullptr);
    grid->setType(QStringLiteral("Grid"));
    EXPECT_NE(dynamic_cast<ZLTLGridViewController *>(ZLTemplateDispatch::pageForTemplate(grid).get()), nullptr);
}

// A data cell's ground with the grid's one-pixel separator along its bottom and, in a frozen
// column, its right edge, under the text it shows.
TEST_F(GridPagesTest, DataCells_DrawTheirSeparatorsOverTheirGround)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto simple = ZLOLGridViewController::initWithModelObject(grid);
    simple->filter();
    harness.setRootViewController(simple);
    ASSERT_TRUE(harness.flush());
    // Row 0 of the first scrolling column. The cell is fetched after the flush because the grid
    // has no laid-out cells before it.
    auto *cell = dynamic_cast<OLGridCell *>(simple->gridView()->cellForIndexPath({1, 0, 0}));
    ASSERT_NE(cell, nullptr);
    const QColor separator = SkinManager::defaultManager().colors().cellSeparatorColor();
    // Works out the expected colour by painting one pixel the way a cell is painted, in the same
    // premultiplied format as the grab. Blending and rounding then match even when a colour is
    // translucent, which comparing with the plain colour would not allow for. The temporary
    // painter ends with its statement, so the pixel is finished before it is read.
    auto over = [](const QColor &ground, const QColor &top) {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(ground);
        QPainter(&pixel).fillRect(0, 0, 1, 1, top);
        return pixel.pixel(0, 0);
    };
    // One cell is switched between both states, so the right edge is the part expected to change.
    // The samples stay on the edges, away from the text, and leave out the bottom right pixel,
    // where the two lines meet in a frozen cell.
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        cell->setFrozen(frozen);
        // The normal background goes first and the plain one stands in when it is not valid, so
        // the test follows whichever ground the cell has set.
        const QColor ground = cell->normalBackgroundColor().isValid() ? cell->normalBackgroundColor() : cell->plainBackgroundColor();
        ASSERT_TRUE(ground.isValid());
        const QImage drawn = cell->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The sample positions are in image pixels, so the grab must be exactly as large as the
        // cell. A scaled grab would stop here instead of comparing the wrong pixels.
        ASSERT_EQ(drawn.size(), cell->size());
        const int bottom = drawn.height() - 1;
        const int right = drawn.width() - 1;
        EXPECT_EQ(drawn.pixel(0, 0), over(Qt::transparent, ground)) << "the ground at the top left";
        EXPECT_EQ(drawn.pixel(0, bottom), over(ground, separator)) << "the bottom separator";
        EXPECT_EQ(drawn.pixel(right / 2, bottom), over(ground, separator));
        EXPECT_EQ(drawn.pixel(right, 0), frozen ? over(ground, separator) : over(Qt::transparent, ground)) << "the right edge";
        EXPECT_EQ(drawn.pixel(right, bottom - 1), frozen ? over(ground, separator) : over(Qt::transparent, ground));
        EXPECT_EQ(drawn.pixel(0, bottom - 1), over(Qt::transparent, ground)) << "one line only";
    }
}

TEST_F(GridPagesTest, FilterBeforeTheViewLoads_ThenBothPagesShowTheirGroups)
{
    // A new harness for each device, with the SimpleGrid page shown first and the Grid page then
    // taking its place as root. Both are made from the same grid, so differences between them come
    // from the pages and not from the data.
    for (const Profile &profile : {Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}}) {
        kit::test::Harness harness(profile.device);
        auto simple = ZLOLGridViewController::initWithModelObject(grid);
        simple->filter();
        // Checked before the page becomes the root, which shows that filtering fills the rows
        // without a view to draw them.
        EXPECT_EQ(simple->rowsArray().size(), 3);
        harness.setRootViewController(simple);
        ASSERT_TRUE(harness.flush());
        kit::FrozenGridView *view = simple->gridView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(simple->isFreezeColumnInGrid());
        ASSERT_EQ(simple->gridsArray().size(), 2);
        EXPECT_EQ(simple->gridsArray()[0].size(), 2);
        EXPECT_EQ(simple->gridsArray()[1].size(), 4) << "every column on the SimpleGrid page";
        EXPECT_EQ(headerTitle(view, 0, 0), QStringLiteral("Number"));
        // The section width is a floating-point value and the pinned width a whole number of
        // pixels, so it is rounded to the nearest pixel before comparing.
        EXPECT_EQ(view->pinnedWidth(), int(std::lround(simple->freezeSectionWidth())));
        ASSERT_NE(view->frozenEdgeShadowView(), nullptr);
        auto *cell = dynamic_cast<OLGridCell *>(view->cellForIndexPath({1, 0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("Cell1"));
        EXPECT_EQ(cell->cellType(), 0);
        EXPECT_DOUBLE_EQ(cell->cellModel()->rightPadding(), 10.0);
        EXPECT_EQ(cell->cellModel()->diCell()->value(), QStringLiteral("North"));
        auto *frozenCell = dynamic_cast<OLGridCell *>(view->cellForIndexPath({0, 1, 0}));
        ASSERT_NE(frozenCell, nullptr);
        // One scrolling and one frozen cell go through the same checks, since both sides of the
        // frozen edge must draw on the page's single cache and task queues. Comparing with the
        // page's own work object would catch a cell that had made its own.
        for (OLGridCell *c : {cell, frozenCell}) {
            EXPECT_EQ(c->cellModel()->sharedCache(), simple->pageWork().sharedCache()) << "the page's own cache, shared";
            EXPECT_EQ(c->cellModel()->imageTaskQ(), simple->pageWork().imageTaskQ());
            EXPECT_FALSE(c->cellModel()->imageTaskQCancelled());
            // Both queues must exist before their labels are read in the next checks, so this one
            // stops the test.
            ASSERT_TRUE(c->cellModel()->imageTaskQ() && c->cellModel()->mapTaskQ());
            EXPECT_EQ(c->cellModel()->imageTaskQ()->label(), QStringLiteral("zenlark.olgridimagetask"));
            EXPECT_EQ(c->cellModel()->mapTaskQ()->label(), QStringLiteral("zenlark.olgridmaptask.mapask"));
        }
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("SimpleGrid-%1").arg(profile.name)));

        auto compact = ZLTLGridViewController::initWithModelObject(grid);
        compact->filter();
        harness.setRootViewController(compact);
        ASSERT_TRUE(harness.flush());
        ASSERT_EQ(compact->gridsArray().size(), 2);
        EXPECT_EQ(compact->gridsArray()[1].size(), 2) << "the primary columns only";
        // With two columns left in section 1, column 1 is the last one. It is expected to have
        // cell type 1, and the first column a right padding of 2, against 10 on the SimpleGrid
        // page.
        auto *last = dynamic_cast<OLGridCell *>(compact->gridView()->cellForIndexPath({1, 0, 1}));
        auto *first = dynamic_cast<OLGridCell *>(compact->gridView()->cellForIndexPath({1, 0, 0}));
        ASSERT_NE(last, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(last->cellType(), 1);
        EXPECT_DOUBLE_EQ(first->cellModel()->rightPadding(), 2.0);
        EXPECT_EQ(compact->gridView()->selectionMode(), kit::FrozenGridView::SelectionMode::Row);
        for (OLGridCell *c : {first, last}) {
            EXPECT_EQ(c->cellModel()->sharedCache(), compact->pageWork().sharedCache()) << "the page's own cache, shared";
            EXPECT_EQ(c->cellModel()->mapTaskQ(), compact->pageWork().mapTaskQ());
        }
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("Grid-%1").arg(profile.name)));
        // Cancelling comes last, after the grab, because the cells share the page's cancel state.
        // The cell was made before the cancel and must still report it, which a flag copied at
        // creation would not.
        compact->pageWork().cancel();
        EXPECT_TRUE(first->cellModel()->imageTaskQCancelled()) << "the page's token, not a copied flag";
    }
}

TEST_F(GridPagesTest, HeaderTaps_ToggleOnEveryTap_AndSparkOrActionsHeadersAreIgnored)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto page = ZLOLGridViewController::initWithModelObject(grid);
    page->filter();
    harness.setRootViewController(page);
    ASSERT_TRUE(harness.flush());
    // Section 1 holds Warehouse, On hand, Usage, Actions.
    tapHeader(*page, 1, 1);
    EXPECT_TRUE(page->isAscendingSort());
    EXPECT_EQ(shownRowIDs(*page), (std::vector<qint64>{2, 1, 3}));
    tapHeader(*page, 1, 0);
    EXPECT_FALSE(page->isAscendingSort()) << "another column turns the direction too";
    EXPECT_EQ(page->sortedColumnID(), QStringLiteral("C_WH"));
    EXPECT_EQ(shownRowIDs(*page).front(), 2) << "South first, descending";
    tapHeader(*page, 1, 0);
    EXPECT_TRUE(page->isAscendingSort());
    auto *arrowHeader = dynamic_cast<ZLHeaderCell *>(page->gridView()->cellForIndexPath({1, -1, 0}));
    ASSERT_NE(arrowHeader, nullptr);
    EXPECT_FALSE(arrowHeader->sortIcon()->image().isNull());

    // The reference order is taken from the page and not written out, because the two North rows
    // tie and their order among themselves is not what is tested.
    const std::vector<qint64> before = shownRowIDs(*page);
    // Column 2 is the spark chart and column 3 the actions. Neither tap may change the direction,
    // the sorted column or the rows; two taps that both toggled would cancel out in the direction,
    // but the sorted column would still give them away.
    tapHeader(*page, 1, 2);
    tapHeader(*page, 1, 3);
    EXPECT_TRUE(page->isAscendingSort());
    EXPECT_EQ(page->sortedColumnID(), QStringLiteral("C_WH"));
    EXPECT_EQ(shownRowIDs(*page), before);

    // Filtering builds the rows again, so the order would fall back to the unsorted one if the
    // page did not keep its sort column and direction.
    page->filter();
    EXPECT_EQ(shownRowIDs(*page), before) << "the sort is applied again by filtering";
}

TEST_F(GridPagesTest, HeaderTitles_SimpleGridCentresOnlyItsIconTypes_GridCentresNone)
{
    // Section 1 holds Warehouse, On hand, Usage, Actions: given the types of the case.
    struct Case
    {
        const char *type;
        bool centredOnSimpleGrid;
    };
    const Case cases[] = {{"Email", true}, {"KPI", true}, {"Icon", true}, {"Navigation", true},
                          {"FontIcon", false}, {"DeepLink", false}, {"Text", false}};
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The type is changed on the shared column before either page is made, so both pages are
        // built with it. The next case overwrites it, so nothing needs restoring.
        grid->columnWithID(QStringLiteral("C_WH"))->setColumnType(QString::fromLatin1(c.type));
        auto simple = ZLOLGridViewController::initWithModelObject(grid);
        simple->filter();
        harness.setRootViewController(simple);
        ASSERT_TRUE(harness.flush());
        auto *header = dynamic_cast<ZLHeaderCell *>(simple->gridView()->cellForIndexPath({1, -1, 0}));
        ASSERT_TRUE(header && header->textLabel());
        EXPECT_EQ(header->textLabel()->text(), QStringLiteral("Warehouse"));
        // The alignment is a set of flags that can also hold a vertical part, so the horizontal
        // centre bit is tested alone instead of comparing the whole value.
        EXPECT_EQ(bool(header->textLabel()->textAlignment() & Qt::AlignHCenter), c.centredOnSimpleGrid);
        // The actions column keeps its type in all cases, so its header must stay centred whatever
        // type Warehouse is given.
        auto *actions = dynamic_cast<ZLHeaderCell *>(simple->gridView()->cellForIndexPath({1, -1, 3}));
        ASSERT_TRUE(actions && actions->textLabel());
        EXPECT_TRUE(actions->textLabel()->textAlignment() & Qt::AlignHCenter) << "the actions column is an icon type";

        auto compact = ZLTLGridViewController::initWithModelObject(grid);
        compact->filter();
        harness.setRootViewController(compact);
        ASSERT_TRUE(harness.flush());
        auto *gridHeader = dynamic_cast<ZLHeaderCell *>(compact->gridView()->cellForIndexPath({1, -1, 0}));
        ASSERT_TRUE(gridHeader && gridHeader->textLabel());
        EXPECT_EQ(gridHeader->textLabel()->text(), QStringLiteral("Warehouse"));
        EXPECT_TRUE(gridHeader->textLabel()->textAlignment() & Qt::AlignLeft) << "the Grid page centres no header";
    }
}

TEST_F(GridPagesTest, EmptyGrid_KeepsTheHeaderAndOneEmptyRow)
{
    // The rows go before the page is made, so its first filter already finds nothing and no
    // earlier rows are left in the view.
    for (const Ref<ZLDIRow> &r : item->rowsArray())
        main()->deleteObject(r.get());
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto page = ZLTLGridViewController::initWithModelObject(grid);
    page->filter();
    harness.setRootViewController(page);
    ASSERT_TRUE(harness.flush());
    kit::FrozenGridView *view = page->gridView();
    // The page reports one row to keep room for the empty message, yet no data cell exists at that
    // row while the header cell does. A row count above zero therefore does not prove that there
    // is data.
    EXPECT_EQ(page->numberOfRowsInGridView(view), 1);
    EXPECT_EQ(view->cellForIndexPath({0, 0, 0}), nullptr);
    EXPECT_NE(view->cellForIndexPath({0, -1, 0}), nullptr);
    EXPECT_NE(page->emptyDataView(), nullptr);
    // The frozen edge casts its shadow along the rows there are: the empty row casts none.
    ASSERT_EQ(page->gridsArray().size(), 2);
    ASSERT_TRUE(view->frozenEdgeShadow());
    EXPECT_EQ(view->frozenEdgeShadow()->rowCount, 0);
    QWidget *shadow = view->frozenEdgeShadowView();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->isVisible()) << "no rows, no shadow";
    // The handler is called directly because the empty row has no cell to tap. A presented chain
    // of one is the root page alone.
    page->didSelectCellAtIndexPath(view, {0, 0, 0}, {});
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.presentedChain().size(), 1u) << "the empty row opens nothing";
    EXPECT_TRUE(harness.performedSegues().empty());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("Grid-empty-phone")));
}

TEST_F(GridPagesTest, GridRowTap_OpensTheRowDetail_AndReloads)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    // The page is handed a bare pointer, so this local shared pointer is what keeps the recorder
    // alive during the taps.
    auto delegate = std::make_shared<RecordingDelegate>();
    auto page = ZLTLGridViewController::initWithModelObject(grid);
    page->setTemplateDelegate(delegate.get());
    page->filter();
    harness.setRootViewController(page);
    ASSERT_TRUE(harness.flush());
    const int reloads = page->reloadCount();
    // The two taps fall on the same row from both sides of the frozen edge, first in the scrolling
    // section and then in the frozen one. Both must report row ID 2, add one reload each and leave
    // no cell selected.
    ASSERT_TRUE(harness.tap(page->gridView()->cellForIndexPath({1, 1, 0})));
    ASSERT_TRUE(harness.tap(page->gridView()->cellForIndexPath({0, 1, 1})));
    EXPECT_EQ(delegate->detailRows, (std::vector<qint64>{2, 2}));
    EXPECT_EQ(page->reloadCount(), reloads + 2);
    EXPECT_FALSE(page->gridView()->selectedIndexPath().has_value());
}

TEST_F(GridPagesTest, LayoutPasses_ReloadOnlyForNewWidths)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto page = ZLOLGridViewController::initWithModelObject(grid);
    page->filter();
    harness.setRootViewController(page);
    ASSERT_TRUE(harness.flush());
    const int reloads = page->reloadCount();
    // Layout can run many times without a size change, so repeated passes must not add a reload.
    // The rotation gives new widths and must add at least one; the exact number is left open.
    for (int i = 0; i < 5; ++i)
        page->viewDidLayoutSubviews();
    EXPECT_EQ(page->reloadCount(), reloads);
    harness.rotate(kit::Orientation::Landscape);
    ASSERT_TRUE(harness.flush());
    EXPECT_GT(page->reloadCount(), reloads);
}

TEST_F(GridPagesTest, AWriteBack_RedrawsFromTheStoreWithoutRefiltering_AndScrollToTopKeepsTheSidewaysOffset)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto page = ZLOLGridViewController::initWithModelObject(grid);
    page->filter();
    harness.setRootViewController(page);
    ASSERT_TRUE(harness.flush());
    // Ties the grid to the item's ID, which is what the page is expected to match an update
    // against. Without it the second update below would have no reason to count as the page's own.
    grid->setDataItemID(item->dataItemID());
    const std::vector<qint64> shown = shownRowIDs(*page);
    const int reloads = page->reloadCount();
    // A row added behind the page's back: a write-back redraws, it does not filter again.
    row(4, {{QStringLiteral("NUM"), QStringLiteral("P-103")}});
    // An update for a different item must be ignored. The matching one that follows adds exactly
    // one reload and still shows the three filtered rows, without row 4.
    page->updateDataItemID(QStringLiteral("another item"));
    EXPECT_EQ(page->reloadCount(), reloads);
    page->updateDataItemID(item->dataItemID());
    EXPECT_EQ(page->reloadCount(), reloads + 1);
    EXPECT_EQ(shownRowIDs(*page), shown);

    kit::FrozenGridView *view = page->gridView();
    // Both offsets are set away from zero so the two directions can be told apart: (40, 60) must
    // become (40, 0).
    view->setContentOffset(QPoint(40, 60));
    page->scrollToTop();
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(view->contentOffset().y(), 0);
    EXPECT_EQ(view->contentOffset().x(), 40);
}
