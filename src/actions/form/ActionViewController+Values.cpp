// The action form's values: the starting value of every parameter, the lists that follow the
// value of another parameter, and the parameterized lists the publisher fills on request.

#include "actions/form/ActionViewController.h"

#include "import/ZLCoreDataImport.h"
#include "pickers/ZLParametersHelper.h"
#include "server/ServerManager.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/TableView.h"
#include "platform/net/Response.h"
#include "platform/store/Context.h"

#include <QJsonArray>
#include <QJsonObject>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

// Shown when a request fails other than by a cancel or a lost connection, and when a refusing
// reply or a failed import has no text of its own.
const QString kReceiveError = QStringLiteral("Error receiving data.");

// The fallback covers a key that is missing or holds something other than a string. An empty
// string is still a string, so an empty "Msg" comes back empty and does not turn into the
// fallback.
QString replyText(const QJsonObject &reply, const QString &key, const QString &fallback)
{
    const QJsonValue value = reply.value(key);
    return value.isString() ? value.toString() : fallback;
}

// A status that is missing or not a JSON number reads as 0: 2 gives 2, while the string "2" gives
// 0. An absent reply is turned into an empty object by the caller and so ends up here as 0 too.
qint64 replyStatus(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("Status"));
    return status.isDouble() ? qint64(status.toDouble()) : 0;
}

} // namespace

// --- Starting values ---

void ActionViewController::fillDefaultValueForParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter || !parameter->isValid())
        return;
    ZLParametersHelper::fillDefaultValueForActionParameter(parameter, m_row);
    // A table without define parameters has no item to compose.
    if (auto *table = dynamic_cast<ZLActionTableParameter *>(parameter.get()); table && table->itemDefineParametersCount() == 0)
        table->setIsEnabled(false);
    // Only a list with a search source is enabled here, and only once its sources have values. A
    // list without one is left as it was, because its enabled state follows the request that fills
    // it.
    if (auto *list = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get()))
        if (list->searchSource() && isAllSourcesFilledForParameter(parameter))
            list->setIsEnabled(true);
}

// Two paths run through this loop. Lists that can be asked for at once are cleared and requested,
// and their defaults arrive with the reply; every other valid parameter gets its default here and
// then passes it on to its dependents.
void ActionViewController::fillDefaultsValuesForAllParameters()
{
    if (!m_action || !m_action->isValid())
        return;
    for (const Ref<ZLActionParameter> &parameter : m_action->parametersArrayByType()) {
        if (!parameter || !parameter->isValid())
            continue;
        if (parameter->hasNoneTrigerSourceInSources()) {
            clearSelectedValuesForParameter(parameter, false);
            // No default and no refill of dependents on this path: the import callback does both
            // once the rows are stored, since before that there is nothing to choose a default
            // from.
            requestDataItemForParameterizedParameter(parameter);
            continue;
        }
        fillDefaultValueForParameter(parameter);
        if (const kit::Ref<DataCellModel> model = modelAt(int(m_parameters.indexOf(parameter))))
            model->parameterValuesChanged();
        // Must follow the fill, because dependents read the value just set. Each of these calls is
        // an outermost one and starts with an empty m_refilled, so a list that depends on two
        // parameters may be visited once for each of them.
        refillDependents(parameter);
    }
    // One reload shows every section as filled: reloading each in turn draws the form as often
    // as it has parameters.
    if (kit::TableView *table = m_tableView)
        table->reloadData();
}

// --- Dependencies ---

bool ActionViewController::isAllSourcesFilledForParameter(const Ref<ZLActionParameter> &parameter) const
{
    // Anything that is not a parameterized list has no sources to wait for and counts as filled,
    // as does a list whose sources are empty. One unfilled source is enough for false: with a
    // filled "Column" and an empty "Parameter" source the answer is false. Null entries and other
    // source types don't block.
    auto *list = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get());
    if (!list)
        return true;
    for (const Ref<ZLActionParameterizedSource> &source : list->sources()) {
        if (!source)
            continue;
        const QString type = source->sourceType();
        if (type == QLatin1String("Column")) {
            // A column source takes its value from the row, so without a row it can't be filled.
            if (!m_row)
                return false;
            const Ref<ZLDICell> cell = m_row->DIcellForDIcolumnID(source->sourceID());
            if (!cell || cell->value().isEmpty())
                return false;
        } else if (type == QLatin1String("Parameter")) {
            const Ref<ZLActionParameter> from = list->sourceParameterWithID(source->sourceID());
            if (!from || from->selectedValue().isEmpty())
                return false;
        }
    }
    return true;
}

