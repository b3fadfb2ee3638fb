// The list screen at the tablet and phone profiles: its rows, headers and heights, the tablet
// detail pane and the highlight of the chosen row, the split constants, the phone's detail
// request, out-grid actions and the single-address check.

#include "ListScreenTestSupport.h"

#include "tests/support/TestEnvironment.h"

#include "templates/lists/ListHeaderView.h"
#include "templates/lists/ListSeeAllTableViewCell.h"
#include "templates/lists/ListSpaceTableViewCell.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// Three customers, two primary columns and one more, as the sample publisher's list has.
class ListCustomers : public ListScreenTest
{
protected:
    // The base set-up runs first because the helpers add to the grid it prepares. C3 is not
    // primary, so each card has something left to show and gets a see-all row. A card is then four
    // table rows: spacer, C1, C2 and see-all. Row identifiers run from 1 to 3, one above the index
    // in the rows vector.
    void SetUp() override
    {
        ListScreenTest::SetUp();
        column(QStringLiteral("C1"), 1, true);
        column(QStringLiteral("C2"), 2, true);
        column(QStringLiteral("C3"), 3, false, QStringLiteral("Phone"));
        const char *names[] = {"Northwind Traders", "Contoso Pharmacy", "Fabrikam Tools"};
        const char *cities[] = {"Seattle", "Boston", "Denver"};
        for (int i = 0; i < 3; ++i)
            rows.push_back(row(i + 1, {{QStringLiteral("C1"), QString::fromLatin1(names[i])},
                                       {QStringLiteral("C2"), QString::fromLatin1(cities[i])},
                                       {QStringLiteral("C3"), QStringLiteral("+1 206 555 010%1").arg(i)}}));
    }

    // The table row of the see-all item of the `n`th card in section 0.
    static int seeAllRowOfCard(int n) { return 4 * n + 3; }

    // Asks the cell on screen and not the list's own record, so the tests can compare the two. A
    // row with no cell, or with a cell that cannot be selected, counts as not highlighted; an
    // expected false therefore does not prove that a cell exists.
    bool highlighted(const kit::IndexPath &path) const
    {
        auto *selectable = dynamic_cast<ZLListCellSelectable *>(list->listTableView()->cellForRowAtIndexPath(path));
        return selectable && selectable->isPresentingSelection();
    }

    // The row objects the list shows, in card order. Tests compare them by pointer, so equal
    // contents or equal identifiers do not pass for the same row.
    std::vector<Ref<ZLDIRow>> rows;
};

