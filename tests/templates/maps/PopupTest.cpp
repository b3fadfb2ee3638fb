/*
 * Checks the popup that lists the rows of one place: its layout, its cells, its fade in and out,
 * and the moving map in its header. Popups are made from the storyboard by makePopup(), given
 * rows, texts and a delegate, and mostly shown in a Harness, whose flush() lets deferred work run.
 * Some tests only load the view and take a cell from the table to drive it alone. Row texts are
 * looked up by row ID, and taps travel from the cell to the popup and from there to the delegate.
 * Two recording delegates stand in for the receivers at either end.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include "templates/maps/MapDetailedTableViewCell.h"
#include "templates/maps/MapPresentationAnimationController.h"
#include "templates/maps/ZLFlyOverView.h"
#include "templates/maps/ZLMapDetailedViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mapstest;

namespace {

// Records each report of the popup, so tests can check both what was said and how often.
class Owner : public ZLMapDetailedViewControllerDelegate
{
public:
    void mapDetailedViewControllerDidEnd(ZLMapDetailedViewController *) override { ++ended; }
    void mapDetailedViewController(ZLMapDetailedViewController *, const Ref<ZLDIRow> &row) override { navigated.push_back(row); }
    void mapDetailedViewController(ZLMapDetailedViewController *, const QString &phone) override { contacts.push_back(phone); }
    int ended = 0;
    std::vector<Ref<ZLDIRow>> navigated;
    std::vector<QString> contacts;
};

// Takes the popup's place as the cell's delegate. A phone tap adds to phones and sources together,
// so the same index in both belongs to the same tap.
class CellOwner : public MapDetailedTableViewCellDelegate
{
public:
    void mapCell(MapDetailedTableViewCell *, const Ref<ZLDIRow> &row) override { rows.push_back(row); }
    void mapCell(MapDetailedTableViewCell *, const QString &phone, QWidget *source) override
    {
        phones.push_back(phone);
        sources.push_back(source);
    }
    std::vector<Ref<ZLDIRow>> rows;
    std::vector<QString> phones;
    std::vector<QWidget *> sources;
};

// Returns null when the storyboard is not found. The view is not loaded yet, so tests that reach
// into it first show the popup or call loadViewIfNeeded().
kit::Ref<ZLMapDetailedViewController> makePopup()
{
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(ZLMapDetailedViewController::StoryboardName);
    return board ? board->instantiate<ZLMapDetailedViewController>(ZLMapDetailedViewController::Identifier) : nullptr;
}

class PopupTest : public MapTest
{
protected:
    // Gives null when the table has no cell at that index or when the cell is of another type, so
    // callers assert on the result. The rows are in section 0.
    MapDetailedTableViewCell *cellAt(ZLMapDetailedViewController &popup, int index)
    {
        return dynamic_cast<MapDetailedTableViewCell *>(popup.itemsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }
};

} // namespace

// The space is half of what the card leaves free, with 97 as the lower limit. The numbers fit a
// card 280 high with one row and 83 more for each further row: at 667 one row gives (667 - 280) /
// 2 = 193.5 and two give 152. Five rows would give 27.5 and are raised to 97, while at 1024 they
// still give 206.
TEST_F(PopupTest, HeaderTopSpaceCentresTheCardButLeavesAtLeast97)
{
    const struct
    {
        int rows;
        double height;
        double expected;
    } cases[] = {{1, 667, 193.5}, {2, 667, 152}, {5, 667, 97}, {1, 1024, 372}, {2, 1024, 330.5}, {5, 1024, 206}};
    for (const auto &c : cases) {
        kit::Ref<ZLMapDetailedViewController> popup = makePopup();
        ASSERT_TRUE(popup);
        ZLMapTemplateViewController::Rows rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(row(i + 1 + c.rows * 10 + int(c.height), {}));
        popup->setRowsArray(rows);
        EXPECT_DOUBLE_EQ(popup->optimalTopSpaceForHeight(c.height), c.expected) << c.rows << " rows at " << c.height;
    }
}

// Covers the three states a row's texts can be in: filled, absent and empty. Only the last cell
// gets rounded lower corners and loses its separator, as there is no row below to separate it
// from.
TEST_F(PopupTest, RowsShowTheirTexts_TheLastIsRounded_ARowWithoutTextsShowsNoneAndDialsNothing)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    ASSERT_TRUE(popup);
    const Ref<ZLDIRow> first = row(1, {});
    const Ref<ZLDIRow> second = row(2, {});
    const Ref<ZLDIRow> third = row(3, {});
    popup->setRowsArray({first, second, third});
    // Row 2 is left out on purpose, while row 3 is present with empty phone and additional info.
    // The two must not be treated alike.
    popup->setRowsData({{1, {{"subject", "Harbour Depot"}, {"phone", "+1 206 555 0110"}, {"additionalInfo", "Depot"}}},
                        {3, {{"subject", "<b>Cold</b> Store"}, {"phone", ""}, {"additionalInfo", ""}}}});
    popup->setAddress(QStringLiteral("Harbor Island"));
    Owner owner;
    popup->setDelegate(&owner);
    harness.setRootViewController(popup);
    harness.flush();
    MapDetailedTableViewCell *one = cellAt(*popup, 0);
    MapDetailedTableViewCell *two = cellAt(*popup, 1);
    MapDetailedTableViewCell *three = cellAt(*popup, 2);
    ASSERT_TRUE(one && two && three);
    EXPECT_EQ(one->subjectLabel()->text(), QStringLiteral("Harbour Depot"));
    // The tags must appear as typed. A label that detected rich text would show a bold "Cold"
    // instead.
    EXPECT_EQ(three->subjectLabel()->text(), QStringLiteral("<b>Cold</b> Store")) << "as plain text";
    EXPECT_EQ(popup->headerAddressLabel()->text(), QStringLiteral("Harbor Island"));
    EXPECT_DOUBLE_EQ(three->lowwerCornerRadius(), 2);
    EXPECT_FALSE(three->separatorView()->isVisibleTo(three));
    EXPECT_DOUBLE_EQ(one->lowwerCornerRadius(), 0);
    // A row without texts still gets a model, but its subject and phone are unset, not empty. The
    // cell also gets no delegate, so a tap on it reaches nobody.
    ASSERT_TRUE(two->cellModel());
    EXPECT_FALSE(two->cellModel()->subject);
    EXPECT_FALSE(two->cellModel()->phone);
    EXPECT_EQ(two->subjectLabel()->text(), QString());
    EXPECT_FALSE(two->delegate());
    // The view is already loaded here, so the setter has to update the label itself and not count
    // on loading to do it.
    popup->setAddress(QStringLiteral("Pier 91"));
    EXPECT_EQ(popup->headerAddressLabel()->text(), QStringLiteral("Pier 91"));
    EXPECT_EQ(kit::view::backgroundColor(popup->view()), QColor::fromRgbF(1, 1, 1, 0.3f));
}

// The cell's navigation tap reaches the owner only after a flush, and with the same row object. A
// tap on a row's text keeps the popup open, while a tap on the empty part of the table ends it.
TEST_F(PopupTest, NavigationIsHandedOnAfterTheTap_EmptySpaceEndsThePopup_ARowDoesNot)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    ASSERT_TRUE(popup);
    const Ref<ZLDIRow> first = row(1, {});
    popup->setRowsArray({first});
    popup->setRowsData({{1, {{"subject", "Harbour Depot"}, {"phone", "1"}, {"additionalInfo", ""}}}});
    popup->setHasNavigation(true);
    Owner owner;
    popup->setDelegate(&owner);
    harness.setRootViewController(popup);
    harness.flush();
    MapDetailedTableViewCell *cell = cellAt(*popup, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->navigationButton()->isVisibleTo(cell));
    cell->didSelectNavigation();
    EXPECT_TRUE(owner.navigated.empty()) << "on a later turn";
    harness.flush();
    ASSERT_EQ(owner.navigated.size(), 1u);
    EXPECT_EQ(owner.navigated[0], first);

    ASSERT_TRUE(harness.tap(cell->subjectLabel()));
    EXPECT_EQ(owner.ended, 0);
    DetailedTableView *table = popup->itemsTableView();
    // With a single row, a point 10 above the table's lower edge lies below the last cell. tapAt()
    // needs screen coordinates, hence the mapping from the table to the screen's widget.
    const QPoint below = table->mapTo(kit::Screen::main().widget(), QPoint(table->width() / 2, table->height() - 10));
    ASSERT_TRUE(harness.tapAt(below));
    EXPECT_EQ(owner.ended, 1);
    popup->setDelegate(nullptr);
    ASSERT_TRUE(harness.tapAt(below));
    EXPECT_EQ(owner.ended, 1) << "no owner: nothing is said";
}

// Setting a model opens or closes the room for the navigation button: 50 and 32 with navigation, 0
// and 0 without.
TEST_F(PopupTest, CellWidthsFollowNavigation_AndReuseClearsTheRounding)
{
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    // The table belongs to the view, so the view must be loaded before a cell can be taken from
    // it.
    popup->loadViewIfNeeded();
    auto *cell = dynamic_cast<MapDetailedTableViewCell *>(
        popup->itemsTableView()->dequeueReusableCell(MapDetailedTableViewCell::ReuseIdentifier));
    ASSERT_TRUE(cell);
    const Ref<ZLDIRow> r = row(1, {});
    const struct
    {
        bool hasNavigation;
        double button, icon;
        // The expected running total of layout passes. It goes 1, 1, 2, 2, 3: setting a model with
        // the same flag as before must not lay the cell out again, and only a change does.
        int passes;
        bool visible;
    } steps[] = {{true, 50, 32, 1, true}, {true, 50, 32, 1, true}, {false, 0, 0, 2, false}, {false, 0, 0, 2, false}, {true, 50, 32, 3, true}};
    for (const auto &step : steps) {
        cell->setCellModel(MapCellModel{QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("a"), r, step.hasNavigation});
        EXPECT_DOUBLE_EQ(cell->navigationButtonWidth()->constant(), step.button);
        EXPECT_DOUBLE_EQ(cell->navigationIconWidth()->constant(), step.icon);
        EXPECT_EQ(cell->layoutPasses(), step.passes);
        EXPECT_EQ(cell->navigationButton()->isVisibleTo(cell), step.visible);
    }
    // An empty model is ignored and doesn't clear the cell, so the subject "s" set by the last
    // step stays.
    cell->setCellModel(std::nullopt);
    EXPECT_EQ(cell->subjectLabel()->text(), QStringLiteral("s")) << "none leaves the content as it was";
    cell->roundDown();
    EXPECT_DOUBLE_EQ(cell->lowwerCornerRadius(), 2);
    EXPECT_FALSE(cell->separatorView()->isVisibleTo(cell));
    // Cells are recycled, so the rounding and the hidden separator of a last row must be undone,
    // or they would turn up in the middle of the list.
    cell->prepareForReuse();
    EXPECT_DOUBLE_EQ(cell->lowwerCornerRadius(), 0);
    EXPECT_DOUBLE_EQ(cell->upperCornerRadius(), 0);
    EXPECT_TRUE(cell->separatorView()->isVisibleTo(cell));
}

// An unset and an empty phone are both ignored, but a single blank is reported: the cell only
// checks that the text isn't empty and leaves judging the number to the receiver.
TEST_F(PopupTest, PhoneTapsNeedANumber_ABlankCounts)
{
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    popup->loadViewIfNeeded();
    auto *cell = dynamic_cast<MapDetailedTableViewCell *>(
        popup->itemsTableView()->dequeueReusableCell(MapDetailedTableViewCell::ReuseIdentifier));
    ASSERT_TRUE(cell);
    CellOwner owner;
    const Ref<ZLDIRow> r = row(1, {});
    const struct
    {
        std::optional<QString> phone;
        bool reported;
    } cases[] = {{std::nullopt, false}, {QString(), false}, {QStringLiteral(" "), true}, {QStringLiteral("+1 206"), true}};
    // At this point the cell has neither a model nor a delegate, and the tap has to pass quietly.
    cell->didSelectPhone();
    EXPECT_TRUE(owner.phones.empty()) << "no model";
    for (const auto &c : cases) {
        owner.phones.clear();
        cell->setDelegate(&owner);
        cell->setCellModel(MapCellModel{QStringLiteral("s"), c.phone, {}, r, false});
        cell->didSelectPhone();
        EXPECT_EQ(owner.phones.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(owner.phones[0], *c.phone);
            // The button is passed along with the number so that the receiver has a view to anchor
            // its sheet to.
            EXPECT_EQ(owner.sources[0], cell->phoneButton());
        }
    }
    // Without a delegate both taps must do nothing, even though the cell still holds a model with
    // a number and a row.
    cell->setDelegate(nullptr);
    cell->didSelectPhone();
    cell->didSelectNavigation();
    EXPECT_TRUE(owner.rows.empty());
}

// Follows one fade in and one fade out on a clock the test moves by hand, and checks the map in
// the header in between.
TEST_F(PopupTest, FadesInAndOutInThreeTenths_TheFlyoverIsStillUnderAVeil)
{
    const MapPresentationAnimationController present(true);
    const MapPresentationAnimationController dismiss(false);
    EXPECT_DOUBLE_EQ(present.duration(), 0.3);
    EXPECT_DOUBLE_EQ(dismiss.duration(), 0.3);
    EXPECT_TRUE(present.isPresenting());
    EXPECT_FALSE(dismiss.isPresenting());

    // In stepped mode animation time passes only through advance(), so the state at 0.01 seconds
    // can be checked without depending on how fast the machine is.
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    popup->setRowsArray({row(1, {})});
    popup->setPlaceCoords({47.5726, -122.3493});
    root->present(popup, true);
    harness.advance(0.01);
    // The presentation values are those on screen during the animation, as opposed to the final
    // alpha read further down. The popup is nearly transparent but already at full size, so it
    // fades without growing.
    EXPECT_LT(kit::view::presentationAlpha(popup->view()), 0.5);
    EXPECT_EQ(kit::view::presentationFrame(popup->view()).size(), kit::Screen::main().bounds().size()) << "at full size";
    // Together with the first step this makes 0.36 seconds, past the 0.3 of the fade.
    harness.advance(0.35);
    harness.flush();
    EXPECT_DOUBLE_EQ(kit::view::alpha(popup->view()), 1.0);

    ZLFlyOverView *fly = popup->flyOverView();
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->mapType(), platform::maps::MapType::SatelliteFlyover);
    EXPECT_FALSE(fly->isUserInteractionEnabled());
    EXPECT_FALSE(fly->showsCompass());
    EXPECT_TRUE(fly->showsBuildings());
    // The dark veil must cover the whole map, and the map takes no touches of its own.
    EXPECT_EQ(fly->darkMask()->geometry(), fly->rect());
    EXPECT_EQ(fly->camera().pitch, 45);
    EXPECT_EQ(fly->camera().altitude, 500);
    EXPECT_DOUBLE_EQ(fly->region().center.latitude, 47.5726);
    // The visible span is 1000 / 111320, about 0.00898 degrees of latitude, around the coordinates
    // set before presenting.
    EXPECT_NEAR(fly->region().span.latitudeDelta, 1000 / 111320.0, 1e-9);
    fly->moveToFlyoverCoordiante({47.6, -122.3}, 2000, 30, 100, 90);
    EXPECT_DOUBLE_EQ(fly->camera().heading, 90);
    EXPECT_DOUBLE_EQ(fly->region().center.longitude, -122.3);

    popup->dismiss(true);
    // The fade out is looked at 0.11 seconds in, when it must be partly done. The last step brings
    // the total to 0.41, after which the root is on top again.
    harness.advance(0.01);
    harness.advance(0.1);
    EXPECT_LT(kit::view::presentationAlpha(popup->view()), 1.0);
    harness.advance(0.3);
    harness.flush();
    EXPECT_EQ(harness.topViewController(), root.get());
}

// Loading the view is enough to give the car image view a picture and to connect the directions
// button under its storyboard name.
TEST_F(PopupTest, CarImageFollowsTheAppearance)
{
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    popup->loadViewIfNeeded();
    ASSERT_TRUE(popup->carImageView());
    EXPECT_FALSE(popup->carImageView()->image().isNull());
    EXPECT_EQ(popup->directionsButton()->objectName(), QStringLiteral("BTNdirection"));
}

// Both effects depend on the laid-out size, so the popup is presented for real, without animation,
// and flushed before they are read.
TEST_F(PopupTest, TheHeaderCastsAShadowOnTheRows_TheFlyoverHasRoundedCorners)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    kit::Ref<ZLMapDetailedViewController> popup = makePopup();
    ASSERT_TRUE(popup);
    popup->setRowsArray({row(1, {})});
    root->present(popup, false);
    harness.flush();

    QWidget *header = popup->headerView();
    ASSERT_TRUE(header);
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(header->graphicsEffect());
    ASSERT_TRUE(shadow) << "the header casts a shadow";
    EXPECT_NEAR(shadow->color().alphaF(), 0.3, 0.01);
    // The mask drops the alpha byte, which was checked just above, and leaves red, green and blue,
    // all zero for black.
    EXPECT_EQ(shadow->color().rgb() & 0xffffff, 0u) << "a black shadow";
    // Qt's blur radius is twice the shadow radius meant here, so a radius of 2 is set as 4.
    EXPECT_DOUBLE_EQ(shadow->blurRadius(), 4.0) << "radius 2";
    EXPECT_EQ(shadow->offset(), QPointF(0, 1)) << "one point down";
    EXPECT_EQ(kit::view::backgroundColor(header).alpha(), 0) << "the header itself is clear";

    ZLFlyOverView *fly = popup->flyOverView();
    ASSERT_TRUE(fly);
    // The points tested below lie within a few pixels of the corners, so a map that had not been
    // laid out yet would make them meaningless.
    ASSERT_GT(fly->width(), 10);
    ASSERT_GT(fly->height(), 10);
    const QRegion corners = fly->mask();
    ASSERT_FALSE(corners.isEmpty()) << "the flyover is clipped to its rounded corners";
    EXPECT_FALSE(corners.contains(QPoint(0, 0)));
    EXPECT_FALSE(corners.contains(QPoint(fly->width() - 1, fly->height() - 1)));
    // On the top edge the clipped part ends after two or three pixels. Either is accepted, because
    // turning the curve into whole pixels may round both ways.
    EXPECT_TRUE(corners.contains(QPoint(2, 0)) || corners.contains(QPoint(3, 0)));
    EXPECT_TRUE(corners.contains(fly->rect().center()));
    // Resized with the card, the corners follow.
    fly->resize(fly->width() + 20, fly->height());
    // The new right corner must be clipped. The second point sits just beyond the old right edge,
    // so it can only be inside if the mask was built again for the new width.
    EXPECT_FALSE(fly->mask().contains(QPoint(fly->width() - 1, 0)));
    EXPECT_TRUE(fly->mask().contains(QPoint(fly->width() - 20, 0)));
}
