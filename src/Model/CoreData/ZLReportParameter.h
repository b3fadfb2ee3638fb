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

protected:
    // The selection texts and counts of the list kinds, comma-joined; empty for a plain
    // parameter.
    virtual QString selectedIDsString() const { return QStringLiteral(""); }
    virtual QString selectedValuesString() const { return QStringLiteral(""); }
    virtual QString selectedItemIDsString() const { return QStringLiteral(""); }
    virtual QString selectedItemNamesString() const { return QStringLiteral(""); }
    virtual unsigned selectedMembersCount() const { return 0; }
    virtual unsigned selectedItemsCount() const { return 0; }
    virtual unsigned selectedRowsCount() const { return 0; }
};
