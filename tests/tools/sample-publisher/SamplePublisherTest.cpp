// Drives the sample publisher over real HTTP, as the app and the integration tests meet it.

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <QUrl>

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace {

// Flattens an httplib result into plain values, so a test can check three layers on their own:
// whether the transfer worked (error), the HTTP status line (status), and the publisher's JSON
// (json). A cut connection leaves status at 0 and sets error, while a malformed reply has status
// 200 and isJson false.
struct HttpReply
{
    int status = 0;            // 0 when the transfer failed
    httplib::Error error = httplib::Error::Success;
    std::string body;
    QJsonObject json;          // empty when the body is not a JSON object
    bool isJson = false;
};

// Copies what the tests need out of the result. After a failed transfer json stays empty, so
// text() gives an empty string and statusOf() gives -1, and a check on either fails cleanly.
HttpReply toReply(const httplib::Result &result)
{
    HttpReply reply;
    reply.error = result.error();
    // A result without a response must not be dereferenced, so the reads of status and body have
    // to stay below this return.
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = result->body;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply.body), &parseError);
    // The parser also accepts a top-level array, so the absence of a parse error is not enough. A
    // body of [1] parses without error, yet isJson becomes false and json stays empty.
    reply.isJson = parseError.error == QJsonParseError::NoError && document.isObject();
    reply.json = document.object();
    return reply;
}

// A missing key and a value that is not a string both give an empty string. An isEmpty() check
// therefore also catches a field sent with the wrong type, such as a number.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// Reads the publisher's own "Status" from the JSON body, which is separate from the HTTP status.
// The default of -1 keeps a reply without that field apart from Status 0, which the tests expect
// for refused or failed requests.
int statusOf(const HttpReply &reply)
{
    return reply.json.value(QLatin1String("Status")).toInt(-1);
}

// Turns a JSON literal into an object for the fault rules. Text that does not parse gives an empty
// object rather than an error, so a typing mistake in a rule shows up later, in the result of
// injectFault.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// googletest builds a new fixture object for each test, so a test has its own PublisherProcess and
// client. The order within a test matters: data files are edited first, then startPublisher()
// runs, then requests are sent.
class SamplePublisher : public ::testing::Test
{
protected:
    // Starts nothing, because many tests change server.json, users.json or a report before the
    // publisher reads them. A test calls startPublisher() itself when its data is ready.
    void SetUp() override {}

    // Starts the process and then builds the client, since host and port are read from the started
    // publisher. It returns void because the ASSERT macros need that. On a failed start the error
    // text is shown and client stays null.
    void startPublisher()
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        client = std::make_unique<httplib::Client>(publisher.host().toStdString(), publisher.port());
        // Twenty seconds and zero microseconds. A request that gets no answer ends as a failed
        // transfer with status 0 rather than blocking the test run.
        client->set_read_timeout(20, 0);
    }

    // The fixture serves requests without a token as the demo user (its "AnonymousUser", for
    // tests of the direct sign-in); without that setting every publisher request needs a token.
    void requireTokens()
    {
        // Edits server.json on disk, so the tests that use this call it before startPublisher().
        ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
            // toObject() returns a copy, so removing the key from it changes nothing in settings
            // until the copy is inserted again under "Gateway".
            QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
            gateway.remove(QStringLiteral("AnonymousUser"));
            settings.insert(QStringLiteral("Gateway"), gateway);
        }));
    }

    // Sends a publisher request with the RequestID header, without which the server answers 400.
    // The path is given without its leading slash, which is added here: "Security/ForgotPassword"
    // becomes "/Security/ForgotPassword".
    HttpReply post(const std::string &path, const QJsonObject &body, const std::string &bearer = std::string())
    {
        httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"},
                                 {"Accept", "application/json"}};
        // With an empty bearer no Authorization header is sent at all. That differs from sending a
        // forged one: if an anonymous user is configured, the first request is served as that user
        // and the second gets 401.
        if (!bearer.empty())
            headers.emplace("Authorization", "Bearer " + bearer);
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Indented);
        return toReply(client->Post(("/" + path).c_str(), headers, json.toStdString(), "application/json"));
    }

    // Posts the form text exactly as given, so callers percent-encode values themselves, for
    // example %40 for an at sign. No RequestID is sent, because the token endpoint answers without
    // one.
    HttpReply tokenRequest(const std::string &form)
    {
        return toReply(client->Post("/token", httplib::Headers{{"Accept", "application/json"}}, form,
                                    "application/x-www-form-urlencoded"));
    }

    // Returns the access token, or an empty string when the grant is refused, because text() gives
    // an empty string for a missing field. Tests use empty() to tell whether a password is
    // accepted. Both arguments must already be percent-encoded.
    std::string signIn(const std::string &user, const std::string &password)
    {
        const HttpReply reply = tokenRequest("grant_type=password&username=" + user + "&password=" + password);
        return text(reply.json, "access_token").toStdString();
    }

    // Builds a report request and returns just the JSON, so the HTTP status is not visible to the
    // caller. ApplicationID is fixed to SALES, even where a test asks for OPS_TASKS. An empty
    // updateID together with an empty held list stands for a client that has nothing yet.
    QJsonObject reportRequest(const QString &reportID, const QString &updateID, const QJsonArray &held,
                              const std::string &path = "Report", const QJsonArray &parameters = {})
    {
        QJsonObject body{{QStringLiteral("ApplicationID"), QStringLiteral("SALES")},
                         {QStringLiteral("ReportID"), reportID},
                         {QStringLiteral("ReportUpdateID"), updateID},
                         {QStringLiteral("DataItemUpdateIDs"), held},
                         {QStringLiteral("OS"), QStringLiteral("IOS")},
                         {QStringLiteral("Device"), QStringLiteral("ipad")}};
        // Without parameters the key is left out altogether, instead of being sent as an empty
        // array.
        if (!parameters.isEmpty())
            body.insert(QStringLiteral("Parameters"), parameters);
        return post(path, body).json;
    }

    // Builds the list by which a client says which version it holds: one object with the
    // identifier as "Key" and the version as "Value". The card test uses the same shape for
    // CardUpdateIDs.
    static QJsonArray held(const QString &dataItemID, const QString &updateID)
    {
        return QJsonArray{QJsonObject{{QStringLiteral("Key"), dataItemID}, {QStringLiteral("Value"), updateID}}};
    }

    // Collects the identifiers of the data items in a reply, where an outer "Data" object holds an
    // inner "Data" array. A missing level reads as empty, so "no items sent" and "no Data at all"
    // give the same empty list. A test that cares about the difference checks the outer object
    // itself.
    static QStringList dataItemIDs(const QJsonObject &reply)
    {
        QStringList ids;
        for (const QJsonValue &item : reply.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray())
            ids << text(item.toObject(), "DataItemID");
        return ids;
    }

    // Declared before client, so it is destroyed after it: the client is gone before the publisher
    // object is.
    tests::PublisherProcess publisher;
    // Null until startPublisher() has succeeded. Tests that expect the start to fail must not use
    // it.
    std::unique_ptr<httplib::Client> client;
};

// --- The gateway's token endpoint -------------------------------------------------------------

TEST_F(SamplePublisher, TokenEndpoint_PasswordGrant_IssuesTokensWithNumericLifetime)
{
    startPublisher();
    const HttpReply reply = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7"
                                         "&client_id=zenlark%2Ddesktop&client_secret=sample%2Dclient%2Dsecret");
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(text(reply.json, "access_token").isEmpty());
    EXPECT_FALSE(text(reply.json, "refresh_token").isEmpty());
    // The lifetime must be a JSON number. The string "3600" would fail here, before its value is
    // compared.
    ASSERT_TRUE(reply.json.value(QLatin1String("expires_in")).isDouble());
    EXPECT_EQ(reply.json.value(QLatin1String("expires_in")).toInt(), 3600);
    EXPECT_FALSE(reply.json.contains(QLatin1String("error")));
}

