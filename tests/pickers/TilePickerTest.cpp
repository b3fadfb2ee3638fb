// The tile picker of list parameters: its items and buttons from the parameter, the tiles and
// their marks, taps in both modes, the search and its keyboard toolbar, select all, the result,
// columns per profile and orientation, and pictures: missing, refused, and from the sample
// publisher on loopback.

#include "PickersTestSupport.h"
#include "tests/parameters/ParameterRowsTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "pickers/CollectionPickerCell.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/RemoteImageLoader.h"
#include "pickers/ZLPickerTextView.h"

#include "server/ServerManager.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLImageLoader.h"
#include "Model/SkinUrls.h"
#include "config/ZLCredentialHelper.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

using paramtest::Family;
using paramtest::Kind;
using Keys = QList<qsizetype>;

// Keys and parameters are pushed together, so results[i] and parameters[i] belong to the same
// report. Cancels are counted apart, which lets a test show that Cancel adds no result.
class RecordingTileDelegate : public CollectionPickerViewControllerDelegate
{
public:
    int cancels = 0;
    std::vector<Keys> results;
    std::vector<Ref<ZLParameter>> parameters;

    void collectionPickerDidCancel(CollectionPickerViewController *) override { ++cancels; }
    void collectionPicker(CollectionPickerViewController *, const Keys &keys, const Ref<ZLParameter> &parameter) override
    {
        results.push_back(keys);
        parameters.push_back(parameter);
    }
};

// A loader that answers every address with nothing, counting them.
class SilentLoader : public ZLImageLoader
{
public:
    // Addresses in the order they were asked for. The completion is dropped without being called,
    // so a fetch handed to this loader never ends and a second request for the same address finds
    // the first still open.
    QStringList asked;
    void loadImageFromUrl(const QString &url, Completion) override { asked << url; }
};

// Fixture for the picker tests. The picture loader and its cache are shared by the whole process,
// so they are emptied and pointed at the silent loader around each test. TilePictures puts the
// server's loader in its place.
class TilePickerTest : public paramtest::ParameterStoreTest
{
protected:
    // The base class prepares the parameter store first, because parameter() builds on it. The
    // cache is emptied before the test starts so that a picture stored by an earlier test cannot
    // stand in for a fetch.
    void SetUp() override
    {
        paramtest::ParameterStoreTest::SetUp();
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        delegate = std::make_shared<RecordingTileDelegate>();
        RemoteImageLoader::shared().removeAllImages();
        ZLImageLoader::registerLoader(&loader);
    }
    // Takes things down from the outside in: the window lets go of its root controller before the
    // picker, the navigation controller and the harness are released.
    // ColumnsFollowTheProfileAndOrientation also calls this in mid-test, so everything it does
    // must allow a SetUp() to follow.
    void TearDown() override
    {
        // The harness is null in tests that never call show().
        if (harness)
            harness->setRootViewController(nullptr);
        picker.reset();
        navigation.reset();
        harness.reset();
        // The registered pointer leads to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        ZLImageLoader::registerLoader(nullptr);
        RemoteImageLoader::shared().removeAllImages();
        paramtest::ParameterStoreTest::TearDown();
    }

    // The position of a name is its key: with the default names, A is 0, B is 1 and C is 2. The
    // fixed name is what the title check in ButtonsFollowTheSelectionMode expects.
    Ref<ZLParameter> parameter(Family family, Kind kind, bool multi, const QStringList &names = {"A", "B", "C"})
    {
        Ref<ZLParameter> p = make(family, kind, names);
        p->setIsMultiSelect(multi);
        p->setName(QStringLiteral("Site"));
        return p;
    }

    // Puts the picker on screen inside a navigation controller, so that its bar buttons can be
    // tapped as well as its tiles. It returns void because the ASSERT macros of gtest need that,
    // and such a failure leaves show() but not the test that called it.
    void show(const Ref<ZLParameter> &p, const kit::DeviceProfile &profile = kit::DeviceProfile::phone(),
              kit::Orientation orientation = kit::Orientation::Portrait)
    {
        picker = CollectionPickerViewController::initWithParameter(p);
        ASSERT_TRUE(picker);
        // Set before the picker goes on screen, so no report can be made without a listener.
        picker->setDelegate(delegate);
        harness = std::make_unique<kit::test::Harness>(profile, orientation);
        navigation = std::make_shared<kit::NavigationController>(picker);
        harness->setRootViewController(navigation);
        // Lets the pending layout run; the tests look up tiles and measure widths straight after
        // this call.
        harness->flush();
        ASSERT_TRUE(picker->collectionView());
    }

