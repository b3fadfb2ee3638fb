// A page's actions against the sample publisher: the in-grid edit of one cell with the states it
// passes through per write-back outcome, and the value list of an in-grid parameterized
// parameter with its replies.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"

#include "actions/ZLActionWriteBack.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"

#include <QJsonArray>
#include <QSemaphore>
#include <QJsonDocument>

namespace cellactionstest {

using namespace reporttest;
namespace dispatch = platform::dispatch;

class CellActionsServerTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    Ref<ZLDICell> cell;
    std::vector<int> states;

    void SetUp() override
    {
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        ServerManager::defaultManager().setPollingIntervalForTesting(0.02);
        storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("Tasks"), {{QStringLiteral("Tasks"), QStringLiteral("Grid"), 1}});
        Ref<ZLDataItem> item = SharedStoreTest::main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_TASKS"));
        item->setUpdateID(QStringLiteral("tasks-1"));
        Ref<ZLDIColumn> column = SharedStoreTest::main()->insert<ZLDIColumn>();
        column->setColumnID(QStringLiteral("C4"));
        column->setName(QStringLiteral("Status"));
        column->setDataItem(item);
        Ref<ZLDIRow> row = SharedStoreTest::main()->insert<ZLDIRow>();
        row->setRowID(7);
        row->setDataItem(item);
        Ref<ZLDICell> made = SharedStoreTest::main()->insert<ZLDICell>();
        made->setColumnID(QStringLiteral("C4"));
        made->setValue(QStringLiteral("Open"));
        made->setColumn(column);
        made->setRow(row);
        SharedStoreTest::save();
        open(QStringLiteral("OPS_TASKS"));
        cell = ZLCoreData::diCellFordataItemID(QStringLiteral("DI_TASKS"), QStringLiteral("C4"), QStringLiteral("7"), QStringLiteral("tasks-1"));
        ASSERT_TRUE(cell);
        page(0)->onUpdate = [this](const QString &id) {
            if (id == QLatin1String("DI_TASKS") && cell)
                states.push_back(cell->status());
        };
    }

    void TearDown() override
    {
        cell = nullptr;
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    Ref<ZLAction> action(const QString &actionID, bool needUpdate)
    {
        const Ref<ZLAction> a = SharedStoreTest::main()->fetch<ZLAction>().front();
        a->setActionID(actionID);
        a->setName(QStringLiteral("Task action"));
        a->setWaitMode(QStringLiteral("Async"));
        a->setNeedUpdate(needUpdate);
        return a;
    }

    static QList<Ref<ZLActionDispatch>> records(DispatchStatus status)
    {
        return ZLActionsDispatchCenter::defaultCenter().dispatchActionsWithStatuses({status});
    }

    int writeBackRequests()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("json")).toObject().contains(QLatin1String("WB_Data")))
                ++count;
        return count;
    }
    QList<qint64> polledIDs()
    {
        QList<qint64> ids;
        for (const QJsonValue &entry : journal()) {
            const QJsonObject json = entry.toObject().value(QLatin1String("json")).toObject();
            if (json.contains(QLatin1String("WB_ID")))
                ids << json.value(QLatin1String("WB_ID")).toInteger();
        }
        return ids;
    }
};

struct CellCase
{
    const char *name;
    QString actionID;
    // A reply of its own for the write-back (empty: the publisher's).
    QString reply;
    bool stopPublisher;
    std::vector<int> states;
    QString value;
    QString alertTitle;
    int waitingRecords;
    int failedRecords;
    int polls; // -1: some
};