TEST_F(SamplePublisher, TokenEndpoint_RefusedGrants_AnswerErrorAndDescription)
{
    startPublisher();
    // One refused request and its expected answer. The name appears in the failure output, since
    // all the rows run through the same checks. The content type is a field because the last row
    // sends JSON instead of a form.
    struct Case
    {
        const char *name;
        std::string form;
        const char *contentType;
        int httpStatus;
        const char *error;
    };
    // Most rows change one thing in an otherwise acceptable request. A wrong client secret is
    // refused although the user's password is right, and it is the one row with 401 instead of
    // 400. A repeated field makes the request invalid, so neither of its two values is picked.
    const Case cases[] = {
        {"wrong password", "grant_type=password&username=demo%40zenlark%2Eexample&password=wrong",
         "application/x-www-form-urlencoded", 400, "invalid_grant"},
        {"unknown user", "grant_type=password&username=nobody%40zenlark%2Eexample&password=Demo2Lark7",
         "application/x-www-form-urlencoded", 400, "invalid_grant"},
        {"no password", "grant_type=password&username=demo%40zenlark%2Eexample",
         "application/x-www-form-urlencoded", 400, "invalid_request"},
        {"field twice", "grant_type=password&username=a&username=b&password=c",
         "application/x-www-form-urlencoded", 400, "invalid_request"},
        {"unknown grant", "grant_type=client_credentials", "application/x-www-form-urlencoded", 400,
         "unsupported_grant_type"},
        {"wrong client secret",
         "grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7&client_id=zenlark%2Ddesktop"
         "&client_secret=guess",
         "application/x-www-form-urlencoded", 401, "invalid_client"},
        {"unknown refresh token", "grant_type=refresh_token&refresh_token=abc", "application/x-www-form-urlencoded",
         400, "invalid_grant"},
        {"not a form", R"({"grant_type":"password"})", "application/json", 400, "invalid_request"},
    };
    for (const Case &c : cases) {
        // Posts directly rather than through tokenRequest(), which fixes the content type to a
        // form.
        const HttpReply reply = toReply(client->Post("/token", c.form, c.contentType));
        EXPECT_EQ(reply.status, c.httpStatus) << c.name;
        EXPECT_EQ(text(reply.json, "error"), QLatin1String(c.error)) << c.name;
        EXPECT_FALSE(text(reply.json, "error_description").isEmpty()) << c.name;
        EXPECT_FALSE(reply.json.contains(QLatin1String("access_token"))) << c.name;
    }
}

TEST_F(SamplePublisher, TokenEndpoint_RefreshGrant_IssuesNewTokensAndRetiresTheOldRefreshToken)
{
    startPublisher();
    const HttpReply first = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    const std::string refreshToken = text(first.json, "refresh_token").toStdString();

    const HttpReply renewed = tokenRequest("grant_type=refresh_token&refresh_token=" + refreshToken);
    EXPECT_EQ(renewed.status, 200);
    EXPECT_FALSE(text(renewed.json, "access_token").isEmpty());
    EXPECT_EQ(toReply(client->Get("/token")).status, 404); // grants are posted only
    // A renewal must hand out a new access token rather than repeat the first one.
    EXPECT_NE(text(renewed.json, "access_token"), text(first.json, "access_token"));
    EXPECT_TRUE(renewed.json.value(QLatin1String("expires_in")).isDouble());

    // The same refresh token a second time. The successful renewal above used it up, so this
    // request has to come after it to show that the old token was retired.
    const HttpReply again = tokenRequest("grant_type=refresh_token&refresh_token=" + refreshToken);
    EXPECT_EQ(text(again.json, "error"), QStringLiteral("invalid_grant"));
}

TEST_F(SamplePublisher, GatewayMode_MissingOrUnknownBearer_Answers401WithUnauthorizedDescription)
{
    requireTokens();
    startPublisher();
    // Someone signed in: a request without a token (or with a forged one) is still nobody's.
    ASSERT_FALSE(signIn("field.agent%40zenlark%2Eexample", "FieldAgent42").empty());
    // The empty string sends no Authorization header, and the second value sends a header with an
    // unknown token. Both must end in the same 401, even though another user has just signed in.
    for (const std::string &bearer : {std::string(), std::string("not-a-token")}) {
        const HttpReply reply = post("Application", {}, bearer);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(text(reply.json, "error"), QStringLiteral("invalid_token"));
        // Looks for one word in any letter case, so the rest of the description can be reworded
        // without breaking the test.
        EXPECT_TRUE(text(reply.json, "error_description").contains(QLatin1String("unauthorized"), Qt::CaseInsensitive));
        EXPECT_FALSE(reply.json.contains(QLatin1String("Applications")));
    }
    // The upload is a publisher request too.
    const httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}, {"FileName", "photo.jpg"}};
    // The body starts with JPEG marker bytes and the file name ends in .jpg, so the upload meets
    // the rules checked in the upload test. The missing token is then what leads to 401, not a 400
    // or 415 for the content.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(16, 'j');
    EXPECT_EQ(toReply(client->Post("/File/Upload", headers, jpeg, "image/jpeg")).status, 401);
    // The refusal must come before anything is written: a 401 that still left the photo in the
    // uploads folder would fail here.
    EXPECT_FALSE(QFile::exists(publisher.dataFolder() + QStringLiteral("/uploads/photo.jpg")));
}

TEST_F(SamplePublisher, GatewayMode_ValidBearer_ServesTheTokensUser)
{
    requireTokens();
    startPublisher();
    const std::string token = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(token.empty());
    const HttpReply reply = post("Application", {}, token);
    EXPECT_EQ(reply.status, 200);
    const QJsonArray apps = reply.json.value(QLatin1String("Applications")).toArray();
    // The agent's catalogue has one application, while the demo user's has two. The count alone
    // therefore shows whose token the server went by.
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(text(apps.at(0).toObject(), "ApplicationID"), QStringLiteral("OPS"));

    const HttpReply expiry = post("Security/PasswordExpirationStatus", {}, token);
    // The status depends on the user: the agent gets 51091 with a message, the demo user gets
    // 51092, and a user whose PasswordStatus is "Expired" gets 51090.
    EXPECT_EQ(statusOf(expiry), 51091);
    EXPECT_FALSE(text(expiry.json, "Msg").isEmpty());
}

TEST_F(SamplePublisher, HandbookPages_GreetTheTokensUser_AndOnlyServeTheirFolder)
{
    requireTokens();
    // The sample's own pages, beside the fixture data.
    ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/pages")));
    // The pages are copied into this test's data folder before the start, so the server finds them
    // beside the fixture's own files.
    for (const char *name : {"handbook.html", "handbook-2.html"})
        ASSERT_TRUE(QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/pages/") + QLatin1String(name),
                                publisher.dataFolder() + QStringLiteral("/pages/") + QLatin1String(name)));
    startPublisher();
    const std::string token = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(token.empty());
    // The token travels in the query string here. Encoding it keeps characters that have a meaning
    // there, such as & or +, from changing the value on the way.
    const std::string encoded = QUrl::toPercentEncoding(QString::fromStdString(token)).toStdString();
    const HttpReply greeted = toReply(client->Get("/pages/handbook.html?lang=en&token=" + encoded));
    EXPECT_EQ(greeted.status, 200);
    EXPECT_NE(greeted.body.find("Hello, field.agent@zenlark.example."), std::string::npos) << greeted.body;
    EXPECT_NE(greeted.body.find("href=\"handbook-2.html\""), std::string::npos) << "the second page";
    EXPECT_EQ(toReply(client->Get("/pages/handbook-2.html")).status, 200);

    // An unknown token does not lead to 401 on a page. The page is served with 200 and greets a
    // guest, although publisher requests need a token in this setup.
    const HttpReply guest = toReply(client->Get("/pages/handbook.html?token=unknown"));
    EXPECT_EQ(guest.status, 200);
    EXPECT_NE(guest.body.find("Hello, guest."), std::string::npos);
    EXPECT_EQ(toReply(client->Get("/pages/missing.html")).status, 404);
    // users.json exists in the data folder, one level above pages. A 404 therefore means that the
    // path was refused, not that the file was absent. The parent step is tried with an encoded
    // slash and with a plain one.
    EXPECT_EQ(toReply(client->Get("/pages/..%2Fusers.json")).status, 404);
    EXPECT_EQ(toReply(client->Get("/pages/../users.json")).status, 404);
}

TEST_F(SamplePublisher, GatewayMode_ExpiredTokens_AreRefusedUntilRenewed)
{
    requireTokens();
    startPublisher();
    const HttpReply grant = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    const std::string access = text(grant.json, "access_token").toStdString();
    EXPECT_EQ(post("Application", {}, access).status, 200);

    // Without an argument this ends the access token but leaves the refresh token usable: the old
    // access token gets 401, the refresh grant still works, and the token it returns is accepted.
    ASSERT_TRUE(publisher.expireTokens());
    EXPECT_EQ(post("Application", {}, access).status, 401);
    const HttpReply renewed = tokenRequest("grant_type=refresh_token&refresh_token="
                                           + text(grant.json, "refresh_token").toStdString());
    EXPECT_EQ(post("Application", {}, text(renewed.json, "access_token").toStdString()).status, 200);

    // With true the refresh token is ended as well, so renewal fails with invalid_grant and the
    // user has to sign in again.
    ASSERT_TRUE(publisher.expireTokens(true));
    const HttpReply refused = tokenRequest("grant_type=refresh_token&refresh_token="
                                           + text(renewed.json, "refresh_token").toStdString());
    EXPECT_EQ(text(refused.json, "error"), QStringLiteral("invalid_grant"));
}

TEST_F(SamplePublisher, AnonymousUser_RequestsWithoutBearer_ServeThatUserOnly_WhoeverSignedIn)
{
    startPublisher();
    // Counts the applications in a reply. A refused request has no "Applications" field and would
    // count as 0, so the forged token below is checked by its HTTP status instead.
    auto appCount = [&](const std::string &bearer) {
        return post("Application", {}, bearer).json.value(QLatin1String("Applications")).toArray().size();
    };
    EXPECT_EQ(appCount({}), 2); // the demo user, named as the anonymous user
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(agent.empty());
    EXPECT_EQ(appCount({}), 2); // a sign-in elsewhere changes nobody's requests
    EXPECT_EQ(appCount(agent), 1);
    // The anonymous user stands in for a missing token only. A token that is present but unknown
    // is refused and does not fall back to that user.
    EXPECT_EQ(post("Application", {}, "forged").status, 401);
}

