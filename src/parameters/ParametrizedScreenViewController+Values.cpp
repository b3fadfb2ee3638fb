// The values of the parameter screen: defaults, the values a navigation carried over, clearing,
// and the dependents that follow a changed value (collections filtered at once, lists asked of
// the server).

#include "parameters/ParametrizedScreenViewController.h"

#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/CoreData/ZLReportTableParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "config/Coffer.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"
#include "platform/store/Context.h"

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

// Makes `row` the only selected row. The old rows are removed first, and the displayed value is
// rebuilt last because it is derived from the rows selected at that moment. `row` must not be
// null, since it is passed on without a check.
template <class Parameter, class Row>
void selectOnly(Parameter &parameter, const Ref<Row> &row)
{
    for (const auto &selected : parameter.selectedRows())
        parameter.removeSelectedRowsObject(selected.get());
    parameter.addSelectedRowsObject(row.get());
    parameter.setSelectedValue(parameter.selectedItemNamesString());
}

// Clears the selected rows only. The stored selected value stays as it was, so callers reset it
// themselves.
template <class Kind>
void removeSelectedRows(Kind &kind)
{
    for (const auto &row : kind.selectedRows())
        kind.removeSelectedRowsObject(row.get());
}

// Callbacks hold a reference to a parameter for as long as a request or a write takes, and the
// object may be deleted from the store meanwhile. This is checked before such a parameter is read
// or changed.
bool isStillStored(const ZLReportParameter *parameter)
{
    return parameter && parameter->isValid() && !parameter->isDeleted();
}

} // namespace

// --- Defaults ---

void ParametrizedScreenViewController::fillDefaultsValuesForAllParameters()
{
    // Without a report there are no parameters to fill.
    if (!m_report)
        return;
    for (const Ref<ZLReportParameter> &parameter : m_report->parametersArrayByType()) {
        // Such a parameter gets no default. It is cleared, and a parameterized list also asks the
        // server for its rows; its default and its dependents follow when the rows have been
        // stored.
        if (parameter->hasNoneTrigerSourceInSources()) {
            clearSelectedValuesForParameter(parameter);
            if (const auto list = ref_cast<ZLReportParameterizedParameter>(parameter))
                requestDataItemForParameterizedParameter(list);
            continue;
        }
        // The default goes in first, then the row on the form is updated, then the dependents are
        // refreshed, since they are computed from the new value.
        fillDefaultValueForParameter(parameter);
        const int section = sectionOfParameter(parameter.get());
        // A negative section means the parameter has no section in the form, so there is nothing
        // to redraw. The same test guards the other updates below.
        if (section >= 0)
            updateParameterValuesChangedForIndex(unsigned(section));
        fillParametersforSourceParameter(parameter);
    }
}

// Sets the default value and doesn't redraw; each caller updates the section itself when it has
// finished with the parameter.
void ParametrizedScreenViewController::fillDefaultValueForParameter(const Ref<ZLReportParameter> &parameter)
{
    if (!parameter)
        return;
    ZLParametersHelper::fillDefaultValueForReportParameter(parameter);
    // A searchable list is open to the search picker once its sources have values, with rows
    // or without.
    if (const auto list = ref_cast<ZLReportParameterizedParameter>(parameter))
        if (list->searchSource() && isAllFilledForParameter(list))
            list->setIsEnabled(true);
}

// --- Carried-over values ---

