// The popup registry and its factory by column type, and the plain single-choice table popup.

#include "ui/PlainTablePopupView.h"
#include "ui/PopupPlainTablpopupViewController.h"
#include "ui/PopupViewController.h"
#include "ui/UiRegistration.h"
#include "ui/ZLCellSelectionView.h"

#include "tests/Model/SharedStoreTest.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kit;
// Two reference types meet here: kit::Ref for controllers and the store's own for cells and rows.
// The alias keeps them apart now that the kit namespace is open.
template <class T>
using StoreRef = platform::store::Ref<T>;

namespace {

// The long-text popup's stand-in: registered under "Long text" as that popup registers itself.
class LongTextPopup : public PopupViewController
{
public:
    // The registry builds a registered class through this constructor, so a popup made by the
    // factory starts with its cell model filled.
    explicit LongTextPopup(const CellActionModel &model) : PopupViewController(model) {}
};

// A second class that differs only in type, so the replacement test can tell which registration
// was used.
class OtherPopup : public PopupViewController
{
public:
    explicit OtherPopup(const CellActionModel &model) : PopupViewController(model) {}
};

// A cell model as the template screens hand it over: cell, row and column type.
struct CellModel
{
    StoreRef<ZLDICell> cell;
    StoreRef<ZLDIRow> row;
    QString type;
    // CellModel shares no base class with anything, so the factory finds the data by these
    // accessor names; renaming one breaks the call. There is no metadata column here, and the
    // popup's model leaves that field empty.
    const StoreRef<ZLDICell> &diCell() const { return cell; }
    const StoreRef<ZLDIRow> &diRow() const { return row; }
    const QString &columnType() const { return type; }
};

class PopupRegistryTest : public SharedStoreTest
{
protected:
    // The store must be up before a test inserts rows and cells, so the base runs first here and
    // last in TearDown().
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        PopupViewController::setClassForClassName<LongTextPopup>(QStringLiteral("Long text"));
    }
    void TearDown() override
    {
        PopupViewController::setClassForClassName({}, QStringLiteral("Long text"));
        SharedStoreTest::TearDown();
    }
    // A missing value leaves the cell untouched, while an empty string is stored as a value, so
    // the two cases reach the factory differently.
    CellModel model(std::optional<QString> value, const QString &type)
    {
        CellModel m;
        m.row = main()->insert<ZLDIRow>();
        m.cell = main()->insert<ZLDICell>();
        if (value)
            m.cell->setValue(*value);
        m.type = type;
        return m;
    }
};

} // namespace