TEST_F(ListCustomers, Tablet_FirstAppearanceOpensThePaneOnTheFirstRowAndHighlightsItsCard)
{
    show(kit::DeviceProfile::tablet());
    EXPECT_TRUE(list->isDetailedOpen());
    EXPECT_EQ(list->selectedRow().get(), rows[0].get());
    // The first card covers table rows 0 to 3, its spacer and see-all row included. Row 4 is the
    // spacer of the second card and must stay plain.
    const std::vector<kit::IndexPath> expected{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    EXPECT_EQ(list->selectedIndexPaths(), expected);
    for (const kit::IndexPath &path : expected)
        EXPECT_TRUE(highlighted(path)) << path.row;
    EXPECT_FALSE(highlighted({0, 4}));
    // The pane's table holds one model for the whole chosen row and turns it into three rows, C3
    // included, which the card itself leaves out.
    ASSERT_EQ(list->detailesTableView()->rowsModels().size(), 1);
    EXPECT_EQ(list->detailesTableView()->numberOfRowsInSection(0), 3) << "every column in the pane";
    EXPECT_TRUE(list->detailesTableView()->isDetailed());
    // Portrait, open: the list keeps 340 points, the pane the rest.
    EXPECT_EQ(list->mainWidth_E()->constant(), 340);
    // This comes to 404: 8 points left of the list, 8 between list and pane, 8 right of the pane,
    // and the list's 340.
    EXPECT_EQ(list->detailedWidth_D()->constant(), 768 - (8 + 8 + 8 + 340));
    EXPECT_EQ(kit::view::frame(list->listTableContainerView()).width(), 340);
}

// The model is compared by identity, so tapping see-all on the row already shown must not even
// build an equal new one. The second card covers table rows 4 to 7, and its see-all row is 4 * 1 +
// 3 = 7. The highlight has to leave row 0 and reach both ends of that card.
TEST_F(ListCustomers, Tablet_SeeAllOfTheShownRowChangesNothingAnotherMovesTheHighlight)
{
    show(kit::DeviceProfile::tablet());
    const RowViewModelRef shown = list->currentRowModel();
    harness->tap(list->listTableView()->cellForRowAtIndexPath({0, seeAllRowOfCard(0)}));
    harness->flush();
    EXPECT_EQ(list->currentRowModel(), shown);
    harness->tap(list->listTableView()->cellForRowAtIndexPath({0, seeAllRowOfCard(1)}));
    harness->flush();
    EXPECT_EQ(list->selectedRow().get(), rows[1].get());
    EXPECT_NE(list->currentRowModel(), shown);
    EXPECT_FALSE(highlighted({0, 0}));
    EXPECT_TRUE(highlighted({0, 4}));
    EXPECT_TRUE(highlighted({0, 7}));
    EXPECT_TRUE(list->isDetailedOpen());
}

TEST_F(ListCustomers, Tablet_HeaderTapAndFilterCloseThePaneAndClearTheHighlight)
{
    show(kit::DeviceProfile::tablet());
    // Calls the pane's header handler directly. Closing must clear four things together: the
    // selected row, the highlighted paths, the pane's models and the highlight in the cells. If
    // one were left over, the list and the pane would disagree at the next opening.
    list->templatesTableViewDidClickHeder(list->detailesTableView());
    harness->flush();
    EXPECT_FALSE(list->isDetailedOpen());
    EXPECT_TRUE(list->selectedIndexPaths().empty());
    EXPECT_FALSE(list->selectedRow());
    EXPECT_TRUE(list->detailesTableView()->rowsModels().isEmpty());
    EXPECT_FALSE(highlighted({0, 0}));
    EXPECT_EQ(list->mainWidth_E()->constant(), 500) << "closed portrait: the centred column";
    EXPECT_EQ(list->mainLeft_A()->constant(), (768 - 500) / 2);

    // The pane is opened again on the third card, see-all row 4 * 2 + 3 = 11, because filtering
    // has to be seen closing a pane that is really open.
    list->seeAllForRow(rows[2], seeAllRowOfCard(2), 0, 3);
    harness->flush();
    ASSERT_TRUE(list->isDetailedOpen());
    list->filter();
    harness->flush();
    EXPECT_FALSE(list->isDetailedOpen());
    EXPECT_TRUE(list->selectedIndexPaths().empty());
}

// A closing pane whose animation is still running when a see-all reopens it keeps the row the
// reopening showed.
TEST_F(ListCustomers, Tablet_ReopenedWhileClosing_ThePaneKeepsTheNewRow)
{
    // The first full second lets the opening finish. The close then gets just 0.1 seconds before
    // the see-all arrives, and the next second runs past the end of both animations. If the close
    // emptied the pane on finishing without noticing the reopening, the pane would be open with no
    // row model in it.
    show(kit::DeviceProfile::tablet(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    harness->advance(1.0);
    ASSERT_TRUE(list->isDetailedOpen());
    list->closeDetailedPressed();
    harness->advance(0.1);
    list->seeAllForRow(rows[1], seeAllRowOfCard(1), 0, 3);
    harness->advance(1.0);
    harness->flush();
    EXPECT_TRUE(list->isDetailedOpen());
    EXPECT_EQ(list->selectedRow().get(), rows[1].get());
    EXPECT_EQ(list->detailesTableView()->rowsModels().size(), 1);
}

// Row identifiers come from the server; two rows may share one, and each is still its own row.
TEST_F(ListCustomers, Tablet_RowsSharingAnIdentifierAreToldApart)
{
    // Set before the screen is shown, so the list is built with the first two rows both carrying
    // identifier 1.
    rows[1]->setRowID(1);
    show(kit::DeviceProfile::tablet());
    ASSERT_EQ(list->selectedRow()->rowID(), 1);
    // Which of the two equal rows comes first is not assumed. The test takes whichever one is not
    // selected, then finds its card from its place in the section. The key of two spaces is the
    // one under which the list files its rows when no section column is set.
    const Ref<ZLDIRow> other = list->selectedRow().get() == rows[0].get() ? rows[1] : rows[0];
    const int card = other.get() == list->sectionsDict().value(QStringLiteral("  "))[0].get() ? 0 : 1;
    list->seeAllForRow(other, seeAllRowOfCard(card), 0, 3);
    harness->flush();
    // Pointers are compared because the identifiers are equal: a lookup by identifier could return
    // the row already shown, and the see-all would seem to do nothing.
    EXPECT_EQ(list->selectedRow().get(), other.get());
    EXPECT_EQ(list->currentRowModel()->row().get(), other.get());
}

// Each rotation has to work out the margins afresh, in both directions. In landscape they are 57
// and 40, and back in portrait both are 8 again, while the list's width stays at 340 throughout.
TEST_F(ListCustomers, Tablet_RotatingWithThePaneOpenKeepsTheList340Wide)
{
    show(kit::DeviceProfile::tablet());
    harness->rotate(kit::Orientation::Landscape);
    harness->flush();
    EXPECT_EQ(list->mainWidth_E()->constant(), 340);
    EXPECT_EQ(list->mainLeft_A()->constant(), 57);
    EXPECT_EQ(list->mainRight_B()->constant(), 40);
    harness->rotate(kit::Orientation::Portrait);
    harness->flush();
    EXPECT_EQ(list->mainLeft_A()->constant(), 8);
    EXPECT_EQ(list->mainRight_B()->constant(), 8);
}

// A tablet window below 768 points: beside the list while the width is regular, and over it,
// hiding it, once the width is compact. Never one drawn through the other.
TEST_F(ListCustomers, NarrowTabletWindows_ThePaneBesideTheListOrCoveringIt)
{
    // At 640 by 900 the pane gets 640 - (24 + 340) = 276 points. 700 by 600 counts as landscape,
    // which leaves 700 - (57 + 40 + 57 + 340) = 206. At 500 wide the width is compact, and the
    // pane takes 500 - 16 = 484, lying over the list.
    const struct
    {
        const char *name;
        QSize size;
        bool beside;
    } cases[] = {
        {"640x900", QSize(640, 900), true},
        {"700x600", QSize(700, 600), true},
        {"500x700", QSize(500, 700), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both holders of the old list are released before its harness, and the old harness before
        // a new one is made. The window size is set before the new list is built, so the list's
        // first layout already uses the narrow width.
        list.reset();
        navigation.reset();
        harness.reset();
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        kit::Screen::main().setSize(c.size);
        makeList();
        navigation = std::make_shared<kit::NavigationController>(list);
        harness->setRootViewController(navigation);
        // The pane may open some turns of the main queue after the screen appears, so this flushes
        // until it does, up to a limit. The assertion below then reports a pane that did not open
        // in time.
        platform::dispatch::runMainUntil([&] { harness->flush(); return list->isDetailedOpen(); }, 20000);
        harness->flush();
        ASSERT_TRUE(list->isDetailedOpen());
        const QRect column = kit::view::frame(list->listTableContainerView());
        const QRect pane = kit::view::frame(list->detailsContainerView());
        // The pane must lie wholly within the screen's view, in both arrangements. Without this
        // check, a pane pushed out past the edge would also pass as not touching the list.
        EXPECT_TRUE(list->view()->rect().contains(pane));
        if (c.beside) {
            EXPECT_FALSE(column.intersects(pane)) << "list " << column.x() << "+" << column.width() << ", pane " << pane.x() << "+"
                                                  << pane.width();
        } else {
            // The pane hides the list under it: it is drawn opaque.
            const QColor pane = kit::view::backgroundColor(list->detailsContainerView());
            // Validity is checked first because a colour that was not set also reports an alpha of
            // 255 and would pass as opaque.
            EXPECT_TRUE(pane.isValid());
            EXPECT_EQ(pane.alpha(), 255);
        }
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("list-split-%1").arg(QLatin1String(c.name))));
    }
}

// The phone has no pane, so the list takes the full 375 points and the tap is handed on to the
// report screen. It must arrive there once, with the very row object of the second card, and leave
// the list's pane state closed.
TEST_F(ListCustomers, Phone_SeeAllAsksTheReportScreenForTheRowsDetail)
{
    show(kit::DeviceProfile::phone());
    EXPECT_FALSE(list->isDetailedOpen());
    EXPECT_TRUE(list->selectedIndexPaths().empty());
    EXPECT_TRUE(list->detailesTableView()->isHidden());
    EXPECT_EQ(kit::view::frame(list->listTableContainerView()).width(), 375);
    harness->tap(list->listTableView()->cellForRowAtIndexPath({0, seeAllRowOfCard(1)}));
    harness->flush();
    ASSERT_EQ(reportScreen.detailRows.size(), 1u);
    EXPECT_EQ(reportScreen.detailRows[0].get(), rows[1].get());
    EXPECT_FALSE(list->isDetailedOpen());
}

// The rows each kind of item dequeues, at both profiles.
struct ProfileCase
{
    const char *name;
    kit::DeviceProfile profile;
    bool corners;
};

// Test lines name a case by its name.
void PrintTo(const ProfileCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Keeps the three customers of ListCustomers, whose set-up still runs before each case, and adds
// the profile as a parameter.
class ListRowsAtProfile : public ListCustomers, public ::testing::WithParamInterface<ProfileCase>
{
};

TEST_P(ListRowsAtProfile, RowsPerItemKindWithTheirCardPositions)
{
    show(GetParam().profile);
    kit::TableView *table = list->listTableView();
    ASSERT_EQ(table->numberOfSections(), 1);
    // Three cards of four rows each. A section whose cards end in a see-all row gets no closing
    // spacer, which would have made this 13.
    EXPECT_EQ(table->numberOfRowsInSection(0), 12);
    auto *spacer = dynamic_cast<ListSpaceTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
    auto *first = dynamic_cast<ZLTemplatesBaseTableViewCell *>(table->cellForRowAtIndexPath({0, 1}));
    auto *last = dynamic_cast<ZLTemplatesBaseTableViewCell *>(table->cellForRowAtIndexPath({0, 2}));
    auto *seeAll = dynamic_cast<ListSeeAllTableViewCell *>(table->cellForRowAtIndexPath({0, 3}));
    // All four casts are asserted together because the checks below use each pointer. A cell of
    // another class gives null here and stops the test with a failure and not a crash.
    ASSERT_TRUE(spacer && first && last && seeAll);
    EXPECT_EQ(spacer->reuseIdentifier(), QStringLiteral("listspace"));
    EXPECT_EQ(first->reuseIdentifier(), QStringLiteral("plainCell"));
    EXPECT_EQ(seeAll->reuseIdentifier(), QStringLiteral("listseeall"));
    // The separator is drawn between the values of a card, so the first value has one and the last
    // value has none.
    EXPECT_TRUE(first->needSeparator());
    EXPECT_FALSE(last->needSeparator());
    EXPECT_EQ(first->gap(), 8);
    EXPECT_FALSE(first->isInitial());
    // The cell must hold the same model object as the list's item, so both see one state.
    EXPECT_EQ(first->cellModel(), list->itemAt({0, 1})->cellModel);
    EXPECT_EQ(seeAll->leftCornerView()->isHidden(), !GetParam().corners);
    EXPECT_EQ(spacer->rightConerView()->isHidden(), !GetParam().corners);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), ZLListViewController::SpacerHeight);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).height(), ZLListViewController::SeeAllHeight);
    // With a single section the header takes no height and has no view. Two sections or more bring
    // it back, as the test with two section keys shows.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0) << "one section: no header";
    EXPECT_FALSE(table->headerViewForSection(0));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ListRowsAtProfile,
                         ::testing::Values(ProfileCase{"tablet", kit::DeviceProfile::tablet(), true},
                                           ProfileCase{"phone", kit::DeviceProfile::phone(), false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Grouping by city would give three sections, so the third customer is moved from Denver to
// Boston. That leaves Boston with two rows and Seattle with one. Boston is expected first although
// the first customer is in Seattle, so the sections follow their keys and not the order of the
// rows. Both changes come before the screen is shown, because the sections are built from them.
TEST_F(ListCustomers, TwoSectionsShowHeadersWithTheirKeys)
{
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    rows[2]->DIcellForDIcolumnID(QStringLiteral("C2"))->setValue(QStringLiteral("Boston"));
    show(kit::DeviceProfile::phone());
    kit::TableView *table = list->listTableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 27);
    auto *header = dynamic_cast<ListHeaderView *>(table->headerViewForSection(0));
    ASSERT_TRUE(header && header->headerLabel());
    EXPECT_EQ(header->headerLabel()->text(), QStringLiteral("Boston"));
    EXPECT_EQ(header->headerLabel()->textFormat(), Qt::PlainText);
}

TEST_F(ListScreenTest, EverySectionEndsInATenthOfAPointFooter)
{
    // Ten sections of one card each: their ten footers of 0.1 points add up to one point.
    column(QStringLiteral("C1"), 1, true);
    grid->setSectionSourceColumnID(QStringLiteral("C1"));
    // Eleven sections are made so that ten footers lie above the last header. The keys are padded
    // to two digits, K00 to K10, so that sorting them as text keeps them in numeric order;
    // unpadded, K10 would come before K2.
    for (int i = 0; i < 11; ++i)
        row(i + 1, {{QStringLiteral("C1"), QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'))}});
    show(kit::DeviceProfile::phone());
    kit::TableView *table = list->listTableView();
    ASSERT_EQ(table->numberOfSections(), 11);
    // The sum starts at the first header's top, so whatever lies above the table's first section
    // cancels out.
    int above = table->rectForHeaderInSection(0).top();
    for (int s = 0; s < 10; ++s) {
        above += table->rectForHeaderInSection(s).height();
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
            above += table->rectForRowAtIndexPath({s, r}).height();
    }
    // The sum holds headers and rows but no footers, so the one point left over is 10 * 0.1.
    // Positions here are whole numbers, which is why a single footer could not be measured on its
    // own.
    EXPECT_EQ(table->rectForHeaderInSection(10).top(), above + 1);
}

// The one column is primary, so nothing is left for a see-all row, and a card is a spacer and a
// value. Two cards and the closing spacer make five rows.
TEST_F(ListScreenTest, TextValueRowsTakeTheHeightTheirCellWants)
{
    // Between the fixed spacer rows, a text row is as tall as its value needs.
    column(QStringLiteral("C1"), 1, true);
    row(1, {{QStringLiteral("C1"), QStringLiteral("Short")}});
    row(2, {{QStringLiteral("C1"), QStringLiteral("A long note about the customer that runs over several lines of the "
                                                  "row, so that its cell needs more room than a short value does")}});
    show(kit::DeviceProfile::phone());
    kit::TableView *table = list->listTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5) << "spacer, value, spacer, value, closing spacer";
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), ZLListViewController::SpacerHeight);
    kit::TableViewCell *shortCell = table->cellForRowAtIndexPath({0, 1});
    kit::TableViewCell *longCell = table->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(shortCell && longCell);
    // The expected height comes from the cell itself at the table's current width, so it holds for
    // whatever font is in use.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), shortCell->heightForWidth(table->width()));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).height(), longCell->heightForWidth(table->width()));
    // Without this check, two cells asking for the same fixed height would pass the comparisons
    // above.
    EXPECT_GT(table->rectForRowAtIndexPath({0, 3}).height(), table->rectForRowAtIndexPath({0, 1}).height());
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), ZLListViewController::SpacerHeight);
}