// Resets the parameter's state and value but redraws nothing; callers update the cell themselves.
// Passing false for clearParameterized keeps the search text, which refillDependents needs
// afterwards to decide whether to ask for the list again.
void ActionViewController::clearSelectedValuesForParameter(const Ref<ZLActionParameter> &parameter, bool clearParameterized)
{
    if (!parameter || !parameter->isValid())
        return;
    // Clearing leaves the parameter enabled, so a caller that wants it disabled has to say so
    // after this call, not before.
    parameter->setIsEnabled(true);
    parameter->setIsError(false);
    parameter->setIsWaiting(false);
    if (auto *table = dynamic_cast<ZLActionTableParameter *>(parameter.get()))
        table->wipeItems();
    ZLParametersHelper::clearSelectedValuesForActionParameter(parameter);
    if (auto *list = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get()))
        if (clearParameterized)
            if (const Ref<ZLSearchSource> search = list->searchSource())
                search->setParameterValue(QStringLiteral(""));
    if (parameter->disclosureType() == 6)
        if (const Ref<ZLPhoto> signature = parameter->signaturePhoto())
            if (platform::store::Context *context = parameter->managedObjectContext())
                context->deleteObject(signature.get());
    if (parameter->disclosureType() == 7)
        for (const Ref<ZLPhoto> &photo : parameter->photos())
            parameter->removePhotosObject(photo.get());
}

void ActionViewController::fillParametersforSourceParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter || !parameter->isValid())
        return;
    refillDependents(parameter);
}

// Walks down the chain of dependents depth first. m_refillDepth tells the outermost call from the
// nested ones, and m_refilled holds the identifiers already handled. If A feeds B and B feeds A, a
// change of A inserts A, refills B, and the nested call for B skips A.
void ActionViewController::refillDependents(const Ref<ZLActionParameter> &source)
{
    if (!m_action || !m_action->isValid() || !source)
        return;
    // A cycle of sources is a publisher's mistake; each parameter is refilled once per change.
    const bool outermost = m_refillDepth == 0;
    if (outermost)
        m_refilled.clear();
    // Each increment needs the decrement at the end. An early return added in the loop would leave
    // the depth above 0, so m_refilled would never be emptied again and later changes would skip
    // the parameters still in it.
    ++m_refillDepth;
    m_refilled.insert(source->parameterID());
    const QString id = source->parameterID();
    for (const Ref<ZLActionParameter> &dependent : m_action->parametersArrayWithSourceType()) {
        if (!dependent || !dependent->isValid() || m_refilled.contains(dependent->parameterID()))
            continue;
        const int index = int(m_parameters.indexOf(dependent));
        if (auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(dependent.get())) {
            if (!collection->isSourceParameter(id))
                continue;
            // Marked before the nested call, so that a path leading back here finds it already
            // handled.
            m_refilled.insert(dependent->parameterID());
            clearSelectedValuesForParameter(dependent, false);
            fillDefaultValueForParameter(dependent);
            refillDependents(dependent);
            updateParameterValuesChangedForIndex(index);
            continue;
        }
        auto *list = dynamic_cast<ZLActionParameterizedParameter *>(dependent.get());
        if (!list || !list->isSourceParameter(id))
            continue;
        m_refilled.insert(dependent->parameterID());
        // This branch makes no nested call. Where a request is sent, the dependents of this list
        // follow when its rows are stored, in a refill of their own with a fresh m_refilled.
        if (isAllSourcesFilledForParameter(dependent)) {
            if (const Ref<ZLSearchSource> search = list->searchSource()) {
                list->setIsEnabled(true);
                // A list with a search source is asked for only when there is search text. With
                // empty text it is just enabled and its cell updated.
                if (!search->parameterValue().isEmpty()) {
                    clearSelectedValuesForParameter(dependent, false);
                    requestDataItemForParameterizedParameter(dependent);
                } else {
                    updateParameterValuesChangedForIndex(index);
                }
            } else {
                clearSelectedValuesForParameter(dependent, false);
                requestDataItemForParameterizedParameter(dependent);
            }
            continue;
        }
        // An unfilled source ends what was asked for the old one: its reply is void from here
        // on, whether or not the cancel reaches the request in time.
        if (list->isWaiting()) {
            // Removed before the cancel so that the cancelled request's answer stops at the
            // generation check. Otherwise its cancel branch would enable the list again, undoing
            // the disabling below.
            m_listGeneration.remove(dependent->parameterID());
            ServerManager::defaultManager().cancelParameterTaskWithID(dependent->parameterID(), [] {});
        }
        clearSelectedValuesForParameter(dependent, false);
        // Has to come after the clearing, which enables the parameter. The default fill that
        // follows doesn't turn it back on through its search source check, because the sources are
        // known to be unfilled here.
        dependent->setIsEnabled(false);
        fillDefaultValueForParameter(dependent);
        refillDependents(dependent);
        updateParameterValuesChangedForIndex(index);
    }
    --m_refillDepth;
}