    // The cast gives null both when there is no cell for the item and when the cell is of another
    // class, so callers assert the tile before using it. The pointer should not be kept over a
    // reload, which may give the item another cell.
    CollectionPickerCell *tile(int item) const
    {
        return dynamic_cast<CollectionPickerCell *>(picker->collectionView()->cellForItemAtIndexPath({0, item}));
    }
    // A missing tile gives false just as a failed tap does, so an ASSERT_TRUE around this call
    // covers both.
    bool tapTile(int item)
    {
        CollectionPickerCell *cell = tile(item);
        return cell && harness->tap(cell);
    }
    // Reads the filtered list in its display order, not the full one. It does not look at the
    // grid, so it can be checked without a layout pass.
    QStringList shownValues() const
    {
        QStringList values;
        for (const auto &item : picker->presentObjectArray())
            values << item->value();
        return values;
    }

    // Registered by address in SetUp(). As the first of these members it is destroyed last, after
    // the picker and the harness.
    SilentLoader loader;
    // Made anew by each SetUp(), so counts and results start empty.
    std::shared_ptr<RecordingTileDelegate> delegate;
    kit::Ref<CollectionPickerViewController> picker;
    kit::Ref<kit::NavigationController> navigation;
    std::unique_ptr<kit::test::Harness> harness;
};

// Set-up -----------------------------------------------------------------------------------------

TEST_F(TilePickerTest, NoParameterGivesNoPicker)
{
    // show() asserts its picker for this case: the factory returns null rather than a picker
    // without a parameter.
    EXPECT_FALSE(CollectionPickerViewController::initWithParameter(nullptr));
}

// The expected bar titles for one mode, each list in the order in which the navigation item holds
// its buttons.
struct ButtonsCase
{
    bool multi;
    QStringList left;
    QStringList right;
};

TEST_F(TilePickerTest, ButtonsFollowTheSelectionMode)
{
    // Both code points are in Unicode's private use area, so they have a shape only in the icon
    // font. That is why the title font is checked below along with the title.
    const QString search(QChar(0xE986));
    const QString selectAll(QChar(0xEA11));
    const ButtonsCase cases[] = {{false, {"Cancel", "", search, "", "", ""}, {}},
                                 {true, {"Cancel", "", search, "", "", ""}, {"Done", "", selectAll, "", "", ""}}};
    for (const ButtonsCase &c : cases) {
        SCOPED_TRACE(c.multi);
        // There is no harness or layout here, so the buttons and the title must be in place as
        // soon as the factory returns.
        picker = CollectionPickerViewController::initWithParameter(parameter(Family::Report, Kind::List, c.multi));
        ASSERT_TRUE(picker);
        QStringList left, right;
        for (const auto &item : picker->navigationItem().leftBarButtonItems())
            left << item->title();
        for (const auto &item : picker->navigationItem().rightBarButtonItems())
            right << item->title();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(picker->isSingleSelect(), !c.multi);
        // In single mode the select all button is null, so code that changes its glyph has to
        // allow for that.
        EXPECT_EQ(picker->selectAllButton() != nullptr, c.multi);
        // Position 2 holds the search glyph in both expected left lists.
        const auto &glyphItem = picker->navigationItem().leftBarButtonItems().at(2);
        ASSERT_TRUE(glyphItem->titleFont());
        EXPECT_EQ(glyphItem->titleFont()->family(), QStringLiteral("IcoMoon-Free"));
        EXPECT_EQ(kit::fontSize(*glyphItem->titleFont()), 17);
        EXPECT_EQ(picker->title(), QStringLiteral("Site"));
    }
}

// One family and kind for the parameterized test, which runs the same checks on each pair in the
// list below.
struct KindCase
{
    Family family;
    Kind kind;
};

// Test lines name a case by its family and kind.
void PrintTo(const KindCase &value, std::ostream *os)
{
    *os << paramtest::nameOf(value.family) << ' ' << paramtest::nameOf(value.kind);
}

class TileItems : public TilePickerTest, public ::testing::WithParamInterface<KindCase>
{
};

