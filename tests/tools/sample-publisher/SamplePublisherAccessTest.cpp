// Who may read and write at the sample publisher, over HTTP as an outsider meets it: every route
// of the organization's data behind a valid token, tokens that end with their user's password,
// and uploads that belong to the user who sent them.

#include "SamplePublisherSupport.h"

#include <QDateTime>

namespace {

namespace dispatch = platform::dispatch;

constexpr const char *kDemo = "demo%40zenlark%2Eexample";
constexpr const char *kDemoPassword = "Demo2Lark7";
constexpr const char *kAgent = "field.agent%40zenlark%2Eexample";
constexpr const char *kAgentPassword = "FieldAgent42";

struct Tokens
{
    std::string access;
    std::string refresh;
};

class SamplePublisherAccess : public SamplePublisher
{
protected:
    void SetUp() override { makePublisher(); }

    // The sample data, as scripts/run serves it: no user for requests without a token.
    void makePublisher()
    {
        samples.reset();
        samples = std::make_unique<tests::PublisherProcess>(tests::PublisherProcess::sampleDataFolder());
    }

    void start()
    {
        QString error;
        ASSERT_TRUE(samples->start(&error)) << error.toStdString();
        client = std::make_unique<httplib::Client>(samples->host().toStdString(), samples->port());
        client->set_read_timeout(20, 0);
    }

    Tokens grant(const char *user, const char *password)
    {
        const HttpReply reply = tokenRequest(std::string("grant_type=password&username=") + user + "&password=" + password);
        return {text(reply.json, "access_token").toStdString(), text(reply.json, "refresh_token").toStdString()};
    }

    HttpReply refresh(const std::string &refreshToken)
    {
        return tokenRequest("grant_type=refresh_token&refresh_token=" + refreshToken);
    }

    static httplib::Headers bearer(const std::string &token)
    {
        httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"}};
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        return headers;
    }

    HttpReply upload(const std::string &token, const std::string &name, const std::string &jpeg)
    {
        httplib::Headers headers = bearer(token);
        headers.emplace("FileName", name);
        return toReply(client->Post("/File/Upload", headers, jpeg, "image/jpeg"));
    }

    QByteArray stored(const QString &name) const
    {
        QFile file(samples->dataFolder() + QStringLiteral("/uploads/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::string jpeg(char fill, int size)
    {
        return std::string("\xFF\xD8\xFF\xE0", 4) + std::string(size_t(size), fill);
    }

    // A refusal names the reason and nothing of what was asked for.
    static bool isBareRefusal(const HttpReply &reply)
    {
        if (reply.status != 401 || !reply.isJson)
            return false;
        for (const QString &key : reply.json.keys())
            if (key != QLatin1String("Status") && key != QLatin1String("Msg") && key != QLatin1String("error")
                && key != QLatin1String("error_description"))
                return false;
        return text(reply.json, "error") == QLatin1String("invalid_token");
    }

    std::unique_ptr<tests::PublisherProcess> samples;
};

// --- Every route of the organization's data needs a valid token ----------------------------------

TEST_F(SamplePublisherAccess, DataRoutes_AnswerOnlyAValidToken_AndRefuseWithoutData)
{
    start();
    // A token that has run out: issued with a lifetime of one second.
    ASSERT_TRUE(samples->setTokenLifetime(1));
    const Tokens expired = grant(kDemo, kDemoPassword);
    // Issued before the grant answered, however long a busy machine took to hash the password.
    const qint64 expiredIssuedBy = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(samples->setTokenLifetime(0));
    const Tokens valid = grant(kDemo, kDemoPassword);
    const Tokens other = grant(kAgent, kAgentPassword);
    ASSERT_FALSE(expired.access.empty());
    ASSERT_FALSE(valid.access.empty());
    ASSERT_FALSE(other.access.empty());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return QDateTime::currentMSecsSinceEpoch() > expiredIssuedBy + 1500; }, 10000));