// With C1 alone primary, the first value of a card is also its last, hence no separator. C2 and C3
// are left over for the see-all row, so each card has three items and the three customers have
// nine.
TEST_F(ListCustomers, SingleColumnCards_ConfigureByActions)
{
    // One primary column: a single card row, or a first row followed by the action bar.
    for (const Ref<ZLGridColumn> &c : grid->columnsArray())
        c->setIsPrimary(c->dataItemColumnID() == QLatin1String("C1"));
    show(kit::DeviceProfile::phone());
    auto *single = dynamic_cast<ZLTemplatesBaseTableViewCell *>(list->listTableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->needSeparator());
    EXPECT_EQ(kinds(QStringLiteral("  ")), QStringLiteral("SVESVESVE"));
}

// Which row a value column gets, in the order of the tests.
struct ReuseCase
{
    const char *type;
    bool map, action, navigation;
    const char *phoneType;
    const char *identifier;
    int height; // -1 automatic
};

// Test lines name a case by its type and the row it gets.
void PrintTo(const ReuseCase &value, std::ostream *os)
{
    *os << value.type << " as " << value.identifier;
}

// Builds on the bare list fixture and not on the customers, because each case adds the one column
// it needs.
class ListReuse : public ListScreenTest, public ::testing::WithParamInterface<ReuseCase>
{
};

