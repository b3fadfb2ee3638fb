// The sample publisher's catalogue, reports, lists, write-backs and status polling, over HTTP.

#include "SamplePublisherSupport.h"

#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>

namespace {

// --- Catalogue, reports and their update identifiers -------------------------------------------

TEST_F(SamplePublisher, Applications_ListTheUsersApplicationsWithReportSummaries)
{
    // No sign-in comes before the request: startPublisher() is enough for tests that post without
    // a token. Those that pass one call requireTokens() before the start and signIn() after it.
    startPublisher();
    const HttpReply reply = post("Application", {{"OS", "IOS"}, {"Device", "ipad"}});
    EXPECT_EQ(statusOf(reply), 1);
    EXPECT_TRUE(reply.json.value(QLatin1String("ExternalCredentials")).isArray());
    const QJsonArray apps = reply.json.value(QLatin1String("Applications")).toArray();
    // The order of the applications is part of what is checked: index 0 must be SALES and the
    // default, index 1 must not be the default.
    ASSERT_EQ(apps.size(), 2);
    const QJsonObject sales = apps.at(0).toObject();
    EXPECT_EQ(text(sales, "ApplicationID"), QStringLiteral("SALES"));
    EXPECT_TRUE(sales.value(QLatin1String("IsDefault")).toBool());
    EXPECT_FALSE(apps.at(1).toObject().value(QLatin1String("IsDefault")).toBool());
    // Only the first folder and its first report are read, so their order in the sample data
    // matters. If a level is absent, Qt's conversions give an empty object and the comparisons
    // below fail without a crash.
    const QJsonObject folder = sales.value(QLatin1String("Folders")).toArray().at(0).toObject();
    EXPECT_EQ(text(folder, "FolderName"), QStringLiteral("Customers"));
    const QJsonObject summary = folder.value(QLatin1String("Reports")).toArray().at(0).toObject();
    EXPECT_EQ(text(summary, "ReportID"), QStringLiteral("SALES_CUSTOMERS"));
    EXPECT_EQ(text(summary, "ReportType"), QStringLiteral("SharedSlicers"));
    EXPECT_TRUE(summary.value(QLatin1String("ReportIcon")).isObject());
    // Summaries carry no metadata: that comes with the report request.
    EXPECT_FALSE(summary.contains(QLatin1String("Tabs")));
    // The update identifier is left out as well; the client gets it in the ReportMetaData of a
    // report request, where the next test reads it.
    EXPECT_FALSE(summary.contains(QLatin1String("ReportUpdateID")));
}

// The client names the metadata version and the data item versions it holds, and the reply carries
// only what differs. The two are independent, so the table goes through all four combinations,
// each with a status of its own. For example, current metadata with "orders-0" gives 51062: no
// metadata, but DI_ORDERS is sent.
TEST_F(SamplePublisher, Report_StatusAndContentFollowWhatTheAppHolds)
{
    startPublisher();
    // The versions the sample report and its data item have now. If either changes in the sample
    // data, these must change too, or the "all current" case would be sent something.
    const QString meta = QStringLiteral("orders-meta-1");
    const QString data = QStringLiteral("orders-1");
    const struct
    {
        const char *name;
        QString updateID;
        QJsonArray held;
        int status;
        bool metaData;
        bool dataItem;
    } cases[] = {
        {"nothing held", QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"), {}, 51059, true, true},
        {"old data", meta, held(QStringLiteral("DI_ORDERS"), QStringLiteral("orders-0")), 51062, false, true},
        {"old metadata", QStringLiteral("orders-meta-0"), held(QStringLiteral("DI_ORDERS"), data), 51060, true, false},
        {"all current", meta, held(QStringLiteral("DI_ORDERS"), data), 51061, false, false},
    };
    for (const auto &c : cases) {
        const QJsonObject reply = reportRequest(QStringLiteral("SALES_ORDERS"), c.updateID, c.held);
        EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), c.status) << c.name;
        const QJsonObject metadata = reply.value(QLatin1String("ReportMetaData")).toObject();
        // An absent ReportMetaData reads as an empty object, so this takes a reply that leaves the
        // key out and one that sends it empty as the same.
        EXPECT_EQ(!metadata.isEmpty(), c.metaData) << c.name;
        // The whole list of identifiers is compared, so an extra item fails just as one too few
        // does.
        EXPECT_EQ(dataItemIDs(reply), c.dataItem ? QStringList{QStringLiteral("DI_ORDERS")} : QStringList()) << c.name;
        // Data has to be an object even when no item is sent, as in the "all current" case.
        EXPECT_TRUE(reply.value(QLatin1String("Data")).isObject()) << c.name;
        if (c.metaData) {
            EXPECT_EQ(text(metadata, "ReportID"), QStringLiteral("SALES_ORDERS"));
            EXPECT_EQ(text(metadata, "ReportUpdateID"), meta);
            const QJsonObject tab = metadata.value(QLatin1String("Tabs")).toArray().at(0).toObject();
            EXPECT_EQ(text(tab.value(QLatin1String("Template")).toObject(), "Type"), QStringLiteral("Grid"));
            EXPECT_FALSE(metadata.contains(QLatin1String("WriteBacks"))); // server-side settings stay home
        }
    }
}

