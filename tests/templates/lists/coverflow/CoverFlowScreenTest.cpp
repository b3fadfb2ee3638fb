// The cover-flow page: its rows (slicers, then the tab filter), the "no data" state, card sizes by
// size class, the carousel options, the shadow each card casts, and the out-grid actions from a
// card's bar and from its overflow sheet.

#include "tests/templates/lists/coverflow/CoverFlowTestSupport.h"

#include "Model/CoreData/ZLNavigation.h"
#include "templates/base/TemplatesItemView.h"
#include "templates/base/ZLMapImageFactory.h"
#include "templates/lists/coverflow/CoverFlowViewCell.h"
#include "ui/EmptyDataView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"

#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace coverflowtest {
namespace {

// The carousel has one item per row, and the card's size is the one the page computes in
// getCoverFlowItemFrame(). With the source "None" the cards have no picture view, while the name
// is still shown.
TEST_F(CoverFlowTest, Cards_ShowTheRowsNamesAndOneLinePerColumn)
{
    standardColumns();
    contacts->setImageSource(QStringLiteral("None"));
    site(1, QStringLiteral("North Yard"));
    site(2, QStringLiteral("Harbour"));
    site(3, QStringLiteral("Airfield"));
    show();
    EXPECT_EQ(carousel().numberOfItems(), 3);
    ZLContactsCoverFlowView *first = card(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("North Yard"));
    EXPECT_EQ(first->imageView(), nullptr);
    EXPECT_EQ(first->columnsArray().size(), 2);
    EXPECT_EQ(first->size(), screen->getCoverFlowItemFrame().size());
    ASSERT_TRUE(card(1));
    EXPECT_EQ(card(1)->textLabel()->text(), QStringLiteral("Harbour"));
    EXPECT_TRUE(carousel().isItemLive(0));
}

// An empty page still reports one item, so the item count cannot be used as the row count. Code
// that looks up a row by item index has to allow for index 0 with no rows at all.
TEST_F(CoverFlowTest, NoRows_ShowTheNoDataViewAndOneEmptyItem_RowsAfterAFilterRemoveIt)
{
    standardColumns();
    show();
    EXPECT_EQ(carousel().numberOfItems(), 1);
    ASSERT_TRUE(screen->emptyDataView());
    EXPECT_TRUE(screen->emptyDataView()->isVisible());
    QWidget *placeholder = carousel().itemViewAtIndex(0);
    ASSERT_TRUE(placeholder);
    // The lone item is an ordinary widget and not a card, so casts to the card type must expect
    // null.
    EXPECT_EQ(dynamic_cast<ZLContactsCoverFlowView *>(placeholder), nullptr);
    site(1, QStringLiteral("North Yard"));
    save();
    // The new row appears after filter(), which works out the page's rows again.
    screen->filter();
    harness->flush();
    // The count is 1 before and after, so only the type of the item tells the empty state from a
    // single row.
    EXPECT_EQ(carousel().numberOfItems(), 1);
    EXPECT_TRUE(card(0));
    // Removing the view and merely hiding it are both accepted.
    EXPECT_TRUE(!screen->emptyDataView() || !screen->emptyDataView()->isVisible());
}

// The row has a city but no "N" cell; the missing cell must give an empty title and not stop the
// card from being made.
TEST_F(CoverFlowTest, ARowWithoutANameCell_ShowsAnEmptyName)
{
    row(1, {{QStringLiteral("C"), QStringLiteral("Seattle")}});
    show();
    ASSERT_TRUE(card(0));
    EXPECT_TRUE(card(0)->textLabel()->text().isEmpty());
}

// The phone takes 80 off the width and 120 off the height, the tablet 200 and 60. A phone view of
// 400 by 800 would give a card of 320 by 680.
TEST_F(CoverFlowTest, CardFrame_FollowsTheHorizontalSizeClass)
{
    site(1, QStringLiteral("North Yard"));
    show(kit::DeviceProfile::phone());
    const QSize phone = screen->view()->size();
    EXPECT_EQ(screen->getCoverFlowItemFrame(), QRect(0, 0, phone.width() - 80, phone.height() - 120));
    // Without dropping the page first, the second show() would not start from a new one for the
    // other device.
    screen.reset();
    show(kit::DeviceProfile::tablet());
    const QSize tablet = screen->view()->size();
    EXPECT_EQ(screen->getCoverFlowItemFrame(), QRect(0, 0, tablet.width() - 200, tablet.height() - 60));
    EXPECT_EQ(card(0)->width(), tablet.width() - 200);
}

// Tilt and spacing ignore the value passed in: 0.9 becomes 0.2, and 0.25 becomes 0.8 in portrait
// or 0.7 in landscape. The other options tested come back as they were given.
TEST_F(CoverFlowTest, Options_TiltAndSpacingByOrientation_OthersAsGiven)
{
    site(1, QStringLiteral("North Yard"));
    show(kit::DeviceProfile::tablet(), kit::Orientation::Portrait);
    EXPECT_DOUBLE_EQ(screen->valueForOption(&carousel(), kit::CarouselOption::Tilt, 0.9), 0.2);
    EXPECT_DOUBLE_EQ(screen->valueForOption(&carousel(), kit::CarouselOption::Spacing, 0.25), 0.8);
    EXPECT_DOUBLE_EQ(screen->valueForOption(&carousel(), kit::CarouselOption::Wrap, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(screen->valueForOption(&carousel(), kit::CarouselOption::VisibleItems, 7.0), 7.0);
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    EXPECT_DOUBLE_EQ(screen->valueForOption(&carousel(), kit::CarouselOption::Spacing, 0.25), 0.7);
    // The card follows the new size.
    EXPECT_EQ(card(0)->width(), screen->getCoverFlowItemFrame().width());
}

// The shadow reaches 20 above and below the card, hence y -20 and height 440 for 400. Its width is
// (|offset| - 0.5) times the card width and never below 0: offset 1 gives 150, offset 2 gives 450.
// For positive offsets it starts at the left edge, for negative ones it ends at the right edge, so
// -2 starts at 300 - 450 = -150.
TEST(CoverFlowShadow, Rectangle_ByOffsetFromTheCentre)
{
    const QSize size(300, 400);
    const struct
    {
        double offset;
        QRectF rect;
    } cases[] = {
        {0.0, QRectF(0, -20, 0, 440)},     {0.4, QRectF(0, -20, 0, 440)},     {0.5, QRectF(0, -20, 0, 440)},
        {1.0, QRectF(0, -20, 150, 440)},   {2.0, QRectF(0, -20, 450, 440)},   {-0.4, QRectF(300, -20, 0, 440)},
        {-1.0, QRectF(150, -20, 150, 440)}, {-2.0, QRectF(-150, -20, 450, 440)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLCoverFlowViewController::shadowRectForOffset(c.offset, size), c.rect) << c.offset;
}

// With the first card centred, the second is at offset 1 and gets the rectangle for it. The
// centred card's rectangle has width 0, which counts as empty.
TEST_F(CoverFlowTest, Carousel_GivesEachCardItsShadowAsItMoves)
{
    site(1, QStringLiteral("A"));
    site(2, QStringLiteral("B"));
    show();
    ASSERT_TRUE(card(1));
    EXPECT_EQ(kit::Carousel::shadowPath(card(1)), ZLCoverFlowViewController::shadowRectForOffset(1.0, card(1)->size()));
    EXPECT_TRUE(kit::Carousel::shadowPath(card(0)).isEmpty());
}

// The ordinal decides first and the name only breaks ties: Beta and Zeta share ordinal 1 and come
// in name order, and Alpha follows with 2. The two actions with ordinal 0 would lead the list if
// their type were accepted.
TEST_F(CoverFlowTest, OutGridActions_ByNameThenOrdinal_OnlyOutGridExactly)
{
    action(QStringLiteral("Zeta"), QStringLiteral("OutGrid"), 1);
    action(QStringLiteral("Alpha"), QStringLiteral("OutGrid"), 2);
    action(QStringLiteral("Beta"), QStringLiteral("OutGrid"), 1);
    action(QStringLiteral("Row"), QStringLiteral("InGrid"), 0);
    action(QStringLiteral("Lower"), QStringLiteral("outgrid"), 0);
    save();
    QStringList names;
    for (const Ref<ZLAction> &a : ZLCoverFlowViewController::configureOutGridActionsForModelObject(contacts))
        names << a->name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Beta"), QStringLiteral("Zeta"), QStringLiteral("Alpha")}));
}

// The bar stays in the card and is collapsed through its height constraint, so the layout keeps
// its parts and the lines gain the space.
TEST_F(CoverFlowTest, NoOutGridActions_GiveEveryCardABarOfHeightZero)
{
    site(1, QStringLiteral("A"));
    site(2, QStringLiteral("B"));
    show();
    EXPECT_TRUE(screen->actionsNames().isEmpty());
    for (int i : {0, 1}) {
        ASSERT_TRUE(card(i));
        EXPECT_EQ(card(i)->actionBarHeight()->constant(), 0.0);
        // Visibility is asked relative to the card, so the answer does not depend on whether the
        // card itself is on screen.
        EXPECT_FALSE(card(i)->actionBarView()->isVisibleTo(card(i)));
    }
}

// Follows a tap all the way: the bar gives an index, the page turns it into an action by its own
// sorted list, and the report screen receives the name and the row.
TEST_F(CoverFlowTest, BarButton_LaunchesItsActionForTheCardsRow)
{
    action(QStringLiteral("Inspect"), QStringLiteral("OutGrid"), 1);
    action(QStringLiteral("Close site"), QStringLiteral("OutGrid"), 2);
    const Ref<ZLDIRow> north = site(1, QStringLiteral("North Yard"));
    show(kit::DeviceProfile::tablet());
    ASSERT_TRUE(card(0));
    const QList<ActionsBarButton *> buttons = card(0)->actionBarView()->buttons();
    // Guards the access to buttons[1] below; on the tablet both actions are expected to have room.
    ASSERT_GE(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Close site"));
    ASSERT_TRUE(harness->tap(buttons[1]));
    harness->flush();
    ASSERT_EQ(reportScreen.launched.size(), 1u);
    EXPECT_EQ(reportScreen.launched[0].first, QStringLiteral("Close site"));
    EXPECT_EQ(reportScreen.launched[0].second, north);
    // An index past the actions launches nothing.
    screen->coverFlowViewDidSelectActionIndex(card(0), 9, north);
    EXPECT_EQ(reportScreen.launched.size(), 1u);
}

// The sheet repeats the actions that already have a button, so five actions and Cancel make six
// titles. Cancel takes the first place, which puts action i at title i + 1.
TEST_F(CoverFlowTest, OverflowSheet_ListsCancelFirstThenEveryAction_APickLaunchesIt)
{
    for (int i = 0; i < 5; ++i)
        action(QStringLiteral("Action %1").arg(i), QStringLiteral("OutGrid"), i);
    const Ref<ZLDIRow> north = site(1, QStringLiteral("North Yard"));
    show();
    ASSERT_TRUE(card(0));
    ActionsBarButton *more = card(0)->actionBarView()->moreButton();
    ASSERT_TRUE(more);
    ASSERT_TRUE(harness->tap(more));
    harness->flush();
    const QStringList titles = harness->alertActionTitles();
    ASSERT_EQ(titles.size(), 6);
    EXPECT_EQ(titles.first(), QStringLiteral("Cancel"));
    EXPECT_EQ(titles[1], QStringLiteral("Action 0"));
    // Cancel is an entry of the sheet like the others, so it must be shown not to count as a pick.
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("Cancel")));
    harness->flush();
    EXPECT_TRUE(reportScreen.launched.empty());
    // The same button pointer is used again, which relies on the sheet opening and closing without
    // the bar being rebuilt.
    ASSERT_TRUE(harness->tap(more));
    harness->flush();
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("Action 0")));
    harness->flush();
    ASSERT_EQ(reportScreen.launched.size(), 1u);
    EXPECT_EQ(reportScreen.launched[0].first, QStringLiteral("Action 0"));
    EXPECT_EQ(reportScreen.launched[0].second, north);
}

// The first argument of reloadWithReportFilter is left empty, so the tab filter alone reduces the
// two rows to the one in Tacoma.
TEST_F(CoverFlowTest, TabFilter_AppliesAfterTheSlicers)
{
    site(1, QStringLiteral("North Yard"));
    row(2, {{QStringLiteral("N"), QStringLiteral("Harbour")}, {QStringLiteral("C"), QStringLiteral("Tacoma")}});
    show();
    EXPECT_EQ(carousel().numberOfItems(), 2);
    ZLCoverFlowViewController::FilterDict filter;
    filter.insert(FilterKey::initWithName(QStringLiteral("City"), QStringLiteral("C"), QStringLiteral("System.String"), false, QString()),
                  {QStringLiteral("Tacoma")});
    screen->reloadWithReportFilter({}, filter, true);
    harness->flush();
    ASSERT_EQ(screen->rowsArray().size(), 1);
    // The remaining row was at index 1 and is now at 0, so the card there has to be filled anew.
    EXPECT_EQ(card(0)->textLabel()->text(), QStringLiteral("Harbour"));
}

// Changing a cell's value does not redraw anything by itself. The card keeps the old name until
// the page is told that its own data item, DI_SITES, was updated.
TEST_F(CoverFlowTest, DataItemUpdate_RedrawsTheSameRows_OtherItemsDoNothing)
{
    const Ref<ZLDIRow> r = site(1, QStringLiteral("North Yard"));
    show();
    r->DIcellForDIcolumnID(QStringLiteral("N"))->setValue(QStringLiteral("North Yard East"));
    screen->updateDataItemID(QStringLiteral("DI_OTHER"));
    EXPECT_EQ(card(0)->textLabel()->text(), QStringLiteral("North Yard"));
    screen->updateDataItemID(QStringLiteral("DI_SITES"));
    harness->flush();
    EXPECT_EQ(card(0)->textLabel()->text(), QStringLiteral("North Yard East"));
}

// An import replaces the rows and a column while the cover flow shows them (one row gone, one
// new): the next cards drawn show only what the new import wrote, and nothing replaced is read.
TEST_F(CoverFlowTest, AnImportReplacingRowsAndColumns_CardsShowOnlyTheNewOnes_NothingReplacedIsRead)
{
    standardColumns();
    contacts->setImageSource(QStringLiteral("None"));
    for (int i = 1; i <= 5; ++i)
        site(i, QStringLiteral("Site %1").arg(i));
    show();
    ASSERT_EQ(carousel().numberOfItems(), 5);
    ASSERT_TRUE(card(0));
    // The capture begins before the import, so that warnings from the deletion onwards are in it.
    platform::log::Capture log;
    // The import: the rows and the manager column go; its reply's rows and a phone column come.
    for (const Ref<ZLDIRow> &old : item->rowsArray())
        main()->deleteObject(old.get());
    // The manager column alone is deleted. The city column stays, so the cards have to combine an
    // old column with a new one.
    for (const Ref<ZLGridColumn> &column : contacts->columnsArray())
        if (column->columnID() == QLatin1String("GC_MANAGER"))
            main()->deleteObject(column.get());
    // The new column reads the same "M" cells as the deleted one, so only the column ID shows
    // which of the two a card holds.
    gridColumn(QStringLiteral("GC_PHONE"), QStringLiteral("M"), QStringLiteral("Text"), 3);
    for (int i = 11; i <= 13; ++i)
        site(i, QStringLiteral("New site %1").arg(i));
    save();
    // The user swipes on: cards are drawn again, some of them reused.
    carousel().scrollToItemAtIndex(2, false);
    harness->flush();
    // The harness is flushed on each pass, because the count moves from 5 to 3 only as the page
    // works through the change.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(); return carousel().numberOfItems() == 3; }, 5000));
    harness->flush();
    for (const Ref<ZLDIRow> &shown : screen->rowsArray())
        EXPECT_TRUE(shown->isValid() && !shown->isDeleted());
    for (int i = 0; i < carousel().numberOfItems(); ++i) {
        ZLContactsCoverFlowView *c = card(i);
        // Items far from the centre may have no card at the moment, so they are passed over.
        if (!c)
            continue;
        EXPECT_TRUE(c->textLabel()->text().startsWith(QLatin1String("New site"))) << qPrintable(c->textLabel()->text());
        QStringList columns;
        for (const Ref<ZLGridColumn> &column : c->columnsArray())
            columns << column->columnID();
        // The order matters too: the city comes before the new column with ordinal 3.
        EXPECT_EQ(columns, (QStringList{QStringLiteral("GC_CITY"), QStringLiteral("GC_PHONE")}));
    }
    // Use of a replaced object is looked for in the log, as a warning containing "invalid"; the
    // whole list of warnings is printed if there is one.
    EXPECT_TRUE(log.lines(platform::log::Level::Warning).filter(QStringLiteral("invalid")).isEmpty())
        << qPrintable(log.lines(platform::log::Level::Warning).join(QLatin1Char('\n')));
}

// A card's address row draws its map at the row's laid-out height: asked for before the table
// gave the row its frame, the picture was a thin strip stretched over the map, its pin with it.
TEST_F(CoverFlowTest, AddressMap_IsAskedForAtTheMapsLaidOutHeight)
{
    // The maker may be called from another thread than the test's, so the list of sizes is touched
    // only under this lock.
    QMutex mutex;
    QList<QSizeF> asked;
    // The maker notes the size and never calls the completion, so no map picture arrives and the
    // test sees just the requests.
    ZLMapImageFactory::setMaker([&](const QString &, bool, const QSizeF &size, ZLMapImageFactory::Completion) {
        QMutexLocker lock(&mutex);
        asked.append(size);
    });
    // The maker refers to local variables of this test. The guard takes it out even when an ASSERT
    // returns early, and being declared last it runs before those variables are destroyed.
    const auto restore = qScopeGuard([] { ZLMapImageFactory::setMaker({}); });
    contacts->setImageSource(QStringLiteral("None"));
    gridColumn(QStringLiteral("GC_ADDRESS"), QStringLiteral("C"), QStringLiteral("Address"), 1)->setShowMapIfAddress(true);
    site(1, QStringLiteral("Harbour Depot"));
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.portraitSize.width());
        screen.reset();
        {
            QMutexLocker lock(&mutex);
            // Sizes from the previous device would not match this one's map height, so the list
            // starts empty for each profile.
            asked.clear();
        }
        show(profile);
        // The flush has to come before the lock: it can lead to a call of the maker, which takes
        // the same mutex and would otherwise wait for ever.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(); QMutexLocker lock(&mutex); return !asked.isEmpty(); }, 5000));
        ZLContactsCoverFlowView *first = card(0);
        ASSERT_TRUE(first);
        auto *row = dynamic_cast<CoverFlowViewCell *>(first->table()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(row && row->templateView() && row->templateView()->mapImageView());
        const int mapHeight = row->templateView()->mapImageView()->height();
        // Without this bound, a map view that was itself a thin strip would agree with an equally
        // thin request. A line with a map is 224 high, so the map should be well above 100.
        EXPECT_GT(mapHeight, 100);
        QMutexLocker lock(&mutex);
        // The whole list is compared and not just the last size, so an early request made before
        // the layout would be caught.
        for (const QSizeF &size : asked)
            EXPECT_EQ(int(size.height()), mapHeight);
    }
}

