/*
 * Checks how rows become places on the map screen and how a place picks its marker colour. Each
 * test fills a data item through row(), loads the screen and reads places(), which the tests
 * expect in the order of each place's first row. The fake geocoder holds its answers until
 * release(), so a test can look at the screen before and after they arrive, and settle() then
 * waits for the draw. Places made from coordinates in the rows are drawn at load with no
 * geocoding. The last test skips the screen and builds annotations and their views directly.
 */
#include "tests/templates/maps/MapsTestSupport.h"

#include "templates/maps/ZLMapPointAnnotationView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <gtest/gtest.h>

using namespace mapstest;

namespace {

class PlacesTest : public MapTest
{
};

} // namespace

// Rows are grouped by the text of their L cell, not by the point it resolves to. Rows 1 and 3
// share "Seattle", while row 7 says "Seattle, WA" and gets a place of its own at the same
// coordinate. Row 6 gets no answer because "Napa" is not in the geocoder's table, and row 8 has no
// L cell, so eight rows end as four places.
TEST_F(PlacesTest, ByAddress_RowsAtOneAddressGatherUnderOnePlace_UnknownAddressesAreLeftOut)
{
    byAddress();
    geocoder.addresses.insert(QStringLiteral("Seattle"), placemarkAt(47.6, -122.3));
    geocoder.addresses.insert(QStringLiteral("Boston"), placemarkAt(42.36, -71.06));
    geocoder.addresses.insert(QStringLiteral("Tacoma"), placemarkAt(47.25, -122.44));
    geocoder.addresses.insert(QStringLiteral("Seattle, WA"), placemarkAt(47.6, -122.3));
    row(1, {{"L", "Seattle"}, {"S", "One"}});
    row(2, {{"L", "Boston"}});
    row(3, {{"L", "Seattle"}});
    row(4, {{"L", "Boston"}});
    row(5, {{"L", "Tacoma"}});
    row(6, {{"L", "Napa"}});
    row(7, {{"L", "Seattle, WA"}});
    row(8, {{"S", "no location cell"}});
    ASSERT_TRUE(loadScreen());
    EXPECT_EQ(screen->drawCount(), 0) << "nothing before the answers";
    geocoder.release();
    // The answers reach the screen through later turns of the event loop, so the draw has to be
    // waited for. One draw for all the addresses is expected, not one per answer.
    ASSERT_TRUE(settle([&] { return screen->drawCount() == 1; }));
    const auto &places = screen->places();
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(rowIDsOf(places[0]), (std::vector<qint64>{1, 3}));
    EXPECT_EQ(places[0]->subtitle(), QStringLiteral("2 items"));
    EXPECT_EQ(places[0]->title(), QStringLiteral("Seattle"));
    EXPECT_EQ(places[0]->address(), places[0]->title());
    EXPECT_EQ(rowIDsOf(places[1]), (std::vector<qint64>{2, 4}));
    EXPECT_EQ(places[2]->subtitle(), QStringLiteral("1 item"));
    EXPECT_EQ(places[3]->title(), QStringLiteral("Seattle, WA")) << "written differently: a second place";
    EXPECT_EQ(places[3]->coordinate(), places[0]->coordinate());
    EXPECT_TRUE(screen->lastDrawAnimated());
    EXPECT_EQ(screen->mapView()->annotations().size(), 4u);
}

