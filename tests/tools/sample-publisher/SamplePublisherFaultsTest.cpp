// The sample publisher's photo upload, fault injection, start-up and command-line tools.

#include "SamplePublisherSupport.h"

namespace {

// --- Photo upload -------------------------------------------------------------------------------

TEST_F(SamplePublisher, Upload_StoresJpegBodiesUnderTheirFileName)
{
    startPublisher();
    // Has the outer shape of a JPEG, FF D8 FF at the start and FF D9 at the end, but only 64
    // letters between them. It is accepted below, so the publisher cannot be decoding the picture.
    // The explicit lengths fix how many bytes each literal gives.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, 'j') + std::string("\xFF\xD9", 2);
    auto upload = [&](const char *fileName, const std::string &body, const char *type) {
        // The name travels in a header of its own and the body is the bare picture, not a
        // multipart form.
        httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}, {"FileName", fileName},
                                 {"Accept", "application/json"}};
        return toReply(client->Post("/File/Upload", headers, body, type));
    };
    // These four send a good body under an unsuitable name and get 400: a step to the parent
    // folder, a subfolder, a leading dot and another extension.
    EXPECT_EQ(upload("../escape.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload("sub/photo.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload(".hidden.jpg", jpeg, "image/jpeg").status, 400);
    EXPECT_EQ(upload("photo.png", jpeg, "image/jpeg").status, 400);
    // Both the bytes and the content type must say JPEG. Wrong bytes under the right type get 415,
    // and so do the right bytes under the wrong type.
    EXPECT_EQ(upload("photo.jpg", "not a jpeg", "image/jpeg").status, 415);
    EXPECT_EQ(upload("photo.jpg", jpeg, "image/png").status, 415);
    // Spaces are allowed in an upload's name, and the file is stored under exactly that name.
    EXPECT_EQ(upload("site photo 1.jpg", jpeg, "image/jpeg").status, 201);

    QFile stored(publisher.dataFolder() + QStringLiteral("/uploads/site photo 1.jpg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray::fromStdString(jpeg));
    // From the uploads folder, "../escape.jpg" would have landed here.
    EXPECT_FALSE(QFile::exists(publisher.dataFolder() + QStringLiteral("/escape.jpg")));
}

// --- Fault injection -----------------------------------------------------------------------------

TEST_F(SamplePublisher, Faults_ApplyToTheNextMatchingRequestsOnly)
{
    startPublisher();
    // A rule picks its requests by purpose number or by path and is used up after `count` matches,
    // one if no count is given. Purpose 1 is the Application request, as the next post shows.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 1, "fault": "error", "httpStatus": 503})")));
    const HttpReply failed = post("Application", {});
    EXPECT_EQ(failed.status, 503);
    // A rule without a body answers with a JSON envelope whose Status is 0; the next rule gives a
    // body, which is sent as it stands.
    EXPECT_EQ(statusOf(failed), 0);
    EXPECT_EQ(statusOf(post("Application", {})), 1); // the rule was for one request

    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "Application", "fault": "error", "httpStatus": 500,
                                                "body": "<html>down</html>", "count": 2})")));
    // A request the rule does not match passes untouched and does not use up the count: both
    // Application requests after it still fail, and the third succeeds.
    EXPECT_EQ(post("ValidationRules", {{"Version", "1005000"}}).status, 200); // another path
    for (int i = 0; i < 2; ++i) {
        const HttpReply html = post("Application", {});
        EXPECT_EQ(html.status, 500);
        EXPECT_EQ(html.body, "<html>down</html>");
    }
    EXPECT_EQ(post("Application", {}).status, 200);

    // A count of 0 sets no limit, so the rule stays until clearFaults(). The path "*" takes in the
    // token endpoint as well, and without an httpStatus the error is 500.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "*", "fault": "error", "count": 0})")));
    EXPECT_EQ(post("Report", {}).status, 500);
    EXPECT_EQ(tokenRequest("grant_type=password").status, 500);
    ASSERT_TRUE(publisher.clearFaults());
    EXPECT_EQ(post("Application", {}).status, 200);

    // The base address, which the reachability probe asks with HEAD.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "/", "fault": "error", "httpStatus": 502})")));
    // The first HEAD uses the rule up and the second gets the normal answer.
    EXPECT_EQ(toReply(client->Head("/")).status, 502);
    EXPECT_EQ(toReply(client->Head("/")).status, 200);
    // Rules that cannot work are refused when they are installed: one that names neither purpose
    // nor path, one with a purpose the publisher does not take, and one with an unknown kind of
    // fault. This is why the other calls stand in ASSERT_TRUE, where a mistyped rule stops the
    // test at once.
    EXPECT_FALSE(publisher.injectFault(parse(R"({"fault": "error"})")));
    EXPECT_FALSE(publisher.injectFault(parse(R"({"purpose": 21, "fault": "error"})")));
    EXPECT_FALSE(publisher.injectFault(parse(R"({"path": "Report", "fault": "explode"})")));
}