void ParametrizedScreenViewController::applySourcePrefill()
{
    // Nothing was carried over, or there is nothing to put it into.
    if (m_preFilledParameters.isEmpty() || !m_report)
        return;
    QList<Ref<ZLReportParameter>> matched;
    // The matches are collected in the report's own order by type, not in the order of the carried
    // map. Carried ids that this report doesn't have drop out here.
    for (const Ref<ZLReportParameter> &parameter : m_report->parametersArrayByType())
        if (m_preFilledParameters.contains(parameter->parameterID()))
            matched.append(parameter);
    // The whole list is recorded before any value is applied, because applying one can already
    // start list requests. The loop then strikes out the other types, so only parameterized lists
    // stay on it until their rows arrive.
    m_notYetPrefilledParameters = matched;
    bool allApplied = true;
    for (const Ref<ZLReportParameter> &parameter : matched) {
        if (parameter->type() != QLatin1String("ParameterizedList"))
            m_notYetPrefilledParameters.removeAll(parameter);
        const QVariant given = m_preFilledParameters.value(parameter->parameterID()).toMap().value(QStringLiteral("value"));
        // A carried value that isn't a string is treated as empty, and an empty label below counts
        // as not applied.
        const QString value = given.typeId() == QMetaType::QString ? given.toString() : QString();
        fillValue(value, parameter);
        // Refreshing dependents clears them. A dependent collection that comes later in this order
        // gets its own carried value after that, so the value survives the refresh.
        fillParametersforSourceParameter(parameter);
        // Reads back what the parameter now shows. A value that found no matching entry gives a
        // different or empty label, and that alone prevents the automatic submit.
        const QString label = parameter->parameterValuesAndIds().value(QStringLiteral("ValueLabel")).toString();
        if (label.isEmpty() || label != value)
            allApplied = false;
    }
    // Submits without the user only if every parameter of the report was carried over and took its
    // value. With three parameters and two carried values, 2 != 3 leaves the form open for the
    // rest.
    if (allApplied && matched.size() == m_report->parametersArray().size())
        submitButtonPressed();
}

void ParametrizedScreenViewController::fillValue(const QString &value, const Ref<ZLReportParameter> &parameter)
{
    // When the carried value wasn't filled in, there is no change to show and the section is left
    // alone.
    if (!fillCarriedValue(value, parameter))
        return;
    const int section = sectionOfParameter(parameter.get());
    if (section >= 0)
        updateParameterValuesChangedForIndex(unsigned(section));
}

// Applies a carried value to a list whose rows may or may not be there. A name that matches no row
// leaves the present selection, such as a default, untouched.
void ParametrizedScreenViewController::fillValueForParameterizedParameter(const QString &value,
                                                                          const Ref<ZLReportParameterizedParameter> &parameter)
{
    if (!parameter)
        return;
    const Ref<ZLReportParameterizedDataItem> item = parameter->parameterizedDataItem();
    if (item && item->rowsCount() > 0) {
        parameter->setIsEnabled(true);
        if (const Ref<ZLDIRowSL> row = ref_cast<ZLDIRowSL>(item->firstRowWithItemName(value)))
            selectOnly(*parameter, row);
    } else {
        // With no rows there is nothing to pick from, so the list is closed, unless it has a
        // search source and its sources are filled; then the user can still search.
        parameter->setIsEnabled(false);
        if (parameter->searchSource() && isAllFilledForParameter(parameter))
            parameter->setIsEnabled(true);
    }
    const int section = sectionOfParameter(parameter.get());
    if (section >= 0)
        updateParameterValuesChangedForIndex(unsigned(section));
}

// --- Clearing ---

void ParametrizedScreenViewController::clearSelectedValuesForParameter(const Ref<ZLReportParameter> &parameter)
{
    // Clearing can be reached from delayed callbacks, so a null or deleted parameter is passed
    // over.
    if (!isStillStored(parameter.get()))
        return;
    // Clearing leaves the parameter enabled and without error or waiting state. A caller that
    // wants it closed must disable it afterwards, not before.
    parameter->setIsEnabled(true);
    parameter->setIsError(false);
    parameter->setIsWaiting(false);
    // What has to be emptied depends on the kind. A priority outside 0 to 3 has only its flags and
    // its attached photos reset.
    switch (parameter->typePriority()) {
    case 0:
        if (auto *list = dynamic_cast<ZLReportListParameter *>(parameter.get()))
            for (const Ref<ZLReportAllowedMember> &member : list->selectedMembers())
                list->removeSelectedMembersObject(member.get());
        if (auto *table = dynamic_cast<ZLReportTableParameter *>(parameter.get()))
            table->wipeItems();
        parameter->setSelectedValue(QStringLiteral(""));
        break;
    case 1:
        if (auto *simple = dynamic_cast<ZLReportSimleListParameter *>(parameter.get())) {
            removeSelectedRows(*simple);
            parameter->setSelectedValue(QStringLiteral(""));
        } else if (auto *colour = dynamic_cast<ZLReportColorParameter *>(parameter.get())) {
            removeSelectedRows(*colour);
            parameter->setSelectedValue(QStringLiteral(""));
        }
        break;
    case 2:
        if (auto *collection = dynamic_cast<ZLReportDynamicCollectionParameter *>(parameter.get())) {
            removeSelectedRows(*collection);
            // The filtered rows were computed from the sources' old values, so they go together
            // with the selection.
            for (const auto &row : collection->filteredRows())
                collection->removeFilteredRowsObject(row.get());
        }
        parameter->setSelectedValue(QStringLiteral(""));
        break;
    case 3:
        if (auto *list = dynamic_cast<ZLReportParameterizedParameter *>(parameter.get())) {
            removeSelectedRows(*list);
            // The rows themselves are dropped too, along with the message and the request that
            // belonged to them. The list has nothing to offer until a new answer is stored.
            list->setParameterizedDataItem(nullptr);
        }
        parameter->setSelectedValue(QStringLiteral(""));
        parameter->setAlertMsg(QStringLiteral(""));
        parameter->setRequestDict(QVariantMap());
        break;
    default:
        break;
    }
    // The two kinds of picture are cleared differently: a signature is deleted from its store
    // context, while photos are only detached from the parameter.
    if (parameter->disclosureType() == 6) {
        if (const Ref<ZLPhoto> signature = parameter->signaturePhoto())
            if (platform::store::Context *context = signature->managedObjectContext())
                context->deleteObject(signature.get());
    } else if (parameter->disclosureType() == 7) {
        for (const Ref<ZLPhoto> &photo : parameter->photos())
            parameter->removePhotosObject(photo.get());
    }
}