// The page is first moved to item 4, and this is checked, so that ending at 0 is the work of
// scrollToTop() and not the starting position.
TEST_F(CoverFlowTest, ScrollToTop_BringsTheFirstCardBack)
{
    for (int i = 1; i <= 6; ++i)
        site(i, QStringLiteral("Site %1").arg(i));
    show();
    carousel().scrollToItemAtIndex(4, false);
    EXPECT_EQ(carousel().currentItemIndex(), 4);
    screen->scrollToTop();
    harness->flush();
    EXPECT_EQ(carousel().currentItemIndex(), 0);
}

// The rows are worked out from the model alone and are ready before the view is. Reading them must
// not create the view as a side effect.
TEST_F(CoverFlowTest, FilterBeforeTheViewExists_DoesNotLoadIt)
{
    site(1, QStringLiteral("North Yard"));
    makeScreen();
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_EQ(screen->rowsArray().size(), 1);
}

// The report screen as far as a line's navigation goes.
class NavigatingReportScreen : public RecordingReportScreen
{
public:
    // Keeps each navigation in order, so a test can tell from the size whether a tap led to one.
    std::vector<QVariantMap> navigations;
    // Adds the one operation to those the base already answers and passes the rest on, so
    // launching actions works as in the other tests.
    bool answers(Operation operation) const override
    {
        return operation == Operation::DidSelectNavigationItem || RecordingReportScreen::answers(operation);
    }
    void didSelectNavigationItem(const QVariantMap &navigation) override { navigations.push_back(navigation); }
};