// The names are deliberately not in alphabetical order: a picker that sorted its values would give
// Depot key 0 here instead of 1.
TEST_P(TileItems, OneItemPerValueWithItsKeyAndLook)
{
    Ref<ZLParameter> p = parameter(GetParam().family, GetParam().kind, true, {"North yard", "Depot", "Quarry"});
    // Keys 2 and 0 are given out of order. The check at the end compares with what the helper
    // returns, so it holds the picker to the helper's order whatever that is.
    ZLParametersHelper::fillValuesForParameter(p, {2, 0});
    picker = CollectionPickerViewController::initWithParameter(p);
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->originalObjectsArray().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto &item = picker->originalObjectsArray().at(i);
        EXPECT_EQ(item->keyIndex(), i);
        EXPECT_EQ(item->value(), QStringList({"North yard", "Depot", "Quarry"}).at(i));
        // The colour may be absent, so it is asserted before it is read. An alpha of 255 means a
        // fully opaque tile.
        ASSERT_TRUE(item->backgroundColor());
        EXPECT_EQ(item->backgroundColor()->alpha(), 255);
        // Every value has its member or row, so its picture is a sample picture's address: also
        // a parameterized list's, whose rows are not those of a data item under its dataItemID,
        // and a dynamic collection's, whose data item holds a row of another parent first.
        EXPECT_TRUE(item->imageUrl().contains(QStringLiteral("/beta/SampleImages/r"))) << item->imageUrl().toStdString();
        // The very same objects.
        EXPECT_EQ(item.get(), picker->presentObjectArray().at(i).get());
    }
    // In the helper's order, unsorted; not all selected even so.
    EXPECT_EQ(picker->selectedIndexes(), ZLParametersHelper::indexesArrayOfSelectedValuesOfParameter(p));
    EXPECT_FALSE(picker->isAllSelected());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TileItems,
                         ::testing::Values(KindCase{Family::Report, Kind::List}, KindCase{Family::Report, Kind::SimpleList},
                                           KindCase{Family::Report, Kind::ColorList}, KindCase{Family::Report, Kind::Collection},
                                           KindCase{Family::Report, Kind::Parameterized}, KindCase{Family::Action, Kind::List},
                                           KindCase{Family::Action, Kind::Collection}, KindCase{Family::Action, Kind::Parameterized}),
                         [](const ::testing::TestParamInfo<KindCase> &info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so family and kind are joined without the space that PrintTo puts
                             // between them.
                             return std::string(paramtest::nameOf(info.param.family)) + paramtest::nameOf(info.param.kind);
                         });

// With the type cleared the picker finds no values, yet it must still open, and both select all
// and Done must work on nothing.
TEST_F(TilePickerTest, ValuesWithoutAKindOrAnyValuesGiveAnEmptyGrid)
{
    Ref<ZLParameter> freeText = parameter(Family::Report, Kind::FreeText, true);
    freeText->setName(QString());
    freeText->setType(QString());
    show(freeText);
    EXPECT_TRUE(picker->originalObjectsArray().isEmpty());
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(picker->title().isEmpty());
    // Select all over an empty grid adds no keys.
    picker->toogleSelectAll();
    EXPECT_TRUE(picker->selectedIndexes().isEmpty());
    picker->done();
    // Done reports even when nothing is chosen: the delegate gets one call with an empty list, not
    // silence.
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_TRUE(delegate->results[0].isEmpty());
    // Compares the references, so the delegate must get the very parameter the picker was made
    // with, not an equal copy.
    EXPECT_EQ(delegate->parameters[0], freeText);
}

// Tiles and taps ---------------------------------------------------------------------------------

TEST_F(TilePickerTest, TilesShowColourTextPlaceholderAndMarks)
{
    // The first value looks like markup on purpose. A Qt label left to detect the format by itself
    // would take it for rich text and show a bold North without the tags.
    Ref<ZLParameter> p = parameter(Family::Report, Kind::List, true, {"<b>North</b>", "Depot", "Quarry"});
    ZLParametersHelper::fillValuesForParameter(p, {1});
    show(p);
    ASSERT_TRUE(tile(0));
    EXPECT_EQ(tile(0)->textLabel()->text(), QStringLiteral("<b>North</b>"));
    EXPECT_EQ(tile(0)->textLabel()->textFormat(), Qt::PlainText);
    // The tile is painted with the colour of its item, so the grid and originalObjectsArray() must
    // agree on the order.
    EXPECT_EQ(kit::view::backgroundColor(tile(0)->contentView()), *picker->originalObjectsArray().at(0)->backgroundColor());
    // The organization has no address here: the sample pictures' addresses are not loadable.
    EXPECT_EQ(tile(0)->imageView()->image(), ZLFormats::imageNamed(QStringLiteral("icon_airplane")));
    EXPECT_FALSE(tile(0)->imageView()->image().isNull());
    // Only key 1 was filled in before the picker was made, so tile 1 carries the mark from the
    // start, without a tap.
    EXPECT_FALSE(tile(0)->showsSelection());
    EXPECT_TRUE(tile(1)->showsSelection());
    // The placeholder must come without any request, not from one that is still waiting.
    EXPECT_TRUE(loader.asked.isEmpty());
}

