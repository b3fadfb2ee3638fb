// The template items table: the row cell and height chosen for each column, the card shaping of
// a detail pane, headers and footers, and where selections, swipe items and header taps go.

#include "RowCellsTestSupport.h"

#include "templates/lists/DetailedListHeaderView.h"
#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "ui/KOVPanContainer.h"

#include "platform/kit/Application.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

using Table = ZLTemplateItemsTableView;

// One column and the three answers the table must give for it: the reuse identifier, the height
// and the estimated height. The label ends the test's name, so it must be unique, non-null and
// made of letters, digits or underscores.
struct ChoiceCase
{
    const char *label;
    ColumnSpec spec;
    QString identifier;
    int height;    // AutomaticDimension for rows that size themselves
    int estimated;
};

// Test lines name a case by its label.
void PrintTo(const ChoiceCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

// Needs no harness or table, since the functions under test are static and decide from the column
// alone.
class ItemsTableChoice : public RowCellsTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ItemsTableChoice, CellAndHeightFollowTheColumn)
{
    const ChoiceCase &c = GetParam();
    const Ref<ZLGridColumn> column = columnFor(c.spec, 1);
    EXPECT_EQ(Table::reuseIdentifierForColumn(column.get()), c.identifier);
    EXPECT_EQ(Table::heightForColumn(column.get()), c.height);
    EXPECT_EQ(Table::estimatedHeightForColumn(column.get()), c.estimated);
}

// Stands in the height position for rows measured from their content; in the cases below those
// rows have 70 as their estimate.
constexpr int Automatic = kit::TableView::AutomaticDimension;

// Works on a copy, so a case can add an action to a spec written in place. The action ID alone
// moves a Text column from plainCell with an automatic height to actionCell at 70, while a KPI
// column stays an iconCell.
ColumnSpec withAction(ColumnSpec spec)
{
    spec.actionID = QStringLiteral("A1");
    return spec;
}

// The map flag is what sets this apart from the plain address case: the same type goes from
// addressSmartCell, which sizes itself, to mapCell at a fixed 224.
ColumnSpec mapAddress()
{
    ColumnSpec spec{QStringLiteral("Address"), QStringLiteral("1 Main St")};
    spec.showMap = true;
    return spec;
}

