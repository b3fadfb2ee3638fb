#include "server/ServerManager.h"
#include "server/ReplyOnce.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/ZLService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetError.h"

#include <cmath>

namespace {

const QString kPollFailedTitle = QStringLiteral("Action execution");
const QString kPollCompletedTitle = QStringLiteral("Action completed");
const QString kPollTimeoutMessage = QStringLiteral("Action timeout expired");

// One polling run for one write-back: the values every poll carries on to the next.
struct PollChain
{
    qint64 writeBackID = 0;
    QString actionName;
    qint64 count = 0;
    std::optional<QVariantMap> cellData;
    ServerManager::PollingCompletion comp;
    // The polling generation the chain began in; cancelPolling moves past it.
    quint64 generation = 0;
};

bool pollChainCancelled(const PollChain &chain)
{
    return chain.generation != ServerManager::defaultManager().pollingGeneration();
}
using PollChainRef = std::shared_ptr<PollChain>;

// A whole number that a 64-bit integer holds; none for anything else (converting one beyond
// that range is undefined).
std::optional<qint64> pollWholeNumber(double number)
{
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9.2e18)
        return std::nullopt;
    return qint64(number);
}

std::optional<qint64> pollWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return pollWholeNumber(value.toDouble());
}

// The data cell a chain records its outcome on, as the caller named it.
struct PollCellAddress
{
    QString dataItemID;
    QString columnID;
    QString updateID;
    qint64 rowID = 0;
};

// All four members with their types, else none. A row given as text is refused: the caller
// names rows by their numbers.
std::optional<PollCellAddress> pollCellAddress(const QVariantMap &data)
{
    const QVariant dataItemID = data.value(QStringLiteral("DataItemID"));
    const QVariant columnID = data.value(QStringLiteral("ColumnID"));
    const QVariant updateID = data.value(QStringLiteral("UpdateID"));
    const QVariant rowID = data.value(QStringLiteral("RowID"));
    for (const QVariant *text : {&dataItemID, &columnID, &updateID})
        if (text->typeId() != QMetaType::QString)
            return std::nullopt;
    std::optional<qint64> row;
    switch (rowID.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        row = rowID.toLongLong();
        break;
    case QMetaType::Double:
        row = pollWholeNumber(rowID.toDouble());
        break;
    default:
        break;
    }
    if (!row)
        return std::nullopt;
    return PollCellAddress{dataItemID.toString(), columnID.toString(), updateID.toString(), *row};
}

// The stored cell the chain's cell data names, or none (logged): an outcome is reported
// whether or not a cell can record it.
platform::store::Ref<ZLDICell> pollCell(const PollChain &chain)
{
    if (!chain.cellData)
        return {};
    const std::optional<PollCellAddress> address = pollCellAddress(*chain.cellData);
    if (!address) {
        ZLOG_WARNING(QStringLiteral("write-back %1: the cell data does not name a cell").arg(chain.writeBackID));
        return {};
    }
    platform::store::Ref<ZLDICell> cell = ZLCoreData::diCellFordataItemID(
        address->dataItemID, address->columnID, QString::number(address->rowID), address->updateID);
    if (!cell || !cell->managedObjectContext()
        || !cell->managedObjectContext()->objectWithID(cell->objectID())) {
        ZLOG_WARNING(QStringLiteral("write-back %1: its cell is no longer in the store").arg(chain.writeBackID));
        return {};
    }
    return cell;
}

// Ends a chain with its one report: the cell's write-back status first (on the main-context
// object and then saved), then comp, then the notification when one is asked for.
void finishPollChain(const PollChainRef &chain, DispatchStatus status, const QString &message,
                     const std::optional<QString> &notificationTitle)
{
    auto report = [chain, status, message, notificationTitle] {
        if (chain->comp)
            chain->comp(status, message);
        if (notificationTitle)
            ZLService::sendLocalNotification(*notificationTitle, message, std::nullopt);
    };
    const platform::store::Ref<ZLDICell> cell = pollCell(*chain);
    if (!cell) {
        report();
        return;
    }
    const int cellStatus = status == DispatchStatus::completed ? ZLDICell::StatusSucceeded : ZLDICell::StatusFailed;
    cell->setStatus(cellStatus);
    ZLCoreData::saveCellStatus(cell->objectID(), cellStatus, [report](const platform::Error &) {
        // A failed save is logged by the store gateway; the outcome still reaches the caller.
        report();
    });
}

