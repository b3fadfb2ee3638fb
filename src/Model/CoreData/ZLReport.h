#pragma once

#include "ZLReportBase.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class ZLDataItem;
class ZLReportParameter;
class ZLSlicer;
class ZLTab;
class ZLXib;

// A report of the catalogue: its tabs (one template each), the data items it shows and its tile.
class ZLReport : public ZLReportBase
{
public:
    QList<platform::store::Ref<ZLTab>> tabsArray() const;
    platform::store::Ref<ZLTab> tabWithTemplateID(const QString &templateID) const;
    // The position in tabsArray of the first tab showing that template; 0 when none does.
    int indexNumberForTemplateID(const QString &templateID) const;
    platform::store::Ref<ZLDataItem> dataItemWithID(const QString &dataItemID) const;
    // The first slicer with that identifier.
    platform::store::Ref<ZLSlicer> slicerByID(const QString &slicerID) const;
    // By name ascending.
    QList<platform::store::Ref<ZLSlicer>> slicersArray() const;

    // {"Key": dataItemID, "Value": updateID} of every data item the report shows that carries
    // an update identifier; sent with report requests as "DataItemUpdateIDs".
    QVariantList DataItemsUpdatesArray() const;

    // The cards of the templates of all tabs, each once and in no defined order: asked for
    // before the report opens.
    QList<platform::store::Ref<ZLXib>> allXibsSet() const;

    // Every report parameter, by ordinal.
    QList<platform::store::Ref<ZLReportParameter>> fullParametersArray() const;
    // The parameters the parameter screen shows (no login, location or device date-time), by
    // ordinal.
    QList<platform::store::Ref<ZLReportParameter>> parametersArray() const;
    // The same two by typePriority, ordinal order kept within a priority.
    QList<platform::store::Ref<ZLReportParameter>> fullParametersArrayByType() const;
    QList<platform::store::Ref<ZLReportParameter>> parametersArrayByType() const;
    // The dynamic-collection and parameterized-list parameters.
    QList<platform::store::Ref<ZLReportParameter>> parametersArrayWithSourceType() const;
    // The one parameter with that identifier, automatic ones included; nothing when none or
    // several have it.
    platform::store::Ref<ZLReportParameter> parameterWithID(const QString &parameterID) const;
    bool needsGPS() const;
    // The update list of the data items behind the visible parameters; nothing (sent as JSON
    // null) when none of them is stored or the fetch fails.
    std::optional<QVariantList> ParametersDataItemsUpdatesArray() const;

    static QVariantMap dataItemUpdateEntry(const QString &dataItemID, const QString &updateID);
};