// Rows with a fixed height must give that same number as their estimate. Some cases come in sets
// that pin down one rule: "mObIlE" shows that the phone type is matched without regard to case,
// "home" and a missing type both give the ordinary phone cell, the navigation flag turns a Text
// column from plainCell into smartCell, and a column with no type at all falls back to smartCell.
INSTANTIATE_TEST_SUITE_P(
    Columns, ItemsTableChoice,
    ::testing::Values(
        ChoiceCase{"mapAddress", mapAddress(), QStringLiteral("mapCell"), 224, 224},
        ChoiceCase{"address", {QStringLiteral("Address"), QStringLiteral("x")}, QStringLiteral("addressSmartCell"), Automatic, 70},
        ChoiceCase{"kpi", {QStringLiteral("KPI"), QStringLiteral("1")}, QStringLiteral("iconCell"), 70, 70},
        ChoiceCase{"kpiWithAction", withAction({QStringLiteral("KPI"), QStringLiteral("1")}), QStringLiteral("iconCell"), 70, 70},
        ChoiceCase{"icon", {QStringLiteral("Icon"), QStringLiteral("x")}, QStringLiteral("iconCell"), 70, 70},
        ChoiceCase{"spark", {QStringLiteral("SparkChart"), QStringLiteral("")}, QStringLiteral("sparkCell"), 86, 86},
        ChoiceCase{"fontIcon", {QStringLiteral("FontIcon"), QStringLiteral("e926")}, QStringLiteral("fontCell"), 70, 70},
        ChoiceCase{"textWithAction", withAction({QStringLiteral("Text"), QStringLiteral("x")}), QStringLiteral("actionCell"), 70, 70},
        // The action test comes before the image test in the choice, after it in the heights.
        ChoiceCase{"imageWithAction", withAction({QStringLiteral("Image"), QStringLiteral("x")}), QStringLiteral("actionCell"), 142, 142},
        ChoiceCase{"text", {QStringLiteral("Text"), QStringLiteral("x")}, QStringLiteral("plainCell"), Automatic, 70},
        ChoiceCase{"textNavigation", {QStringLiteral("Text"), QStringLiteral("x"), {}, {}, {}, true}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"image", {QStringLiteral("Image"), QStringLiteral("x")}, QStringLiteral("imageCell"), 142, 142},
        ChoiceCase{"mobile", {QStringLiteral("Phone"), QStringLiteral("1"), QStringLiteral("mObIlE")}, QStringLiteral("phoneCellularSmartCell"), Automatic, 70},
        ChoiceCase{"landline", {QStringLiteral("Phone"), QStringLiteral("1"), QStringLiteral("home")}, QStringLiteral("phoneSmartCell"), Automatic, 70},
        ChoiceCase{"phoneNoType", {QStringLiteral("Phone"), QStringLiteral("1")}, QStringLiteral("phoneSmartCell"), Automatic, 70},
        ChoiceCase{"box", {QStringLiteral("BoxFolder"), QStringLiteral("x")}, QStringLiteral("boxSmartCell"), Automatic, 70},
        ChoiceCase{"email", {QStringLiteral("Email"), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"url", {QStringLiteral("URL"), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"deepLink", {QStringLiteral("DeepLink"), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"salesforce", {QStringLiteral("Salesforce"), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"longText", {QStringLiteral("Long text"), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70},
        ChoiceCase{"noType", {QString(), QStringLiteral("x")}, QStringLiteral("smartCell"), Automatic, 70}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.label); });

// The owner: records what the table sends, and performs swipe items as the page does, through
// the application's address opener.
class Owner : public ZLTemplateItemsTableViewDelegate
{
public:
    // The defaults let each callback fill in only the leading fields it knows: a header tap is
    // just its name, and an item type of -1 means that the event was not a swipe item.
    struct Event
    {
        QString what = {};
        CellViewModelRef model = {};
        int itemType = -1;
        QWidget *origin = nullptr;
        QRect rect = {};
        QRect anchorAtCall = {}; // the cell's popUpSourceRect() as the table called
    };
    // Kept in the order of arrival, so tests can check both how many calls came and which came
    // first.
    std::vector<Event> events;

    void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *, const CellViewModelRef &model, QWidget *origin,
                                              const QRect &rect) override
    {
        events.push_back({QStringLiteral("select"), model, -1, origin, rect});
    }
    void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *, const CellViewModelRef &model) override
    {
        events.push_back({QStringLiteral("more"), model});
    }
    // The event is recorded before the address is worked out, so an item type that opens nothing
    // still leaves its trace in the list.
    void templatesTableViewDidTap(ZLTemplateItemsTableView *, const CellViewModelRef &model, KOVPanItemType type,
                                  QWidget *origin, const QRect &rect) override
    {
        auto *cell = dynamic_cast<ZLTemplatesBaseTableViewCell *>(origin);
        // The anchor is measured now, during the call, because the row's panel may still be open
        // and closing it can move the icon. A test that asked the cell later could get another
        // rectangle.
        events.push_back({QStringLiteral("tap"), model, int(type), origin, rect, cell ? cell->popUpSourceRect() : QRect()});
        // A missing model or data cell gives an empty value instead of a crash.
        const QString value = model && model->diCell() ? model->diCell()->value() : QString();
        QUrl url;
        // Phone items carry the value in the address itself, as in tel:912000111. Map items get
        // only a scheme here and their value further down. Other types return with nothing opened.
        switch (type) {
        case KOVPanItemType::callLandline:
        case KOVPanItemType::callCellular: url = QUrl(QStringLiteral("tel:") + value); break;
        case KOVPanItemType::text: url = QUrl(QStringLiteral("sms:") + value); break;
        case KOVPanItemType::waze: url = QUrl(QStringLiteral("waze://")); break;
        case KOVPanItemType::googleMaps: url = QUrl(QStringLiteral("comgooglemaps://")); break;
        case KOVPanItemType::appleMaps: url = QUrl(QStringLiteral("maps://")); break;
        default: return;
        }
        if (url.scheme() != QLatin1String("tel") && url.scheme() != QLatin1String("sms")) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("q"), value);
            url.setQuery(query);
        }
        // Goes through the shared application, whose list of opened addresses the swipe tests read
        // back. The scheme handlers installed in SetUp answer for it.
        kit::Application::shared().openURL(url);
    }
    void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *) override { events.push_back({QStringLiteral("header")}); }
};

