#pragma once

#include "platform/maps/MapView.h"

// A non-interactive flyover of one place under a dark veil.
class ZLFlyOverView : public platform::maps::MapView
{
public:
    explicit ZLFlyOverView(QWidget *parent = nullptr);

    // Replaces the region (a square of `squareArea` metres) and the camera, without animation.
    void moveToFlyoverCoordiante(const platform::maps::Coordinate &coordinate, double squareArea, double cameraPitch,
                                 double cameraAltitude, double cameraHeading);

    QWidget *darkMask() const { return m_darkMask; }

    // Rounds the corners and clips the map and its veil to them, as a layer that masks to its
    // bounds does; 0 clips nothing.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    void addDarkMask();

    void updateCornerMask();

    QWidget *m_darkMask = nullptr;
    double m_cornerRadius = 0;
};