TEST_P(ListReuse, IdentifierAndHeightFollowTheColumn)
{
    const ReuseCase &c = GetParam();
    Ref<ZLGridColumn> col = column(QStringLiteral("C1"), 1, true, QString::fromLatin1(c.type));
    col->setShowMapIfAddress(c.map);
    // The action and the navigation are set just for the cases that ask for them, since having one
    // at all is what changes the choice of cell. A plain Text column gets plainCell, and the same
    // column with a navigation gets smartCell.
    if (c.action)
        col->setActionID(QStringLiteral("A1"));
    if (c.navigation)
        col->setNavigation(main()->insert<ZLNavigation>());
    col->setPhoneType(QString::fromLatin1(c.phoneType));
    EXPECT_EQ(ZLListViewController::reuseIdentifierForColumn(col.get()), QString::fromLatin1(c.identifier));
    // The height is worked out from an item alone, with no table and no cell, so the item needs
    // just a model that knows its column.
    ListMetaDataUnit item;
    item.cellModel = CellViewModel::create();
    item.cellModel->setMetaDataColumn(col);
    EXPECT_EQ(ZLListViewController::heightForItem(item), c.height);
    // A height of -1 leaves the row to be measured from its cell, and such rows are estimated at
    // 70. For a fixed height the estimate is that height itself: 224 for a map gives 224.
    EXPECT_EQ(ZLListViewController::estimatedHeightForItem(item), c.height < 0 ? 70 : c.height);
}

