/*
 * Runs the map page: it is created from a storyboard, given its map, and starts loading places
 * when its view loads. As the map's delegate it supplies markers, and presents a popup when a
 * place is selected; the popup then calls back to end, to navigate for a row or to add a contact.
 * Callbacks that may arrive late hold the page weakly and do nothing once it is gone. The
 * remaining methods title the user's position and serve the zoom and centring buttons.
 */
#include "templates/maps/ZLMapTemplateViewController.h"

#include "templates/maps/ZLMapPointAnnotationView.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLTab.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Storyboard.h"
#include "platform/location/Geocoder.h"

#include <QDateTime>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>

using platform::store::Ref;

// Returns null if the model, the storyboard or the screen is missing, so callers must check the
// result.
kit::Ref<ZLMapTemplateViewController> ZLMapTemplateViewController::initWithModelObject(const Ref<ZLMap> &modelObject)
{
    if (!modelObject)
        return {};
    // Only so that the permission is asked early.
    ZLLocationHandler::defaultHandler();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLMapTemplateViewController> screen = board ? board->instantiate<ZLMapTemplateViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    // The map has to be set before the view loads, because viewDidLoad calls loadPlaces, which
    // reads the model and the rows prepared here.
    screen->setUpWithMap(modelObject);
    return screen;
}

// Fills the rows with the slicers applied but not the filter dictionary; that one takes effect at
// the next filter(). The model is stored first because getDISlicersDict reads it.
void ZLMapTemplateViewController::setUpWithMap(const Ref<ZLMap> &modelObject)
{
    m_mapModelObject = modelObject;
    const Ref<ZLDataItem> item = modelObject ? modelObject->dataItem() : nullptr;
    m_rowsArray = item ? item->DIrowsWithSelectedSlicersDict(getDISlicersDict()) : Rows();
}

ZLMapTemplateViewController::ZLMapTemplateViewController() = default;

ZLMapTemplateViewController::~ZLMapTemplateViewController()
{
    // The map view may outlive the page, and its delegate would then point to a destroyed object.
    if (m_mapView)
        m_mapView->setDelegate(nullptr);
}

void ZLMapTemplateViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    // Set before loadPlaces: when the rows carry their own coordinates, that call adds markers
    // straight away, and the delegate must be there to supply their views.
    if (m_mapView)
        m_mapView->setDelegate(this);
    if (m_currentLocButton) {
        // The button floats over the map: a soft shadow all round, not clipped by the button.
        auto *shadow = new QGraphicsDropShadowEffect(m_currentLocButton);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, CurrentLocationShadowOpacity));
        shadow->setBlurRadius(2 * CurrentLocationShadowRadius);
        shadow->setOffset(0, 0);
        m_currentLocButton->setGraphicsEffect(shadow);
    }
    loadPlaces();
}

qint64 ZLMapTemplateViewController::now() const
{
    // An injected clock takes precedence over the system time, so the interval between title
    // requests can be driven from outside.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

// --- Markers and selection ---

std::unique_ptr<platform::maps::AnnotationView> ZLMapTemplateViewController::viewForAnnotation(
    platform::maps::MapView &map, const platform::maps::AnnotationRef &annotation)
{
    // Anything that is not a place of this page, such as the user's location, gets null and is
    // left to the map.
    if (!std::dynamic_pointer_cast<ZLMapPointAnnotation>(annotation))
        return nullptr;
    // The queue may have nothing to offer. In that case, or if the view is of another type, a new
    // marker is made. The raw pointer stays valid after the move below, since only the ownership
    // changes hands.
    std::unique_ptr<platform::maps::AnnotationView> view = map.dequeueReusableAnnotationView(AnnotationReuseIdentifier);
    auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(view.get());
    if (marker) {
        marker->setAnnotation(annotation);
    } else {
        auto made = std::make_unique<ZLMapPointAnnotationView>(annotation, AnnotationReuseIdentifier);
        marker = made.get();
        view = std::move(made);
    }
    // Needed on both paths: a reused marker still shows the pin of its former place, perhaps in
    // the selected red, and a new one has only the skin's colour.
    marker->recolorMapMarker();
    return view;
}

void ZLMapTemplateViewController::didSelectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view)
{
    auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(&view);
    const auto place = marker ? std::dynamic_pointer_cast<ZLMapPointAnnotation>(marker->annotation()) : nullptr;
    // Other annotations and places without rows are ignored, as the popup would have nothing to
    // list.
    if (!place || place->rows().isEmpty())
        return;
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(ZLMapDetailedViewController::StoryboardName);
    kit::Ref<ZLMapDetailedViewController> popup =
        board ? board->instantiate<ZLMapDetailedViewController>(ZLMapDetailedViewController::Identifier) : nullptr;
    if (!popup)
        return;
    popup->setRowsArray(place->rows());
    // Passes the texts of all rows, keyed by row ID, and not just those of this place.
    popup->setRowsData(m_rowsDataDict);
    popup->setAddress(place->address());
    popup->setHasNavigation(m_mapModelObject && m_mapModelObject->navigation());
    popup->setPlaceCoords(place->coordinate());
    popup->setPlaceDict(place->placemarkDict());
    popup->setDelegate(this);
    present(popup, true);
    // Comes last, so the marker turns red only if a popup could really be made. The stacked shape
    // is passed again because setPin replaces the whole image.
    marker->colorToSelectedMapMarkerIsStacked(place->rows().size() > 1);
    map.update();
}

