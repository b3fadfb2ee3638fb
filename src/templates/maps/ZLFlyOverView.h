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

private:
    void setup();
    void addDarkMask();

    QWidget *m_darkMask = nullptr;
};
