#pragma once

#include "Model/CoreData/ZLParameterCodes.h"
#include "import/ZLImportReader.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class ZLDataItem;
class ZLParameter;

// What report parameters, action parameters and the copies of define parameters read alike
// from a parameter object, with the codes derived from it.
struct ZLParameterFields
{
    QString parameterID;
    QString name;
    QString type;
    QString dataType;
    QString defaultValue;
    QString placeHolder;
    QString dataItemID;
    QString visualization;
    int ordinal = 0;
    bool isMandatory = false;
    bool isMultiSelect = false;
    ParameterLabelStyle labelStyle = ParameterLabelStyle::subtitle;
    ParameterInputType inputType = ParameterInputType::popup;
    ParameterImageSize imageSize = ParameterImageSize::small;
    ParameterDisclosureType disclosureType = ParameterDisclosureType::tableViewList;

    // Nothing when "ID" is not a text. Copies of define parameters do not read "Visualization".
    static std::optional<ZLParameterFields> read(const QJsonObject &dict, bool readsVisualization = true);
    // A search source was made for the parameter: the server search picker, always presented.
    void useServerSearch();
    // The common attributes, with isEnabled true and the type priority.
    void applyTo(ZLParameter &parameter) const;

    static ParameterTypePriority typePriorityFor(const QString &type);
    // "DataItemSimpleList", "DynamicCollection" and "DataItemColorSimpleList": the kinds that
    // choose from a stored data item.
    static bool choosesFromDataItem(const QString &type);
    // Sets `item` as the data item of a parameter of those kinds; false when the parameter is of
    // another kind or the item is not of the kind its relationship holds.
    static bool attachDataItem(ZLParameter &parameter, ZLDataItem *item);

    // A dynamic-collection source object ("ID", "SourceType") and a parameter mapping object
    // ("SourceID", "SourceType", "MapToParameterName"), on either side: a key that holds no
    // text leaves its attribute unset.
    template <class Source>
    static void readCollectionSource(Source &source, const QJsonObject &dict)
    {
        if (ZLImportReader::isText(dict, QLatin1StringView("ID")))
            source.setSourceID(ZLImportReader::text(dict, QLatin1StringView("ID")));
        if (ZLImportReader::isText(dict, QLatin1StringView("SourceType")))
            source.setSourceType(ZLImportReader::text(dict, QLatin1StringView("SourceType")));
    }
    template <class Source>
    static void readMapping(Source &source, const QJsonObject &dict)
    {
        if (ZLImportReader::isText(dict, QLatin1StringView("SourceID")))
            source.setSourceID(ZLImportReader::text(dict, QLatin1StringView("SourceID")));
        if (ZLImportReader::isText(dict, QLatin1StringView("SourceType")))
            source.setSourceType(ZLImportReader::text(dict, QLatin1StringView("SourceType")));
        if (ZLImportReader::isText(dict, QLatin1StringView("MapToParameterName")))
            source.setMapToParameterName(ZLImportReader::text(dict, QLatin1StringView("MapToParameterName")));
    }
};
