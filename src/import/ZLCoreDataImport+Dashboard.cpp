// The grid group's shared steps: the dashboard tile layout, kept under the template ID and
// fetched again only for a new update ID, and the links from a template to its stored cards.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDashboardLayout.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "import/LeadingInteger_p.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"
#include "platform/store/FetchRequest.h"
#include "server/ServerManager.h"
#include "server/ServerPurpose.h"

#include <algorithm>
#include <limits>

using R = ZLImportReader;
using platform::store::Key;

namespace {

using importnumbers::leadingInteger;

bool isUnsetOrDifferent(const QString &stored, const QString &announced)
{
    return stored.isNull() || stored != announced;
}

} // namespace

ZLCoreDataImport::Ref<ZLDashboardLayout> ZLCoreDataImport::dashboardLayoutWithTemplateIDFromBack(const QString &templateID,
                                                                                                  platform::Error *error)
{
    platform::Error failure;
    const QList<Ref<ZLDashboardLayout>> found =
        ZLCoreData::backgroundContext()->fetch<ZLDashboardLayout>(Key(ZLDashboardLayout::Keys::templateID) == templateID, &failure);
    if (failure) {
        ZLOG_ERROR(QStringLiteral("DashBoardLayout id:%1 fetch error: %2").arg(templateID, failure.localizedDescription()));
        platform::setError(error, failure);
        return {};
    }
    return found.isEmpty() ? Ref<ZLDashboardLayout>() : found.first();
}

QJsonObject ZLCoreDataImport::requestDashboardLayoutForReport(const Ref<ZLReport> &report, const QString &tabID,
                                                              platform::Error *error)
{
    QString appID;
    if (report)
        if (const Ref<ZLFolder> folder = report->folder())
            if (const Ref<ZLApplication> application = folder->application())
                appID = application->appID();
    const QJsonObject body{{QStringLiteral("ApplicationID"), appID},
                           {QStringLiteral("ReportID"), report ? report->reportID() : QString()},
                           {QStringLiteral("TabID"), tabID}};
    // The import's queue waits here; the server client ends the wait with the data requests'
    // time-out (and a cancel of its tasks ends it at once), so the queue is never held for ever.
    platform::Error failure;
    const QJsonObject reply = ServerManager::defaultManager().syncRequestForPurpose(ServerPurpose::DashboardLayout, body, &failure);
    if (failure) {
        platform::setError(error, failure);
        return QJsonObject();
    }
    return reply;
}

void ZLCoreDataImport::parseDashboardLayout(const Ref<ZLGrid> &grid, const QJsonObject &dict, const Ref<ZLReport> &report)
{
    if (!grid)
        return;
    const ContextRef background = ZLCoreData::backgroundContext();
    const QString templateID = R::text(dict, QLatin1StringView("ID"));
    platform::Error lookup;
    Ref<ZLDashboardLayout> layout = dashboardLayoutWithTemplateIDFromBack(templateID, &lookup);
    if (lookup)
        return;
    if (!R::isText(dict, QLatin1StringView("LayoutsUpdateID"))) {
        if (layout)
            background->deleteObject(layout.get());
        return;
    }
    const QString updateID = R::text(dict, QLatin1StringView("LayoutsUpdateID"));
    if (!layout || isUnsetOrDifferent(layout->updateID(), updateID)) {
        platform::Error error;
        const QJsonObject reply = requestDashboardLayoutForReport(report, templateID, &error);
        if (error) {
            // Storing the empty reply under the new update ID would keep the dashboard without
            // tiles until the server announced yet another layout: the stored layout (if any)
            // stays as it was, and the next import asks again.
            ZLOG_WARNING(QStringLiteral("Dashboard layout of %1 not fetched: %2").arg(templateID, error.localizedDescription()));
        } else {
            if (!layout)
                layout = background->insert<ZLDashboardLayout>();
            if (layout) {
                layout->setUpdateID(updateID);
                layout->setTemplateID(templateID);
                layout->setCellsLayoutDictionary(reply.toVariantMap());
            }
        }
    }
    if (layout)
        grid->setDashboardLayout(layout.get());
}

bool ZLCoreDataImport::parseXibForTemplate(const Ref<ZLTemplate> &shown, const QString &xibID, const QJsonObject &templateDict,
                                           const Ref<ZLReport> &report)
{
    if (!shown)
        return false;
    const Ref<ZLFolder> folder = report ? report->folder() : Ref<ZLFolder>();
    Ref<ZLApplication> application = folder ? folder->application() : Ref<ZLApplication>();
    if (!application)
        application = ZLCoreData::currentApplicationBack();
    const Ref<ZLXib> card = application ? application->xibWithID(xibID) : Ref<ZLXib>();
    if (!card)
        return false;
    shown->addXibsObject(card.get());
    if (const std::optional<QJsonArray> cardMappings = R::array(templateDict, QLatin1StringView("CardMappings"))) {
        for (const QJsonValue &entry : *cardMappings) {
            if (!entry.isObject())
                continue;
            const QJsonObject object = entry.toObject();
            if (!R::isText(object, QLatin1StringView("CardName")) || R::text(object, QLatin1StringView("CardName")) != xibID)
                continue;
            const std::optional<QJsonArray> elements = R::array(object, QLatin1StringView("ElementMappings"));
            if (!elements)
                continue;
            for (const Ref<ZLXibMapping> &mapping : parseXibMappings(*elements, xibID))
                shown->addXibsMappingsObject(mapping.get());
            break;
        }
    }
    return true;
}

QList<ZLCoreDataImport::Ref<ZLXibMapping>> ZLCoreDataImport::parseXibMappings(const QJsonArray &mappings, const QString &xibID)
{
    QList<Ref<ZLXibMapping>> made;
    const ContextRef background = ZLCoreData::backgroundContext();
    for (const QJsonValue &entry : mappings) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        if (!R::isText(object, QLatin1StringView("CardElementID")))
            continue;
        Ref<ZLXibMapping> mapping = background->insert<ZLXibMapping>();
        if (!mapping)
            continue;
        bool friendlyName = false;
        const QJsonValue useName = object.value(QLatin1String("UseGridColumnFriendlyName"));
        if (useName.isBool())
            friendlyName = useName.toBool();
        else if (useName.isDouble())
            friendlyName = useName.toDouble() != 0.0;
        mapping->setViewTag(leadingInteger(R::text(object, QLatin1StringView("CardElementID"))));
        mapping->setGridColumnID(R::text(object, QLatin1StringView("GridColumnID")));
        mapping->setShowsData(!friendlyName);
        mapping->setActionID(R::text(object, QLatin1StringView("OutGridActionID")));
        mapping->setXibID(xibID);
        made.append(mapping);
    }
    return made;
}
