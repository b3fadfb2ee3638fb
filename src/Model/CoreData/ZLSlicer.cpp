/*
 * Answers lookups on a slicer's values and on its mappings to templates, with linear scans over
 * the stored relations. Exact matching goes through a set of the wanted texts, while the
 * single-value lookup ignores case. Where order matters to the result, the scan runs over
 * valuesArray.
 */
#include "Model/CoreData/ZLSlicer.h"

#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include <QSet>

using platform::store::Ref;

QList<Ref<ZLSlicerValue>> ZLSlicer::valuesArray() const
{
    return platform::store::sortedBy(values(), &ZLSlicerValue::value);
}

Ref<ZLSlicerValue> ZLSlicer::slicerValueForString(const QString &string) const
{
    // A null QString compares equal to an empty one, so without this check a null text would find
    // an empty value.
    if (string.isNull())
        return {};
    // With "NORTH" and "north" both stored, "North" finds "NORTH", which sorts first.
    const QString wanted = string.toLower();
    for (const Ref<ZLSlicerValue> &value : valuesArray())
        if (value->value().toLower() == wanted)
            return value;
    return {};
}

QList<Ref<ZLSlicerValue>> ZLSlicer::slicerValuesForStringArray(const QStringList &strings) const
{
    // No texts means no restriction here, whereas hasAnyValueInArray answers false for the same
    // input.
    if (strings.isEmpty())
        return valuesArray();
    const QSet<QString> wanted(strings.cbegin(), strings.cend());
    QList<Ref<ZLSlicerValue>> found;
    // Walking the values instead of the texts keeps the order and avoids repeats: the texts "b",
    // "a", "b" give a, then b.
    for (const Ref<ZLSlicerValue> &value : valuesArray())
        if (wanted.contains(value->value()))
            found.append(value);
    return found;
}

bool ZLSlicer::hasAnyValueInArray(const QStringList &strings) const
{
    if (strings.isEmpty())
        return false;
    // A whole-value match of a text taken literally is plain equality: "(" or "a.b" typed by the
    // user must neither fail as a pattern nor match other values.
    const QSet<QString> wanted(strings.cbegin(), strings.cend());
    // Only existence counts, so the values need no sorting.
    for (const Ref<ZLSlicerValue> &value : values())
        if (wanted.contains(value->value()))
            return true;
    return false;
}

Ref<ZLSlicerMappings> ZLSlicer::mappingForTemplateID(const QString &templateID) const
{
    for (const Ref<ZLSlicerMappings> &mapping : slicerMappings())
        if (mapping->tabID() == templateID)
            return mapping;
    return {};
}

QString ZLSlicer::dataItemColumIdMappingForTabId(const QString &tabID) const
{
    const Ref<ZLSlicerMappings> mapping = mappingForTemplateID(tabID);
    return mapping ? mapping->sourceColumnID() : QString();
}