// In this mode a tap is the whole answer: it reports at once, with no Done button to confirm it.
TEST_F(TilePickerTest, SingleChoiceReportsTheFirstTapOnce)
{
    show(parameter(Family::Report, Kind::List, false, {"A", "B", "C", "D"}));
    EXPECT_TRUE(picker->navigationItem().rightBarButtonItems().empty());
    ASSERT_TRUE(tapTile(2));
    ASSERT_EQ(delegate->results.size(), 1u);
    // Braces make a list that holds the key 2; parentheses would make a list of two zeros.
    EXPECT_EQ(delegate->results[0], Keys{2});
    // The picker stays until its presenter dismisses it; a second tap reaches nobody.
    ASSERT_TRUE(tapTile(3));
    EXPECT_EQ(delegate->results.size(), 1u);
    // This flag is what a caller can read to learn that later taps will be ignored.
    EXPECT_TRUE(picker->isChoiceReported());
}

// Three taps on one tile go on, off and on again. The last one shows that a tile which was cleared
// can be marked anew.
TEST_F(TilePickerTest, MultipleChoiceTogglesAndTheMarkFollows)
{
    show(parameter(Family::Report, Kind::List, true, {"A", "B", "C", "D"}));
    ASSERT_TRUE(tapTile(1));
    EXPECT_EQ(picker->selectedIndexes(), Keys{1});
    EXPECT_TRUE(tile(1)->showsSelection());
    ASSERT_TRUE(tapTile(1));
    EXPECT_TRUE(picker->selectedIndexes().isEmpty());
    EXPECT_FALSE(tile(1)->showsSelection());
    ASSERT_TRUE(tapTile(1));
    EXPECT_TRUE(tile(1)->showsSelection());
    // Taps in this mode change only the picker's own selection; the delegate hears nothing until
    // Done.
    EXPECT_TRUE(delegate->results.empty());
}

// While tapping, the selection keeps the order of the taps: 5, 1, 3. Done turns it into 1, 3, 5,
// both in the report and in the picker itself.
TEST_F(TilePickerTest, DoneSortsTheStoredSelection)
{
    Ref<ZLParameter> p = parameter(Family::Report, Kind::List, true, {"A", "B", "C", "D", "E", "F"});
    show(p);
    for (int item : {5, 1, 3})
        ASSERT_TRUE(tapTile(item));
    EXPECT_EQ(picker->selectedIndexes(), (Keys{5, 1, 3}));
    // Item 0 on the right is Done and, further down, item 0 on the left is Cancel.
    ASSERT_TRUE(harness->tap(*picker->navigationItem().rightBarButtonItems().at(0)));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], (Keys{1, 3, 5}));
    EXPECT_EQ(picker->selectedIndexes(), (Keys{1, 3, 5}));
    EXPECT_EQ(delegate->parameters[0], p);
    // A Cancel after Done still reaches the delegate, but it brings no second result.
    ASSERT_TRUE(harness->tap(*picker->navigationItem().leftBarButtonItems().at(0)));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(delegate->results.size(), 1u);
}

// Search -----------------------------------------------------------------------------------------

TEST_F(TilePickerTest, SearchIgnoresCaseAndKeepsHiddenSelections)
{
    // The keys are 0 for Dark Red, 1 for Blue and 2 for RED. They stay with their values while a
    // search changes the positions of the tiles.
    show(parameter(Family::Report, Kind::List, true, {"Dark Red", "Blue", "RED"}));
    ASSERT_TRUE(tapTile(1));
    picker->openSearch();
    harness->flush();
    EXPECT_TRUE(picker->isSearchOpen());
    EXPECT_EQ(picker->searchBar()->parentWidget(), picker->view());
    // The bar lies over the top 44 points of the view, and the inset of the same height moves the
    // first row of tiles out from under it. The two numbers must change together.
    EXPECT_EQ(picker->searchBar()->geometry(), QRect(0, 0, picker->view()->width(), 44));
    EXPECT_EQ(picker->collectionView()->contentInset(), QMargins(0, 44, 0, 0));
    // Typed into the field and not passed to filterArray(), so the path from the field to the
    // filter is tested too. The mixed case matches both Dark Red and RED.
    harness->type(picker->searchBar()->field(), QStringLiteral("rEd"));
    EXPECT_EQ(shownValues(), QStringList({"Dark Red", "RED"}));
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2);
    // The hidden Blue stays chosen and is reported.
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], Keys{1});
}

