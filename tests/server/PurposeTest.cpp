// The purpose table and what every purpose puts on the wire, as the publisher records it.

#include "Model/CoreData/ZLOrganization.h"
#include "server/ServerMethod.h"
#include "tests/server/ServerTestSupport.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;

// One expected row: the purpose's raw number and the method, path, display name and group it must
// map to. It serves both the table test and the test that sends a request for each purpose.
struct PurposeRow
{
    qint64 purpose;
    ServerMethod::Case method;
    const char *path;
    const char *name;
    const char *group;
};

// The raw numbers run from 0 to 20 without a gap. Rows 11 and 12 are separate purposes that share
// a method, path, name and group, so a purpose cannot be worked out from its path. A change to a
// path or name in the product has to be repeated here.
const PurposeRow kRows[] = {
    {0, ServerMethod::Validation, "ValidationRules", "Validation", "Validation"},
    {1, ServerMethod::ApplicationsList, "Application", "Application List Data", "Applications"},
    {2, ServerMethod::RegularReport, "Report", "Report Request", "Report"},
    {3, ServerMethod::ActionData, "ActionData", "Action Data", "Action"},
    {4, ServerMethod::WriteBack, "Action/ExecuteAction", "Write Back", "Action"},
    {5, ServerMethod::WriteBackStatus, "WriteBackStatus", "Status", "Action"},
    {6, ServerMethod::Feedback, "Feedback/ReportBug", "Feedback", "General"},
    {7, ServerMethod::WriteBackHistory, "WriteBackHistory", "Action Log", "Action"},
    {8, ServerMethod::ChangePassword, "Security/ChangeLoginPassword", "Change Password", "Password"},
    {9, ServerMethod::ParameterizedReportParameters, "MainScreenParameter", "Parameterized Report Parameters", "Report"},
    {10, ServerMethod::ParameterizedReport, "ParameterizedReport", "Parameterized Report", "Report"},
    {11, ServerMethod::ParameterizedParameterDataItem, "ParameterizedListParameter", "Parameterized Data", "Parameter"},
    {12, ServerMethod::ParameterizedParameterDataItem, "ParameterizedListParameter", "Parameterized Data", "Parameter"},
    {13, ServerMethod::PerformanceLog, "Feedback/SendPerformanceLog", "Performance Log", "General"},
    {14, ServerMethod::ForgotPassword, "Security/ForgotPassword", "Forgot Password", "Password"},
    {15, ServerMethod::ResetPassword, "Security/ResetLoginPassword", "Reset Password", "Password"},
    {16, ServerMethod::DashboardLayout, "DashboardLayout", "Report Layout", "Report"},
    {17, ServerMethod::CardUIFiles, "CardUIFiles", "Cards", "Report"},
    {18, ServerMethod::SubmitSurvey, "Action/SubmitSurvey", "Survey", "Report"},
    {19, ServerMethod::UploadImages, "File/Upload", "Upload Images", "Report"},
    {20, ServerMethod::CheckPasswordExpiration, "Security/PasswordExpirationStatus", "Password", "Password"},
};

TEST(ServerPurposes, EveryPurposeHasItsPathNameAndGroup)
{
    // The loop would pass over a dropped row without a failure, so the number of rows is checked
    // first.
    ASSERT_EQ(std::size(kRows), 21u);
    for (const PurposeRow &row : kRows) {
        const std::optional<ServerPurpose> purpose = serverPurposeWithRawValue(row.purpose);
        // Stops the test before an empty optional is dereferenced on the next line.
        ASSERT_TRUE(purpose) << row.purpose;
        // Checks the way back as well: the purpose found for the number must give the same number
        // again.
        EXPECT_EQ(rawValue(*purpose), row.purpose);
        const ServerMethod::Values values = ServerMethod::valuesForPurpose(*purpose);
        EXPECT_EQ(values.method, ServerMethod(row.method)) << row.purpose;
        EXPECT_EQ(values.method.rawValue(), QLatin1String(row.path)) << row.purpose;
        EXPECT_EQ(values.name, QLatin1String(row.name)) << row.purpose;
        EXPECT_EQ(values.group, QLatin1String(row.group)) << row.purpose;
    }
}

