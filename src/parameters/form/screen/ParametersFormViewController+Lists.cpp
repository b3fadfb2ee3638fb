// The values of a form's sources and the lists of its dependent parameters: dynamic collections
// narrowed from their full list, parameterized lists asked of the publisher.

#include "parameters/form/screen/ParametersFormViewController.h"

#include "parameters/form/ActionParametersFormDataSource.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "parameters/form/ParameterListValues.h"

#include "server/ServerManager.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QJsonValue>

#include <cmath>

namespace {

// "Status" as the publisher sends it: a whole number; nothing for a missing one or a text.
std::optional<qint64> integerStatus(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("Status"));
    if (!status.isDouble())
        return std::nullopt;
    const double number = status.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number)
        return std::nullopt;
    return qint64(number);
}

} // namespace

// Resolves one source to the label and ID that a dependent list is filled by. Kinds without
// separate IDs use the same text for both. A source that can't be resolved keeps an empty value,
// and isMandatory is set here only for the parameter kind, so an empty value of another kind
// doesn't block a request through this function.
ParametersFormViewController::SourceValues ParametersFormViewController::parameterValuesForSource(const ParameterSourceType &source)
{
    SourceValues values;
    values.mapToParameterName = source.mapToParameterName().value_or(QStringLiteral(""));
    switch (source.kind()) {
    case ParameterSourceType::Kind::dateTime: {
        // The formatter is the shared default one, so the format is set on each use and not taken
        // as still in place from an earlier one.
        ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
        values.paramValue = formatter.stringFromDate(QDateTime::currentDateTime());
        values.paramID = values.paramValue;
        break;
    }
    case ParameterSourceType::Kind::gpsCoords:
        // Without a known position the value stays empty, as without permission.
        if (ZLLocationHandler::hasPerrmition()) {
            if (const std::optional<ZLLocation> location = ZLLocationHandler::defaultHandler().getCurrentLocation()) {
                values.paramValue = ParameterViewModel::positionText(location->latitude) + QLatin1Char(',')
                    + ParameterViewModel::positionText(location->longitude);
                values.paramID = values.paramValue;
            }
        }
        break;
    case ParameterSourceType::Kind::login:
        // No single stored user: the empty name.
        if (const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin()) {
            values.paramValue = user->userName();
            values.paramID = values.paramValue;
        }
        break;
    case ParameterSourceType::Kind::parameter:
        // The lookup covers hidden parameters too, since the map is filled from the full list and
        // not just from the visible rows.
        if (const ParameterViewModel::Ref model = m_modelsMapDict.value(source.parameterID())) {
            const ParameterViewModel::ValuesAndIds value = model->parameterModelValuesAndIds();
            values.paramValue = value.valueLabels;
            values.paramID = value.valueIDs;
            values.isMandatory = model->isMandatory();
        }
        break;
    case ParameterSourceType::Kind::column:
        // Only an action's data source has a row to read a column from; for a report's form the
        // cast gives null and the value stays empty.
        if (const auto action = std::dynamic_pointer_cast<ActionParametersFormDataSource>(m_dataSource); action && action->row()) {
            if (const platform::store::Ref<ZLDICell> cell = action->row()->DIcellForDIcolumnID(source.columnID())) {
                values.paramValue = cell->value();
                values.paramID = values.paramValue;
            }
        }
        break;
    }
    return values;
}

void ParametersFormViewController::fillModels(const QList<ParameterViewModel::Ref> &models)
{
    // Each model starts a propagation of its own: one filled earlier as another's destination is
    // filled again here with the values its sources hold now.
    for (const ParameterViewModel::Ref &model : models)
        fillModel(model);
}

void ParametersFormViewController::fillModel(const ParameterViewModel::Ref &model)
{
    // The set starts empty because the overload called here adds the model's own ID; adding it
    // beforehand would make that call return as if it had met a loop.
    fillModel(model, std::make_shared<QSet<QString>>());
}