// The agent asks for SALES_ORDERS, a report that exists, and then for one that does not. Both get
// 51066, so the status does not tell a report outside the user's catalogue from an unknown one.
TEST_F(SamplePublisher, Report_NotInTheUsersCatalogue_AnswersMetaDataChanged)
{
    requireTokens();
    startPublisher();
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    const QJsonObject body{{QStringLiteral("ReportID"), QStringLiteral("SALES_ORDERS")}};
    EXPECT_EQ(statusOf(post("Report", body, agent)), 51066);
    EXPECT_EQ(statusOf(post("Report", {{"ReportID", "NO_SUCH_REPORT"}}, agent)), 51066);
}

// The two requests differ only in what the client says it holds. With nothing held,
// DI_PRODUCT_LINES is sent and the status is 51078; with its current version held, no item is sent
// and the status is 51077. Both replies carry the two parameter definitions.
TEST_F(SamplePublisher, ReportParameters_AlwaysCarryDefinitionsAndOnlyChangedLists)
{
    startPublisher();
    const QJsonObject first = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(), {}, "MainScreenParameter");
    EXPECT_EQ(first.value(QLatin1String("Status")).toInt(), 51078);
    EXPECT_EQ(dataItemIDs(first), QStringList{QStringLiteral("DI_PRODUCT_LINES")});
    const QJsonArray parameters = first.value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(text(parameters.at(0).toObject(), "ParameterType"), QStringLiteral("List"));
    // This parameter has its four choices inside its own definition. The list that has a version,
    // and can be left out of a reply, is the separate item DI_PRODUCT_LINES.
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("AllowedMembers")).toArray().size(), 4);

    const QJsonObject again = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(),
                                            held(QStringLiteral("DI_PRODUCT_LINES"), QStringLiteral("product-lines-1")),
                                            "MainScreenParameter");
    EXPECT_EQ(again.value(QLatin1String("Status")).toInt(), 51077);
    EXPECT_TRUE(dataItemIDs(again).isEmpty());
    EXPECT_EQ(again.value(QLatin1String("Parameters")).toArray().size(), 2);
}

