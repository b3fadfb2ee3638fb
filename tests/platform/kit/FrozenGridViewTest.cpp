// The frozen-column grid view: sections side by side with the pinned one still, one vertical
// offset for all, the header row above, cells only for what shows (from reuse pools), taps on
// cells and headers, selection by cell or row, and the edge shadow over the visible rows.

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <set>

using namespace kit;

namespace frozen_grid_test {

// A grid of `rows` rows and sections of `columns` columns `columnWidth` wide each.
class GridScreen : public ViewController, public FrozenGridViewDataSource, public FrozenGridViewDelegate
{
public:
    int rows = 10000;
    // Section 0 has 2 columns of 100 and is 200 wide, so all of it shows; section 1 has 28
    // columns, 2800 in all, behind a window of 175 and has to scroll.
    std::vector<int> columns = {2, 28};
    std::vector<double> sectionWidths = {200, 175};
    double columnWidth = 100;
    // Counts cells made new, not those taken from a pool, so working reuse shows as a number that
    // hardly rises while scrolling.
    int created = 0;
    int headersCreated = 0;
    std::vector<GridIndexPath> taps;
    std::vector<GridIndexPath> headerTaps;
    bool allowDeselect = true;
    // QPointer turns null if the grid is destroyed along with its parent view, so the null checks
    // on it stay valid.
    QPointer<FrozenGridView> grid;

    void viewDidLoad() override
    {
        grid = new FrozenGridView(view()->rect(), view());
        grid->setRowHeight(56);
        grid->setHeaderHeight(56);
        grid->setDataSource(static_cast<FrozenGridViewDataSource *>(this));
        grid->setGridDelegate(static_cast<FrozenGridViewDelegate *>(this));
        grid->show();
        grid->reloadData();
    }
    void viewDidLayoutSubviews() override
    {
        // Reloads only when the size really changed. A reload drops the selection, so doing it on
        // each layout pass would lose what a tap had just selected.
        if (grid && grid->geometry() != view()->rect()) {
            grid->setGeometry(view()->rect());
            grid->reloadData();
        }
    }
    int numberOfSectionsInGridView(FrozenGridView *) override { return int(columns.size()); }
    double widthForSection(FrozenGridView *, int section) override { return sectionWidths[size_t(section)]; }
    // Reports at least one row. With rows at 0 the grid still asks for row 0, and cellForIndexPath
    // answers null because 0 >= 0; that is the empty row one test looks for.
    int numberOfRowsInGridView(FrozenGridView *) override { return std::max(rows, 1); }
    int numberOfColumnsInSection(FrozenGridView *, int section) override { return columns[size_t(section)]; }
    double widthForColumnAtIndexPath(FrozenGridView *, const GridIndexPath &) override { return columnWidth; }
    FrozenGridViewCell *cellForIndexPath(FrozenGridView *g, const GridIndexPath &p) override
    {
        if (p.row >= rows)
            return nullptr;
        // One identifier per section, so a cell that leaves column 5 may come back in column 2 of
        // that section. Text and colours are therefore set on each call, for new and reused cells
        // alike.
        const QString identifier = QStringLiteral("Cell%1").arg(p.section);
        FrozenGridViewCell *cell = g->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new FrozenGridViewCell(identifier);
            ++created;
        }
        cell->textLabel()->setText(QStringLiteral("%1.%2.%3").arg(p.section).arg(p.row).arg(p.column));
        cell->setNormalBackgroundColor(Qt::white);
        cell->setSelectedBackgroundColor(Qt::yellow);
        return cell;
    }
    FrozenGridViewCell *headerCellForIndexPath(FrozenGridView *g, const GridIndexPath &p) override
    {
        // Named by column alone, so column 0 of both sections uses the same identifier; the text
        // set below tells them apart.
        const QString identifier = QStringLiteral("Header%1").arg(p.column);
        FrozenGridViewCell *cell = g->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new FrozenGridViewCell(identifier);
            ++headersCreated;
        }
        cell->textLabel()->setText(QStringLiteral("H%1.%2").arg(p.section).arg(p.column));
        return cell;
    }
    void didSelectHeaderAtIndexPath(FrozenGridView *, const GridIndexPath &p) override { headerTaps.push_back(p); }
    void didSelectCellAtIndexPath(FrozenGridView *, const GridIndexPath &p, const QPoint &) override { taps.push_back(p); }
    bool shouldDeselectCellAtIndexPath(FrozenGridView *, const GridIndexPath &) override { return allowDeselect; }
};

