#pragma once

// The activity center against the sample publisher on loopback: a fresh store, the publisher's
// task tracker with its write-back outcomes, kept actions made through the dispatch center, and
// a harness at a chosen profile for the log's screens.

#include "tests/server/ServerTestSupport.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActivityLogRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/test/Harness.h"

#include <QJsonArray>

namespace activitylogtest {

using platform::store::Ref;
namespace dispatch = platform::dispatch;

inline const QString kTasksReport = QStringLiteral("OPS_TASKS");

// A write-back body as the write-back paths build it, for one of the tracker's actions.
inline QVariantMap taskBody(const QString &actionID, const QString &actionName, const QString &task = QStringLiteral("T-1"))
{
    return QVariantMap{
        {QStringLiteral("ApplicationID"), QStringLiteral("OPS")},
        {QStringLiteral("ReportID"), kTasksReport},
        {QStringLiteral("TabID"), QStringLiteral("T_TASKS")},
        {QStringLiteral("TabName"), QStringLiteral("Tasks")},
        {QStringLiteral("WB_Data"),
         QVariantMap{{QStringLiteral("Action"),
                      QVariantMap{{QStringLiteral("ActionDescription"), QStringLiteral("")},
                                  {QStringLiteral("ActionID"), actionID},
                                  {QStringLiteral("ActionName"), actionName},
                                  {QStringLiteral("ButtonText"), QStringLiteral("Go")},
                                  {QStringLiteral("parameters"), QVariantList{}}}},
                     {QStringLiteral("Rows"),
                      QVariantList{QVariantMap{{QStringLiteral("Data"),
                                                QVariantList{QVariantMap{{QStringLiteral("Name"), QStringLiteral("Task")},
                                                                         {QStringLiteral("Value"), task}}}}}}}}},
    };
}

inline QVariantMap displayInfo(const QVariantList &parameters = {})
{
    return {{QStringLiteral("ParamsArray"), parameters},
            {QStringLiteral("ArbitaryInfo"), QVariantMap{{QStringLiteral("AppName"), QStringLiteral("Operations")},
                                                         {QStringLiteral("ReportName"), QStringLiteral("Tasks")},
                                                         {QStringLiteral("TabName"), QStringLiteral("Open tasks")}}}};
}

class ActivityLogTest : public servertest::ServerTest
{
protected:
    explicit ActivityLogTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerActivityLog();
    }

    void SetUp() override
    {
        servertest::ServerTest::SetUp();
        // The package's own look (colours, fonts, images) around the publisher on loopback.
        QVariantMap look =
            platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
        for (const QString &key : look.keys())
            if (key.endsWith(QLatin1String("Url")) || key.startsWith(QLatin1String("Gateway")))
                look.remove(key);
        applySkin(look);
        setUseGateway(false);
        ServerManager::defaultManager().setPollingIntervalForTesting(0.02);
        harness.recordNotifications({center().kDispatchUpdate});
    }

    void TearDown() override
    {
        publisher.releaseHeld();
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        servertest::ServerTest::TearDown();
    }

    static ZLActionsDispatchCenter &center() { return ZLActionsDispatchCenter::defaultCenter(); }

    // Keeps one action as the write-back paths do; its dispatch date `secondsAgo` in the past.
    Ref<ZLActionDispatch> keep(const QString &actionID, const QString &actionName, const QString &writeBackID,
                               DispatchStatus status, int secondsAgo = 0, const QVariantMap &info = displayInfo())
    {
        const platform::Error error =
            center().createDispatchAction(actionID, taskBody(actionID, actionName), info, writeBackID, status);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(writeBackID);
        EXPECT_TRUE(record);
        if (record && secondsAgo) {
            record->setDispatchDate(QDateTime::currentDateTime().addSecs(-secondsAgo));
            save();
        }
        return record;
    }

    // Every record, whatever its status.
    static QList<Ref<ZLActionDispatch>> allRecords()
    {
        const auto records = ZLCoreData::allActionDispatchs();
        return records ? *records : QList<Ref<ZLActionDispatch>>();
    }

    // The bodies the publisher received for write-backs, in order.
    QList<QJsonObject> sentWriteBacks()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")))
                bodies.append(entry.toObject().value(QLatin1String("json")).toObject());
        return bodies;
    }

    // Waits until no record is in progress (or the time is up).
    static bool settled(int timeoutMs = 10000)
    {
        return dispatch::runMainUntil([] { return center().dispatchActionsWithStatuses({DispatchStatus::inProgress}).isEmpty(); },
                                      timeoutMs);
    }

    // A stored action the log can find by identifier.
    Ref<ZLAction> storeAction(const QString &actionID, const QString &name)
    {
        const Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(actionID);
        action->setName(name);
        save();
        return action;
    }

    kit::test::Harness harness;
};

} // namespace activitylogtest