    QFile pdf(samples->dataFolder() + QStringLiteral("/files/safety-checklist.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const std::string pdfBytes = pdf.readAll().toStdString();
    QFile logo(samples->dataFolder() + QStringLiteral("/images/logo-contoso.png"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    const std::string logoBytes = logo.readAll().toStdString();

    enum class Token { None, MadeUp, Expired, OtherUser, Valid };
    // What a served request shows: the route's own data; for another user's token the route
    // answers as it does for that user (the organization's pictures and documents are every
    // member's; a report of an application the user lacks is unknown to them).
    struct Route
    {
        const char *name;
        std::function<HttpReply(const std::string &token)> send;
        std::function<bool(const HttpReply &)> isData;
        bool otherUserSeesIt;
    };
    const QJsonObject salesReport{{QStringLiteral("ApplicationID"), QStringLiteral("SALES")},
                                  {QStringLiteral("ReportID"), QStringLiteral("SALES_CUSTOMERS")},
                                  {QStringLiteral("ReportUpdateID"), QString()},
                                  {QStringLiteral("DataItemUpdateIDs"), QJsonArray()}};
    const std::vector<Route> routes{
        {"catalogue", [&](const std::string &t) { return post("Application", {}, t); },
         [](const HttpReply &r) { return r.status == 200 && r.json.contains(QLatin1String("Applications")); }, true},
        {"report", [&](const std::string &t) { return post("Report", salesReport, t); },
         [](const HttpReply &r) { return r.status == 200 && !dataItemsOf(r.json).isEmpty(); }, false},
        {"image", [&](const std::string &t) { return toReply(client->Get("/images/logo-contoso.png", bearer(t))); },
         [&](const HttpReply &r) { return r.status == 200 && r.body == logoBytes; }, true},
        {"tile picture", [&](const std::string &t) { return toReply(client->Get("/beta/SampleImages/logo-contoso.png", bearer(t))); },
         [&](const HttpReply &r) { return r.status == 200 && r.body == logoBytes; }, true},
        {"portrait", [&](const std::string &t) { return toReply(client->Get("/images/people/p01.png", bearer(t))); },
         [](const HttpReply &r) { return r.status == 200 && r.body.size() > 8 && r.body.compare(1, 3, "PNG") == 0; }, true},
        {"document", [&](const std::string &t) { return toReply(client->Get("/files/safety-checklist.pdf", bearer(t))); },
         [&](const HttpReply &r) { return r.status == 200 && r.body == pdfBytes; }, true},
        {"document probe", [&](const std::string &t) { return toReply(client->Head("/files/safety-checklist.pdf", bearer(t))); },
         [](const HttpReply &r) { return r.status == 200; }, true},
        {"missing document", [&](const std::string &t) { return toReply(client->Get("/files/no-such.pdf", bearer(t))); },
         [](const HttpReply &r) { return r.status == 404; }, true},
        {"web page", [&](const std::string &t) { return toReply(client->Get("/pages/handbook.html", bearer(t))); },
         [](const HttpReply &r) { return r.status == 200 && r.body.find("Hello, ") != std::string::npos; }, true},
    };
    const std::vector<std::pair<Token, std::string>> tokens{{Token::None, std::string()},
                                                            {Token::MadeUp, std::string(64, 'a')},
                                                            {Token::Expired, expired.access},
                                                            {Token::OtherUser, other.access},
                                                            {Token::Valid, valid.access}};
    for (const Route &route : routes) {
        for (const auto &[kind, token] : tokens) {
            const HttpReply reply = route.send(token);
            const std::string label = std::string(route.name) + " with token kind " + std::to_string(int(kind));
            switch (kind) {
            case Token::None:
            case Token::MadeUp:
            case Token::Expired:
                EXPECT_EQ(reply.status, 401) << label;
                // A HEAD answer has no body to look at.
                if (std::string(route.name) != "document probe") {
                    EXPECT_TRUE(isBareRefusal(reply)) << label << ": " << reply.body.substr(0, 200);
                }
                EXPECT_EQ(reply.body.find("%PDF"), std::string::npos) << label;
                break;
            case Token::OtherUser:
                if (route.otherUserSeesIt) {
                    EXPECT_TRUE(route.isData(reply)) << label << ": " << reply.status;
                } else {
                    EXPECT_EQ(reply.status, 200) << label;
                    EXPECT_EQ(statusOf(reply), 51066) << label;
                    EXPECT_TRUE(dataItemsOf(reply.json).isEmpty()) << label;
                }
                break;
            case Token::Valid:
                EXPECT_TRUE(route.isData(reply)) << label << ": " << reply.status;
                break;
            }
        }
    }
    // A page greets the user its token was issued to.
    EXPECT_NE(toReply(client->Get("/pages/handbook.html", bearer(valid.access))).body.find("Hello, demo@zenlark.example."),
              std::string::npos);
    EXPECT_NE(toReply(client->Get("/pages/handbook.html", bearer(other.access))).body.find("Hello, field.agent@zenlark.example."),
              std::string::npos);
    // The web page also takes its token in the address, as the app's web-page tab sends it, and
    // keeps it in no cookie: a cookie would go to every port of the host.
    const auto withQuery = client->Get("/pages/handbook.html?token=" + valid.access);
    ASSERT_TRUE(withQuery);
    EXPECT_EQ(withQuery->status, 200);
    EXPECT_FALSE(withQuery->has_header("Set-Cookie"));
    EXPECT_EQ(toReply(client->Get("/pages/handbook.html?token=" + expired.access)).status, 401);
    // The header wins over a token the address still names after it was renewed.
    httplib::Headers renewed = bearer(valid.access);
    EXPECT_EQ(toReply(client->Get("/pages/handbook.html?token=" + expired.access, renewed)).status, 200);
    EXPECT_EQ(toReply(client->Get("/pages/handbook.html?token=" + valid.access, bearer(expired.access))).status, 401);
}

TEST_F(SamplePublisherAccess, OpenRoutes_NeedNoToken_AndTheProbeRevealsNothing)
{
    start();
    const HttpReply probe = toReply(client->Head("/"));
    EXPECT_EQ(probe.status, 200);
    EXPECT_TRUE(probe.body.empty());
    const HttpReply root = toReply(client->Get("/"));
    EXPECT_EQ(root.status, 200);
    EXPECT_EQ(root.body, "Zenlark sample publisher\n");
    // The token endpoint, and the fakes of outside services.
    EXPECT_FALSE(grant(kDemo, kDemoPassword).access.empty());
    EXPECT_EQ(toReply(client->Get("/tiles/3/4/2.png")).status, 200);
    EXPECT_EQ(toReply(client->Get("/geocoder/search?q=Seattle")).status, 200);
    // The privacy policy is nobody's data: it opens without a token, with any token, and greets
    // nobody; the other pages stay behind a token.
    for (const std::string &token : {std::string(), std::string(64, 'a')}) {
        const HttpReply policy = toReply(client->Get("/pages/privacy.html", bearer(token)));
        EXPECT_EQ(policy.status, 200);
        EXPECT_NE(policy.body.find("<h1>Privacy policy</h1>"), std::string::npos);
    }
    EXPECT_EQ(toReply(client->Get("/pages/handbook.html")).status, 401);
    // The password reset is asked by someone who cannot sign in; it tells nobody who has an
    // account.
    const HttpReply forgot = post("Security/ForgotPassword", {{QStringLiteral("LoginName"), QStringLiteral("x@y.example")}});
    EXPECT_EQ(forgot.status, 200);
    EXPECT_EQ(statusOf(forgot), 1);
}

// --- A changed password ends the tokens of the user's other sessions ----------------------------

TEST_F(SamplePublisherAccess, PasswordChangeAndReset_EndTheUsersOtherSessions_OthersKeepTheirs)
{
    struct Case
    {
        const char *name;
        bool reset; // by the confirmation code, which no session asks for
    };
    for (const Case c : {Case{"change", false}, Case{"reset", true}}) {
        SCOPED_TRACE(c.name);
        makePublisher();
        start();
        const Tokens changing = grant(kDemo, kDemoPassword);
        const Tokens second = grant(kDemo, kDemoPassword);
        const Tokens agent = grant(kAgent, kAgentPassword);
        ASSERT_FALSE(changing.access.empty());
        ASSERT_FALSE(second.access.empty());
        ASSERT_FALSE(agent.access.empty());

        if (c.reset) {
            ASSERT_EQ(statusOf(post("Security/ForgotPassword", {{QStringLiteral("LoginName"), QStringLiteral("demo@zenlark.example")}})), 1);
            QFile mail(samples->dataFolder() + QStringLiteral("/outbox/demo@zenlark.example.txt"));
            ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(mail.readAll()).trimmed().section(QLatin1Char('\n'), -1);
            const HttpReply reset = post("Security/ResetLoginPassword", {{QStringLiteral("LoginName"), QStringLiteral("demo@zenlark.example")},
                                                                         {QStringLiteral("Key"), code},
                                                                         {QStringLiteral("NewPassword"), QStringLiteral("N3w-Lark-9")}});
            ASSERT_EQ(statusOf(reset), 1) << text(reset.json, "Msg").toStdString();
        } else {
            const HttpReply changed = post("Security/ChangeLoginPassword",
                                           {{QStringLiteral("LoginName"), QStringLiteral("demo@zenlark.example")},
                                            {QStringLiteral("Password"), QStringLiteral("Demo2Lark7")},
                                            {QStringLiteral("NewPassword"), QStringLiteral("N3w-Lark-9")}},
                                           changing.access);
            ASSERT_EQ(statusOf(changed), 100104) << text(changed.json, "Msg").toStdString();
        }

        // The other session of the user: its access token is refused, its refresh token too.
        EXPECT_EQ(post("Application", {}, second.access).status, 401);
        EXPECT_EQ(text(refresh(second.refresh).json, "error"), QStringLiteral("invalid_grant"));
        // The session that made the change goes on; after a reset no session does.
        EXPECT_EQ(post("Application", {}, changing.access).status, c.reset ? 401 : 200);
        const HttpReply renewed = refresh(changing.refresh);
        EXPECT_EQ(renewed.json.contains(QLatin1String("access_token")), !c.reset);
        // Another user keeps both tokens.
        EXPECT_EQ(post("Application", {}, agent.access).status, 200);
        EXPECT_FALSE(text(refresh(agent.refresh).json, "access_token").isEmpty());
        // Only the new password signs in.
        EXPECT_TRUE(grant(kDemo, kDemoPassword).access.empty());
        EXPECT_FALSE(grant(kDemo, "N3w-Lark-9").access.empty());
    }
}

// --- Refresh tokens end, and a reused one ends its whole chain -----------------------------------

TEST_F(SamplePublisherAccess, RefreshTokens_EndWithTheirLifetime_AndAReusedOneEndsItsChainAlone)
{
    start();
    // After its lifetime a refresh token is refused, though its access token is still valid.
    ASSERT_TRUE(samples->setRefreshTokenLifetime(1));
    const Tokens shortLived = grant(kDemo, kDemoPassword);
    const qint64 issuedBy = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(samples->setRefreshTokenLifetime(0));
    ASSERT_FALSE(shortLived.refresh.empty());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return QDateTime::currentMSecsSinceEpoch() > issuedBy + 1500; }, 10000));
    const HttpReply late = refresh(shortLived.refresh);
    EXPECT_EQ(late.status, 400);
    EXPECT_EQ(text(late.json, "error"), QStringLiteral("invalid_grant"));
    EXPECT_FALSE(late.json.contains(QLatin1String("access_token")));
    EXPECT_EQ(post("Application", {}, shortLived.access).status, 200);

    // Reuse: the chain of one sign-in, renewed twice; another sign-in of the same user and
    // another user's sign-in beside it.
    const Tokens first = grant(kDemo, kDemoPassword);
    const Tokens sameUser = grant(kDemo, kDemoPassword);
    const Tokens agent = grant(kAgent, kAgentPassword);
    const HttpReply second = refresh(first.refresh);
    const std::string secondAccess = text(second.json, "access_token").toStdString();
    const std::string secondRefresh = text(second.json, "refresh_token").toStdString();
    ASSERT_FALSE(secondAccess.empty());
    ASSERT_NE(secondRefresh, first.refresh);
    const HttpReply third = refresh(secondRefresh);
    const std::string thirdAccess = text(third.json, "access_token").toStdString();
    const std::string thirdRefresh = text(third.json, "refresh_token").toStdString();
    ASSERT_FALSE(thirdAccess.empty());
    EXPECT_EQ(post("Application", {}, thirdAccess).status, 200);

    // The first refresh token comes again: refused, and every token of its chain ends.
    const HttpReply reused = refresh(first.refresh);
    EXPECT_EQ(text(reused.json, "error"), QStringLiteral("invalid_grant"));
    EXPECT_FALSE(reused.json.contains(QLatin1String("access_token")));
    for (const std::string &access : {first.access, secondAccess, thirdAccess})
        EXPECT_EQ(post("Application", {}, access).status, 401);
    EXPECT_EQ(text(refresh(thirdRefresh).json, "error"), QStringLiteral("invalid_grant"));
    // The user's other sign-in and the other user keep theirs, and renew them.
    for (const Tokens &kept : {sameUser, agent}) {
        EXPECT_EQ(post("Application", {}, kept.access).status, 200);
        EXPECT_FALSE(text(refresh(kept.refresh).json, "access_token").isEmpty());
    }
    // A signed-in user starts a new chain with the password.
    EXPECT_FALSE(grant(kDemo, kDemoPassword).access.empty());
}

TEST_F(SamplePublisherAccess, RefreshChain_EndsItsLifetimeAfterThePasswordGrant_HoweverOftenRenewed)
{
    start();
    const Tokens signIn = grant(kDemo, kDemoPassword);
    const Tokens agent = grant(kAgent, kAgentPassword);
    const qint64 signedInBy = QDateTime::currentMSecsSinceEpoch();
    // Renewed twice: each renewal hands out a refresh token with a lifetime of its own.
    std::string refreshToken = signIn.refresh;
    std::string access;
    for (int round = 0; round < 2; ++round) {
        const HttpReply renewed = refresh(refreshToken);
        ASSERT_EQ(renewed.status, 200) << round;
        refreshToken = text(renewed.json, "refresh_token").toStdString();
        access = text(renewed.json, "access_token").toStdString();
    }

    // A chain lasts a second from its password grant: this one is over, however young its last
    // refresh token. Its last access token lives out its own lifetime.
    ASSERT_TRUE(samples->setRefreshChainLifetime(1));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return QDateTime::currentMSecsSinceEpoch() > signedInBy + 1500; }, 10000));
    const HttpReply late = refresh(refreshToken);
    EXPECT_EQ(late.status, 400);
    EXPECT_EQ(text(late.json, "error"), QStringLiteral("invalid_grant"));
    EXPECT_FALSE(late.json.contains(QLatin1String("access_token")));
    EXPECT_FALSE(late.json.contains(QLatin1String("refresh_token")));
    EXPECT_EQ(post("Application", {}, access).status, 200);
    EXPECT_EQ(text(refresh(agent.refresh).json, "error"), QStringLiteral("invalid_grant")) << "every chain that old";

    // The user signs in again with the password and starts a new chain, renewed as before.
    ASSERT_TRUE(samples->setRefreshChainLifetime(0));
    const Tokens again = grant(kDemo, kDemoPassword);
    const HttpReply renewed = refresh(again.refresh);
    EXPECT_EQ(renewed.status, 200);
    EXPECT_EQ(refresh(text(renewed.json, "refresh_token").toStdString()).status, 200);
}