// --- Dependents ---

bool ParametrizedScreenViewController::isAllFilledForParameter(const Ref<ZLReportParameterizedParameter> &parameter) const
{
    if (!parameter)
        return false;
    for (const Ref<ZLReportParameterizedSource> &source : parameter->sources()) {
        if (source->sourceType() != QLatin1String("Parameter"))
            continue;
        const Ref<ZLReportParameter> from = parameter->sourceParameterWithID(source->sourceID());
        if (!from || from->selectedValue().isEmpty())
            return false;
    }
    return true;
}

// Tells whether a change of this parameter would affect another one. Both the object's class and
// its type string must fit, the same two conditions `refreshDependents` sets before it touches a
// dependent.
bool ParametrizedScreenViewController::hasParameterforSourceParameter(const Ref<ZLReportParameter> &parameter) const
{
    if (!parameter || !m_report)
        return false;
    const QString id = parameter->parameterID();
    for (const Ref<ZLReportParameter> &dependent : m_report->parametersArrayWithSourceType()) {
        if (const auto collection = ref_cast<ZLReportDynamicCollectionParameter>(dependent))
            if (dependent->type() == QLatin1String("DynamicCollection") && collection->isSourceParameter(id))
                return true;
        if (const auto list = ref_cast<ZLReportParameterizedParameter>(dependent))
            if (dependent->type() == QLatin1String("ParameterizedList") && list->isSourceParameter(id))
                return true;
    }
    return false;
}

void ParametrizedScreenViewController::fillParametersforSourceParameter(const Ref<ZLReportParameter> &parameter)
{
    // Each dependent is refreshed once per change: server data that names a cycle of sources
    // (A from B, B from A) would otherwise refresh without end.
    QSet<const ZLReportParameter *> visited;
    // Seeded with the starting parameter so that a chain leading back to it stops. If A feeds
    // collection B and B feeds A, B is refreshed once and A is skipped when B's dependents are
    // walked.
    if (parameter)
        visited.insert(parameter.get());
    refreshDependents(parameter, visited);
}