// The order of the checks shows where two could apply. KPI and Image keep their own cells even
// with an action, while Email with an action becomes actionCell. An Address gets the tall map cell
// if its map is switched on, and smartAddressCell otherwise. A Phone column chooses between its
// two cells by the phone type.
INSTANTIATE_TEST_SUITE_P(
    Columns, ListReuse,
    ::testing::Values(ReuseCase{"Address", true, false, false, "", "mapCell", 224},
                      ReuseCase{"KPI", false, true, false, "", "iconCell", 70},
                      ReuseCase{"Icon", false, false, false, "", "iconCell", 70},
                      ReuseCase{"SparkChart", false, false, false, "", "sparkCell", 86},
                      ReuseCase{"FontIcon", false, false, false, "", "fontCell", 70},
                      ReuseCase{"Image", false, true, false, "", "imageCell", 142},
                      ReuseCase{"Email", false, true, false, "", "actionCell", 70},
                      ReuseCase{"Text", false, false, false, "", "plainCell", -1},
                      ReuseCase{"Text", false, false, true, "", "smartCell", -1},
                      ReuseCase{"Phone", false, false, false, "", "smartPhoneCell", -1},
                      ReuseCase{"Phone", false, false, false, "MOBILE", "smartPhoneCellularCell", -1},
                      ReuseCase{"Address", false, false, false, "", "smartAddressCell", -1},
                      ReuseCase{"BoxFolder", false, false, false, "", "smartBoxCell", -1},
                      ReuseCase{"URL", false, false, false, "", "smartCell", -1}));