// Only the city column has a navigation. A tap has to be traced to the column of its line, or the
// manager line would navigate too.
TEST_F(CoverFlowTest, TappingALine_GoesToThePagesCellActionsWithThatLinesColumn)
{
    const Ref<ZLGridColumn> city = gridColumn(QStringLiteral("GC_CITY"), QStringLiteral("C"), QStringLiteral("Text"), 1);
    gridColumn(QStringLiteral("GC_MANAGER"), QStringLiteral("M"), QStringLiteral("Text"), 2);
    const Ref<ZLNavigation> navigation = ZLCoreData::mainContext()->insert<ZLNavigation>();
    navigation->setOpenReportID(QStringLiteral("R_SITE"));
    city->setNavigation(navigation);
    site(1, QStringLiteral("North Yard"));
    // The page is made before show() so that its delegate can be exchanged first; show() then goes
    // on with this same page.
    makeScreen();
    NavigatingReportScreen navigating;
    screen->setTemplateDelegate(&navigating);
    show(kit::DeviceProfile::tablet());
    ZLContactsCoverFlowView *first = card(0);
    ASSERT_TRUE(first);
    const struct
    {
        int line;
        size_t navigations;
    } cases[] = {{1, 0}, {0, 1}};
    for (const auto &c : cases) {
        auto *cell = dynamic_cast<CoverFlowViewCell *>(first->table()->cellForRowAtIndexPath(kit::IndexPath::forRow(c.line, 0)));
        ASSERT_TRUE(cell) << c.line;
        // The tap goes through the harness to the cell, so the table's own selection handling is
        // part of what is tested.
        ASSERT_TRUE(harness->tap(cell)) << c.line;
        harness->flush();
        EXPECT_EQ(navigating.navigations.size(), c.navigations) << "line " << c.line;
    }
}

} // namespace
} // namespace coverflowtest