TEST(ServerPurposes, ConversionsFromRawValues)
{
    EXPECT_EQ(ServerMethod::withRawValue(QStringLiteral("Report")), ServerMethod(ServerMethod::RegularReport));
    // Paths match by exact case, so "report" finds no method although "Report" does.
    EXPECT_FALSE(ServerMethod::withRawValue(QStringLiteral("report")));
    EXPECT_EQ(ServerMethod::withRawValue(QStringLiteral("")), ServerMethod(ServerMethod::None));
    EXPECT_EQ(ServerMethod::withRawValue(QStringLiteral("Action/ExecuteAction")), ServerMethod(ServerMethod::WriteBack));
    // 21 and -1 lie just outside the valid range of 0 to 20. They give an empty result rather than
    // the nearest purpose.
    EXPECT_FALSE(serverPurposeWithRawValue(21));
    EXPECT_FALSE(serverPurposeWithRawValue(-1));
    EXPECT_EQ(serverPurposeWithRawValue(0), ServerPurpose::Validation);
    // The method hashes like the number 3, while the matching purpose has the raw value 2. The two
    // numberings differ and must not be mixed.
    EXPECT_EQ(qHash(ServerMethod(ServerMethod::RegularReport)), qHash(3));
}

// Adds nothing to ServerTest. The separate type gives the tests that need a running publisher a
// suite name of their own, apart from the plain ServerPurposes tests.
class Purposes : public ServerTest
{
};

TEST_F(Purposes, UrlForPurpose_JoinsTheBaseAddressAndThePath_ReadAnewEachCall)
{
    ServerManager &client = ServerManager::defaultManager();
    const QString base = publisherAddress() + QLatin1Char('/');
    EXPECT_EQ(client.urlForPurpose(ServerPurpose::WriteBack), base + QStringLiteral("Action/ExecuteAction"));
    // Two purposes, one address: the parameter's data and its search go to the same path, and the
    // server has to tell them apart by other means.
    EXPECT_EQ(client.urlForPurpose(ServerPurpose::ParameterizedParameterDataItem),
              client.urlForPurpose(ServerPurpose::ParameterizedParameterSearch));
    // The qint64 argument picks the overload for raw numbers. It returns an optional because a
    // number, unlike a ServerPurpose, may name no purpose at all, as 21 shows.
    EXPECT_EQ(client.urlForPurpose(qint64(13)), std::optional<QString>(base + QStringLiteral("Feedback/SendPerformanceLog")));
    EXPECT_FALSE(client.urlForPurpose(qint64(21)));

    ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("http://elsewhere.invalid/zen")));
    // The address was given without a trailing slash and gains one when stored, so the joined
    // result has a single slash before "Report".
    EXPECT_EQ(client.urlForPurpose(ServerPurpose::RegularReport), QLatin1String("http://elsewhere.invalid/zen/Report"));
}

