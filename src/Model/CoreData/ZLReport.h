#pragma once

#include "ZLReportBase.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ZLDataItem;
class ZLTab;
class ZLXib;

// A report of the catalogue: its tabs (one template each), the data items it shows and its tile.
// Still to come with their entities: `slicers` (other side `report`) with `slicerByID` and
// `slicersArray`; `reportParameters` (other side `report`) with the parameter lists,
// `parameterWithID`, `needsGPS` and `ParametersDataItemsUpdatesArray`.
class ZLReport : public ZLReportBase
{
public:
    QList<platform::store::Ref<ZLTab>> tabsArray() const;
    platform::store::Ref<ZLTab> tabWithTemplateID(const QString &templateID) const;
    // The position in tabsArray of the first tab showing that template; 0 when none does.
    int indexNumberForTemplateID(const QString &templateID) const;
    platform::store::Ref<ZLDataItem> dataItemWithID(const QString &dataItemID) const;

    // {"Key": dataItemID, "Value": updateID} of every data item the report shows that carries
    // an update identifier; sent with report requests as "DataItemUpdateIDs".
    QVariantList DataItemsUpdatesArray() const;

    // The cards of the templates of all tabs, each once and in no defined order: asked for
    // before the report opens.
    QList<platform::store::Ref<ZLXib>> allXibsSet() const;

    static QVariantMap dataItemUpdateEntry(const QString &dataItemID, const QString &updateID);
};
