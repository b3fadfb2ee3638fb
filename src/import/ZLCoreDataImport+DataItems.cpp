// The data-item part of the report, parameters and history replies.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "import/ZLDataItemParse_p.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"

#include <QDateTime>
#include <QSet>

#include <atomic>

using R = ZLImportReader;
using platform::Error;
using platform::store::Key;

namespace {

// The structure types whose items the current application lists.
bool linksToApplication(const QString &type)
{
    static const QSet<QString> linked{QStringLiteral("Regular"), QStringLiteral("Simple List"),
                                      QStringLiteral("Dynamic Collection"), QStringLiteral("Color Simple List")};
    return linked.contains(type);
}

struct PerformanceEntry
{
    QDateTime start;
    QString elementName;
    QString elementID;
    QVariantMap info;
};

// What one data import's work and completion share: whether the work had to give up.
struct DataImportRun
{
    std::atomic<bool> failed{false};
};

struct ItemsImportLabels
{
    QString eventName;
    QString elementName;
};

void reportValue(const ZLCoreDataImport::Progress &progress, float value)
{
    if (progress)
        progress(value);
}

// Steps 2.2 of the report and parameters imports: every entry of "Data", linked and recorded.
// False when a lookup failed; the caller then drops the whole import.
bool importItems(const QJsonObject &data, const ZLCoreDataImport::Progress &progress, const ItemsImportLabels &labels,
                 std::vector<PerformanceEntry> &records)
{
    const std::optional<QJsonArray> entries = R::array(data, QLatin1StringView("Data"));
    if (!entries)
        return true;
    const qsizetype n = entries->size();
    platform::store::Ref<ZLApplication> application;
    bool applicationRead = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QDateTime start = QDateTime::currentDateTime();
        ZLCoreDataImport::Progress itemProgress;
        if (progress)
            itemProgress = [&progress, i, n](float p) { progress(0.05f + 0.8f * (float(i) + p) / float(n)); };
        Error error;
        const ZLParsedDataItem parsed = parseDataItemForImport(entries->at(i).toObject(), itemProgress, QString(), &error);
        if (error)
            return false;
        if (!parsed.item)
            continue;
        if (linksToApplication(parsed.item->type())) {
            if (!applicationRead) {
                application = ZLCoreData::currentApplicationBack();
                applicationRead = true;
            }
            if (application)
                application->addDataItemsObject(parsed.item.get());
        }
        const double seconds = double(start.msecsTo(QDateTime::currentDateTime())) / 1000.0;
        records.push_back({start, labels.elementName, parsed.item->dataItemID(),
                           QVariantMap{{QStringLiteral("Lines"), quint64(parsed.rows)},
                                       {QStringLiteral("Columns"), quint64(parsed.columns)},
                                       {QStringLiteral("Duration"), seconds}}});
    }
    return true;
}

// Queued behind this import's save, and only for an import that goes on to save.
void writePerformanceRecords(const std::vector<PerformanceEntry> &records, const QString &eventName)
{
    for (const PerformanceEntry &record : records)
        ZLCoreData::createPerformance(record.start, eventName, 3, record.elementName, record.elementID, false, 0.0f, false,
                                      QStringLiteral(""), QStringLiteral("Report"), record.info);
}

// Step 2.4: the stored values of each listed slicer replaced by the reply's members.
bool importSlicerMembers(const QJsonObject &data, const ZLCoreDataImport::Progress &progress)
{
    const std::optional<QJsonArray> slicers = R::array(data, QLatin1StringView("SlicerMembers"));
    if (!slicers)
        return true;
    const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext();
    for (const QJsonValue &entry : *slicers) {
        const QJsonObject slicer = entry.toObject();
        if (!R::isText(slicer, QLatin1StringView("ID")))
            continue;
        const QString slicerID = R::text(slicer, QLatin1StringView("ID"));
        Error error;
        const QList<platform::store::Ref<ZLSlicerValue>> old =
            background->fetch<ZLSlicerValue>(Key(ZLSlicerValue::Keys::slicerID) == slicerID, &error);
        if (error) {
            ZLOG_ERROR(QStringLiteral("get slicers values error: %1").arg(error.localizedDescription()));
            return false;
        }
        for (const auto &value : old)
            background->deleteObject(value.get());
        background->processPendingChanges();
        const std::optional<QJsonArray> members = R::array(slicer, QLatin1StringView("Members"));
        if (!members)
            continue;
        const qsizetype m = members->size();
        for (qsizetype k = 1; k <= m; ++k) {
            const QJsonValue member = members->at(k - 1);
            // A member that is not a text has no value to store.
            if (!member.isString() || member.toString() == QLatin1String("(ALL)"))
                continue;
            if (const auto value = background->insert<ZLSlicerValue>()) {
                value->setValue(member.toString());
                value->setSlicerID(slicerID);
            }
            reportValue(progress, 0.86f + 0.1f * float(k) / float(m));
        }
    }
    return true;
}

