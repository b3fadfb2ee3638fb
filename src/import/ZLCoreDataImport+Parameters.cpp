// A parameterized report's parameters: one entity per parameter object, of the kind its
// "ParameterType" names, with its members, sources, search source or define parameters.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "import/ZLParameterDependents.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"
#include "Model/CoreData/ZLReportTableParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "import/ZLImportReader.h"
#include "import/ZLParameterFields.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QDateTime>

using R = ZLImportReader;

namespace {

// Looks up the entity name by exact, case-sensitive type word. A word outside the table, such as
// "list" in lower case, yields the plain ZLReportParameter, so a parameter of an unlisted kind is
// still stored, just without the children that the special kinds get in parseReportParameter.
QString reportParameterEntityFor(const QString &type)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("List"), QStringLiteral("ZLReportListParameter")},
        {QStringLiteral("DataItemSimpleList"), QStringLiteral("ZLReportSimleListParameter")},
        {QStringLiteral("DataItemColorSimpleList"), QStringLiteral("ZLReportColorParameter")},
        {QStringLiteral("DynamicCollection"), QStringLiteral("ZLReportDynamicCollectionParameter")},
        {QStringLiteral("ParameterizedList"), QStringLiteral("ZLReportParameterizedParameter")},
        {QStringLiteral("Table"), QStringLiteral("ZLReportTableParameter")},
    };
    return kinds.value(type, QStringLiteral("ZLReportParameter"));
}

// The current application's data item for a list kind, when exactly one has its identifier.
void attachApplicationDataItem(ZLReportParameter &parameter, const platform::store::Ref<ZLApplication> &application)
{
    // Works from the parameter's own dataItemID, so both callers run it after parseReportParameter
    // has returned and the fields have been applied. When no item comes back, the parameter stays
    // stored without one.
    if (const platform::store::Ref<ZLDataItem> item = application->dataItemWithID(parameter.dataItemID()))
        ZLParameterFields::attachDataItem(parameter, item.get());
}

} // namespace

