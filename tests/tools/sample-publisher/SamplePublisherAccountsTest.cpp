// The sample publisher's gateway tokens, request checks, plain routes and sign-in rules, over HTTP.

#include "SamplePublisherSupport.h"

namespace {

// --- The gateway's token endpoint -------------------------------------------------------------

TEST_F(SamplePublisher, TokenEndpoint_PasswordGrant_IssuesTokensWithNumericLifetime)
{
    startPublisher();
    // The body is written already form-encoded: %40 is the at sign, %2E a dot and %2D a hyphen.
    // This grant sends a client id and secret; the refresh test below signs in without either, so
    // the fixture takes both forms.
    const HttpReply reply = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7"
                                         "&client_id=zenlark%2Ddesktop&client_secret=sample%2Dclient%2Dsecret");
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(text(reply.json, "access_token").isEmpty());
    EXPECT_FALSE(text(reply.json, "refresh_token").isEmpty());
    // The type is asserted before the value because toInt() on a JSON string returns its default,
    // 0. A lifetime sent as text would then look like a wrong number rather than a wrong type.
    ASSERT_TRUE(reply.json.value(QLatin1String("expires_in")).isDouble());
    EXPECT_EQ(reply.json.value(QLatin1String("expires_in")).toInt(), 3600);
    EXPECT_FALSE(reply.json.contains(QLatin1String("error")));
}

TEST_F(SamplePublisher, TokenEndpoint_RefusedGrants_AnswerErrorAndDescription)
{
    startPublisher();
    struct Case
    {
        const char *name;
        std::string form;
        const char *contentType;
        int httpStatus;
        const char *error;
    };
    // Wrong password and unknown user expect the same status and error, so those two fields do not
    // tell which logins exist. A repeated field is refused rather than resolved to its first or
    // last value. The client secret row carries a correct password, which leaves the client as the
    // cause of its 401.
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
        // Posted directly because the content type is part of each case: the last row sends JSON
        // to an endpoint that reads forms.
        const HttpReply reply = toReply(client->Post("/token", c.form, c.contentType));
        EXPECT_EQ(reply.status, c.httpStatus) << c.name;
        EXPECT_EQ(text(reply.json, "error"), QLatin1String(c.error)) << c.name;
        EXPECT_FALSE(text(reply.json, "error_description").isEmpty()) << c.name;
        // A refusal must not carry a token beside the error, which a caller looking only for
        // access_token would take as success.
        EXPECT_FALSE(reply.json.contains(QLatin1String("access_token"))) << c.name;
    }
}

// Follows one refresh token through its life: issued with a password, exchanged once for new
// tokens, then refused when it is presented again.
TEST_F(SamplePublisher, TokenEndpoint_RefreshGrant_IssuesNewTokensAndRetiresTheOldRefreshToken)
{
    startPublisher();
    const HttpReply first = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    const std::string refreshToken = text(first.json, "refresh_token").toStdString();

    const HttpReply renewed = tokenRequest("grant_type=refresh_token&refresh_token=" + refreshToken);
    EXPECT_EQ(renewed.status, 200);
    EXPECT_FALSE(text(renewed.json, "access_token").isEmpty());
    EXPECT_EQ(toReply(client->Get("/token")).status, 404); // grants are posted only
    // An endpoint that echoed the old access token would pass the non-empty check above, so the
    // two grants are compared as well.
    EXPECT_NE(text(renewed.json, "access_token"), text(first.json, "access_token"));
    EXPECT_TRUE(renewed.json.value(QLatin1String("expires_in")).isDouble());

    // The very token that was accepted a moment ago is sent again. The first exchange used it up,
    // so it now gets the same error as one that was never issued.
    const HttpReply again = tokenRequest("grant_type=refresh_token&refresh_token=" + refreshToken);
    EXPECT_EQ(text(again.json, "error"), QStringLiteral("invalid_grant"));
}

