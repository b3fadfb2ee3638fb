#pragma once

#include "ZLSlicerBase.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZLSlicerMappings;
class ZLSlicerValue;

// A report-wide filter: the values the user may choose from and, per template, the data-item
// column it filters there.
class ZLSlicer : public ZLSlicerBase
{
public:
    // By value, case-sensitive ("B" before "a").
    QList<platform::store::Ref<ZLSlicerValue>> valuesArray() const;
    // The first value in valuesArray order equal to the text once both are lower-cased; nothing
    // for a null text. Preset values of report-to-report navigation come through here.
    platform::store::Ref<ZLSlicerValue> slicerValueForString(const QString &string) const;
    // Every value equal to one of the texts (case-sensitive), each once, in valuesArray order;
    // all values when no text is given.
    QList<platform::store::Ref<ZLSlicerValue>> slicerValuesForStringArray(const QStringList &strings) const;
    // Whether some value equals one of the texts. The texts are the user's own and are matched as
    // plain text against the whole value, never as patterns.
    bool hasAnyValueInArray(const QStringList &strings) const;
    // The first mapping whose tabID equals the template's identifier; nothing when none does.
    platform::store::Ref<ZLSlicerMappings> mappingForTemplateID(const QString &templateID) const;
    // The data-item column the slicer filters in that template; a null text when it filters none.
    QString dataItemColumIdMappingForTabId(const QString &tabID) const;
};
