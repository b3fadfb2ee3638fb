// The data side of the map page: which rows are shown, where each row's place comes from, how
// rows at one place gather under one marker, and when the map is drawn again.
#include "templates/maps/ZLMapTemplateViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"

#include "platform/foundation/Dispatch.h"
#include "platform/location/Geocoder.h"

#include <QSet>

namespace {

using platform::store::Ref;

// A missing row, an empty column ID and a missing cell all give an empty string, so callers need
// only one test for "no text here".
QString cellText(const Ref<ZLDIRow> &row, const QString &columnID)
{
    if (!row || columnID.isEmpty())
        return QString();
    const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
    return cell ? cell->value() : QString();
}

// Only a count of exactly 1 gets the singular; 3 gives "3 items".
QString subtitleForCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

} // namespace

// The page's slicers are keyed by slicer ID, but rows are filtered by data item column. This
// translates the keys through the report's slicers and leaves the values as they are. A slicer the
// report does not know, or one with no column mapped for this template, is left out and so does
// not restrict the rows. Without a map, tab or report the result is empty.
ZLSlicerValuesDict ZLMapTemplateViewController::getDISlicersDict() const
{
    ZLSlicerValuesDict result;
    const Ref<ZLTab> tab = m_mapModelObject ? m_mapModelObject->tab() : nullptr;
    const Ref<ZLReport> report = tab ? tab->report() : nullptr;
    if (!report)
        return result;
    for (auto it = slicersDict().constBegin(); it != slicersDict().constEnd(); ++it) {
        const Ref<ZLSlicer> slicer = report->slicerByID(it.key());
        if (!slicer)
            continue;
        const QString columnID = slicer->dataItemColumIdMappingForTabId(m_mapModelObject->templateID());
        if (columnID.isEmpty())
            continue;
        result.insert(columnID, it.value());
    }
    return result;
}

// Collects the popup texts of each row and the distinct location texts, then finds the places. It
// reads all rows of the data item rather than the filtered m_rowsArray, so that a later change of
// slicers or filter can draw rows hidden now without asking the geocoder again.
void ZLMapTemplateViewController::loadPlaces()
{
    const Ref<ZLDataItem> item = m_mapModelObject ? m_mapModelObject->dataItem() : nullptr;
    const Rows all = item ? item->rowsArray() : Rows();
    const QString subjectColumn = m_mapModelObject ? m_mapModelObject->subjectDataItemColumnID() : QString();
    const QString phoneColumn = m_mapModelObject ? m_mapModelObject->locationPhoneDataItemColumnID() : QString();
    const QString categoryColumn = m_mapModelObject ? m_mapModelObject->locationCategoryDataItemColumnID() : QString();
    const QString locationColumn = m_mapModelObject ? m_mapModelObject->locationDataItemColumnID() : QString();
    RowsData texts;
    texts.reserve(all.size());
    // A set, because many rows may name the same place and each text should be looked up only
    // once. Its order does not matter, as the answer is keyed by text.
    QSet<QString> sources;
    for (const Ref<ZLDIRow> &row : all) {
        if (!row)
            continue;
        texts.insert(row->rowID(), {{ZLMapDetailedViewController::kSubject, cellText(row, subjectColumn)},
                                    {ZLMapDetailedViewController::kPhone, cellText(row, phoneColumn)},
                                    {ZLMapDetailedViewController::kAdditionalInfo, cellText(row, categoryColumn)}});
        const QString location = cellText(row, locationColumn);
        if (!location.isEmpty())
            sources.insert(location);
    }
    m_rowsDataDict = std::move(texts);
    // Only a map with both an address column and a coordinates column takes this path. The rows
    // then already hold the position, so no geocoding is needed and the places are drawn before
    // this method returns.
    const bool byBoth = m_mapModelObject && !m_mapModelObject->locationAddressDataItemColumnID().isEmpty()
        && !m_mapModelObject->locationCoordinatesDataItemColumnID().isEmpty();
    if (byBoth) {
        m_isByAddressAndCoords = true;
        m_didFindLocations = true;
        drawAnnotationsForRows(m_rowsArray, true, true);
        return;
    }
    // Any type other than "Address", or no map at all, makes the flag false, and the handler below
    // then gets true as its second argument.
    m_isByAddress = m_mapModelObject && m_mapModelObject->locationType() == QLatin1String("Address");
    // The page stays alive until the answer has been applied; one that went meanwhile is not
    // touched.
    auto self = std::static_pointer_cast<ZLMapTemplateViewController>(shared_from_this());
    // The answer is passed on through the main queue, so page state and map are changed there
    // whichever thread the handler answers on. shared_from_this above needs a page that is already
    // held by a shared pointer; it throws otherwise.
    ZLLocationHandler::defaultHandler().locationsDictFromSourceArray(
        QStringList(sources.cbegin(), sources.cend()), !m_isByAddress, [self](const ZLLocationHandler::LocationsDict &result) {
            platform::dispatch::Queue::main()->async([self, result] { self->geocodingFinished(result); });
        });
}

