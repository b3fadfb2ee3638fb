// A report's shared slicers: their mappings to the tabs' columns and the member values that the
// report data import stored before the metadata arrived.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

using R = ZLImportReader;
using platform::store::Key;

// Inserts a slicer, attaches the mappings parsed from its dictionary and then the member values
// already stored under the same slicer identifier. Each call that gets past the ID check inserts a
// new slicer; none is looked up first.
ZLCoreDataImport::Ref<ZLSlicer> ZLCoreDataImport::parseSlicer(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    Ref<ZLSlicer> slicer = ZLCoreData::backgroundContext()->insert<ZLSlicer>();
    if (!slicer)
        return {};
    // Single selection is the default, so a missing, null or text value leaves it true. A number
    // counts as a flag: 0 turns it off, 2 keeps it on.
    bool singleSelect = true;
    const QJsonValue single = dict.value(QLatin1String("SingleSelect"));
    if (single.isBool())
        singleSelect = single.toBool();
    else if (single.isDouble())
        singleSelect = single.toDouble() != 0.0;
    const QString slicerID = R::text(dict, QLatin1StringView("ID"));
    slicer->setIsSingleSelect(singleSelect);
    slicer->setSlicerID(slicerID);
    slicer->setName(R::text(dict, QLatin1StringView("FriendlyName")));
    if (const std::optional<QJsonArray> mappings = R::array(dict, QLatin1StringView("SlicerMappings")))
        for (const QJsonValue &entry : *mappings)
            if (entry.isObject())
                if (const Ref<ZLSlicerMappings> mapping = parseSlicerMappings(entry.toObject()))
                    slicer->addSlicerMappingsObject(mapping.get());
    // Values are found by identifier alone, so only those the background context can fetch at this
    // moment are attached. A failed fetch gives an empty list, and the slicer is still returned.
    for (const Ref<ZLSlicerValue> &value : slicerValuesBackSetForSlicerID(slicerID))
        slicer->addValuesObject(value.get());
    return slicer;
}

ZLCoreDataImport::Ref<ZLSlicerMappings> ZLCoreDataImport::parseSlicerMappings(const QJsonObject &dict)
{
    // Both texts are checked before the insert, so an incomplete mapping leaves no object behind
    // in the context.
    if (!R::isText(dict, QLatin1StringView("SourceDataItemColumn")) || !R::isText(dict, QLatin1StringView("TabID")))
        return {};
    Ref<ZLSlicerMappings> mapping = ZLCoreData::backgroundContext()->insert<ZLSlicerMappings>();
    if (!mapping)
        return {};
    mapping->setSourceColumnID(R::text(dict, QLatin1StringView("SourceDataItemColumn")));
    mapping->setTabID(R::text(dict, QLatin1StringView("TabID")));
    return mapping;
}

QList<ZLCoreDataImport::Ref<ZLSlicerValue>> ZLCoreDataImport::slicerValuesBackSetForSlicerID(const QString &slicerID)
{
    platform::Error error;
    const QList<Ref<ZLSlicerValue>> values =
        ZLCoreData::backgroundContext()->fetch<ZLSlicerValue>(Key(ZLSlicerValue::Keys::slicerID) == slicerID, &error);
    // A fetch error is only logged. The caller gets the same empty list as for a slicer that has
    // no values.
    if (error) {
        ZLOG_ERROR(QStringLiteral("get slicers values error: %1").arg(error.localizedDescription()));
        return {};
    }
    return values;
}