// Goes through the faults that are not plain HTTP errors: a successful status over a body that
// does not parse, a connection cut before any reply, and a late reply.
TEST_F(SamplePublisher, Faults_MalformedAndCutReplies_ReachTheClientAsSuch)
{
    startPublisher();
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 2, "fault": "malformed"})")));
    const HttpReply malformed = post("Report", {});
    // The HTTP status is that of a success, so a client has to notice the fault from the body.
    EXPECT_EQ(malformed.status, 200);
    EXPECT_FALSE(malformed.body.empty());
    EXPECT_FALSE(malformed.isJson);

    // The count of 2 is shared by both names of the endpoint: /token uses the first one and
    // /gateway, further down, the second.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"path": "token", "fault": "close", "count": 2})")));
    const HttpReply cut = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    // A status of 0 means that no HTTP reply arrived at all; the client's error says that the
    // exchange failed.
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.error, httplib::Error::Success);
    // The default skin's name of the token endpoint is the same endpoint, faults included.
    const std::string form = "grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7";
    EXPECT_EQ(toReply(client->Post("/gateway", form, "application/x-www-form-urlencoded")).status, 0);
    // Both counts are used up by now, so the same form signs in.
    EXPECT_EQ(toReply(client->Post("/gateway", form, "application/x-www-form-urlencoded")).status, 200);

    // A delay changes only when the answer comes. The reply must be the normal one, and the time
    // it took is not measured.
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 0, "fault": "delay", "delayMs": 50})")));
    EXPECT_EQ(text(post("ValidationRules", {{"Version", "1005000"}}).json, "VersionSupportedMode"),
              QStringLiteral("Supported"));
}

TEST_F(SamplePublisher, Faults_HeldRequest_AnswersOnceReleased)
{
    startPublisher();
    ASSERT_TRUE(publisher.injectFault(parse(R"({"purpose": 5, "fault": "hold"})")));
    // A held request blocks its caller, so it runs on a thread with a client of its own, and only
    // the port is copied into it. If the test ends before the release, the future's destructor
    // waits for that thread; the read timeout of 30 seconds bounds how long the client waits for
    // data.
    auto pending = std::async(std::launch::async, [port = publisher.port()] {
        httplib::Client other("127.0.0.1", port);
        other.set_read_timeout(30, 0);
        return toReply(other.Post("/WriteBackStatus", httplib::Headers{{"RequestID", "r"}}, R"({"WB_ID": 1})",
                                  "application/json"));
    });
    // Waits until the publisher reports the request as held. Without this the checks below could
    // run before the request had arrived, and would prove nothing.
    EXPECT_EQ(publisher.waitForHeld(1), 1);
    // A wait of zero seconds only asks for the present state: timeout means that the answer is
    // still outstanding.
    EXPECT_EQ(pending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(statusOf(post("Application", {})), 1); // others go on meanwhile
    ASSERT_TRUE(publisher.releaseHeld());
    const HttpReply released = pending.get();
    EXPECT_EQ(released.status, 200);
    EXPECT_EQ(statusOf(released), 0); // unknown write-back, answered normally
}

// A connection to one of the machine's own network addresses arrives from that address and not
// from loopback, so the refusal can be tested without a second machine.
TEST_F(SamplePublisher, ControlRoutes_RefuseNonLoopbackPeers)
{
    QString address;
    for (const QHostAddress &candidate : QNetworkInterface::allAddresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate.toString();
            break;
        }
    }
    if (address.isEmpty())
        GTEST_SKIP() << "this machine has no address besides loopback";
    // Has to be set before the start. Bound to loopback alone, the publisher could not be reached
    // at the other address, and the connection would fail before any route could refuse it.
    publisher.setHost(QStringLiteral("0.0.0.0"));
    startPublisher();
    httplib::Client outside(address.toStdString(), publisher.port());
    const HttpReply refused = toReply(outside.Post("/_control/faults", R"({"path": "*", "fault": "error", "count": 0})",
                                                   "application/json"));
    EXPECT_EQ(refused.status, 403);
    // The refused rule was for every path and without a limit, so it would have hit this request
    // had it been installed.
    EXPECT_EQ(statusOf(post("Application", {})), 1); // no fault was installed
    EXPECT_EQ(toReply(outside.Head("/")).status, 200); // the publisher itself still answers there
}