// --- Uploads belong to the user who sent them -----------------------------------------------------

TEST_F(SamplePublisherAccess, Uploads_ANameOfAnotherUserIsRefused_TheSameUserReplacesTheirOwn)
{
    start();
    const std::string agent = grant(kAgent, kAgentPassword).access;
    const std::string demo = grant(kDemo, kDemoPassword).access;
    ASSERT_FALSE(agent.empty());
    ASSERT_FALSE(demo.empty());
    const QString name = QStringLiteral("site photo 1.jpg");
    const std::string first = jpeg('a', 4000);
    const std::string intruder = jpeg('b', 10);
    const std::string again = jpeg('c', 5000);

    EXPECT_EQ(upload(agent, name.toStdString(), first).status, 201);
    const HttpReply refused = upload(demo, name.toStdString(), intruder);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(statusOf(refused), 0);
    EXPECT_FALSE(text(refused.json, "Msg").isEmpty());
    EXPECT_EQ(stored(name), QByteArray::fromStdString(first)) << "the first photo stays whole";

    // The demo user's own photo, beside it.
    EXPECT_EQ(upload(demo, "demo photo.jpg", intruder).status, 201);
    EXPECT_EQ(stored(QStringLiteral("demo photo.jpg")), QByteArray::fromStdString(intruder));

    // The same user sends it again (a survey sent once more does): it replaces their own.
    EXPECT_EQ(upload(agent, name.toStdString(), again).status, 201);
    EXPECT_EQ(stored(name), QByteArray::fromStdString(again));

    // Who owns a name outlives the server.
    QString error;
    ASSERT_TRUE(samples->restart(&error)) << error.toStdString();
    client = std::make_unique<httplib::Client>(samples->host().toStdString(), samples->port());
    const std::string demoAgain = grant(kDemo, kDemoPassword).access;
    EXPECT_EQ(upload(demoAgain, name.toStdString(), intruder).status, 409);
    EXPECT_EQ(stored(name), QByteArray::fromStdString(again));
}

} // namespace

