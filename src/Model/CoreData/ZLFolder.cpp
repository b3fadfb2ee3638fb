/*
 * Lists a folder's reports in steps, each built on the one before: sorted by ordinal, then without
 * the hidden ones, then by name text. The lookup by identifier stands apart and searches hidden
 * reports too.
 */
#include "Model/CoreData/ZLFolder.h"

#include "Model/CoreData/ZLReport.h"
#include "platform/foundation/Log.h"

using platform::store::Ref;

QList<Ref<ZLReport>> ZLFolder::ReportsArray() const
{
    return platform::store::sortedBy(reports(), &ZLReport::ordinal);
}

QList<Ref<ZLReport>> ZLFolder::ReportsArrayOfVisibleReports() const
{
    QList<Ref<ZLReport>> visible;
    for (const Ref<ZLReport> &report : ReportsArray())
        if (!report->isHidden())
            visible.append(report);
    return visible;
}

// An empty text is contained in every name, so it keeps all visible reports.
QList<Ref<ZLReport>> ZLFolder::ReportsArrayFilterdBy(const QString &text) const
{
    QList<Ref<ZLReport>> kept;
    for (const Ref<ZLReport> &report : ReportsArrayOfVisibleReports())
        if (report->name().contains(text, Qt::CaseInsensitive))
            kept.append(report);
    return kept;
}

Ref<ZLReport> ZLFolder::reportWithID(const QString &reportID) const
{
    // Gathers every match instead of stopping at the first, so that a shared identifier is noticed
    // and logged.
    QList<Ref<ZLReport>> matches;
    for (const Ref<ZLReport> &report : reports())
        if (report->reportID() == reportID)
            matches.append(report);
    if (matches.size() > 1)
        ZLOG_ERROR(QStringLiteral("================ERROR===MORE=====THEN=====1===REPORT=WITH====SAME===ID======!======"));
    return platform::store::exactlyOne(matches);
}
