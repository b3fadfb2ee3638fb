/*
 * Drives the map screen through zooming, opening and closing a place's popup, navigating to
 * another report and following the user's position. SetUp stores three rows at two addresses but
 * makes no screen, so a test can first add rows or a navigation and then call show(). Navigation
 * ends in a recording delegate, where tests read what was sent. Screen actions are mostly called
 * directly, and the harness is flushed where their effect arrives through the queue.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include "templates/maps/ZLMapDetailedViewController.h"
#include "templates/maps/ZLMapPointAnnotationView.h"

#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/test/Harness.h"

#include <QGraphicsDropShadowEffect>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace mapstest;

namespace {

// Stands in for the report that hosts the map. It answers to a single delegate operation and keeps
// each navigation it is given in order, so tests can check both the content and the count.
class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    bool answers(Operation operation) const override { return operation == Operation::DidSelectNavigationItem; }
    void didSelectNavigationItem(const QVariantMap &navigation) override { navigations.push_back(navigation); }
    std::vector<QVariantMap> navigations;
};

class MapScreenTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        byAddressAndCoordinates();
        // Rows 1 and 2 share address and coordinates and form the stacked place; row 3 stands
        // alone and its marker colour cannot be parsed. Row 2 has neither P nor R, which makes it
        // the case of a row without the values a navigation asks for.
        row(1, {{"X", "47.5726,-122.3493"}, {"A", "Harbor Island"}, {"S", "Harbour Depot"}, {"P", "+1 206 555 0110"}, {"M", "#1565C0"},
                {"R", "North"}});
        row(2, {{"X", "47.5726,-122.3493"}, {"A", "Harbor Island"}, {"S", "Cold Store"}, {"M", "#1565C0"}});
        row(3, {{"X", "47.6062,-122.3321"}, {"A", "4th Avenue"}, {"S", "City Office"}, {"M", "not a colour"}});
    }

    // Reads the map as it is now, so rows and navigation must be in place before the call. A test
    // may call it again: the new screen replaces the old one as the harness's root.
    void show()
    {
        screen = ZLMapTemplateViewController::initWithModelObject(map);
        ASSERT_TRUE(screen);
        // Set before the screen becomes the root, so the delegate is already there while the page
        // loads.
        screen->setTemplateDelegate(&report);
        harness.setRootViewController(screen);
        harness.flush();
    }

    // With the rows from SetUp, 2 finds Harbor Island and 1 finds 4th Avenue. The first match
    // wins, and null means there is none.
    ZLMapTemplateViewController::PlaceRef placeWithRows(int count) const
    {
        for (const auto &place : screen->places())
            if (place->rows().size() == count)
                return place;
        return nullptr;
    }

    // Null whenever something other than a place's popup is on top, so it also serves as the check
    // that the popup has closed.
    ZLMapDetailedViewController *presentedPopup() const
    {
        return dynamic_cast<ZLMapDetailedViewController *>(harness.topViewController());
    }

    // Gives the map a navigation with three mappings: a slicer fed from column R, a parameter fed
    // from column P and passed by ID, and a parameter whose column does not exist. Call it before
    // show().
    Ref<ZLNavigation> navigation(const QString &openTemplateID)
    {
        Ref<ZLNavigation> nav = main()->insert<ZLNavigation>();
        nav->setOpenReportID(QStringLiteral("OPS_TASKS"));
        nav->setOpenTemplateID(openTemplateID);
        Ref<ZLNavigationMapping> slicer = main()->insert<ZLNavigationMapping>();
        slicer->setSlicerID(QStringLiteral("SL_REGION"));
        slicer->setValueFromSourceColumnID(QStringLiteral("R"));
        slicer->setNavigation(nav);
        Ref<ZLReportParameterMapping> phone = main()->insert<ZLReportParameterMapping>();
        phone->setParameterID(QStringLiteral("P_PHONE"));
        phone->setDataItemColumnID(QStringLiteral("P"));
        phone->setIsByID(true);
        phone->setNavigation(nav);
        // No row has a column NOPE, so this parameter should be left out of what is sent rather
        // than sent empty.
        Ref<ZLReportParameterMapping> missing = main()->insert<ZLReportParameterMapping>();
        missing->setParameterID(QStringLiteral("P_MISSING"));
        missing->setDataItemColumnID(QStringLiteral("NOPE"));
        missing->setNavigation(nav);
        // Replaces the navigation of an earlier call, so a test can try several in turn on the
        // same map.
        map->setNavigation(nav);
        return nav;
    }

    // Declared before the harness and therefore destroyed after it: the screen is given this
    // object's address, and the harness holds the screen as its root.
    RecordingReportScreen report;
    kit::test::Harness harness{kit::DeviceProfile::phone()};
};

} // namespace

TEST_F(MapScreenTest, ZoomHalvesAndDoubles_AndRefusesPastTheWholeWorld)
{
    show();
    platform::maps::MapView *view = screen->mapView();
    // Zooming out from 80 by 60 gives 160 by 120. From 100 by 50 it would give a latitude span of
    // 200, so the step is refused as a whole and both spans stay; 50 by 100 fails the same way on
    // longitude. Exactly 180 by 180 is still allowed.
    const struct
    {
        double latitudeDelta, longitudeDelta;
        bool zoomOut;
        double expectedLatitude, expectedLongitude;
    } cases[] = {
        {80, 60, true, 160, 120},
        {100, 50, true, 100, 50},
        {50, 100, true, 50, 100},
        {90, 90, true, 180, 180},
        {10, 4, false, 5, 2},
    };
    for (const auto &c : cases) {
        // Each case sets its own region, so none depends on the zoom before it.
        view->setRegion({{10, 10}, {c.latitudeDelta, c.longitudeDelta}});
        if (c.zoomOut)
            screen->zoomOutAction();
        else
            screen->zoomInAction();
        EXPECT_DOUBLE_EQ(view->region().span.latitudeDelta, c.expectedLatitude) << c.latitudeDelta;
        EXPECT_DOUBLE_EQ(view->region().span.longitudeDelta, c.expectedLongitude) << c.longitudeDelta;
        // Zooming changes the span and must leave the centre where it was.
        EXPECT_DOUBLE_EQ(view->region().center.latitude, 10);
    }
}

TEST_F(MapScreenTest, TappingAStackedPlaceOpensItsRows_AndClosingRestoresTheDataColour)
{
    show();
    const auto stacked = placeWithRows(2);
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->subtitle(), QStringLiteral("2 items"));
    platform::maps::MapView *view = screen->mapView();
    // Selecting the marker is what opens the popup, and the flush lets the presentation finish
    // before the popup is looked for.
    view->selectAnnotation(stacked, false);
    harness.flush();
    ZLMapDetailedViewController *popup = presentedPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->rowsArray().size(), 2);
    EXPECT_EQ(popup->address(), QStringLiteral("Harbor Island"));
    EXPECT_FALSE(popup->hasNavigation());
    EXPECT_EQ(popup->rowsData().size(), 3);
    EXPECT_DOUBLE_EQ(popup->placeCoords().latitude, 47.5726);
    auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(view->viewForAnnotation(stacked));
    ASSERT_TRUE(marker);
    // While its popup is open the marker wears the selection colour in place of the #1565C0 from
    // its rows.
    EXPECT_EQ(marker->markerColor(), QColor(243, 15, 74));
    EXPECT_TRUE(marker->isStacked());

    // The call a popup makes on its delegate when it ends, made here by hand. The screen then has
    // to dismiss the popup, clear the selection and restore the marker.
    screen->mapDetailedViewControllerDidEnd(popup);
    harness.flush();
    EXPECT_FALSE(presentedPopup());
    EXPECT_TRUE(view->selectedAnnotations().empty());
    // Read from the marker view fetched before closing, so the colour must come back on that same
    // view.
    EXPECT_EQ(marker->markerColor(), QColor(0x15, 0x65, 0xC0));
    EXPECT_TRUE(marker->isStacked());
}

// On the desktop Escape closes a place's popup as a tap on the space around its card does.
TEST_F(MapScreenTest, EscapeClosesAPlacesPopup)
{
    show();
    const auto stacked = placeWithRows(2);
    ASSERT_TRUE(stacked);
    platform::maps::MapView *view = screen->mapView();
    view->selectAnnotation(stacked, false);
    harness.flush();
    ASSERT_TRUE(presentedPopup());
    // Goes through the harness as a key press, so it also covers the way from the key to the
    // closing, which a direct delegate call would skip.
    harness.pressKey(Qt::Key_Escape);
    harness.flush();
    EXPECT_FALSE(presentedPopup());
    EXPECT_TRUE(view->selectedAnnotations().empty());
}

TEST_F(MapScreenTest, RowNavigationSendsEveryKey_WithoutATargetTemplateToo)
{
    // The second pass leaves the target template unset. The navigation must still be sent, with
    // the openTemplateID key present, so a receiver can rely on finding it.
    for (const QString &templateID : {QStringLiteral("T_TASKS"), QString()}) {
        navigation(templateID);
        show();
        screen->navigateForRowID(1);
        ASSERT_EQ(report.navigations.size(), 1u);
        const QVariantMap sent = report.navigations.back();
        EXPECT_EQ(sent.value(QStringLiteral("openReportID")).toString(), QStringLiteral("OPS_TASKS"));
        EXPECT_TRUE(sent.contains(QStringLiteral("openTemplateID")));
        // A slicer takes a list of values, even when the row supplies just one.
        EXPECT_EQ(sent.value(QStringLiteral("slicersDict")).toMap().value(QStringLiteral("SL_REGION")).toList(),
                  QVariantList{QStringLiteral("North")});
        const QVariantMap prefilled = sent.value(QStringLiteral("prefilledParameters")).toMap();
        EXPECT_EQ(prefilled.value(QStringLiteral("P_PHONE")).toMap().value(QStringLiteral("value")).toString(),
                  QStringLiteral("+1 206 555 0110"));
        EXPECT_TRUE(prefilled.value(QStringLiteral("P_PHONE")).toMap().value(QStringLiteral("isID")).toBool());
        EXPECT_FALSE(prefilled.contains(QStringLiteral("P_MISSING")));

        // Row 2 has no R cell, so the slicer is left out altogether instead of being sent with an
        // empty list.
        screen->navigateForRowID(2);
        ASSERT_EQ(report.navigations.size(), 2u);
        EXPECT_TRUE(report.navigations.back().value(QStringLiteral("slicersDict")).toMap().isEmpty())
            << "a row without the slicer's value selects nothing";
        // Emptied so that the count of one at the start of the next pass holds again.
        report.navigations.clear();
    }
}

TEST_F(MapScreenTest, RowNavigation_ACellHoldingTheEmptyTextPassesItOn)
{
    // P and R are present here but hold empty text, unlike in row 2, where the cells are absent. A
    // present cell is passed on as it is; only an absent one is dropped.
    row(4, {{"X", "47.6101,-122.2015"}, {"A", "Bellevue"}, {"S", "East Yard"}, {"P", ""}, {"R", ""}});
    navigation(QStringLiteral("T_TASKS"));
    show();
    screen->navigateForRowID(4);
    ASSERT_EQ(report.navigations.size(), 1u);
    const QVariantMap sent = report.navigations.back();
    EXPECT_EQ(sent.value(QStringLiteral("slicersDict")).toMap().value(QStringLiteral("SL_REGION")).toList(),
              QVariantList{QString(QLatin1String(""))});
    const QVariantMap prefilled = sent.value(QStringLiteral("prefilledParameters")).toMap();
    // Checked first, because reading a missing key also yields an empty string and the comparison
    // below could not tell the two apart.
    ASSERT_TRUE(prefilled.contains(QStringLiteral("P_PHONE")));
    EXPECT_EQ(prefilled.value(QStringLiteral("P_PHONE")).toMap().value(QStringLiteral("value")).toString(), QString());
    EXPECT_FALSE(prefilled.contains(QStringLiteral("P_MISSING")));
}

TEST_F(MapScreenTest, WithoutNavigation_ThePopupIsToldSo_AndNavigationDoesNothing)
{
    show();
    // No navigation was given to the map, so the request must end quietly without reaching the
    // delegate.
    screen->navigateForRowID(1);
    EXPECT_TRUE(report.navigations.empty());
}

TEST_F(MapScreenTest, ThePopupsNavigationDismissesFirst_ThenNavigates_LeavingTheMarkerSelected)
{
    navigation(QStringLiteral("T_TASKS"));
    show();
    const auto single = placeWithRows(1);
    ASSERT_TRUE(single);
    screen->mapView()->selectAnnotation(single, false);
    harness.flush();
    ZLMapDetailedViewController *popup = presentedPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->hasNavigation());
    // Makes the call the popup makes when a row's navigation is chosen. The screen starts the
    // dismissal and holds the navigation back until it has finished, which is why the next check
    // finds nothing and the one after the flush finds one.
    screen->mapDetailedViewController(popup, single->rows().first());
    EXPECT_TRUE(report.navigations.empty()) << "only once the popup has gone";
    harness.flush();
    EXPECT_FALSE(presentedPopup());
    ASSERT_EQ(report.navigations.size(), 1u);
    // Leaving through a navigation keeps the marker selected, unlike closing the popup; showAll()
    // is then what clears the selection.
    EXPECT_EQ(screen->mapView()->selectedAnnotations().size(), 1u);
    screen->showAll();
    EXPECT_TRUE(screen->mapView()->selectedAnnotations().empty());
}

TEST_F(MapScreenTest, TheUserPositionIsTitledAfterMoving100Metres_AtMostEvery30Seconds)
{
    qint64 clock = 1000000;
    show();
    // The screen reads the time through this callback, so adding to the local variable moves its
    // clock without waiting. The unit is milliseconds.
    screen->setClockForTesting([&] { return clock; });
    platform::location::LocationManager &manager = platform::location::LocationManager::shared();
    // Distance counts from the last titled position, not from the last one received: 47.6051 is
    // only 11 m from the step before it, but about 570 m from 47.6000, so it earns a new title.
    // The last step has waited long enough and fails on distance alone.
    const struct
    {
        double latitude;
        qint64 advance;
        int requests;
    } steps[] = {
        {47.6000, 0, 1},     // the first position
        {47.6001, 1000, 1},  // 11 m: still
        {47.6050, 5000, 1},  // 550 m, but 6 s after the last title
        {47.6051, 30000, 2}, // moved and 36 s on
        {47.6052, 40000, 2}, // 11 m from the last titled one
    };
    for (const auto &step : steps) {
        // The clock moves first, so the position is judged at its own time.
        clock += step.advance;
        manager.setLocation(Coordinate{step.latitude, -122.33});
        // The count is a running total, so a step that asks for no title repeats the number before
        // it.
        EXPECT_EQ(screen->userTitleRequests(), step.requests) << step.latitude;
    }
    manager.setLocation(std::nullopt);
}

TEST_F(MapScreenTest, ShowAllFitsEveryPlace_AndCentringNeedsAPosition)
{
    show();
    platform::maps::MapView *view = screen->mapView();
    // Starts far from the places, which lie near 47 north and 122 west, so showAll() has to move
    // the map to pass.
    view->setRegion({{0, 0}, {50, 50}});
    screen->showAll();
    // Fitting may be animated, so the points are measured only once the clock is idle.
    ASSERT_TRUE(settle([] { return kit::AnimationClock::shared().isIdle(); }));
    for (const auto &place : screen->places())
        EXPECT_TRUE(QRectF(view->rect()).contains(view->pointForCoordinate(place->coordinate())));
    const auto before = view->region();
    screen->centerUserLocAction();
    EXPECT_EQ(view->region(), before) << "no position yet";
    platform::location::LocationManager::shared().setLocation(Coordinate{47.61, -122.33});
    screen->centerUserLocAction();
    EXPECT_DOUBLE_EQ(view->region().center.latitude, 47.61);
    // Centring moves the map and keeps its zoom.
    EXPECT_DOUBLE_EQ(view->region().span.latitudeDelta, before.span.latitudeDelta);
    platform::location::LocationManager::shared().setLocation(std::nullopt);
}

TEST_F(MapScreenTest, TheCurrentLocationButtonFloatsOnAShadowInTheActiveColour)
{
    show();
    QPushButton *button = screen->currentLocButton();
    ASSERT_TRUE(button);
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(button->graphicsEffect());
    ASSERT_TRUE(shadow) << "the button casts a shadow";
    // Compared with a tolerance because a colour stores its alpha as a rounded integer.
    EXPECT_NEAR(shadow->color().alphaF(), 0.3, 0.01);
    // rgb() reports full alpha in its top byte, so the mask leaves only the three colour parts to
    // compare with black.
    EXPECT_EQ(shadow->color().rgb() & 0xffffff, 0u) << "a black shadow";
    EXPECT_DOUBLE_EQ(shadow->blurRadius(), 4.0) << "radius 2";
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
    const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
    ASSERT_FALSE(icon.isNull());
    const QColor active = SkinManager::defaultManager().colors().cellSelectedColor();
    bool tinted = false;
    // One fully opaque pixel of the active colour is enough, and both loops stop there. Partly
    // transparent pixels, as at smooth edges, are passed over because their colour may be rounded.
    for (int y = 0; y < icon.height() && !tinted; ++y)
        for (int x = 0; x < icon.width() && !tinted; ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            tinted = pixel.alpha() == 255 && pixel.rgb() == active.rgb();
        }
    EXPECT_TRUE(tinted) << "the icon in the skin's active colour";
}