TEST_F(SamplePublisher, TwoTokens_EachRequestIsAnsweredForItsOwnTokensUser_InEitherOrder)
{
    requireTokens();
    startPublisher();
    auto applications = [&](const std::string &bearer) {
        QStringList ids;
        for (const QJsonValue &app : post("Application", {}, bearer).json.value(QLatin1String("Applications")).toArray())
            ids << text(app.toObject(), "ApplicationID");
        return ids;
    };
    // Both users sign in before the first request, so both tokens are valid at the same time. The
    // demo user signs in last, and the agent's requests must not be affected by that.
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    const std::string demo = signIn("demo%40zenlark%2Eexample", "Demo2Lark7");
    ASSERT_FALSE(agent.empty());
    ASSERT_FALSE(demo.empty());
    // Two rounds give the order agent, demo, agent, demo. If the server remembered the last user
    // anywhere, the agent's answers would be wrong in the second round at the latest.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(applications(agent), QStringList{QStringLiteral("OPS")}) << round;
        // The extra parentheses are needed because the preprocessor would take the comma inside
        // the braces as a separator between macro arguments.
        EXPECT_EQ(applications(demo), (QStringList{QStringLiteral("SALES"), QStringLiteral("OPS")})) << round;
        EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {}, agent)), 51091) << round;
        EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {}, demo)), 51092) << round;
    }
}

// --- Request checks and the plain routes -------------------------------------------------------

TEST_F(SamplePublisher, PublisherRequest_WithoutRequestIDOrJsonBody_IsRefused)
{
    startPublisher();
    // The body and content type are valid here, so the missing RequestID is the reason for the
    // 400. The reply still carries the usual JSON with Status 0.
    const HttpReply noRequestID = toReply(client->Post("/Application", "{}", "application/json"));
    EXPECT_EQ(noRequestID.status, 400);
    EXPECT_EQ(statusOf(noRequestID), 0);

    // With the RequestID in place, each request below breaks one other rule: the wrong content
    // type gives 415, a body that does not parse gives 400, and an unknown method gives 404.
    const httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}};
    EXPECT_EQ(toReply(client->Post("/Application", headers, "{}", "text/plain")).status, 415);
    EXPECT_EQ(toReply(client->Post("/Application", headers, "{not json", "application/json")).status, 400);
    EXPECT_EQ(toReply(client->Post("/NoSuchMethod", headers, "{}", "application/json")).status, 404);
}

TEST_F(SamplePublisher, PlainRoutes_ProbeImagesAndAddresses)
{
    startPublisher();
    EXPECT_EQ(toReply(client->Head("/")).status, 200);

    const HttpReply image = toReply(client->Get("/images/logo.png"));
    EXPECT_EQ(image.status, 200);
    QFile png(publisher.dataFolder() + QStringLiteral("/images/logo.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // Compares the served bytes with the file on disk, so a change to the binary content on its
    // way through the server would show.
    EXPECT_EQ(QByteArray::fromStdString(image.body), png.readAll());

    EXPECT_EQ(toReply(client->Get("/images/missing.png")).status, 404);
    // server.json and users.json lie directly above the images folder. Because both exist, a 404
    // shows that the request could not leave that folder.
    EXPECT_EQ(toReply(client->Get("/images/..%2Fserver.json")).status, 404);
    EXPECT_EQ(toReply(client->Get("/images/../users.json")).status, 404);

    // Sample data names the server's own address without knowing its port.
    const QJsonObject reply = reportRequest(QStringLiteral("OPS_TASKS"), QString(), {});
    // QJsonArray::at() gives an undefined value beyond the end and toObject() turns that into an
    // empty object. A missing level therefore ends as a failed comparison, not as a crash.
    const QJsonObject tasks = reply.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray().at(0).toObject();
    const QJsonObject row = tasks.value(QLatin1String("Rows")).toArray().at(0).toObject();
    // The expected address is built from the running publisher, port included, so the server must
    // have put its complete address into the row.
    EXPECT_EQ(text(row, "C6"), publisher.url(QStringLiteral("images/logo.png")).toString());
}

// --- Sign-in rules ----------------------------------------------------------------------------

TEST_F(SamplePublisher, ValidationRules_ComparesTheFixedWidthVersion)
{
    startPublisher(); // the fixture accepts 1.2.0 and later, and 1.5.0 is the latest
    const struct
    {
        const char *version;
        const char *mode;
    } cases[] = {{"1001000", "Unsupported"}, {"1002000", "SupportButNotLatest"},
                 {"1004999", "SupportButNotLatest"}, {"1005000", "Supported"}, {"2000000", "Supported"}};
    // The version is sent as one digit followed by two groups of three: 1.2.0 is 1002000 and 1.5.0
    // is 1005000. The rows sit on both sides of these limits. 1004999 is the last value below the
    // latest version and still counts as supported but not latest.
    for (const auto &c : cases) {
        const HttpReply reply = post("ValidationRules", {{"Device", "iphone"}, {"OS", "IOS"}, {"Version", c.version}});
        EXPECT_EQ(reply.status, 200) << c.version;
        EXPECT_EQ(text(reply.json, "VersionSupportedMode"), QLatin1String(c.mode)) << c.version;
    }
    // Without a version there is nothing to compare, so the reply has Status 0 and leaves the mode
    // out instead of naming one.
    const HttpReply missing = post("ValidationRules", {{"Device", "iphone"}, {"OS", "IOS"}});
    EXPECT_EQ(statusOf(missing), 0);
    EXPECT_FALSE(missing.json.contains(QLatin1String("VersionSupportedMode")));
}

TEST_F(SamplePublisher, PasswordExpiration_AnswersTheUsersStatus)
{
    ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
        QJsonArray list = users.value(QLatin1String("Users")).toArray();
        // The agent is the second entry in users.json and the demo user the first. at() returns a
        // copy, so the changed entry has to replace the old one in the list, and the list has to
        // be inserted again.
        QJsonObject agent = list.at(1).toObject();
        agent.insert(QStringLiteral("PasswordStatus"), QStringLiteral("Expired"));
        agent.insert(QStringLiteral("PasswordMessage"), QStringLiteral("Your password has expired."));
        list.replace(1, agent);
        users.insert(QStringLiteral("Users"), list);
    }));
    startPublisher();
    EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {})), 51092); // the anonymous user
    // The agent's token selects the edited user, while the request above, without a token, still
    // gets the demo user's status. The message comes from users.json unchanged.
    const HttpReply expired = post("Security/PasswordExpirationStatus", {},
                                   signIn("field.agent%40zenlark%2Eexample", "FieldAgent42"));
    EXPECT_EQ(statusOf(expired), 51090);
    EXPECT_EQ(text(expired.json, "Msg"), QStringLiteral("Your password has expired."));
}

