// Two app instances, each a process of its own with its own data folder, signed in as two people
// at one sample publisher that requires tokens: every request of each is answered with its own
// user's catalogue and data, whichever signed in last, after the publisher restarts and after a
// token runs out mid-session.
//
// The instances are this test executable run again as child processes: each runs the login
// screen and the server client with the packaged configuration (AppInstance.DISABLED_ServeCommands)
// and answers commands read from its standard input with one JSON line.

#include "tests/login/LoginTestSupport.h"

#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace logintest;
namespace dispatch = platform::dispatch;

constexpr const char *kPublisherVariable = "ZENLARK_INSTANCE_PUBLISHER";
constexpr const char *kAnswerPrefix = "instance> ";

// --- The child: one app instance ----------------------------------------------------------------

// Lines of standard input, read on a thread of their own so the main queue keeps running.
class CommandLines
{
public:
    CommandLines()
        : m_reader([this] {
              std::string line;
              while (std::getline(std::cin, line)) {
                  std::lock_guard lock(m_mutex);
                  m_lines.push_back(QString::fromStdString(line));
                  if (line == "quit")
                      return;
              }
              std::lock_guard lock(m_mutex);
              m_lines.push_back(QStringLiteral("quit"));
          })
    {
    }
    ~CommandLines() { m_reader.join(); }

    // The wait only looks; the line is taken once it has ended, so no line is lost to a wait
    // that asks once more.
    QString next()
    {
        dispatch::runMainUntil(
            [&] {
                std::lock_guard lock(m_mutex);
                return !m_lines.empty();
            },
            600000);
        std::lock_guard lock(m_mutex);
        if (m_lines.empty())
            return QStringLiteral("quit");
        const QString line = m_lines.front();
        m_lines.pop_front();
        return line;
    }

private:
    std::mutex m_mutex;
    std::deque<QString> m_lines;
    std::thread m_reader;
};

class AppInstance : public LoginTest
{
protected:
    void prepareData() override { publisher.attachTo(QUrl(qEnvironmentVariable(kPublisherVariable))); }

    static void answer(const QJsonObject &object)
    {
        std::cout << kAnswerPrefix << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    }

    // One publisher request through the server client, as the screens send it.
    static QJsonObject request(ServerPurpose purpose, const QJsonObject &body = {})
    {
        struct Outcome
        {
            int calls = 0;
            std::optional<QJsonObject> reply;
            platform::Error error;
        };
        auto outcome = std::make_shared<Outcome>();
        ServerManager::defaultManager().requestForPurpose(
            purpose, body,
            [outcome](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                      const platform::Error &error) {
                ++outcome->calls;
                outcome->reply = reply;
                outcome->error = error;
            });
        dispatch::runMainUntil([&] { return outcome->calls > 0; }, 30000);
        if (outcome->error || !outcome->reply)
            return {{QStringLiteral("error"), outcome->error ? outcome->error.localizedDescription()
                                                             : QStringLiteral("no reply")}};
        return *outcome->reply;
    }

    void signInCommand(const QString &user, const QString &password)
    {
        if (onMainScreen())
            logOut();
        signIn(user, password);
        waitForOutcome(30000);
        // The field agent's password is about to expire: the person goes on with the sign-in.
        if (harness.currentAlert() && harness.alertActionTitles().contains(QStringLiteral("Login"))) {
            dismissAlert(QStringLiteral("Login"));
            waitForOutcome(30000);
        }
        QJsonObject result{{QStringLiteral("mainScreen"), onMainScreen()}};
        if (harness.currentAlert()) {
            result.insert(QStringLiteral("alert"), harness.alertMessage());
            dismissAlert();
        }
        const platform::store::Ref<ZLUser> stored = ZLCoreData::currentLogin();
        result.insert(QStringLiteral("storedUser"), stored ? stored->userName() : QString());
        const platform::store::Ref<ZLApplication> current = ZLCoreData::currentApplication();
        result.insert(QStringLiteral("currentApplication"), current ? current->appID() : QString());
        answer(result);
    }

    // The catalogue, the password state and the sales customers report, each asked anew.
    static void pullCommand()
    {
        const QJsonObject catalogue = request(ServerPurpose::ApplicationsList);
        QJsonArray applications;
        for (const QJsonValue &application : catalogue.value(QLatin1String("Applications")).toArray())
            applications.append(application.toObject().value(QLatin1String("ApplicationID")));
        const QJsonObject expiration = request(ServerPurpose::CheckPasswordExpiration);
        const QJsonObject customers = request(
            ServerPurpose::RegularReport,
            {{QStringLiteral("ApplicationID"), QStringLiteral("SALES")}, {QStringLiteral("ReportID"), QStringLiteral("SALES_CUSTOMERS")},
             {QStringLiteral("ReportUpdateID"), QString()}, {QStringLiteral("DataItemUpdateIDs"), QJsonArray()}});
        answer({{QStringLiteral("applications"), applications},
                {QStringLiteral("catalogueError"), catalogue.value(QLatin1String("error"))},
                {QStringLiteral("passwordStatus"), expiration.value(QLatin1String("Status"))},
                {QStringLiteral("customersStatus"), customers.value(QLatin1String("Status"))},
                {QStringLiteral("customersItems"),
                 customers.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray().size()}});
    }
};