// Replaces the whole dictionary of locations and opens the way for filter() to draw, which until
// now only updated m_rowsArray. Rows filtered while the request was running are therefore the ones
// drawn here.
void ZLMapTemplateViewController::geocodingFinished(const ZLLocationHandler::LocationsDict &result)
{
    m_allLocationsDict = result;
    m_didFindLocations = true;
    // Only filter() sets this flag. On the first answer it is still false, so the places are
    // drawn; once filter() has drawn, a new answer is only stored and shows at the next filter().
    if (!m_didDrawLocations)
        drawAnnotationsForRows(m_rowsArray, m_isByAddressAndCoords, true);
}

// Applies the slicers first and then the filter dictionary to what is left, so a row must pass
// both. Without a data item the list is emptied, and the draw below then clears the map of places.
void ZLMapTemplateViewController::filter()
{
    const Ref<ZLDataItem> item = m_mapModelObject ? m_mapModelObject->dataItem() : nullptr;
    if (!item) {
        m_rowsArray.clear();
    } else {
        m_rowsArray = item->DIrowsWithSelectedSlicersDict(getDISlicersDict());
        if (filterDict())
            m_rowsArray = item->filterRows(m_rowsArray, *filterDict());
    }
    // Without locations no row could be placed. The rows are kept, and geocodingFinished draws
    // them.
    if (!m_didFindLocations)
        return;
    // Animated only for the first draw made from here; later filter changes move the map at once.
    // The draws started by loadPlaces and geocodingFinished do not count towards this flag.
    const bool animated = !m_didAnimate;
    m_didAnimate = true;
    drawAnnotationsForRows(m_rowsArray, m_isByAddressAndCoords, animated);
    m_didDrawLocations = true;
}

void ZLMapTemplateViewController::removeAnnotations()
{
    if (!m_mapView)
        return;
    // The places are gathered first and removed in one call, so the map's list is not altered
    // while it is being walked. The user's own marker is left in place, since it belongs to the
    // map and not to the rows.
    std::vector<platform::maps::AnnotationRef> places;
    for (const platform::maps::AnnotationRef &annotation : m_mapView->annotations())
        if (annotation != m_mapView->userLocation())
            places.push_back(annotation);
    m_mapView->removeAnnotations(places);
}

// Rebuilds the places from scratch instead of comparing them with the old ones. The draw count and
// the animation flag are recorded even when there is no map view yet.
void ZLMapTemplateViewController::drawAnnotationsForRows(const Rows &rows, bool isByAddressAndCoords, bool isAnimated)
{
    ++m_drawCount;
    m_lastDrawAnimated = isAnimated;
    m_places = isByAddressAndCoords ? createAnnotationsForRowsByAdressAndCoords(rows) : createAnnotationsForRows(rows);
    // The page may filter before its view is there; the places are drawn once it is.
    if (!m_mapView)
        return;
    // The old markers go before the new ones come, or they would stand beside each other. This
    // also runs for an empty result, which leaves no place on the map.
    removeAnnotations();
    m_mapView->addAnnotations(std::vector<platform::maps::AnnotationRef>(m_places.begin(), m_places.end()));
    // Fits the map's own list rather than m_places, so the user's marker counts towards the
    // visible region whenever the map lists it.
    m_mapView->showAnnotations(m_mapView->annotations(), isAnimated);
}

namespace {

// The title of a place from its placemark's street and city.
QString titleFrom(const QVariantMap &dict, const QString &fallback)
{
    // "High Street" and "Leeds" give "High Street,Leeds"; one of them alone is used as it is, and
    // with neither the fallback is returned.
    const QString street = dict.value(platform::location::StreetKey).toString();
    const QString city = dict.value(platform::location::CityKey).toString();
    if (!street.isEmpty() && !city.isEmpty())
        return street + QLatin1Char(',') + city;
    if (!city.isEmpty())
        return city;
    if (!street.isEmpty())
        return street;
    return fallback;
}

} // namespace