// Gives each test a phone-sized table that fills the root view and reports to the recording owner.
// The table is a child of the root view, so TearDown doesn't delete it. Tests supply the rows
// themselves through show().
class ItemsTableTest : public RowCellsTest
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    Owner owner;
    Table *table = nullptr;

    // The base fixture is set up first, then the application, and the table last. The application
    // object is shared by the whole test program, so addresses left from an earlier test are
    // cleared before anything here can open one.
    void SetUp() override
    {
        RowCellsTest::SetUp();
        kit::Application &app = kit::Application::shared();
        app.clearOpenedURLs();
        // These are the five schemes that Owner can produce. Each handler says yes without doing
        // anything, so no outside program is needed. A new scheme in Owner needs an entry here
        // too.
        for (const char *scheme : {"tel", "sms", "waze", "comgooglemaps", "maps"})
            app.setSchemeHandler(QString::fromLatin1(scheme), [](const QUrl &) { return true; });
        harness.setRootViewController(root);
        table = new Table(root->view());
        table->setGeometry(root->view()->rect());
        table->setModelDelegate(&owner);
        table->show();
    }
    // Undoes the changes to the shared application before the base fixture goes, so that neither
    // the handlers nor the opened addresses reach the next test.
    void TearDown() override
    {
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        RowCellsTest::TearDown();
    }

    // Wraps the specs in one row model, so section 0 holds one table row for each spec, in the
    // same order. The mode is set before the rows, and the flush makes the cells ready to fetch. A
    // second call replaces the rows, so cells fetched before it should be fetched again.
    void show(const std::vector<ColumnSpec> &specs, bool detailed = false)
    {
        table->setIsDetailed(detailed);
        table->setRowsModels({rowModel(specs)});
        harness.flush();
    }
    // Gives null when there is no cell at that row or when it has another class, so one assertion
    // checks both.
    template <class Cell>
    Cell *cellAt(int row) const
    {
        return dynamic_cast<Cell *>(table->cellForRowAtIndexPath({0, row}));
    }
    // Opens the row's panel (with a tap on its content while its gestures are on) and taps the
    // item of `type`.
    bool tapItem(ZLTemplatesSmartTableViewCell *cell, KOVPanItemType type)
    {
        // A null cell and a cell without a panel both end in false, so callers can pass on the
        // result of cellAt unchecked.
        KOVPanContainer *panel = cell ? cell->panContainer() : nullptr;
        if (!panel)
            return false;
        const auto recognizers = kit::gestureRecognizers(panel->content());
        // Only the first recognizer is asked. When it is enabled the panel opens the way a user
        // opens it; when there is none or it is off, the panel is opened directly so that its
        // items can still be tapped.
        if (!recognizers.empty() && recognizers.front()->isEnabled()) {
            if (!harness.tap(panel->content()))
                return false;
        } else {
            panel->animateOpen(0);
        }
        // Lets the opening animation finish. Content that has not moved right of 0 means that the
        // panel is still closed, and a tap on an item would then miss it.
        harness.advance(1.5);
        if (kit::view::frame(panel->content()).x() <= 0)
            return false;
        // Each holder wraps its item view as a direct child, so the search goes one level down and
        // no further. The first item of the wanted type is tapped, and the harness's answer is
        // returned.
        for (QWidget *holder : panel->itemViews())
            for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (auto *view = dynamic_cast<KOVPanContainerItemView *>(child); view && view->panContainerItem().itemType == type)
                    return harness.tap(child);
        // Reached when the panel opened but has no item of that type.
        return false;
    }
};