// --- Parameterized lists ---

QVariantMap ActionViewController::requestDictForParameter(const Ref<ZLActionParameter> &parameter) const
{
    auto *list = dynamic_cast<ZLActionParameterizedParameter *>(parameter.get());
    if (!list || !m_action || !m_action->isValid())
        return {};
    // An item editor's temporary action has no template and no identifier: its lists are the
    // table parameter's, asked for in the name of the action that owns that table.
    const Ref<ZLAction> &owner = identifyingAction()->isValid() ? identifyingAction() : m_action;
    // Each step may be missing; the identifiers that depend on it are then sent as empty strings.
    const Ref<ZLTemplate> templ = owner->template_();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    return {
        {QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
        {QStringLiteral("ReportID"), report ? report->reportID() : QString()},
        {QStringLiteral("ActionID"), owner->actionID()},
        {QStringLiteral("ParameterID"), parameter->parameterID()},
        {QStringLiteral("Parameters"), list->sourceParametersValuesArrayforDIRow(m_row, owner.get())},
        {QStringLiteral("TabID"), templ ? templ->templateID() : QString()},
    };
}

// Marks the list as waiting, sends the request under a new generation number and handles the
// answer in two stages: the reply itself, then the store's import of its rows. Each stage checks
// the generation before it touches the parameter.
void ActionViewController::requestDataItemForParameterizedParameter(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter || !parameter->isValid() || !dynamic_cast<ZLActionParameterizedParameter *>(parameter.get()))
        return;
    parameter->setIsWaiting(true);
    parameter->setIsEnabled(false);
    // The position at sending time, used for the waiting, cancelled and failed states. The success
    // path looks the position up again.
    const int sentIndex = int(m_parameters.indexOf(parameter));
    updateParameterValuesChangedForIndex(sentIndex);
    const QString parameterID = parameter->parameterID();
    // Ties a reply to its request. If a list is asked for as 7 and again as 8, the map holds 8, so
    // the reply to 7 is dropped even when it comes last.
    const quint64 generation = ++m_nextGeneration;
    m_listGeneration.insert(parameterID, generation);
    const QJsonObject body = QJsonObject::fromVariantMap(requestDictForParameter(parameter));
    // The strong reference keeps the form alive until the reply arrives. It requires the
    // controller to be owned by a shared_ptr, as shared_from_this throws otherwise.
    kit::Ref<ActionViewController> self = std::static_pointer_cast<ActionViewController>(shared_from_this());
    // A cancel ends the wait without a word.
    auto answered =
        [self, parameter, parameterID, generation, sentIndex](const std::optional<QJsonObject> &reply,
                                                              const std::optional<platform::net::Response> &,
                                                              const platform::Error &error) {
            // A list deleted meanwhile, or asked again since, takes nothing from this reply.
            if (!parameter->isValid() || !parameter->managedObjectContext())
                return;
            if (self->m_listGeneration.value(parameterID) != generation)
                return;
            if (error) {
                self->m_listGeneration.remove(parameterID);
                if (ServerManager::isCancelled(error)) {
                    ZLOG(QStringLiteral("getParameterizedActionDI cancelled"));
                    parameter->setIsWaiting(false);
                    parameter->setIsEnabled(true);
                    self->updateParameterValuesChangedForIndex(sentIndex);
                    return;
                }
                // A lost connection marks the list as failed without an alert; other errors show
                // one.
                if (error.code() == -1009) {
                    ZLOG(QStringLiteral("getParameterizedActionDIError no connection"));
                    self->listFailed(parameter, sentIndex, std::nullopt);
                } else {
                    ZLOG(QStringLiteral("getParamDIError %1").arg(error.localizedDescription()));
                    self->listFailed(parameter, sentIndex, kReceiveError);
                }
                return;
            }
            const QJsonObject answer = reply.value_or(QJsonObject());
            const qint64 status = replyStatus(answer);
            if (!ServerManager::isStatusSuccess(status)) {
                self->m_listGeneration.remove(parameterID);
                self->listFailed(parameter, sentIndex, replyText(answer, QStringLiteral("Msg"), kReceiveError));
                return;
            }
            // Status 2 counts here as a success that carries a message, so "Msg" is kept with the
            // parameter. Any other success empties the message, so that one from an earlier reply
            // doesn't linger.
            parameter->setAlertMsg(status == 2 ? replyText(answer, QStringLiteral("Msg"), QStringLiteral("")) : QStringLiteral(""));
            const QJsonValue data = answer.value(QLatin1String("Data"));
            const QJsonObject item = data.isObject() ? data.toObject() : QJsonObject();
            // Taken now because the import callback, which may need it, doesn't hold the reply.
            const QString failure = replyText(answer, QStringLiteral("Msg"), kReceiveError);
            // The list is written on the store's queue, which takes a while for a long one: its
            // rows are shown from the reply meanwhile and Submit turns on, while a tap on them or
            // a submit waits for the write. Without rows to show, the parameter stays waiting
            // until it lands. The generation stays, so a request made meanwhile (or a cancel)
            // voids this list.
            self->listImportStarted();
            // Negative when the parameter has no section on the form. Nothing is shown ahead then,
            // and the callback skips the matching endListAhead.
            const int shownSection = self->sectionOfParameter(parameter.get());
            if (shownSection >= 0)
                if (const std::optional<QStringList> texts = ZLCoreDataImport::parameterListTexts(item); texts && !texts->isEmpty()) {
                    parameter->setIsWaiting(false);
                    parameter->setIsError(false);
                    parameter->setIsEnabled(true);
                    self->m_table.showListAhead(shownSection, generation, self->modelAt(shownSection), *texts);
                    self->reloadTableSection(shownSection);
                    self->updateSubmitForLists();
                }
            // Unlike the request, the import doesn't keep the form alive: if the form is gone when
            // the write ends, the callback does nothing.
            std::weak_ptr<ActionViewController> weak = self;
            ZLCoreDataImport::saveDataItemForParameterizedParameter(
                item, parameter->objectID(), [weak, parameter, parameterID, generation, sentIndex, failure, shownSection](bool imported) {
                    const auto form = weak.lock();
                    if (!form)
                        return;
                    // Checked again because the list may have been deleted, cancelled or requested
                    // anew during the write.
                    const bool current = parameter->isValid() && parameter->managedObjectContext()
                                         && form->m_listGeneration.value(parameterID) == generation;
                    // Comes before the steps that end the import, so that work waiting for these
                    // rows is discarded before any of it could run.
                    if (current && !imported)
                        // What waited for these rows has nothing to act on.
                        form->m_table.dropWaitingWork();
                    if (shownSection >= 0)
                        form->m_table.endListAhead(shownSection, generation, form->modelAt(shownSection));
                    // Balances listImportStarted, so it runs for voided and failed imports as
                    // well, ahead of the returns below.
                    form->listImportEnded();
                    // A voided import leaves the parameter's flags and generation to whoever
                    // replaced it, but still lets the stored work go on.
                    if (!current) {
                        form->m_table.runStoredWork();
                        return;
                    }
                    form->m_listGeneration.remove(parameterID);
                    if (!imported) {
                        form->listFailed(parameter, sentIndex, failure);
                        return;
                    }
                    parameter->setIsWaiting(false);
                    parameter->setIsError(false);
                    // The import was given only the object's identifier, so this object is
                    // refreshed before the default is chosen from the new rows.
                    if (platform::store::Context *context = ZLCoreData::mainContext().get())
                        context->refreshObject(parameter.get(), true);
                    form->fillDefaultValueForParameter(parameter);
                    form->updateParameterValuesChangedForIndex(int(form->m_parameters.indexOf(parameter)));
                    form->refillDependents(parameter);
                    // Last on purpose: a held tap or submit then finds the default set and the
                    // dependents already cleared or requested.
                    form->m_table.runStoredWork();
                });
        };
    // When set, this takes the place of the server call. It supplies no response object, which the
    // handler doesn't read anyway.
    if (m_listRequester) {
        m_listRequester(body, [answered](const std::optional<QJsonObject> &reply, const platform::Error &error) {
            answered(reply, std::nullopt, error);
        });
        return;
    }
    ServerManager::defaultManager().requestForPurpose(ServerPurpose::ParameterizedParameterDataItem, body, std::move(answered));
}

// Ends a request as failed: no longer waiting, marked as an error and disabled. Without a text it
// does so silently. Callers drop the generation entry first, so nothing later can match the failed
// request.
void ActionViewController::listFailed(const Ref<ZLActionParameter> &parameter, int index, const std::optional<QString> &alert)
{
    if (alert)
        showAlert(QString(), *alert);
    parameter->setIsWaiting(false);
    parameter->setIsError(true);
    parameter->setIsEnabled(false);
    updateParameterValuesChangedForIndex(index);
}