TEST_F(SamplePublisher, Passwords_ChangeAndResetReplaceTheStoredHash)
{
    startPublisher();
    // Change: only one's own, only with the current password, only to another one.
    const struct
    {
        const char *login;
        const char *current;
        const char *next;
        int status;
    } changes[] = {
        {"field.agent@zenlark.example", "FieldAgent42", "Next2Lark9", 51014},
        {"demo@zenlark.example", "wrong", "Next2Lark9", 100102},
        {"demo@zenlark.example", "Demo2Lark7", "", 100103},
        {"demo@zenlark.example", "Demo2Lark7", "Demo2Lark7", 100103},
        {"DEMO@zenlark.example", "Demo2Lark7", "Next2Lark9", 100104},
    };
    // The rows run in this order against one server, as the anonymous demo user. The first four
    // are refused and must leave the password as it was: another user's login, a wrong current
    // password, an empty new one, and an unchanged one. The last succeeds with 100104, though its
    // login name is written in capitals.
    for (const auto &c : changes) {
        const HttpReply reply = post("Security/ChangeLoginPassword",
                                     {{"LoginName", c.login}, {"Password", c.current}, {"NewPassword", c.next}});
        EXPECT_EQ(statusOf(reply), c.status) << c.login << " " << c.next;
        EXPECT_FALSE(text(reply.json, "Msg").isEmpty());
    }
    // Signing in again shows that the change took effect in the running server: the old password
    // no longer works and the new one does.
    EXPECT_TRUE(signIn("demo%40zenlark%2Eexample", "Demo2Lark7").empty());
    EXPECT_FALSE(signIn("demo%40zenlark%2Eexample", "Next2Lark9").empty());
    QFile users(publisher.dataFolder() + QStringLiteral("/users.json"));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    // Reads the file the server wrote. The new password must not appear in it as text, and the
    // hash marker shows the form in which passwords are stored.
    const QByteArray stored = users.readAll();
    EXPECT_FALSE(stored.contains("Next2Lark9"));
    EXPECT_TRUE(stored.contains("$argon2id$"));

    // Reset: the code arrives in the sample organization's outbox.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "demo@zenlark.example"}})), 1);
    // An unknown login gets the same Status 1 as a known one, so the answer does not tell which
    // accounts exist.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "nobody@zenlark.example"}})), 1);
    QFile mail(publisher.dataFolder() + QStringLiteral("/outbox/demo@zenlark.example.txt"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    // The code is the last line of the mail. Trimming has to come before the split, because a
    // newline at the end of the file would otherwise make the last piece an empty string.
    const QString key = QString::fromUtf8(mail.readAll()).trimmed().split(QLatin1Char('\n')).last();
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", "WRONG"}, {"NewPassword", "Reset3Lark4"}})), 51102);
    // The wrong key just before did not use up the real one, which still works here. After this
    // request it is spent, and a further try gets the same 51102 as a wrong key.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", key}, {"NewPassword", "Reset3Lark4"}})), 1);
    EXPECT_FALSE(signIn("demo%40zenlark%2Eexample", "Reset3Lark4").empty());
    // A code works once.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", key}, {"NewPassword", "Again5Lark"}})), 51102);
}

TEST_F(SamplePublisher, PasswordReset_AnsweredWithoutAToken_EverythingElseNeedsOne)
{
    // No user for requests without a token, as in samples/publisher.
    ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
        QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
        gateway.remove(QStringLiteral("AnonymousUser"));
        settings.insert(QStringLiteral("Gateway"), gateway);
    }));
    startPublisher();
    // Someone who cannot sign in asks for a code and sets a new password with it.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "demo@zenlark.example"}})), 1);
    // Status 51102 means that the request reached the check of the key. A missing token would have
    // been answered with 401 before that.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", "WRONG"}, {"NewPassword", "Reset3Lark4"}})), 51102);
    // The current password in this request is right, so the 401 can come only from the missing
    // token. Changing a password needs a signed-in user, while resetting one does not.
    EXPECT_EQ(post("Security/ChangeLoginPassword",
                   {{"LoginName", "demo@zenlark.example"}, {"Password", "Demo2Lark7"}, {"NewPassword", "Next2Lark9"}})
                  .status,
              401);
    EXPECT_EQ(post("Application", {}).status, 401);
}

// --- Catalogue, reports and their update identifiers -------------------------------------------

TEST_F(SamplePublisher, Applications_ListTheUsersApplicationsWithReportSummaries)
{
    startPublisher();
    const HttpReply reply = post("Application", {{"OS", "IOS"}, {"Device", "ipad"}});
    EXPECT_EQ(statusOf(reply), 1);
    EXPECT_TRUE(reply.json.value(QLatin1String("ExternalCredentials")).isArray());
    const QJsonArray apps = reply.json.value(QLatin1String("Applications")).toArray();
    // An assertion rather than an expectation, because the lines below read the entries by
    // position and would add a row of misleading failures if one were missing.
    ASSERT_EQ(apps.size(), 2);
    const QJsonObject sales = apps.at(0).toObject();
    EXPECT_EQ(text(sales, "ApplicationID"), QStringLiteral("SALES"));
    // Of the demo user's two applications, the first is marked as the default and the second is
    // not.
    EXPECT_TRUE(sales.value(QLatin1String("IsDefault")).toBool());
    EXPECT_FALSE(apps.at(1).toObject().value(QLatin1String("IsDefault")).toBool());
    const QJsonObject folder = sales.value(QLatin1String("Folders")).toArray().at(0).toObject();
    EXPECT_EQ(text(folder, "FolderName"), QStringLiteral("Customers"));
    const QJsonObject summary = folder.value(QLatin1String("Reports")).toArray().at(0).toObject();
    EXPECT_EQ(text(summary, "ReportID"), QStringLiteral("SALES_CUSTOMERS"));
    EXPECT_EQ(text(summary, "ReportType"), QStringLiteral("SharedSlicers"));
    EXPECT_TRUE(summary.value(QLatin1String("ReportIcon")).isObject());
    // Summaries carry no metadata: that comes with the report request.
    EXPECT_FALSE(summary.contains(QLatin1String("Tabs")));
    EXPECT_FALSE(summary.contains(QLatin1String("ReportUpdateID")));
}

TEST_F(SamplePublisher, Report_StatusAndContentFollowWhatTheAppHolds)
{
    startPublisher();
    // These two identifiers must match the versions in the fixture's data. The older ones in the
    // table, such as orders-0, merely have to differ from them.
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
    // The rows cover old and current versions of metadata and data. 51059 brings both, 51062 the
    // data only, 51060 the metadata only and 51061 neither. For example, a client that holds
    // orders-0 with current metadata gets DI_ORDERS again, but no metadata.
    for (const auto &c : cases) {
        const QJsonObject reply = reportRequest(QStringLiteral("SALES_ORDERS"), c.updateID, c.held);
        EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), c.status) << c.name;
        const QJsonObject metadata = reply.value(QLatin1String("ReportMetaData")).toObject();
        EXPECT_EQ(!metadata.isEmpty(), c.metaData) << c.name;
        EXPECT_EQ(dataItemIDs(reply), c.dataItem ? QStringList{QStringLiteral("DI_ORDERS")} : QStringList()) << c.name;
        // The outer "Data" object is present even when no item is sent. dataItemIDs() could not
        // show this, since it returns an empty list in both cases.
        EXPECT_TRUE(reply.value(QLatin1String("Data")).isObject()) << c.name;
        if (c.metaData) {
            EXPECT_EQ(text(metadata, "ReportID"), QStringLiteral("SALES_ORDERS"));
            // The reply names the current metadata version. This is the value a client sends back
            // as ReportUpdateID to be told that its metadata is up to date.
            EXPECT_EQ(text(metadata, "ReportUpdateID"), meta);
            const QJsonObject tab = metadata.value(QLatin1String("Tabs")).toArray().at(0).toObject();
            EXPECT_EQ(text(tab.value(QLatin1String("Template")).toObject(), "Type"), QStringLiteral("Grid"));
            EXPECT_FALSE(metadata.contains(QLatin1String("WriteBacks"))); // server-side settings stay home
        }
    }
}

TEST_F(SamplePublisher, Report_NotInTheUsersCatalogue_AnswersMetaDataChanged)
{
    requireTokens();
    startPublisher();
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    const QJsonObject body{{QStringLiteral("ReportID"), QStringLiteral("SALES_ORDERS")}};
    // The first report exists but is outside the agent's catalogue, and the second does not exist.
    // Both give 51066, so the agent cannot tell one case from the other.
    EXPECT_EQ(statusOf(post("Report", body, agent)), 51066);
    EXPECT_EQ(statusOf(post("Report", {{"ReportID", "NO_SUCH_REPORT"}}, agent)), 51066);
}

TEST_F(SamplePublisher, ReportParameters_AlwaysCarryDefinitionsAndOnlyChangedLists)
{
    startPublisher();
    // Nothing is held, so the reply has 51078 and brings the product line list along with the
    // parameter definitions.
    const QJsonObject first = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(), {}, "MainScreenParameter");
    EXPECT_EQ(first.value(QLatin1String("Status")).toInt(), 51078);
    EXPECT_EQ(dataItemIDs(first), QStringList{QStringLiteral("DI_PRODUCT_LINES")});
    const QJsonArray parameters = first.value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(text(parameters.at(0).toObject(), "ParameterType"), QStringLiteral("List"));
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("AllowedMembers")).toArray().size(), 4);

    // The same request with the list's current version held. The status changes to 51077 and the
    // list is left out, but both parameter definitions are sent again.
    const QJsonObject again = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(),
                                            held(QStringLiteral("DI_PRODUCT_LINES"), QStringLiteral("product-lines-1")),
                                            "MainScreenParameter");
    EXPECT_EQ(again.value(QLatin1String("Status")).toInt(), 51077);
    EXPECT_TRUE(dataItemIDs(again).isEmpty());
    EXPECT_EQ(again.value(QLatin1String("Parameters")).toArray().size(), 2);
}