// Groups rows by the exact location text. Rows with texts A, B, A give two places: A with "2
// items", then B with "1 item". The vector keeps the order of first appearance, which the hash
// would not; the hash only finds the place again. Texts that differ in spelling make separate
// places even if they lie at the same position.
std::vector<ZLMapTemplateViewController::PlaceRef> ZLMapTemplateViewController::createAnnotationsForRows(const Rows &rows) const
{
    std::vector<PlaceRef> places;
    QHash<QString, PlaceRef> byText;
    const QString column = m_mapModelObject ? m_mapModelObject->locationDataItemColumnID() : QString();
    for (const Ref<ZLDIRow> &row : rows) {
        const QString text = cellText(row, column);
        if (text.isEmpty())
            continue;
        // A row whose text has no known location is skipped. Checking this before touching byText
        // means the hash never keeps an entry without a place.
        const auto placemark = m_allLocationsDict.constFind(text);
        if (placemark == m_allLocationsDict.constEnd())
            continue;
        // operator[] adds an empty reference for a new text, and that is how the first row of a
        // place is recognised. Assigning through the reference fills the hash entry itself; it
        // stays valid because nothing else is inserted during this pass.
        PlaceRef &place = byText[text];
        if (!place) {
            place = std::make_shared<ZLMapPointAnnotation>();
            place->setLocationIdentifier(text);
            place->setCoordinate(placemark->coordinate);
            // In address mode the report's own wording is the title. In coordinate mode the raw
            // text says little to a reader, so street and city of the placemark are preferred and
            // the text is only the fallback.
            const QString title = m_isByAddress ? text : titleFrom(placemark->addressDictionary, text);
            place->setTitle(title);
            place->setAddress(title);
            place->setPlacemarkDict(placemark->addressDictionary);
            // m_mapModelObject cannot be null here: without it the column is empty, each text is
            // empty and no row gets this far.
            place->setMarkerDefaultColor(m_mapModelObject->markerDefaultColorHex());
            place->setMarkerColorDataItemColumnID(m_mapModelObject->markerColumnID());
            places.push_back(place);
        }
        place->addRow(row);
    }
    // Done after the loop, because a later row may still join an earlier place.
    for (const PlaceRef &place : places)
        place->setSubtitle(subtitleForCount(place->rows().size()));
    return places;
}

// Groups like createAnnotationsForRows, but by the coordinates text, which is parsed here instead
// of being looked up. The address comes from the first row at a position; further rows there add
// to the count, and a different address in them does not change the title.
std::vector<ZLMapTemplateViewController::PlaceRef>
ZLMapTemplateViewController::createAnnotationsForRowsByAdressAndCoords(const Rows &rows) const
{
    std::vector<PlaceRef> places;
    QHash<QString, PlaceRef> byText;
    const QString coordinatesColumn = m_mapModelObject ? m_mapModelObject->locationCoordinatesDataItemColumnID() : QString();
    const QString addressColumn = m_mapModelObject ? m_mapModelObject->locationAddressDataItemColumnID() : QString();
    // Rows share places: each text is read as a position once.
    QSet<QString> notPlaces;
    for (const Ref<ZLDIRow> &row : rows) {
        const QString text = cellText(row, coordinatesColumn);
        // Texts that failed once are skipped before the hash is touched, so a bad value repeated
        // over many rows is parsed a single time.
        if (notPlaces.contains(text))
            continue;
        PlaceRef &place = byText[text];
        if (!place) {
            // Text that is not a number is no place, rather than one at 0,0; a position off the
            // Earth is none either.
            const std::optional<platform::location::Coordinate> coordinate =
                platform::location::coordinateFromText(text, platform::location::ExtraParts::Ignored);
            if (!coordinate) {
                // Takes back the empty entry that operator[] has just added. The reference `place`
                // is invalid from here on, so the loop must go on to the next row without using
                // it.
                byText.remove(text);
                notPlaces.insert(text);
                continue;
            }
            const QString address = cellText(row, addressColumn);
            // Only the street key is filled, so titleFrom returns the address alone, with no comma
            // or city.
            const QVariantMap dict{{platform::location::StreetKey, address}};
            place = std::make_shared<ZLMapPointAnnotation>();
            place->setLocationIdentifier(text);
            place->setCoordinate(*coordinate);
            const QString title = titleFrom(dict, address);
            place->setTitle(title);
            place->setAddress(title);
            place->setPlacemarkDict(dict);
            place->setMarkerDefaultColor(m_mapModelObject->markerDefaultColorHex());
            place->setMarkerColorDataItemColumnID(m_mapModelObject->markerColumnID());
            places.push_back(place);
        }
        place->addRow(row);
    }
    for (const PlaceRef &place : places)
        place->setSubtitle(subtitleForCount(place->rows().size()));
    return places;
}
