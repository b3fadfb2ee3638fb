// The data an action's list parameters choose from, fetched before its form opens.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "import/ZLDataItemParse_p.h"
#include "import/ZLParameterFields.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QDateTime>

#include <atomic>
#include <vector>

using platform::Error;

namespace {

// Decides which items saveData links to the application and the action. Items of other types are
// still parsed and can still be attached to a matching parameter.
bool isListStructure(const QString &type)
{
    return type == QLatin1String("Simple List") || type == QLatin1String("Dynamic Collection")
           || type == QLatin1String("Color Simple List");
}

// The timing of one parsed entry, held until the loop ends. An import that is rolled back returns
// before any of these are written.
struct ActionDataRecord
{
    QDateTime start;
    QString elementName;
    QString dataItemID;
    quint64 lines = 0;
    quint64 columns = 0;
    double seconds = 0;
};

} // namespace

// Parses each entry in the background context, links the item to the action and its parameters,
// then saves. The completion may be empty; otherwise it gets true only when the save succeeded and
// no entry failed to read.
void ZLCoreDataImport::saveData(const QJsonArray &data, const platform::store::ObjectID &forActionObjectID, Completion completion)
{
    // With nothing to import, the completion is called before this method returns, and no
    // background work is queued.
    if (data.isEmpty()) {
        if (completion)
            completion(true);
        return;
    }
    // A store that could not be read fails the import rather than passing for an empty answer.
    auto failed = std::make_shared<std::atomic<bool>>(false);
    // The closures hold copies and share the flag through a pointer, so they depend on nothing in
    // this call's frame. The action travels as an identifier and is looked up in the background
    // context.
    auto work = [data, forActionObjectID, failed] {
        const ContextRef background = ZLCoreData::backgroundContext();
        std::vector<ActionDataRecord> records;
        for (const QJsonValue &entry : data) {
            // Taken before the parse, so the duration covers parsing as well as linking the item.
            const QDateTime start = QDateTime::currentDateTime();
            Error error;
            const ZLParsedDataItem parsed = parseDataItemForImport(entry.toObject(), {}, QString(), &error);
            // One unreadable entry drops the whole import: the rollback also discards the entries
            // handled before it, and the flag makes the final result false.
            if (error) {
                *failed = true;
                background->rollback();
                return;
            }
            // An entry that gives no item and no error is passed over, and the import goes on.
            if (!parsed.item)
                continue;
            const Ref<ZLApplication> application = ZLCoreData::currentApplicationBack();
            const Ref<ZLAction> action = forActionObjectID.isNull()
                                             ? Ref<ZLAction>()
                                             : platform::store::ref_cast<ZLAction>(background->objectWithID(forActionObjectID));
            if (!application || !action) {
                ZLOG_ERROR(QStringLiteral("Error ,Action Or App Is NULL"));
                break;
            }
            if (isListStructure(parsed.item->type())) {
                application->addDataItemsObject(parsed.item.get());
                action->addDataItemsObject(parsed.item.get());
            }
            const QString dataItemID = parsed.item->dataItemID();
            // The loop does not stop at the first match, since several parameters can choose from
            // the same item. Parameters without an identifier are skipped, so a blank one cannot
            // match an item whose identifier is blank too.
            for (const Ref<ZLActionParameter> &parameter : action->parametersArray())
                if (!parameter->dataItemID().isEmpty() && parameter->dataItemID() == dataItemID)
                    ZLParameterFields::attachDataItem(*parameter, parsed.item.get());
            // Milliseconds become seconds here: 250 ms is recorded as 0.25.
            records.push_back({start, QStringLiteral("%1 - DataItem").arg(action->name()), dataItemID, quint64(parsed.rows),
                               quint64(parsed.columns), double(start.msecsTo(QDateTime::currentDateTime())) / 1000.0});
        }
        // Queued behind this import's save.
        for (const ActionDataRecord &record : records)
            ZLCoreData::createPerformance(record.start, QStringLiteral("Action Data Item Parse"), 3, record.elementName,
                                          record.dataItemID, false, 0.0f, false, QStringLiteral(""), QStringLiteral("Action"),
                                          QVariantMap{{QStringLiteral("Lines"), record.lines},
                                                      {QStringLiteral("Columns"), record.columns},
                                                      {QStringLiteral("Duration"), float(record.seconds)}});
    };
    // The save result alone is not enough, because after a rollback there may be nothing left to
    // save and the save can still succeed.
    auto done = [failed, completion = std::move(completion)](bool saved) {
        const bool success = saved && !*failed;
        if (!success)
            ZLOG_ERROR(QStringLiteral("Parse & save dataItems for Action Failed"));
        if (completion)
            completion(success);
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}