// The address is kept between requests; every change of the organization on the main context,
// saved or not, and a rollback of one, shows in the next request's address.
TEST_F(Purposes, BaseAddress_FollowsEveryChangeOfTheOrganization)
{
    ServerManager &client = ServerManager::defaultManager();
    const QString base = publisherAddress() + QLatin1Char('/');
    EXPECT_EQ(client.baseUrl(), base);
    // Asked twice in a row: the second call may use the kept address and must give the same text
    // as the first.
    EXPECT_EQ(client.baseUrl(), base);

    struct Step
    {
        const char *what;
        std::function<void()> change;
        QString expected;
    };
    // The order matters, since the steps act on the same organization. The rollback undoes the
    // unsaved edit before it, and the unsaved edit dereferences the current organization, so the
    // deletion has to come later. With no organization the base is "/", which makes the report
    // address "/Report".
    const Step steps[] = {
        {"unsaved edit",
         [] { ZLCoreData::currentOrganization()->setOrgUrl(QStringLiteral("http://unsaved.invalid/")); },
         QStringLiteral("http://unsaved.invalid/")},
        {"rollback", [] { ZLCoreData::mainContext()->rollback(); }, base},
        {"saved change", [] { ASSERT_FALSE(ZLCoreData::changeOrgUrl(QStringLiteral("http://saved.invalid/a"))); },
         QStringLiteral("http://saved.invalid/a/")},
        {"new organization",
         [] {
             ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Other"), QStringLiteral("2"),
                                                              QStringLiteral("http://other.invalid")));
         },
         QStringLiteral("http://other.invalid/")},
        {"no organization", [] { ASSERT_FALSE(ZLCoreData::deleteOrganization()); }, QStringLiteral("/")},
    };
    for (const Step &step : steps) {
        // An ASSERT that fails inside a step's lambda leaves just that lambda, so the address
        // checks below still run and show which step went wrong.
        step.change();
        EXPECT_EQ(client.baseUrl(), step.expected) << step.what;
        EXPECT_EQ(client.urlForPurpose(ServerPurpose::RegularReport), step.expected + QStringLiteral("Report"))
            << step.what;
    }
}