void ZLMapTemplateViewController::didDeselectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view)
{
    if (auto *marker = dynamic_cast<ZLMapPointAnnotationView *>(&view)) {
        // Works the colour out again from the rows, so no earlier colour has to be remembered
        // while the place is selected.
        marker->recolorMapMarker();
        map.update();
    }
}

void ZLMapTemplateViewController::didUpdateUserLocation(platform::maps::MapView &, platform::maps::UserLocation &userLocation)
{
    // Every update would be a request: a public geocoder refuses that many, and a title does
    // not change while the user stands still.
    const platform::location::Coordinate position = userLocation.coordinate();
    const qint64 time = now();
    // The distance is measured from the last position a title was requested for, not from the
    // previous update. Small steps thus add up until they pass the minimum. On the first update
    // both optionals are empty and neither test holds it back.
    if (m_lastTitledPosition && platform::location::distanceInMeters(*m_lastTitledPosition, position) < UserTitleMinimumMeters)
        return;
    // A user who has moved far enough must still wait out the interval. The stored position is
    // left alone here, so the next update after the interval passes both tests if the distance
    // still holds.
    if (m_lastTitleTime && time - *m_lastTitleTime < UserTitleMinimumMilliseconds)
        return;
    // Recorded before the answer is known, so a failed request also counts and is not repeated at
    // once.
    m_lastTitledPosition = position;
    m_lastTitleTime = time;
    ++m_userTitleRequests;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::location::Geocoder::shared().reverseGeocodeLocation(
        position, [weak](const std::vector<platform::location::Placemark> &placemarks, const platform::Error &error) {
            auto page = std::static_pointer_cast<ZLMapTemplateViewController>(weak.lock());
            // If the page or its map has gone, or the geocoder has nothing to offer, the last
            // title stays as it is.
            if (!page || !page->m_mapView || error || placemarks.empty())
                return;
            const QVariantMap &dict = placemarks.front().addressDictionary;
            const QString street = dict.value(platform::location::StreetKey).toString();
            const QString city = dict.value(platform::location::CityKey).toString();
            platform::maps::UserLocation &user = *page->m_mapView->userLocation();
            // Street and city fill title and subtitle; if only one is known it becomes the title.
            // The other branches set an empty subtitle so that a city from an earlier answer does
            // not remain under the new title.
            if (!street.isEmpty() && !city.isEmpty()) {
                user.setTitle(street);
                user.setSubtitle(city);
            } else if (!city.isEmpty()) {
                user.setTitle(city);
                user.setSubtitle(QString());
            } else if (!street.isEmpty()) {
                user.setTitle(street);
                user.setSubtitle(QString());
            } else {
                user.setTitle(SearchingTitle);
                user.setSubtitle(QString());
            }
        });
}

void ZLMapTemplateViewController::deselectAll()
{
    if (!m_mapView)
        return;
    for (const platform::maps::AnnotationRef &annotation : m_mapView->selectedAnnotations())
        m_mapView->deselectAnnotation(annotation, false);
}

// --- The popup's requests ---

void ZLMapTemplateViewController::mapDetailedViewControllerDidEnd(ZLMapDetailedViewController *controller)
{
    // The selection is cleared even if no controller is passed; only the dismissal needs one.
    deselectAll();
    if (controller)
        controller->dismiss(true);
}

