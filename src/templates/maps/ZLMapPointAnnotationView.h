#pragma once

#include "platform/maps/MapTypes.h"

#include <QColor>
#include <QImage>

// The marker of a template map's place: a tinted pin, single or stacked, whose colour comes from
// the rows' data, the template's default or the skin; a selected marker turns a fixed red. It
// never shows a callout: the screen reacts to selection instead.
class ZLMapPointAnnotationView : public platform::maps::AnnotationView
{
public:
    static inline const QString SelectedColorHex = QStringLiteral("f30f4a");

    ZLMapPointAnnotationView(platform::maps::AnnotationRef annotation, const QString &reuseIdentifier);

    // The pin in the marker colour of the annotation's rows.
    void recolorMapMarker();
    void colorToSelectedMapMarkerIsStacked(bool stacked);
    static QImage mapPinWithColor(const QColor &color, bool isStacked);

    // The colour recolorMapMarker chooses, and whether the place holds a stack.
    QColor markerColor() const { return m_markerColor; }
    bool isStacked() const { return m_stacked; }

private:
    void setPin(const QColor &color, bool stacked);

    QColor m_markerColor;
    bool m_stacked = false;
};