TEST_F(SamplePublisher, GatewayMode_MissingOrUnknownBearer_Answers401WithUnauthorizedDescription)
{
    // This removes the user who otherwise answers requests without a token, and it is done before
    // the publisher starts. With that user in place, a request without a token would be served
    // instead of getting 401.
    requireTokens();
    startPublisher();
    // Someone signed in: a request without a token (or with a forged one) is still nobody's.
    ASSERT_FALSE(signIn("field.agent%40zenlark%2Eexample", "FieldAgent42").empty());
    for (const std::string &bearer : {std::string(), std::string("not-a-token")}) {
        const HttpReply reply = post("Application", {}, bearer);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(text(reply.json, "error"), QStringLiteral("invalid_token"));
        // Only the word is fixed, in either case; the rest of the description may change without
        // breaking this test.
        EXPECT_TRUE(text(reply.json, "error_description").contains(QLatin1String("unauthorized"), Qt::CaseInsensitive));
        EXPECT_FALSE(reply.json.contains(QLatin1String("Applications")));
    }
    // The upload is a publisher request too.
    const httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}, {"FileName", "photo.jpg"}};
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(16, 'j');
    EXPECT_EQ(toReply(client->Post("/File/Upload", headers, jpeg, "image/jpeg")).status, 401);
    // The status alone would not show whether the upload was stored before it was refused, so the
    // disk is checked too.
    EXPECT_FALSE(QFile::exists(publisher.dataFolder() + QStringLiteral("/uploads/photo.jpg")));
}

TEST_F(SamplePublisher, GatewayMode_ValidBearer_ServesTheTokensUser)
{
    requireTokens();
    startPublisher();
    const std::string token = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(token.empty());
    // The list itself identifies the user: the field agent has OPS alone, while the demo user has
    // SALES and OPS. Being served as the wrong user would change the count.
    const HttpReply reply = post("Application", {}, token);
    EXPECT_EQ(reply.status, 200);
    const QJsonArray apps = reply.json.value(QLatin1String("Applications")).toArray();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(text(apps.at(0).toObject(), "ApplicationID"), QStringLiteral("OPS"));

    // This answer also depends on the user: 51091 for the agent as the fixture stands, 51092 for
    // the demo user, and 51090 for the agent once the stored status is Expired.
    const HttpReply expiry = post("Security/PasswordExpirationStatus", {}, token);
    EXPECT_EQ(statusOf(expiry), 51091);
    EXPECT_FALSE(text(expiry.json, "Msg").isEmpty());
}

TEST_F(SamplePublisher, HandbookPages_GreetTheTokensUser_AndOnlyServeTheirFolder)
{
    requireTokens();
    // The sample's own pages, beside the fixture data.
    ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/pages")));
    // QFile::copy() neither creates folders nor overwrites a file, so the pages folder has to be
    // made first and must not hold these names yet.
    for (const char *name : {"handbook.html", "handbook-2.html"})
        ASSERT_TRUE(QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/pages/") + QLatin1String(name),
                                publisher.dataFolder() + QStringLiteral("/pages/") + QLatin1String(name)));
    startPublisher();
    const std::string token = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(token.empty());
    // The token travels in a query string here, where characters such as a plus or an ampersand
    // would change its meaning, so it is percent-encoded. The header further down takes it as it
    // is.
    const std::string encoded = QUrl::toPercentEncoding(QString::fromStdString(token)).toStdString();
    const HttpReply greeted = toReply(client->Get("/pages/handbook.html?lang=en&token=" + encoded));
    EXPECT_EQ(greeted.status, 200);
    EXPECT_NE(greeted.body.find("Hello, field.agent@zenlark.example."), std::string::npos) << greeted.body;
    EXPECT_NE(greeted.body.find("href=\"handbook-2.html\""), std::string::npos) << "the second page";
    // The token stays in no cookie, which would reach every port of the host: the linked page
    // is reached with the token in the header, and a cookie that names it opens nothing.
    EXPECT_EQ(greeted.headers.count("Set-Cookie"), 0u);
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    EXPECT_EQ(toReply(client->Get("/pages/handbook-2.html", bearer)).status, 200);
    const httplib::Headers cookie{{"Cookie", "zl_page_token=" + token}};
    EXPECT_EQ(toReply(client->Get("/pages/handbook-2.html", cookie)).status, 401);
    EXPECT_EQ(toReply(client->Get("/pages/handbook-2.html")).status, 401);

    // An unknown token gets neither the page nor a greeting, so the body is checked along with the
    // status.
    const HttpReply guest = toReply(client->Get("/pages/handbook.html?token=unknown"));
    EXPECT_EQ(guest.status, 401);
    EXPECT_EQ(guest.body.find("Hello"), std::string::npos);
    // A valid token goes with each of these, so the 404 is about the path and not about sign-in,
    // which would give 401. users.json does exist one level above pages; it is asked for with an
    // encoded slash and with a plain one, since the two can take different routes through path
    // handling.
    const std::string query = "?token=" + encoded;
    EXPECT_EQ(toReply(client->Get("/pages/missing.html" + query)).status, 404);
    EXPECT_EQ(toReply(client->Get("/pages/..%2Fusers.json" + query)).status, 404);
    EXPECT_EQ(toReply(client->Get("/pages/../users.json" + query)).status, 404);
}