// Select all replaces the selection with the shown tiles instead of adding to it: Blue, key 1, was
// chosen, the search hides it, and the result is 0 and 2.
TEST_F(TilePickerTest, SelectAllUnderASearchTakesTheShownTilesOnly)
{
    show(parameter(Family::Report, Kind::List, true, {"Dark Red", "Blue", "RED"}));
    ASSERT_TRUE(tapTile(1));
    picker->filterArray(QStringLiteral("red"));
    picker->toogleSelectAll();
    EXPECT_EQ(picker->selectedIndexes(), (Keys{0, 2}));
    // True although one of the three values is not chosen. The flag says what the next press will
    // do, not that every value is selected.
    EXPECT_TRUE(picker->isAllSelected());
    EXPECT_EQ(picker->selectAllButton()->title(), QString(QChar(0xEA10)));
    // Taps leave the glyph; its next press deselects everything, hidden tiles included.
    picker->filterArray(QString());
    // The filter was changed by a direct call, so the test itself reloads the grid and lets it lay
    // out before it taps tile 0.
    picker->collectionView()->reloadData();
    harness->flush();
    // This tap takes key 0 out of the selection and leaves 2. The glyph does not change, so the
    // next press clears that 2 instead of selecting everything again.
    ASSERT_TRUE(tapTile(0));
    EXPECT_EQ(picker->selectAllButton()->title(), QString(QChar(0xEA10)));
    picker->toogleSelectAll();
    EXPECT_TRUE(picker->selectedIndexes().isEmpty());
    EXPECT_FALSE(picker->isAllSelected());
    EXPECT_EQ(picker->selectAllButton()->title(), QString(QChar(0xEA11)));
}

TEST_F(TilePickerTest, TheKeyboardToolbarClearsAndClosesAndTheSearchOutlastsClosing)
{
    show(parameter(Family::Report, Kind::List, true, {"Dark Red", "Blue", "RED"}));
    QWidget *toolbar = picker->searchBar()->inputAccessoryView();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->height(), 44);
    // findChild returns a single match, and the text check below confirms that it is the Clear
    // button. The other button is found by its text.
    auto *clear = toolbar->findChild<QPushButton *>();
    QPushButton *close = nullptr;
    for (auto *button : toolbar->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Done"))
            close = button;
    ASSERT_TRUE(clear);
    ASSERT_TRUE(close);
    EXPECT_EQ(clear->text(), QStringLiteral("Clear"));

    picker->toogleSearch();
    harness->flush();
    harness->type(picker->searchBar()->field(), QStringLiteral("blue"));
    EXPECT_EQ(shownValues(), QStringList({"Blue"}));
    close->click();
    harness->flush();
    EXPECT_FALSE(picker->isSearchOpen());
    // Closing takes the bar out of the view, but the picker keeps the object. This is how its text
    // can still be there when the search is opened again.
    EXPECT_FALSE(picker->searchBar()->parentWidget());
    EXPECT_EQ(picker->collectionView()->contentInset(), QMargins());
    // Closing gives back the space but not the tiles: the filter stays in force with the bar gone.
    EXPECT_EQ(shownValues(), QStringList({"Blue"}));
    picker->toogleSearch();
    harness->flush();
    EXPECT_EQ(picker->searchBar()->text(), QStringLiteral("blue"));
    // Clear empties the text and the filter in one step and leaves nothing to wait for, so the
    // values are checked without a flush.
    clear->click();
    EXPECT_EQ(shownValues(), QStringList({"Dark Red", "Blue", "RED"}));
    EXPECT_TRUE(picker->searchBar()->text().isEmpty());
    // Clear with an empty text does nothing.
    clear->click();
    EXPECT_EQ(shownValues().size(), 3);
}

// A space counts as text to look for and is not trimmed away. Dark Red is the only value that
// contains one, so it alone remains.
TEST_F(TilePickerTest, ASearchOfSpacesKeepsTheValuesWithSpaces)
{
    show(parameter(Family::Report, Kind::List, true, {"Dark Red", "Blue", "RED"}));
    picker->filterArray(QStringLiteral(" "));
    EXPECT_EQ(shownValues(), QStringList({"Dark Red"}));
}

// Columns ----------------------------------------------------------------------------------------

struct ColumnsCase
{
    const char *name;
    kit::DeviceProfile profile;
    kit::Orientation orientation;
    // The number of tiles expected in one row, from which the test works out the side of a tile.
    int columns;
};