// Entry point for a refill within one propagation. Models of other types, or without sources,
// depend on nothing and are left alone. The set of IDs already filled is shared by pointer,
// because a parameterized list continues the propagation from its reply, long after this call has
// returned.
void ParametersFormViewController::fillModel(const ParameterViewModel::Ref &model, const Propagation &propagation)
{
    if (!model)
        return;
    const QString &type = model->parameterType();
    const bool dynamicCollection = type == QLatin1String("DynamicCollection");
    const bool parameterized = type == QLatin1String("ParameterizedList");
    if ((!dynamicCollection && !parameterized) || model->sources().isEmpty())
        return;
    // Destinations come from the server, and a list that names itself again down the line would
    // refill for ever.
    if (propagation->contains(model->parameterID())) {
        ZLOG(QStringLiteral("Parameter %1 is filled once per change; its destinations loop back to it").arg(model->parameterID()));
        return;
    }
    // The ID goes in before the fill, since a dynamic collection fills its destinations inside
    // that call. With A feeding B and B feeding A, the second visit to A finds its ID and stops.
    propagation->insert(model->parameterID());
    if (dynamicCollection)
        fillDynamicCollectionModel(model, propagation);
    else
        fillParameterizedModel(model, propagation);
}

void ParametersFormViewController::fillDestForModel(const ParameterViewModel::Ref &model)
{
    if (!model)
        return;
    auto propagation = std::make_shared<QSet<QString>>();
    // The changed model counts as visited from the start, so a destination chain that leads back
    // to it does not refill what the user has just picked.
    propagation->insert(model->parameterID());
    fillDestForModel(model, propagation);
}

void ParametersFormViewController::fillDestForModel(const ParameterViewModel::Ref &model, const Propagation &propagation)
{
    // An unknown destination is skipped and the remaining ones are still filled.
    for (const QString &identifier : model->destinationParametersIDs()) {
        const ParameterViewModel::Ref destination = m_modelsMapDict.value(identifier);
        if (!destination) {
            ZLOG(QStringLiteral("Parameter %1 names the unknown destination %2").arg(model->parameterID(), identifier));
            continue;
        }
        fillModel(destination, propagation);
    }
}

void ParametersFormViewController::fillDynamicCollectionModel(const ParameterViewModel::Ref &model)
{
    // This overload bypasses the check in fillModel, so it puts the model's own ID in the set
    // itself.
    fillDynamicCollectionModel(model, std::make_shared<QSet<QString>>(QSet<QString>{model->parameterID()}));
}

void ParametersFormViewController::fillDynamicCollectionModel(const ParameterViewModel::Ref &model, const Propagation &propagation)
{
    if (model->sources().isEmpty())
        return;
    // A dynamic collection is narrowed by one parent, so just its first source counts; the check
    // above keeps first() off an empty list.
    const SourceValues values = parameterValuesForSource(model->sources().first());
    // An unchanged parent ends the propagation here: if the parent ID is "A" and the source still
    // gives "A", neither the row nor the destinations are touched. With "B" the list is narrowed
    // anew and the change travels on.
    if (model->parentID() == values.paramID)
        return;
    model->setParentID(values.paramID);
    reloadTableForModel(model);
    fillDestForModel(model, propagation);
}

void ParametersFormViewController::fillParameterizedModel(const ParameterViewModel::Ref &model)
{
    fillParameterizedModel(model, std::make_shared<QSet<QString>>(QSet<QString>{model->parameterID()}));
}

