#pragma once

#include "ZLApplicationBase.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZLDataItem;
class ZLFolder;
class ZLReport;
class ZLXib;

// One application of the catalogue: its folders of reports, its data items and its icon.
class ZLApplication : public ZLApplicationBase
{
public:
    // Every stored folder of this application, by ordinal.
    QList<platform::store::Ref<ZLFolder>> FoldersArray() const;
    // The folders holding at least one visible report, by ordinal: what the reports menu lists.
    QList<platform::store::Ref<ZLFolder>> FoldersArrayOfVisibleReports() const;
    // The folders holding a visible report whose name contains the text, ignoring case.
    QList<platform::store::Ref<ZLFolder>> FoldersArrayFilterdBy(const QString &text) const;
    platform::store::Ref<ZLFolder> folderWithName(const QString &name) const;
    platform::store::Ref<ZLDataItem> dataItemWithID(const QString &dataItemID) const;
    // The card with that identifier; nothing unless exactly one matches.
    platform::store::Ref<ZLXib> xibWithID(const QString &xibID) const;
    void deleteDataItemWithID(const QString &dataItemID);
    // Deletes, on a private context, the data items that nothing refers to any more; returns at once.
    void deleteUnusedDataItems();

    // The server default report, or nothing.
    platform::store::Ref<ZLReport> defaultReport() const;
    // The user's default report, else the server default report; nothing when the user's
    // choice is ambiguous.
    platform::store::Ref<ZLReport> selectedReport() const;
    bool setSelectedReportID(const QString &reportID);
    void removeSelectedReport();
    // Every report's name, folder by folder, hidden ones included.
    QStringList reportsNames() const;
};