// The cell's top left corner in the grid view.
QPoint inGrid(FrozenGridView *grid, QWidget *cell)
{
    // The way over global coordinates works whatever containers lie between cell and grid, and the
    // result includes their scroll offsets.
    return grid->mapFromGlobal(cell->mapToGlobal(QPoint(0, 0)));
}

} // namespace frozen_grid_test

using namespace frozen_grid_test;

class FrozenGridViewTest : public ::testing::Test
{
protected:
    test::Harness harness{DeviceProfile::phone()};
    Ref<GridScreen> screen = std::make_shared<GridScreen>();

    // Tests that need other rows or columns from the first load set them on the screen before this
    // call, since viewDidLoad reloads the grid. A change made afterwards needs its own
    // reloadData().
    void show()
    {
        harness.setRootViewController(screen);
        ASSERT_TRUE(harness.flush());
        ASSERT_NE(screen->grid, nullptr);
    }
};

TEST_F(FrozenGridViewTest, OnlyVisibleCellsExist_AndScrollingReusesThem)
{
    show();
    FrozenGridView *grid = screen->grid;
    const int visible = grid->visibleCellCount();
    // 2 pinned columns + 2 of the scrolling section in 175 pt, about 11 rows, and their headers.
    EXPECT_LT(visible, 80);
    // About 4 x 11 cells and 4 headers, 48 in all, are expected; the lower bound keeps a grid that
    // shows nothing from passing.
    EXPECT_GT(visible, 20);
    const int created = screen->created;
    for (int step = 1; step <= 50; ++step)
        grid->setContentOffset(QPoint(0, step * 300));
    // Each step moves by more than five rows. The slack of two rows of four cells is for offsets
    // at which more rows show in part than at the start.
    EXPECT_LE(screen->created, created + 2 * 4) << "rows moving in take cells back from the pools";
    EXPECT_LT(grid->visibleCellCount() + grid->pooledCellCount(), 120);
    // The last offset is 15000 and 15000 / 56 is 267 in whole numbers. Row 267 covers 14952 to
    // 15008, so its last 8 points still show below the header.
    EXPECT_NE(grid->cellForIndexPath({0, 15000 / 56, 0}), nullptr);
    EXPECT_EQ(grid->cellForIndexPath({0, 0, 0}), nullptr) << "scrolled away";
}

TEST_F(FrozenGridViewTest, PinnedSectionStays_OthersScrollSideways_AllShareTheVerticalOffset)
{
    show();
    FrozenGridView *grid = screen->grid;
    grid->setContentOffset(QPoint(250, 112));
    FrozenGridViewCell *pinned = grid->cellForIndexPath({0, 2, 0});
    FrozenGridViewCell *moving = grid->cellForIndexPath({1, 2, 3});
    ASSERT_NE(pinned, nullptr);
    ASSERT_NE(moving, nullptr);
    const QPoint pinnedAt = inGrid(grid, pinned);
    const QPoint movingAt = inGrid(grid, moving);
    // Row 2 begins at 56 + 112 and the offset takes 112 away, so both cells sit at y 56, right
    // under the header. Only the moving cell also loses the sideways 250: its section begins at
    // 200 and column 3 at 300 within it, which gives x 250.
    EXPECT_EQ(pinnedAt, QPoint(0, 56 + 2 * 56 - 112));
    EXPECT_EQ(movingAt, QPoint(200 + 300 - 250, 56 + 2 * 56 - 112));
    // Row -1 in an index path means the header row.
    FrozenGridViewCell *header = grid->cellForIndexPath({1, -1, 3});
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(inGrid(grid, header).y(), 0) << "the header row stays above the rows";
    EXPECT_EQ(inGrid(grid, header).x(), movingAt.x()) << "and scrolls sideways with its section";
    EXPECT_EQ(grid->pinnedWidth(), 200);
}

TEST_F(FrozenGridViewTest, OneSectionScrollsSideways_AndAnEmptyRowHasNoCell)
{
    screen->columns = {4};
    screen->sectionWidths = {375};
    screen->rows = 0;
    show();
    FrozenGridView *grid = screen->grid;
    // A lone section is not pinned: it takes the sideways scrolling itself, so the pinned width is
    // 0.
    EXPECT_EQ(grid->pinnedWidth(), 0);
    EXPECT_EQ(grid->cellForIndexPath({0, 0, 0}), nullptr);
    EXPECT_NE(grid->cellForIndexPath({0, -1, 0}), nullptr) << "the header row stays";
    // Four columns of 100 are 25 wider than the section's 375, so this is the furthest sideways
    // offset there is.
    grid->setContentOffset(QPoint(25, 0));
    ASSERT_NE(grid->cellForIndexPath({0, -1, 1}), nullptr);
    EXPECT_EQ(inGrid(grid, grid->cellForIndexPath({0, -1, 1})).x(), 100 - 25);
}