TEST_F(CellActionsServerTest, CellWriteBack_PassesThroughItsStatesPerOutcome)
{
    const CellCase cases[] = {
        {"completed", "A_COMPLETE", "", false, {4, 1, 2}, "Done", "", 0, 0, -1},
        {"failed while polled", "A_ESCALATE", "", false, {4, 1, 3}, "Open", "", 0, 1, -1},
        {"refused", "A_REFUSED", "", false, {4, 3}, "Open", "Request failed", 0, 0, 0},
        {"accepted without a result", "A_COMPLETE", "{\"Status\":1}", false, {4, 2}, "Done", "", 0, 0, 0},
        {"a negative result", "A_COMPLETE", "{\"Status\":1,\"Result\":-4}", false, {4, 2}, "Done", "", 0, 0, 0},
        {"a huge result", "A_COMPLETE", "{\"Status\":1,\"Result\":1e300}", false, {4, 2}, "Done", "", 0, 0, 0},
        {"a result that is an object", "A_COMPLETE", "{\"Status\":1,\"Result\":{}}", false, {4, 2}, "Done", "", 0, 0, 0},
        {"a status of the wrong type", "A_COMPLETE", "{\"Status\":[1],\"Msg\":5}", false, {4, 3}, "Open", "Request failed", 0, 0, 0},
        {"a server error", "A_COMPLETE", "<500>", false, {4, 3}, "Open", "", 0, 0, 0},
        {"publisher stopped", "A_COMPLETE", "", true, {4}, "Done", "Could not connect to the server.", 1, 0, 0},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stopPublisher)
            publisher.stop();
        cell->setValue(QStringLiteral("Open"));
        cell->setStatus(0);
        SharedStoreTest::save();
        states.clear();
        publisher.clearRecordedRequests();
        if (c.reply == QLatin1String("<500>")) {
            ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 500}, {"body", "{}"}}));
        } else if (!c.reply.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 200}, {"body", c.reply}}));
        }
        const int waiting = int(records(DispatchStatus::waiting).size());
        const int failed = int(records(DispatchStatus::failed).size());

        page(0)->sendActionWriteBackRequestWithAction(action(c.actionID, true), cell, QStringLiteral("Done"));
        EXPECT_EQ(cell->status(), int(ZLDICell::StatusSent)) << "sent at once";
        EXPECT_EQ(cell->value(), QStringLiteral("Done")) << "the new value shows at once";
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return states.size() >= c.states.size() && (c.states.size() > 1 || harness.currentAlert()); }, 20000))
            << "states " << states.size();
        dispatch::runMainFor(200);
        harness.flush();
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(cell->value(), c.value);
        EXPECT_FALSE(cell->hasChanges()) << "the state and the value are saved";
        EXPECT_EQ(int(records(DispatchStatus::waiting).size()) - waiting, c.waitingRecords);
        EXPECT_EQ(int(records(DispatchStatus::failed).size()) - failed, c.failedRecords);
        if (!c.stopPublisher) {
            if (c.polls < 0)
                EXPECT_FALSE(polledIDs().isEmpty());
            else
                EXPECT_EQ(polledIDs().size(), c.polls);
        }
        if (c.alertTitle.isEmpty() && c.reply != QLatin1String("<500>")) {
            EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        } else if (!c.alertTitle.isEmpty()) {
            EXPECT_EQ(harness.alertTitle(), c.alertTitle);
        }
        if (harness.currentAlert()) {
            harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        }
        if (c.stopPublisher) {
            ASSERT_TRUE(publisher.restart());
            setUseGateway(false);
        }
    }
}

TEST_F(CellActionsServerTest, CellWriteBack_BodyNamesTheActionTheRowAndItsWaitMode_AndANumberTextIsNotPolled)
{
    page(0)->sendActionWriteBackRequestWithAction(action(QStringLiteral("A_COMPLETE"), false), cell, QStringLiteral("Done"));
    EXPECT_EQ(cell->value(), QStringLiteral("Open")) << "an action that does not update keeps the value";
    ASSERT_TRUE(dispatch::runMainUntil([&] { return states.size() >= 3; }, 20000));
    const QJsonObject body = journal().first().toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
    EXPECT_EQ(body.value(QLatin1String("TabName")).toString(), QStringLiteral("Tasks"));
    const QJsonObject wb = body.value(QLatin1String("WB_Data")).toObject();
    EXPECT_EQ(wb.value(QLatin1String("Action")).toObject().value(QLatin1String("WaitMode")).toString(), QStringLiteral("Async"));
    const QJsonArray data = wb.value(QLatin1String("Rows")).toArray().at(0).toObject().value(QLatin1String("Data")).toArray();
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).toObject().value(QLatin1String("Name")).toString(), QStringLiteral("Status"));
    EXPECT_EQ(data.at(0).toObject().value(QLatin1String("Value")).toString(), QStringLiteral("Open"));

    // A publisher that writes its identifier as text names no write-back: nothing is polled.
    states.clear();
    publisher.clearRecordedRequests();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":1,\"Result\":\"17\"}"}}));
    page(0)->sendActionWriteBackRequestWithAction(action(QStringLiteral("A_COMPLETE"), false), cell, QStringLiteral("Done"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return states.size() >= 2; }, 20000));
    dispatch::runMainFor(300);
    EXPECT_TRUE(polledIDs().isEmpty());
    EXPECT_NE(states.back(), int(ZLDICell::StatusFailed));
}