// Walks the parameters that take their values from this one. Collections are refilled at once and
// the walk goes on from them; lists go to the server, and their own dependents follow when their
// rows have landed.
void ParametrizedScreenViewController::refreshDependents(const Ref<ZLReportParameter> &parameter,
                                                         QSet<const ZLReportParameter *> &visited)
{
    if (!parameter || !m_report || !isStillStored(parameter.get()))
        return;
    const QString id = parameter->parameterID();
    for (const Ref<ZLReportParameter> &dependent : m_report->parametersArrayWithSourceType()) {
        if (visited.contains(dependent.get()))
            continue;
        const int section = sectionOfParameter(dependent.get());
        if (dependent->type() == QLatin1String("DynamicCollection")) {
            const auto collection = ref_cast<ZLReportDynamicCollectionParameter>(dependent);
            if (!collection || !collection->isSourceParameter(id))
                continue;
            // Marked before the recursion below, so a chain that comes back to this collection
            // finds it already handled.
            visited.insert(dependent.get());
            // Clear, then default, then the dependents: each step reads what the one before it
            // left. The section is redrawn last, when the value is final.
            clearSelectedValuesForParameter(dependent);
            fillDefaultValueForParameter(dependent);
            refreshDependents(dependent, visited);
            if (section >= 0)
                updateParameterValuesChangedForIndex(unsigned(section));
        } else if (dependent->type() == QLatin1String("ParameterizedList")) {
            const auto list = ref_cast<ZLReportParameterizedParameter>(dependent);
            if (!list || !list->isSourceParameter(id))
                continue;
            visited.insert(dependent.get());
            // The changed source may be only one of several. The list is requested once all its
            // parameter sources have a value; a list fed by two parameters of which one is empty
            // goes to the branch for lost values below.
            if (isAllFilledForParameter(list)) {
                const Ref<ZLSearchSource> search = list->searchSource();
                if (!search) {
                    clearSelectedValuesForParameter(dependent);
                    requestDataItemForParameterizedParameter(list);
                } else {
                    list->setIsEnabled(true);
                    // A searchable list is opened for the picker at once. Its rows are asked for
                    // again only if a search value is already set; otherwise the present selection
                    // stays.
                    if (!search->parameterValue().isEmpty()) {
                        clearSelectedValuesForParameter(dependent);
                        requestDataItemForParameterizedParameter(list);
                    }
                }
                continue;
            }
            // A source lost its value: the list has nothing to be computed from.
            auto settle = [](ParametrizedScreenViewController &screen, const Ref<ZLReportParameterizedParameter> &list) {
                // This may run after the cancel has come back, when the list could have been
                // deleted.
                if (!isStillStored(list.get()))
                    return;
                list->setIsWaiting(false);
                screen.clearSelectedValuesForParameter(list);
                // Has to follow the clearing, which enables the parameter. The default step after
                // it may open the list again, but only a searchable one whose sources are filled.
                list->setIsEnabled(false);
                screen.fillDefaultValueForParameter(list);
                // The delayed path runs after the caller's visited set has gone out of scope, so a
                // new one is started here, seeded with this list.
                QSet<const ZLReportParameter *> again{list.get()};
                screen.refreshDependents(list, again);
                const int section = screen.sectionOfParameter(list.get());
                if (section >= 0)
                    screen.updateParameterValuesChangedForIndex(unsigned(section));
            };
            // A list with a running request is settled only when the cancel reports back; one that
            // isn't waiting is settled at once.
            if (list->isWaiting()) {
                // The running request is stale from now on, whether or not the cancel reaches it.
                m_listGenerations[list->parameterID()] += 1;
                std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
                // The count was raised first, so the cancelled request's own answer is dropped as
                // stale and doesn't clear the waiting state. `settle` does that, on the main
                // queue, if the screen still exists.
                ServerManager::defaultManager().cancelParameterTaskWithID(list->parameterID(), [weak, list, settle] {
                    platform::dispatch::Queue::main()->async([weak, list, settle] {
                        if (auto screen = weak.lock())
                            settle(*screen, list);
                    });
                });
            } else {
                list->setIsEnabled(false);
                settle(*this, list);
            }
        }
    }
}

// --- List requests ---

QJsonArray ParametrizedScreenViewController::credentialsOrNothing(bool *missing) const
{
    *missing = false;
    // An empty array with `missing` false means that no credential is needed, while `missing` true
    // means that the user has to sign in. Callers must therefore look at the flag, not at the
    // array. The pointer must not be null.
    QJsonArray entries;
    if (!m_report)
        return entries;
    for (const auto &credential : m_report->externalCredentials()) {
        if (!credential || credential->type() != QLatin1String("SalesForce"))
            continue;
        const QString token = Coffer::loadStringForKey(QStringLiteral("zlsftoken"));
        const QString instance = Coffer::loadStringForKey(QStringLiteral("zlsfinstanceurl"));
        // One incomplete credential voids the whole result, so entries already collected are never
        // sent on their own.
        if (token.isEmpty() || instance.isEmpty()) {
            *missing = true;
            return {};
        }
        // The token and the instance come from the same two stored keys for each Salesforce entry;
        // only the credential's id and type differ.
        entries.append(QJsonObject{{QStringLiteral("Token"), token},
                                   {QStringLiteral("InstanceURL"), instance},
                                   {QStringLiteral("CredentialType"), credential->type()},
                                   {QStringLiteral("CredentialID"), credential->credentialID()}});
    }
    return entries;
}