TEST_F(SamplePublisher, GatewayMode_ExpiredTokens_AreRefusedUntilRenewed)
{
    requireTokens();
    startPublisher();
    const HttpReply grant = tokenRequest("grant_type=password&username=demo%40zenlark%2Eexample&password=Demo2Lark7");
    const std::string access = text(grant.json, "access_token").toStdString();
    EXPECT_EQ(post("Application", {}, access).status, 200);

    // The first call ends the access token but leaves the refresh token usable, so renewing still
    // works. The later call with true ends the refresh token as well, and only a new sign-in would
    // help then.
    ASSERT_TRUE(publisher.expireTokens());
    EXPECT_EQ(post("Application", {}, access).status, 401);
    const HttpReply renewed = tokenRequest("grant_type=refresh_token&refresh_token="
                                           + text(grant.json, "refresh_token").toStdString());
    EXPECT_EQ(post("Application", {}, text(renewed.json, "access_token").toStdString()).status, 200);

    ASSERT_TRUE(publisher.expireTokens(true));
    const HttpReply refused = tokenRequest("grant_type=refresh_token&refresh_token="
                                           + text(renewed.json, "refresh_token").toStdString());
    EXPECT_EQ(text(refused.json, "error"), QStringLiteral("invalid_grant"));
}

TEST_F(SamplePublisher, AnonymousUser_RequestsWithoutBearer_ServeThatUserOnly_WhoeverSignedIn)
{
    startPublisher();
    // A refused reply has no Applications array and counts as 0, so the count alone cannot tell a
    // refusal from an empty list. The forged token at the end is therefore checked by its status.
    auto appCount = [&](const std::string &bearer) {
        return post("Application", {}, bearer).json.value(QLatin1String("Applications")).toArray().size();
    };
    EXPECT_EQ(appCount({}), 2); // the demo user, named as the anonymous user
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    ASSERT_FALSE(agent.empty());
    EXPECT_EQ(appCount({}), 2); // a sign-in elsewhere changes nobody's requests
    EXPECT_EQ(appCount(agent), 1);
    // A bad token is refused even though an anonymous user exists: it does not fall back to that
    // user, as a request with no token does.
    EXPECT_EQ(post("Application", {}, "forged").status, 401);
}

TEST_F(SamplePublisher, TwoTokens_EachRequestIsAnsweredForItsOwnTokensUser_InEitherOrder)
{
    requireTokens();
    startPublisher();
    // Keeps the order of the reply, so the comparisons below also fix that SALES comes before OPS
    // for the demo user.
    auto applications = [&](const std::string &bearer) {
        QStringList ids;
        for (const QJsonValue &app : post("Application", {}, bearer).json.value(QLatin1String("Applications")).toArray())
            ids << text(app.toObject(), "ApplicationID");
        return ids;
    };
    const std::string agent = signIn("field.agent%40zenlark%2Eexample", "FieldAgent42");
    const std::string demo = signIn("demo%40zenlark%2Eexample", "Demo2Lark7");
    ASSERT_FALSE(agent.empty());
    ASSERT_FALSE(demo.empty());
    // Two rounds make each user's request follow the other's: demo after agent in round 0, then
    // agent after demo in round 1. A current user remembered between requests would show up as the
    // wrong list or status.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(applications(agent), QStringList{QStringLiteral("OPS")}) << round;
        EXPECT_EQ(applications(demo), (QStringList{QStringLiteral("SALES"), QStringLiteral("OPS")})) << round;
        EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {}, agent)), 51091) << round;
        EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {}, demo)), 51092) << round;
    }
}