// Collects the values of all sources, marks the row as waiting and asks for the list. The result
// is applied later on the main thread, and only if no newer fill of the same model has begun. An
// empty mandatory source ends the fill before anything is sent, with the old values cleared.
void ParametersFormViewController::fillParameterizedModel(const ParameterViewModel::Ref &model, const Propagation &propagation)
{
    ParametersFormDataSource::SourcesArray entries;
    for (const ParameterSourceType &source : model->sources()) {
        const SourceValues values = parameterValuesForSource(source);
        if (values.paramValue.isEmpty() && values.isMandatory) {
            // A newer fill: a reply still on its way for an earlier one is not applied.
            nextFill(model, false);
            clearModelValues(model);
            reloadTableForModel(model);
            return;
        }
        entries.append({{QStringLiteral("ParameterName"), values.mapToParameterName},
                        {QStringLiteral("ValueID"), values.paramID},
                        {QStringLiteral("ValueLabel"), values.paramValue}});
    }
    model->setIsWaiting(true);
    reloadTableForModel(model);
    if (!m_dataSource)
        return;
    // The number identifies this fill and is captured by the reply. It is taken after the data
    // source check, so a fill marked as sent does go on to make its request.
    const quint64 fill = nextFill(model, true);
    const QJsonObject body = m_dataSource->parameterizedRequestDictForParameterID(model->parameterID(), entries);
    const std::weak_ptr<ParametersFormViewController> weak = ref<ParametersFormViewController>();
    requestDataItemForParameterID(
        model->parameterID(), body,
        [weak, model, fill, propagation](bool success, const QString &message, const std::optional<QList<ParameterListValue>> &list) {
            // Failures can call back directly from the server client's reply, so the hop to the
            // main thread is needed before models and table are touched.
            platform::dispatch::Queue::main()->async([weak, model, fill, propagation, success, message, list] {
                const auto self = weak.lock();
                if (self) {
                    // Say fill 1 and then fill 2 were sent: reply 1 finds latest at 2, is dropped,
                    // and the row keeps waiting for reply 2. If fill 2 sent nothing, no other
                    // reply will come, so reply 1 ends the waiting.
                    const FillState state = self->m_fills.value(model.get());
                    if (state.latest != fill) {
                        // Overtaken: the newer fill's own reply decides, or, when that fill sent
                        // nothing, the row stops waiting here.
                        ZLOG(QStringLiteral("A reply for %1 came after a newer fill; dropped").arg(model->parameterID()));
                        if (!state.latestSent) {
                            model->setIsWaiting(false);
                            self->reloadTableForModel(model);
                        }
                        return;
                    }
                }
                // The callback holds the model strongly, so the model is updated even when the
                // form has gone; table and destinations need the form.
                model->setIsWaiting(false);
                if (success) {
                    model->setListError(ParameterListError{false, QStringLiteral("")});
                    model->setInfoMsg(message);
                    // The new list must be in place before the destinations are filled, because
                    // they read this model's values as their source. The same propagation set goes
                    // along, so a loop across several replies still ends.
                    model->setValuesList(list);
                    if (self)
                        self->fillDestForModel(model, propagation);
                } else {
                    model->setListError(ParameterListError{true, message});
                }
                if (self)
                    self->reloadTableForModel(model);
            });
        });
}

quint64 ParametersFormViewController::nextFill(const ParameterViewModel::Ref &model, bool sendsRequest)
{
    // The first use of a model creates its entry through operator[]. Each later fill raises the
    // number, which makes earlier replies recognisable as overtaken. The key is the model's
    // address, so two models with the same parameter ID are counted apart.
    FillState &state = m_fills[model.get()];
    ++state.latest;
    state.latestSent = sendsRequest;
    return state.latest;
}

void ParametersFormViewController::clearModelValues(const ParameterViewModel::Ref &model)
{
    // No list at all is stored, which is distinct from an empty list that the server sent.
    if (model)
        model->setValuesList(std::nullopt);
}