TEST_F(ItemsTableTest, EveryKindOfColumnGetsItsCellFilledFromTheRow)
{
    ColumnSpec action{QStringLiteral("Text"), QStringLiteral("Approve"), {}, {}, QStringLiteral("A1")};
    action.name = QStringLiteral("Approval");
    ColumnSpec phone{QStringLiteral("Phone"), QStringLiteral("+351 912 000 111"), QStringLiteral("mobile")};
    phone.name = QStringLiteral("Mobile");
    ColumnSpec notes{QStringLiteral("Text"), QStringLiteral("Call before noon")};
    notes.name = QStringLiteral("Notes");
    ColumnSpec kpi{QStringLiteral("KPI"), QStringLiteral("12")};
    kpi.name = QStringLiteral("Trend");
    // The order sets the row numbers used below: phone 0, notes 1, action 2, KPI 3.
    show({phone, notes, action, kpi});
    ASSERT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    auto *smart = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(smart);
    EXPECT_EQ(smart->reuseIdentifier(), "phoneCellularSmartCell");
    EXPECT_EQ(smart->titleLabel()->text(), "Mobile");
    EXPECT_EQ(smart->subTitleLabel()->text(), "+351 912 000 111");
    auto *plain = cellAt<ZLTemplatesPlainTableViewCell>(1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->titleLabel()->text(), "Notes");
    auto *actionCell = cellAt<ZLTemplatesActionTableViewCell>(2);
    ASSERT_TRUE(actionCell);
    EXPECT_EQ(actionCell->subTitleLabel()->text(), "Approve");
    // The laid-out row has the height that heightForColumn promises for a Text column with an
    // action.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 70);
    auto *trend = cellAt<ZLTemplatesIconTableViewCell>(3);
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->reuseIdentifier(), "iconCell");
    EXPECT_EQ(trend->titleLabel()->text(), "Trend");
    EXPECT_FALSE(trend->kpiImageView()->image().isNull());
    // The table must be the delegate of each cell, whatever its class, or the cell's events would
    // never get to the owner. The cast turns the table into the delegate base type, so that two
    // pointers of the same type are compared.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(dynamic_cast<ZLTemplatesBaseTableViewCell *>(table->cellForRowAtIndexPath({0, row}))->delegate(),
                  static_cast<ZLTemplatesBaseTableViewCellDelegate *>(table));
}

// Rows 0 and 1 must come out alike, with a separator and a lower rounding constant of -8. Row 2,
// the last, loses the separator, has no lower inner space and gets 2. The first row gets no shape
// of its own.
TEST_F(ItemsTableTest, ADetailTableShapesMiddleRowsAndTheLastWithoutFirstOrSingle)
{
    const ColumnSpec text{QStringLiteral("Email"), QStringLiteral("a@b.c")};
    show({text, text, text}, true);
    for (int row = 0; row < 3; ++row) {
        auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(row);
        ASSERT_TRUE(cell);
        const bool last = row == 2;
        EXPECT_EQ(cell->needSeparator(), !last) << row;
        EXPECT_EQ(cell->innerUper()->constant(), 8) << row;
        EXPECT_EQ(cell->innerLowwer()->constant(), last ? 0 : 8) << row;
        EXPECT_EQ(cell->lowwerRound()->constant(), last ? 2 : -8) << row;
        EXPECT_TRUE(cell->backView()->clipsToBounds()) << row;
    }
    // A lone row takes the last row's shape: its lower constant is 2, as for row 2 above, while
    // the upper one stays at -8.
    show({text}, true);
    auto *only = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(only);
    EXPECT_FALSE(only->needSeparator());
    EXPECT_EQ(only->lowwerRound()->constant(), 2);
    EXPECT_EQ(only->upperRound()->constant(), -8);
}