// Three requests are made in a known order, the token grant by signIn(), the password change and
// the report, and the journal is read by that order. Names and other plain values must stay
// readable while passwords and tokens are masked.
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
    ASSERT_EQ(requests.size(), 3);

    const QJsonObject grant = requests.at(0).toObject();
    EXPECT_EQ(text(grant, "path"), QStringLiteral("/token"));
    const QJsonObject form = grant.value(QLatin1String("form")).toObject();
    // Form values are recorded decoded: the name was sent with %40 and %2E and is shown with "@"
    // and ".".
    EXPECT_EQ(text(form, "username"), QStringLiteral("demo@zenlark.example"));
    EXPECT_EQ(text(form, "password"), QStringLiteral("[masked]"));

    const QJsonObject change = requests.at(1).toObject();
    // This is the HTTP status. The outcome of the password change, 100104, was in the reply's
    // envelope.
    EXPECT_EQ(change.value(QLatin1String("status")).toInt(), 200);
    const QJsonObject headers = change.value(QLatin1String("headers")).toObject();
    // Only the token is masked; the scheme before it stays, so the entry still shows how the
    // client signed in.
    EXPECT_EQ(text(headers, "Authorization"), QStringLiteral("Bearer [masked]"));
    EXPECT_EQ(text(headers, "RequestID"), QStringLiteral("0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"));
    const QJsonObject json = change.value(QLatin1String("json")).toObject();
    EXPECT_EQ(text(json, "LoginName"), QStringLiteral("demo@zenlark.example"));
    EXPECT_EQ(text(json, "Password"), QStringLiteral("[masked]"));
    EXPECT_EQ(text(json, "NewPassword"), QStringLiteral("[masked]"));
    // Searching the whole journal as text also finds a secret kept in a place that the field
    // checks above do not read. The token among the external credentials is checked only this way,
    // and the credential type beside it must remain.
    const QString everything = QString::fromUtf8(QJsonDocument(requests).toJson());
    EXPECT_FALSE(everything.contains(QLatin1String("Demo2Lark7")));
    EXPECT_FALSE(everything.contains(QString::fromStdString(token)));
    EXPECT_FALSE(everything.contains(QLatin1String("sf-secret")));
    EXPECT_TRUE(everything.contains(QLatin1String("SalesForce")));

    ASSERT_TRUE(publisher.clearRecordedRequests());
    EXPECT_TRUE(publisher.recordedRequests().isEmpty());
}

// The value at a "/"-separated path through a journal entry's objects and arrays.
QJsonValue at(const QJsonObject &entry, const QString &path)
{
    QJsonValue value = entry;
    for (const QString &step : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A number is an index only where the value is an array; in an object it is an ordinary
        // key. In "json/Outer/List/0/Name", List gives an array, 0 its first element, and Name the
        // text in it. A step that leads nowhere gives an undefined value, which stays undefined
        // through the later steps and reads as an empty string.
        value = isIndex && value.isArray() ? value.toArray().at(index) : value.toObject().value(step);
    }
    return value;
}

