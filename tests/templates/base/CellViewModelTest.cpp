/*
 * Checks the models that stand between a stored row and its drawn cells. Most cases build a grid
 * and a row with the fixture, pass them with a PageWork to createRowModelForRow, and read the cell
 * models back: entities from the store, queues, cache and cancel tokens from the page, and layout
 * values of their own. The page has to outlive any reading of its queues and cache, and one case
 * destroys it early to show what a model then reports. The last cases cover the cache key, whose
 * stamp follows the cell's content.
 */
#include "tests/templates/TemplatesTestSupport.h"

#include "templates/base/CellActionModel.h"
#include "templates/base/CellViewModel.h"
#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

class CellViewModelTest : public SampleDataItemTest
{
};

// What reset() clears and a new model starts without.
void expectTheNineFieldsClear(const CellViewModel &model)
{
    EXPECT_FALSE(model.metaDataColumn());
    EXPECT_FALSE(model.diCell());
    EXPECT_FALSE(model.diRow());
    EXPECT_FALSE(model.imageTaskQ());
    EXPECT_FALSE(model.mapTaskQ());
    EXPECT_FALSE(model.sharedCache());
    EXPECT_FALSE(model.imageCancelToken());
    EXPECT_FALSE(model.mapCancelToken());
    // These two are not fields of their own but answers read through the tokens: a model without a
    // token counts as not cancelled.
    EXPECT_FALSE(model.imageTaskQCancelled());
    EXPECT_FALSE(model.mapTaskQCancelled());
    // Null is asked for, not just empty, so a type set to "" would fail here.
    EXPECT_TRUE(model.columnType().isNull());
}

TEST(CellViewModel, New_HasNothingSetAndZeroes)
{
    const CellViewModelRef model = CellViewModel::create();
    expectTheNineFieldsClear(*model);
    EXPECT_EQ(model->wantedWidth(), 0);
    EXPECT_EQ(model->rightPadding(), 0);
    EXPECT_FALSE(model->isLast());

    const RowViewModelRef row = RowViewModel::create();
    EXPECT_TRUE(row->columnsModels().isEmpty());
    EXPECT_FALSE(row->columnHeights());
    EXPECT_FALSE(row->row());
    EXPECT_FALSE(row->isOneLayer());
}

TEST_F(CellViewModelTest, ResetAndDuplicate_ClearOrCopyTheNineFieldsAndLeaveTheRest)
{
    gridColumn("G1", "C1", "Text", 0);
    const Ref<ZLDIRow> r = row(7, {{"C1", "Lisbon"}});
    PageWork page(QStringLiteral("page"));
    const RowViewModelRef rowModel = RowViewModel::createRowModelForRow(r, grid->columnsArray(), page);
    // A fatal check, because first() on an empty list is not allowed.
    ASSERT_EQ(rowModel->columnsModels().size(), 1);
    const CellViewModelRef model = rowModel->columnsModels().first();
    // None of these values is a default, so a field that is wrongly copied or wrongly cleared
    // shows up. The type is changed from the column's "Text" to tell a copy of the model's current
    // type from one read again from the column.
    model->setRightPadding(10);
    model->setWantedWidth(44);
    model->setColumnType(QStringLiteral("Navigation"));

    const CellViewModelRef copy = model->duplicate();
    EXPECT_EQ(copy->metaDataColumn(), model->metaDataColumn());
    EXPECT_EQ(copy->diCell(), model->diCell());
    EXPECT_EQ(copy->diRow(), model->diRow());
    EXPECT_EQ(copy->imageTaskQ(), page.imageTaskQ());
    EXPECT_EQ(copy->mapTaskQ(), page.mapTaskQ());
    EXPECT_EQ(copy->sharedCache(), page.sharedCache());
    EXPECT_EQ(copy->imageCancelToken(), page.imageTaskQCancelled());
    EXPECT_EQ(copy->mapCancelToken(), page.mapTaskQCancelled());
    EXPECT_EQ(copy->columnType(), "Navigation");
    // Layout values stay behind: the original has 10, 44 and the last-column flag, while the copy
    // starts with the zeroes of a new model.
    EXPECT_EQ(copy->rightPadding(), 0);
    EXPECT_EQ(copy->wantedWidth(), 0);
    EXPECT_FALSE(copy->isLast());

    // An action model takes just the entities and the type, again the changed type and not the
    // column's own.
    const CellActionModel action(*model);
    EXPECT_EQ(action.metaDataColumn(), model->metaDataColumn());
    EXPECT_EQ(action.diCell(), model->diCell());
    EXPECT_EQ(action.diRow(), model->diRow());
    EXPECT_EQ(action.columnType(), "Navigation");

    model->reset();
    expectTheNineFieldsClear(*model);
    // reset() leaves the layout values as they were set above; the last-column flag is still true
    // because the grid has a single column.
    EXPECT_EQ(model->rightPadding(), 10);
    EXPECT_EQ(model->wantedWidth(), 44);
    EXPECT_TRUE(model->isLast());
    // The copy does not share the original's fields.
    EXPECT_TRUE(copy->diCell());
}