// Builds the body for one list from the values of its source parameters. An empty result makes
// `requestList` ask for a sign-in instead of sending, and missing credentials are one reason for
// it.
std::optional<QJsonObject> ParametrizedScreenViewController::requestDictForParameter(const Ref<ZLReportParameterizedParameter> &parameter) const
{
    if (!parameter || !m_report)
        return std::nullopt;
    QJsonObject body{{QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
                     {QStringLiteral("ReportID"), m_report->reportID()},
                     {QStringLiteral("ParameterID"), parameter->parameterID()},
                     {QStringLiteral("Parameters"), QJsonArray::fromVariantList(parameter->sourceParametersValuesArray())}};
    if (!m_report->externalCredentials().isEmpty()) {
        bool missing = false;
        const QJsonArray credentials = credentialsOrNothing(&missing);
        if (missing)
            return std::nullopt;
        body.insert(QStringLiteral("ExternalCredentials"), credentials);
    }
    return body;
}

// Entry point for a new request, with the list's one renewal still unused.
void ParametrizedScreenViewController::requestDataItemForParameterizedParameter(const Ref<ZLReportParameterizedParameter> &parameter)
{
    requestList(parameter, 0);
}

// Marks the list as waiting and closed, and shows that before the request goes out, so the user
// can't pick from rows about to be replaced. `renewals` is handed to the reply handler, which uses
// it to allow only one token renewal.
void ParametrizedScreenViewController::requestList(const Ref<ZLReportParameterizedParameter> &parameter, int renewals)
{
    if (!isStillStored(parameter.get()))
        return;
    const int section = sectionOfParameter(parameter.get());
    parameter->setIsWaiting(true);
    parameter->setIsEnabled(false);
    if (section >= 0)
        updateParameterValuesChangedForIndex(unsigned(section));
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    const std::optional<QJsonObject> body = requestDictForParameter(parameter);
    if (!body) {
        showSalesForcePopupWithCompletion([weak, parameter](bool signedIn) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (signedIn) {
                screen->requestList(parameter, 0);
                return;
            }
            ZLOG(QStringLiteral("getSFTokenFail"));
            screen->alert(QString(), AuthenticationFailed);
        });
        return;
    }
    // A newer request for the same parameter makes this one's answer stale.
    const quint64 generation = ++m_listGenerations[parameter->parameterID()];
    // The answer holds the parameter strongly but the screen weakly, so a pending request doesn't
    // keep a closed screen alive.
    ListReplyHandler answer = [weak, parameter, generation, renewals](const std::optional<QJsonObject> &reply,
                                                                       const platform::Error &error) {
        if (auto screen = weak.lock())
            screen->handleListReply(parameter, generation, reply, error, renewals);
    };
    // An injected requester replaces the server call, with the same body and handler.
    if (m_listRequester)
        m_listRequester(*body, std::move(answer));
    else
        ReplyOnce::request(ServerPurpose::ParameterizedParameterDataItem, *body, std::move(answer));
}

// The final state of a failed list: not loading, marked with an error and closed. It shows no
// message, so callers that want one raise the alert themselves.
void ParametrizedScreenViewController::listFailed(const Ref<ZLReportParameterizedParameter> &parameter)
{
    parameter->setIsWaiting(false);
    parameter->setIsError(true);
    parameter->setIsEnabled(false);
    const int section = sectionOfParameter(parameter.get());
    if (section >= 0)
        updateParameterValuesChangedForIndex(unsigned(section));
}

