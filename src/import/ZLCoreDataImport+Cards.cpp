// The card layouts of a report: Qt Designer documents that the publisher sends per application,
// kept in the store only and replaced when the server sends another update ID.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLXib.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/store/Context.h"

#include <QWidget>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// One card of the reply, with its document already checked.
struct CheckedCard
{
    QString name;
    QString updateID;
    QByteArray document;
};

// The document's bytes: one per number, its integer value taken modulo 256. Nothing when an
// element is not a number or the document is larger than any card the loader would accept.
std::optional<QByteArray> cardDocumentBytes(const QJsonValue &fileData)
{
    if (!fileData.isArray())
        return std::nullopt;
    const QJsonArray numbers = fileData.toArray();
    if (numbers.size() > kit::InterfaceDocumentLoader::MaximumDocumentSize)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(numbers.size());
    for (const QJsonValue &number : numbers) {
        if (!number.isDouble())
            return std::nullopt;
        const double value = std::trunc(number.toDouble());
        if (!std::isfinite(value))
            return std::nullopt;
        bytes.append(char(static_cast<unsigned char>(qint64(std::fmod(value, 256.0)) & 0xFF)));
    }
    return bytes;
}

// Checks every card of the reply with the interface-document loader, which builds widgets and
// so runs on the main thread. A refused card is left out, with the loader's error in the log.
std::vector<CheckedCard> checkedCards(const QJsonValue &cardUIFiles, bool *allAccepted)
{
    std::vector<CheckedCard> accepted;
    *allAccepted = true;
    if (!cardUIFiles.isArray())
        return accepted;
    for (const QJsonValue &entry : cardUIFiles.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue name = object.value(QLatin1String("FileName"));
        if (!name.isString()) {
            ZLOG_ERROR(QStringLiteral("A card without a file name was not stored"));
            *allAccepted = false;
            continue;
        }
        const std::optional<QByteArray> bytes = cardDocumentBytes(object.value(QLatin1String("FileData")));
        if (!bytes) {
            ZLOG_ERROR(QStringLiteral("The card %1 was not stored: its data is not a list of bytes").arg(name.toString()));
            *allAccepted = false;
            continue;
        }
        // An empty document stands for a card without a layout; the card views show nothing
        // for it, so it needs no check.
        if (!bytes->isEmpty()) {
            platform::Error error;
            const std::unique_ptr<QWidget> built = kit::InterfaceDocumentLoader::load(*bytes, &error);
            if (!built) {
                ZLOG_ERROR(QStringLiteral("The card %1 was not stored: %2").arg(name.toString(), error.localizedDescription()));
                *allAccepted = false;
                continue;
            }
        }
        const QJsonValue updateID = object.value(QLatin1String("UpdateID"));
        accepted.push_back({name.toString(), updateID.isString() ? updateID.toString() : QString(), *bytes});
    }
    return accepted;
}

void storeCheckedCards(std::shared_ptr<std::vector<CheckedCard>> cards, bool allAccepted, const QString &reportID,
                       ZLCoreDataImport::Completion comp)
{
    auto refused = std::make_shared<std::atomic_bool>(false);
    auto work = [cards, reportID, refused] {
        if (cards->empty())
            return;
        const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
        // A card belongs to the application of the report it was asked for, not to whichever
        // application happens to be current: without an owner it would never be found again,
        // and each import would add another copy.
        platform::store::Ref<ZLReport> report;
        if (const platform::Error readError = ZLCoreData::reportWithIDBack(reportID, report)) {
            ZLOG_ERROR(QStringLiteral("The cards of report %1 were not stored: %2").arg(reportID, readError.localizedDescription()));
            refused->store(true);
            return;
        }
        const platform::store::Ref<ZLFolder> folder = report ? report->folder() : platform::store::Ref<ZLFolder>();
        const platform::store::Ref<ZLApplication> application = folder ? folder->application() : platform::store::Ref<ZLApplication>();
        if (!application) {
            ZLOG_ERROR(QStringLiteral("The cards of report %1 were not stored: no one application holds that report").arg(reportID));
            refused->store(true);
            return;
        }
        for (const CheckedCard &card : *cards) {
            platform::store::Ref<ZLXib> xib = application->xibWithID(card.name);
            if (!xib) {
                xib = background->insert<ZLXib>();
                if (!xib)
                    continue;
                application->addXibsObject(xib.get());
            }
            if (xib->updateID().isNull() || xib->updateID() != card.updateID) {
                xib->setXibData(card.document);
                xib->setXibID(card.name);
                xib->setUpdateID(card.updateID.isNull() ? QStringLiteral("") : card.updateID);
            }
        }
    };
    auto done = [allAccepted, refused, comp = std::move(comp)](bool saved) {
        if (!saved)
            ZLOG_ERROR(QStringLiteral("Filed to save xib object"));
        if (comp)
            comp(saved && allAccepted && !refused->load());
    };
    ZLCoreData::perfomOnBackContextAndSave(std::move(work), std::move(done), false);
}

} // namespace

void ZLCoreDataImport::saveCards(const QJsonValue &cardUIFiles, const QString &reportID, Completion comp)
{
    auto run = [cardUIFiles, reportID, comp = std::move(comp)]() mutable {
        bool allAccepted = true;
        auto cards = std::make_shared<std::vector<CheckedCard>>(checkedCards(cardUIFiles, &allAccepted));
        storeCheckedCards(std::move(cards), allAccepted, reportID, std::move(comp));
    };
    // The documents are checked by building their widgets, which only the main thread may make.
    if (platform::dispatch::Queue::main()->isCurrent())
        run();
    else
        platform::dispatch::Queue::main()->async(std::move(run));
}