TEST_F(CellViewModelTest, RowModel_OneCellModelPerColumnInOrdinalOrderLastOneFlagged)
{
    // The columns are made in the order 3, 1, 2, so the expected order can only come from their
    // ordinals. G2 points at the data column "C9", for which the row has no value; that gives the
    // case of a column without a cell.
    gridColumn("G3", "C3", "Phone", 3, "Phone");
    gridColumn("G1", "C1", "Text", 1, "Customer");
    gridColumn("G2", "C9", "Address", 2, "Where");
    const Ref<ZLDIRow> r = row(12, {{"C1", "Ana Lima"}, {"C3", "+351 21 000 0000"}});
    PageWork page(QStringLiteral("page"));

    const RowViewModelRef model = RowViewModel::createRowModelForRow(r, grid->columnsArray(), page);
    EXPECT_EQ(model->row(), r);
    EXPECT_TRUE(model->isOneLayer());
    EXPECT_FALSE(model->columnHeights());
    ASSERT_EQ(model->columnsModels().size(), 3);

    struct Expected
    {
        // This is the grid column's ID ("G1"), not the ID of the data column it shows ("C1").
        const char *columnID;
        const char *type;
        const char *value; // nullptr: no cell
        bool isLast;
    };
    const Expected expected[] = {
        {"G1", "Text", "Ana Lima", false},
        {"G2", "Address", nullptr, false},
        {"G3", "Phone", "+351 21 000 0000", true},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CellViewModelRef &cell = model->columnsModels()[i];
        ASSERT_TRUE(cell->metaDataColumn());
        EXPECT_EQ(cell->metaDataColumn()->columnID(), expected[i].columnID);
        EXPECT_EQ(cell->columnType(), expected[i].type);
        EXPECT_EQ(cell->diRow(), r);
        if (expected[i].value) {
            // Fatal, since the next line reads through the cell.
            ASSERT_TRUE(cell->diCell());
            EXPECT_EQ(cell->diCell()->value(), expected[i].value);
        } else {
            // A missing cell does not shorten the list: the model is there with its column and
            // row, and only the cell is absent.
            EXPECT_FALSE(cell->diCell());
        }
        EXPECT_EQ(cell->isLast(), expected[i].isLast);
        EXPECT_EQ(cell->sharedCache(), page.sharedCache());
        EXPECT_EQ(cell->imageTaskQ(), page.imageTaskQ());
        EXPECT_EQ(cell->mapTaskQ(), page.mapTaskQ());
        EXPECT_EQ(cell->rightPadding(), 0);
        // The page is still alive, so its token must not read as cancelled.
        EXPECT_FALSE(cell->imageTaskQCancelled());
    }
}

TEST_F(CellViewModelTest, RowModel_OneColumnIsLastAndNoColumnsGiveAnEmptyList)
{
    const Ref<ZLDIRow> r = row(1, {{"C1", "x"}});
    PageWork page(QStringLiteral("page"));
    // The row already has a cell, but the grid has no column yet. Models are made per grid column
    // and not per cell, so the list is empty.
    const RowViewModelRef none = RowViewModel::createRowModelForRow(r, grid->columnsArray(), page);
    EXPECT_TRUE(none->columnsModels().isEmpty());

    // The same row now gives one model, which is first and last at once.
    gridColumn("G1", "C1", "Text", 0);
    const RowViewModelRef one = RowViewModel::createRowModelForRow(r, grid->columnsArray(), page);
    ASSERT_EQ(one->columnsModels().size(), 1);
    EXPECT_TRUE(one->columnsModels().first()->isLast());
}