TEST_F(FrozenGridViewTest, TapsReachTheDelegate_SelectionByCellOrByRow_ReloadDropsIt)
{
    show();
    FrozenGridView *grid = screen->grid;
    ASSERT_TRUE(harness.tap(grid->cellForIndexPath({1, 3, 1})));
    ASSERT_EQ(screen->taps.size(), 1u);
    EXPECT_EQ(screen->taps.back(), (GridIndexPath{1, 3, 1}));
    EXPECT_TRUE(grid->cellForIndexPath({1, 3, 1})->isSelected());
    // In the mode the grid starts with, only the tapped cell is selected; its neighbour in the
    // same row stays plain.
    EXPECT_FALSE(grid->cellForIndexPath({0, 3, 0})->isSelected());

    grid->setSelectionMode(FrozenGridView::SelectionMode::Row);
    ASSERT_TRUE(harness.tap(grid->cellForIndexPath({0, 4, 1})));
    EXPECT_TRUE(grid->cellForIndexPath({1, 4, 0})->isSelected()) << "the whole row";
    // The earlier selection in row 3 goes because allowDeselect is still true here.
    EXPECT_FALSE(grid->cellForIndexPath({1, 3, 1})->isSelected());

    // A header tap must arrive in headerTaps, through a delegate call separate from that for
    // cells.
    ASSERT_TRUE(harness.tap(grid->cellForIndexPath({0, -1, 1})));
    ASSERT_EQ(screen->headerTaps.size(), 1u);
    EXPECT_EQ(screen->headerTaps.back(), (GridIndexPath{0, -1, 1}));

    grid->reloadData();
    EXPECT_FALSE(grid->selectedIndexPath().has_value());
    EXPECT_FALSE(grid->cellForIndexPath({1, 4, 0})->isSelected());

    // The reload above left nothing selected, so the first tap has nothing to deselect and selects
    // row 2. The second tap would have to deselect that cell; the delegate answers false, so row 5
    // is not selected.
    screen->allowDeselect = false;
    ASSERT_TRUE(harness.tap(grid->cellForIndexPath({0, 2, 0})));
    ASSERT_TRUE(harness.tap(grid->cellForIndexPath({0, 5, 0})));
    EXPECT_EQ(grid->selectedIndexPath(), (GridIndexPath{0, 2, 0})) << "the delegate keeps the selection";
}

TEST_F(FrozenGridViewTest, ScrollToIndexPath_TopKeepsTheSidewaysOffset)
{
    show();
    FrozenGridView *grid = screen->grid;
    grid->setContentOffset(QPoint(120, 5000));
    grid->scrollToIndexPath({0, 0, 0}, FrozenGridView::ScrollPosition::Top, false);
    EXPECT_EQ(grid->contentOffset(), QPoint(120, 0));
    grid->scrollToIndexPath({0, 20, 0}, FrozenGridView::ScrollPosition::Top, false);
    // The header's height is not added: the header stays above the rows, so an offset of 20 * 56
    // puts row 20 right below it.
    EXPECT_EQ(grid->contentOffset().y(), 20 * 56);
    grid->scrollToIndexPath({0, 99999999, 0}, FrozenGridView::ScrollPosition::Top, false);
    // A row far past the end stops at the largest offset: the header and 10,000 rows are 560,056
    // tall, less the height the grid itself shows.
    EXPECT_EQ(grid->contentOffset().y(), 56 + 10000 * 56 - grid->height());
}

