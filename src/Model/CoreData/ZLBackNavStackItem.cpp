/*
 * Converts a slicer selection into plain texts for storage, and back into the value objects a
 * given report holds now, with the slicer ID as key in both directions.
 */
#include "Model/CoreData/ZLBackNavStackItem.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"

#include <QStringList>
#include <QVariantList>

using platform::store::Ref;

QVariantMap ZLBackNavStackItem::slicersDictWithSelectedSlicers(const ZLSlicerValuesDict &selectedSlicers)
{
    QVariantMap archived;
    for (auto it = selectedSlicers.cbegin(); it != selectedSlicers.cend(); ++it) {
        QVariantList texts;
        for (const Ref<ZLSlicerValue> &value : it.value())
            if (value)
                texts.append(value->value());
        // Null values are left out above, but the slicer keeps its key even with an empty list, so
        // "nothing chosen" survives the round trip.
        archived.insert(it.key(), texts);
    }
    return archived;
}

ZLSlicerValuesDict ZLBackNavStackItem::selectedSlicersInReport(const ZLReport *report) const
{
    ZLSlicerValuesDict selected;
    if (!report)
        return selected;
    const QVariantMap archived = slicersDict();
    for (auto it = archived.cbegin(); it != archived.cend(); ++it) {
        // A slicer the report no longer has is skipped, so its ID does not reach the result.
        const Ref<ZLSlicer> slicer = report->slicerByID(it.key());
        if (!slicer)
            continue;
        const QStringList texts = it.value().toStringList();
        // slicerValuesForStringArray answers every value for no text; nothing chosen stays so.
        selected.insert(it.key(), texts.isEmpty() ? QList<Ref<ZLSlicerValue>>() : slicer->slicerValuesForStringArray(texts));
    }
    return selected;
}
