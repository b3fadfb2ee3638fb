// Map and detailed map templates: where each place comes from, how its pin is coloured, and the
// grid that a detailed map shows beside the map.
#include "import/ZLTemplateBodies_p.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/ZLFormats.h"
#include "import/ZLImportReader.h"
#include "platform/store/Context.h"

#include <optional>

using R = ZLImportReader;

namespace {

// The column that colours the pins, and the colour of pins without one.
struct PinColours
{
    QString markerColumnID = QStringLiteral("");
    QString markerDefaultColorHex = QStringLiteral("#0e7bbc");
};

PinColours pinColoursOf(const QJsonObject &mapObject)
{
    const std::optional<QJsonObject> style = R::object(mapObject, QLatin1StringView("PinStyle"));
    if (!style)
        return {};
    // With a style the built-in colour never applies: without a valid colour the skin's one does.
    const QString colorType = R::text(*style, QLatin1StringView("ColorType"));
    const QString colorSource = R::text(*style, QLatin1StringView("ColorSource"));
    QString fallback = R::text(*style, QLatin1StringView("DefaultColor"));
    if (!ZLFormats::isValidHexColor(fallback))
        fallback = QStringLiteral("");
    if (colorType == QLatin1String("DataItem"))
        return {colorSource, fallback};
    if (colorType == QLatin1String("Constant") && ZLFormats::isValidHexColor(colorSource))
        return {QStringLiteral(""), colorSource};
    return {QStringLiteral(""), fallback};
}

void setMapNavigation(const platform::store::Ref<ZLMap> &map, const QJsonObject &dict)
{
    if (const std::optional<QJsonObject> navigation = R::object(dict, QLatin1StringView("Navigation")))
        if (const platform::store::Ref<ZLNavigation> parsed = ZLCoreDataImport::parseNavigation(*navigation))
            map->setNavigation(parsed);
}

// The navigation, where the places come from and how their pins are coloured, for both kinds of
// map. Only a plain map reads its address and coordinate columns.
void setMapPlaces(const platform::store::Ref<ZLMap> &map, const QJsonObject &dict, bool readsAddressColumns)
{
    const QString dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    const std::optional<QJsonObject> mapObject = R::object(dict, QLatin1StringView("Map"));
    const QJsonObject location = mapObject.value_or(QJsonObject());
    const PinColours pins = mapObject ? pinColoursOf(*mapObject) : PinColours();
    setMapNavigation(map, dict);
    map->setLocationType(R::text(location, QLatin1StringView("GPSAddressType")));
    map->setLocationDataItemColumnID(R::text(location, QLatin1StringView("GPSAddressColumnID")));
    if (readsAddressColumns) {
        map->setLocationAddressDataItemColumnID(R::text(location, QLatin1StringView("LocationAddressColumnID")));
        map->setLocationCoordinatesDataItemColumnID(R::text(location, QLatin1StringView("LocationCoordinatesColumnID")));
    }
    map->setLocationPhoneDataItemColumnID(R::text(location, QLatin1StringView("PhoneColumnID")));
    map->setLocationCategoryDataItemColumnID(R::text(location, QLatin1StringView("CategoryColumnID")));
    map->setSubjectDataItemColumnID(R::text(location, QLatin1StringView("SubjectColumnID")));
    map->setDataItemID(dataItemID);
    map->setDataItem(ZLCoreDataImport::dataItemByIDBack(dataItemID));
    map->setMarkerColumnID(pins.markerColumnID);
    map->setMarkerDefaultColorHex(pins.markerDefaultColorHex);
}

bool parseMapBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict, const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLMap> map = platform::store::ref_cast<ZLMap>(made);
    if (!map)
        return false;
    setMapPlaces(map, dict, true);
    return true;
}

bool parseDetailedMapBody(const platform::store::Ref<ZLTemplate> &made, const QJsonObject &dict,
                          const platform::store::Ref<ZLReport> &)
{
    const platform::store::Ref<ZLDetailedMap> map = platform::store::ref_cast<ZLDetailedMap>(made);
    if (!map)
        return false;

    platform::store::Ref<ZLGrid> grid;
    if (const std::optional<QJsonObject> gridObject = R::object(dict, QLatin1StringView("Grid"))) {
        // The grid is a whole template of its own, imported without a report: it belongs to no
        // tab and gets no slicers.
        const platform::store::Ref<ZLTemplate> nested = ZLCoreDataImport::parseTemplate(*gridObject, {});
        grid = platform::store::ref_cast<ZLGrid>(nested);
        if (!grid) {
            // Another kind of template is no grid to show; it must not stay behind unreachable.
            if (nested) {
                const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext();
                background->deleteObject(nested.get());
                background->processPendingChanges();
            }
            return false;
        }
    }

    // A detailed map always reads its places by the location type: its address and coordinate
    // columns stay unset.
    setMapPlaces(map, dict, false);
    const QJsonObject mapping = R::object(dict, QLatin1StringView("AdditionalInfoMapping")).value_or(QJsonObject());
    map->setDetailedGrid(grid);
    map->setGridKeyDataItemColumnID(R::text(mapping, QLatin1StringView("TargetColumnID")));
    map->setMapKeyDataiItemColumnID(R::text(mapping, QLatin1StringView("SourceColumnID")));
    return true;
}

} // namespace

void viewtemplates::registerMapBodies()
{
    ZLCoreDataImport::setTemplateBody(QStringLiteral("Map"), parseMapBody);
    ZLCoreDataImport::setTemplateBody(QStringLiteral("DetailedMap"), parseDetailedMapBody);
}