// Outside a detail pane even the first of two rows has no separator and no clipping, unlike the
// same row in the test above. Header and footer shrink to 0.1 rather than to zero, and no header
// view is made.
TEST_F(ItemsTableTest, AListTableLeavesTheCellsLookAlone)
{
    const ColumnSpec text{QStringLiteral("Email"), QStringLiteral("a@b.c")};
    show({text, text});
    auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->needSeparator());
    EXPECT_FALSE(cell->backView()->clipsToBounds());
    EXPECT_DOUBLE_EQ(table->headerHeight(), 0.1);
    EXPECT_DOUBLE_EQ(Table::footerHeight(), 0.1);
    EXPECT_FALSE(table->headerViewForSection(0));
}

TEST_F(ItemsTableTest, ADetailTableHasTheHeaderWhoseButtonTellsTheOwner)
{
    show({{QStringLiteral("Email"), QStringLiteral("a@b.c")}}, true);
    // The height is checked twice: as the value the table reports and as the space the laid-out
    // section really gives the header.
    EXPECT_DOUBLE_EQ(table->headerHeight(), 35);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 35);
    auto *header = dynamic_cast<DetailedListHeaderView *>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    // A real tap on the button runs the whole way from the header through the table to the owner,
    // and must arrive exactly once.
    ASSERT_TRUE(harness.tap(header->selectionButton()));
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].what, "header");
}

// Sections come from the row models and table rows from a model's columns. No models therefore
// means no sections, while a model without columns still counts as one section with nothing in it.
TEST_F(ItemsTableTest, EmptyRowsShowNoSectionAndARowWithoutColumnsAnEmptySection)
{
    table->setRowsModels({});
    EXPECT_EQ(table->numberOfSections(), 0);
    table->setRowsModels({RowViewModel::create()});
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

TEST_F(ItemsTableTest, SwipeRowsTakeNoSelectionOtherRowsSendTheirAnchor)
{
    show({{QStringLiteral("Phone"), QStringLiteral("555")},
          {QStringLiteral("Address"), QStringLiteral("1 Main St")},
          {QStringLiteral("BoxFolder"), QStringLiteral("https://app.box.com/files/0/f/1/A")},
          {QStringLiteral("Email"), QStringLiteral("a@b.c")}});
    // Calls the selection method directly, without a touch, for the phone, address and box rows.
    // These answer a tap with their panel, so a selection must not reach the owner as well.
    for (int row = 0; row < 3; ++row)
        table->didSelectRowAtIndexPath(table, {0, row});
    EXPECT_TRUE(owner.events.empty());
    table->didSelectRowAtIndexPath(table, {0, 3});
    ASSERT_EQ(owner.events.size(), 1u);
    auto *email = cellAt<ZLTemplatesSmartTableViewCell>(3);
    EXPECT_EQ(owner.events[0].what, "select");
    EXPECT_EQ(owner.events[0].origin, email);
    // The owner gets the cell and the rectangle inside it together, which is what it needs to
    // place a popover at the row.
    EXPECT_EQ(owner.events[0].rect, email->popUpSourceRect());
    EXPECT_EQ(owner.events[0].model, email->cellModel());
}

// Uses real taps, so it also covers the gesture handling that the direct calls in the previous
// test leave out.
TEST_F(ItemsTableTest, TappingAnEmailRowSelectsItTappingAPhoneRowOpensItsPanel)
{
    show({{QStringLiteral("Email"), QStringLiteral("a@b.c")}, {QStringLiteral("Phone"), QStringLiteral("555")}});
    auto *email = cellAt<ZLTemplatesSmartTableViewCell>(0);
    auto *phone = cellAt<ZLTemplatesSmartTableViewCell>(1);
    ASSERT_TRUE(email && phone && phone->panContainer());
    ASSERT_TRUE(harness.tap(email));
    harness.flush();
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].what, "select");
    EXPECT_EQ(owner.events[0].origin, email);
    ASSERT_TRUE(harness.tap(phone->panContainer()->content()));
    harness.advance(1.5);
    // Still one event, the one from the email row: opening the panel must not count as a
    // selection. This phone has no type and opens to 160, where a mobile number opens to 240.
    EXPECT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(kit::view::frame(phone->panContainer()->content()).x(), 160);
}