// A place's title joins street and city with a comma and no space, uses whichever one exists when
// the other is missing, and falls back to "4,4" when the placemark has neither.
TEST_F(PlacesTest, ByCoordinates_TitlesFromStreetAndCity)
{
    // The latitude alone selects the answer, so each row's first number picks its title case. The
    // final nullopt would be the answer for any other latitude.
    geocoder.reverse = [](const Coordinate &c) -> std::optional<Placemark> {
        if (c.latitude == 1)
            return placemarkAt(1, 1, QStringLiteral("Pike Street"), QStringLiteral("Seattle"));
        if (c.latitude == 2)
            return placemarkAt(2, 2, {}, QStringLiteral("Tacoma"));
        if (c.latitude == 3)
            return placemarkAt(3, 3, QStringLiteral("Main Street"));
        if (c.latitude == 4)
            return placemarkAt(4, 4);
        return std::nullopt;
    };
    row(1, {{"L", "1,1"}});
    row(2, {{"L", "2,2"}});
    row(3, {{"L", "3,3"}});
    row(4, {{"L", "4,4"}});
    row(5, {{"L", "abc,def"}});
    row(6, {{"L", "200,10"}});
    ASSERT_TRUE(loadScreen());
    geocoder.release();
    ASSERT_TRUE(settle([&] { return screen->drawCount() == 1; }));
    // Six rows lead to four requests: "abc,def" does not parse, and 200 is outside the latitude
    // range of -90 to 90.
    EXPECT_EQ(geocoder.reverseRequests, 4) << "text that is not a position is never sent";
    const auto &places = screen->places();
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0]->title(), QStringLiteral("Pike Street,Seattle"));
    EXPECT_EQ(places[1]->title(), QStringLiteral("Tacoma"));
    EXPECT_EQ(places[2]->title(), QStringLiteral("Main Street"));
    EXPECT_EQ(places[3]->title(), QStringLiteral("4,4"));
}

// Rows with equal coordinate text share a place, and the first row's A cell gives the title, so
// rows 1 and 10 become "Site 1". Row 2 differs by one blank and stands alone, and row 9 is read as
// 1,2. The others are dropped: empty, a single part, letters, a latitude of 200, nan and inf, and
// 1e400, which is too large for a double.
TEST_F(PlacesTest, ByAddressAndCoordinates_DrawsAtLoadWithoutGeocoding_AndSkipsWhatIsNotAPosition)
{
    byAddressAndCoordinates();
    const struct
    {
        int id;
        const char *coordinates;
    } rows[] = {{1, "47.57,-122.35"}, {2, "47.57, -122.35"}, {3, ""},        {4, "47.1"},    {5, "abc,def"},
                {6, "200,10"},        {7, "nan,inf"},        {8, "1e400,0"}, {9, "1,2,3"}, {10, "47.57,-122.35"}};
    for (const auto &r : rows)
        row(r.id, {{"X", QString::fromLatin1(r.coordinates)}, {"A", QStringLiteral("Site %1").arg(r.id)}, {"K", "Depot"}});
    row(11, {{"A", "no coordinates cell"}});
    ASSERT_TRUE(loadScreen());
    // There is no settle() here: the draw must already have happened when loadScreen() returns, as
    // no answer is awaited.
    EXPECT_EQ(screen->drawCount(), 1);
    EXPECT_EQ(geocoder.forwardRequests + geocoder.reverseRequests, 0);
    const auto &places = screen->places();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(rowIDsOf(places[0]), (std::vector<qint64>{1, 10}));
    EXPECT_EQ(places[0]->title(), QStringLiteral("Site 1"));
    EXPECT_EQ(places[0]->placemarkDict().value(platform::location::StreetKey).toString(), QStringLiteral("Site 1"));
    EXPECT_EQ(places[1]->coordinate(), places[0]->coordinate()) << "written with a space: another place at the same point";
    EXPECT_DOUBLE_EQ(places[2]->coordinate().latitude, 1) << "parts after the second are not read";
    EXPECT_DOUBLE_EQ(places[2]->coordinate().longitude, 2);
    // A failed parse that fell back to zeros would show up as a place at 0,0.
    for (const auto &place : places)
        EXPECT_NE(place->coordinate(), (Coordinate{0, 0}));
}

