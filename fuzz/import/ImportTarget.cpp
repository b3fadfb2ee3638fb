#include "fuzz/import/ImportTarget.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "import/ZLCoreDataImport.h"
#include "platform/store/Context.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <functional>

namespace {

// A store grows with what the inputs leave; it starts again now and then, so runs stay fast.
constexpr int kInputsPerStore = 500;

void ensureUser()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (ZLCoreData::currentUser() || !main)
        return;
    platform::store::Ref<ZLUser> user = main->insert<ZLUser>();
    user->setUserName(QStringLiteral("fuzz"));
    platform::Error error;
    if (!main->save(&error))
        std::abort();
}

// Runs one import and the main queue until its completion; a second call or none is a finding.
void runImport(const std::function<void(ZLCoreDataImport::Completion)> &start)
{
    int calls = 0;
    QEventLoop loop;
    start([&](bool) {
        ++calls;
        loop.quit();
    });
    if (calls == 0)
        loop.exec();
    // What the import queued after its completion (performance records) runs before the next.
    ZLCoreData::stack().waitForBackgroundWork();
    QCoreApplication::processEvents();
    if (calls != 1)
        std::abort();
}

} // namespace

namespace fuzz {

int importReply(const uint8_t *data, size_t size)
{
    // Kept for the whole process: torn down after the application object, its queues would wait
    // for an event loop that is gone.
    static StoreStack *stack = nullptr;
    static int inputs = 0;
    static bool hasUser = false;
    if (!stack) {
        stack = new StoreStack;
        StoreStack::setShared(stack);
        stack->registerCoreDataMergeNotif();
        ZLCoreDataImport::registerGridTemplateImports();
        ZLCoreDataImport::registerViewTemplateBodies();
    }
    if (++inputs % kInputsPerStore == 0) {
        ZLCoreData::reCreateDataBase();
        hasUser = false;
    }
    if (!hasUser) {
        ensureUser();
        hasUser = true;
    }

    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject reply = document.object();
    if (reply.contains(QLatin1String("Applications")) || reply.contains(QLatin1String("ExternalCredentials")))
        runImport([&](ZLCoreDataImport::Completion done) { ZLCoreDataImport::saveApplicationsList(reply, std::move(done)); });
    const QJsonValue replyData = reply.value(QLatin1String("Data"));
    // A parameters reply names its report; an action data reply's list belongs to no stored action.
    if (reply.value(QLatin1String("Parameters")).isArray() && !reply.value(QLatin1String("Parameters")).toArray().isEmpty()) {
        const platform::store::Ref<ZLReport> report = ZLCoreData::reportWithID(reply.value(QLatin1String("ReportID")).toString());
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveParameters(reply.value(QLatin1String("Parameters")).toArray(),
                                             report ? report->objectID() : platform::store::ObjectID(), std::move(done));
        });
    }
    if (replyData.isArray())
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveData(replyData.toArray(), platform::store::ObjectID(), std::move(done));
        });
    if (replyData.isObject()) {
        const QJsonObject items = replyData.toObject();
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveData(items, [](float) {}, std::move(done), platform::store::Ref<ZLReport>());
        });
        if (items.contains(QLatin1String("DataItemID")))
            runImport([&](ZLCoreDataImport::Completion done) { ZLCoreDataImport::saveData(reply, QStringLiteral("History"), std::move(done)); });
    }
    const QJsonValue metadata = reply.value(QLatin1String("ReportMetaData"));
    if (metadata.isObject()) {
        const QString reportID = metadata.toObject().value(QLatin1String("ReportID")).toString();
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveReport(metadata.toObject(), reportID, [](float) {}, std::move(done));
        });
    }
    return 0;
}

} // namespace fuzz