TEST_F(PopupRegistryTest, Factory_MakesTheRegisteredClassOnlyForAValueAndAKnownType)
{
    // A popup needs both a non-empty value and a registered type. Three rows each fail one of the
    // two conditions, and "long text" alone meets both.
    struct Case
    {
        const char *name;
        std::optional<QString> value;
        QString type;
        bool popup;
    } cases[] = {
        {"empty value", QStringLiteral(""), QStringLiteral("Long text"), false},
        {"missing value", std::nullopt, QStringLiteral("Long text"), false},
        {"long text", QStringLiteral("A note far longer than its column"), QStringLiteral("Long text"), true},
        {"unregistered type", QStringLiteral("A note"), QStringLiteral("Phone"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CellModel m = model(c.value, c.type);
        const kit::Ref<PopupViewController> popup = PopupViewController::popupWithModel(&m);
        EXPECT_EQ(bool(popup), c.popup);
        // Null is the expected answer for most rows, and the checks below dereference the popup.
        if (!popup)
            continue;
        // The factory returns the base type, so the cast is what shows that the registered class
        // was made.
        EXPECT_TRUE(std::dynamic_pointer_cast<LongTextPopup>(popup));
        ASSERT_TRUE(popup->cellModel());
        EXPECT_EQ(popup->cellModel()->diCell(), m.cell);
        EXPECT_EQ(popup->cellModel()->diRow(), m.row);
        EXPECT_EQ(popup->cellModel()->columnType(), "Long text");
        EXPECT_FALSE(popup->cellModel()->metaDataColumn());
    }
    // The cast supplies the model type, which a bare nullptr would not give the factory.
    EXPECT_FALSE(PopupViewController::popupWithModel(static_cast<const CellModel *>(nullptr)));
    CellModel noCell = model(QStringLiteral("x"), QStringLiteral("Long text"));
    // Value and type would do, so the missing cell alone must be enough to refuse the popup.
    noCell.cell = nullptr;
    EXPECT_FALSE(PopupViewController::popupWithModel(&noCell));
}

TEST_F(PopupRegistryTest, Registry_ALaterRegistrationUnderOneNameReplacesTheEarlier)
{
    // SetUp() has already registered LongTextPopup under this name, which makes this the second
    // registration. TearDown() clears the name whichever class holds it.
    PopupViewController::setClassForClassName<OtherPopup>(QStringLiteral("Long text"));
    const CellModel m = model(QStringLiteral("A note"), QStringLiteral("Long text"));
    const kit::Ref<PopupViewController> popup = PopupViewController::popupWithModel(&m);
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherPopup>(popup));
    EXPECT_FALSE(std::dynamic_pointer_cast<LongTextPopup>(popup));
}

TEST(PopupViewController, PlainInitializerLeavesTheCellModelEmpty)
{
    // Runs without the store fixture, since a popup made this way has no cell. These are the base
    // values; the table popup below replaces the anchor and the background colour.
    PopupViewController popup;
    EXPECT_FALSE(popup.cellModel());
    EXPECT_EQ(popup.anchorType(), PopupAnchorCentered);
    EXPECT_FALSE(popup.preferredBackgroundColor());
}

namespace {

// Stands for the screen that shows the popup and hears from the controller.
class ResultsDelegate : public PopupViewControllerDelegate
{
public:
    // One entry is added per report, so the size shows how often the delegate was called as well
    // as what it was told.
    std::vector<QList<int>> picks;
    int cancels = 0;
    void popupPlaneTableViewControllerDidSelectResultsArray(PopupViewController *, const QList<int> &rows) override
    {
        picks.push_back(rows);
    }
    void popupViewControllerDidCancel(PopupViewController *) override { ++cancels; }
};

// Listens one step earlier than ResultsDelegate: to the table view itself, in the place the
// controller normally holds.
class TableListener : public PlainTablePopupViewDelegate
{
public:
    std::vector<QList<int>> picks;
    void popupPlainTableViewSelectedResultsArray(PlainTablePopupView *, const QList<int> &rows) override { picks.push_back(rows); }
};

class PlainTablePopupTest : public ::testing::Test
{
protected:
    // The popup's view comes from an interface file, so registration has to precede the first
    // show().
    static void SetUpTestSuite() { registerUiInterfaceFiles(); }
    void SetUp() override { harness.setRootViewController(root); }

    // The popup on screen at its own size, as a presenting screen would place it.
    kit::Ref<PopupPlainTablpopupViewController> show(const QStringList &strings, const QList<int> &selected)
    {
        auto popup = PopupPlainTablpopupViewController::withDataSourceArray(strings, selected);
        popup->setDelegate(delegate);
        // Asking for the view loads it, which must happen before the size is asked for below: a
        // popup without its view answers with its content size, not with the height of its rows.
        QWidget *view = popup->view();
        view->setParent(root->view());
        view->setGeometry(QRect(QPoint(40, 40), popup->sizeForTraitCollection(root->traitCollection())));
        view->show();
        // Lets pending layout finish, so the table has its cells when a test asks for them.
        harness.flush();
        return popup;
    }
    static QString rowText(kit::TableView *table, int row)
    {
        // The table can return no cell for a row, and the empty text then fails the comparison
        // instead of crashing the test.
        TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        return cell ? cell->textLabel()->text() : QString();
    }

    test::Harness harness{DeviceProfile::tablet()};
    kit::Ref<ViewController> root = std::make_shared<ViewController>();
    kit::Ref<ResultsDelegate> delegate = std::make_shared<ResultsDelegate>();
};

} // namespace

TEST_F(PlainTablePopupTest, ThreeStringsWithSelectionTwo_ThreeStandardRowsRowCSelected280By135)
{
    // The selection is a list of row indexes counted from zero, so {2} means "C".
    auto popup = show({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {2});
    ASSERT_TRUE(popup->popupView());
    kit::TableView *table = popup->popupView()->displayTableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Three rows of 45 add up to the height of 135 checked below.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(row, 0)).height(), 45);
    EXPECT_EQ(rowText(table, 0), "A");
    EXPECT_EQ(rowText(table, 2), "C");
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 2);
    // The table's highlighted row and the popup's list of indexes are separate states. They agree
    // here, but not when the given selection is empty or stale.
    EXPECT_EQ(popup->popupView()->selectedIndexes(), QList<int>{2});
    // Empty traits and the tablet's own must give the same size, as it follows from the strings
    // alone.
    for (const TraitCollection &traits : {TraitCollection(), root->traitCollection()})
        EXPECT_EQ(popup->sizeForTraitCollection(traits), QSize(280, 135));
    EXPECT_EQ(popup->anchorType(), PopupAnchorTop);
    EXPECT_DOUBLE_EQ(popup->preferredAnimationDuration(), 0.4);
    EXPECT_EQ(popup->preferredBackgroundColor(), SkinManager::defaultManager().colors().popupBackgroundColor());
    EXPECT_DOUBLE_EQ(popup->popupView()->cornerRadius(), 8);
    // The selected row's background is the selection view with its 15-point inset.
    TableViewCell *selected = table->cellForRowAtIndexPath(IndexPath::forRow(2, 0));
    ASSERT_TRUE(selected);
    ZLCellSelectionView *selection = nullptr;
    for (QWidget *child : selected->findChildren<QWidget *>())
        if (auto *found = dynamic_cast<ZLCellSelectionView *>(child))
            selection = found;
    ASSERT_TRUE(selection);
    EXPECT_DOUBLE_EQ(selection->separatorInset(), 15);
    // Asks about visibility relative to the cell, so only the selection view and what lies between
    // the two matter, not whether the popup is on screen.
    EXPECT_TRUE(selection->isVisibleTo(selected));
}