// Drops what a work block made before it gave up, so the save writes none of it.
void abandon(DataImportRun &run)
{
    run.failed = true;
    if (const ZLCoreDataImport::ContextRef background = ZLCoreData::backgroundContext())
        background->rollback();
}

void startItemsImport(const QJsonObject &data, const ZLCoreDataImport::Progress &progress,
                      ZLCoreDataImport::Completion completion, const ItemsImportLabels &labels, bool withSlicers)
{
    auto run = std::make_shared<DataImportRun>();
    auto work = [data, progress, labels, withSlicers, run] {
        reportValue(progress, 0.05f);
        std::vector<PerformanceEntry> records;
        if (!importItems(data, progress, labels, records)) {
            abandon(*run);
            return;
        }
        reportValue(progress, 0.86f);
        if (withSlicers && !importSlicerMembers(data, progress)) {
            abandon(*run);
            return;
        }
        reportValue(progress, 0.96f);
        writePerformanceRecords(records, labels.eventName);
    };
    auto done = [progress, run, completion = std::move(completion)](bool saved) {
        reportValue(progress, 1.0f);
        const bool success = saved && !run->failed;
        if (!success)
            ZLOG_ERROR(QStringLiteral("Parse & save data Failed"));
        if (completion)
            completion(success);
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}

} // namespace

void ZLCoreDataImport::saveData(const QJsonObject &data, Progress progressBlock, Completion completion, const Ref<ZLReport> &forReport)
{
    const QString name = forReport ? forReport->name() : QString();
    if (data.isEmpty()) {
        if (completion)
            completion(true);
        return;
    }
    startItemsImport(data, progressBlock, std::move(completion),
                     {QStringLiteral("Report Data Item Parse"), QStringLiteral("%1 - DataItem").arg(name)}, true);
}

void ZLCoreDataImport::saveData(const QJsonObject &data, Completion completion, const Ref<ZLReport> &forParameterizedReport)
{
    const QString name = forParameterizedReport ? forParameterizedReport->name() : QString();
    if (data.isEmpty()) {
        if (completion)
            completion(true);
        return;
    }
    startItemsImport(data, {}, std::move(completion),
                     {QStringLiteral("Report Parameters Data Item"), QStringLiteral("%1 parameters - DataItem").arg(name)}, false);
}

void ZLCoreDataImport::saveData(const QJsonObject &reply, const QString &WithID, Completion completion)
{
    const QDateTime start = QDateTime::currentDateTime();
    if (reply.isEmpty()) {
        if (completion)
            completion(true);
        return;
    }
    auto run = std::make_shared<DataImportRun>();
    auto work = [reply, WithID, run] {
        const std::optional<QJsonObject> item = R::object(reply, QLatin1StringView("Data"));
        if (!item)
            return;
        Error error;
        const ZLParsedDataItem parsed = parseDataItemForImport(*item, {}, WithID.isNull() ? QStringLiteral("") : WithID, &error);
        if (error) {
            abandon(*run);
            return;
        }
        if (parsed.item && linksToApplication(parsed.item->type()))
            if (const Ref<ZLApplication> application = ZLCoreData::currentApplicationBack())
                application->addDataItemsObject(parsed.item.get());
    };
    auto done = [start, run, completion = std::move(completion)](bool saved) {
        if (saved && !run->failed) {
            ZLCoreData::createPerformance(start, QStringLiteral("History Data Item"), 3, QStringLiteral("History WriteBack"),
                                          QStringLiteral("History"), false, 0.0f, false, QStringLiteral(""),
                                          QStringLiteral("Action Log"));
            if (completion)
                completion(true);
            return;
        }
        ZLOG_ERROR(QStringLiteral("Parse & save data Failed!! Time: %1 ")
                       .arg(double(start.msecsTo(QDateTime::currentDateTime())) / 1000.0, 0, 'f', 6));
        if (completion)
            completion(false);
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}
