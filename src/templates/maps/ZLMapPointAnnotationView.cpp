#include "templates/maps/ZLMapPointAnnotationView.h"

#include "templates/maps/ZLMapPointAnnotation.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

ZLMapPointAnnotationView::ZLMapPointAnnotationView(platform::maps::AnnotationRef annotation, const QString &reuseIdentifier)
    : AnnotationView(std::move(annotation), reuseIdentifier)
{
    const auto *place = dynamic_cast<const ZLMapPointAnnotation *>(this->annotation().get());
    const bool stacked = place && place->rows().size() > 1;
    setPin(SkinManager::defaultManager().colors().mapMiniAnnotationColor(), stacked);
    setCanShowCallout(false);
}

QImage ZLMapPointAnnotationView::mapPinWithColor(const QColor &color, bool isStacked)
{
    const QImage pin = ZLFormats::imageNamed(isStacked ? QStringLiteral("map_marker_stacked") : QStringLiteral("map_marker_full"));
    return GeneralHelpers::imageWithFillColor(pin, color);
}

void ZLMapPointAnnotationView::setPin(const QColor &color, bool stacked)
{
    m_markerColor = color;
    m_stacked = stacked;
    setImage(mapPinWithColor(color, stacked));
    // The bottom centre of the pin stands on the place.
    setCenterOffset({0, -image().deviceIndependentSize().height() / 2});
}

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
    setPin(ZLFormats::colorWithHexString(SelectedColorHex), stacked);
}
