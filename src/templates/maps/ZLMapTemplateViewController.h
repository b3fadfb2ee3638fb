#pragma once

#include "templates/maps/ZLMapDetailedViewController.h"
#include "templates/maps/ZLMapPointAnnotation.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/ZLLocationHandler.h"

#include "platform/maps/MapView.h"
#include "platform/store/Ref.h"

#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;
class ZLDIRow;
class ZLMap;
class ZLNavigationMapping;

// The page of a "Map" tab: the rows of the template's data item as places on a map, one marker
// per place, a popup with the place's rows on a tap, the user's position titled with its street
// and city, and show-all, zoom and current-position buttons.
class ZLMapTemplateViewController : public TabContainerViewController,
                                    public platform::maps::MapViewDelegate,
                                    public ZLMapDetailedViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLMapTemplateViewController");
    static inline const QString AnnotationReuseIdentifier = QStringLiteral("ZLAnnotetionView");
    static inline const QString SearchingTitle = QStringLiteral("Searching...");
    // The current-location button's shadow, in points (its corners are rounded by 2 as well).
    static constexpr double CurrentLocationShadowOpacity = 0.3;
    static constexpr double CurrentLocationShadowRadius = 2;
    // The user's position is titled again only after it moved this far, and not more often.
    static constexpr double UserTitleMinimumMeters = 100;
    static constexpr qint64 UserTitleMinimumMilliseconds = 30000;

    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    using PlaceRef = std::shared_ptr<ZLMapPointAnnotation>;
    using RowsData = ZLMapDetailedViewController::RowsData;

    static kit::Ref<ZLMapTemplateViewController> initWithModelObject(const platform::store::Ref<ZLMap> &modelObject);
    ZLMapTemplateViewController();
    ~ZLMapTemplateViewController() override;

    // --- Outlets ---
    platform::maps::MapView *mapView() const { return m_mapView; }
    void setMapView(platform::maps::MapView *mapView) { m_mapView = mapView; }
    QPushButton *currentLocButton() const { return m_currentLocButton; }
    void setCurrentLocButton(QPushButton *button) { m_currentLocButton = button; }

    // --- State ---
    const platform::store::Ref<ZLMap> &mapModelObject() const { return m_mapModelObject; }
    const Rows &rowsArray() const { return m_rowsArray; }
    const RowsData &rowsDataDict() const { return m_rowsDataDict; }
    const ZLLocationHandler::LocationsDict &allLocationsDict() const { return m_allLocationsDict; }
    bool didFindLocations() const { return m_didFindLocations; }
    bool didDrawLocations() const { return m_didDrawLocations; }
    bool didAnimate() const { return m_didAnimate; }
    bool isByAddress() const { return m_isByAddress; }
    bool isByAddressAndCoords() const { return m_isByAddressAndCoords; }
    // The places drawn last, in order of first appearance.
    const std::vector<PlaceRef> &places() const { return m_places; }
    // How often the places were drawn, and whether the last drawing was animated (tests).
    int drawCount() const { return m_drawCount; }
    bool lastDrawAnimated() const { return m_lastDrawAnimated; }

    // --- Places from rows (ZLMapTemplateViewController+Places.cpp) ---
    ZLSlicerValuesDict getDISlicersDict() const;
    void filter() override;
    void drawAnnotationsForRows(const Rows &rows, bool isByAddressAndCoords, bool isAnimated);
    void removeAnnotations();
    std::vector<PlaceRef> createAnnotationsForRows(const Rows &rows) const;
    std::vector<PlaceRef> createAnnotationsForRowsByAdressAndCoords(const Rows &rows) const;

    void viewDidLoad() override;

    // --- The map's delegate ---
    std::unique_ptr<platform::maps::AnnotationView> viewForAnnotation(platform::maps::MapView &map,
                                                                      const platform::maps::AnnotationRef &annotation) override;
    void didSelectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view) override;
    void didDeselectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view) override;
    void didUpdateUserLocation(platform::maps::MapView &map, platform::maps::UserLocation &userLocation) override;

    // --- The popup's delegate ---
    void mapDetailedViewControllerDidEnd(ZLMapDetailedViewController *controller) override;
    void mapDetailedViewController(ZLMapDetailedViewController *controller,
                                   const platform::store::Ref<ZLDIRow> &didSelectReportNavigationForRow) override;
    void mapDetailedViewController(ZLMapDetailedViewController *controller, const QString &wantToAddContact) override;

    // --- Report navigation ---
    void navigateForRowID(qint64 rowID);
    QVariantMap setSlicerDictFromNavigationMappings(const QList<platform::store::Ref<ZLNavigationMapping>> &mappings,
                                                    qint64 forRowID) const;

    // --- Buttons ---
    void showAll();
    void zoomOutAction();
    void zoomInAction();
    void centerUserLocAction();

    // Tests: the time the user-position throttle reads, in milliseconds.
    void setClockForTesting(std::function<qint64()> clock) { m_clock = std::move(clock); }
    int userTitleRequests() const { return m_userTitleRequests; }

protected:
    // Keeps the template and its rows for the selected slicers, as the creator does.
    void setUpWithMap(const platform::store::Ref<ZLMap> &modelObject);

private:
    // The data part of the load: popup texts, sources, then the drawing or the geocoding.
    void loadPlaces();
    void deselectAll();
    platform::store::Ref<ZLDIRow> rowWithID(qint64 rowID) const;
    void geocodingFinished(const ZLLocationHandler::LocationsDict &result);
    qint64 now() const;

    QPointer<platform::maps::MapView> m_mapView;
    QPointer<QPushButton> m_currentLocButton;
    platform::store::Ref<ZLMap> m_mapModelObject;
    Rows m_rowsArray;
    RowsData m_rowsDataDict;
    ZLLocationHandler::LocationsDict m_allLocationsDict;
    std::atomic_bool m_didFindLocations{false};
    std::atomic_bool m_didDrawLocations{false};
    std::atomic_bool m_didAnimate{false};
    std::atomic_bool m_isByAddress{false};
    std::atomic_bool m_isByAddressAndCoords{false};
    std::vector<PlaceRef> m_places;
    int m_drawCount = 0;
    bool m_lastDrawAnimated = false;

    std::function<qint64()> m_clock;
    std::optional<platform::location::Coordinate> m_lastTitledPosition;
    std::optional<qint64> m_lastTitleTime;
    int m_userTitleRequests = 0;
};