// Loading draws all three rows first. The first filter pass keeps rows 1 and 3 and is animated;
// the second clears the filter, brings back all three and is not.
TEST_F(PlacesTest, AFilterPassRedrawsOnlyTheMatchingRows_AnimatedOnlyTheFirstTime)
{
    byAddressAndCoordinates();
    row(1, {{"X", "47.57,-122.35"}, {"K", "Depot"}});
    row(2, {{"X", "47.98,-122.20"}, {"K", "Plant"}});
    row(3, {{"X", "47.25,-122.44"}, {"K", "Depot"}});
    ASSERT_TRUE(loadScreen());
    // The filter is keyed by column K and lists the accepted cell values, so a row passes when its
    // K cell is "Depot".
    screen->setFilterDict(TabContainerViewController::FilterDict{{FilterKey::initWithName(QString(), QStringLiteral("K"), QString(), false, QString()), {QStringLiteral("Depot")}}});
    screen->filter();
    EXPECT_EQ(screen->rowsArray().size(), 2);
    EXPECT_EQ(screen->places().size(), 2u);
    EXPECT_TRUE(screen->lastDrawAnimated());
    EXPECT_TRUE(screen->didDrawLocations());
    screen->setFilterDict(std::nullopt);
    screen->filter();
    EXPECT_EQ(screen->places().size(), 3u);
    EXPECT_FALSE(screen->lastDrawAnimated());
}

// Filtering while the geocoder still holds its answers must not draw, since no position is known
// yet. The filtered rows are kept, and the later answer draws only row 2.
TEST_F(PlacesTest, AFilterPassBeforeTheAnswersOnlyStoresRows_TheAnswerDrawsExactlyThose)
{
    byAddress();
    geocoder.addresses.insert(QStringLiteral("Seattle"), placemarkAt(47.6, -122.3));
    geocoder.addresses.insert(QStringLiteral("Boston"), placemarkAt(42.36, -71.06));
    row(1, {{"L", "Seattle"}, {"K", "Depot"}});
    row(2, {{"L", "Boston"}, {"K", "Plant"}});
    ASSERT_TRUE(loadScreen());
    screen->setFilterDict(TabContainerViewController::FilterDict{{FilterKey::initWithName(QString(), QStringLiteral("K"), QString(), false, QString()), {QStringLiteral("Plant")}}});
    screen->filter();
    EXPECT_EQ(screen->drawCount(), 0);
    // Both addresses were requested at load, so the filter neither cancels the request for Seattle
    // nor adds another.
    EXPECT_EQ(geocoder.held(), 2);
    geocoder.release();
    ASSERT_TRUE(settle([&] { return screen->drawCount() == 1; }));
    ASSERT_EQ(screen->places().size(), 1u);
    EXPECT_EQ(rowIDsOf(screen->places()[0]), (std::vector<qint64>{2}));
    EXPECT_TRUE(screen->lastDrawAnimated());
    EXPECT_FALSE(screen->didDrawLocations()) << "the answer does not count as a filter pass";
}

// With no rows there is nothing to ask the geocoder, yet the screen must still finish: it draws
// once with no places and reports the locations as found.
TEST_F(PlacesTest, EmptyDataItem_NoSourcesNoPlace)
{
    byAddress();
    ASSERT_TRUE(loadScreen());
    ASSERT_TRUE(settle([&] { return screen->drawCount() == 1; }));
    EXPECT_EQ(geocoder.forwardRequests, 0);
    EXPECT_TRUE(screen->places().empty());
    EXPECT_TRUE(screen->didFindLocations());
}

// The popup texts are built for every row, whatever the filter hides, and are keyed by row ID. Row
// 2 has none of the text cells but still has all three keys, with an empty phone.
TEST_F(PlacesTest, PopupTextsCoverEveryRow_MissingCellsGiveEmptyTexts)
{
    byAddressAndCoordinates();
    row(1, {{"X", "1,1"}, {"S", "Harbour Depot"}, {"P", "+1 206"}, {"K", "Depot"}});
    row(2, {{"X", "2,2"}});
    ASSERT_TRUE(loadScreen());
    screen->setFilterDict(TabContainerViewController::FilterDict{{FilterKey::initWithName(QString(), QStringLiteral("K"), QString(), false, QString()), {QStringLiteral("Depot")}}});
    screen->filter();
    ASSERT_EQ(screen->rowsDataDict().size(), 2) << "hidden rows keep their texts";
    EXPECT_EQ(screen->rowsDataDict().value(1).value(QStringLiteral("subject")), QStringLiteral("Harbour Depot"));
    const auto texts = screen->rowsDataDict().value(2);
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.value(QStringLiteral("phone")).isEmpty());
    EXPECT_TRUE(texts.contains(QStringLiteral("additionalInfo")));
}

