// An action's parameters, read like a report's, and the copies of a table's define parameters
// that make the rows a user adds to it.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/Guid.h"
#include "import/ZLImportReader.h"
#include "import/ZLParameterFields.h"
#include "platform/store/Context.h"

using R = ZLImportReader;

namespace {

// The entity chosen here decides which branch of buildActionParameter runs. A new kind with
// relations of its own needs an entry here and a branch there. An unlisted type becomes a plain
// ZLActionParameter and gets only the common fields.
QString actionParameterEntityFor(const QString &type)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("List"), QStringLiteral("ZLActionListParameter")},
        {QStringLiteral("DataItemSimpleList"), QStringLiteral("ZLActionSimpleListParameter")},
        {QStringLiteral("DataItemColorSimpleList"), QStringLiteral("ZLActionColorParameter")},
        {QStringLiteral("DynamicCollection"), QStringLiteral("ZLActionDynamicCollectionParameter")},
        {QStringLiteral("ParameterizedList"), QStringLiteral("ZLActionParameterizedParameter")},
        {QStringLiteral("Table"), QStringLiteral("ZLActionTableParameter")},
    };
    return kinds.value(type, QStringLiteral("ZLActionParameter"));
}

// How an import and a copy differ.
struct ActionParameterRun
{
    // New objects are inserted here. Without a context buildActionParameter returns nothing.
    ZLCoreDataImport::ContextRef context;
    // When set, parameters get new identifiers, tables keep their definition, and data items are
    // looked up through the context instead of the report.
    bool isCopy = false;
    // The import: the action whose dataItems collect what define parameters choose from, and
    // the report whose application holds those items.
    ZLCoreDataImport::Ref<ZLAction> action;
    ZLCoreDataImport::Ref<ZLReport> report;
};

ZLCoreDataImport::Ref<ZLActionParameter> buildActionParameter(const QJsonObject &dict, const ActionParameterRun &run);

// A define parameter's data item: from the report's application for an import, from the whole
// store for a copy.
void attachDefineDataItem(ZLActionParameter &define, const ActionParameterRun &run)
{
    if (!ZLParameterFields::choosesFromDataItem(define.type()))
        return;
    if (run.isCopy) {
        if (const auto item = ZLCoreDataImport::dataItemByID(define.dataItemID(), run.context))
            ZLParameterFields::attachDataItem(define, item.get());
        return;
    }
    // Either the report or its folder may be missing. The chain then ends in a null application,
    // and the define parameter is left without an item.
    const ZLCoreDataImport::Ref<ZLFolder> folder = run.report ? run.report->folder() : ZLCoreDataImport::Ref<ZLFolder>();
    const ZLCoreDataImport::Ref<ZLApplication> application = folder ? folder->application() : ZLCoreDataImport::Ref<ZLApplication>();
    if (!application)
        return;
    // The action collects the item only after it was attached to the parameter, so an item that
    // could not be attached is not added to the action.
    if (const auto item = application->dataItemWithID(define.dataItemID()))
        if (ZLParameterFields::attachDataItem(define, item.get()) && run.action)
            run.action->addDataItemsObject(item.get());
}