TEST_F(SamplePublisher, ParameterizedReport_FiltersRowsByTheChosenValues)
{
    startPublisher();
    // Builds the two chosen values. The product line can name several at once, separated by
    // commas, so "HW,SW" keeps both. An empty string does not shut out the rows: North is
    // requested that way below and returns five.
    auto parameters = [](const char *region, const char *lines) {
        return QJsonArray{
            QJsonObject{{"ParameterID", "P_REGION"}, {"ParameterLabel", "Region"}, {"ValueID", region}, {"ValueLabel", region}},
            QJsonObject{{"ParameterID", "P_LINE"}, {"ParameterLabel", "Product line"}, {"ValueID", lines}, {"ValueLabel", ""}}};
    };
    auto rowsOf = [](const QJsonObject &reply) {
        return reply.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray()
            .at(0).toObject().value(QLatin1String("Rows")).toArray();
    };
    // With no versions held the reply has 51084 and carries the filtered rows. The loop below
    // checks both filters: the region in C1, and the product line in C5, where the line that was
    // not chosen must be absent.
    const QJsonObject south = reportRequest(QStringLiteral("SALES_BY_REGION"), QString(), {}, "ParameterizedReport",
                                            parameters("South", "HW,SW"));
    EXPECT_EQ(south.value(QLatin1String("Status")).toInt(), 51084);
    const QJsonArray rows = rowsOf(south);
    EXPECT_EQ(rows.size(), 4);
    for (const QJsonValue &row : rows) {
        EXPECT_EQ(text(row.toObject(), "C1"), QStringLiteral("South"));
        EXPECT_NE(text(row.toObject(), "C5"), QStringLiteral("SV"));
    }

    // The filtered item is a version of its own: held, it is not sent again.
    const QString filteredUpdateID = text(south.value(QLatin1String("Data")).toObject().value(QLatin1String("Data"))
                                              .toArray().at(0).toObject(), "UpdateID");
    // The rows differ from the unfiltered item, so the version must differ too. With a shared
    // identifier, a client holding the full item would be told that its filtered copy is current.
    EXPECT_NE(filteredUpdateID, QStringLiteral("region-sales-1"));
    const QJsonObject same = reportRequest(QStringLiteral("SALES_BY_REGION"), QStringLiteral("region-meta-1"),
                                           held(QStringLiteral("DI_REGION_SALES"), filteredUpdateID),
                                           "ParameterizedReport", parameters("South", "HW,SW"));
    EXPECT_EQ(same.value(QLatin1String("Status")).toInt(), 51086);
    // Holds the version from South but asks for North. Since the version depends on the chosen
    // values, the held one does not count as current, and the rows arrive with 51087 instead of
    // 51086.
    const QJsonObject north = reportRequest(QStringLiteral("SALES_BY_REGION"), QStringLiteral("region-meta-1"),
                                            held(QStringLiteral("DI_REGION_SALES"), filteredUpdateID),
                                            "ParameterizedReport", parameters("North", ""));
    EXPECT_EQ(north.value(QLatin1String("Status")).toInt(), 51087);
    EXPECT_EQ(rowsOf(north).size(), 5);
}

TEST_F(SamplePublisher, ParameterList_FiltersBySourceValuesAndSearchText)
{
    startPublisher();
    // Asks for the technicians of one site. The search text is optional: a null pointer leaves the
    // "Name" value out of the request, so the list is filtered by site alone.
    auto request = [&](const char *site, const char *search) {
        QJsonArray values{QJsonObject{{"ParameterName", "Site"}, {"ValueID", site}, {"ValueLabel", site}}};
        if (search)
            values.append(QJsonObject{{"ParameterName", "Name"}, {"ValueID", search}, {"ValueLabel", search}});
        return post("ParameterizedListParameter",
                    {{"ApplicationID", "OPS"}, {"ReportID", "OPS_TASKS"}, {"ActionID", "A_ESCALATE"},
                     {"ParameterID", "AP_TECHNICIAN"}, {"TabID", "T_TASKS"}, {"Parameters", values}}).json;
    };
    const QJsonObject harbour = request("Harbour Depot", nullptr);
    EXPECT_EQ(harbour.value(QLatin1String("Status")).toInt(), 1);
    // "Data" is the item itself here, not an object around a "Data" array as in report replies, so
    // dataItemIDs() does not fit.
    const QJsonObject list = harbour.value(QLatin1String("Data")).toObject();
    EXPECT_EQ(text(list, "DataItemID"), QStringLiteral("DI_TECHNICIANS"));
    EXPECT_EQ(text(list, "StructureType"), QStringLiteral("Simple List"));
    EXPECT_EQ(list.value(QLatin1String("Rows")).toArray().size(), 2);
    // The search narrows the site's two entries to one. The text is in lower case and the matching
    // entry starts with a capital letter, so case is ignored.
    const QJsonArray searched = request("Harbour Depot", "jor").value(QLatin1String("Data")).toObject()
                                    .value(QLatin1String("Rows")).toArray();
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(text(searched.at(0).toObject(), "C2"), QStringLiteral("Jordan Lee"));
}

