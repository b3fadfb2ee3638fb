#pragma once

#include "parameters/form/ParameterListValue.h"
#include "parameters/form/ParameterSourceType.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZLActionParameter;
class ZLReportParameter;

// What the view-model builders read of one stored parameter, copied on the thread of its
// context, so that the queued building touches no stored object. Absent values are already
// replaced by what the builders take for them.
struct ParameterRecord
{
    qint32 disclosureType = 0;
    QString parameterID = QStringLiteral("");
    QString dataType = QStringLiteral("");
    QStringList destinatonParametersIDs;
    QList<ParameterSourceType> sources;
    QString type = QStringLiteral("");
    bool isMultiSelect = false;
    bool isMandatory = false;
    QString name = QStringLiteral("");
    qint64 ordinal = 0;
    qint64 imageSize = 1;
    QString defaultValue = QStringLiteral("");
    // Action parameters only: the owning action's ID and the data type text as stored.
    bool isAction = false;
    QString actionID = QStringLiteral("");
    QString studioDataType = QStringLiteral("");
    QList<SourceListValue> sourceListValues;
    QList<ParameterListValue> listValues;
    bool hasSearchSource = false;

    static ParameterRecord fromParameter(const ZLActionParameter &parameter);
    static ParameterRecord fromParameter(const ZLReportParameter &parameter);
};
