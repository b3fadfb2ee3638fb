/*
 * Chooses and tints the pin that stands for a place. Each change of look goes through setPin,
 * which records the colour and the stacked flag, takes the image from a shared cache and
 * re-anchors it. A new marker starts in the skin's colour; recolorMapMarker then derives the real
 * one from the annotation, and has to run again to undo the selected colour.
 */
#include "templates/maps/ZLMapPointAnnotationView.h"

#include "templates/maps/ZLMapPointAnnotation.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QHash>
#include <QPair>

ZLMapPointAnnotationView::ZLMapPointAnnotationView(platform::maps::AnnotationRef annotation, const QString &reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    // The parameter has been moved from by now and hides the method of the same name, so the
    // annotation is read back through this->.
    const auto *place = dynamic_cast<const ZLMapPointAnnotation *>(this->annotation().get());
    const bool stacked = place && place->rows().size() > 1;
    setPin(SkinManager::defaultManager().colors().mapMiniAnnotationColor(), stacked);
    setCanShowCallout(false);
}

QImage ZLMapPointAnnotationView::mapPinWithColor(const QColor &color, bool isStacked)
{
    // A map of a thousand places has a handful of colours: tinting each pin anew cost most of the
    // first frame (measured with bench/map_view). Main thread only, as every marker is.
    static QHash<QPair<QRgb, bool>, QImage> tinted;
    // The key includes the alpha channel, so two colours that differ only in opacity get separate
    // images.
    const QPair<QRgb, bool> key(color.rgba(), isStacked);
    if (const auto found = tinted.constFind(key); found != tinted.constEnd())
        return found.value();
    const QImage pin = ZLFormats::imageNamed(isStacked ? QStringLiteral("map_marker_stacked") : QStringLiteral("map_marker_full"));
    const QImage image = GeneralHelpers::imageWithFillColor(pin, color);
    // Colours come from report data and could be of any number. At 256 entries the cache stops
    // growing: images already there are still served, while a further colour is tinted anew on
    // each call.
    if (tinted.size() < 256)
        tinted.insert(key, image);
    return image;
}

void ZLMapPointAnnotationView::setPin(const QColor &color, bool stacked)
{
    m_markerColor = color;
    m_stacked = stacked;
    setImage(mapPinWithColor(color, stacked));
    // The bottom centre of the pin stands on the place.
    setCenterOffset({0, -image().deviceIndependentSize().height() / 2});
}

// Works from the weakest choice to the strongest: the skin's colour, then the template's default
// if it is valid hex, then the first valid colour in the rows. Nothing is kept from the previous
// pin, so it can be called at any time, also on a reused or selected marker.
void ZLMapPointAnnotationView::recolorMapMarker()
{
    QColor color = SkinManager::defaultManager().colors().mapMiniAnnotationColor();
    const auto *place = dynamic_cast<const ZLMapPointAnnotation *>(annotation().get());
    if (!place) {
        setPin(color, false);
        return;
    }
    const bool stacked = place->rows().size() > 1;
    const QString defaultHex = place->markerDefaultColor();
    const bool hasDefault = !defaultHex.isEmpty() && ZLFormats::isValidHexColor(defaultHex);
    const QString columnID = place->markerColorDataItemColumnID();
    if (columnID.isEmpty()) {
        if (hasDefault)
            color = ZLFormats::colorWithHexString(defaultHex);
    } else {
        bool found = false;
        // Missing rows, missing cells, null values and invalid colours are passed over. With a
        // null in the first row and valid colours in the second and third, the second row's colour
        // wins.
        for (const platform::store::Ref<ZLDIRow> &row : place->rows()) {
            const platform::store::Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(columnID) : nullptr;
            if (!cell || cell->value().isNull() || !ZLFormats::isValidHexColor(cell->value()))
                continue;
            color = ZLFormats::colorWithHexString(cell->value());
            found = true;
            break;
        }
        if (!found && hasDefault)
            color = ZLFormats::colorWithHexString(defaultHex);
    }
    setPin(color, stacked);
}

void ZLMapPointAnnotationView::colorToSelectedMapMarkerIsStacked(bool stacked)
{
    // setPin stores the red as the marker colour too, so markerColor() returns it until
    // recolorMapMarker runs.
    setPin(ZLFormats::colorWithHexString(SelectedColorHex), stacked);
}