// Replaces the parameters of one report. The work deletes the old ones, parses and links each new
// entry, then fills in the dependents over the whole set. The flag given to the completion tells
// whether the save went through; entries that could not be parsed are skipped without changing it.
void ZLCoreDataImport::saveParameters(const QJsonArray &parameters, const platform::store::ObjectID &forReportObjectID,
                                      Completion completion)
{
    // An empty array counts as nothing to import: the completion gets false at once, on the
    // calling thread, and the parameters already stored stay as they are.
    if (parameters.isEmpty()) {
        if (completion)
            completion(false);
        ZLOG(QStringLiteral("No Parameters"));
        return;
    }
    // Taken before the work is handed over, so the time logged on failure includes any wait for
    // the background context. It is in seconds: 1500 ms is logged as 1.500000.
    const QDateTime start = QDateTime::currentDateTime();
    // The report travels as an object ID and is looked up again inside the work, because a stored
    // object belongs to its own context and the new parameters must link to the background copy.
    auto work = [parameters, forReportObjectID] {
        const ContextRef background = ZLCoreData::backgroundContext();
        const Ref<ZLReport> report = forReportObjectID.isNull()
                                         ? Ref<ZLReport>()
                                         : platform::store::ref_cast<ZLReport>(background->objectWithID(forReportObjectID));
        // The old parameters go before any new one is inserted, so the deletion loop cannot catch
        // objects made by this import.
        if (report) {
            for (const Ref<ZLReportParameter> &old : report->reportParameters())
                background->deleteObject(old.get());
            background->processPendingChanges();
        }
        // Holds the top-level parameters that were linked to the report, in the order of the
        // array. Parameters nested in a table are not in it.
        QList<Ref<ZLReportParameter>> saved;
        for (const QJsonValue &entry : parameters) {
            // An entry that is not a JSON object arrives here as an empty one, and it is up to the
            // field reader to refuse it.
            const Ref<ZLReportParameter> parameter = parseReportParameter(entry.toObject());
            if (!parameter)
                continue;
            // Tested after parsing, so one parameter has already been inserted and has to be taken
            // out again. The loop then stops, since the report would be just as absent for the
            // remaining entries.
            if (!report) {
                ZLOG_ERROR(QStringLiteral("Error ,Report Is NULL"));
                // Nothing reads a parameter that belongs to no report.
                background->deleteObject(parameter.get());
                background->processPendingChanges();
                break;
            }
            parameter->setReport(report);
            saved.append(parameter);
            // Asked of the type, so the application is looked up just for the kinds that need a
            // data item. Without an application the parameter is kept and the gap is logged.
            if (ZLParameterFields::choosesFromDataItem(parameter->type())) {
                const Ref<ZLApplication> application = ZLCoreData::currentApplicationBack();
                if (!application)
                    ZLOG(QStringLiteral("App not found on back"));
                else
                    attachApplicationDataItem(*parameter, application);
            }
        }
        // Has to wait until the loop is over: it is handed the complete list, and a parameter may
        // be followed by others it has to be matched with.
        ZLParameterDependents::fillDestinationParameterIDs(saved);
    };
    auto done = [start, completion = std::move(completion)](bool saved) {
        if (!saved)
            ZLOG_ERROR(QStringLiteral("Parse & save Parameters for Report Failed!! Time: %1 ")
                           .arg(double(start.msecsTo(QDateTime::currentDateTime())) / 1000.0, 0, 'f', 6));
        if (completion)
            completion(saved);
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}

// Inserts one parameter with its children into the background context and returns it without an
// owner; the caller links it to a report or a table. Null means the fields were refused, or there
// was no context or object to fill. It calls itself for the parameters defined inside a table.
ZLCoreDataImport::Ref<ZLReportParameter> ZLCoreDataImport::parseReportParameter(const QJsonObject &dict)
{
    // Read before anything is inserted, so a refused dictionary leaves no row behind. The fields
    // stay changeable because the search source below can still alter them.
    std::optional<ZLParameterFields> fields = ZLParameterFields::read(dict);
    if (!fields)
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return {};
    const Ref<ZLReportParameter> parameter =
        platform::store::ref_cast<ZLReportParameter>(background->insertNewObject(reportParameterEntityFor(fields->type)));
    if (!parameter)
        return {};

    // The branch follows the class of the object made, which came from the type word: "Table"
    // gives ZLReportTableParameter and ends in the last branch. The first cast that fits wins, and
    // a plain ZLReportParameter matches none and gets no children.
    if (auto *list = dynamic_cast<ZLReportListParameter *>(parameter.get())) {
        if (const std::optional<QJsonArray> members = R::array(dict, QLatin1StringView("AllowedMembers")))
            for (const QJsonValue &entry : *members)
                if (const Ref<ZLReportAllowedMember> member = parseParameterAllowedMember(entry.toObject()))
                    member->setReportListParameter(list);
    } else if (auto *collection = dynamic_cast<ZLReportDynamicCollectionParameter *>(parameter.get())) {
        if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("DynamicCollectionSource"))) {
            if (const auto source = background->insert<ZLReportDynamicCollectionSource>()) {
                ZLParameterFields::readCollectionSource(*source, *object);
                source->setReportDynamicCollectionSourceParameter(collection);
            }
        }
    } else if (auto *searchable = dynamic_cast<ZLReportParameterizedParameter *>(parameter.get())) {
        if (const std::optional<QJsonArray> mappings = R::array(dict, QLatin1StringView("ParameterMappings"))) {
            for (const QJsonValue &entry : *mappings) {
                // Skipped before the insert, because an entry that is no object would otherwise
                // leave a source row with nothing read into it.
                if (!entry.isObject())
                    continue;
                const QJsonObject mapping = entry.toObject();
                if (const auto source = background->insert<ZLReportParameterizedSource>()) {
                    ZLParameterFields::readMapping(*source, mapping);
                    source->setParameter(searchable);
                }
            }
        }
        // Server search is switched on once a search source really exists; an empty name gives
        // none and leaves the fields unchanged.
        if (R::isText(dict, QLatin1StringView("SearchboxMapToParameterName"))) {
            if (const Ref<ZLSearchSource> search =
                    parseSearchSourceForName(R::text(dict, QLatin1StringView("SearchboxMapToParameterName")))) {
                searchable->setSearchSource(search);
                fields->useServerSearch();
            }
        }
    } else if (auto *table = dynamic_cast<ZLReportTableParameter *>(parameter.get())) {
        if (const std::optional<QJsonArray> defines = R::array(dict, QLatin1StringView("TableParameters"))) {
            for (const QJsonValue &entry : *defines) {
                const Ref<ZLReportParameter> define = parseReportParameter(entry.toObject());
                if (!define)
                    continue;
                // The owner is the table, and no report is set on the nested parameter here.
                define->setReportTableParameter(table);
                const Ref<ZLApplication> application = ZLCoreData::currentApplicationBack();
                if (!application)
                    ZLOG(QStringLiteral("App not found on back"));
                else if (ZLParameterFields::choosesFromDataItem(define->type()))
                    attachApplicationDataItem(*define, application);
            }
        }
    }
    // Comes last because useServerSearch changes the fields and not the parameter; applied any
    // earlier, that change would be lost.
    fields->applyTo(*parameter);
    return parameter;
}

// The ID is checked before the insert, so a member without a text ID leaves no row. The member
// comes back unlinked, and the list branch above attaches it.
ZLCoreDataImport::Ref<ZLReportAllowedMember> ZLCoreDataImport::parseParameterAllowedMember(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return {};
    Ref<ZLReportAllowedMember> member = background->insert<ZLReportAllowedMember>();
    if (!member)
        return {};
    member->setMemberID(R::text(dict, QLatin1StringView("ID")));
    member->setValue(R::text(dict, QLatin1StringView("Value")));
    // Nothing but a JSON true makes a member the default; the number 1 and the string "true" both
    // give false.
    const QJsonValue isDefault = dict.value(QLatin1String("IsDefault"));
    member->setIsDefault(isDefault.isBool() && isDefault.toBool());
    return member;
}

ZLCoreDataImport::Ref<ZLSearchSource> ZLCoreDataImport::parseSearchSourceForName(const QString &name, const ContextRef &context)
{
    if (name.isEmpty())
        return {};
    // The source must live in the same context as the parameter it will be linked to. Callers that
    // pass no context get the background one, where parseReportParameter makes its objects.
    const ContextRef target = context ? context : ZLCoreData::backgroundContext();
    if (!target)
        return {};
    Ref<ZLSearchSource> source = target->insert<ZLSearchSource>();
    if (!source)
        return {};
    source->setParameterName(name);
    source->setParameterValue(QStringLiteral(""));
    return source;
}
