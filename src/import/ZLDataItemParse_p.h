#pragma once

#include "import/ZLCoreDataImport.h"

// One data item's parse as the data imports need it: the item and what it holds afterwards.
struct ZLParsedDataItem
{
    platform::store::Ref<ZLDataItem> item;
    qsizetype rows = 0;
    qsizetype columns = 0;
};

// The report and parameter imports' parse (with the update-identifier rule and progress), or,
// with `forID` not null, the history parse under that identifier.
ZLParsedDataItem parseDataItemForImport(const QJsonObject &dict, const ZLCoreDataImport::Progress &progress,
                                        const QString &forID, platform::Error *error);