TEST_F(PlainTablePopupTest, TapOnRowA_ReportsZeroToTheTableDelegateAndThroughTheControllerToItsDelegate)
{
    auto popup = show({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {2});
    kit::TableView *table = popup->popupView()->displayTableView();
    // The tap travels from the table to the popup view, on to the controller as its table
    // delegate, and from there to the controller's delegate.
    ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0))));
    harness.flush();
    ASSERT_EQ(delegate->picks.size(), 1u);
    EXPECT_EQ(delegate->picks.front(), QList<int>{0});
    // The choice is single: row 0 replaces the initial 2 and is not added to it.
    EXPECT_EQ(popup->popupView()->selectedIndexes(), QList<int>{0});
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 0);

    // The view reports to its table delegate, whoever that is.
    auto listener = std::make_shared<TableListener>();
    // The listener takes the controller's place as table delegate, so the next tap is reported to
    // it directly. The local reference keeps it alive until the checks are done.
    popup->popupView()->setTableDelegate(listener);
    ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath(IndexPath::forRow(1, 0))));
    harness.flush();
    ASSERT_EQ(listener->picks.size(), 1u);
    EXPECT_EQ(listener->picks.front(), QList<int>{1});
}

TEST_F(PlainTablePopupTest, ActionCodes_CancelReachesTheControllerThroughTheViewsDelegateOthersAreIgnored)
{
    auto popup = show({QStringLiteral("A"), QStringLiteral("B")}, {});
    // The interface file connects the view's delegate to the controller that loads it.
    EXPECT_EQ(popup->popupView()->delegate(), static_cast<PopupViewDelegate *>(popup.get()));
    // A code other than cancel must pass without a report; the cancel that follows shows that the
    // path itself works.
    popup->popupView()->actionSelected(3);
    EXPECT_EQ(delegate->cancels, 0);
    popup->popupView()->actionSelected(PopupActionCancel);
    EXPECT_EQ(delegate->cancels, 1);
    // Cancelling reports no rows, not even an empty list.
    EXPECT_TRUE(delegate->picks.empty());
}

TEST_F(PlainTablePopupTest, Selection_EmptyArraySelectsRowZeroButKeepsNoIndexUntilATap)
{
    auto popup = show({QStringLiteral("A"), QStringLiteral("B")}, {});
    kit::TableView *table = popup->popupView()->displayTableView();
    ASSERT_TRUE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->indexPathForSelectedRow()->row, 0);
    // Row 0 is highlighted only as a default. The empty list lets a caller tell that default from
    // a row the user really picked.
    EXPECT_TRUE(popup->popupView()->selectedIndexes().isEmpty());
}

TEST_F(PlainTablePopupTest, Selection_AStaleIndexOrNoStringsSelectsNoRowKeepsTheIndexesAndLogs)
{
    // A usable index lies between 0 and the number of strings less one. With two strings both 5
    // and -1 fall outside, and with no strings even the default row 0 does not exist.
    struct Case
    {
        const char *name;
        QStringList strings;
        QList<int> selected;
    } cases[] = {
        {"past the end", {QStringLiteral("A"), QStringLiteral("B")}, {5}},
        {"negative", {QStringLiteral("A"), QStringLiteral("B")}, {-1}},
        {"no strings, empty selection", {}, {}},
        {"no strings, index 0", {}, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log on each pass ties the warning checked below to this case and not to an
        // earlier one.
        harness.log().clear();
        auto popup = show(c.strings, c.selected);
        kit::TableView *table = popup->popupView()->displayTableView();
        EXPECT_FALSE(table->indexPathForSelectedRow());
        // The indexes come back exactly as given, neither clamped nor dropped, although no row is
        // highlighted.
        EXPECT_EQ(popup->popupView()->selectedIndexes(), c.selected);
        EXPECT_FALSE(harness.warnings().isEmpty());
        // The height follows the strings, not the selection: 2 * 45 = 90 for two strings and 0 for
        // none, with the width staying at 280.
        EXPECT_EQ(popup->sizeForTraitCollection({}), QSize(280, int(c.strings.size()) * 45));
    }
}

TEST_F(PlainTablePopupTest, WithoutItsView_SizeIsTheContentSize)
{
    // The view is never asked for here, so there are no rows to measure and the size set by the
    // caller comes back unchanged.
    PopupPlainTablpopupViewController popup;
    popup.setContentSize(QSize(120, 90));
    EXPECT_EQ(popup.sizeForTraitCollection({}), QSize(120, 90));
}