TEST_F(AppInstance, DISABLED_ServeCommands)
{
    if (qEnvironmentVariableIsEmpty(kPublisherVariable))
        GTEST_SKIP() << "runs as a child of TwoInstances";
    // The package's own configuration around the publisher on loopback (its addresses name port
    // 8080), the gateway switch never set: as a first start of the packaged app.
    QVariantMap look =
        platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist"))).toMap();
    for (const QString &key : look.keys())
        if (key.endsWith(QLatin1String("Url")))
            look.remove(key);
    applySkin(look);
    showLogin();
    answer({{QStringLiteral("ready"), true}});
    CommandLines commands;
    for (QString line = commands.next(); line != QLatin1String("quit"); line = commands.next()) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words[0] == QLatin1String("signin"))
            signInCommand(words[1], words[2]);
        else if (words.value(0) == QLatin1String("pull"))
            pullCommand();
        else
            answer({{QStringLiteral("unknown"), line}});
    }
}

// --- The parent: two instances against one publisher ---------------------------------------------

class Instance
{
public:
    bool start(const QUrl &publisher, const QString &logPath)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kPublisherVariable), publisher.toString());
        m_process.setProcessEnvironment(environment);
        m_process.setStandardErrorFile(logPath);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=AppInstance.DISABLED_ServeCommands"),
                         QStringLiteral("--gtest_also_run_disabled_tests")});
        return m_process.waitForStarted(10000) && nextAnswer().value(QLatin1String("ready")).toBool();
    }

    ~Instance()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(15000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QJsonObject command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        return nextAnswer();
    }

private:
    QJsonObject nextAnswer()
    {
        QDeadlineTimer deadline(90000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(kAnswerPrefix))
                    return QJsonDocument::fromJson(line.mid(int(qstrlen(kAnswerPrefix)))).object();
            }
            m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
        }
        return {{QStringLiteral("error"), QStringLiteral("the instance did not answer")}};
    }

    QProcess m_process;
};

struct Person
{
    QString user;
    QString password;
    QJsonArray applications;
    int passwordStatus;
    bool seesCustomers;
};

const Person kAgent{kFieldAgent, kFieldAgentPassword, QJsonArray{QStringLiteral("OPS")}, 51091, false};
const Person kDemo{kDemoUser, kDemoPassword, QJsonArray{QStringLiteral("SALES"), QStringLiteral("OPS")}, 51092, true};

class TwoInstances : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
            QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
            gateway.remove(QStringLiteral("AnonymousUser"));
            settings.insert(QStringLiteral("Gateway"), gateway);
        }));
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        ASSERT_TRUE(agent.start(publisher.baseUrl(), tests::dataRoot() + QStringLiteral("/agent.log")));
        ASSERT_TRUE(demo.start(publisher.baseUrl(), tests::dataRoot() + QStringLiteral("/demo.log")));
    }

    // A failure shows what each side saw: both instances' logs and the publisher's requests.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const char *name : {"agent.log", "demo.log"}) {
            QFile log(tests::dataRoot() + QLatin1Char('/') + QLatin1String(name));
            if (log.open(QIODevice::ReadOnly))
                std::cout << "--- " << name << '\n' << log.readAll().toStdString();
        }
        std::cout << "--- publisher\n" << publisher.serverLog().toStdString();
    }

    static void expectSignedIn(const QJsonObject &result, const Person &person)
    {
        EXPECT_TRUE(result.value(QLatin1String("mainScreen")).toBool())
            << person.user.toStdString() << ": " << result.value(QLatin1String("alert")).toString().toStdString();
        EXPECT_EQ(result.value(QLatin1String("storedUser")).toString(), person.user);
        EXPECT_EQ(result.value(QLatin1String("currentApplication")).toString(), person.applications.first().toString());
    }

    static void expectOwnData(const QJsonObject &pulled, const Person &person, const char *when)
    {
        EXPECT_EQ(pulled.value(QLatin1String("applications")).toArray(), person.applications)
            << person.user.toStdString() << ' ' << when << ": " << QJsonDocument(pulled).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(pulled.value(QLatin1String("passwordStatus")).toInt(), person.passwordStatus) << person.user.toStdString() << ' ' << when;
        // The sales customers are the demo user's only.
        EXPECT_EQ(pulled.value(QLatin1String("customersItems")).toInt() > 0, person.seesCustomers)
            << person.user.toStdString() << ' ' << when;
    }

    // Every publisher request carried a bearer token; none was answered for a missing one.
    void expectBearerOnEveryPublisherRequest()
    {
        const QJsonArray entries = publisher.recordedRequests();
        EXPECT_FALSE(entries.isEmpty());
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            const QString path = entry.value(QLatin1String("path")).toString();
            if (path == QLatin1String("/token"))
                continue;
            EXPECT_EQ(entry.value(QLatin1String("headers")).toObject().value(QLatin1String("Authorization")).toString(),
                      QStringLiteral("Bearer [masked]"))
                << path.toStdString();
        }
    }

    tests::PublisherProcess publisher;
    Instance agent;
    Instance demo;
};