// Of the four cases only the upright phone has two columns; the other three have four.
TEST_F(TilePickerTest, ColumnsFollowTheProfileAndOrientation)
{
    const ColumnsCase cases[] = {{"phone portrait", kit::DeviceProfile::phone(), kit::Orientation::Portrait, 2},
                                 {"phone landscape", kit::DeviceProfile::phone(), kit::Orientation::Landscape, 4},
                                 {"tablet portrait", kit::DeviceProfile::tablet(), kit::Orientation::Portrait, 4},
                                 {"tablet landscape", kit::DeviceProfile::tablet(), kit::Orientation::Landscape, 4}};
    for (const ColumnsCase &c : cases) {
        SCOPED_TRACE(c.name);
        show(parameter(Family::Report, Kind::List, true, {"A", "B", "C", "D", "E", "F", "G", "H"}), c.profile, c.orientation);
        const int width = picker->collectionView()->width();
        // The side is kept as a fraction while the tile gets whole pixels. A width of 375 in two
        // columns would give a side of 187.5 and a tile 187 wide.
        EXPECT_DOUBLE_EQ(picker->itemSide(), double(width) / c.columns);
        ASSERT_TRUE(tile(0));
        EXPECT_EQ(tile(0)->width(), int(width / c.columns));
        EXPECT_EQ(tile(0)->height(), tile(0)->width());
        // Run by hand so that the next case starts with a new store, picker and harness. The last
        // SetUp() is matched by the TearDown() that gtest runs after the test.
        TearDown();
        SetUp();
    }
}

// The same picker must work out its side again from the new width; nothing is built anew between
// the two checks.
TEST_F(TilePickerTest, TurningAPhoneMakesTwoColumnsFour)
{
    show(parameter(Family::Report, Kind::List, true, {"A", "B", "C", "D", "E", "F"}));
    EXPECT_DOUBLE_EQ(picker->itemSide(), picker->collectionView()->width() / 2.0);
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    EXPECT_DOUBLE_EQ(picker->itemSide(), picker->collectionView()->width() / 4.0);
    ASSERT_TRUE(tile(0));
    EXPECT_EQ(tile(0)->width(), int(picker->collectionView()->width() / 4));
}

// The tile cell ----------------------------------------------------------------------------------

TEST_F(TilePickerTest, AReusedTileStartsEmptyAndUnmarked)
{
    // The cell is made outside a collection view, so the test owns it and must itself make the
    // calls a grid would make, here awakeFromNib() and later prepareForReuse().
    std::unique_ptr<CollectionPickerCell> cell(CollectionPickerCell::build());
    cell->awakeFromNib();
    EXPECT_FALSE(cell->showsSelection());
    cell->showSelection(true, false);
    EXPECT_TRUE(cell->showsSelection());
    // Asking for the mark twice must leave it on: the call sets a state and does not toggle it.
    cell->showSelection(true, false);
    EXPECT_TRUE(cell->showsSelection());
    // Colour, text and picture are all filled in first, since a reused cell could otherwise carry
    // any of them over to its next value.
    kit::view::setBackgroundColor(cell->contentView(), Qt::red);
    cell->textLabel()->setText(QStringLiteral("Depot"));
    cell->imageView()->setImage(samplePhoto(1));
    cell->prepareForReuse();
    EXPECT_FALSE(cell->showsSelection());
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral(""));
    EXPECT_TRUE(cell->imageView()->image().isNull());
    // An alpha of 0 is fully transparent, so no colour of the old value remains.
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()).alpha(), 0);
}

// Pictures ---------------------------------------------------------------------------------------

TEST_F(TilePickerTest, OnlyWebAddressesLoadAndOneFetchServesEveryTile)
{
    RemoteImageLoader &images = RemoteImageLoader::shared();
    // The loader lives as long as the process and its count goes on from test to test, so only the
    // difference from this value means anything.
    const int before = images.fetchCount();
    kit::ImageView a, b, c;
    const QImage placeholder = samplePhoto(3);
    // Other schemes, an empty address and a path without a host are all turned away before a fetch
    // is counted. The view still gets its placeholder at once.
    for (const char *address : {"file:///etc/passwd", "ftp://example.test/r1.png", "javascript:alert(1)", "", "/beta/SampleImages/r1.png"}) {
        SCOPED_TRACE(address);
        images.setImage(&a, QUrl(QString::fromLatin1(address)), placeholder);
        EXPECT_EQ(a.image(), placeholder);
    }
    EXPECT_EQ(images.fetchCount(), before);
    EXPECT_TRUE(loader.asked.isEmpty());
    // The views a and b share an address whose fetch never ends with the silent loader, so b joins
    // the open fetch. With the other address for c that makes two fetches for three views.
    images.setImage(&a, QUrl(QStringLiteral("http://127.0.0.1:9/r1.png")), placeholder);
    images.setImage(&b, QUrl(QStringLiteral("http://127.0.0.1:9/r1.png")), placeholder);
    images.setImage(&c, QUrl(QStringLiteral("https://127.0.0.1:9/r2.png")), placeholder);
    EXPECT_EQ(images.fetchCount(), before + 2);
    EXPECT_EQ(loader.asked.size(), 2);
}