// Takes a list's answer from the first checks to the stored rows. The checks on the parameter and
// on the generation come first, because a late answer must not touch a deleted list or one that a
// newer request has taken over.
void ParametrizedScreenViewController::handleListReply(const Ref<ZLReportParameterizedParameter> &parameter, quint64 generation,
                                                       const std::optional<QJsonObject> &reply, const platform::Error &error,
                                                       int renewals)
{
    if (!isStillStored(parameter.get()))
        return;
    if (m_listGenerations.value(parameter->parameterID()) != generation) {
        ZLOG(QStringLiteral("A stale list answer for parameter %1 was dropped").arg(parameter->parameterID()));
        return;
    }
    if (error) {
        if (platform::net::URLError::isCancelled(error)) {
            // Cancelled by the user or by a source that lost its value: nothing went wrong.
            parameter->setIsWaiting(false);
            const int section = sectionOfParameter(parameter.get());
            if (section >= 0)
                updateParameterValuesChangedForIndex(unsigned(section));
            return;
        }
        // A missing connection is shown only by the list's error state and the log. Other
        // transport errors also raise an alert.
        if (error.code() == platform::net::URLError::NotConnectedToInternet || ServerManager::isServerUnreachable(error)) {
            ZLOG(QStringLiteral("getParameterizedActionDIError no connection"));
            listFailed(parameter);
            return;
        }
        ZLOG(QStringLiteral("getParamDIError %1").arg(error.localizedDescription()));
        alert(QString(), ErrorReceivingData);
        listFailed(parameter);
        return;
    }
    const QJsonObject answer = reply.value_or(QJsonObject());
    const qint64 status = replyStatusCode(answer);
    // The first expiry renews the token and asks again with a count of 1; a second one finds 1 >=
    // 1 and ends in the failure above the renewal.
    if (status == 51104) {
        if (renewals >= 1) {
            // One renewal per request: a second expiry is the failure.
            alert(QString(), replyMessage(answer, ErrorReceivingData));
            listFailed(parameter);
            return;
        }
        std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
        // Uses the same injected or default renewal as the report request. The list stays marked
        // as waiting while it runs.
        auto renewal = m_revalidateToken ? m_revalidateToken : RenewalHandler([](auto done) {
            SFHandler::defaultHandler().revalidateTokenWithCompletion(std::move(done));
        });
        renewal([weak, parameter](int result, const QString &message) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (result == 1) {
                // The repeated request gets a generation of its own, so the answer to the first
                // one can't be taken for its result.
                screen->requestList(parameter, 1);
            } else if (result == 2) {
                screen->showSalesForcePopupWithCompletion([weak, parameter, message](bool signedIn) {
                    auto screen = weak.lock();
                    if (!screen)
                        return;
                    if (signedIn) {
                        screen->requestList(parameter, 1);
                        return;
                    }
                    ZLOG(QStringLiteral("getReportError new refresh token error %1").arg(message));
                    screen->alert(QString(), message);
                    // Nothing more will answer: the list ends failed, not loading for ever.
                    screen->listFailed(parameter);
                });
            } else if (result == 3) {
                ZLOG(QStringLiteral("getReportError %1").arg(message));
                screen->alert(QString(), message);
                screen->listFailed(parameter);
            }
        });
        return;
    }
    if (!ServerManager::isStatusSuccess(status)) {
        const QString message = replyMessage(answer, ErrorReceivingData);
        alert(QString(), message);
        ZLOG(QStringLiteral("Error get parameterized Msg:%1").arg(message));
        listFailed(parameter);
        return;
    }
    const QJsonValue msg = answer.value(QLatin1String("Msg"));
    // Only status 2 with a text keeps a message on the list. Any other success empties it, so a
    // message from an earlier answer doesn't linger.
    parameter->setAlertMsg(status == 2 && msg.isString() ? msg.toString() : QStringLiteral(""));
    const QJsonValue data = answer.value(QLatin1String("Data"));
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // Worked out now, because the reply is no longer at hand when the write reports a failure.
    const QString failure = replyMessage(answer, ErrorReceivingData);
    // Data that isn't an object is passed on as an empty one; the write's result then decides
    // between success and failure.
    const QJsonObject list = data.isObject() ? data.toObject() : QJsonObject();
    // The list is written on the store's queue, which takes a while for a long one: its rows are
    // shown from the reply meanwhile and Submit turns on, while a tap on them or a submit waits
    // for the write. Without rows to show, the list stays waiting until it lands.
    m_table.listImportStarted();
    // Kept for the callback, which has to end the rows shown ahead in the section where they were
    // put. Later redraws look the section up again.
    const int shownSection = sectionOfParameter(parameter.get());
    if (shownSection >= 0)
        if (const std::optional<QStringList> texts = ZLCoreDataImport::parameterListTexts(list); texts && !texts->isEmpty()) {
            parameter->setIsWaiting(false);
            parameter->setIsError(false);
            parameter->setIsEnabled(true);
            // The generation goes along so that the call ending these rows can name the same
            // request, not one that started since.
            m_table.showListAhead(shownSection, generation, dataCellModelForIndex(unsigned(shownSection)), *texts);
            reloadTableSection(shownSection);
        }
    // Called after the flags are settled, and again when the write has ended.
    updateSubmitForLists();
    // The importer is given the parameter's id rather than the object, since the write happens on
    // the store's own queue. The reply's rows may already be on screen by now, but the selection
    // is made only from stored rows.
    ZLCoreDataImport::saveDataItemForReportParameterizedParameter(
        list, parameter->objectID(), [weak, parameter, generation, failure, shownSection](bool saved) {
            // Back to the main queue, because everything that follows touches the table, the
            // parameter or the screen.
            platform::dispatch::Queue::main()->async([weak, parameter, generation, failure, saved, shownSection] {
                auto screen = weak.lock();
                if (!screen)
                    return;
                // Matches the start announced before the write. It comes before all the exits
                // below, so stale and failed writes are counted as ended too.
                screen->m_table.listImportEnded();
                // While the write ran, the list may have been deleted or requested again. Only a
                // current answer may change its state.
                const bool current = isStillStored(parameter.get())
                                     && screen->m_listGenerations.value(parameter->parameterID()) == generation;
                if (current && !saved)
                    // What waited for these rows has nothing to act on.
                    screen->m_table.dropWaitingWork();
                if (shownSection >= 0)
                    screen->m_table.endListAhead(shownSection, generation, screen->dataCellModelForIndex(unsigned(shownSection)));
                screen->updateSubmitForLists();
                // The newer request owns the list's flags and value, so they are left alone. Work
                // that was held back for the write still gets its turn.
                if (!current) {
                    screen->m_table.runStoredWork();
                    return;
                }
                if (!saved) {
                    screen->alert(QString(), failure);
                    screen->listFailed(parameter);
                    return;
                }
                parameter->setIsWaiting(false);
                parameter->setIsError(false);
                // The rows were written outside this object, so it is refreshed before the default
                // is chosen from them.
                if (const auto context = ZLCoreData::mainContext())
                    context->refreshObject(parameter.get(), true);
                screen->fillDefaultValueForParameter(parameter);
                const int section = screen->sectionOfParameter(parameter.get());
                if (section >= 0)
                    screen->updateParameterValuesChangedForIndex(unsigned(section));
                // Runs after the default is set, because dependents read this list's value. Lists
                // among them may now send requests of their own.
                screen->fillParametersforSourceParameter(parameter);
                // Taps and submits that were held back run last, when the rows, the default and
                // the dependents are in place.
                screen->m_table.runStoredWork();
                // The carried-over value of a list waits for its first list; steps run one at a
                // time in the order the lists arrived, on the main queue with the table.
                platform::dispatch::Queue::main()->async([weak, parameter] {
                    auto screen = weak.lock();
                    if (!screen || !isStillStored(parameter.get()))
                        return;
                    // A carried value is applied once. Taking the list off first means that later
                    // answers, say after a source change, don't put the old value over a newer
                    // choice.
                    if (!screen->m_notYetPrefilledParameters.contains(parameter))
                        return;
                    screen->m_notYetPrefilledParameters.removeAll(parameter);
                    const QVariant given =
                        screen->m_preFilledParameters.value(parameter->parameterID()).toMap().value(QStringLiteral("value"));
                    // Rows are stored by now, so the value can be matched by name. Anything but a
                    // string is looked up as an empty name.
                    screen->fillValueForParameterizedParameter(given.typeId() == QMetaType::QString ? given.toString() : QString(),
                                                               parameter);
                    // The value may differ from the default the dependents were just refreshed
                    // with, so they are refreshed again. A dependent list asked for a second time
                    // gets a new generation, which makes the first answer stale.
                    screen->fillParametersforSourceParameter(parameter);
                });
            });
        });
}