namespace {

// --- The map tiles meet -------------------------------------------------------------------------

// Whether a pixel is a street's (white) or a highway's (amber): the lines that must run on.
bool onALine(QRgb pixel)
{
    const bool street = qRed(pixel) > 0xFA && qGreen(pixel) > 0xFA && qBlue(pixel) > 0xFA;
    const bool highway = qRed(pixel) > 0xF0 && qGreen(pixel) > 0xB0 && qGreen(pixel) < 0xE0 && qBlue(pixel) < 0xA0;
    return street || highway;
}

// Neighbouring tiles meet: a street or a highway that reaches a tile's edge goes on in the next
// tile at the same place, so a map made of several tiles shows no seam.
TEST_F(SamplePublisherAccess, NeighbouringMapTiles_ContinueEachOthersStreets)
{
    start();
    const auto tile = [&](int zoom, int x, int y) {
        const HttpReply reply = toReply(client->Get(QStringLiteral("/tiles/%1/%2/%3.png").arg(zoom).arg(x).arg(y).toStdString()));
        EXPECT_EQ(reply.status, 200);
        return QImage::fromData(QByteArray::fromStdString(reply.body)).convertToFormat(QImage::Format_RGB32);
    };
    struct Pair
    {
        int zoom, x, y;
        bool across; // the right neighbour; else the one below
    };
    // Seattle's tiles at the zooms of a card's map and of the map screen.
    const Pair pairs[] = {{15, 5248, 11444, true}, {15, 5248, 11444, false}, {13, 1312, 2861, true},
                          {13, 1312, 2861, false}, {11, 328, 715, true},    {16, 10497, 22889, true}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(testing::Message() << p.zoom << "/" << p.x << "/" << p.y << (p.across ? " and its right neighbour" : " and the one below"));
        const QImage first = tile(p.zoom, p.x, p.y);
        const QImage next = p.across ? tile(p.zoom, p.x + 1, p.y) : tile(p.zoom, p.x, p.y + 1);
        ASSERT_EQ(first.size(), QSize(256, 256));
        ASSERT_EQ(next.size(), QSize(256, 256));
        int lines = 0, mismatched = 0;
        for (int i = 0; i < 256; ++i) {
            const bool a = onALine(p.across ? first.pixel(255, i) : first.pixel(i, 255));
            const bool b = onALine(p.across ? next.pixel(0, i) : next.pixel(i, 0));
            lines += a;
            mismatched += a != b;
        }
        EXPECT_GT(lines, 0) << "lines reach the edge";
        EXPECT_LE(mismatched, 2) << "of " << lines << " line pixels at the edge";
    }
}

} // namespace