// At 4 bytes a pixel, a picture of 100 by 100 takes 40,000 bytes, so the limit of 120,000 has room
// for three of the ten. The newest must still be there and the oldest must have made way.
TEST_F(TilePickerTest, TheCacheIsBoundedInBytes)
{
    RemoteImageLoader &images = RemoteImageLoader::shared();
    const qint64 limit = images.costLimit();
    images.setCostLimit(3 * 100 * 100 * 4);
    for (int i = 0; i < 10; ++i)
        images.storeImage(samplePhoto(i, QSize(100, 100)), QUrl(QStringLiteral("http://pictures.test/%1.png").arg(i)));
    EXPECT_LE(images.totalCost(), 3 * 100 * 100 * 4);
    EXPECT_FALSE(images.cachedImage(QUrl(QStringLiteral("http://pictures.test/9.png"))).isNull());
    EXPECT_TRUE(images.cachedImage(QUrl(QStringLiteral("http://pictures.test/0.png"))).isNull());
    // The limit belongs to the shared loader, so the old value is put back for the tests that
    // follow.
    images.setCostLimit(limit);
}

// The sample publisher on loopback: the pictures it serves reach the tiles, and a tile reused for
// another value before its picture arrives does not show the old one.
class TilePictures : public TilePickerTest
{
protected:
    // The order matters: the publisher must run before its addresses are read, and the token must
    // be stored before a tile asks for a picture. If an ASSERT fails here, gtest skips the test
    // body but still runs TearDown().
    void SetUp() override
    {
        TilePickerTest::SetUp();
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"),
                                                         publisher.baseUrl().toString().chopped(1)));
        // Comes after the base class has registered the silent loader; with that one in place no
        // picture would ever arrive.
        ServerManager::registerImageLoader();
        // The publisher's pictures are for a signed-in user's token, as in the packaged set-up.
        QNetworkAccessManager manager;
        QNetworkRequest grant(publisher.tokenUrl());
        grant.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *reply = manager.post(grant, QByteArrayLiteral("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7"));
        // The reply makes progress only while the event loop runs, so the test turns the loop here
        // for at most 20 seconds instead of blocking.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return reply->isFinished(); }, 20000));
        const QJsonObject tokens = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        // Also catches a refused sign-in or a body that is not JSON: both parse to an object
        // without this entry, which reads as an empty string.
        ASSERT_FALSE(tokens.value(QLatin1String("access_token")).toString().isEmpty());
        ZLCredentialHelper::saveGatewayCredsWithExpiration(tokens.value(QLatin1String("access_token")).toString(),
                                                          tokens.value(QLatin1String("refresh_token")).toString(),
                                                          tokens.value(QLatin1String("expires_in")).toDouble());
        SkinManager::defaultManager().urls().setUseGateway(true);
    }
    // Open requests are cancelled while the publisher still runs, and it is stopped last. The
    // credentials and the gateway setting are kept outside the fixture, so they would reach later
    // tests if they were not removed here.
    void TearDown() override
    {
        ServerManager::defaultManager().cancelAllTasks();
        ZLCredentialHelper::clearGatewayCreds();
        platform::UserDefaults::standard().remove(SkinUrls::kUseGatewayDefaultsKey);
        TilePickerTest::TearDown();
        publisher.stop();
    }

    // Belongs to the fixture, so each test starts and stops its own publisher.
    tests::PublisherProcess publisher{tests::PublisherProcess::sampleDataFolder()};
};

TEST_F(TilePictures, TheSamplePublishersPicturesReplaceThePlaceholder)
{
    show(parameter(Family::Report, Kind::List, true, {"North yard", "Depot", "Quarry", "Harbour"}));
    const QImage placeholder = ZLFormats::imageNamed(QStringLiteral("icon_airplane"));
    // Looks up the tiles afresh on each pass, since a cell may be missing or replaced while the
    // loop runs. It holds once all four tiles show something other than the placeholder.
    auto arrived = [&] {
        for (int i = 0; i < 4; ++i)
            if (!tile(i) || tile(i)->imageView()->image() == placeholder)
                return false;
        return true;
    };
    ASSERT_TRUE(platform::dispatch::runMainUntil(arrived, 20000));
    // The size tells the served picture from any other image that merely differs from the
    // placeholder.
    EXPECT_EQ(tile(0)->imageView()->image().size(), QSize(240, 240));
    // Now from the cache, without a fetch.
    const int fetches = RemoteImageLoader::shared().fetchCount();
    picker->collectionView()->reloadData();
    harness->flush();
    EXPECT_EQ(RemoteImageLoader::shared().fetchCount(), fetches);
}