TEST_F(CellActionsServerTest, CellDeletedMeanwhile_EndsQuietly)
{
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    page(0)->sendActionWriteBackRequestWithAction(action(QStringLiteral("A_REFUSED"), true), cell, QStringLiteral("Done"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    SharedStoreTest::main()->deleteObject(cell.get());
    SharedStoreTest::save();
    states.clear();
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST(WriteBackIDTest, OnlyWholeNumbersIdentifyAWriteBack)
{
    const std::vector<std::pair<QJsonValue, std::optional<qint64>>> cases = {
        {QJsonValue(0), 0}, {QJsonValue(42), 42}, {QJsonValue(QStringLiteral("17")), std::nullopt},
        {QJsonValue(-1), std::nullopt}, {QJsonValue(2.5), std::nullopt}, {QJsonValue(1e300), std::nullopt},
        {QJsonValue(QStringLiteral("-17")), std::nullopt}, {QJsonValue(QStringLiteral("17a")), std::nullopt},
        {QJsonValue(QStringLiteral("")), std::nullopt}, {QJsonValue(QStringLiteral("99999999999999999999")), std::nullopt},
        {QJsonValue(true), std::nullopt}, {QJsonValue(), std::nullopt}, {QJsonValue(QJsonObject()), std::nullopt},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(ZLActionWriteBack::writeBackID(value), expected) << QJsonDocument(QJsonArray{value}).toJson().toStdString();
}

// --- The value list of an in-grid parameterized parameter ---

struct ListCase
{
    const char *name;
    QString reply; // "<stop>": the publisher stopped
    bool completes;
    QString alertMsg;
    QString alert;
};

TEST_F(CellActionsServerTest, ParameterizedValueList_EachReplyEndsOnce)
{
    const QString items = QStringLiteral(
        "{\"DataItemID\":\"DI_PL\",\"UpdateID\":\"pl-1\",\"StructureType\":\"Simple List\",\"Columns\":["
        "{\"DataItemColumnID\":\"C1\",\"DataType\":\"System.String\"},{\"DataItemColumnID\":\"C2\",\"DataType\":\"System.String\"}],"
        "\"Rows\":[{\"ID\":1,\"C1\":\"A\",\"C2\":\"Alpha\"}]}");
    const QString noValues = QStringLiteral("No Values for source column.\nPlease try again or contact your administrator.");
    const ListCase cases[] = {
        {"status 2 with a message", QStringLiteral("{\"Status\":2,\"Msg\":\"Pick one <b>now</b>\",\"Data\":%1}").arg(items), true,
         "Pick one <b>now</b>", ""},
        {"success without data", "{\"Status\":1,\"Msg\":\"ignored\"}", true, "", ""},
        {"data that is no object", "{\"Status\":1,\"Data\":[1,2]}", true, "", ""},
        {"a message of the wrong type", "{\"Status\":2,\"Msg\":7}", true, "", ""},
        {"refused", "{\"Status\":0,\"Msg\":\"No\"}", false, "old", noValues},
        {"refused by the publisher (no list for it)", "", false, "old", noValues},
        {"publisher stopped", "<stop>", false, "old", "Could not connect to the server."},
    };
    const Ref<ZLAction> a = action(QStringLiteral("A_COMPLETE"), false);
    Ref<ZLActionParameterizedParameter> parameter = SharedStoreTest::main()->insert<ZLActionParameterizedParameter>();
    parameter->setParameterID(QStringLiteral("P_PL"));
    parameter->setType(QStringLiteral("ParameterizedList"));
    parameter->setAction(a);
    SharedStoreTest::save();
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        parameter->setAlertMsg(QStringLiteral("old"));
        publisher.clearRecordedRequests();
        if (c.reply == QLatin1String("<stop>")) {
            publisher.stop();
        } else if (!c.reply.isEmpty()) {
            ASSERT_TRUE(publisher.injectFault({{"purpose", 11}, {"fault", "error"}, {"httpStatus", 200}, {"body", c.reply}}));
        }
        int completions = 0;
        page(0)->sendRequestDataItemForParameterizedParameter(parameter, cell->row(), a, [&] { ++completions; });
        ASSERT_TRUE(dispatch::runMainUntil([&] {
            harness.flush(20);
            return (completions > 0 || harness.currentAlert()) && !page(0)->indicationViewController()->presentingViewController();
        }, 20000));
        dispatch::runMainFor(100);
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(parameter->alertMsg(), c.alertMsg);
        EXPECT_EQ(harness.alertMessage(), c.alert);
        if (harness.currentAlert()) {
            harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        }
        if (c.reply == QLatin1String("<stop>")) {
            ASSERT_TRUE(publisher.restart());
            continue;
        }
        // Answered by the publisher itself, the request is in its journal.
        if (!c.reply.isEmpty())
            continue;
        ASSERT_EQ(journal().size(), 1);
        const QJsonObject body = journal().first().toObject().value(QLatin1String("json")).toObject();
        EXPECT_EQ(body.value(QLatin1String("ParameterID")).toString(), QStringLiteral("P_PL"));
        EXPECT_EQ(body.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_COMPLETE"));
        EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
        EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("T_1"));
        EXPECT_TRUE(body.value(QLatin1String("Parameters")).isArray());
    }
}

// Once the list has come, it is being stored: the wait screen can no longer be cancelled (a
// tap would leave the values to show up anyway), and the completion runs once when it is stored.
TEST_F(CellActionsServerTest, ParameterizedValueList_BeingStored_CannotBeCancelled)
{
    const QString reply = QStringLiteral(
        "{\"Status\":1,\"Data\":{\"DataItemID\":\"DI_PL\",\"StructureType\":\"Simple List\",\"Columns\":["
        "{\"DataItemColumnID\":\"C1\"},{\"DataItemColumnID\":\"C2\"}],\"Rows\":[{\"ID\":1,\"C1\":\"A\",\"C2\":\"Alpha\"}]}}");
    const Ref<ZLAction> a = action(QStringLiteral("A_COMPLETE"), false);
    Ref<ZLActionParameterizedParameter> parameter = SharedStoreTest::main()->insert<ZLActionParameterizedParameter>();
    parameter->setParameterID(QStringLiteral("P_PL"));
    parameter->setType(QStringLiteral("ParameterizedList"));
    parameter->setAction(a);
    SharedStoreTest::save();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 11}, {"fault", "error"}, {"httpStatus", 200}, {"body", reply}}));
    auto gate = std::make_shared<QSemaphore>(0);
    struct Release
    {
        std::shared_ptr<QSemaphore> gate;
        ~Release() { gate->release(); ZLCoreData::stack().waitForBackgroundWork(); }
    } release{gate};
    ZLCoreData::backgroundContext()->perform([gate] { gate->acquire(); });

    int completions = 0;
    page(0)->sendRequestDataItemForParameterizedParameter(parameter, cell->row(), a, [&] { ++completions; });
    kit::Ref<ZLActivityIndicatorViewController> wait = page(0)->indicationViewController();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return wait->presentingViewController() && !wait->isCancelable(); }, 20000));
    dispatch::runMainFor(100);
    EXPECT_EQ(completions, 0) << "not before the list is stored";
    gate->release();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return completions > 0 && !wait->presentingViewController(); }, 20000));
    dispatch::runMainFor(100);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(parameter->parameterizedDataItem());
    EXPECT_EQ(parameter->parameterizedDataItem()->rowsCount(), 1);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

} // namespace cellactionstest