// The second value is 35 characters repeated 40 times, 1400 in all, far too long for its row. Both
// rows are plain Text, so only the cut makes the difference: the short one is selected and the
// long one asks for more text. A count of two shows that the long one doesn't send a selection
// too.
TEST_F(ItemsTableTest, ACutPlainValueAsksForTheFullTextAndNothingElse)
{
    show({{QStringLiteral("Text"), QStringLiteral("Lisbon")},
          {QStringLiteral("Text"), QStringLiteral("A long delivery note that goes on. ").repeated(40)}});
    table->didSelectRowAtIndexPath(table, {0, 0});
    table->didSelectRowAtIndexPath(table, {0, 1});
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].what, "select");
    EXPECT_EQ(owner.events[1].what, "more");
}

// A column, the panel item to tap in its row, and the address that should be opened as a result.
// The label ends the test's name and must be unique.
struct SwipeCase
{
    const char *label;
    ColumnSpec spec;
    KOVPanItemType item;
    QString url; // what the page opens; empty when nothing reaches the owner
};

// Test lines name a case by its label.
void PrintTo(const SwipeCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

// Inherits the full table fixture, so each case starts with a new table and an empty list of
// events.
class ItemsTableSwipe : public ItemsTableTest, public ::testing::WithParamInterface<SwipeCase>
{
};

TEST_P(ItemsTableSwipe, ATappedItemClosesThePanelAndReachesThePageWithTheCellsAnchor)
{
    const SwipeCase &c = GetParam();
    show({c.spec});
    auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(tapItem(cell, c.item));
    // The tap starts the closing animation. Once it has run, the content must be back at 0,
    // whether or not the item led anywhere.
    harness.advance(1.5);
    EXPECT_EQ(kit::view::frame(cell->panContainer()->content()).x(), 0);
    // Here the item closes the panel but stops before the owner, so neither an event nor an opened
    // address may exist.
    if (c.url.isEmpty()) {
        EXPECT_TRUE(owner.events.empty());
        EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
        return;
    }
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].itemType, int(c.item));
    EXPECT_EQ(owner.events[0].origin, cell);
    // Compared with the anchor taken during the call, not with the cell's present one, since the
    // panel has closed in the meantime. The size check shows that the anchor is the row's icon and
    // not the whole cell.
    EXPECT_EQ(owner.events[0].rect, owner.events[0].anchorAtCall);
    EXPECT_EQ(owner.events[0].rect.size(), cell->iconImageView()->size());
    EXPECT_EQ(kit::Application::shared().openedURLs(), QList<QUrl>{QUrl(c.url)});
}

// "Mobile" and "mobile" must both give the cellular items, and a phone without a type the landline
// call. The map cases expect the value as a query. The last case has a box value that is not a
// link, so its expected address is empty.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemsTableSwipe,
    ::testing::Values(
        SwipeCase{"mobileCall", {QStringLiteral("Phone"), QStringLiteral("912000111"), QStringLiteral("Mobile")},
                  KOVPanItemType::callCellular, QStringLiteral("tel:912000111")},
        SwipeCase{"mobileText", {QStringLiteral("Phone"), QStringLiteral("912000111"), QStringLiteral("mobile")},
                  KOVPanItemType::text, QStringLiteral("sms:912000111")},
        SwipeCase{"landlineCall", {QStringLiteral("Phone"), QStringLiteral("213000111")}, KOVPanItemType::callLandline,
                  QStringLiteral("tel:213000111")},
        SwipeCase{"waze", {QStringLiteral("Address"), QStringLiteral("Lisbon")}, KOVPanItemType::waze,
                  QStringLiteral("waze://?q=Lisbon")},
        SwipeCase{"appleMaps", {QStringLiteral("Address"), QStringLiteral("Porto")}, KOVPanItemType::appleMaps,
                  QStringLiteral("maps://?q=Porto")},
        SwipeCase{"boxNotALink", {QStringLiteral("BoxFolder"), QStringLiteral("Reports")}, KOVPanItemType::folder, QString()}),
    [](const ::testing::TestParamInfo<SwipeCase> &info) { return std::string(info.param.label); });