namespace {

// The shadow as the view should paint it over a clear ground: the gradient across the casting
// edge, filled straight at the view's size and scale.
QImage shadowAsFilled(const QWidget *view, const FrozenGridView::EdgeShadow &shadow, double edge)
{
    // The image is sized in device pixels, rounded up so that a fractional scale cuts nothing off.
    // With the ratio set on it, the painter below can use the view's own coordinates.
    const qreal scale = view->devicePixelRatioF();
    QImage image(QSize(int(std::ceil(view->width() * scale)), int(std::ceil(view->height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // The fade reaches twice the radius to each side: a radius of 2 gives 4, so a band 8 wide
    // around the edge. The minimum of 1 keeps the gradient from having no width at radius 0.
    const double spread = std::max(1.0, shadow.radius * 2);
    QColor dark = shadow.colour;
    dark.setAlphaF(shadow.opacity);
    // The outer stops keep the shadow's own red, green and blue, so only the alpha changes across
    // the band.
    QColor clear = shadow.colour;
    clear.setAlphaF(0);
    QLinearGradient gradient(edge - spread, 0, edge + spread, 0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, dark);
    gradient.setColorAt(1, clear);
    QPainter painter(&image);
    painter.fillRect(QRectF(edge - spread, 0, 2 * spread, view->height()), gradient);
    return image;
}

QImage shadowAsPainted(QWidget *view)
{
    // Size, scale and format must match those in shadowAsFilled, because the tests compare the two
    // images pixel for pixel.
    const qreal scale = view->devicePixelRatioF();
    QImage image(QSize(int(std::ceil(view->width() * scale)), int(std::ceil(view->height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the ground clear, so the image holds only
    // what the shadow view paints itself.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST_F(FrozenGridViewTest, EdgeShadow_IsTheGradientAcrossTheEdge_AlsoAsItsRowsScrollAwayAndBack)
{
    screen->rows = 30;
    show();
    FrozenGridView *grid = screen->grid;
    const FrozenGridView::EdgeShadow shadow{QPointF(201.5, -1), 2.0, 0.4, QColor(0x10, 0x20, 0x30)};
    grid->setFrozenEdgeShadow(shadow);
    QWidget *view = grid->frozenEdgeShadowView();
    ASSERT_NE(view, nullptr);
    // The shadow's x counts from the grid's left side, the gradient's from the strip's. The
    // strip's x() is a whole number, so the half point stays in the result and an edge between two
    // points is tested too.
    const double edge = 201.5 - view->x();
    const int fullHeight = view->height();
    // Makes sure that the image comparisons cover a strip of real height.
    ASSERT_GT(fullHeight, 100);
    EXPECT_EQ(shadowAsPainted(view), shadowAsFilled(view, shadow, edge));
    grid->setContentOffset(QPoint(0, 10 * 56));
    EXPECT_EQ(shadowAsPainted(view), shadowAsFilled(view, shadow, edge));
    // Two rows: the strip ends with them; thirty again: it is whole again.
    screen->rows = 2;
    grid->reloadData();
    grid->setFrozenEdgeShadow(shadow);
    // The checks below go on using this pointer, so the strip has to be resized in place, not
    // replaced by a new view.
    ASSERT_EQ(grid->frozenEdgeShadowView(), view);
    ASSERT_LT(view->height(), fullHeight);
    EXPECT_EQ(shadowAsPainted(view), shadowAsFilled(view, shadow, edge));
    screen->rows = 30;
    grid->reloadData();
    grid->setFrozenEdgeShadow(shadow);
    ASSERT_EQ(view->height(), fullHeight);
    EXPECT_EQ(shadowAsPainted(view), shadowAsFilled(view, shadow, edge));
    // A lighter shadow is drawn anew, not taken from the strip drawn before.
    FrozenGridView::EdgeShadow lighter = shadow;
    lighter.opacity = 0.1;
    grid->setFrozenEdgeShadow(lighter);
    EXPECT_EQ(shadowAsPainted(view), shadowAsFilled(view, lighter, edge));
}

TEST_F(FrozenGridViewTest, EdgeShadow_IsPaintedOverTheVisibleRowsOnly)
{
    show();
    FrozenGridView *grid = screen->grid;
    grid->setFrozenEdgeShadow(FrozenGridView::EdgeShadow{QPointF(201, -1), 2.0, 0.4, Qt::black});
    QWidget *shadow = grid->frozenEdgeShadowView();
    ASSERT_NE(shadow, nullptr);
    EXPECT_LE(shadow->height(), grid->height()) << "never as tall as 10,000 rows";
    EXPECT_GT(shadow->height(), 0);
    // This and the next check say that the strip lies across the casting edge at 201, with room
    // for the fade on its sides.
    EXPECT_LE(shadow->x(), 201);
    EXPECT_GE(shadow->x() + shadow->width(), 201);
    // The strip begins no higher than the end of the header row, so the header gets no shadow.
    EXPECT_GE(shadow->y(), 56);
    // An empty optional takes the shadow away, and the strip's view with it.
    grid->setFrozenEdgeShadow(std::nullopt);
    EXPECT_EQ(grid->frozenEdgeShadowView(), nullptr);

    screen->rows = 2;
    grid->reloadData();
    grid->setFrozenEdgeShadow(FrozenGridView::EdgeShadow{QPointF(201, -1), 2.0, 0.4, Qt::black});
    ASSERT_NE(grid->frozenEdgeShadowView(), nullptr);
    // The header and two rows end at 56 + 112 = 168. QRect::bottom() is one less than y plus
    // height, so a strip that ends exactly there gives 167.
    EXPECT_LE(grid->frozenEdgeShadowView()->geometry().bottom(), 56 + 2 * 56) << "along the rows there are";
}
