/*
 * Shows one place as a satellite flyover that takes no input, dimmed by a translucent child widget
 * over the map. Construction sets the map's look; the owner then aims the camera and chooses a
 * corner radius, in either order. The radius is stored because the rounded mask depends on the
 * size and is built again at each resize.
 */
#include "templates/maps/ZLFlyOverView.h"

#include "platform/kit/View.h"


ZLFlyOverView::ZLFlyOverView(QWidget *parent) : MapView(parent)
{
    setup();
}

void ZLFlyOverView::setup()
{
    setMapType(platform::maps::MapType::SatelliteFlyover);
    setShowsCompass(false);
    setShowsBuildings(true);
    setUserInteractionEnabled(false);
    setShowsUserLocation(false);
    addDarkMask();
}

void ZLFlyOverView::addDarkMask()
{
    m_darkMask = new QWidget(this);
    m_darkMask->setGeometry(rect());
    m_darkMask->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The rect copied above is just the size at construction; the flexible width and height let
    // the veil follow later resizes.
    kit::view::setAutoresizingMask(m_darkMask, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(m_darkMask, QColor::fromRgbF(0, 0, 0, 0.15));
}

void ZLFlyOverView::moveToFlyoverCoordiante(const platform::maps::Coordinate &coordinate, double squareArea, double cameraPitch,
                                            double cameraAltitude, double cameraHeading)
{
    setRegion(platform::maps::regionWithDistance(coordinate, squareArea, squareArea), false);
    platform::maps::Camera camera;
    camera.centerCoordinate = coordinate;
    camera.pitch = cameraPitch;
    camera.altitude = cameraAltitude;
    camera.heading = cameraHeading;
    // Set after the region, so the pitch, altitude and heading aren't replaced by the region's own
    // framing.
    setCamera(camera, false);
}

void ZLFlyOverView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    updateCornerMask();
}

void ZLFlyOverView::resizeEvent(QResizeEvent *event)
{
    MapView::resizeEvent(event);
    updateCornerMask();
}

void ZLFlyOverView::updateCornerMask()
{
    kit::view::maskToRoundedBounds(this, m_cornerRadius);
}