// These items carry no cell model, so the kind has to be looked at before any model is read.
// Unlike value rows, the estimate may differ from the real height: see-all is 27 but estimated at
// 45, and the action bar is 70 and also estimated at 45.
TEST(ListItemHeights, OtherKindsHaveFixedHeights)
{
    ListMetaDataUnit item;
    item.metaDatatype = ListMetaDataUnit::SeeAll;
    EXPECT_EQ(ZLListViewController::heightForItem(item), 27);
    EXPECT_EQ(ZLListViewController::estimatedHeightForItem(item), 45);
    item.metaDatatype = ListMetaDataUnit::ActionBar;
    EXPECT_EQ(ZLListViewController::heightForItem(item), 70);
    EXPECT_EQ(ZLListViewController::estimatedHeightForItem(item), 45);
    item.metaDatatype = ListMetaDataUnit::Spacer;
    EXPECT_EQ(ZLListViewController::heightForItem(item), 18);
    EXPECT_EQ(ZLListViewController::estimatedHeightForItem(item), 18);
}

// The split constants at the sizes of a full-screen and a split tablet, and narrow windows that
// would make widths negative.
struct SplitCase
{
    const char *name;
    double w, h;
    bool regular, open;
    // A is the margin left of the list and B the one right of it. C is the margin beyond the pane
    // and D the pane's width; both are 0 while the pane is closed.
    double A, B, C, D;
    // E is the list's width and is empty when a compact window is open, since the pane then covers
    // the list. F repeats D while the pane is open and is empty while it is closed.
    std::optional<double> E, F;
};

// Test lines name a case by its name.
void PrintTo(const SplitCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The constants come from a static function of plain numbers, so no screen, harness or grid is set
// up.
class ListSplit : public ::testing::TestWithParam<SplitCase>
{
};

// The expected values are whole numbers, so they are compared exactly. Empty optionals take part
// too: a width that should be left unset fails if it comes back as 0.
TEST_P(ListSplit, Constants)
{
    const SplitCase &c = GetParam();
    const auto k = ZLListViewController::splitConstants(c.w, c.h, c.regular, c.open, 123);
    EXPECT_EQ(k.A, c.A);
    EXPECT_EQ(k.B, c.B);
    EXPECT_EQ(k.C, c.C);
    EXPECT_EQ(k.D, c.D);
    EXPECT_EQ(k.E, c.E);
    EXPECT_EQ(k.F, c.F);
}

// Closed, the regular list is centred: (1024 - 550) / 2 = 237. Open in landscape, the pane gets
// 1024 - 57 - 40 - 57 - 340 = 530; in a compact window it gets 507 - 2 * 57 = 393. Results below
// zero become 0: (480 - 500) / 2 = -10 for the margins, and 300 - 24 - 340 = -64 for the pane,
// while the list keeps its 500 or 340. Equal sides count as landscape, so 600 by 600 leaves 600 -
// 154 - 340 = 106.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ListSplit,
    ::testing::Values(SplitCase{"RegularLandscapeClosed", 1024, 768, true, false, 237, 237, 0, 0, 550, {}},
                      SplitCase{"RegularLandscapeOpen", 1024, 768, true, true, 57, 40, 57, 530, 340, 530},
                      SplitCase{"RegularPortraitClosed", 768, 1024, true, false, 134, 134, 0, 0, 500, {}},
                      SplitCase{"RegularPortraitOpen", 768, 1024, true, true, 8, 8, 8, 404, 340, 404},
                      SplitCase{"CompactLandscapeClosed", 507, 320, false, false, 57, 57, 0, 0, 393, {}},
                      SplitCase{"CompactLandscapeOpen", 507, 320, false, true, 0, 57, 57, 393, {}, 393},
                      SplitCase{"CompactPortraitClosed", 320, 1024, false, false, 8, 8, 0, 0, 304, {}},
                      SplitCase{"CompactPortraitOpen", 320, 1024, false, true, 0, 8, 8, 304, {}, 304},
                      SplitCase{"NarrowRegularClosed", 480, 1024, true, false, 0, 0, 0, 0, 500, {}},
                      SplitCase{"NarrowRegularOpen", 300, 1024, true, true, 8, 8, 8, 0, 340, 0},
                      SplitCase{"SquareCountsAsLandscape", 600, 600, true, true, 57, 40, 57, 106, 340, 106}),
    [](const auto &info) { return std::string(info.param.name); });

// The card already shows every column, so a pane would have nothing to add. The direct see-all
// call matters as well: the list itself has to refuse to open, and not merely offer no see-all row
// to tap.
TEST_F(ListScreenTest, Tablet_AllPrimaryColumnsNeverOpenThePane)
{
    column(QStringLiteral("C1"), 1, true);
    row(1, {{QStringLiteral("C1"), QStringLiteral("a")}});
    show(kit::DeviceProfile::tablet());
    EXPECT_FALSE(list->isDetailedOpen());
    list->seeAllForRow(list->sectionsDict().value(QStringLiteral("  "))[0], 1, 0, 1);
    EXPECT_FALSE(list->isDetailedOpen());
}