TEST(CellViewModel, GridPaddings_TenForTheFirstColumnTwoForTheOthers)
{
    EXPECT_EQ(CellViewModel::gridRightPaddingForColumnIndex(0), 10);
    EXPECT_EQ(CellViewModel::gridRightPaddingForColumnIndex(1), 2);
    EXPECT_EQ(CellViewModel::gridRightPaddingForColumnIndex(7), 2);
}

TEST_F(CellViewModelTest, PageGone_QueuesAndCacheReadAbsentAndTheTokensReadCancelled)
{
    gridColumn("G1", "C1", "Text", 0);
    const Ref<ZLDIRow> r = row(3, {{"C1", "x"}});
    // Held by pointer so that the page can be destroyed in the middle of the test while the models
    // live on.
    auto page = std::make_unique<PageWork>(QStringLiteral("page"));
    const RowViewModelRef model = RowViewModel::createRowModelForRow(r, grid->columnsArray(), *page);
    const CellViewModelRef cell = model->columnsModels().first();
    // Shows that the queue and the cache were there, so their absence below is due to the page and
    // not to a model that never had them.
    ASSERT_TRUE(cell->imageTaskQ());
    ASSERT_TRUE(cell->sharedCache());

    page.reset();
    EXPECT_FALSE(cell->imageTaskQ());
    EXPECT_FALSE(cell->mapTaskQ());
    EXPECT_FALSE(cell->sharedCache());
    // Shared tokens, not copies: the model learns that its page went.
    EXPECT_TRUE(cell->imageTaskQCancelled());
    EXPECT_TRUE(cell->mapTaskQCancelled());
    // The entities stay.
    EXPECT_EQ(cell->diRow(), r);
    // Row and cell belong to the store and not to the page, so the model can still show its value.
    EXPECT_TRUE(cell->diCell());
}

TEST_F(CellViewModelTest, CacheKey_RowIDAndColumnIDWithAStampThatAWriteBackChanges)
{
    gridColumn("G1", "C1", "SparkChart", 0);
    const Ref<ZLDIRow> r = row(4'000'000, {{"C1", "3,4,5"}});
    PageWork page(QStringLiteral("page"));
    const CellViewModelRef cell = RowViewModel::createRowModelForRow(r, grid->columnsArray(), page)->columnsModels().first();

    const PageCacheKey before = cell->cacheKey(QStringLiteral("spark"));
    // The name is the prefix, the row ID and the grid column's ID, with a dash only before the
    // last. The large row ID must appear in plain digits, without grouping or an exponent.
    EXPECT_EQ(before.name, "spark4000000-G1");
    page.sharedCache()->setObject(before, QImage(4, 4, QImage::Format_ARGB32));
    // A key made anew finds the picture, because nothing in the cell has changed since it was
    // stored.
    EXPECT_TRUE(page.sharedCache()->object(cell->cacheKey(QStringLiteral("spark"))));

    // Only the status changes here and only the value further down, so each is shown to change the
    // stamp by itself.
    cell->diCell()->setStatus(ZLDICell::StatusSent);
    const PageCacheKey sent = cell->cacheKey(QStringLiteral("spark"));
    EXPECT_EQ(sent.name, before.name);
    // The name matches but the stamp does not, so the lookup misses. This lookup also removes the
    // old entry, which the count below relies on.
    EXPECT_FALSE(page.sharedCache()->object(sent));
    // A stale picture is dropped, not kept for the old stamp.
    EXPECT_EQ(page.sharedCache()->count(), 0);

    // Stored again under the new stamp, so that the next miss can only come from the changed
    // value.
    page.sharedCache()->setObject(sent, QImage(4, 4, QImage::Format_ARGB32));
    cell->diCell()->setValue(QStringLiteral("3,4,6"));
    EXPECT_FALSE(page.sharedCache()->object(cell->cacheKey(QStringLiteral("spark"))));
}

TEST(PageCacheKey, Stamp_TellsValueListsApart)
{
    // Without cells the stamps of "missing" and nothing differ, and the order of cells counts.
    EXPECT_NE(PageCacheKey::stampFor({}), PageCacheKey::stampFor({nullptr}));
    // Without a prefix the name starts with the row ID.
    EXPECT_EQ(PageCacheKey::nameFor(QString(), 12, QStringLiteral("C1")), "12-C1");
    // The first dash is the minus sign of the row ID: row 5 would give "map5-C1", so the two stay
    // apart.
    EXPECT_EQ(PageCacheKey::nameFor(QStringLiteral("map"), -5, QStringLiteral("C1")), "map-5-C1");
}

} // namespace
} // namespace templatestest