TEST_F(SamplePublisher, ActionData_SendsTheActionsListsUntilHeld)
{
    startPublisher();
    QJsonObject body{{"ApplicationID", "OPS"}, {"ReportID", "OPS_TASKS"}, {"TabID", "T_TASKS"}, {"ActionID", "A_COMPLETE"}};
    const QJsonObject first = post("ActionData", body).json;
    EXPECT_EQ(first.value(QLatin1String("Status")).toInt(), 51069);
    // In this reply "Data" is directly an array of items, unlike the nested form used for reports.
    const QJsonArray items = first.value(QLatin1String("Data")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(text(items.at(0).toObject(), "DataItemID"), QStringLiteral("DI_OUTCOMES"));

    // Adds the held version to the same request, so nothing else differs between the two calls.
    // The status moves from 51069 to 51068 and the list of items becomes empty.
    body.insert(QStringLiteral("DataItemUpdateIDs"), held(QStringLiteral("DI_OUTCOMES"), QStringLiteral("outcomes-1")));
    const QJsonObject again = post("ActionData", body).json;
    EXPECT_EQ(again.value(QLatin1String("Status")).toInt(), 51068);
    EXPECT_TRUE(again.value(QLatin1String("Data")).toArray().isEmpty());
}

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
    // The file arrives as a JSON array with one number per byte, which is put together again here.
    // A value of 200 becomes the single byte 0xC8. Comparing the result with the file on disk
    // covers its length as well as its content.
    for (const QJsonValue &byte : card.value(QLatin1String("FileData")).toArray())
        bytes.append(char(byte.toInt()));
    QFile file(publisher.dataFolder() + QStringLiteral("/cards/TaskCard.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, file.readAll());

    // The same request again, now with the card's current version held. Status 51111 takes the
    // place of 1.
    body.insert(QStringLiteral("CardUpdateIDs"), held(QStringLiteral("TaskCard"), QStringLiteral("card-1")));
    EXPECT_EQ(statusOf(post("CardUIFiles", body)), 51111);

    const HttpReply layout = post("DashboardLayout", {{"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}, {"TabID", "T_BOARD"}});
    EXPECT_EQ(layout.status, 200);
    EXPECT_FALSE(layout.json.contains(QLatin1String("Status"))); // the layout comes without an envelope
    EXPECT_EQ(layout.json.value(QLatin1String("Landscape")).toObject().value(QLatin1String("Cells")).toArray().size(), 1);
    // The layout has no envelope and so no "Status" to carry a failure. An unknown tab is reported
    // by HTTP 404 instead.
    EXPECT_EQ(post("DashboardLayout", {{"ApplicationID", "OPS"}, {"ReportID", "OPS_BOARD"}, {"TabID", "T_NONE"}}).status, 404);
}

TEST_F(SamplePublisher, SmallPurposes_AnswerTheirSuccessStatus)
{
    startPublisher();
    EXPECT_EQ(statusOf(post("Feedback/ReportBug", {{"Version", "1005000"}, {"Comment", "Works well"}})), 51023);
    EXPECT_EQ(statusOf(post("Feedback/SendPerformanceLog", {{"PerformanceLogRows", QJsonArray()}})), 1);
    // Without the rows field the log is refused with Status 0, whereas an empty array of rows in
    // the line above is accepted.
    EXPECT_EQ(statusOf(post("Feedback/SendPerformanceLog", {})), 0);
    EXPECT_EQ(statusOf(post("Action/SubmitSurvey", {{"ReportID", "OPS_TASKS"}})), 1);
}

// Each survey is kept under its run's identifier, which must stay one file name.
TEST_F(SamplePublisher, Surveys_KeptByExecutionID_AndAnUnsafeIdentifierRefused)
{
    startPublisher();
    const QJsonObject survey{{"ReportID", "OPS_TASKS"}, {"SurveyAnswers", QJsonObject{{"ExecutionID", "RUN-1"}, {"Type", "Survey"}}}};
    EXPECT_EQ(statusOf(post("Action/SubmitSurvey", survey)), 1);
    // The first two contain a path separator, the third a space, and the last names a directory
    // rather than a file. Each must be refused with Status 0 before a file is written.
    for (const char *unsafe : {"../escape", "a/b", "x y", "."}) {
        const QJsonObject bad{{"SurveyAnswers", QJsonObject{{"ExecutionID", unsafe}}}};
        EXPECT_EQ(statusOf(post("Action/SubmitSurvey", bad)), 0) << unsafe;
    }
    const QString kept = QDir(publisher.dataFolder()).filePath(QStringLiteral("surveys/RUN-1.json"));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // ReportID stands outside SurveyAnswers in the request, so finding it in the file shows that
    // the whole body was kept, not just the answers.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
    // A file written for "../escape" from within surveys would land in the data folder itself,
    // which is why that folder is searched.
    EXPECT_EQ(QDir(publisher.dataFolder()).entryList({QStringLiteral("*")}, QDir::Files).filter(QStringLiteral("escape")).size(), 0);
    const QJsonArray listed = publisher.keptSurveys();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).toObject().value(QLatin1String("ExecutionID")).toString(), QStringLiteral("RUN-1"));
}

// --- Write-back and status polling ------------------------------------------------------------

class WriteBack : public SamplePublisher
{
protected:
    // Submits a write-back and returns its identifier, or -1 when the reply has no numeric
    // "Result", as for a refused action. Status and message go to lastStatus and lastMessage and
    // hold until the next call. ActionName is the same for every action, so just actionID decides
    // what the server does.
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
        return reply.value(QLatin1String("Result")).isDouble() ? qint64(reply.value(QLatin1String("Result")).toDouble()) : -1;
    }

    // Asks once for the state of a write-back. Each call counts, since the configured outcome
    // moves on with the number of requests. The identifier is sent as a JSON number, because the
    // same field sent as a string is answered with Status 0.
    QJsonObject poll(qint64 id) { return post("WriteBackStatus", {{"WB_ID", double(id)}}).json; }

    // Stays at -1 until execute() has run, which no reply in these tests uses as a status.
    int lastStatus = -1;
    QString lastMessage;
};

TEST_F(WriteBack, Polling_WalksThroughProgressToTheConfiguredOutcome)
{
    startPublisher();
    const struct
    {
        const char *action;
        // One entry per poll, in order. A_COMPLETE reports 1 on the first request and 3 on the
        // second, and the third shows that a finished write-back keeps its result. A_SILENT is
        // finished at the first request.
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
        QJsonObject reply;
        for (int expected : c.results) {
            reply = poll(id);
            EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 1) << c.action;
            EXPECT_EQ(reply.value(QLatin1String("Result")).toInt(), expected) << c.action;
        }
        // reply still holds the last poll here, so the message and the flag are checked for the
        // final state. ShowMessage goes with the text: A_SILENT has an empty message and must
        // report false.
        EXPECT_EQ(text(reply, "Msg"), QLatin1String(c.message)) << c.action;
        EXPECT_EQ(reply.value(QLatin1String("ShowMessage")).toBool(), qstrlen(c.message) > 0) << c.action;
    }
}

TEST_F(WriteBack, AcceptedWriteBacks_ListedWithTheirBodies_AcrossARestart_IdentifiersNotGivenTwice)
{
    startPublisher();
    const qint64 first = execute("A_COMPLETE");
    execute("A_REFUSED");
    // The client made for the first start is used again below, so the restart has to keep the same
    // host and port.
    ASSERT_TRUE(publisher.restart());
    const qint64 second = execute("A_ESCALATE");
    EXPECT_GT(second, first) << "a restarted server goes on after the identifiers it gave";
    const QJsonArray accepted = publisher.acceptedWriteBacks();
    ASSERT_EQ(accepted.size(), 2) << "the refused one was not accepted";
    // The list runs from the oldest to the newest. The first entry was accepted before the
    // restart, so the server must have kept it outside its own memory.
    EXPECT_EQ(qint64(accepted.at(0).toObject().value(QLatin1String("WB_ID")).toDouble()), first);
    EXPECT_EQ(qint64(accepted.at(1).toObject().value(QLatin1String("WB_ID")).toDouble()), second);
    // The body is kept as it was sent, so a test can look up which action a write-back was for.
    const QJsonObject body = accepted.at(1).toObject().value(QLatin1String("Body")).toObject();
    EXPECT_EQ(text(body.value(QLatin1String("WB_Data")).toObject().value(QLatin1String("Action")).toObject(), "ActionID"),
              QStringLiteral("A_ESCALATE"));
}

TEST_F(WriteBack, RefusedActionsAndFailingStatusRequests_AnswerFailureStatus)
{
    startPublisher();
    // A_REFUSED is configured with its own message. An unknown action also gives Status 0 and no
    // identifier, but its message is not checked.
    EXPECT_EQ(execute("A_REFUSED"), -1);
    EXPECT_EQ(lastStatus, 0);
    EXPECT_EQ(lastMessage, QStringLiteral("Sites cannot be closed from the app."));
    EXPECT_EQ(execute("A_UNKNOWN"), -1);
    EXPECT_EQ(lastStatus, 0);

    const qint64 stuck = execute("A_STUCK");
    // Several polls show that this state is permanent rather than a single failure that goes away
    // on the next request.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(poll(stuck).value(QLatin1String("Status")).toInt(), 0);
    EXPECT_EQ(poll(987654).value(QLatin1String("Status")).toInt(), 0);
    // Sends the identifier as a string, which poll() cannot do, since it converts to a number.
    EXPECT_EQ(post("WriteBackStatus", {{"WB_ID", "5001"}}).json.value(QLatin1String("Status")).toInt(), 0);
}

TEST_F(WriteBack, History_ListsTheUsersWriteBacksAsADataItem)
{
    startPublisher();
    const qint64 id = execute("A_COMPLETE");
    // Two polls are needed: the first still reports progress, and the second brings the action to
    // its end, so that C3 can read "Completed".
    poll(id);
    poll(id);
    const QJsonObject reply = post("WriteBackHistory", {{"FromDate", "/Date(2026-12-16)/"}}).json;
    EXPECT_EQ(reply.value(QLatin1String("Status")).toInt(), 1);
    const QJsonObject item = reply.value(QLatin1String("Data")).toObject();
    EXPECT_EQ(text(item, "DataItemID"), QStringLiteral("History"));
    const QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
    ASSERT_EQ(rows.size(), 1);
    // The row's ID is the identifier that execute() returned, which ties the history to the
    // write-back. C1 repeats the ActionName from the request.
    EXPECT_EQ(rows.at(0).toObject().value(QLatin1String("ID")).toInteger(), id);
    EXPECT_EQ(text(rows.at(0).toObject(), "C1"), QStringLiteral("Complete task"));
    EXPECT_EQ(text(rows.at(0).toObject(), "C3"), QStringLiteral("Completed"));
}

// --- Photo upload -------------------------------------------------------------------------------

TEST_F(SamplePublisher, Upload_StoresJpegBodiesUnderTheirFileName)
{
    startPublisher();
    // Start marker bytes, 64 filler bytes and an end marker, 70 bytes in total. The lengths are
    // given explicitly, so the byte strings do not depend on a terminating zero.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'j') + std::string("\xFF\xD9", 2);
    auto upload = [&](const char *fileName, const std::string &body, const char *type) {
        httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}, {"FileName", fileName},
                                 {"Accept", "application/json"}};
        return toReply(client->Post("/File/Upload", headers, body, type));
    };
    // Each refused upload has one thing wrong. A name with a folder, a leading dot or another
    // extension gives 400. A body that is not a JPEG, or a content type that says otherwise, gives
    // 415. Spaces in a name are allowed, as the last upload shows.
    EXPECT_EQ(upload("../escape.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload("sub/photo.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload(".hidden.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload("photo.png", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload("photo.jpg", "not a jpeg", "image/jpeg").status, 415);
    EXPECT_EQ(upload("photo.jpg", jpeg, "image/png").status, 415);
    EXPECT_EQ(upload("site photo 1.jpg", jpeg, "image/jpeg").status, 201);

    QFile stored(publisher.dataFolder() + QStringLiteral("/uploads/site photo 1.jpg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray::fromStdString(jpeg));
    // From within uploads the name "../escape.jpg" would point into the data folder, so this is
    // where a file would have appeared.
    EXPECT_FALSE(QFile::exists(publisher.dataFolder() + QStringLiteral("/escape.jpg")));
}

// --- Fault injection -----------------------------------------------------------------------------

TEST_F(SamplePublisher, Faults_ApplyToTheNextMatchingRequestsOnly)
{
    startPublisher();
    // A rule can name its target by purpose number, and 1 matches the Application request. Without
    // a count it applies to one request and is then used up.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 1, "fault": "error", "httpStatus": 503})")));
    const HttpReply failed = post("Application", {});
    EXPECT_EQ(failed.status, 503);
    EXPECT_EQ(statusOf(failed), 0);
    EXPECT_EQ(statusOf(post("Application", {})), 1); // the rule was for one request

    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "Application", "fault": "error", "httpStatus": 500,
                                                "body": "<html>down</html>", "count": 2})")));
    // A request on another path passes untouched and does not use up the count: the two
    // Application requests after it still fail.
    EXPECT_EQ(post("ValidationRules", {{"Version", "1005000"}}).status, 200); // another path
    for (int i = 0; i < 2; ++i) {
        const HttpReply html = post("Application", {});
        EXPECT_EQ(html.status, 500);
        EXPECT_EQ(html.body, "<html>down</html>");
    }
    EXPECT_EQ(post("Application", {}).status, 200);

    // A count of 0 sets no limit, and the star matches every path, the token endpoint included.
    // The rule stays until clearFaults(), and with no httpStatus given the answer is 500.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "*", "fault": "error", "count": 0})")));
    EXPECT_EQ(post("Report", {}).status, 500);
    EXPECT_EQ(tokenRequest("grant_type=password").status, 500);
    ASSERT_TRUE(publisher.clearFaults());
    EXPECT_EQ(post("Application", {}).status, 200);

    // The base address, which the reachability probe asks with HEAD.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "/", "fault": "error", "httpStatus": 502})")));
    EXPECT_EQ(toReply(client->Head("/")).status, 502);
    EXPECT_EQ(toReply(client->Head("/")).status, 200);
    // These rules must be rejected when they are installed: the first has no target, the second an
    // unknown purpose number, and the third an unknown kind of fault.
    EXPECT_FALSE(publisher.injectFault(parse(R"({"fault": "error"})")));
    EXPECT_FALSE(publisher.injectFault(parse(R"({"purpose": 21, "fault": "error"})")));
    EXPECT_FALSE(publisher.injectFault(parse(R"({"path": "Report", "fault": "explode"})")));
}

TEST_F(SamplePublisher, Faults_MalformedAndCutReplies_ReachTheClientAsSuch)
{
    startPublisher();
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 2, "fault": "malformed"})")));
    const HttpReply malformed = post("Report", {});
    EXPECT_EQ(malformed.status, 200);
    EXPECT_FALSE(malformed.body.empty());
    // The reply looks successful by its HTTP status and has a body, so isJson is what gives it
    // away.
    EXPECT_FALSE(malformed.isJson);

    // The count of 2 is shared between both names of the endpoint. The request to /token uses the
    // first and the one to /gateway the second, so the next one to /gateway succeeds.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "token", "fault": "close", "count": 2})")));
    const HttpReply cut = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.error, httplib::Error::Success);
    // The default skin's name of the token endpoint is the same endpoint, faults included.
    const std::string form = "grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7";
    EXPECT_EQ(toReply(client->Post("/gateway", form, "application/x-www-form-urlencoded")).status, 0);
    EXPECT_EQ(toReply(client->Post("/gateway", form, "application/x-www-form-urlencoded")).status, 200);

    // A delay changes just the time of the answer. The request is still handled as usual and its
    // content must be right.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 0, "fault": "delay", "delayMs": 50})")));
    EXPECT_EQ(text(post("ValidationRules", {{"Version", "1005000"}}).json, "VersionSupportedMode"),
              QStringLiteral("Supported"));
}

