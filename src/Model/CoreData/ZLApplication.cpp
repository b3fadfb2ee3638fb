/*
 * Finds an application's folders, reports, data items and xibs, keeps track of its picked report,
 * and clears out data items that nothing refers to. The folder lists are fetched from the main
 * context by appID, whereas lookups by name or identifier walk this object's own relationships and
 * answer only on exactly one match. The pick is a flag on the reports themselves, so making a new
 * one means clearing the others of that application before saving. Cleanup works in a child
 * context, and its deletions then need a second save on the main context.
 */
#include "Model/CoreData/ZLApplication.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLXib.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QSet>

using platform::Error;
using platform::store::Context;
using platform::store::FetchRequest;
using platform::store::Key;
using platform::store::Ref;

namespace {

// A null text, which is also the default, drops the name test; otherwise the name of a visible
// report must contain it, in any letter case. A hidden report does not count even when its name
// matches.
bool holdsVisibleReport(const ZLFolder &folder, const QString &text = QString())
{
    const QList<Ref<ZLReport>> reports = folder.reports();
    return std::any_of(reports.begin(), reports.end(), [&](const Ref<ZLReport> &report) {
        return !report->isHidden() && (text.isNull() || report->name().contains(text, Qt::CaseInsensitive));
    });
}

// Whether anything stored still refers to the data item. A data item is shared by identifier
// as well as by relationship, so both kinds of reference keep it. The references that action,
// parameter and back-navigation records make are added here as those records are stored.
bool isStillReferenced(const ZLDataItem &item, const QSet<QString> &namedByTemplates)
{
    // Relationships shared by all data items are counted first, then those that only a subclass
    // has. Each cast gives null for an item of another class, which skips that test.
    if (item.reportsCount() > 0 || item.gridCount() > 0 || item.chartCount() > 0 || item.mapCount() > 0
        || item.contactsCount() > 0 || item.personsCount() > 0 || item.urlTemplateCount() > 0
        || item.newsCount() > 0 || item.actionsCount() > 0)
        return true;
    // The choices of list parameters, on either side.
    if (const auto *list = dynamic_cast<const ZLDataItemSL *>(&item))
        if (list->reportSimpleListParametersCount() > 0 || list->actionSimpleListParametersCount() > 0)
            return true;
    if (const auto *colours = dynamic_cast<const ZLDataItemColor *>(&item))
        if (colours->reportParameterCount() > 0 || colours->actionParameterCount() > 0)
            return true;
    if (const auto *collection = dynamic_cast<const ZLDataItemDC *>(&item))
        if (collection->reportDynamicCollectionParametersCount() > 0 || collection->actionDynamicCollectionParametersCount() > 0)
            return true;
    if (const auto *results = dynamic_cast<const ZLReportParameterizedDataItem *>(&item))
        if (results->parameterCount() > 0)
            return true;
    if (const auto *results = dynamic_cast<const ZLActionParameterizedDataItem *>(&item))
        if (results->parameterCount() > 0)
            return true;
    // The last test is the reference by text: a template may name the identifier without any
    // relationship to the item. An item with no identifier cannot be kept this way.
    return !item.dataItemID().isEmpty() && namedByTemplates.contains(item.dataItemID());
}

} // namespace

QList<Ref<ZLFolder>> ZLApplication::FoldersArray() const
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return {};
    Error error;
    // Folders of derived entities are left out here but not in FoldersArrayOfVisibleReports, so
    // the two lists can differ by more than the folders without visible reports.
    const QList<Ref<ZLFolder>> folders = main->fetch<ZLFolder>(
        FetchRequest(ZLFolder::entityName())
            .where(Key(QStringLiteral("application.appID")) == appID())
            .sortedBy(QStringLiteral("ordinal"))
            .withoutSubentities(),
        &error);
    // A failed fetch and a missing context give the same empty list as an application without
    // folders; callers cannot tell them apart.
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return {};
    }
    return folders;
}

