// The request bodies of an opening.

#include "opening/ReportOpeningFlow.h"

#include "config/Coffer.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Bundle.h"

#include <QSysInfo>
#include <QVersionNumber>

using platform::store::Ref;

namespace {

// The device's system version text ("12", "11.2").
QString systemVersionText()
{
    return QSysInfo::productVersion();
}

QJsonArray jsonArrayOf(const QVariantList &list)
{
    return QJsonArray::fromVariantList(list);
}

} // namespace

qint64 ReportOpeningFlow::statusOf(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(QLatin1String("Status"));
    return status.isDouble() ? qint64(status.toDouble()) : 0;
}

QJsonObject ReportOpeningFlow::performanceBody(const QVariantList &rows)
{
    const QString version =
        platform::Bundle::main().infoDictionary().value(QStringLiteral("CFBundleShortVersionString")).toString();
    return QJsonObject{
        {QStringLiteral("OS"), QStringLiteral("iOS %1").arg(systemVersionText())},
        {QStringLiteral("Device"), ZLService::deviceModel()},
        {QStringLiteral("Version"), ZLFormats::getFormatedVersion(version)},
        {QStringLiteral("PerformanceLogRows"), jsonArrayOf(rows)},
    };
}

QJsonObject ReportOpeningFlow::cardsBody(const Ref<ZLReport> &report, bool pad)
{
    QJsonArray updates;
    for (const Ref<ZLXib> &card : report->allXibsSet())
        updates.append(QJsonObject{{QStringLiteral("Key"), card->xibID()}, {QStringLiteral("Value"), card->updateID()}});
    const Ref<ZLFolder> folder = report->folder();
    const Ref<ZLApplication> application = folder ? folder->application() : nullptr;
    const int major = QVersionNumber::fromString(systemVersionText()).majorVersion();
    return QJsonObject{
        {QStringLiteral("CardUpdateIDs"), updates},
        {QStringLiteral("DeviceType"), pad ? QStringLiteral("ipad") : QStringLiteral("iphone")},
        {QStringLiteral("DeviceOS"), QStringLiteral("iOS %1").arg(qMax(major, 0)).toLower()},
        {QStringLiteral("ApplicationID"), application ? application->appID() : QString()},
        {QStringLiteral("ReportID"), report->reportID()},
    };
}

QJsonObject ReportOpeningFlow::regularReportBody(const Ref<ZLReport> &report, const QString &requestID)
{
    return QJsonObject{
        {QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
        {QStringLiteral("ReportID"), report->reportID()},
        {QStringLiteral("ReportUpdateID"), report->reportUpdateID()},
        {QStringLiteral("DataItemUpdateIDs"), jsonArrayOf(report->DataItemsUpdatesArray())},
        {QStringLiteral("RequestID"), requestID},
    };
}

QJsonObject ReportOpeningFlow::parametersBody(const Ref<ZLReport> &report)
{
    const std::optional<QVariantList> updates = report->ParametersDataItemsUpdatesArray();
    return QJsonObject{
        {QStringLiteral("ApplicationID"), ZLCoreData::currentAppID()},
        {QStringLiteral("ReportID"), report->reportID()},
        {QStringLiteral("ReportUpdateID"), report->reportUpdateID()},
        {QStringLiteral("DataItemUpdateIDs"), updates ? QJsonValue(jsonArrayOf(*updates)) : QJsonValue(QJsonValue::Null)},
    };
}

QJsonObject ReportOpeningFlow::hiddenParameterizedBody(const Ref<ZLReport> &report, const QJsonArray &parameters)
{
    // The report's own application, which a push may have opened outside the current one.
    const Ref<ZLFolder> folder = report->folder();
    const Ref<ZLApplication> application = folder ? folder->application() : nullptr;
    return QJsonObject{
        {QStringLiteral("ApplicationID"), application ? application->appID() : QString()},
        {QStringLiteral("ReportID"), report->reportID()},
        {QStringLiteral("ReportUpdateID"), report->reportUpdateID()},
        {QStringLiteral("DataItemUpdateIDs"), jsonArrayOf(report->DataItemsUpdatesArray())},
        {QStringLiteral("Parameters"), parameters},
    };
}

std::optional<QJsonArray> ReportOpeningFlow::externalCredentials(const Ref<ZLReport> &report, bool skipMissing)
{
    QJsonArray items;
    for (const Ref<ZLExternalCredential> &credential : report->externalCredentials()) {
        if (credential->type() != QLatin1String("SalesForce"))
            continue;
        const QString token = Coffer::loadStringForKey(QStringLiteral("zlsftoken"));
        const QString instance = Coffer::loadStringForKey(QStringLiteral("zlsfinstanceurl"));
        if (token.isEmpty() || instance.isEmpty()) {
            if (skipMissing)
                continue;
            return std::nullopt;
        }
        items.append(QJsonObject{
            {QStringLiteral("Token"), token},
            {QStringLiteral("InstanceURL"), instance},
            {QStringLiteral("CredentialType"), credential->type()},
            {QStringLiteral("CredentialID"), credential->credentialID()},
        });
    }
    return items;
}