// --- Request checks and the plain routes -------------------------------------------------------

TEST_F(SamplePublisher, PublisherRequest_WithoutRequestIDOrJsonBody_IsRefused)
{
    startPublisher();
    // Path, body and content type match what the route accepts, so the absent RequestID is the
    // reason for the 400.
    const HttpReply noRequestID = toReply(client->Post("/Application", "{}", "application/json"));
    EXPECT_EQ(noRequestID.status, 400);
    EXPECT_EQ(statusOf(noRequestID), 0);

    // With the RequestID in place, each request breaks one other thing: the content type gives
    // 415, malformed JSON gives 400 and an unknown method gives 404.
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
    // The body is compared byte for byte with the file on disk, which catches a truncated or
    // text-converted image that a 200 would hide.
    QFile png(publisher.dataFolder() + QStringLiteral("/images/logo.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromStdString(image.body), png.readAll());

    EXPECT_EQ(toReply(client->Get("/images/missing.png")).status, 404);
    EXPECT_EQ(toReply(client->Get("/images/..%2Fserver.json")).status, 404);
    EXPECT_EQ(toReply(client->Get("/images/../users.json")).status, 404);

    // Sample data names the server's own address without knowing its port.
    const QJsonObject reply = reportRequest(QStringLiteral("OPS_TASKS"), QString(), {});
    // QJsonArray::at() gives an undefined value when the index is out of range, so a reply without
    // items or rows ends in a failed comparison below rather than a crash.
    const QJsonObject tasks = dataItemsOf(reply).at(0).toObject();
    const QJsonObject row = tasks.value(QLatin1String("Rows")).toArray().at(0).toObject();
    EXPECT_EQ(text(row, "C6"), publisher.url(QStringLiteral("images/logo.png")).toString());
}

// --- Sign-in rules ----------------------------------------------------------------------------

TEST_F(SamplePublisher, ValidationRules_ComparesTheFixedWidthVersion)
{
    startPublisher(); // the fixture accepts 1.2.0 and later, and 1.5.0 is the latest
    // Minor and patch take three digits each: 1.2.0 is 1 * 1000000 + 2 * 1000 + 0 = 1002000. The
    // rows sit on the edges: 1002000 is the first accepted version, 1004999 the last before the
    // latest, 1005000 the latest itself. 2000000 is newer than the latest and still counts as
    // Supported.
    const struct
    {
        const char *version;
        const char *mode;
    } cases[] = {{"1001000", "Unsupported"}, {"1002000", "SupportButNotLatest"},
                 {"1004999", "SupportButNotLatest"}, {"1005000", "Supported"}, {"2000000", "Supported"}};
    for (const auto &c : cases) {
        const HttpReply reply = post("ValidationRules", {{"Device", "iphone"}, {"OS", "IOS"}, {"Version", c.version}});
        EXPECT_EQ(reply.status, 200) << c.version;
        EXPECT_EQ(text(reply.json, "VersionSupportedMode"), QLatin1String(c.mode)) << c.version;
    }
    const HttpReply missing = post("ValidationRules", {{"Device", "iphone"}, {"OS", "IOS"}});
    EXPECT_EQ(statusOf(missing), 0);
    EXPECT_FALSE(missing.json.contains(QLatin1String("VersionSupportedMode")));
}

TEST_F(SamplePublisher, PasswordExpiration_AnswersTheUsersStatus)
{
    // The agent's record is edited before the publisher starts. The demo user's record stays as it
    // was, so the two requests below must differ.
    ASSERT_TRUE(editUser(publisher, 1, [](QJsonObject &agent) {
        agent.insert(QStringLiteral("PasswordStatus"), QStringLiteral("Expired"));
        agent.insert(QStringLiteral("PasswordMessage"), QStringLiteral("Your password has expired."));
    }));
    startPublisher();
    EXPECT_EQ(statusOf(post("Security/PasswordExpirationStatus", {})), 51092); // the anonymous user
    // This also shows that an expired password still signs in. If signIn() had returned an empty
    // token, the anonymous user would have answered with 51092.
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
    // The order of the rows matters. The first four are refused and leave Demo2Lark7 in force; the
    // last one succeeds and replaces it, so a row added after it would need Next2Lark9 as the
    // current password. The last row also spells the login in capitals, so its case is ignored.
    for (const auto &c : changes) {
        // No token is sent, so these run as the anonymous demo user. That is why the agent's login
        // is refused in the first row although its password is right.
        const HttpReply reply = post("Security/ChangeLoginPassword",
                                     {{"LoginName", c.login}, {"Password", c.current}, {"NewPassword", c.next}});
        EXPECT_EQ(statusOf(reply), c.status) << c.login << " " << c.next;
        EXPECT_FALSE(text(reply.json, "Msg").isEmpty());
    }
    EXPECT_TRUE(signIn("demo%40zenlark%2Eexample", "Demo2Lark7").empty());
    EXPECT_FALSE(signIn("demo%40zenlark%2Eexample", "Next2Lark9").empty());
    // Reading the file while the publisher runs shows that the change has reached the disk, and in
    // hashed form: the new password does not appear as text, and the prefix is that of an encoded
    // Argon2id hash.
    QFile users(publisher.dataFolder() + QStringLiteral("/users.json"));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    const QByteArray stored = users.readAll();
    EXPECT_FALSE(stored.contains("Next2Lark9"));
    EXPECT_TRUE(stored.contains("$argon2id$"));

    // Reset: the code arrives in the sample organization's outbox.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "demo@zenlark.example"}})), 1);
    // An unknown login gets the same answer as a known one, so the reply does not reveal which
    // accounts exist.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "nobody@zenlark.example"}})), 1);
    QFile mail(publisher.dataFolder() + QStringLiteral("/outbox/demo@zenlark.example.txt"));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    // The code is the last line of the message. Without trimmed(), a final newline would make the
    // last piece of the split empty.
    const QString key = QString::fromUtf8(mail.readAll()).trimmed().split(QLatin1Char('\n')).last();
    // The wrong key goes first on purpose: the real code must still work after a failed try. Once
    // used, that code gets the same 51102 as a wrong one.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", "WRONG"}, {"NewPassword", "Reset3Lark4"}})), 51102);
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", key}, {"NewPassword", "Reset3Lark4"}})), 1);
    EXPECT_FALSE(signIn("demo%40zenlark%2Eexample", "Reset3Lark4").empty());
    // A code works once.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", key}, {"NewPassword", "Again5Lark"}})), 51102);
}

TEST_F(SamplePublisher, PasswordReset_AnsweredWithoutAToken_EverythingElseNeedsOne)
{
    requireTokens(); // no user for requests without a token, as in samples/publisher
    startPublisher();
    // Someone who cannot sign in asks for a code and sets a new password with it.
    EXPECT_EQ(statusOf(post("Security/ForgotPassword", {{"LoginName", "demo@zenlark.example"}})), 1);
    // Getting 51102 instead of 401 shows that the request reached the check of the code without a
    // token.
    EXPECT_EQ(statusOf(post("Security/ResetLoginPassword",
                            {{"LoginName", "demo@zenlark.example"}, {"Key", "WRONG"}, {"NewPassword", "Reset3Lark4"}})), 51102);
    // The current password is correct and the new one differs, so the 401 comes from the missing
    // token. In the test above the same call works without one because an anonymous user is
    // configured there.
    EXPECT_EQ(post("Security/ChangeLoginPassword",
                   {{"LoginName", "demo@zenlark.example"}, {"Password", "Demo2Lark7"}, {"NewPassword", "Next2Lark9"}})
                  .status,
              401);
    EXPECT_EQ(post("Application", {}).status, 401);
}

} // namespace