QList<Ref<ZLFolder>> ZLApplication::FoldersArrayOfVisibleReports() const
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return {};
    Error error;
    // The visibility test is part of the fetch condition, and one report that is not hidden is
    // enough to keep its folder.
    const QList<Ref<ZLFolder>> folders = main->fetch<ZLFolder>(
        FetchRequest(ZLFolder::entityName())
            .where(Key(QStringLiteral("application.appID")) == appID()
                   && Key(QStringLiteral("reports")).any(Key(QStringLiteral("isHidden")) == false))
            .sortedBy(QStringLiteral("ordinal")),
        &error);
    if (error) {
        ZLOG_ERROR(error.localizedDescription());
        return {};
    }
    if (folders.isEmpty())
        ZLOG(QStringLiteral("folders not found"));
    return folders;
}

QList<Ref<ZLFolder>> ZLApplication::FoldersArrayFilterdBy(const QString &text) const
{
    QList<Ref<ZLFolder>> kept;
    const QString needle = text.isNull() ? QStringLiteral("") : text;
    // Filtering the already sorted fetch keeps the remaining folders in ordinal order.
    for (const Ref<ZLFolder> &folder : FoldersArray())
        if (holdsVisibleReport(*folder, needle))
            kept.append(folder);
    return kept;
}

Ref<ZLFolder> ZLApplication::folderWithName(const QString &name) const
{
    QList<Ref<ZLFolder>> matches;
    for (const Ref<ZLFolder> &folder : folders())
        if (folder->name() == name)
            matches.append(folder);
    // Two folders sharing the name give nothing, just as no match does.
    return platform::store::exactlyOne(matches);
}

// deleteDataItemWithID relies on the exactly-one rule: when two items share the identifier it
// deletes neither, since nothing says which one is meant.
Ref<ZLDataItem> ZLApplication::dataItemWithID(const QString &dataItemID) const
{
    QList<Ref<ZLDataItem>> matches;
    for (const Ref<ZLDataItem> &item : dataItems())
        if (item->dataItemID() == dataItemID)
            matches.append(item);
    return platform::store::exactlyOne(matches);
}

void ZLApplication::deleteDataItemWithID(const QString &dataItemID)
{
    const Ref<ZLDataItem> item = dataItemWithID(dataItemID);
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!item || !main)
        return;
    // The receiver may come from another context; the deletion is the main context's.
    const Ref<platform::store::ManagedObject> onMain = main->objectWithID(item->objectID());
    if (!onMain)
        return;
    main->deleteObject(onMain.get());
    Error error;
    if (!main->save(&error))
        ZLOG_ERROR(QStringLiteral("DI delete failed id:%1").arg(dataItemID));
}

void ZLApplication::deleteUnusedDataItems()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return;
    const ZLCoreData::ContextRef scratch = Context::createChild(Context::ConcurrencyType::PrivateQueue, main);
    // The block captures copies of both context references, so it does not depend on this method's
    // locals if it runs after the method has returned.
    scratch->perform([scratch, main] {
        Error error;
        // The fetch has no appID condition, so the sweep covers the data items of every
        // application, not only the receiver's.
        const QList<Ref<ZLDataItem>> items = scratch->fetch<ZLDataItem>(FetchRequest(ZLDataItem::entityName()), &error);
        if (error) {
            ZLOG_ERROR(QStringLiteral("fetch DataItems on deletion error: %1").arg(error.localizedDescription()));
            return;
        }
        // Reads just the identifiers that templates hold, for the test by text in
        // isStillReferenced.
        const QList<QVariantMap> named = scratch->executeDictionaryFetchRequest(
            FetchRequest(ZLTemplate::entityName()).properties({QStringLiteral("dataItemID")}, true), &error);
        // Stopping here matters: without the templates' identifiers, an item that only a template
        // names would look unused and be deleted.
        if (error) {
            ZLOG_ERROR(QStringLiteral("fetch DataItems on deletion error: %1").arg(error.localizedDescription()));
            return;
        }
        QSet<QString> namedByTemplates;
        for (const QVariantMap &row : named)
            namedByTemplates.insert(row.value(QStringLiteral("dataItemID")).toString());
        for (const Ref<ZLDataItem> &item : items)
            if (!isStillReferenced(*item, namedByTemplates))
                scratch->deleteObject(item.get());
        if (!scratch->save(&error)) {
            ZLOG_ERROR(error.localizedDescription());
            return;
        }
        // Saving the child only hands the deletions to its parent, so the main context has to save
        // as well, on its own queue. When it has no changes there is nothing left to do; when it
        // has, this save also takes along whatever else is pending there.
        main->perform([main] {
            if (!main->hasChanges())
                return;
            Error mainError;
            if (main->save(&mainError))
                ZLOG(QStringLiteral("DataItems Deleted"));
            else
                ZLOG_ERROR(mainError.localizedDescription());
        });
    });
}

