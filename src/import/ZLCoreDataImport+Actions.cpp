// One action of a template: its fields, its parameters with the data items they choose from,
// and its additional labels. Every report import makes new actions.
#include "import/ZLCoreDataImport.h"
#include "import/ZLParameterDependents.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAdditionalLabel.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "import/ZLImportReader.h"
#include "import/ZLParameterFields.h"
#include "platform/store/Context.h"

using R = ZLImportReader;

namespace {

// A boolean or a number's truth value; `fallback` when the key holds neither.
bool truthValue(const QJsonObject &dict, QLatin1StringView key, bool fallback)
{
    const QJsonValue value = dict.value(key);
    // A missing key, a null and a text value all end in the fallback: with the calls below, a
    // needsUpdate sent as text reads as true and an AutoRefreshReport sent as text reads as false.
    if (!value.isBool() && !value.isDouble())
        return fallback;
    return R::flag(dict, key);
}

} // namespace

// Returns null before anything is inserted when the entry has no text under ID. Otherwise the
// action goes into the background context with its parameters and labels, and the caller has to
// link it to its owner and have the context saved. The report is needed to reach the application
// whose data items the parameters choose from.
ZLCoreDataImport::Ref<ZLAction> ZLCoreDataImport::parseAction(const QJsonObject &dict, const Ref<ZLReport> &report)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    if (!background)
        return {};
    Ref<ZLAction> action = background->insert<ZLAction>();
    if (!action)
        return {};
    action->setActionID(R::text(dict, QLatin1StringView("ID")));
    action->setName(R::text(dict, QLatin1StringView("ActionName")));
    action->setActionLocation(R::text(dict, QLatin1StringView("ActionLocation")));
    action->setButtonText(R::text(dict, QLatin1StringView("ButtonText")));
    action->setNeedUpdate(truthValue(dict, QLatin1StringView("needsUpdate"), true));
    action->setWaitMode(R::text(dict, QLatin1StringView("WaitMode")));
    action->setIsAutoRefresh(truthValue(dict, QLatin1StringView("AutoRefreshReport"), false));
    action->setOrdinal(R::integer32(dict, QLatin1StringView("Ordinal")));

    if (const std::optional<QJsonArray> parameters = R::array(dict, QLatin1StringView("ActionParameters"))) {
        Ref<ZLApplication> application;
        // A null application is a valid outcome, for a null report or one outside a folder, so
        // this flag and not the pointer tells that the lookup was done. It runs at most once per
        // action, and only if a parameter needs it.
        bool applicationRead = false;
        QList<Ref<ZLActionParameter>> saved;
        for (const QJsonValue &entry : *parameters) {
            const Ref<ZLActionParameter> parameter = parseActionParameter(entry.toObject(), action, report);
            if (!parameter)
                continue;
            parameter->setAction(action);
            saved.append(parameter);
            if (!ZLParameterFields::choosesFromDataItem(parameter->type()))
                continue;
            if (!applicationRead) {
                if (report)
                    if (const Ref<ZLFolder> folder = report->folder())
                        application = folder->application();
                applicationRead = true;
            }
            if (!application)
                continue;
            // The action lists the data item only when attachDataItem accepts it for the
            // parameter. An unknown ID leaves the parameter in place without an item.
            if (const Ref<ZLDataItem> item = application->dataItemWithID(parameter->dataItemID()))
                if (ZLParameterFields::attachDataItem(*parameter, item.get()))
                    action->addDataItemsObject(item.get());
        }
        // Runs after the loop because it takes the whole list: the parameters that choose from no
        // data item, or whose item was not found, are in it too.
        ZLParameterDependents::fillDestinationParameterIDs(saved);
    }
    if (const std::optional<QJsonArray> labels = R::array(dict, QLatin1StringView("ActionLabels"))) {
        for (const QJsonValue &entry : *labels) {
            // A label arrives as a bare column ID, not as an object, so other kinds of entry are
            // passed over before a row is inserted for them.
            if (!entry.isString())
                continue;
            if (const auto label = background->insert<ZLActionAdditionalLabel>()) {
                label->setSourceDataItemColumnID(entry.toString());
                label->setAction(action);
            }
        }
    }
    return action;
}