TEST_F(SamplePublisher, Faults_HeldRequest_AnswersOnceReleased)
{
    startPublisher();
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 5, "fault": "hold"})")));
    // The held request blocks its caller, so it runs on another thread with a client of its own,
    // leaving the fixture's client free. The port is captured by value, so the thread does not
    // touch publisher.
    auto pending = std::async(std::launch::async, [port = publisher.port()] {
        httplib::Client other("127.0.0.1", port);
        // Limits how long the thread can run. A future from std::async waits for its thread when
        // destroyed, so a test that stops early would hang without an end to this read.
        other.set_read_timeout(30, 0);
        return toReply(other.Post("/WriteBackStatus", httplib::Headers{{"RequestID", "r"}}, R"({"WB_ID": 1})",
                                  "application/json"));
    });
    // This must come before the check below. Until the server reports the request as held, an
    // unfinished future could simply mean that it has not arrived yet.
    EXPECT_EQ(publisher.waitForHeld(1), 1);
    EXPECT_EQ(pending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(statusOf(post("Application", {})), 1); // others go on meanwhile
    // The release has to come before pending.get(), which would otherwise wait until the read
    // timeout and return a failed transfer.
    ASSERT_TRUE(publisher.releaseHeld());
    const HttpReply released = pending.get();
    EXPECT_EQ(released.status, 200);
    EXPECT_EQ(statusOf(released), 0); // unknown write-back, answered normally
}

TEST_F(SamplePublisher, ControlRoutes_RefuseNonLoopbackPeers)
{
    QString address;
    // Looks for the first IPv4 address of this machine that is not loopback. A connection to it
    // does not count as coming from loopback, though it stays on the same machine.
    for (const QHostAddress &candidate : QNetworkInterface::allAddresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate.toString();
            break;
        }
    }
    if (address.isEmpty())
        GTEST_SKIP() << "this machine has no address besides loopback";
    // Set before the start, so that the server listens on every interface and can be reached at
    // the address found above.
    publisher.setHost(QStringLiteral("0.0.0.0"));
    startPublisher();
    httplib::Client outside(address.toStdString(), publisher.port());
    // If this rule were accepted, it would make every later request fail without limit. The
    // successful Application request below therefore shows that the refusal also kept the rule
    // out.
    const HttpReply refused = toReply(outside.Post("/_control/faults", R"({"path": "*", "fault": "error", "count": 0})",
                                                   "application/json"));
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(statusOf(post("Application", {})), 1); // no fault was installed
    EXPECT_EQ(toReply(outside.Head("/")).status, 200); // the publisher itself still answers there
}

TEST_F(SamplePublisher, Journal_RecordsWhatArrivedWithSecretsMasked)
{
    requireTokens();
    startPublisher();
    const std::string token = signIn("demo%40zenlark%2Eexample", "Demo2Lark7");
    EXPECT_EQ(statusOf(post("Security/ChangeLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Password", "Demo2Lark7"}, {"NewPassword", "Next2Lark9"}},
                            token)), 100104);
    post("Report", {{"ReportID", "SALES_ORDERS"},
                    {"ExternalCredentials", QJsonArray{QJsonObject{{"Token", "sf-secret"}, {"CredentialType", "SalesForce"}}}}},
         token);
    const QJsonArray requests = publisher.recordedRequests();
    // The sign-in, the password change and the report request, in the order they arrived. The
    // entries are read by position below, so an extra request before this point would shift them.
    ASSERT_EQ(requests.size(), 3);

    const QJsonObject grant = requests.at(0).toObject();
    EXPECT_EQ(text(grant, "path"), QStringLiteral("/token"));
    const QJsonObject form = grant.value(QLatin1String("form")).toObject();
    // The form is recorded decoded: the name was sent with percent codes and appears here in plain
    // form.
    EXPECT_EQ(text(form, "username"), QStringLiteral("demo@zenlark.example"));
    EXPECT_EQ(text(form, "password"), QStringLiteral("[masked]"));

    const QJsonObject change = requests.at(1).toObject();
    // The journal holds the HTTP status, which is 200 here. The outcome of the change, 100104, is
    // in the JSON body of the reply.
    EXPECT_EQ(change.value(QLatin1String("status")).toInt(), 200);
    const QJsonObject headers = change.value(QLatin1String("headers")).toObject();
    // Just the token is masked. The word Bearer stays, so a test can still see that a token was
    // sent.
    EXPECT_EQ(text(headers, "Authorization"), QStringLiteral("Bearer [masked]"));
    EXPECT_EQ(text(headers, "RequestID"), QStringLiteral("0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"));
    const QJsonObject json = change.value(QLatin1String("json")).toObject();
    EXPECT_EQ(text(json, "LoginName"), QStringLiteral("demo@zenlark.example"));
    EXPECT_EQ(text(json, "Password"), QStringLiteral("[masked]"));
    EXPECT_EQ(text(json, "NewPassword"), QStringLiteral("[masked]"));
    // Searches the whole journal as text, so a secret left in a field that the checks above do not
    // name would be found as well. The credential's type is no secret and must still be there.
    const QString everything = QString::fromUtf8(QJsonDocument(requests).toJson());
    EXPECT_FALSE(everything.contains(QLatin1String("Demo2Lark7")));
    EXPECT_FALSE(everything.contains(QString::fromStdString(token)));
    EXPECT_FALSE(everything.contains(QLatin1String("sf-secret")));
    EXPECT_TRUE(everything.contains(QLatin1String("SalesForce")));

    ASSERT_TRUE(publisher.clearRecordedRequests());
    EXPECT_TRUE(publisher.recordedRequests().isEmpty());
}

TEST_F(SamplePublisher, QtNetworkClient_SeesRepliesAndInjectedFaultsAsTheAppWill)
{
    startPublisher();
    QNetworkAccessManager manager;
    // Sends a request through Qt's network classes and waits until it has finished. The lambda
    // returns the reply, so it uses EXPECT_TRUE, because the ASSERT macros work only where nothing
    // is returned.
    auto send = [&](const QString &path, const QByteArray &body) {
        QNetworkRequest request(publisher.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("RequestID", "5f0c1a9e-2b7d-4c3e-8f61-9a0b1c2d3e4f");
        QNetworkReply *reply = manager.post(request, body);
        // Runs the main loop until the reply has finished, for at most 15 seconds. Qt delivers
        // network results through the event loop, so a plain blocking wait would not see the reply
        // finish.
        EXPECT_TRUE(platform::dispatch::runMainUntil([reply] { return reply->isFinished(); }, 15000));
        // Deletion waits until the event loop runs again, so the caller can still use the returned
        // pointer. The test reads each reply before its next send(), which runs that loop.
        reply->deleteLater();
        return reply;
    };
    QNetworkReply *ok = send(QStringLiteral("Application"), "{\n  \"OS\" : \"IOS\"\n}");
    EXPECT_EQ(ok->error(), QNetworkReply::NoError);
    EXPECT_EQ(QJsonDocument::fromJson(ok->readAll()).object().value(QLatin1String("Status")).toInt(), 1);

    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 1, "fault": "close"})")));
    QNetworkReply *cut = send(QStringLiteral("Application"), "{}");
    EXPECT_NE(cut->error(), QNetworkReply::NoError);

    // An HTTP error with a JSON body still hands the body over.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 1, "fault": "error", "httpStatus": 500})")));
    QNetworkReply *failed = send(QStringLiteral("Application"), "{}");
    EXPECT_EQ(failed->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
    // Qt reports an error for this reply, but the body can still be read, so the client can get at
    // the publisher's own Status.
    EXPECT_EQ(QJsonDocument::fromJson(failed->readAll()).object().value(QLatin1String("Status")).toInt(), 0);
}

