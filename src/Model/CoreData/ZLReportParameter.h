#pragma once

#include "ZLReportParameterBase.h"

#include <QSizeF>
#include <QVariantMap>

// A parameter of a report; the list kinds derive from it.
class ZLReportParameter : public ZLReportParameterBase
{
public:
    // {"ParameterID", "ParameterLabel", "ValueID", "ValueLabel"}, all texts: what the
    // parameterized report request sends for this parameter.
    QVariantMap parameterValuesAndIds() const;
    unsigned parameterValuesCount() const override;

    // The bounding box of a sent photo for an `imageSize`.
    static QSizeF photoBoundingSize(int imageSize);
};