// The spacer after a section's last card opens no card: no empty card top under the last card.
TEST_F(ListScreenTest, Tablet_TheClosingSpacerDrawsNoCardTop)
{
    column(QStringLiteral("C1"), 1, true);
    column(QStringLiteral("C2"), 2, true);
    for (int i = 1; i <= 2; ++i)
        row(i, {{QStringLiteral("C1"), QStringLiteral("Customer %1").arg(i)}, {QStringLiteral("C2"), QStringLiteral("Seattle")}});
    show(kit::DeviceProfile::tablet());
    kit::TableView *table = list->listTableView();
    const int rows = table->numberOfRowsInSection(0);
    ASSERT_EQ(rows, 7) << "two cards of spacer, first and last, then the closing spacer";
    for (int r = 0; r < rows; ++r) {
        auto *spacer = dynamic_cast<ListSpaceTableViewCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(r, 0)));
        // Value rows are passed over; the visibility checks concern the spacers at rows 0, 3 and
        // 6, of which 6 is the closing one.
        if (!spacer)
            continue;
        const bool closing = r == rows - 1;
        ASSERT_TRUE(spacer->cardView());
        // Visible means that the view and all its parents are shown, so this works because the
        // screen is up. The corners are checked along with the card, since corners left behind
        // would still draw the top of an empty card.
        EXPECT_EQ(spacer->cardView()->isVisible(), !closing) << r;
        EXPECT_EQ(spacer->leftCornerView()->isVisible(), !closing) << r;
    }
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("list-last-card-tablet")));
}

// The table keeps one section with no rows, not even a closing spacer. The URL column makes the
// single-address check apply, yet there is no row to open. The check still counts as done, so its
// flag is true although no browser was started.
TEST_F(ListScreenTest, Empty_ShowsNoDataKeepsThePaneClosedAndOpensNothing)
{
    column(QStringLiteral("C1"), 1, true, QStringLiteral("URL"));
    show(kit::DeviceProfile::tablet());
    EXPECT_TRUE(list->emptyDataView());
    EXPECT_FALSE(list->isDetailedOpen());
    EXPECT_EQ(list->listTableView()->numberOfSections(), 1);
    EXPECT_EQ(list->listTableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->didOpenSingleURL());
    EXPECT_FALSE(harness->log().contains(QStringLiteral("in-app browser")));
}

TEST_F(ListScreenTest, OutGridActions_TheSheetListsEveryActionAfterCancel)
{
    column(QStringLiteral("C1"), 1, true);
    const Ref<ZLAction> first = action(QStringLiteral("Approve"), 1);
    const Ref<ZLAction> second = action(QStringLiteral("Call back"), 2);
    const Ref<ZLDIRow> r = row(1, {{QStringLiteral("C1"), QStringLiteral("a")}});
    show(kit::DeviceProfile::phone());
    // No cell is passed, so the action is found from the index and the row alone.
    list->listCellDidSelectActionIndex(nullptr, 0, r);
    ASSERT_EQ(reportScreen.launched.size(), 1u);
    EXPECT_EQ(reportScreen.launched[0].first.get(), first.get());
    // There are two actions, so index 7 is out of range and has to be ignored; the count of
    // launches stays at one.
    list->listCellDidSelectActionIndex(nullptr, 7, r);
    EXPECT_EQ(reportScreen.launched.size(), 1u) << "an index past the actions launches nothing";

    // The start index is 1, but the sheet must still offer the first action too, with Cancel ahead
    // of them all.
    list->listCellDidSelectMoreActionsWithStartIndex(nullptr, 1, list->listTableView(), r);
    harness->flush();
    EXPECT_EQ(harness->alertActionTitles(),
              (QStringList{QStringLiteral("Cancel"), QStringLiteral("Approve"), QStringLiteral("Call back")}));
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_EQ(harness->currentAlert()->tintColor(), SkinManager::defaultManager().colors().generalActionSheetColor());
    EXPECT_TRUE(harness->triggerAlertAction(QStringLiteral("Call back")));
    harness->flush();
    // The launch may follow the sheet's closing by some turns of the main queue, so the test waits
    // for the second entry before reading it.
    platform::dispatch::runMainUntil([&] { return reportScreen.launched.size() == 2; }, 20000);
    ASSERT_EQ(reportScreen.launched.size(), 2u);
    EXPECT_EQ(reportScreen.launched[1].first.get(), second.get());
    EXPECT_EQ(reportScreen.launched[1].second.get(), r.get());
}

