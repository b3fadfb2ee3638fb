// The cover-flow card alone: its two variants, its line heights by column, its lines filled from
// the row, and what its bar reports.

#include "tests/templates/lists/coverflow/CoverFlowTestSupport.h"

#include "templates/lists/coverflow/CoverFlowViewCell.h"

#include "templates/base/TemplatesItemView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace coverflowtest {
namespace {

// Both callbacks append to the one rows list, so it holds the rows in the order the calls came,
// while indexes and moreStarts keep the two kinds of call apart. A test that mixes both kinds can
// match rows[0] to the first click and rows[1] to the second.
class CardRecorder : public CoverFlowDelegate
{
public:
    std::vector<unsigned> indexes;
    std::vector<unsigned> moreStarts;
    std::vector<Ref<ZLDIRow>> rows;
    void coverFlowViewDidSelectActionIndex(ZLContactsCoverFlowView *, unsigned index, const Ref<ZLDIRow> &row) override
    {
        indexes.push_back(index);
        rows.push_back(row);
    }
    void coverFlowViewDidSelectMoreActionsWithStartIndex(ZLContactsCoverFlowView *, unsigned start, QWidget *,
                                                         const Ref<ZLDIRow> &row) override
    {
        moreStarts.push_back(start);
        rows.push_back(row);
    }
};

// The word is compared with case: "None" gives a null imageView(), while "none", "NONE" and even
// the empty string give a card with a picture view. The other parts of the card exist in both
// variants.
TEST(CoverFlowCard, NoneExactlyGivesTheVariantWithoutPicture_AnyOtherWordTheOneWithIt)
{
    // A plain TEST has no fixture to prepare anything, so the interface files are registered here,
    // before the first card is made.
    registerCoverFlowInterfaceFiles();
    const struct
    {
        const char *source;
        bool hasImage;
    } cases[] = {{"None", false}, {"none", true}, {"NONE", true}, {"URL", true}, {"DataItem", true}, {"", true}, {"Avatar", true}};
    for (const auto &c : cases) {
        // initWithFrame hands back a raw pointer; the unique_ptr takes ownership, so the card of
        // one case is gone before the next is built.
        std::unique_ptr<ZLContactsCoverFlowView> card(
            ZLContactsCoverFlowView::initWithFrame(QRect(0, 0, 300, 420), QString::fromLatin1(c.source)));
        ASSERT_TRUE(card) << c.source;
        EXPECT_EQ(card->imageView() != nullptr, c.hasImage) << c.source;
        EXPECT_EQ(card->geometry(), QRect(0, 0, 300, 420)) << c.source;
        EXPECT_TRUE(card->table() && card->actionBarView() && card->textLabel() && card->titleView()) << c.source;
    }
}

// An address line is 224 high with its map and falls back to the common 67 without it. An empty
// type gets 67 as well.
TEST_F(CoverFlowTest, LineHeights_FollowTheColumnType)
{
    const struct
    {
        const char *type;
        bool showMap;
        int height;
    } cases[] = {{"Address", true, 224}, {"Address", false, 67}, {"SparkChart", false, 86}, {"Image", false, 142},
                 {"Text", false, 67},    {"Phone", false, 67},   {"", false, 67}};
    int ordinal = 0;
    for (const auto &c : cases) {
        // The running ordinal gives each case its own column ID, G0 to G6, so no case works on the
        // column of another.
        Ref<ZLGridColumn> column = gridColumn(QStringLiteral("G%1").arg(ordinal), QStringLiteral("C"), QString::fromLatin1(c.type), ordinal);
        ++ordinal;
        column->setShowMapIfAddress(c.showMap);
        EXPECT_EQ(ZLContactsCoverFlowView::lineHeightForColumn(column.get()), c.height) << c.type << " " << c.showMap;
    }
    // A null column is a permitted argument and takes the default height.
    EXPECT_EQ(ZLContactsCoverFlowView::lineHeightForColumn(nullptr), 67);
}

// The number of lines comes from the columns and not from the cells of the row: two standard
// columns plus GC_MISSING make three lines, although the row has nothing for the third.
TEST_F(CoverFlowTest, Lines_OnePerColumnAlsoWithoutACellInTheRow)
{
    standardColumns();
    gridColumn(QStringLiteral("GC_MISSING"), QStringLiteral("X"), QStringLiteral("Text"), 3);
    const Ref<ZLDIRow> r = site(1, QStringLiteral("North Yard"));
    save();
    std::unique_ptr<ZLContactsCoverFlowView> card(ZLContactsCoverFlowView::initWithFrame(QRect(0, 0, 320, 600), QStringLiteral("URL")));
    card->setColumnsArray(contacts->columnsArray());
    card->setRow(r);
    card->show();
    card->table()->reloadData();
    ASSERT_EQ(card->numberOfRowsInSection(card->table(), 0), 3);
    auto *first = dynamic_cast<CoverFlowViewCell *>(card->cellForRowAtIndexPath(card->table(), kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first && first->cellModel());
    EXPECT_EQ(first->cellModel()->diCell()->value(), QStringLiteral("Seattle"));
    EXPECT_EQ(first->cellModel()->diRow(), r);
    // The line uses the very cache object of its card, not a copy, so what one line stores the
    // others can find.
    EXPECT_EQ(first->cellModel()->sharedCache(), card->work().sharedCache());
    EXPECT_FALSE(first->cellModel()->imageTaskQCancelled());
    // The third line still gets a cell model with its column, but both diCell() and diRow() are
    // null. Code that draws a line must therefore expect the row to be absent together with the
    // cell.
    auto *missing = dynamic_cast<CoverFlowViewCell *>(card->cellForRowAtIndexPath(card->table(), kit::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(missing && missing->cellModel());
    EXPECT_FALSE(missing->cellModel()->diCell());
    EXPECT_FALSE(missing->cellModel()->diRow());
    EXPECT_EQ(missing->cellModel()->metaDataColumn()->columnID(), QStringLiteral("GC_MISSING"));
}

// setColumnsArray is never called here, so the table has zero lines, and the header and the bar
// must not depend on there being any.
TEST_F(CoverFlowTest, EmptyColumns_ShowAnEmptyTableUnderTheHeaderAndBar)
{
    std::unique_ptr<ZLContactsCoverFlowView> card(ZLContactsCoverFlowView::initWithFrame(QRect(0, 0, 320, 480), QStringLiteral("URL")));
    card->setRow(site(1, QStringLiteral("North Yard")));
    card->table()->reloadData();
    EXPECT_EQ(card->numberOfRowsInSection(card->table(), 0), 0);
    card->show();
    card->layoutIfNeeded();
    EXPECT_TRUE(card->titleView()->isVisible());
    EXPECT_TRUE(card->actionBarView()->isVisible());
}

// With three actions on a card 200 wide, only the first gets its own button. A click on it reports
// index 0, and the overflow reports 1, the index of the first action left without a button.
TEST_F(CoverFlowTest, BarTaps_ReachTheCardsDelegateWithItsRow)
{
    const Ref<ZLDIRow> r = site(7, QStringLiteral("Harbour"));
    std::unique_ptr<ZLContactsCoverFlowView> card(ZLContactsCoverFlowView::initWithFrame(QRect(0, 0, 200, 480), QStringLiteral("URL")));
    CardRecorder recorder;
    card->setCoverFlowDelegate(&recorder);
    card->setRow(r);
    card->show();
    card->layoutIfNeeded();
    card->actionBarView()->setDrawStringArray(QStringList{QStringLiteral("Inspect the site"), QStringLiteral("Close the site"), QStringLiteral("Call the manager")});
    // How many buttons fit depends on the width, so the bar is laid out again after the titles are
    // set and before its buttons are counted.
    card->actionBarView()->layoutIfNeeded();
    const QList<ActionsBarButton *> buttons = card->actionBarView()->buttons();
    // buttons() includes the overflow button: 2 means one action button and the overflow.
    ASSERT_EQ(buttons.size(), 2) << "one button and the overflow on a narrow card";
    buttons.first()->click();
    card->actionBarView()->moreButton()->click();
    EXPECT_EQ(recorder.indexes, std::vector<unsigned>{0});
    EXPECT_EQ(recorder.moreStarts, std::vector<unsigned>{1});
    // One row per click, and both must be the object given to setRow, not merely a row with equal
    // values.
    ASSERT_EQ(recorder.rows.size(), 2u);
    EXPECT_EQ(recorder.rows[0], r);
    EXPECT_EQ(recorder.rows[1], r);
    // The bar takes its look from the card: the cell background behind it, and the selected cell
    // colour for the button text.
    const ActionBarConfiguratorRef look = card->configuratorForActionBar();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->backgroundColor(), SkinManager::defaultManager().colors().cellBackgroundColor());
    ASSERT_TRUE(look->buttonsAttributes());
    EXPECT_EQ(look->buttonsAttributes()->value(ActionBarConfigurator::ForegroundColorAttributeName).value<QColor>(),
              SkinManager::defaultManager().colors().cellSelectedColor());
}

// Giving the card another row neither replaces the cache nor empties it. Entries outlive the row
// they were made for, so a key has to tell their content apart by itself.
TEST_F(CoverFlowTest, AReusedCardKeepsItsCache)
{
    std::unique_ptr<ZLContactsCoverFlowView> card(ZLContactsCoverFlowView::initWithFrame(QRect(0, 0, 320, 480), QStringLiteral("URL")));
    const PageCacheRef cache = card->work().sharedCache();
    cache->setObject(PageCacheKey{QStringLiteral("spark1-G"), QByteArray("a")}, QImage(4, 4, QImage::Format_ARGB32));
    card->setRow(site(1, QStringLiteral("A")));
    card->setRow(site(2, QStringLiteral("B")));
    EXPECT_EQ(card->work().sharedCache(), cache);
    EXPECT_TRUE(cache->object(PageCacheKey{QStringLiteral("spark1-G"), QByteArray("a")}).has_value());
}

} // namespace
} // namespace coverflowtest