TEST_P(TwoInstances, EachRequestIsAnsweredWithItsOwnUsersData_WhoeverSignedInLast_AndAfterARestart)
{
    const bool agentFirst = GetParam();
    Instance &first = agentFirst ? agent : demo;
    Instance &second = agentFirst ? demo : agent;
    const Person &firstPerson = agentFirst ? kAgent : kDemo;
    const Person &secondPerson = agentFirst ? kDemo : kAgent;
    publisher.clearRecordedRequests();

    expectSignedIn(first.command(QStringLiteral("signin %1 %2").arg(firstPerson.user, firstPerson.password)), firstPerson);
    expectSignedIn(second.command(QStringLiteral("signin %1 %2").arg(secondPerson.user, secondPerson.password)), secondPerson);
    for (const char *round : {"after both signed in", "once more"}) {
        expectOwnData(first.command(QStringLiteral("pull")), firstPerson, round);
        expectOwnData(second.command(QStringLiteral("pull")), secondPerson, round);
    }
    expectBearerOnEveryPublisherRequest();

    // A token that runs out mid-session is renewed once and the request sent again with the new
    // one: the user's own data still.
    ASSERT_TRUE(publisher.expireTokens());
    publisher.clearRecordedRequests();
    expectOwnData(first.command(QStringLiteral("pull")), firstPerson, "after the tokens ran out");
    QStringList seen;
    for (const QJsonValue &entry : publisher.recordedRequests())
        seen << entry.toObject().value(QLatin1String("path")).toString() + QLatin1Char(' ')
                + QString::number(entry.toObject().value(QLatin1String("status")).toInt());
    EXPECT_EQ(seen.count(QStringLiteral("/token 200")), 1) << seen.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(seen.value(0), QStringLiteral("/Application 401")) << seen.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(seen.value(1), QStringLiteral("/token 200"));
    EXPECT_EQ(seen.value(2), QStringLiteral("/Application 200"));
    EXPECT_EQ(seen.count(QStringLiteral("/Application 401")), 1);
    expectBearerOnEveryPublisherRequest();

    // The restarted publisher knows no token: the old ones serve nobody (never another person's
    // data), and each person signs in again and sees their own. When its renewal is refused, the
    // sample account signs in again by itself; anyone else is asked for the password by the
    // credential prompt (the login screens' tests cover it), so only the sample account pulls here.
    QString error;
    ASSERT_TRUE(publisher.restart(&error)) << error.toStdString();
    publisher.clearRecordedRequests();
    expectOwnData(demo.command(QStringLiteral("pull")), kDemo, "with a token from before the restart");
    QStringList afterRestart;
    for (const QJsonValue &entry : publisher.recordedRequests())
        afterRestart << entry.toObject().value(QLatin1String("path")).toString() + QLatin1Char(' ')
                            + QString::number(entry.toObject().value(QLatin1String("status")).toInt());
    EXPECT_EQ(afterRestart.value(0), QStringLiteral("/Application 401")) << afterRestart.join(QLatin1String(", ")).toStdString();
    expectSignedIn(second.command(QStringLiteral("signin %1 %2").arg(secondPerson.user, secondPerson.password)), secondPerson);
    expectSignedIn(first.command(QStringLiteral("signin %1 %2").arg(firstPerson.user, firstPerson.password)), firstPerson);
    expectOwnData(second.command(QStringLiteral("pull")), secondPerson, "after the restart");
    expectOwnData(first.command(QStringLiteral("pull")), firstPerson, "after the restart");
    expectBearerOnEveryPublisherRequest();
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoInstances, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? std::string("AgentFirst") : std::string("DemoFirst"); });

} // namespace