// The single-address check opens the URL column's own cell, and only web addresses.
struct SingleUrlCase
{
    const char *name;
    const char *value;
    bool opens;
};

// Test lines name a case by its name.
void PrintTo(const SingleUrlCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ListSingleUrl : public ListScreenTest, public ::testing::WithParamInterface<SingleUrlCase>
{
};

TEST_P(ListSingleUrl, OpensOnlyAWebAddressOfTheColumnsCell)
{
    // The web addresses name a local server that takes the connection and never answers, so
    // the check stays under way, whatever the machine's network, until it is cancelled.
    QTcpServer silent;
    // No port is given, so the system picks a free one and parallel runs do not collide. The port
    // is known after this call, which is why the address is put together below it.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QString value = QString::fromLatin1(GetParam().value);
    value.replace(QStringLiteral("docs.example"), QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    column(QStringLiteral("U"), 1, true, QStringLiteral("URL"));
    // A column the template does not show comes first in the row's cells.
    row(1, {{QStringLiteral("A"), QStringLiteral("https://other.example/")}, {QStringLiteral("U"), value}});
    show(kit::DeviceProfile::phone());
    // True in every case, including those that open nothing: the flag records that the check was
    // made, not that an address was opened.
    EXPECT_TRUE(list->didOpenSingleURL());
    EXPECT_FALSE(harness->log().contains(QStringLiteral("other.example")));
    // An address it opens is checked first, behind the wait screen.
    const auto checking = [&] {
        for (kit::ViewController *shown : harness->presentedChain())
            if (dynamic_cast<ZLActivityIndicatorViewController *>(shown))
                return true;
        return false;
    };
    // The wait screen stands for an address being opened. It must be present for the two web
    // addresses and absent for the others, where a rejected value may not get as far as a request.
    EXPECT_EQ(checking(), GetParam().opens);
    // The server does not answer, so the request is ended by hand first and the wait screen is
    // then dismissed by its cancel button. In the cases that open nothing there is no wait screen,
    // hence the test for null.
    ServerManager::defaultManager().cancelAllTasks();
    if (kit::Ref<ZLActivityIndicatorViewController> wait = list->indicationViewController())
        wait->cancelButtonAction();
    harness->flush();
    // Only at the first appearance.
    list->viewDidAppear(false);
    harness->flush();
    // The appearance is repeated after the first check has been cancelled, so a wait screen found
    // here could come from a second check alone.
    EXPECT_FALSE(checking());
    // Ends any request still running before the local server goes out of scope at the end of the
    // test.
    ServerManager::defaultManager().cancelAllTasks();
}

// The scheme decides: http and https pass, while script, file and telephone addresses are turned
// down, and so is an empty value.
INSTANTIATE_TEST_SUITE_P(Values, ListSingleUrl,
                         ::testing::Values(SingleUrlCase{"Https", "https://docs.example/q3.pdf", true},
                                           SingleUrlCase{"Http", "http://docs.example/", true},
                                           SingleUrlCase{"Empty", "", false},
                                           SingleUrlCase{"Script", "javascript:alert(1)", false},
                                           SingleUrlCase{"File", "file:///etc/passwd", false},
                                           SingleUrlCase{"Scheme", "tel:+15550100", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ListCustomers, DataItemUpdate_RedrawsTheSameItemsWithTheNewValues)
{
    show(kit::DeviceProfile::phone());
    const CellViewModelRef before = list->itemAt({0, 1})->cellModel;
    rows[0]->DIcellForDIcolumnID(QStringLiteral("C1"))->setValue(QStringLiteral("Northwind Group"));
    // The first call names another data item and the second the list's own. After both, the item
    // must still hold the same model object, so an update redraws the cells without building the
    // items again.
    list->updateDataItemID(QStringLiteral("other"));
    list->updateDataItemID(item->dataItemID());
    harness->flush();
    EXPECT_EQ(list->itemAt({0, 1})->cellModel, before);
    auto *cell = dynamic_cast<ZLTemplatesBaseTableViewCell *>(list->listTableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    // The value is read through the cell's model, which has to lead to the row's changed data and
    // not to a copy made when the items were built.
    EXPECT_EQ(cell->cellModel()->diCell()->value(), QStringLiteral("Northwind Group"));
}

// The list is made but not shown, so no navigation controller holds it and the reset below can
// really destroy it. The model is kept beyond the list on purpose. Image and map work started for
// it must then find itself cancelled, and the shared cache must read as null and not point at
// something already destroyed.
TEST_F(ListCustomers, Released_SetsTheCancelTokensItsModelsShare)
{
    makeList();
    const CellViewModelRef model = list->itemAt({0, 1})->cellModel;
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->imageTaskQCancelled());
    list.reset();
    EXPECT_TRUE(model->imageTaskQCancelled());
    EXPECT_TRUE(model->mapTaskQCancelled());
    EXPECT_FALSE(model->sharedCache());
}

} // namespace
} // namespace templatestest
