#pragma once

#include "ZLFolderBase.h"

#include <QList>
#include <QString>

class ZLReport;

// A folder of an application's reports.
class ZLFolder : public ZLFolderBase
{
public:
    QList<platform::store::Ref<ZLReport>> ReportsArray() const;
    QList<platform::store::Ref<ZLReport>> ReportsArrayOfVisibleReports() const;
    // The visible reports whose name contains the text, ignoring case, by ordinal.
    QList<platform::store::Ref<ZLReport>> ReportsArrayFilterdBy(const QString &text) const;
    platform::store::Ref<ZLReport> reportWithID(const QString &reportID) const;
};
