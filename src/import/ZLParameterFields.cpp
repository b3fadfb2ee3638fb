#include "import/ZLParameterFields.h"

#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "import/ZLImportReader.h"

using R = ZLImportReader;

namespace {

// A JSON boolean; any other type counts as absent.
bool booleanValue(const QJsonObject &dict, QLatin1StringView key)
{
    const QJsonValue value = dict.value(key);
    return value.isBool() && value.toBool();
}

bool isListWord(const QString &type)
{
    return type == QLatin1String("DataItemSimpleList") || type == QLatin1String("DataItemColorSimpleList")
           || type == QLatin1String("DynamicCollection") || type == QLatin1String("ParameterizedList")
           || type == QLatin1String("List");
}

template <class Parameter, class Item>
bool attachAs(ZLParameter &parameter, ZLDataItem *item)
{
    auto *kind = dynamic_cast<Parameter *>(&parameter);
    if (!kind)
        return false;
    auto *fitting = dynamic_cast<Item *>(item);
    if (!fitting)
        return false;
    kind->setDataItem(fitting);
    return true;
}

} // namespace

std::optional<ZLParameterFields> ZLParameterFields::read(const QJsonObject &dict, bool readsVisualization)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return std::nullopt;
    ZLParameterFields f;
    f.parameterID = R::text(dict, QLatin1StringView("ID"));
    f.name = R::text(dict, QLatin1StringView("ParameterName"));
    f.type = R::text(dict, QLatin1StringView("ParameterType"));
    f.dataType = R::text(dict, QLatin1StringView("DataType"));
    f.defaultValue = R::text(dict, QLatin1StringView("ParameterDefaultValue"));
    f.placeHolder = R::text(dict, QLatin1StringView("Placeholder"));
    f.dataItemID = R::text(dict, QLatin1StringView("DataItemID"));
    if (readsVisualization)
        f.visualization = R::text(dict, QLatin1StringView("Visualization"));
    f.ordinal = R::integer32(dict, QLatin1StringView("Ordinal"));
    f.isMandatory = booleanValue(dict, QLatin1StringView("IsMandatory"));
    f.isMultiSelect = booleanValue(dict, QLatin1StringView("IsMultiSelect"));

    const QString labelStyle = R::text(dict, QLatin1StringView("LabelStyle"));
    if (labelStyle == QLatin1String("Regular"))
        f.labelStyle = ParameterLabelStyle::regular;
    else if (labelStyle == QLatin1String("Detail"))
        f.labelStyle = ParameterLabelStyle::detail;
    if (R::text(dict, QLatin1StringView("InputType")) == QLatin1String("Inline"))
        f.inputType = ParameterInputType::inline_;
    const QString imageSize = R::text(dict, QLatin1StringView("ImageSize"));
    if (imageSize == QLatin1String("Large"))
        f.imageSize = ParameterImageSize::large;
    else if (imageSize == QLatin1String("Medium"))
        f.imageSize = ParameterImageSize::medium;

    // The date and time tests come first: a "Signature", "Image" or "FreeText" parameter with a
    // date or time data type gets that picker and none of the forced styles.
    const QString &type = f.type;
    if (f.dataType == QLatin1String("System.DateTime") || f.dataType == QLatin1String("datetime")
        || type == QLatin1String("DateTimePicker")) {
        if (!isListWord(type))
            f.disclosureType = ParameterDisclosureType::date;
    } else if (f.dataType == QLatin1String("time") || f.dataType == QLatin1String("System.TimeSpan")) {
        if (!isListWord(type))
            f.disclosureType = ParameterDisclosureType::time;
    } else if (type == QLatin1String("FreeText")) {
        f.disclosureType = ParameterDisclosureType::text;
        if (f.inputType == ParameterInputType::inline_)
            f.labelStyle = ParameterLabelStyle::regular;
    } else if (type == QLatin1String("QRScanner")) {
        f.disclosureType = ParameterDisclosureType::qr;
    } else if (type == QLatin1String("Table")) {
        f.disclosureType = ParameterDisclosureType::parametersCompose;
    } else if (type == QLatin1String("Signature")) {
        f.disclosureType = ParameterDisclosureType::signature;
        f.labelStyle = ParameterLabelStyle::signature;
        f.inputType = ParameterInputType::alwaysPopup;
    } else if (type == QLatin1String("Image")) {
        f.disclosureType = ParameterDisclosureType::photos;
        f.labelStyle = ParameterLabelStyle::gallery;
        f.inputType = ParameterInputType::alwaysPopup;
    }
    return f;
}

void ZLParameterFields::useServerSearch()
{
    disclosureType = ParameterDisclosureType::parameterizedSearch;
    inputType = ParameterInputType::alwaysPopup;
}

void ZLParameterFields::applyTo(ZLParameter &parameter) const
{
    parameter.setParameterID(parameterID);
    parameter.setName(name);
    parameter.setType(type);
    parameter.setDataType(dataType);
    parameter.setDefaultValue(defaultValue);
    parameter.setPlaceHolder(placeHolder);
    parameter.setDataItemID(dataItemID);
    parameter.setOrdinal(ordinal);
    parameter.setIsMandatory(isMandatory);
    parameter.setIsMultiSelect(isMultiSelect);
    parameter.setDisclosureType(int(disclosureType));
    parameter.setIsEnabled(true);
    parameter.setLabelStyle(int(labelStyle));
    parameter.setInputType(int(inputType));
    parameter.setImageSize(int(imageSize));
    parameter.setVisualization(visualization);
    parameter.setTypePriority(int(typePriorityFor(type)));
}

ParameterTypePriority ZLParameterFields::typePriorityFor(const QString &type)
{
    if (type == QLatin1String("DataItemSimpleList") || type == QLatin1String("DataItemColorSimpleList"))
        return ParameterTypePriority::dataItemList;
    if (type == QLatin1String("DynamicCollection"))
        return ParameterTypePriority::dynamicCollection;
    if (type == QLatin1String("ParameterizedList"))
        return ParameterTypePriority::parameterizedList;
    return ParameterTypePriority::simple;
}

bool ZLParameterFields::choosesFromDataItem(const QString &type)
{
    return type == QLatin1String("DataItemSimpleList") || type == QLatin1String("DynamicCollection")
           || type == QLatin1String("DataItemColorSimpleList");
}

bool ZLParameterFields::attachDataItem(ZLParameter &parameter, ZLDataItem *item)
{
    if (!item)
        return false;
    return attachAs<ZLReportSimleListParameter, ZLDataItemSL>(parameter, item)
           || attachAs<ZLReportColorParameter, ZLDataItemColor>(parameter, item)
           || attachAs<ZLReportDynamicCollectionParameter, ZLDataItemDC>(parameter, item)
           || attachAs<ZLActionSimpleListParameter, ZLDataItemSL>(parameter, item)
           || attachAs<ZLActionColorParameter, ZLDataItemColor>(parameter, item)
           || attachAs<ZLActionDynamicCollectionParameter, ZLDataItemDC>(parameter, item);
}