TEST_F(TilePictures, AMissingPictureLeavesThePlaceholder)
{
    kit::ImageView view;
    const QImage placeholder = ZLFormats::imageNamed(QStringLiteral("icon_airplane"));
    const QUrl missing = publisher.url(QStringLiteral("beta/SampleImages/r9.png"));
    RemoteImageLoader::shared().setImage(&view, missing, placeholder);
    // No picture will come, so the end of the fetch is what can be waited for.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !RemoteImageLoader::shared().isFetching(missing); }, 20000));
    // Gives work still queued on the main loop time to run, so that a late change to the view
    // would be seen.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(view.image(), placeholder);
}

// The second address is never fetched, so the only picture that could replace the placeholder is
// the one of the first address.
TEST_F(TilePictures, AViewGivenAnotherAddressDropsTheFirst)
{
    kit::ImageView view;
    const QImage placeholder = samplePhoto(2);
    RemoteImageLoader::shared().setImage(&view, publisher.url(QStringLiteral("beta/SampleImages/r1.png")), placeholder);
    RemoteImageLoader::shared().setImage(&view, QUrl(QStringLiteral("file:///nothing.png")), placeholder);
    // Waits until the first picture is in the cache. Its fetch is thus known to have succeeded,
    // and the unchanged view shows that the result was kept from it.
    ASSERT_TRUE(platform::dispatch::runMainUntil(
        [&] { return !RemoteImageLoader::shared().cachedImage(publisher.url(QStringLiteral("beta/SampleImages/r1.png"))).isNull(); }, 20000));
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(view.image(), placeholder);
}

TEST_F(TilePictures, APictureTooLargeToDecodeLeavesThePlaceholder)
{
    // A plain picture of 5,000 by 5,000 pixels: a small file that would decode to 100 MB, less
    // than the image reader's own limit and more than the app lets a server picture take.
    {
        // In this format the picture takes 75 MB here at 3 bytes a pixel; the inner block frees it
        // before the fetch begins. At 4 bytes a pixel it comes to the 100 MB named above.
        QImage plain(5000, 5000, QImage::Format_RGB888);
        plain.fill(QColor(200, 30, 30));
        ASSERT_TRUE(plain.save(QDir(publisher.dataFolder()).filePath(QStringLiteral("images/huge.png")), "PNG"));
    }
    kit::ImageView view;
    const QImage placeholder = ZLFormats::imageNamed(QStringLiteral("icon_airplane"));
    const QUrl huge = publisher.url(QStringLiteral("beta/SampleImages/huge.png"));
    // The control: this ordinary picture must arrive, which shows that the publisher and the token
    // work and that the placeholder on the other view is due to the size.
    const QUrl small = publisher.url(QStringLiteral("beta/SampleImages/r2.png"));
    kit::ImageView other;
    RemoteImageLoader::shared().setImage(&view, huge, placeholder);
    RemoteImageLoader::shared().setImage(&other, small, placeholder);
    platform::dispatch::runMainUntil(
        [&] { return !RemoteImageLoader::shared().isFetching(huge) && !RemoteImageLoader::shared().isFetching(small); }, 30000);
    // The result of the wait is not used, so this line is what fails if the large fetch has not
    // ended in time.
    ASSERT_FALSE(RemoteImageLoader::shared().isFetching(huge));
    ASSERT_NE(other.image(), placeholder);
    EXPECT_EQ(view.image(), placeholder);
    // A refused picture must not be stored either, or the next tile with this address would get it
    // from the cache.
    EXPECT_TRUE(RemoteImageLoader::shared().cachedImage(huge).isNull());
}

TEST_F(TilePictures, AReusedTileDropsThePictureOfItsOldValue)
{
    std::unique_ptr<CollectionPickerCell> cell(CollectionPickerCell::build());
    const QImage placeholder = ZLFormats::imageNamed(QStringLiteral("icon_airplane"));
    const QUrl address = publisher.url(QStringLiteral("beta/SampleImages/r3.png"));
    RemoteImageLoader::shared().setImage(cell->imageView(), address, placeholder);
    // Called while the fetch is still open, as happens when a tile scrolls away before its picture
    // arrives.
    cell->prepareForReuse();
    platform::dispatch::runMainUntil([&] { return !RemoteImageLoader::shared().cachedImage(address).isNull(); }, 20000);
    ASSERT_FALSE(RemoteImageLoader::shared().cachedImage(address).isNull());
    // The view is empty, without even the placeholder: reuse clears the image, and the picture
    // that arrived later went to the cache but not to this cell.
    EXPECT_TRUE(cell->imageView()->image().isNull());
}

} // namespace
} // namespace pickerstest