void ParametersFormViewController::reloadTableForModel(const ParameterViewModel::Ref &model)
{
    // Rows are found by the model's identity, and a hidden model has none, so nothing is reloaded
    // for it. Because the row is looked up at call time, a late reply still reaches the right one
    // after the visible list has changed.
    const qsizetype row = m_visibleParametersViewModels.indexOf(model);
    if (row < 0 || !m_paramsTableView)
        return;
    m_paramsTableView->reloadRows({kit::IndexPath::forRow(int(row), 0)}, kit::TableView::RowAnimation::Automatic);
}

int ParametersFormViewController::runningListRequests() const
{
    // Several requests may share an ID, so the counts are added up: 2 for one ID and 1 for another
    // give 3.
    int count = 0;
    for (int running : m_runningRequests)
        count += running;
    return count;
}

void ParametersFormViewController::requestStarted(const QString &callbackID)
{
    ++m_runningRequests[callbackID];
}

void ParametersFormViewController::requestEnded(const QString &callbackID)
{
    auto it = m_runningRequests.find(callbackID);
    if (it == m_runningRequests.end())
        return;
    // At zero the entry is removed, so the map holds just the IDs with requests still running. An
    // ID that was counted twice stays with 1 after the first reply.
    if (--it.value() <= 0)
        m_runningRequests.erase(it);
}

// Sends the list request and reduces the ways it can end to one completion: success with a list
// and a message, or failure with a message and no list. The first parameter is unused; the ID that
// matters for counting and cancelling is the one in the body.
void ParametersFormViewController::requestDataItemForParameterID(const QString &, const QJsonObject &requestDict,
                                                                 ListCompletion comp)
{
    // The server client tags each list request with its body's "ParameterID"; the form cancels
    // its own by that tag when it goes.
    const QJsonValue tag = requestDict.value(QLatin1String("ParameterID"));
    const QString callbackID = tag.isString() ? tag.toString() : QStringLiteral("");
    // Counted before the request is made, so that its end finds the entry however soon it comes.
    requestStarted(callbackID);
    const std::weak_ptr<ParametersFormViewController> weak = ref<ParametersFormViewController>();
    auto fail = [comp](const QString &message) {
        if (comp)
            comp(false, message, std::nullopt);
    };
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ParameterizedParameterDataItem, requestDict,
        [weak, callbackID, comp, fail](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                                       const platform::Error &error) {
            // The count is lowered first, ahead of every early return below, so failed requests
            // are no longer counted as running either.
            if (const auto self = weak.lock())
                self->requestEnded(callbackID);
            if (error) {
                fail(error.code() == NoConnectionCode ? OfflineMessage : error.localizedDescription());
                return;
            }
            if (!reply) {
                fail(ReceiveErrorMessage);
                return;
            }
            const std::optional<qint64> status = integerStatus(*reply);
            if (!status) {
                fail(ReceiveErrorMessage);
                return;
            }
            const QJsonValue msg = reply->value(QLatin1String("Msg"));
            // A refused request shows the server's own text if there is one, otherwise the general
            // receive error.
            if (!ServerManager::isStatusSuccess(*status)) {
                fail(msg.isString() ? msg.toString() : ReceiveErrorMessage);
                return;
            }
            // Among the successful statuses, only 2 passes its "Msg" on as an information text;
            // with another one the message is empty even if the reply has a text.
            const QString message = *status == 2 && msg.isString() ? msg.toString() : QStringLiteral("");
            const QJsonValue data = reply->value(QLatin1String("Data"));
            if (!data.isObject()) {
                fail(ReceiveErrorMessage);
                return;
            }
            ParameterListValues::parseListValuesFromDataItem(
                data.toObject(), [comp, message](const std::optional<QList<ParameterListValue>> &list) {
                    platform::dispatch::Queue::main()->async([comp, message, list] {
                        if (!comp)
                            return;
                        // A null list means the data couldn't be parsed and counts as a failure,
                        // whereas an empty list is a success with no values.
                        if (!list)
                            comp(false, ReceiveErrorMessage, std::nullopt);
                        else
                            comp(true, message, list);
                    });
                });
        });
}