// --- Start-up and the command-line tools --------------------------------------------------------

TEST_F(SamplePublisher, Startup_BrokenDataFolder_ExitsNamingTheFile)
{
    QFile broken(publisher.dataFolder() + QStringLiteral("/reports/OPS_TASKS.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{ \"ReportID\": ");
    // Closing writes out the buffered text. It has to happen before the start, since another
    // process reads the file.
    broken.close();
    QString error;
    EXPECT_FALSE(publisher.start(&error));
    EXPECT_TRUE(error.contains(QLatin1String("OPS_TASKS.json"))) << error.toStdString();
}

TEST_F(SamplePublisher, Startup_DanglingReferences_ExitNamingThem)
{
    ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
        QJsonArray list = users.value(QLatin1String("Users")).toArray();
        QJsonObject agent = list.at(1).toObject();
        // The agent keeps OPS and gains HR, an application the data does not have. The error must
        // quote the missing name.
        agent.insert(QStringLiteral("Applications"), QJsonArray{QStringLiteral("OPS"), QStringLiteral("HR")});
        list.replace(1, agent);
        users.insert(QStringLiteral("Users"), list);
    }));
    ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/OPS_TASKS.json"), [](QJsonObject &report) {
        QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
        writeBacks.insert(QStringLiteral("A_GONE"), QJsonObject());
        report.insert(QStringLiteral("WriteBacks"), writeBacks);
    }));
    QString error;
    EXPECT_FALSE(publisher.start(&error));
    EXPECT_TRUE(error.contains(QLatin1String("\"HR\""))) << error.toStdString();

    // This publisher gets the write-back edit alone. The first one has two dangling references,
    // and its error is checked just for HR, so the second reference is tested here without
    // depending on which is reported first.
    tests::PublisherProcess second;
    ASSERT_TRUE(second.editJson(QStringLiteral("reports/OPS_TASKS.json"), [](QJsonObject &report) {
        QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
        writeBacks.insert(QStringLiteral("A_GONE"), QJsonObject());
        report.insert(QStringLiteral("WriteBacks"), writeBacks);
    }));
    EXPECT_FALSE(second.start(&error));
    EXPECT_TRUE(error.contains(QLatin1String("A_GONE"))) << error.toStdString();
}

// A second server on a port that one already serves is refused: were the port shared, the
// system would hand each new connection to either one, and a client signed in at one would meet
// the other (a publisher restarted on its port while another took it, say).
TEST_F(SamplePublisher, Startup_PortAlreadyServed_IsRefusedNotShared)
{
    startPublisher();
    QProcess second;
    // Joins both output channels, so the message is found whether the server prints it to standard
    // output or to standard error.
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(tests::PublisherProcess::executablePath(),
                 {QStringLiteral("--data"), publisher.dataFolder(), QStringLiteral("--port"), QString::number(publisher.port())});
    // A server that managed to listen would keep running, so the process ending by itself is the
    // first sign of a refusal. It has 20 seconds for that.
    const bool ended = second.waitForFinished(20000);
    if (!ended) {
        // Stops the process before the assertion below leaves the test, and the wait lets it end
        // before the output is read.
        second.kill();
        second.waitForFinished(5000);
    }
    const QString output = QString::fromUtf8(second.readAll());
    ASSERT_TRUE(ended) << "a second server listens on the same port: " << output.toStdString();
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("cannot listen"))) << output.toStdString();
    // The first one still answers.
    EXPECT_EQ(toReply(client->Get("/")).status, 200);
}

TEST(SamplePublisherTools, SampleData_LoadsAndSignsInTheDocumentedAccounts)
{
    // Runs on the sample data folder instead of the fixture's data, so a broken sample file would
    // make the start fail here.
    tests::PublisherProcess publisher(tests::PublisherProcess::sampleDataFolder());
    QString error;
    ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // The first form has an at sign and a dot in percent codes, and the second encodes the dot
    // within the name as well. The server must decode both before it looks up the user.
    for (const char *form : {"grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7",
                             "grant_type=password&username=field%2Eagent%40zenlark%2Eexample&password=FieldAgent42"}) {
        EXPECT_EQ(toReply(client.Post("/token", form, "application/x-www-form-urlencoded")).status, 200) << form;
    }
}

TEST(SamplePublisherTools, HashPassword_PrintsAVerifiableHashFromStandardInput)
{
    QProcess process;
    process.start(tests::PublisherProcess::executablePath(), {"--hash-password", "--strength", "minimal"});
    ASSERT_TRUE(process.waitForStarted());
    // The newline ends the input and is not part of the password: the sign-in below sends the
    // password without one and succeeds.
    process.write("Secret 1&2=3\n");
    // Closing the channel gives the tool the end of its input, so it does not wait for more.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray hash = process.readAllStandardOutput().trimmed();
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("Secret"));

    // The hash signs a user in at the token endpoint, with the password percent-encoded there.
    tests::PublisherProcess publisher;
    // The first entry is the demo user. Just the hash is replaced, so the sign-in below can
    // succeed only if the server accepts what the tool printed.
    ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [&](QJsonObject &users) {
        QJsonArray list = users.value(QLatin1String("Users")).toArray();
        QJsonObject demo = list.at(0).toObject();
        demo.insert(QStringLiteral("PasswordHash"), QString::fromLatin1(hash));
        list.replace(0, demo);
        users.insert(QStringLiteral("Users"), list);
    }));
    ASSERT_TRUE(publisher.start());
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // The password contains a space, an ampersand and an equals sign. Sent raw, the ampersand
    // would end the field early, so they travel as %20, %26 and %3D and the server has to decode
    // them before checking the hash.
    const HttpReply reply = toReply(client.Post(
        "/token", "grant_type=password&username=demo%40zenlark%2Eexample&password=Secret%201%262%3D3",
        "application/x-www-form-urlencoded"));
    EXPECT_EQ(reply.status, 200);
}

TEST(SamplePublisherTools, GenerateDataItem_WritesTheRequestedSizeAndServesGeneratedItems)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("big.json"));
    // The size is given as rows by columns: 7x5 makes seven rows of five cells.
    const int exitCode = QProcess::execute(tests::PublisherProcess::executablePath(),
                                           {"--generate-data-item", "7x5", "--id", "DI_BIG", "--output", output});
    ASSERT_EQ(exitCode, 0);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject item = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(text(item, "DataItemID"), QStringLiteral("DI_BIG"));
    EXPECT_EQ(item.value(QLatin1String("Columns")).toArray().size(), 5);
    const QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
    ASSERT_EQ(rows.size(), 7);
    // Row numbers start at 1, so the row at index 6 has ID 7.
    EXPECT_EQ(rows.at(6).toObject().value(QLatin1String("ID")).toInt(), 7);
    EXPECT_EQ(rows.at(6).toObject().size(), 6); // five cells and the row number
    // A size that cannot be read must make the tool fail with an exit code other than 0.
    EXPECT_NE(QProcess::execute(tests::PublisherProcess::executablePath(), {"--generate-data-item", "7by5"}), 0);

    // A data folder entry can ask for a generated item instead of listing rows.
    tests::PublisherProcess publisher;
    ASSERT_TRUE(publisher.editJson(QStringLiteral("dataitems/DI_ORDERS.json"), [](QJsonObject &orders) {
        // The assignment replaces the whole file content through the reference. The listed rows
        // are gone, and the size under "Generate" takes their place.
        orders = QJsonObject{{"DataItemID", "DI_ORDERS"}, {"UpdateID", "orders-big"},
                             {"Generate", QJsonObject{{"Rows", 250}, {"Columns", 12}}}};
    }));
    ASSERT_TRUE(publisher.start());
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // The request names no held versions, so the report's data item is sent in full and its rows
    // can be counted.
    const HttpReply reply = toReply(client.Post("/Report", httplib::Headers{{"RequestID", "r"}},
                                                R"({"ReportID": "SALES_ORDERS"})", "application/json"));
    const QJsonObject served = reply.json.value(QLatin1String("Data")).toObject().value(QLatin1String("Data"))
                                   .toArray().at(0).toObject();
    EXPECT_EQ(text(served, "UpdateID"), QStringLiteral("orders-big"));
    EXPECT_EQ(served.value(QLatin1String("Rows")).toArray().size(), 250);
}

} // namespace