// Walks the relationships as they come, without sorting by ordinal, so with several defaults the
// first one met is returned.
Ref<ZLReport> ZLApplication::defaultReport() const
{
    for (const Ref<ZLFolder> &folder : folders())
        for (const Ref<ZLReport> &report : folder->reports())
            if (report->isDefault())
                return report;
    return {};
}

Ref<ZLReport> ZLApplication::selectedReport() const
{
    QList<Ref<ZLReport>> picked;
    // When the report list cannot be had it counts as empty, and the default report answers.
    for (const Ref<ZLReport> &report : ZLCoreData::allReportsForAppID(appID()).value_or(QList<Ref<ZLReport>>()))
        if (report->isSelected())
            picked.append(report);
    // The default stands in only when nothing is picked. With two picked reports the answer is
    // nothing, not the default.
    if (picked.isEmpty())
        return defaultReport();
    return platform::store::exactlyOne(picked);
}

bool ZLApplication::setSelectedReportID(const QString &reportID)
{
    const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!report || !main)
        return false;
    // The choice is per application, and the report may belong to another one than the
    // receiver: the previous choice is cleared where the new one is made, all of it, so that
    // application never ends up with two picked reports.
    const Ref<ZLFolder> folder = report->folder();
    // A report without a folder, or whose folder has no application, falls back to the receiver's
    // appID as the scope.
    const Ref<ZLApplication> owner = folder ? folder->application() : Ref<ZLApplication>();
    const QString scope = owner ? owner->appID() : appID();
    // The new pick is left out of the clearing, so picking the same report again does not switch
    // its flag off and on.
    for (const Ref<ZLReport> &other : ZLCoreData::allReportsForAppID(scope).value_or(QList<Ref<ZLReport>>()))
        if (other != report && other->isSelected())
            other->setIsSelected(false);
    report->setIsSelected(true);
    // With nothing pending the save is skipped and the choice still counts as made.
    if (main->hasChanges()) {
        Error error;
        if (!main->save(&error)) {
            ZLOG_ERROR(QStringLiteral("Save selected report error %1").arg(error.localizedDescription()));
            return false;
        }
    }
    return true;
}

// Afterwards selectedReport falls back to the default report. A failed save is logged and not
// reported to the caller.
void ZLApplication::removeSelectedReport()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (!main)
        return;
    // Every picked report is cleared, so an ambiguous choice can be undone too.
    for (const Ref<ZLReport> &report : ZLCoreData::allReportsForAppID(appID()).value_or(QList<Ref<ZLReport>>()))
        if (report->isSelected())
            report->setIsSelected(false);
    if (main->hasChanges()) {
        Error error;
        if (!main->save(&error))
            ZLOG_ERROR(QStringLiteral("Remove selected report error %1").arg(error.localizedDescription()));
    }
}

// Names come folder by folder, folders by ordinal and reports in the order ReportsArray gives;
// equal names are all kept.
QStringList ZLApplication::reportsNames() const
{
    QStringList names;
    for (const Ref<ZLFolder> &folder : FoldersArray())
        for (const Ref<ZLReport> &report : folder->ReportsArray())
            names.append(report->name());
    return names;
}

// Searches only the xibs tied to this application; an identifier that is missing or held twice
// gives nothing.
Ref<ZLXib> ZLApplication::xibWithID(const QString &xibID) const
{
    QList<Ref<ZLXib>> matches;
    for (const Ref<ZLXib> &xib : xibs())
        if (xib->xibID() == xibID)
            matches.append(xib);
    return platform::store::exactlyOne(matches);
}