// Reads the common fields, inserts the entity for the type, builds the relations of that kind, and
// applies the fields last. A table calls this again for each of its define parameters with the
// same run, so the whole tree shares one context and one mode. The result is null if the fields
// cannot be read, the context is missing or the object cannot be created.
ZLCoreDataImport::Ref<ZLActionParameter> buildActionParameter(const QJsonObject &dict, const ActionParameterRun &run)
{
    std::optional<ZLParameterFields> fields = ZLParameterFields::read(dict, !run.isCopy);
    // Checked before anything is inserted, so a rejected definition leaves no object behind in the
    // context.
    if (!fields || !run.context)
        return {};
    // A copy needs its own identifier, or it would share one with its source and with other
    // copies. As define parameters are built by this method too, each of them also gets a new one.
    if (run.isCopy)
        fields->parameterID = Guid::randomGuid().description();
    const ZLCoreDataImport::ContextRef &context = run.context;
    const ZLCoreDataImport::Ref<ZLActionParameter> parameter =
        platform::store::ref_cast<ZLActionParameter>(context->insertNewObject(actionParameterEntityFor(fields->type)));
    if (!parameter)
        return {};

    if (auto *list = dynamic_cast<ZLActionListParameter *>(parameter.get())) {
        // Entries that are not objects need no check here: they turn into empty objects, which
        // parseAllowedMember refuses for lack of an "ID".
        if (const std::optional<QJsonArray> members = R::array(dict, QLatin1StringView("AllowedMembers")))
            for (const QJsonValue &entry : *members)
                if (const auto member = ZLCoreDataImport::parseAllowedMember(entry.toObject(), context))
                    member->setActionListParameter(list);
    } else if (auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(parameter.get())) {
        // Without this object the parameter is still created, just without a source.
        if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("DynamicCollectionSource"))) {
            if (const auto source = context->insert<ZLActionDynamicCollectionSource>()) {
                ZLParameterFields::readCollectionSource(*source, *object);
                source->setActionDynamicCollectionParameter(collection);
            }
        }
    } else if (auto *searchable = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get())) {
        if (const std::optional<QJsonArray> mappings = R::array(dict, QLatin1StringView("ParameterMappings"))) {
            for (const QJsonValue &entry : *mappings) {
                // The check has to come before the insert, since an entry of another type would
                // otherwise leave a source filled from an empty mapping.
                if (!entry.isObject())
                    continue;
                const QJsonObject mapping = entry.toObject();
                if (const auto source = context->insert<ZLActionParameterizedSource>()) {
                    ZLParameterFields::readMapping(*source, mapping);
                    source->setParameter(searchable);
                }
            }
        }
        if (R::isText(dict, QLatin1StringView("SearchboxMapToParameterName"))) {
            if (const auto search = ZLCoreDataImport::parseSearchSourceForName(
                    R::text(dict, QLatin1StringView("SearchboxMapToParameterName")), context)) {
                searchable->setSearchSource(search);
                // This changes the fields, not the parameter, so it has to happen before applyTo
                // below. It is skipped when no search source could be made.
                fields->useServerSearch();
            }
        }
    } else if (auto *table = dynamic_cast<ZLActionTableParameter *>(parameter.get())) {
        // A copied table keeps the definition it was made from, so its rows can be copied again.
        if (run.isCopy)
            table->setDnaDict(dict.toVariantMap());
        if (const std::optional<QJsonArray> defines = R::array(dict, QLatin1StringView("TableParameters"))) {
            for (const QJsonValue &entry : *defines) {
                const QJsonObject definition = entry.toObject();
                const auto define = buildActionParameter(definition, run);
                // A define parameter that cannot be built is left out, and the rest of the table
                // is still read.
                if (!define)
                    continue;
                // Only what an import defines can be copied later.
                if (!run.isCopy)
                    define->setDnaDict(definition.toVariantMap());
                define->setActionTableParameter(table);
                // This reads the type and the data item identifier from the object itself, so it
                // must follow the recursive call, which applies the fields before returning.
                attachDefineDataItem(*define, run);
            }
        }
    }
    // Kept until the end so that the new identifier of a copy and the switch to server search both
    // reach the parameter.
    fields->applyTo(*parameter);
    return parameter;
}

} // namespace

// Attaches data items only for the define parameters of a table. The parameter's own item is not
// attached here; saveData does that by identifier once the item has been parsed.
ZLCoreDataImport::Ref<ZLActionParameter> ZLCoreDataImport::parseActionParameter(const QJsonObject &dict, const Ref<ZLAction> &forAction,
                                                                                const Ref<ZLReport> &andReport)
{
    return buildActionParameter(dict, {ZLCoreData::backgroundContext(), false, forAction, andReport});
}

// Rebuilds a parameter, with any define parameters below it, from a definition kept in an earlier
// run. It works in the caller's context and needs no action or report, since a copy finds its data
// items through the context.
ZLCoreDataImport::Ref<ZLActionParameter> ZLCoreDataImport::duplicateActionParameter(const QVariantMap &definition,
                                                                                    const ContextRef &context)
{
    // A parameter without a kept definition has nothing to copy from, so this returns before
    // anything is inserted.
    if (definition.isEmpty())
        return {};
    const Ref<ZLActionParameter> copy = buildActionParameter(QJsonObject::fromVariantMap(definition), {context, true, {}, {}});
    if (!copy)
        return {};
    // The definition itself, not its passage through JSON, whose numbers all come back as reals.
    if (dynamic_cast<ZLActionTableParameter *>(copy.get()))
        copy->setDnaDict(definition);
    // The builder attaches items only to the define parameters inside a table, so the copied
    // parameter itself still needs this step.
    attachDefineDataItem(*copy, {context, true, {}, {}});
    return copy;
}

// Creates one allowed member but does not link it to a list; the caller does that. A null context
// means the background context.
ZLCoreDataImport::Ref<ZLActionAllowedMember> ZLCoreDataImport::parseAllowedMember(const QJsonObject &dict, const ContextRef &contex)
{
    const ContextRef context = contex ? contex : ZLCoreData::backgroundContext();
    // The "ID" must be a text and is checked before the insert, so an entry without one leaves no
    // half-filled member in the store. "Value" and "IsDefault" are not required.
    if (!context || !R::isText(dict, QLatin1StringView("ID")))
        return {};
    Ref<ZLActionAllowedMember> member = context->insert<ZLActionAllowedMember>();
    if (!member)
        return {};
    member->setMemberID(R::text(dict, QLatin1StringView("ID")));
    member->setValue(R::text(dict, QLatin1StringView("Value")));
    member->setIsDefault(R::flag(dict, QLatin1StringView("IsDefault")));
    return member;
}