// --- Marker colours ---

namespace {

// One line of the marker colour table. Each entry in markerCells makes one row, so its length also
// decides whether the marker is stacked.
struct MarkerCase
{
    const char *name;
    std::vector<const char *> markerCells; // nullptr: the row has no marker cell
    const char *columnID;
    const char *defaultHex;
    const char *expected; // nullptr: the skin's colour
    bool stacked;
};

} // namespace

// The colour is the first row cell that passes the check, then the place's default, then the
// skin's colour. With cells "#1", "#00ff00" and "#ff0000", the first is too short and the second
// wins. The check looks at length and not at digits, so "zzzzzz" is accepted ahead of a proper
// green. A lone "#" is rejected both as a cell and as a default.
TEST_F(PlacesTest, MarkerColour_FirstValidRowColourThenDefaultThenSkin)
{
    const MarkerCase cases[] = {
        {"one row, nothing set", {nullptr}, "", "", nullptr, false},
        {"default only", {nullptr}, "", "#00f", "#00f", false},
        {"second row green", {"#1", "#00ff00", "#ff0000"}, "M", "#00f", "#00ff00", true},
        {"not hex digits pass the length test", {"zzzzzz", "#00ff00"}, "M", "", "zzzzzz", true},
        {"no row has the column", {nullptr, nullptr}, "M", "#00f", "#00f", true},
        {"invalid default", {nullptr}, "M", "#", nullptr, false},
        {"hash alone", {"#"}, "M", "#ff0000", "#ff0000", false},
    };
    int id = 100;
    for (const MarkerCase &c : cases) {
        auto place = std::make_shared<ZLMapPointAnnotation>();
        for (const char *cell : c.markerCells) {
            std::map<QString, QString> values{{QStringLiteral("S"), QStringLiteral("x")}};
            // A null cell leaves column M out of the row altogether, which is not the same as a
            // cell with empty text.
            if (cell)
                values.emplace(QStringLiteral("M"), QString::fromLatin1(cell));
            place->addRow(row(++id, values));
        }
        place->setMarkerColorDataItemColumnID(QString::fromLatin1(c.columnID));
        place->setMarkerDefaultColor(QString::fromLatin1(c.defaultHex));
        ZLMapPointAnnotationView view(place, QStringLiteral("ZLAnnotetionView"));
        view.recolorMapMarker();
        // The expected colour goes through the same hex conversion as the view, so this compares
        // which text was chosen and not how it is converted.
        const QColor expected = c.expected ? ZLFormats::colorWithHexString(QString::fromLatin1(c.expected))
                                           : SkinManager::defaultManager().colors().mapMiniAnnotationColor();
        EXPECT_EQ(view.markerColor(), expected) << c.name;
        EXPECT_EQ(view.isStacked(), c.stacked) << c.name;
        EXPECT_FALSE(view.canShowCallout());
        // The offset moves the image up by half its height: an image 40 units high gives -20,
        // which puts its lower edge on the coordinate.
        EXPECT_DOUBLE_EQ(view.centerOffset().y(), -view.image().deviceIndependentSize().height() / 2) << "the pin's foot on the place";
        // Selection replaces whatever colour was chosen above with one fixed colour, for single
        // and stacked markers alike.
        view.colorToSelectedMapMarkerIsStacked(c.stacked);
        EXPECT_EQ(view.markerColor(), QColor(243, 15, 74)) << c.name;
    }
}