void schedulePoll(PollChainRef chain);

void handlePollReply(const PollChainRef &chain, const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    // Cancelled by cancelPolling (its session went, or the chain was stopped while the reply
    // came): the chain ends without a report.
    if (pollChainCancelled(*chain) || (!reply && platform::net::URLError::isCancelled(error))) {
        ZLOG(QStringLiteral("write-back %1: polling cancelled").arg(chain->writeBackID));
        return;
    }
    if (!reply) {
        const QString message = error ? error.localizedDescription() : kPollTimeoutMessage;
        finishPollChain(chain, DispatchStatus::failed, message, kPollFailedTitle);
        return;
    }
    const qint64 status = pollWholeNumber(reply->value(QLatin1String("Status"))).value_or(0);
    const QString message = replyMessage(*reply, QStringLiteral(""));
    const QJsonValue showValue = reply->value(QLatin1String("ShowMessage"));
    const bool showMessage = showValue.isBool() && showValue.toBool();
    const std::optional<QString> failedTitle =
        showMessage ? std::optional<QString>(kPollFailedTitle) : std::nullopt;
    const bool pollsLeft = chain->count < ServerManager::maxPollingCount;

    if (!ServerManager::isStatusSuccess(status)) {
        if (pollsLeft) {
            auto next = std::make_shared<PollChain>(*chain);
            ++next->count;
            schedulePoll(next);
            return;
        }
        // The publisher never gave a result: for the caller that is a write-back that did not
        // go through, so no wait screen and no cell is left waiting.
        finishPollChain(chain, DispatchStatus::failed, message.isEmpty() ? kPollTimeoutMessage : message, failedTitle);
        return;
    }

    const qint64 result = pollWholeNumber(reply->value(QLatin1String("Result"))).value_or(0);
    if (result < 3) {
        if (pollsLeft) {
            auto next = std::make_shared<PollChain>(*chain);
            ++next->count;
            schedulePoll(next);
            return;
        }
        finishPollChain(chain, DispatchStatus::failed, message, failedTitle);
    } else if (result == 3) {
        finishPollChain(chain, DispatchStatus::completed, message,
                        showMessage ? std::optional<QString>(kPollCompletedTitle) : std::nullopt);
    } else {
        // 4 and 5 are failures; a result the publisher does not handle (6 and above) has not
        // completed either, and is reported the same way rather than left without an answer.
        finishPollChain(chain, DispatchStatus::failed, message, failedTitle);
    }
}

void schedulePoll(PollChainRef chain)
{
    const int delayMs = int(ServerManager::defaultManager().pollingDelay() * 1000.0);
    platform::dispatch::Queue::main()->after(delayMs, [chain = std::move(chain)] {
        // Stopped while it waited: no poll goes out for a user who signed out.
        if (pollChainCancelled(*chain)) {
            ZLOG(QStringLiteral("write-back %1: polling cancelled").arg(chain->writeBackID));
            return;
        }
        ServerManager::defaultManager().requestForPurpose(
            ServerPurpose::WriteBackStatus, QJsonObject{{QStringLiteral("WB_ID"), chain->writeBackID}},
            [chain](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                    const platform::Error &error) { handlePollReply(chain, reply, error); });
    });
}

} // namespace

void ServerManager::startPollingForWBID(qint64 WBID, const QString &actionName, qint64 startCount,
                                        const std::optional<QVariantMap> &cellDataDict, PollingCompletion comp)
{
    auto chain = std::make_shared<PollChain>();
    chain->writeBackID = WBID;
    chain->actionName = actionName;
    chain->count = startCount;
    chain->cellData = cellDataDict;
    chain->generation = pollingGeneration();
    // Shared by every poll of the chain and called at most once, at its end.
    auto once = std::make_shared<PollingCompletion>(std::move(comp));
    chain->comp = [once](DispatchStatus status, const QString &message) {
        PollingCompletion call = std::exchange(*once, nullptr);
        if (call)
            call(status, message);
    };
    schedulePoll(std::move(chain));
}

double ServerManager::pollingDelay() const
{
    const double forTesting = m_pollingIntervalForTesting.load();
    return forTesting > 0.0 ? forTesting : pollingInterval;
}

void ServerManager::setPollingIntervalForTesting(double seconds)
{
    m_pollingIntervalForTesting.store(seconds > 0.0 ? seconds : 0.0);
}