void ZLMapTemplateViewController::mapDetailedViewController(ZLMapDetailedViewController *controller, const Ref<ZLDIRow> &row)
{
    if (!controller)
        return;
    // Only the ID is carried over the dismissal, and the row is looked up again afterwards. Since
    // 0 could also be a real ID, hasRow and not the number tells whether there was a row.
    const qint64 rowID = row ? row->rowID() : 0;
    const bool hasRow = bool(row);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Navigation waits until the popup has gone, so the next screen does not compete with one that
    // is still closing.
    controller->dismiss(true, [weak, rowID, hasRow] {
        auto page = std::static_pointer_cast<ZLMapTemplateViewController>(weak.lock());
        if (page && hasRow)
            page->navigateForRowID(rowID);
    });
}

void ZLMapTemplateViewController::mapDetailedViewController(ZLMapDetailedViewController *controller, const QString &phone)
{
    deselectAll();
    if (!controller)
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The contact screen likewise opens only after the dismissal. The phone text is captured by
    // value, as the caller's string may be gone by then.
    controller->dismiss(true, [weak, phone] {
        if (auto page = std::static_pointer_cast<ZLMapTemplateViewController>(weak.lock()))
            page->launchAddContactViewControllerForCellModel(nullptr, phone);
    });
}

// --- Report navigation ---

Ref<ZLDIRow> ZLMapTemplateViewController::rowWithID(qint64 rowID) const
{
    const Ref<ZLDataItem> item = m_mapModelObject ? m_mapModelObject->dataItem() : nullptr;
    if (!item)
        return nullptr;
    // The ID is compared once more, so a null or unexpected row in the answer is passed over and
    // the result is either the row asked for or null.
    for (const Ref<ZLDIRow> &row : item->rowsWithIDs({rowID}))
        if (row && row->rowID() == rowID)
            return row;
    return nullptr;
}

// Only resolves the ID to a row and leaves the mapping to the base. The row or the data item
// passed on may be null.
QVariantMap ZLMapTemplateViewController::setSlicerDictFromNavigationMappings(const QList<Ref<ZLNavigationMapping>> &mappings,
                                                                             qint64 forRowID) const
{
    const Ref<ZLDIRow> row = rowWithID(forRowID);
    const Ref<ZLDataItem> item = m_mapModelObject ? m_mapModelObject->dataItem() : nullptr;
    return TabContainerViewController::setSlicerDictFromNavigationMappings(mappings, row, item);
}

// Does nothing if the map has no navigation or the row can no longer be found, for example because
// the data changed while the popup was closing.
void ZLMapTemplateViewController::navigateForRowID(qint64 rowID)
{
    const Ref<ZLNavigation> navigation = m_mapModelObject ? m_mapModelObject->navigation() : nullptr;
    if (!navigation)
        return;
    // Every key goes with the navigation, as from a grid cell: a target without a template
    // still gets the slicers and the prefilled parameters.
    if (const Ref<ZLDIRow> row = rowWithID(rowID))
        navigateWithParameter(navigation, row);
}

// --- Buttons ---

void ZLMapTemplateViewController::showAll()
{
    deselectAll();
    if (m_mapView)
        m_mapView->showAnnotations(m_mapView->annotations(), true);
}

void ZLMapTemplateViewController::zoomInAction()
{
    if (!m_mapView)
        return;
    platform::maps::Region region = m_mapView->region();
    // Halving the span shows half the width and height around the same centre: 10 degrees become
    // 5.
    region.span.latitudeDelta *= 0.5;
    region.span.longitudeDelta *= 0.5;
    m_mapView->setRegion(region, true);
}

void ZLMapTemplateViewController::zoomOutAction()
{
    if (!m_mapView)
        return;
    platform::maps::Region region = m_mapView->region();
    region.span.latitudeDelta /= 0.5;
    region.span.longitudeDelta /= 0.5;
    // A step that would exceed 180 degrees either way is dropped as a whole, not cut down to fit.
    // From a span of 90 the map goes to exactly 180; from 100 it would need 200 and stays where it
    // is.
    if (region.span.latitudeDelta > 180.0 || region.span.longitudeDelta > 180.0)
        return;
    m_mapView->setRegion(region, true);
}

void ZLMapTemplateViewController::centerUserLocAction()
{
    // Until a first position has arrived the coordinate means nothing, so the map does not move.
    if (!m_mapView || !m_mapView->userLocation()->hasLocation())
        return;
    m_mapView->setCenterCoordinate(m_mapView->userLocation()->coordinate(), true);
}