// Three requests follow one another: South, South again with the first result held, and North with
// the South result still held. The second must send nothing new and the third must send rows,
// which works only if the version depends on the chosen values.
TEST_F(SamplePublisher, ParameterizedReport_FiltersRowsByTheChosenValues)
{
    startPublisher();
    // Builds the parameter values as the request carries them. One ValueID can hold several
    // choices joined by commas: "HW,SW" asks for two product lines.
    auto parameters = [](const char *region, const char *lines) {
        return QJsonArray{
            QJsonObject{{"ParameterID", "P_REGION"}, {"ParameterLabel", "Region"}, {"ValueID", region}, {"ValueLabel", region}},
            QJsonObject{{"ParameterID", "P_LINE"}, {"ParameterLabel", "Product line"}, {"ValueID", lines}, {"ValueLabel", ""}}};
    };
    auto rowsOf = [](const QJsonObject &reply) {
        return dataItemsOf(reply).at(0).toObject().value(QLatin1String("Rows")).toArray();
    };
    const QJsonObject south = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(), {}, "ParameterizedReport",
                                            parameters("South", "HW,SW"));
    EXPECT_EQ(south.value(QLatin1String("Status")).toInt(), 51084);
    const QJsonArray rows = rowsOf(south);
    // The count and the loop need each other: the count alone would accept four wrong rows, and
    // the loop alone would accept no rows at all.
    EXPECT_EQ(rows.size(), 4);
    for (const QJsonValue &row : rows) {
        EXPECT_EQ(text(row.toObject(), "C1"), QStringLiteral("South"));
        // C5 holds the product line; HW and SW were asked for, so no SV row may be left.
        EXPECT_NE(text(row.toObject(), "C5"), QStringLiteral("SV"));
    }

    // The filtered item is a version of its own: held, it is not sent again.
    const QString filteredUpdateID = text(dataItemsOf(south).at(0).toObject(), "UpdateID");
    // If the filtered item kept the version of the whole one, a client holding the South rows
    // would seem to be up to date when it asks for North.
    EXPECT_NE(filteredUpdateID, QStringLiteral("region-sales-1"));
    // Metadata and filtered item are both current for the same values, so this is the case where
    // nothing has changed.
    const QJsonObject same = reportRequest(QStringLiteral("SALES_BY_REGION"), QStringLiteral("region-meta-1"),
                                           held(QStringLiteral("DI_REGION_SALES"), filteredUpdateID),
                                           "ParameterizedReport", parameters("South", "HW,SW"));
    EXPECT_EQ(same.value(QLatin1String("Status")).toInt(), 51086);
    // The held versions are the same as in the request before; only the chosen values differ. The
    // South version must not count as current for them, so rows are sent.
    const QJsonObject north = reportRequest(QStringLiteral("SALES_BY_REGION"), QStringLiteral("region-meta-1"),
                                            held(QStringLiteral("DI_REGION_SALES"), filteredUpdateID),
                                            "ParameterizedReport", parameters("North", ""));
    EXPECT_EQ(north.value(QLatin1String("Status")).toInt(), 51087);
    EXPECT_EQ(rowsOf(north).size(), 5);
}

// The Site value narrows the technicians to two, and the search text then narrows those to one.
// The search "jor" finds a name written with a capital letter, so letter case does not count.
TEST_F(SamplePublisher, ParameterList_FiltersBySourceValuesAndSearchText)
{
    startPublisher();
    auto request = [&](const char *site, const char *search) {
        QJsonArray values{QJsonObject{{"ParameterName", "Site"}, {"ValueID", site}, {"ValueLabel", site}}};
        // With a null search the Name value is left out of the request altogether, which is not
        // the same as sending an empty one.
        if (search)
            values.append(QJsonObject{{"ParameterName", "Name"}, {"ValueID", search}, {"ValueLabel", search}});
        return post("ParameterizedListParameter",
                    {{"ApplicationID", "OPS"}, {"ReportID", "OPS_TASKS"}, {"ActionID", "A_ESCALATE"},
                     {"ParameterID", "AP_TECHNICIAN"}, {"TabID", "T_TASKS"}, {"Parameters", values}}).json;
    };
    const QJsonObject harbour = request("Harbour Depot", nullptr);
    EXPECT_EQ(harbour.value(QLatin1String("Status")).toInt(), 1);
    // Data is the one list itself, an object, while the reply to ActionData has an array of items
    // there.
    const QJsonObject list = harbour.value(QLatin1String("Data")).toObject();
    EXPECT_EQ(text(list, "DataItemID"), QStringLiteral("DI_TECHNICIANS"));
    EXPECT_EQ(text(list, "StructureType"), QStringLiteral("Simple List"));
    EXPECT_EQ(list.value(QLatin1String("Rows")).toArray().size(), 2);
    const QJsonArray searched = request("Harbour Depot", "jor").value(QLatin1String("Data")).toObject()
                                    .value(QLatin1String("Rows")).toArray();
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(text(searched.at(0).toObject(), "C2"), QStringLiteral("Jordan Lee"));
}