TEST_F(ItemsTableTest, ItemsArePlacedRightToLeftFromTheContent)
{
    show({{QStringLiteral("Phone"), QStringLiteral("912000111"), QStringLiteral("mobile")}});
    auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(cell && cell->panContainer());
    cell->panContainer()->animateOpen(0);
    harness.advance(0.5);
    const std::vector<QWidget *> holders = cell->panContainer()->itemViews();
    ASSERT_EQ(holders.size(), 3u);
    // More, Text, Call in the list: Call, Text, More read from the left.
    EXPECT_GT(kit::view::frame(holders[0]).right(), kit::view::frame(holders[1]).right());
    EXPECT_GT(kit::view::frame(holders[1]).right(), kit::view::frame(holders[2]).right());
    // All three items are uncovered, so the content has moved by the full 240.
    EXPECT_EQ(kit::view::frame(cell->panContainer()->content()).x(), 240);
}

// Only the first row has a panel; the eleven email rows below it give the drag something to start
// on.
TEST_F(ItemsTableTest, StartingToDragClosesOpenPanels)
{
    std::vector<ColumnSpec> specs(12, ColumnSpec{QStringLiteral("Email"), QStringLiteral("a@b.c")});
    specs.front() = {QStringLiteral("Address"), QStringLiteral("Lisbon")};
    show(specs);
    auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(cell && cell->panContainer());
    cell->panContainer()->animateOpen(0);
    harness.advance(0.5);
    ASSERT_GT(kit::view::frame(cell->panContainer()->content()).x(), 0);
    // Recording has to begin before the drag, or the notification would be missed.
    harness.recordNotifications({kPanItemClose});
    // The harness takes points on the screen, so a point inside the table is converted first. The
    // finger then moves 120 up, which is a scroll and not a tap.
    const QPoint start = table->mapTo(kit::Screen::main().widget(), QPoint(200, 500));
    ASSERT_TRUE(harness.pan(start, start - QPoint(0, 120)));
    harness.advance(1.5);
    // One drag must send the notice once, not once for each movement, and the open panel must have
    // closed in response.
    EXPECT_EQ(harness.notifications(kPanItemClose).size(), 1);
    EXPECT_EQ(kit::view::frame(cell->panContainer()->content()).x(), 0);
}

TEST_F(ItemsTableTest, MoreTextFromACellReachesTheOwnerAndResetEmptiesTheOpenedRows)
{
    show({{QStringLiteral("Text"), QStringLiteral("x")}});
    auto *plain = cellAt<ZLTemplatesPlainTableViewCell>(0);
    ASSERT_TRUE(plain);
    // Plays the cell's part and calls the table's delegate method directly, so the test covers
    // only the way from the table to the owner.
    table->ZLTemplateCelldidPressMore(plain, plain->cellModel());
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].what, "more");
    EXPECT_EQ(owner.events[0].model, plain->cellModel());

    // Resetting forgets which rows were opened but keeps the data, so the one row is still there
    // afterwards.
    table->setOpenedCellsIndexesArray({1, 2});
    table->reset();
    EXPECT_TRUE(table->openedCellsIndexesArray().isEmpty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

// The owner is taken away before any rows are shown. Then the three routes to it are used in turn:
// a selection, the header and a swipe item. The panel item can still be tapped, but no address is
// opened, because in these tests opening is the owner's work.
TEST_F(ItemsTableTest, WithoutAnOwnerEveryEventIsDropped)
{
    table->setModelDelegate(static_cast<ZLTemplateItemsTableViewDelegate *>(nullptr));
    show({{QStringLiteral("Phone"), QStringLiteral("555")}, {QStringLiteral("Email"), QStringLiteral("a@b.c")}});
    table->didSelectRowAtIndexPath(table, {0, 1});
    table->headerSelected();
    auto *cell = cellAt<ZLTemplatesSmartTableViewCell>(0);
    ASSERT_TRUE(tapItem(cell, KOVPanItemType::callLandline));
    EXPECT_TRUE(owner.events.empty());
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
}

} // namespace
} // namespace templatestest