// Each case sends one request and checks its entry in two ways. The paths in `shown` state what
// must be readable and what masked, which catches masking that goes too far; the texts in
// `secrets` may not occur anywhere in the entry, which catches a leak in an unexpected place.
TEST_F(SamplePublisher, Journal_MasksEverySecretWhereverItCame_AndKeepsWhatIsNoSecret)
{
    // A gateway that reads its token from a header of its own.
    ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
        // toObject() returns a copy, so the changed object must be put back into the settings.
        // Starting from the present value keeps the other Gateway settings.
        QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
        gateway.insert(QStringLiteral("Header"), QStringLiteral("X-Gateway-Token"));
        settings.insert(QStringLiteral("Gateway"), gateway);
    }));
    startPublisher();
    const struct
    {
        const char *name;
        const char *method;
        const char *target;
        httplib::Headers headers;
        const char *contentType;
        const char *body;
        // Where a secret is sent percent-encoded, both spellings are listed, such as "secret%2Dh2"
        // and "secret-h2", since an entry could hold either.
        QStringList secrets;
        // Paths in the entry and what they show.
        QList<QPair<QString, QString>> shown;
    } cases[] = {
        {"a token without a scheme", "GET", "/", {{"Authorization", "secret-a1"}}, "", "", {"secret-a1"},
         {{"headers/Authorization", "[masked]"}}},
        {"a bearer token after a tab", "GET", "/", {{"Authorization", "Bearer\tsecret-b1"}}, "", "", {"secret-b1"},
         {{"headers/Authorization", "Bearer [masked]"}}},
        {"a scheme in small letters, two spaces", "GET", "/", {{"authorization", "bearer  secret-c1"}}, "", "",
         {"secret-c1"}, {{"headers/authorization", "bearer [masked]"}}},
        {"text that is no scheme", "GET", "/", {{"Authorization", "secret-d1 secret-d2"}}, "", "",
         {"secret-d1", "secret-d2"}, {{"headers/Authorization", "[masked]"}}},
        {"a proxy's credentials", "GET", "/", {{"Proxy-Authorization", "Basic secret-e1"}}, "", "", {"secret-e1"},
         {{"headers/Proxy-Authorization", "Basic [masked]"}}},
        {"the gateway's own header", "GET", "/", {{"X-Gateway-Token", "Bearer secret-e2"}}, "", "", {"secret-e2"},
         {{"headers/X-Gateway-Token", "Bearer [masked]"}}},
        {"cookies", "GET", "/", {{"Cookie", "session=secret-f1; theme=secret-f2"}, {"Set-Cookie", "sid=secret-f3; Path=/; HttpOnly"}},
         "", "", {"secret-f1", "secret-f2", "secret-f3"},
         {{"headers/Cookie", "session=[masked]; theme=[masked]"}, {"headers/Set-Cookie", "sid=[masked]; Path=/; HttpOnly"}}},
        {"form fields", "POST", "/token", {}, "application/x-www-form-urlencoded",
         "grant_type=refresh_token&token=secret-g1&access_token=secret-g2&refresh_token=secret-g3&password=secret-g4"
         "&Client_Secret=secret-g5&username=demo%40zenlark.example",
         {"secret-g1", "secret-g2", "secret-g3", "secret-g4", "secret-g5"},
         {{"form/token", "[masked]"}, {"form/access_token", "[masked]"}, {"form/refresh_token", "[masked]"},
          {"form/password", "[masked]"}, {"form/Client_Secret", "[masked]"}, {"form/grant_type", "refresh_token"},
          {"form/username", "demo@zenlark.example"}}},
        {"form names percent-encoded", "POST", "/token", {}, "Application/X-WWW-Form-Urlencoded; charset=utf-8",
         "pass%77ord=secret-h1&%74oken=secret%2Dh2", {"secret-h1", "secret-h2", "secret%2Dh2"},
         {{"form/password", "[masked]"}, {"form/token", "[masked]"}}},
        {"JSON fields at any depth", "POST", "/Application", {{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}},
         "application/json",
         R"({"token": "secret-i1", "Outer": {"List": [{"access_token": "secret-i2", "Name": "kept"},
             {"Deeper": {"refresh_token": "secret-i3", "PASSWORD": {"Old": "secret-i4"}}}]}, "client_secret": "secret-i5"})",
         {"secret-i1", "secret-i2", "secret-i3", "secret-i4", "secret-i5"},
         {{"json/token", "[masked]"}, {"json/Outer/List/0/access_token", "[masked]"}, {"json/Outer/List/0/Name", "kept"},
          {"json/Outer/List/1/Deeper/refresh_token", "[masked]"}, {"json/Outer/List/1/Deeper/PASSWORD", "[masked]"},
          {"json/client_secret", "[masked]"}, {"headers/RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}}},
        {"the query, in any letter case", "GET", "/?Password=secret-j1&TOKEN=secret-j2&access_token=secret-j3&lang=en", {},
         "", "", {"secret-j1", "secret-j2", "secret-j3"},
         {{"query/Password", "[masked]"}, {"query/TOKEN", "[masked]"}, {"query/access_token", "[masked]"},
          {"query/lang", "en"}, {"path", "/"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the request below as the only entry. The count of 1 further down also shows that
        // clearing and reading the journal are not recorded themselves.
        ASSERT_TRUE(publisher.clearRecordedRequests());
        const httplib::Result result = std::string(c.method) == "GET"
            ? client->Get(c.target, c.headers)
            : client->Post(c.target, c.headers, c.body, c.contentType);
        // Asks only that some reply came. Its status may be a failure, since masking must not
        // depend on success; the journal's status is compared with the one the client received.
        ASSERT_TRUE(result);
        const QJsonArray requests = publisher.recordedRequests();
        ASSERT_EQ(requests.size(), 1);
        const QJsonObject entry = requests.at(0).toObject();
        EXPECT_EQ(text(entry, "method"), QLatin1String(c.method));
        EXPECT_EQ(entry.value(QLatin1String("status")).toInt(), result->status);
        // Keys are looked up in their exact spelling, so "authorization" in small letters is found
        // only if the entry keeps header names as they were sent.
        for (const auto &[path, expected] : c.shown)
            EXPECT_EQ(at(entry, path).toString().toStdString(), expected.toStdString()) << path.toStdString();
        const QString everything = QString::fromUtf8(QJsonDocument(entry).toJson());
        for (const QString &secret : c.secrets)
            EXPECT_FALSE(everything.contains(secret)) << secret.toStdString() << " in " << everything.toStdString();
    }
}

TEST_F(SamplePublisher, QtNetworkClient_SeesRepliesAndInjectedFaultsAsTheAppWill)
{
    startPublisher();
    QNetworkAccessManager manager;
    // Posts a body and runs the main loop until the reply is finished, for at most 15 seconds, so
    // that the checks can be written one after the other.
    auto send = [&](const QString &path, const QByteArray &body) {
        QNetworkRequest request(publisher.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("RequestID", "5f0c1a9e-2b7d-4c3e-8f61-9a0b1c2d3e4f");
        QNetworkReply *reply = manager.post(request, body);
        // Qt's network classes deliver their results through the event loop. A plain blocking wait
        // would stop that loop, and the reply would not finish.
        EXPECT_TRUE(platform::dispatch::runMainUntil([reply] { return reply->isFinished(); }, 15000));
        // The deletion is only queued, so the returned pointer can still be used. Read each reply
        // before the next send(), which runs the loop again and may delete it.
        reply->deleteLater();
        return reply;
    };
    // The body has line breaks and spaces between its tokens, which the publisher must accept as
    // ordinary JSON.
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
    EXPECT_EQ(QJsonDocument::fromJson(failed->readAll()).object().value(QLatin1String("Status")).toInt(), 0);
}

// --- Start-up and the command-line tools --------------------------------------------------------

TEST_F(SamplePublisher, Startup_BrokenDataFolder_ExitsNamingTheFile)
{
    QFile broken(publisher.dataFolder() + QStringLiteral("/reports/OPS_TASKS.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The object breaks off after the colon, so the file cannot be parsed.
    broken.write("{ \"ReportID\": ");
    // Closing writes out what is still buffered, so the whole text is on disk before the publisher
    // reads it.
    broken.close();
    QString error;
    // Called directly, with an error text to fill, because the start is expected to fail.
    EXPECT_FALSE(publisher.start(&error));
    EXPECT_TRUE(error.contains(QLatin1String("OPS_TASKS.json"))) << error.toStdString();
}

// The start must fail for a user's application that does not exist and for a write-back whose
// action the report lacks, and the message must name the culprit.
TEST_F(SamplePublisher, Startup_DanglingReferences_ExitNamingThem)
{
    ASSERT_TRUE(editUser(publisher, 1, [](QJsonObject &agent) {
        agent.insert(QStringLiteral("Applications"), QJsonArray{QStringLiteral("OPS"), QStringLiteral("HR")});
    }));
    // A write-back for an action the tasks report does not have.
    auto addGoneWriteBack = [](QJsonObject &report) {
        // The object is a copy, so the longer one has to be inserted back into the report.
        QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
        writeBacks.insert(QStringLiteral("A_GONE"), QJsonObject());
        report.insert(QStringLiteral("WriteBacks"), writeBacks);
    };
    // This publisher now has both mistakes, and its message is checked only for the application.
    ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/OPS_TASKS.json"), addGoneWriteBack));
    QString error;
    EXPECT_FALSE(publisher.start(&error));
    // The quotation marks are part of the text looked for, since two bare letters could turn up in
    // another word.
    EXPECT_TRUE(error.contains(QLatin1String("\"HR\""))) << error.toStdString();

    // A publisher with a data folder of its own has the write-back mistake alone, so the complaint
    // about the user's application cannot hide it.
    tests::PublisherProcess second;
    ASSERT_TRUE(second.editJson(QStringLiteral("reports/OPS_TASKS.json"), addGoneWriteBack));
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
    // Joins standard error to standard output, so the message is found whichever of the two it is
    // written to.
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(tests::PublisherProcess::executablePath(),
                 {QStringLiteral("--data"), publisher.dataFolder(), QStringLiteral("--port"), QString::number(publisher.port())});
    // A server that did get the port would go on running, so the wait has a limit and running out
    // of it counts as failure. The process is killed before the assertion, which would leave the
    // test and the server behind.
    const bool ended = second.waitForFinished(20000);
    if (!ended) {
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
    // Given the sample folder itself, so this start also checks that the packaged data loads.
    tests::PublisherProcess publisher(tests::PublisherProcess::sampleDataFolder());
    QString error;
    ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // Both forms send the dots of the account names as %2E, which the token endpoint has to
    // decode.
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
    // The password goes in through standard input and so does not show among the process's
    // arguments. The line break ends the input and is not part of the password: the sign-in below
    // sends none and succeeds.
    process.write("Secret 1&2=3\n");
    // Tells the tool that no more input follows; one that reads to the end of its input would
    // otherwise keep waiting.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray hash = process.readAllStandardOutput().trimmed();
    // The encoded hash begins with the name of its algorithm; the next check makes sure that the
    // password is not repeated in the output.
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("Secret"));

    // The hash signs a user in at the token endpoint, with the password percent-encoded there.
    tests::PublisherProcess publisher;
    // Puts the printed hash into the first user's entry before the start, so the sign-in shows
    // that the publisher accepts what the tool prints.
    ASSERT_TRUE(editUser(publisher, 0, [&](QJsonObject &demo) {
        demo.insert(QStringLiteral("PasswordHash"), QString::fromLatin1(hash));
    }));
    ASSERT_TRUE(publisher.start());
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // The password contains a space, "&" and "=", sent as %20, %26 and %3D. A bare "&" would end
    // the field early, and only part of the password would arrive.
    const HttpReply reply = toReply(client.Post(
        "/token", "grant_type=password&username=demo%40zenlark%2Eexample&password=Secret%201%262%3D3",
        "application/x-www-form-urlencoded"));
    EXPECT_EQ(reply.status, 200);
}

TEST(SamplePublisherTools, GenerateDataItem_WritesTheRequestedSizeAndServesGeneratedItems)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("big.json"));
    // The size is given as rows by columns: 7x5 makes seven rows of five cells. execute() returns
    // a negative value if the program cannot be started or crashes, so the check for 0 covers that
    // as well.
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
    // Row numbers start at 1, so the row at index 6 is number 7.
    EXPECT_EQ(rows.at(6).toObject().value(QLatin1String("ID")).toInt(), 7);
    EXPECT_EQ(rows.at(6).toObject().size(), 6); // five cells and the row number
    // A size that is not in the expected form must end with a failure code.
    EXPECT_NE(QProcess::execute(tests::PublisherProcess::executablePath(), {"--generate-data-item", "7by5"}), 0);

    // A data folder entry can ask for a generated item instead of listing rows.
    tests::PublisherProcess publisher;
    ASSERT_TRUE(publisher.editJson(QStringLiteral("dataitems/DI_ORDERS.json"), [](QJsonObject &orders) {
        // Assigning to the reference replaces the whole content of the file, so no listed rows
        // remain and those served can only be generated ones.
        orders = QJsonObject{{"DataItemID", "DI_ORDERS"}, {"UpdateID", "orders-big"},
                             {"Generate", QJsonObject{{"Rows", 250}, {"Columns", 12}}}};
    }));
    ASSERT_TRUE(publisher.start());
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    // The request names no held versions, so the data item is sent along with the reply.
    const HttpReply reply = toReply(client.Post("/Report", httplib::Headers{{"RequestID", "r"}},
                                                R"({"ReportID": "SALES_ORDERS"})", "application/json"));
    const QJsonObject served = dataItemsOf(reply.json).at(0).toObject();
    EXPECT_EQ(text(served, "UpdateID"), QStringLiteral("orders-big"));
    EXPECT_EQ(served.value(QLatin1String("Rows")).toArray().size(), 250);
}

} // namespace