// The same request is sent twice. Only the second names the current version of DI_OUTCOMES as
// held, which turns the status from 51069 to 51068 and leaves Data an empty array.
TEST_F(SamplePublisher, ActionData_SendsTheActionsListsUntilHeld)
{
    startPublisher();
    QJsonObject body{{"ApplicationID", "OPS"}, {"ReportID", "OPS_TASKS"}, {"TabID", "T_TASKS"}, {"ActionID", "A_COMPLETE"}};
    const QJsonObject first = post("ActionData", body).json;
    EXPECT_EQ(first.value(QLatin1String("Status")).toInt(), 51069);
    const QJsonArray items = first.value(QLatin1String("Data")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(text(items.at(0).toObject(), "DataItemID"), QStringLiteral("DI_OUTCOMES"));

    body.insert(QStringLiteral("DataItemUpdateIDs"), held(QStringLiteral("DI_OUTCOMES"), QStringLiteral("outcomes-1")));
    const QJsonObject again = post("ActionData", body).json;
    EXPECT_EQ(again.value(QLatin1String("Status")).toInt(), 51068);
    EXPECT_TRUE(again.value(QLatin1String("Data")).toArray().isEmpty());
}

// Cards and layouts follow different rules. A card has a version, and a client that holds the
// current one gets 51111. The layout request names no version, and its reply is the bare layout.
TEST_F(SamplePublisher, CardsAndLayouts_SendChangedCardsAndTheLayoutItself)
{
    startPublisher();
    QJsonObject body{{"CardUpdateIDs", QJsonArray()}, {"DeviceType", "ipad"}, {"DeviceOS", "ios 17"},
                     {"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}};
    const QJsonObject cards = post("CardUIFiles", body).json;
    EXPECT_EQ(cards.value(QLatin1String("Status")).toInt(), 1);
    const QJsonObject card = cards.value(QLatin1String("CardUIFiles")).toArray().at(0).toObject();
    EXPECT_EQ(text(card, "FileName"), QStringLiteral("TaskCard"));
    EXPECT_EQ(text(card, "UpdateID"), QStringLiteral("card-1"));
    QByteArray bytes;
    // FileData is a JSON array with one number for each byte. The conversion to char gives the
    // same byte for signed and unsigned numbers: 255 and -1 both become 0xFF.
    for (const QJsonValue &byte : card.value(QLatin1String("FileData")).toArray())
        bytes.append(char(byte.toInt()));
    // The bytes are compared with the file in the publisher's own folder, so a card must go out
    // unaltered.
    QFile file(publisher.dataFolder() + QStringLiteral("/cards/TaskCard.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, file.readAll());

    body.insert(QStringLiteral("CardUpdateIDs"), held(QStringLiteral("TaskCard"), QStringLiteral("card-1")));
    EXPECT_EQ(statusOf(post("CardUIFiles", body)), 51111);

    const HttpReply layout = post("DashboardLayout", {{"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}, {"TabID", "T_BOARD"}});
    EXPECT_EQ(layout.status, 200);
    EXPECT_FALSE(layout.json.contains(QLatin1String("Status"))); // the layout comes without an envelope
    EXPECT_EQ(layout.json.value(QLatin1String("Landscape")).toObject().value(QLatin1String("Cells")).toArray().size(), 1);
    // As the layout has no envelope to hold a Status, a tab without a layout is reported by the
    // HTTP status.
    EXPECT_EQ(post("DashboardLayout", {{"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}, {"TabID", "T_NONE"}}).status, 404);
}

// Success is not one value for all purposes: a bug report answers 51023, the others 1. An empty
// array of log rows is accepted, but a body without PerformanceLogRows gets 0.
TEST_F(SamplePublisher, SmallPurposes_AnswerTheirSuccessStatus)
{
    startPublisher();
    EXPECT_EQ(statusOf(post("Feedback/ReportBug", {{"Version", "1005000"}, {"Comment", "Works well"}})), 51023);
    EXPECT_EQ(statusOf(post("Feedback/SendPerformanceLog", {{"PerformanceLogRows", QJsonArray()}})), 1);
    EXPECT_EQ(statusOf(post("Feedback/SendPerformanceLog", {})), 0);
    // This survey has no SurveyAnswers, and so no ExecutionID, and is accepted all the same. The
    // next test shows that an identifier which is present but unsuitable is refused.
    EXPECT_EQ(statusOf(post("Action/SubmitSurvey", {{"ReportID", "OPS_TASKS"}})), 1);
}

// Each survey is kept under its run's identifier, which must stay one file name.
TEST_F(SamplePublisher, Surveys_KeptByExecutionID_AndAnUnsafeIdentifierRefused)
{
    startPublisher();
    const QJsonObject survey{{"ReportID", "OPS_TASKS"}, {"SurveyAnswers", QJsonObject{{"ExecutionID", "RUN-1"}, {"Type", "Survey"}}}};
    EXPECT_EQ(statusOf(post("Action/SubmitSurvey", survey)), 1);
    // Each of these fails to be one plain file name in its own way: a step to the parent folder, a
    // subfolder, a space, and a lone dot, which names the folder itself.
    for (const char *unsafe : {"../escape", "a/b", "x y", "."}) {
        const QJsonObject bad{{"SurveyAnswers", QJsonObject{{"ExecutionID", unsafe}}}};
        EXPECT_EQ(statusOf(post("Action/SubmitSurvey", bad)), 0) << unsafe;
    }
    // What is kept is the posted body and not just its SurveyAnswers: ReportID, read back below,
    // stands outside them.
    const QString kept = QDir(publisher.dataFolder()).filePath(QStringLiteral("surveys/RUN-1.json"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
    // From the surveys folder, "../escape" leads to the data folder itself, so that is where a
    // stray file is looked for.
    EXPECT_EQ(QDir(publisher.dataFolder()).entryList({QStringLiteral("*")}, QDir::Files).filter(QStringLiteral("escape")).size(), 0);
    // One entry means that none of the four refused surveys is listed.
    const QJsonArray listed = publisher.keptSurveys();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).toObject().value(QLatin1String("ExecutionID")).toString(), QStringLiteral("RUN-1"));
}

// --- Write-back and status polling ------------------------------------------------------------

class WriteBack : public SamplePublisher
{
protected:
    // Posts a write-back for an action of OPS_TASKS and returns the identifier found in Result, or
    // -1 when there is none, as after a refusal. The status and message go to lastStatus and
    // lastMessage, which the next call overwrites, so check them before calling again. The
    // action's name is the same fixed text whatever actionID is.
    qint64 execute(const char *actionID)
    {
        const QJsonObject body{
            {"ApplicationID", "OPS"}, {"ReportID", "OPS_TASKS"}, {"TabID", "T_TASKS"}, {"TabName", "Tasks"},
            {"WB_Data", QJsonObject{{"Action", QJsonObject{{"ActionDescription", ""}, {"ActionID", actionID},
                                                           {"ActionName", "Complete task"}, {"ButtonText", "Complete"},
                                                           {"parameters", QJsonArray()}}},
                                    {"Rows", QJsonArray{QJsonObject{{"Data", QJsonArray()}}}}}}};
        const QJsonObject reply = post("Action/ExecuteAction", body).json;
        lastStatus = reply.value(QLatin1String("Status")).toInt();
        lastMessage = text(reply, "Msg");
        // Without the isDouble() check an absent Result would read as 0 and look like an
        // identifier. JSON numbers are read as doubles, which hold whole numbers exactly up to
        // 2^53.
        return reply.value(QLatin1String("Result")).isDouble() ? qint64(reply.value(QLatin1String("Result")).toDouble()) : -1;
    }

    // The identifier goes out as a JSON number; a test below expects a string in its place to be
    // refused.
    QJsonObject poll(qint64 id) { return post("WriteBackStatus", {{"WB_ID", double(id)}}).json; }

    int lastStatus = -1;
    QString lastMessage;
};

// The write-back moves on with each status request, not with time, which is why the sequence can
// be fixed. A_COMPLETE answers 1, then 3, and 3 again: once reached, the outcome is repeated.
// A_ESCALATE needs two requests before it ends with 4.
TEST_F(WriteBack, Polling_WalksThroughProgressToTheConfiguredOutcome)
{
    startPublisher();
    const struct
    {
        const char *action;
        QList<int> results; // "Result" of each status request
        const char *message;
    } cases[] = {
        {"A_COMPLETE", {1, 3, 3}, "The task was marked complete."},
        {"A_ESCALATE", {1, 1, 4}, "No technician is free at this site today."},
        {"A_SILENT", {3}, ""},
    };
    for (const auto &c : cases) {
        const qint64 id = execute(c.action);
        ASSERT_EQ(lastStatus, 1) << c.action;
        ASSERT_GT(id, 0) << c.action;
        // Declared outside the loop because the message checks after it read the last reply, the
        // one that carries the outcome.
        QJsonObject reply;
        for (int expected : c.results) {
            reply = poll(id);
            // Status tells only that the status request was answered. It stays 1 for A_ESCALATE
            // too, although its Result ends at 4.
            EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 1) << c.action;
            EXPECT_EQ(reply.value(QLatin1String("Result")).toInt(), expected) << c.action;
        }
        EXPECT_EQ(text(reply, "Msg"), QLatin1String(c.message)) << c.action;
        // ShowMessage must be false when there is no text, as for A_SILENT.
        EXPECT_EQ(reply.value(QLatin1String("ShowMessage")).toBool(), qstrlen(c.message) > 0) << c.action;
    }
}

// Both the list of accepted write-backs and the point the identifiers had reached must outlast the
// restart. One write-back is made before it and one after, with a refused one between them that
// must leave no entry.
TEST_F(WriteBack, AcceptedWriteBacks_ListedWithTheirBodies_AcrossARestart_IdentifiersNotGivenTwice)
{
    startPublisher();
    const qint64 first = execute("A_COMPLETE");
    execute("A_REFUSED");
    // The test goes on posting with the same fixture after the restart, without calling
    // startPublisher() again.
    ASSERT_TRUE(publisher.restart());
    const qint64 second = execute("A_ESCALATE");
    EXPECT_GT(second, first) << "a restarted server goes on after the identifiers it gave";
    const QJsonArray accepted = publisher.acceptedWriteBacks();
    ASSERT_EQ(accepted.size(), 2) << "the refused one was not accepted";
    // The list is in the order of acceptance, the oldest first.
    EXPECT_EQ(qint64(accepted.at(0).toObject().value(QLatin1String("WB_ID")).toDouble()), first);
    EXPECT_EQ(qint64(accepted.at(1).toObject().value(QLatin1String("WB_ID")).toDouble()), second);
    // Body holds the request as execute() built it, so the action is found under WB_Data and
    // Action.
    const QJsonObject body = accepted.at(1).toObject().value(QLatin1String("Body")).toObject();
    EXPECT_EQ(text(body.value(QLatin1String("WB_Data")).toObject().value(QLatin1String("Action")).toObject(), "ActionID"),
              QStringLiteral("A_ESCALATE"));
}

TEST_F(WriteBack, RefusedActionsAndFailingStatusRequests_AnswerFailureStatus)
{
    startPublisher();
    // A refusal shows in the first reply: Status is 0, there is no identifier, and the message
    // says why. An action the report does not know fails in the same way.
    EXPECT_EQ(execute("A_REFUSED"), -1);
    EXPECT_EQ(lastStatus, 0);
    EXPECT_EQ(lastMessage, QStringLiteral("Sites cannot be closed from the app."));
    EXPECT_EQ(execute("A_UNKNOWN"), -1);
    EXPECT_EQ(lastStatus, 0);

    const qint64 stuck = execute("A_STUCK");
    // Asked three times, so that a failure which passed after one request would show.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(poll(stuck).value(QLatin1String("Status")).toInt(), 0);
    // The first identifier was not given out by this publisher; the second request sends a string
    // where a number is expected.
    EXPECT_EQ(poll(987654).value(QLatin1String("Status")).toInt(), 0);
    EXPECT_EQ(post("WriteBackStatus", {{"WB_ID", "5001"}}).json.value(QLatin1String("Status")).toInt(), 0);
}

TEST_F(WriteBack, History_ListsTheUsersWriteBacksAsADataItem)
{
    startPublisher();
    const qint64 id = execute("A_COMPLETE");
    // Two status requests bring A_COMPLETE to its end, by the sequence 1, 3 above. With fewer, the
    // history could not yet say "Completed".
    poll(id);
    poll(id);
    const QJsonObject reply = post("WriteBackHistory", {{"FromDate", "/Date(2026-12-16)/"}}).json;
    EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 1);
    const QJsonObject item = reply.value(QLatin1String("Data")).toObject();
    EXPECT_EQ(text(item, "DataItemID"), QStringLiteral("History"));
    const QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).toObject().value(QLatin1String("ID")).toInteger(), id);
    // C1 is the ActionName that execute() sent.
    EXPECT_EQ(text(rows.at(0).toObject(), "C1"), QStringLiteral("Complete task"));
    EXPECT_EQ(text(rows.at(0).toObject(), "C3"), QStringLiteral("Completed"));
    // Each column names its longest value, by which the client sizes the grid's columns.
    for (const QJsonValue &column : item.value(QLatin1String("Columns")).toArray()) {
        const QString id = text(column.toObject(), "DataItemColumnID");
        // With a single row, the longest value of a column is simply that row's cell, so the two
        // can be compared directly.
        EXPECT_EQ(text(column.toObject(), "ColumnWidestValue"), text(rows.at(0).toObject(), id.toLatin1().constData()))
            << id.toStdString();
    }
}

} // namespace

namespace {

// A tab's name is the title its page shows (alone for a one-tab report): in the packaged
// samples it reads as a title, not as an identifier run together ("SiteTasks").
TEST(SampleReports, EveryTabNameReadsAsATitle)
{
    // Matches a small letter directly followed by a capital: "SiteTasks" matches at "eT", while
    // "Site Tasks" and a word all in capitals do not.
    static const QRegularExpression runTogether(QStringLiteral("[a-z][A-Z]"));
    int tabs = 0;
    for (const char *organization : {"samples/publisher/reports", "samples/publisher-north/reports"}) {
        const QDir folder(tests::sourcePath(QLatin1String(organization)));
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QJsonArray reportTabs = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Tabs")).toArray();
            for (const QJsonValue &tab : reportTabs) {
                const QString tabName = tab.toObject().value(QLatin1String("TabName")).toString();
                ++tabs;
                EXPECT_FALSE(tabName.trimmed().isEmpty()) << name.toStdString();
                EXPECT_FALSE(runTogether.match(tabName).hasMatch()) << name.toStdString() << ": " << tabName.toStdString();
            }
        }
    }
    // A folder that is not found lists no files, and the loops would then pass without checking
    // anything; this count makes that fail.
    EXPECT_GT(tabs, 20);
}

} // namespace