TEST_F(Purposes, EveryPurpose_ArrivesAtItsPathWithTheRequestIDAndTheBody)
{
    ServerManager &client = ServerManager::defaultManager();
    // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12. The anchors at both ends
    // reject surrounding braces or further text.
    static const QRegularExpression guidForm(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    for (const PurposeRow &row : kRows) {
        // Empties the record so that the size check below counts this row's request alone.
        publisher.clearRecordedRequests();
        const ServerPurpose purpose = *serverPurposeWithRawValue(row.purpose);
        // The body carries the purpose number, which is what sets the requests of rows 11 and 12
        // apart, as both go to the same path.
        const QJsonObject body{{QStringLiteral("OS"), QStringLiteral("IOS")},
                               {QStringLiteral("Device"), QStringLiteral("ipad")},
                               {QStringLiteral("Purpose"), row.purpose}};
        auto request = client.dataRequestToUrl(client.urlForPurpose(purpose), QJsonDocument(body).toJson());
        ASSERT_TRUE(request) << row.purpose;
        // Set before the task is created, so that the request already carries its identifier when
        // it is sent. The publisher's record is compared with the same value below.
        request->setValue(request->requestID(), QStringLiteral("RequestID"));
        bool done = false;
        // The session may call back on another thread, so the flag is set through the main queue,
        // where the waiting loop reads it. That way one thread both writes and reads it, and no
        // lock is needed.
        client.serverDataSession()->dataTask(request, [&done](const QByteArray &, const auto &, const auto &) {
            dispatch::Queue::main()->async([&done] { done = true; });
        })->resume();
        ASSERT_TRUE(dispatch::runMainUntil([&] { return done; })) << row.purpose;

        const QJsonArray recorded = journal();
        // Exactly one entry: a repeated or additional request for a single task would fail here.
        ASSERT_EQ(recorded.size(), 1) << row.purpose;
        const QJsonObject entry = recorded.at(0).toObject();
        EXPECT_EQ(entry.value(QLatin1String("method")).toString(), QLatin1String("POST"));
        EXPECT_EQ(entry.value(QLatin1String("path")).toString(), QLatin1Char('/') + QLatin1String(row.path));
        const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
        EXPECT_EQ(headers.value(QLatin1String("RequestID")).toString(), request->requestID());
        EXPECT_TRUE(guidForm.match(request->requestID()).hasMatch()) << request->requestID().toStdString();
        EXPECT_EQ(headers.value(QLatin1String("Accept")).toString(), QLatin1String("application/json"));
        EXPECT_EQ(headers.value(QLatin1String("Content-Type")).toString(), QLatin1String("application/json"));
        EXPECT_FALSE(headers.contains(QLatin1String("Authorization")));
        // Objects are compared by key and value, so the order in which the keys were written does
        // not matter.
        EXPECT_EQ(entry.value(QLatin1String("json")).toObject(), body) << row.purpose;
    }
}

TEST_F(Purposes, Replies_OfEveryShapeReachTheCallerAsSent)
{
    // Judging "Status" is the caller's business; the transport hands over body and status as sent.
    ServerManager &client = ServerManager::defaultManager();
    // Each case pairs a fault with the HTTP status and body the caller must see. A failure
    // reported inside the JSON still has HTTP status 200, so the status alone does not tell
    // success from failure.
    const struct
    {
        const char *name;
        QJsonObject fault; // empty: the publisher's own answer
        QJsonObject body;
        int httpStatus;
        std::function<void(const QByteArray &)> check;
    } cases[] = {
        {"success", {}, {{"OS", "IOS"}, {"Device", "ipad"}}, 200,
         [](const QByteArray &data) {
             const QJsonObject reply = QJsonDocument::fromJson(data).object();
             EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 1);
             EXPECT_TRUE(reply.value(QLatin1String("Applications")).isArray());
         }},
        {"failure with a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":0,"Msg":"No access."})"}},
         {}, 200,
         [](const QByteArray &data) {
             const QJsonObject reply = QJsonDocument::fromJson(data).object();
             EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 0);
             EXPECT_EQ(reply.value(QLatin1String("Msg")).toString(), QLatin1String("No access."));
             EXPECT_FALSE(reply.contains(QLatin1String("Data")));
         }},
        {"HTTP error", {{"fault", "error"}, {"httpStatus", 503}}, {}, 503,
         [](const QByteArray &data) {
             EXPECT_EQ(QJsonDocument::fromJson(data).object().value(QLatin1String("Msg")).toString(),
                       QLatin1String("Injected failure"));
         }},
        {"not JSON", {{"fault", "malformed"}}, {}, 200,
         [](const QByteArray &data) { EXPECT_TRUE(QJsonDocument::fromJson(data).isNull()); }},
    };
    for (const auto &c : cases) {
        if (!c.fault.isEmpty()) {
            // The case is const, so the purpose is added to a copy.
            QJsonObject fault = c.fault;
            // Purpose 1 is the applications list, which is the request sent below. The fault has
            // to name the same purpose to apply to it.
            fault.insert(QStringLiteral("purpose"), 1);
            ASSERT_TRUE(publisher.injectFault(fault)) << c.name;
        }
        auto request = client.dataRequestToUrl(client.urlForPurpose(ServerPurpose::ApplicationsList),
                                               QJsonDocument(c.body).toJson());
        request->setValue(request->requestID(), QStringLiteral("RequestID"));
        // Stays empty until the completion has run, so it holds the result and also serves as the
        // signal that ends the wait.
        std::optional<std::pair<QByteArray, int>> got;
        client.serverDataSession()->dataTask(request, [&got](const QByteArray &data, const std::optional<platform::net::Response> &response,
                                                             const platform::Error &) {
            // A missing response is turned into 0, which matches neither 200 nor 503, so a
            // transport failure shows up in the status check.
            const int status = response ? response->statusCode : 0;
            // The body and the status are captured by value because the completion's arguments may
            // be gone by the time the main queue runs this block.
            dispatch::Queue::main()->async([&got, data, status] { got = std::make_pair(data, status); });
        })->resume();
        ASSERT_TRUE(dispatch::runMainUntil([&] { return got.has_value(); })) << c.name;
        // An HTTP error such as 503 still arrives as a response with its body; it is not turned
        // into a transport error without data.
        EXPECT_EQ(got->second, c.httpStatus) << c.name;
        c.check(got->first);
    }
}

} // namespace
